#pragma once
// Insertion and removal in a reflected array of owned objects (a layer's props, a layout's
// layers). The array's descriptor does the resizing, so the storage stays what files, copies and
// the property window expect; these helpers only move the owners in and out.

#include <cstdint>
#include <memory>
#include <utility>

#include "objects/properties/array_property.h"

// Inserts at the index (past the count appends); answers where the element went.
template <typename T>
uint32_t InsertOwned(const ArrayProperty& descriptor, void* owner,
                     PropertyArray<std::unique_ptr<T>>& array, std::unique_ptr<T> element,
                     uint32_t index) {
    const uint32_t count = array.Count();
    if (index >= count) {
        descriptor.SetCount(owner, count + 1);
        index = count;
    } else {
        descriptor.SetCount(owner, count + 1, static_cast<int32_t>(index));
    }
    array[index] = std::move(element);
    return index;
}

// Takes the element out and closes the gap; the caller owns what comes back.
template <typename T>
[[nodiscard]] std::unique_ptr<T> TakeOwned(const ArrayProperty& descriptor, void* owner,
                                           PropertyArray<std::unique_ptr<T>>& array,
                                           uint32_t index) {
    if (index >= array.Count())
        return nullptr;
    std::unique_ptr<T> taken = std::move(array[index]);
    descriptor.Remove(owner, index);
    return taken;
}
