#pragma once
// The statements with which a script makes and removes props, chooses the prop it aims at (its
// target) or the path it follows (its move path), and moves along the path or towards the
// target. They act on the running object, a prop, and find other props by exact name in the
// current playfield layout, all its layers in order. A statement with no prop to act on, or no
// current layout, does nothing. Each statement is owned by its state or composite statement;
// the spawned copies belong to the layer they join.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/prop.h"
#include "script/statement.h"

class StaticTableArray;

// Where a spawned copy stands.
enum class SpawnPosition : uint32_t {
    kTemplatePosition = 0,
    kOwnerPosition = 1,
};

// How a tracking prop follows its target.
enum class TrackType : uint32_t {
    kBothDirections = 0,
    kHorizontally = 1,
    kVertically = 2,
};

StaticTableArray& GetSpawnPositionList();
StaticTableArray& GetTrackTypeList();

// A copy of the template joins the last layer of the current layout.
class CStatementSpawnObject : public CStatement {
    PARVEL_CLASS(CStatementSpawnObject, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CProp> m_ObjectToSpawn;
    ListIndex m_HowToPosition = 0;
};

class CStatementDeleteMe : public CStatement {
    PARVEL_CLASS(CStatementDeleteMe, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Marks every prop of that name for deletion.
class CStatementDeleteNamedObject : public CStatement {
    PARVEL_CLASS(CStatementDeleteNamedObject, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_NameToDelete;
};

// Shows or hides every prop of that name (hidden props run on, undrawn and deaf to input).
class CStatementSetPropShown : public CStatement {
    PARVEL_CLASS(CStatementSetPropShown, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_PropName;
    bool m_Shown = true;
};

class CStatementSelectNamedTarget : public CStatement {
    PARVEL_CLASS(CStatementSelectNamedTarget, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_TargetName;
    // Stored and edited, but no selection reads them.
    uint32_t m_SelectClosestWithin = 0;
    bool m_SearchHudPlayfield = false;
    bool m_ChooseUntargetedOnly = false;
    bool m_SearchGamePlayfield = true;
};

// The next prop of the target's group of numbered names becomes the target.
class CStatementSelectNextTargetInGroup : public CStatement {
    PARVEL_CLASS(CStatementSelectNextTargetInGroup, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    uint32_t m_SelectClosestWithin = 0;
};

// The last move path of that name becomes the owner's, from its start.
class CStatementSelectNamedMovePath : public CStatement {
    PARVEL_CLASS(CStatementSelectNamedMovePath, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    DString m_MovePathName;
    uint32_t m_SelectClosestWithin = 0;
};

// Heads for the target until it would be reached within the frame.
class CStatementMoveTowardsTargetAtFixedSpeed : public CStatement {
    PARVEL_CLASS(CStatementMoveTowardsTargetAtFixedSpeed, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_Velocity = 64;
    bool m_StopAtEnd = false;
};

// Stands on the target, or on its column or row, for as long as there is one.
class CStatementTrackTargetForever : public CStatement {
    PARVEL_CLASS(CStatementTrackTargetForever, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_TrackType = 0;
};

// Travels the move path to its end at a fixed speed.
class CStatementMoveAlongMovePathAtFixedSpeed : public CStatement {
    PARVEL_CLASS(CStatementMoveAlongMovePathAtFixedSpeed, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    float m_Velocity = 64;
};

class CStatementStopMoving : public CStatement {
    PARVEL_CLASS(CStatementStopMoving, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Some prop's target plug-in points at the prop.
bool IsPropTargeted(const CProp& prop);
// The prop whose script runs, or null.
CProp* GetOwnerProp(const ScriptContext& context);
// Calls visit for every prop of every layer of the layout in order, skipping empty entries,
// until it answers true. Counts are read again after each call, since a visit may add props.
template <typename Visit>
void ForEachPropOf(const CPlayfieldLayout& layout, Visit&& visit) {
    for (uint32_t l = 0; l < layout.GetLayerCount(); ++l) {
        const CPlayfieldLayer* layer = layout.GetLayer(l);
        for (uint32_t p = 0; layer != nullptr && p < layer->GetPropCount(); ++p) {
            if (CProp* prop = layer->GetProp(p); prop != nullptr && visit(*prop))
                return;
        }
    }
}
