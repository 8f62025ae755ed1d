#pragma once
// A reference from one prop (or plug-in) to another object of its screen that is saved as an
// object ID, like any object reference, and reads null once its target has died, like a
// PointerToBeNulled: a script may delete a move path or a group while others still point at it.
// The field is one pointer to a weak pointer of its own, made when a target is first set, so the
// field may be moved as bytes (arrays of references grow so). The holder owns it.
//
// Registration: r.Add(MakeNulledReference<&Self::m_MovePath>("Move Path")); an array element is
// MakeNulledReferenceElement<CProp>("Group Member").

#include <memory>

#include "objects/properties/object_reference_property.h"
#include "props/pointer_to_be_nulled.h"

class NulledReferenceBase {
public:
    NulledReferenceBase() = default;
    NulledReferenceBase(const NulledReferenceBase&) = delete;
    NulledReferenceBase& operator=(const NulledReferenceBase&) = delete;
    ~NulledReferenceBase() = default;

    CObject* GetObject() const { return m_Pointer != nullptr ? m_Pointer->Get() : nullptr; }
    void SetObject(CObject* target);
    // Forgets the target and frees the weak pointer.
    void Release();

    // How the object model reads and writes such fields.
    static const ReferenceFieldAccess& GetFieldAccess();

private:
    std::unique_ptr<PropPointer> m_Pointer;
};

template <typename T>
class NulledReference : public NulledReferenceBase {
public:
    T* Get() const { return static_cast<T*>(GetObject()); }
    void Set(T* target) { SetObject(target); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
};

static_assert(sizeof(NulledReference<CObject>) == sizeof(CObject*));

template <typename Owner, typename Target>
std::unique_ptr<ObjectReferenceProperty> MakeNulledReferenceOf(
    NulledReference<Target> Owner::*member, const char* path) {
    static_assert(std::is_base_of_v<CObject, Target>, "a reference points to a reflected object");
    return std::make_unique<ObjectReferenceProperty>(
        path, MemberOffset<Owner, NulledReference<Target>>(member), Target::SGetClassInfo(),
        Property::Visibility::kShown, nullptr, &NulledReferenceBase::GetFieldAccess());
}

template <auto M>
std::unique_ptr<ObjectReferenceProperty> MakeNulledReference(const char* path) {
    return MakeNulledReferenceOf(M, path);
}

// The element descriptor of a PropertyArray<NulledReference<T>>.
template <typename T>
std::unique_ptr<ObjectReferenceProperty> MakeNulledReferenceElement(const char* name) {
    return std::make_unique<ObjectReferenceProperty>(name, 0, T::SGetClassInfo(),
                                                     Property::Visibility::kShown, nullptr,
                                                     &NulledReferenceBase::GetFieldAccess());
}
