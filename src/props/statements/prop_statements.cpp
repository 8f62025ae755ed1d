/*
 * Implements the script statements that spawn, delete, show, aim and move props. The selection
 * statements run in one step and store a target or a move path on the owner prop; the blocking
 * ones read it back on each call, clear context.done and call Finish when their work is over.
 * Movement goes through the owner's velocity, except for tracking, which writes the position
 * directly. Statements that work by name walk the current layout with ForEachPropOf, whose
 * callback returns true to stop and false to go on.
 */
#include "props/statements/prop_statements.h"

#include <cmath>

#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "props/paths/move_path.h"
#include "props/playfield_stack.h"
#include "props/plugins/movement_plugin.h"

namespace {

// The first column is the value that the statement stores and compares with the enum; the record
// with a null name ends the table.
const StaticTableRecord kSpawnPositionNames[] = {
    {static_cast<uint32_t>(SpawnPosition::kTemplatePosition), "Object To Clone Position", nullptr},
    {static_cast<uint32_t>(SpawnPosition::kOwnerPosition), "Executing Object's Position", nullptr},
    {0, nullptr, nullptr},
};

const StaticTableRecord kTrackTypeNames[] = {
    {static_cast<uint32_t>(TrackType::kBothDirections), "Both Directions", nullptr},
    {static_cast<uint32_t>(TrackType::kHorizontally), "Horizontally", nullptr},
    {static_cast<uint32_t>(TrackType::kVertically), "Vertically", nullptr},
    {0, nullptr, nullptr},
};

// "Select Closest Within": 0 means that distance does not count.
constexpr uint32_t kIgnoreDistance = 0;
constexpr uint32_t kFarthestSelection = 1999;  // pixels
constexpr float kDefaultVelocity = 64;         // pixels per second

// Stored and edited by the three selections, read by none of them.
void DescribeSelectClosestWithin(EnumProperty& property) {
    property.Default(kIgnoreDistance)
        .Range(1, kFarthestSelection)
        .Units("Pixels")
        .Named(kIgnoreDistance, "Ignore Distance");
}

bool IsNamed(const CProp& prop, const DString& name) {
    return prop.GetName().Compare(name) == 0;
}

FPoint CurrentPositionOf(const CProp& prop) {
    FPoint at;
    prop.GetCurrentPosition(at);
    return at;
}

// The step of a statement that blocks while its owner has a target: the target, or null when
// there is none and the statement has finished.
CProp* WaitForOwnersTarget(CStatement& statement, ScriptContext& context) {
    // Cleared before the target is tested, because clearing it after Finish would undo the finish.
    context.done = false;
    const CProp* owner = GetOwnerProp(context);
    CProp* target = owner != nullptr ? GetPropTarget(*owner) : nullptr;
    if (target == nullptr)
        statement.Finish(context);
    return target;
}

}  // namespace

StaticTableArray& GetSpawnPositionList() {
    static StaticTableArray list(kSpawnPositionNames);
    return list;
}

StaticTableArray& GetTrackTypeList() {
    static StaticTableArray list(kTrackTypeNames);
    return list;
}

PARVEL_REGISTER(CStatementSpawnObject, 1.0f) {
    r.Category("Miscellaneous");
    r.Object<&Self::m_ObjectToSpawn>("Object to Spawn");
    r.ListItem<&Self::m_HowToPosition>("How to Position", &GetSpawnPositionList())
        .Default("Object To Clone Position");
}

PARVEL_REGISTER(CStatementDeleteMe, 1.0f) {}

PARVEL_REGISTER(CStatementDeleteNamedObject, 1.0f) {
    r.String<&Self::m_NameToDelete>("Name To Delete");
}

PARVEL_REGISTER(CStatementSetPropShown, 1.0f) {
    r.Category("Miscellaneous");
    r.String<&Self::m_PropName>("Prop Name");
    r.Bool<&Self::m_Shown>("Shown").Default(true);
}

PARVEL_REGISTER(CStatementSelectNamedTarget, 1.0f) {
    r.Category("Target Selection");
    r.DisplayName("Select A Specific Target");
    r.String<&Self::m_TargetName>("Target Name");
    DescribeSelectClosestWithin(r.Enum<&Self::m_SelectClosestWithin>("Select Closest Within"));
    r.Bool<&Self::m_ChooseUntargetedOnly>("Choose Untargeted Only")
        .Default(false)
        .Help(
            "The named target will only be selected if no other object already has it as it's "
            "target.\nThis is useful when you don't want more than one object to have the same "
            "target.");
    r.Bool<&Self::m_SearchGamePlayfield>("Search Game Playfield").Default(true);
    r.Bool<&Self::m_SearchHudPlayfield>("Search HUD Playfield").Default(false);
}

PARVEL_REGISTER(CStatementSelectNextTargetInGroup, 1.0f) {
    r.Category("Target Selection");
    r.DisplayName("Select The Next Target In A Group");
    DescribeSelectClosestWithin(r.Enum<&Self::m_SelectClosestWithin>("Select Closest Within"));
}

