#pragma once
// Growing and shrinking the arrays of owned objects that reflected classes store: the array's
// own descriptor does the work, so its storage and element handling stay in one place.

#include <cstdint>
#include <memory>

#include "objects/properties/array_property.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"

namespace player_arrays {

inline const ArrayProperty& Descriptor(const CObject& owner, const char* arrayName) {
    return *static_cast<const ArrayProperty*>(owner.GetClass()->FindProperty(arrayName));
}

// Appends the item and answers it.
template <typename T>
T& Append(CObject& owner, const char* arrayName, std::unique_ptr<T> item) {
    auto* slot = static_cast<std::unique_ptr<T>*>(Descriptor(owner, arrayName).Append(&owner));
    *slot = std::move(item);
    return **slot;
}

// Deletes the element at the index; later ones move up.
inline void Remove(CObject& owner, const char* arrayName, std::uint32_t index) {
    Descriptor(owner, arrayName).Remove(&owner, index);
}

}  // namespace player_arrays
