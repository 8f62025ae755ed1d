/*
 * Sorts what a conveyor carrier wraps by its runtime class: GetShape answers for pieces and
 * GetPowerUp for the other props, so at most one of the two is non-null for a given carrier.
 */
#include "game/board/wrapped_prop_on_conveyor.h"

#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CWrappedPropOnConveyor, 1.0f) {
    r.Category("Parvel");
    r.Object<&Self::m_WrappedObject>("Wrapped Object");
}

CWrappedPropOnConveyor::CWrappedPropOnConveyor() = default;
CWrappedPropOnConveyor::~CWrappedPropOnConveyor() = default;

CPropParvelShape* CWrappedPropOnConveyor::GetShape() const {
    CObject* wrapped = m_WrappedObject.get();
    return wrapped != nullptr && wrapped->IsKindOf(CPropParvelShape::SGetClassInfo())
               ? static_cast<CPropParvelShape*>(wrapped)
               : nullptr;
}

CProp* CWrappedPropOnConveyor::GetPowerUp() const {
    CObject* wrapped = m_WrappedObject.get();
    // The GetShape test is needed because a piece passes the CProp test too.
    return wrapped != nullptr && GetShape() == nullptr && wrapped->IsKindOf(CProp::SGetClassInfo())
               ? static_cast<CProp*>(wrapped)
               : nullptr;
}
