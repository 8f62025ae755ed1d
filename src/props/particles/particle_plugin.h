#pragma once
// How particles reach the props that carry them. A prop's "Particle System" plug-in names an item
// of the particle-system library and owns the running instance cloned from it, which follows the
// prop (plus an offset) and draws just before or just after it. Effects without a prop of their
// own spawn a small invisible carrier that deletes itself once its particles are gone; a script
// statement attaches a system to a named prop. The prop owns its plug-in, the plug-in its
// instance, the layer its carriers.

#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "script/statement.h"

class CParticleSystem;
class ObjectProperty;

class CPropPluginParticleSystem : public CProp {
    PARVEL_CLASS(CPropPluginParticleSystem, CProp);

public:
    CPropPluginParticleSystem();
    ~CPropPluginParticleSystem() override;

    // The emitter outline of the library item it names: editing it edits the item.
    Polygon2D* GetPolygon() override;
    void SetPolygon(const Polygon2D& polygon) override;
    // The owner's integer position plus the offset, truncated toward zero.
    virtual IPoint GetAnchor(const CProp& owner) const;

    // One frame of the instance, at the owner's position; the stack's particle pass calls it.
    void UpdateForOwner(float dt, const CProp& owner);
    // No instance, or one whose emission is over and whose particles have all died.
    bool IsComplete() const;
    // The emitter's cross and its outline, at the instance's emitter position.
    void DrawEditorForOwner();

    ListIndex GetParticleSystemIndex() const { return m_ParticleSystem; }
    void SetParticleSystemIndex(ListIndex index) { m_ParticleSystem = index; }
    const FPoint& GetOffsetFromOwner() const { return m_OffsetFromOwner; }
    void SetOffsetFromOwner(const FPoint& offset) { m_OffsetFromOwner = offset; }
    CParticleSystem* GetInstance() const { return m_Instance.get(); }
    void SetInstance(std::unique_ptr<CParticleSystem> instance);

private:
    ListIndex m_ParticleSystem = 0;
    FPoint m_OffsetFromOwner;
    std::unique_ptr<CParticleSystem> m_Instance;
};

// The invisible prop that carries a particle effect with no prop of its own. It asks to be
// deleted on its second update; the stack deletes it once its particles are complete.
class CPropAutoDeleteWhenAttachedParticleSystemComplete : public CProp {
    PARVEL_CLASS(CPropAutoDeleteWhenAttachedParticleSystemComplete, CProp);

public:
    void Update(float dt) override;
    bool IsRecordedForGhost() const override { return m_ShouldBeRecorded; }
    void SetShouldBeRecorded(bool recorded) { m_ShouldBeRecorded = recorded; }

private:
    std::uint32_t m_UpdateCount = 0;
    bool m_ShouldBeRecorded = false;
};

// Attaches a library system to the named prop of the current layout, or to the prop that runs
// the statement when no name is given; completes at once.
class CStatementActivateParticleSystem : public CStatement {
    PARVEL_CLASS(CStatementActivateParticleSystem, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetPropName(const DString& name) { m_PropName = name; }
    void SetParticleSystem(ListIndex index) { m_ParticleSystem = index; }

private:
    DString m_PropName;
    ListIndex m_ParticleSystem = 0;
};

// The dynamic property "Particle System" of props.
const ObjectProperty& GetParticleSystemProperty();

// The prop's plug-in; with create, an empty one is made when missing. Null for a null prop.
CPropPluginParticleSystem* GetPropParticlePlugin(CProp* prop, bool create);
const CPropPluginParticleSystem* GetPropParticlePlugin(const CProp& prop);
// Starts the library item's emission on the prop, making the plug-in and its instance when
// needed; a running instance keeps its live particles. Null for a null prop or an index past the
// library.
CParticleSystem* AttachParticleSystem(CProp* prop, ListIndex libraryIndex);
// The prop's running instance, attached from its plug-in on first need; null without a plug-in.
CParticleSystem* GetPropParticleSystem(CProp* prop);
// A carrier at the position in the current layout's "particles" layer (else its last layer),
// running the library item; null without a layout, a layer or such an item.
CParticleSystem* SpawnParticleSystemAt(const FPoint& position, ListIndex libraryIndex,
                                       bool shouldBeRecorded);
