#pragma once
// A deep copy of an object as the class its holder keeps it as: a prototype held as a prop, a
// piece or an effect cloned into a new owner. Null when the copy is not of that class.

#include <memory>

#include "objects/reflection/object.h"

template <typename T>
std::unique_ptr<T> CloneAs(const CObject& prototype) {
    std::unique_ptr<CObject> copy = prototype.Clone();
    auto* typed = dynamic_cast<T*>(copy.get());
    if (typed == nullptr)
        return nullptr;
    [[maybe_unused]] CObject* released = copy.release();
    return std::unique_ptr<T>(typed);
}