PARVEL_REGISTER(CStatementSelectNamedMovePath, 1.0f) {
    r.Category("Movement");
    r.DisplayName("Select A Specific Movement Path");
    r.String<&Self::m_MovePathName>("Move Path Name");
    DescribeSelectClosestWithin(r.Enum<&Self::m_SelectClosestWithin>("Select Closest Within"));
}

PARVEL_REGISTER(CStatementMoveTowardsTargetAtFixedSpeed, 1.0f) {
    r.Category("Movement");
    r.DisplayName("Blocking Move Towards Target At Fixed Speed");
    r.Float<&Self::m_Velocity>("Velocity").Default(kDefaultVelocity).Units("Pixels Per Second");
    r.Bool<&Self::m_StopAtEnd>("Stop at End").Default(false);
}

PARVEL_REGISTER(CStatementTrackTargetForever, 1.0f) {
    r.Category("Movement");
    r.DisplayName("Blocking Track Target Forever");
    r.ListItem<&Self::m_TrackType>("Track Type", &GetTrackTypeList()).Default("Both Directions");
}

PARVEL_REGISTER(CStatementMoveAlongMovePathAtFixedSpeed, 1.0f) {
    r.Category("Movement");
    r.DisplayName("Blocking Move Along Path At Fixed Speed");
    r.Float<&Self::m_Velocity>("Velocity").Default(kDefaultVelocity).Units("Pixels Per Second");
}

PARVEL_REGISTER(CStatementStopMoving, 1.0f) {
    r.Category("Movement");
}

bool IsPropTargeted(const CProp& prop) {
    return CountTargetPointersTo(prop) > 0;
}

// Null when the context has no owner or the owner is not a prop, so callers cover both cases with
// one check.
CProp* GetOwnerProp(const ScriptContext& context) {
    return dynamic_cast<CProp*>(context.owner);
}

void CStatementSpawnObject::Execute(ScriptContext& context) {
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    const uint32_t layers = layout != nullptr ? layout->GetLayerCount() : 0;
    if (m_ObjectToSpawn == nullptr || layers == 0)
        return;
    CPlayfieldLayer* last = layout->GetLayer(layers - 1);
    // The clone belongs to this pointer until the release below, so the early return for a missing
    // layer or an object that is not a prop frees it.
    std::unique_ptr<CObject> copy = m_ObjectToSpawn->Clone();
    auto* prop = dynamic_cast<CProp*>(copy.get());
    if (last == nullptr || prop == nullptr)
        return;
    // Ownership passes from the CObject pointer to a CProp pointer to the same object; without the
    // release both would delete it.
    [[maybe_unused]] CObject* released = copy.release();
    last->AddProp(std::unique_ptr<CProp>(prop), -1);
    CProp* owner = GetOwnerProp(context);
    if (m_HowToPosition == static_cast<ListIndex>(SpawnPosition::kOwnerPosition) &&
        owner != nullptr) {
        // Both positions of the copy take the owner's current one, so neither is left at the
        // template's.
        const FPoint at = CurrentPositionOf(*owner);
        prop->SetPosition(at);
        prop->SetCurrentPosition(at);
    }
}

// The prop is marked, not destroyed, so it outlives the statement that its own script is running.
void CStatementDeleteMe::Execute(ScriptContext& context) {
    if (CProp* owner = GetOwnerProp(context)) {
        owner->MarkDrawAreaDirty();
        owner->MarkForDeletion();
    }
}

void CStatementDeleteNamedObject::Execute(ScriptContext&) {
    if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        ForEachPropOf(*layout, [&](CProp& prop) {
            if (IsNamed(prop, m_NameToDelete))
                prop.MarkForDeletion();
            return false;
        });
    }
}

void CStatementSetPropShown::Execute(ScriptContext&) {
    if (CPlayfieldLayout* layout = GetCurrentPlayfieldLayout()) {
        ForEachPropOf(*layout, [&](CProp& prop) {
            if (IsNamed(prop, m_PropName))
                prop.SetHidden(!m_Shown);
            return false;
        });
    }
}

// Finishing first lets the exits below return without blocking the script. The first match wins,
// and when nothing matches the owner keeps the target it had. The owner itself is not excluded
// from the search.
void CStatementSelectNamedTarget::Execute(ScriptContext& context) {
    Finish(context);
    CProp* owner = GetOwnerProp(context);
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (!m_SearchGamePlayfield || owner == nullptr || layout == nullptr)
        return;
    ForEachPropOf(*layout, [&](CProp& prop) {
        if (!IsNamed(prop, m_TargetName) || (m_ChooseUntargetedOnly && IsPropTargeted(prop)))
            return false;
        SetPropTarget(*owner, &prop);
        return true;
    });
}

// Steps on from the current target, so one has to be selected beforehand. The next prop is asked
// of the target's own layer, and the answer is stored as it comes.
void CStatementSelectNextTargetInGroup::Execute(ScriptContext& context) {
    Finish(context);
    CProp* owner = GetOwnerProp(context);
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    CProp* target = owner != nullptr ? GetPropTarget(*owner) : nullptr;
    if (target == nullptr || layout == nullptr)
        return;
    if (const CPlayfieldLayer* layer = layout->FindLayerOfProp(target))
        SetPropTarget(*owner, layer->FindNextNumberedProp(target));
}

