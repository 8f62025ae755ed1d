#pragma once
// A group ties props of a screen together, so that moving the group moves its members. The
// group points weakly at its members, each member weakly back at its group through its "Member
// Of Group" dynamic property; both are saved as object IDs and read null once their target has
// died, so a script may delete either side. A group may hold another group, even one that holds
// it: a move reaches every group once.

#include <cstdint>

#include "objects/properties/array_property.h"
#include "props/prop.h"
#include "props/references/nulled_reference.h"

class ObjectReferenceProperty;

class CPropGroup : public CProp {
    PARVEL_CLASS(CPropGroup, CProp);

public:
    CPropGroup();
    ~CPropGroup() override;

    // Moves every member by the group's own move.
    void SetCurrentPosition(const FPoint& position) override;
    void SetVelocity(const FPoint& velocity) override;
    // Groups neither rotate nor scale their members.
    void Rotate(float /*degrees*/) override {}

    // Nothing for the group itself or a member already of this group; otherwise the prop leaves
    // its old group and joins this one.
    void AddMember(CProp* prop);
    // The first entry of the prop goes and the prop belongs to no group; nothing when absent.
    void RemoveMember(CProp* prop);
    // Members that have died count as empty entries.
    uint32_t GetMemberCount() const { return m_GroupMemberReferenceArray.Count(); }
    CProp* GetMember(uint32_t index) const;
    bool IsListed(const CProp* prop) const;
    int32_t GetUniqueId() const { return m_GroupUniqueId; }

private:
    PropertyArray<NulledReference<CProp>> m_GroupMemberReferenceArray;
    int32_t m_GroupUniqueId = 0;
    // Set while a move of this group runs, so that a group reached again through its members
    // is not moved twice.
    bool m_IsMoving = false;
};

// The group the prop belongs to, or null.
CPropGroup* GetPropGroup(const CProp& prop);
// Only the group's own operations set it; null leaves the prop in no group.
void SetPropGroup(CProp& prop, CPropGroup* group);
const ObjectReferenceProperty& GetMemberOfGroupProperty();
