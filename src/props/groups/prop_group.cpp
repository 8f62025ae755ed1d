/*
 * Keeps a group's member list and its members' back references in step, and passes the group's
 * moves and velocity on to the members. AddMember and RemoveMember change both sides together; the
 * list is edited through its registered array property, and the back reference is a dynamic
 * property stored on the member. A flag on the group stops a move that comes round in a cycle.
 */
#include "props/groups/prop_group.h"

#include <memory>

#include "objects/properties/dynamic_properties.h"
#include "objects/reflection/class_registration.h"

namespace {

const ArrayProperty* MemberArrayDescriptor = nullptr;

// The descriptor is set by the registration below, so asking for the class info first makes sure
// that has run before the pointer is used.
const ArrayProperty& MemberArray() {
    if (MemberArrayDescriptor == nullptr)
        CPropGroup::SGetClassInfo();
    return *MemberArrayDescriptor;
}

// Offered to the property window like the plug-ins.
constexpr uint32_t kMemberOfGroupFlags = 1;

}  // namespace

PARVEL_REGISTER(CPropGroup, 1.0f) {
    r.Category("Editor");
    ArrayProperty& members = r.Array<&Self::m_GroupMemberReferenceArray>(
        "Group Members", MakeNulledReferenceElement<CProp>("Group Member"));
    members.SetMemberName("m_GroupMemberReferenceArray");
    MemberArrayDescriptor = &members;
    r.Int<&Self::m_GroupUniqueId>("Group Unique ID").Default(0);
}

// The static's initialiser runs once, so the table adopts a single property and later calls return
// the same reference, which is the key into a prop's dynamic values.
const ObjectReferenceProperty& GetMemberOfGroupProperty() {
    static const ObjectReferenceProperty& property = [] {
        auto reference = std::make_unique<ObjectReferenceProperty>(
            "Member Of Group", 0, CPropGroup::SGetClassInfo(), Property::Visibility::kShown,
            nullptr, &NulledReferenceBase::GetFieldAccess());
        reference->MarkDynamic();
        return std::ref(static_cast<const ObjectReferenceProperty&>(
            DynamicPropertyTable::Global().Adopt(std::move(reference), kMemberOfGroupFlags)));
    }();
    return property;
}

CPropGroup* GetPropGroup(const CProp& prop) {
    const void* value = prop.GetDynamicValue(GetMemberOfGroupProperty());
    return value != nullptr ? static_cast<const NulledReference<CPropGroup>*>(value)->Get()
                            : nullptr;
}

void SetPropGroup(CProp& prop, CPropGroup* group) {
    const ObjectReferenceProperty& property = GetMemberOfGroupProperty();
    if (group == nullptr) {
        if (DynamicPropertyStore* store = prop.GetDynamicPropertyStore())
            store->Remove(property);
        return;
    }
    void* value = prop.GetOrCreateDynamicPropertyStore().GetOrCreate(property);
    static_cast<NulledReference<CPropGroup>*>(value)->Set(group);
}

CPropGroup::CPropGroup() = default;
CPropGroup::~CPropGroup() = default;

CProp* CPropGroup::GetMember(uint32_t index) const {
    return index < GetMemberCount() ? m_GroupMemberReferenceArray[index].Get() : nullptr;
}

bool CPropGroup::IsListed(const CProp* prop) const {
    for (const NulledReference<CProp>& member : m_GroupMemberReferenceArray) {
        if (member.Get() == prop)
            return true;
    }
    return false;
}

void CPropGroup::AddMember(CProp* prop) {
    if (prop == nullptr || prop == this || GetPropGroup(*prop) == this)
        return;
    // The old group has to let go first: its RemoveMember clears the back reference and would
    // otherwise wipe the one set below.
    if (CPropGroup* old = GetPropGroup(*prop))
        old->RemoveMember(prop);
    SetPropGroup(*prop, this);
    // The list may already name the prop although its back reference did not point here; a second
    // entry would make it move twice.
    if (!IsListed(prop))
        static_cast<NulledReference<CProp>*>(MemberArray().Append(this))->Set(prop);
}

void CPropGroup::RemoveMember(CProp* prop) {
    for (uint32_t i = 0; prop != nullptr && i < GetMemberCount(); ++i) {
        if (m_GroupMemberReferenceArray[i].Get() == prop) {
            MemberArray().Remove(this, i);
            SetPropGroup(*prop, nullptr);
            return;
        }
    }
}

void CPropGroup::SetCurrentPosition(const FPoint& position) {
    if (m_IsMoving)
        return;
    m_IsMoving = true;
    FPoint old;
    GetCurrentPosition(old);
    CProp::SetCurrentPosition(position);
    // The group's step is applied to the members, so their offsets stay: from (10, 20) to (15, 18)
    // the delta is (5, -2), and a member at (100, 50) goes to (105, 48).
    const FPoint delta{position.x - old.x, position.y - old.y};
    // A member's move may end in a script that changes the list, so the count is read again.
    for (uint32_t i = 0; i < GetMemberCount(); ++i) {
        if (CProp* member = GetMember(i)) {
            FPoint at;
            member->GetCurrentPosition(at);
            member->SetCurrentPosition(FPoint{at.x + delta.x, at.y + delta.y});
        }
    }
    m_IsMoving = false;
}

void CPropGroup::SetVelocity(const FPoint& velocity) {
    if (m_IsMoving)
        return;
    m_IsMoving = true;
    CProp::SetVelocity(velocity);
    for (uint32_t i = 0; i < GetMemberCount(); ++i) {
        if (CProp* member = GetMember(i))
            member->SetVelocity(velocity);
    }
    m_IsMoving = false;
}
