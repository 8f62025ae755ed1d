/*
 * Forwards the hook calls of CProp to the plug-in concerned, which is looked up in the prop at
 * each call, and sets up the plug-ins' properties at start-up. The hooks hold no state of their
 * own. Without the plug-in, updates and drawing do nothing and queries answer false or null,
 * except that missing particles count as finished. The movement setters differ in that they create
 * what is missing. At start-up a descriptor is first made by AdoptPluginProperty and then made
 * known to CProp by AttachPropPluginProperty.
 */
#include "props/plugins/prop_plugins.h"

#include <memory>

#include "objects/properties/dynamic_properties.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_info.h"
#include "props/groups/prop_group.h"

#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/plugins/local_variables.h"
#include "props/plugins/movement_plugin.h"
#include "props/plugins/sequence_player.h"
#include "props/plugins/tool_tip_plugin.h"
#include "props/prop.h"
#include "script/expression_value.h"

namespace {

// The flags with which the plug-ins' object properties are offered to CProp.
constexpr uint32_t kObjectPropertyFlags = 1;

// The prop's running particles when they draw on that side of it.
CParticleSystem* ParticlesDrawn(CProp& prop, ParticleDrawOrder order) {
    if (GetPropParticlePlugin(prop) == nullptr)
        return nullptr;
    CParticleSystem* particles = GetPropParticleSystem(&prop);
    // The draw order belongs to the template, so a system without one fits neither side and is not
    // drawn. As the order must match exactly, a system drawn before the prop is skipped in the
    // pass after it.
    if (particles == nullptr || particles->GetTemplate() == nullptr ||
        particles->GetTemplate()->GetDrawOrder() != order)
        return nullptr;
    return particles;
}

}  // namespace

// Out is written only when the result is true, so the caller's own value survives for a prop
// without movement.
bool PropPlugins::GetMovementPosition(const CProp& prop, FloatPoint& out) {
    const CPropPluginMovement* movement = GetPropMovementPlugin(prop);
    if (movement != nullptr)
        out = movement->GetPosition();
    return movement != nullptr;
}

bool PropPlugins::GetMovementVelocity(const CProp& prop, FloatPoint& out) {
    const CPropPluginMovement* movement = GetPropMovementPlugin(prop);
    if (movement != nullptr)
        out = movement->GetVelocity();
    return movement != nullptr;
}

void PropPlugins::SetMovementPosition(CProp& prop, const FloatPoint& position) {
    SetPropMovementPosition(prop, position);
}

void PropPlugins::SetMovementVelocity(CProp& prop, const FloatPoint& velocity) {
    SetPropMovementVelocity(prop, velocity);
}

void PropPlugins::UpdatePlugins(CProp& prop, float dt) {
    // Most props on a board carry no plug-in at all; they are passed every frame.
    const DynamicPropertyStore* values = prop.GetDynamicPropertyStore();
    if (values == nullptr || values->GetCount() == 0)
        return;
    // Each plug-in is looked up just before its update, not all of them at the start. The player
    // can call back into the prop when a sequence ends, and a movement plug-in made there is still
    // found and updated in this same pass. Particles are not part of this and have their own
    // update hook.
    if (CSequencePlayer* player = FindPropSequencePlayer(prop))
        player->Update(prop, dt);
    if (CPropPluginMovement* movement = GetPropMovementPlugin(prop))
        movement->Update(dt);
    if (CPropPluginToolTip* tip = GetPropToolTip(prop))
        tip->Update(prop, dt);
}

void PropPlugins::DrawSequencePlayer(CProp& prop) {
    if (CSequencePlayer* player = FindPropSequencePlayer(prop))
        player->Draw(prop, nullptr);
}

bool PropPlugins::HasToolTip(const CProp& prop) {
    return GetPropToolTip(prop) != nullptr;
}

void PropPlugins::DrawToolTip(CProp& prop) {
    if (CPropPluginToolTip* tip = GetPropToolTip(prop))
        tip->Draw(prop);
}

CProp* PropPlugins::GetTargetProp(const CProp& prop) {
    return GetPropTarget(prop);
}

bool PropPlugins::IsMemberOfGroup(const CProp& prop) {
    return GetPropGroup(prop) != nullptr;
}

// The number is wrapped as an expression value, so it takes the same route as a value set by a
// script.
void PropPlugins::SetLocalVariable(CProp& prop, const char* name, int value) {
    CExpressionValue number;
    number.SetInt(value);
    SetPropLocalVariable(&prop, name, number);
}

