#pragma once
// NamedValueList gives names to particular values of a numeric property ("No Limit" for -1,
// "Auto Scroll" for 0). It is a named list whose entries carry their value, so the editor offers
// the names as choices and files write the name in place of the number. A numeric descriptor owns
// its list and copies it with itself.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "objects/lists/dynamic_virtual_array.h"

template <typename V>
class NamedValueList : public DynamicVirtualArray {
public:
    static_assert(std::is_arithmetic_v<V> && sizeof(V) <= sizeof(uintptr_t),
                  "a value must fit the entry's data word");

    int AddNamedValue(V value, const char* name) { return AddCStr(name, ToWord(value)); }
    V GetValue(uint32_t index) const { return FromWord(GetItemData(index)); }
    // The first entry whose value equals the value exactly, or -1.
    int IndexOfValue(V value) const {
        for (uint32_t i = 0; i < GetCount(); ++i) {
            if (GetValue(i) == value)
                return static_cast<int>(i);
        }
        return kNotFound;
    }

private:
    // Values are kept in the entry's data word, bit for bit.
    static uintptr_t ToWord(V value) {
        uintptr_t word = 0;
        std::memcpy(&word, &value, sizeof(V));
        return word;
    }
    static V FromWord(uintptr_t word) {
        V value;
        std::memcpy(&value, &word, sizeof(V));
        return value;
    }
};
