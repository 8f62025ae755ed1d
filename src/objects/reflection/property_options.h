#pragma once
// The registration options that every descriptor type offers, chained after the descriptor's
// own: r.Int<&Self::m_Count>("Count").Range(0, 9).Help("How many").ReadOnly();
// Each typed descriptor mixes this in with itself as the argument, so a chain keeps its type.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "objects/reflection/property.h"

class CObject;

// The byte offset of a data member within its class. The platform's C++ ABI represents a pointer
// to data member as exactly that offset.
template <typename T, typename V>
uint32_t MemberOffset(V T::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t));
    return static_cast<uint32_t>(std::bit_cast<std::ptrdiff_t>(member));
}

template <typename Derived>
class PropertyOptions {
public:
    Derived& Help(const char* text) {
        Descriptor().SetHelpText(text);
        return Self();
    }
    // Replaces the group given in the path ("Group/Name").
    Derived& Group(const char* groupPath) {
        Descriptor().SetGroupPath(groupPath);
        return Self();
    }
    // An older name that files may still use.
    Derived& AlsoKnownAs(const char* name) {
        Descriptor().SetAlternativeName(name);
        return Self();
    }
    Derived& Show(Property::Visibility visibility) {
        Descriptor().SetVisibility(visibility);
        return Self();
    }
    Derived& Hidden() { return Show(Property::Visibility::kHidden); }
    Derived& ReadOnly() { return Show(Property::Visibility::kReadOnly); }
    // Kept out of text files, binary files, or both.
    Derived& NotSaved() {
        Descriptor().SetSaved(false, false);
        return Self();
    }

protected:
    Derived& Self() { return static_cast<Derived&>(*this); }
    Property& Descriptor() { return static_cast<Derived&>(*this); }
};

// Turns a member function `void C::Set(A)` into the setter form of descriptors,
// `void (*)(void* object, V value)`; the object is the start of a C.
template <auto F, typename V>
struct SetterThunk;

template <typename C, typename A, void (C::*F)(A), typename V>
struct SetterThunk<F, V> {
    static void Call(void* object, V value) {
        (static_cast<C*>(static_cast<CObject*>(object))->*F)(static_cast<A>(value));
    }
};