void CStatementSelectNamedMovePath::Execute(ScriptContext& context) {
    Finish(context);
    CProp* owner = GetOwnerProp(context);
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    if (owner == nullptr || layout == nullptr)
        return;
    // Every match is taken in turn, so the last one in layer order wins.
    ForEachPropOf(*layout, [&](CProp& prop) {
        if (auto* path = dynamic_cast<CPropMovePath*>(&prop);
            path && IsNamed(prop, m_MovePathName)) {
            SetPropMovePath(*owner, path);
            // Without the reset, an owner 150 along its old path would enter the new one 150 in.
            SetPropDistanceAlongPath(*owner, 0);
        }
        return false;
    });
}

// Aims again at the target's current position on each call, so a moving target is followed. From
// (0, 0) to (30, 40) the distance is 50, and a velocity of 64 becomes (38.4, 51.2).
void CStatementMoveTowardsTargetAtFixedSpeed::Execute(ScriptContext& context) {
    CProp* target = WaitForOwnersTarget(*this, context);
    if (target == nullptr)
        return;
    // Not null here: a target is returned only when the owner is a prop.
    CProp* owner = GetOwnerProp(context);
    const FPoint from = CurrentPositionOf(*owner);
    const FPoint to = CurrentPositionOf(*target);
    const FPoint d{to.x - from.x, to.y - from.y};
    float distance = 0;
    // Handled apart because a zero distance cannot be divided by. The distance stays 0, so the
    // arrival test below passes at once for a velocity of zero or more.
    if (d.x == 0 && d.y == 0) {
        owner->StopMoving();
    } else {
        distance = std::sqrt(d.x * d.x + d.y * d.y);
        owner->SetVelocity(FPoint{d.x / distance * m_Velocity, d.y / distance * m_Velocity});
    }
    // Compares this frame's reach with the way left: 64 over 0.25 seconds reaches 16, so 50 away
    // goes on and 10 away finishes. Without Stop at End, the velocity just set stays on the owner
    // afterwards.
    if (context.dt * m_Velocity < distance)
        return;
    // Reached within this frame; the prop is not placed on the target.
    if (m_StopAtEnd)
        owner->SetVelocity(FPoint{});
    Finish(context);
}

// Has no end of its own and finishes only when there is no target. The position is set outright:
// an owner at (10, 20) with a target at (70, 90) goes to (70, 20) horizontally, (10, 90)
// vertically and (70, 90) in both directions.
void CStatementTrackTargetForever::Execute(ScriptContext& context) {
    CProp* target = WaitForOwnersTarget(*this, context);
    if (target == nullptr)
        return;
    CProp* owner = GetOwnerProp(context);
    FPoint at = CurrentPositionOf(*owner);
    const FPoint to = CurrentPositionOf(*target);
    switch (static_cast<TrackType>(m_TrackType)) {
    case TrackType::kHorizontally:
        at.x = to.x;
        break;
    case TrackType::kVertically:
        at.y = to.y;
        break;
    default:
        at = to;
        break;
    }
    owner->SetCurrentPosition(at);
}

void CStatementMoveAlongMovePathAtFixedSpeed::Execute(ScriptContext& context) {
    context.done = false;
    CProp* owner = GetOwnerProp(context);
    if (owner == nullptr)
        return;
    const CPropMovePath* path = GetPropMovePath(*owner);
    if (path == nullptr) {
        Finish(context);
        return;
    }
    // Progress is kept on the owner, so it carries over between calls and the end-of-path
    // expression can read it. The start point is read before the distance advances, since the
    // velocity comes from the difference of the two points.
    const float s0 = GetPropDistanceAlongPath(*owner);
    FPoint p0;
    path->GetPointAtDistance(s0, p0);
    float s1 = s0 + m_Velocity * context.dt;
    const float length = path->GetLength();
    // On a path of 100, an owner at 90 moving at 64 for 0.25 seconds would reach 106; it is held
    // at 100 and the statement finishes. Landing exactly on 100 is not past the end, so the finish
    // then comes on the next call that advances.
    if (length < s1) {
        s1 = length;
        Finish(context);
    }
    SetPropDistanceAlongPath(*owner, s1);
    // Without a step there is no velocity that carries the prop: the last one stays.
    if (context.dt <= 0)
        return;
    FPoint p1;
    path->GetPointAtDistance(s1, p1);
    // This covers the straight line from p0 to p1 in one step, so a clamped last step is slower:
    // 10 in 0.25 seconds gives 40 on a straight path, not 64. The velocity stays on the owner
    // after the statement finishes.
    owner->SetVelocity(FPoint{(p1.x - p0.x) / context.dt, (p1.y - p0.y) / context.dt});
}

// Finishes even when there is no owner prop to stop.
void CStatementStopMoving::Execute(ScriptContext& context) {
    if (CProp* owner = GetOwnerProp(context))
        owner->SetVelocity(FPoint{});
    Finish(context);
}
