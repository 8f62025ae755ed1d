#pragma once
// The one set of plug-in hooks through which CProp reaches the plug-ins of this folder, and the
// start-up registration that attaches their dynamic properties to CProp. The game's start-up
// calls RegisterPropPlugins once, after RegisterPropProperties and before anything is read.

#include "props/prop_plugin_hooks.h"

class ObjectProperty;
class Property;

class PropPlugins : public PropPluginHooks {
public:
    bool GetMovementPosition(const CProp& prop, FloatPoint& out) override;
    bool GetMovementVelocity(const CProp& prop, FloatPoint& out) override;
    void SetMovementPosition(CProp& prop, const FloatPoint& position) override;
    void SetMovementVelocity(CProp& prop, const FloatPoint& velocity) override;
    void UpdatePlugins(CProp& prop, float dt) override;
    void DrawSequencePlayer(CProp& prop) override;
    bool HasToolTip(const CProp& prop) override;
    void DrawToolTip(CProp& prop) override;
    CProp* GetTargetProp(const CProp& prop) override;
    bool IsMemberOfGroup(const CProp& prop) override;
    void SetLocalVariable(CProp& prop, const char* name, int value) override;

    bool HasParticlePlugin(const CProp& prop) override;
    void UpdateParticles(CProp& prop, float dt) override;
    bool HaveParticlesFinished(const CProp& prop) override;
    Polygon2D* GetParticlePolygon(const CProp& prop) override;
    void SetParticlePolygon(CProp& prop, const Polygon2D& polygon) override;
    bool GetParticleAnchor(const CProp& prop, IntPoint& out) override;
    void DrawParticlesBeforeProp(CProp& prop) override;
    void DrawParticlesAfterProp(CProp& prop) override;
    void DrawParticlesEditor(CProp& prop) override;
};

class ClassInfo;

// The dynamic property of a plug-in of that class, made on first use into the slot.
const ObjectProperty& AdoptPluginProperty(const ObjectProperty*& slot, const char* name,
                                          const ClassInfo* pluginClass);
// Attaches a plug-in's property to CProp and its subclasses; twice does nothing.
void AttachPropPluginProperty(const Property& property);
// Attaches the plug-ins' properties and installs PropPlugins; twice does nothing more.
void RegisterPropPlugins();
