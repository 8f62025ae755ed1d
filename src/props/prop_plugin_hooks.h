#pragma once
// How CProp reaches the plug-ins that live in its dynamic properties ("Movement System",
// "Particle System", "Target System", "Tool Tip", "Sequence Player", "Local Variables", "Member
// Of Group"). The plug-in classes register their descriptors on CProp and install one
// PropPluginHooks that answers for all of them; until then a prop behaves as one without
// plug-ins. The "Script" plug-in belongs to the script layer and is reached directly.

#include <memory>

#include "foundation/math/points.h"

class CProp;
class CPropPluginParticleSystem;
class Polygon2D;

class PropPluginHooks {
public:
    virtual ~PropPluginHooks() = default;

    // Movement: the position and velocity of the plug-in when the prop has one.
    virtual bool GetMovementPosition(const CProp& /*prop*/, FloatPoint& /*out*/) { return false; }
    virtual bool GetMovementVelocity(const CProp& /*prop*/, FloatPoint& /*out*/) { return false; }
    // Both create the plug-in when the prop has none; its position starts at the initial one.
    virtual void SetMovementPosition(CProp& /*prop*/, const FloatPoint& /*position*/) {}
    virtual void SetMovementVelocity(CProp& /*prop*/, const FloatPoint& /*velocity*/) {}

    // The per-frame work of the sequence player, movement and tool tip, each when present.
    virtual void UpdatePlugins(CProp& /*prop*/, float /*dt*/) {}
    virtual void DrawSequencePlayer(CProp& /*prop*/) {}
    virtual bool HasToolTip(const CProp& /*prop*/) { return false; }
    virtual void DrawToolTip(CProp& /*prop*/) {}

    // Particles.
    virtual bool HasParticlePlugin(const CProp& /*prop*/) { return false; }
    virtual void UpdateParticles(CProp& /*prop*/, float /*dt*/) {}
    // True without a particle plug-in; with one, whether its particles have finished.
    virtual bool HaveParticlesFinished(const CProp& /*prop*/) { return true; }
    virtual Polygon2D* GetParticlePolygon(const CProp& /*prop*/) { return nullptr; }
    virtual void SetParticlePolygon(CProp& /*prop*/, const Polygon2D& /*polygon*/) {}
    virtual bool GetParticleAnchor(const CProp& /*prop*/, IntPoint& /*out*/) { return false; }
    // The layer draws particles before or after their prop, as the definition says.
    virtual void DrawParticlesBeforeProp(CProp& /*prop*/) {}
    virtual void DrawParticlesAfterProp(CProp& /*prop*/) {}
    virtual void DrawParticlesEditor(CProp& /*prop*/) {}

    // The prop the target plug-in points at, or null.
    virtual CProp* GetTargetProp(const CProp& /*prop*/) { return nullptr; }
    // The "Member Of Group" reference is set.
    virtual bool IsMemberOfGroup(const CProp& /*prop*/) { return false; }
    // Sets the prop's local variable of that name (ignoring case), creating it when needed.
    virtual void SetLocalVariable(CProp& /*prop*/, const char* /*name*/, int /*value*/) {}
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<PropPluginHooks> SetPropPluginHooks(std::unique_ptr<PropPluginHooks> hooks);
PropPluginHooks& GetPropPluginHooks();
