/*
 * Stores the template object and the chosen class of a request for a new asset.
 */
#include "objects/libraries/new_asset_request.h"

#include "objects/reflection/object.h"

// Defined here because deleting the template needs the full CObject type, which the header only
// declares.
CNewAssetRequest::~CNewAssetRequest() = default;

void CNewAssetRequest::SetTemplate(std::unique_ptr<CObject> object) {
    m_Template = std::move(object);
}

void CNewAssetOfClassRequest::SetChosenClass(ClassInfo* cls) {
    // A null or unrelated class leaves the earlier choice in place.
    if (cls != nullptr && cls->IsKindOf(m_BaseClass))
        m_ChosenClass = cls;
}
