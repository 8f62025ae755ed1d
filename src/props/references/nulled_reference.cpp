/*
 * Gives a reference its own weak pointer on first use and lets the object model reach it through
 * functions on untyped fields.
 */
#include "props/references/nulled_reference.h"

void NulledReferenceBase::SetObject(CObject* target) {
    if (target == nullptr) {
        Release();
        return;
    }
    // Reused when the target changes; a null target frees it instead.
    if (m_Pointer == nullptr)
        m_Pointer = std::make_unique<PropPointer>();
    m_Pointer->Set(target);
}

void NulledReferenceBase::Release() {
    m_Pointer.reset();
}

const ReferenceFieldAccess& NulledReferenceBase::GetFieldAccess() {
    static const ReferenceFieldAccess access = {
        [](const void* field) {
            return static_cast<const NulledReferenceBase*>(field)->GetObject();
        },
        [](void* field, CObject* target) {
            static_cast<NulledReferenceBase*>(field)->SetObject(target);
        },
        [](void* field) { static_cast<NulledReferenceBase*>(field)->Release(); },
    };
    return access;
}
