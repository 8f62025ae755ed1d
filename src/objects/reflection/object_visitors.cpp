/*
 * Supplies the default visitor behaviour and one shared visitor that clears pointers.
 */
#include "objects/reflection/object_visitors.h"

#include "objects/reflection/object.h"

void ObjectVisitor::OnReference(uint32_t, const Property&, CObject&) {}

void PointerVisitor::Apply(CObject* object) {
    bool accepted = object == nullptr || object->IsKindOf(m_RequiredClass);
    *m_Pointer = accepted ? object : nullptr;
}

PointerVisitor& GetFixUpVisitor() {
    // The pointer starts null, so SetPointer must come before Apply, which writes through it.
    static PointerVisitor fixUp(nullptr,
                                CClassThatCanNotBeConstructedOrDerivedFrom::SGetClassInfo());
    return fixUp;
}
