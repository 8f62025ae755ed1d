#include "props/pointer_to_be_nulled.h"

#include <algorithm>

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CBasePointerToBeNulledArray, 0.0f) {
    r.Abstract();
}
PARVEL_REGISTER(CPointerToBeNulledArray, 0.0f) {}
PARVEL_REGISTER(CTargetPointerToBeNulledArray, 0.0f) {}

CBasePointerToBeNulledArray::~CBasePointerToBeNulledArray() {
    // Null() may not touch this list, so the copy is only a guard against a holder that does.
    const std::vector<PointerToBeNulled*> pointers = std::move(m_Pointers);
    for (auto it = pointers.rbegin(); it != pointers.rend(); ++it)
        (*it)->Null();
}

void CBasePointerToBeNulledArray::Add(PointerToBeNulled* pointer) {
    m_Pointers.push_back(pointer);
}

void CBasePointerToBeNulledArray::Remove(PointerToBeNulled* pointer) {
    const auto found = std::find(m_Pointers.begin(), m_Pointers.end(), pointer);
    if (found != m_Pointers.end())
        m_Pointers.erase(found);
}

bool CBasePointerToBeNulledArray::Contains(const PointerToBeNulled* pointer) const {
    return std::find(m_Pointers.begin(), m_Pointers.end(), pointer) != m_Pointers.end();
}

namespace {

// Weak-pointer lists are offered to the property window disabled: they are bookkeeping.
constexpr auto kListOffer = DynamicPropertyOffer::kDisabled;

const ObjectProperty& MakeListProperty(const char* name, const ClassInfo* valueClass) {
    // Nor does the window give them a row: deleting a list there would cut every weak pointer to
    // an object that lives on.
    auto list = std::make_unique<ObjectProperty>(name, 0, valueClass, Property::Visibility::kHidden,
                                                 nullptr, nullptr);
    list->MarkDynamic();
    // The registrations live only in memory: a file that kept them would list pointers that the
    // reader never has.
    list->SetSaved(false, false);
    return static_cast<const ObjectProperty&>(
        DynamicPropertyTable::Global().Adopt(std::move(list), static_cast<uint32_t>(kListOffer)));
}

void Attach(const ObjectProperty& descriptor) {
    ClassInfo& root = *CObject::SGetClassInfo();
    Property& property = const_cast<ObjectProperty&>(descriptor);
    if (!root.GetDynamicProperties().Contains(property))
        root.PropagateDynamicProperty(property, static_cast<uint32_t>(kListOffer));
}

}  // namespace

const ObjectProperty& GetPointerToBeNulledArrayProperty() {
    static const ObjectProperty& property =
        MakeListProperty("PointerToBeNulledArray", CPointerToBeNulledArray::SGetClassInfo());
    return property;
}

const ObjectProperty& GetTargetPointerToBeNulledArrayProperty() {
    static const ObjectProperty& property = MakeListProperty(
        "TargetPointerToBeNulledArray", CTargetPointerToBeNulledArray::SGetClassInfo());
    return property;
}

void RegisterPointerToBeNulledProperties() {
    Attach(GetPointerToBeNulledArrayProperty());
    Attach(GetTargetPointerToBeNulledArrayProperty());
}

PointerToBeNulled::~PointerToBeNulled() {
    // The derived part is gone, so the list is found through the target itself: a weak pointer
    // is registered in at most one list, and only its own kind's list can hold it.
    if (m_Target == nullptr)
        return;
    for (const ObjectProperty* property :
         {&GetPointerToBeNulledArrayProperty(), &GetTargetPointerToBeNulledArrayProperty()}) {
        auto* list =
            static_cast<CBasePointerToBeNulledArray*>(property->GetDynamicObject(*m_Target));
        if (list != nullptr)
            list->Remove(this);
    }
    m_Target = nullptr;
}

CBasePointerToBeNulledArray* PointerToBeNulled::FindList(CObject& target) const {
    return static_cast<CBasePointerToBeNulledArray*>(GetListProperty().GetDynamicObject(target));
}

void PointerToBeNulled::Unregister() {
    if (m_Target == nullptr)
        return;
    if (CBasePointerToBeNulledArray* list = FindList(*m_Target))
        list->Remove(this);
    m_Target = nullptr;
}

void PointerToBeNulled::Set(CObject* target) {
    Unregister();
    m_Target = target;
    if (target == nullptr)
        return;
    CBasePointerToBeNulledArray* list = FindList(*target);
    if (list == nullptr) {
        const ObjectProperty& property = GetListProperty();
        std::unique_ptr<CObject> created = property.GetBaseClass()->CreateObject();
        list = static_cast<CBasePointerToBeNulledArray*>(created.get());
        property.SetDynamicObject(*target, std::move(created));
    }
    list->Add(this);
}

const ObjectProperty& PropPointer::GetListProperty() const {
    return GetPointerToBeNulledArrayProperty();
}

const ObjectProperty& TargetPointer::GetListProperty() const {
    return GetTargetPointerToBeNulledArrayProperty();
}