bool PropPlugins::HasParticlePlugin(const CProp& prop) {
    return GetPropParticlePlugin(prop) != nullptr;
}

void PropPlugins::UpdateParticles(CProp& prop, float dt) {
    if (CPropPluginParticleSystem* plugin = GetPropParticlePlugin(&prop, false))
        plugin->UpdateForOwner(dt, prop);
}

bool PropPlugins::HaveParticlesFinished(const CProp& prop) {
    const CPropPluginParticleSystem* plugin = GetPropParticlePlugin(prop);
    // A prop without particles has nothing to wait for, so it counts as finished.
    return plugin == nullptr || plugin->IsComplete();
}

Polygon2D* PropPlugins::GetParticlePolygon(const CProp& prop) {
    // The lookup on a const prop gives a const plug-in, but the hook has to return a polygon that
    // can be changed.
    auto* plugin = const_cast<CPropPluginParticleSystem*>(GetPropParticlePlugin(prop));
    return plugin != nullptr ? plugin->GetPolygon() : nullptr;
}

// The polygon is dropped when the prop has no particle plug-in; none is made to hold it.
void PropPlugins::SetParticlePolygon(CProp& prop, const Polygon2D& polygon) {
    if (CPropPluginParticleSystem* plugin = GetPropParticlePlugin(&prop, false))
        plugin->SetPolygon(polygon);
}

bool PropPlugins::GetParticleAnchor(const CProp& prop, IntPoint& out) {
    const CPropPluginParticleSystem* plugin = GetPropParticlePlugin(prop);
    if (plugin != nullptr)
        out = plugin->GetAnchor(prop);
    return plugin != nullptr;
}

void PropPlugins::DrawParticlesBeforeProp(CProp& prop) {
    if (CParticleSystem* particles = ParticlesDrawn(prop, ParticleDrawOrder::kBeforeOwningProp))
        particles->Draw();
}

void PropPlugins::DrawParticlesAfterProp(CProp& prop) {
    if (CParticleSystem* particles = ParticlesDrawn(prop, ParticleDrawOrder::kAfterOwningProp))
        particles->Draw();
}

void PropPlugins::DrawParticlesEditor(CProp& prop) {
    if (CPropPluginParticleSystem* plugin = GetPropParticlePlugin(&prop, false))
        plugin->DrawEditorForOwner();
}

const ObjectProperty& AdoptPluginProperty(const ObjectProperty*& slot, const char* name,
                                          const ClassInfo* pluginClass) {
    // The slot belongs to the caller and is filled once. Later calls return the same descriptor
    // and ignore the name and class passed.
    if (slot == nullptr) {
        auto property = std::make_unique<ObjectProperty>(
            name, 0, pluginClass, Property::Visibility::kShown, nullptr, nullptr);
        // Marked before it is handed over, since the table owns it from then on and the slot keeps
        // only a const pointer.
        property->MarkDynamic();
        slot = static_cast<const ObjectProperty*>(
            &DynamicPropertyTable::Global().Adopt(std::move(property), kObjectPropertyFlags));
    }
    return *slot;
}

void AttachPropPluginProperty(const Property& property) {
    Property& attached = const_cast<Property&>(property);
    ClassInfo& propClass = *CProp::SGetClassInfo();
    // Only CProp's own list is checked, so a property must reach the subclasses through this
    // function and not be attached to them one by one.
    if (!propClass.GetDynamicProperties().Contains(attached))
        propClass.PropagateDynamicProperty(attached, kObjectPropertyFlags);
}

void RegisterPropPlugins() {
    // Does its own attaching, through the same function as the lines below.
    RegisterSequencePlayerProperty();
    AttachPropPluginProperty(GetMovementSystemProperty());
    AttachPropPluginProperty(GetTargetSystemProperty());
    AttachPropPluginProperty(GetLocalVariablesProperty());
    AttachPropPluginProperty(GetToolTipProperty());
    AttachPropPluginProperty(GetMemberOfGroupProperty());

    AttachPropPluginProperty(GetParticleSystemProperty());
    // Tests the type of the installed hooks, so a second call keeps the present object and does
    // not replace it.
    if (dynamic_cast<PropPlugins*>(&GetPropPluginHooks()) == nullptr) [[maybe_unused]]
        auto previous = SetPropPluginHooks(std::make_unique<PropPlugins>());
}
