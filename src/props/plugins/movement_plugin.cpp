/*
 * Keeps a prop's position, velocity and path distance in one plug-in and its target in another,
 * and offers free functions that work on the prop directly. The getters look the plug-in up and
 * leave a prop without one as it is, while the setters make a missing plug-in and hand it to the
 * prop. Both go through property descriptors that are made on first use and then shared by all
 * props.
 */
#include "props/plugins/movement_plugin.h"

#include <memory>

#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "props/paths/move_path.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"

// Velocity is not registered here, so the property system does not know of it. The constructor
// does not read the defaults given here.
PARVEL_REGISTER(CPropPluginMovement, 1.0f) {
    r.Add(MakeNulledReference<&Self::m_MovePath>("Move Path"));
    r.Float<&Self::m_DistanceAlongPath>("Distance Along Path").Default(0).Units("pixels");
    r.FloatPoint<&Self::m_Position>("Position").Default(400, 300);
}

PARVEL_REGISTER(CPropPluginTarget, 1.0f) {}

namespace {

// Null until the getters below first run, so other code must call those getters and not read the
// slots.
const ObjectProperty* MovementSystemProperty = nullptr;
const ObjectProperty* TargetSystemProperty = nullptr;

// The reference is taken before the move, because the prop owns the plug-in afterwards. Callers
// first check that the prop has none.
CPropPluginMovement& CreateMovementPlugin(CProp& prop) {
    auto created = std::make_unique<CPropPluginMovement>();
    CPropPluginMovement& plugin = *created;
    GetMovementSystemProperty().SetDynamicObject(prop, std::move(created));
    return plugin;
}

}  // namespace

CPropPluginMovement::CPropPluginMovement() = default;

// With dt 0.5 and velocity (10, -4) the position moves by (5, -2). The path distance is not
// touched.
void CPropPluginMovement::Update(float dt) {
    m_Position.x += dt * m_Velocity.x;
    m_Position.y += dt * m_Velocity.y;
}

// The downcast holds because SetTarget, which stores the pointer, accepts only a CProp.
CProp* CPropPluginTarget::GetTarget() const {
    return static_cast<CProp*>(m_Target.Get());
}

void CPropPluginTarget::SetTarget(CProp* target) {
    m_Target.Set(target);
}

const ObjectProperty& GetMovementSystemProperty() {
    return AdoptPluginProperty(MovementSystemProperty, "Movement System",
                               CPropPluginMovement::SGetClassInfo());
}

const ObjectProperty& GetTargetSystemProperty() {
    return AdoptPluginProperty(TargetSystemProperty, "Target System",
                               CPropPluginTarget::SGetClassInfo());
}

CPropPluginMovement* GetPropMovementPlugin(const CProp& prop) {
    return static_cast<CPropPluginMovement*>(GetMovementSystemProperty().GetDynamicObject(prop));
}

CPropPluginMovement& GetOrCreatePropMovementPlugin(CProp& prop) {
    if (CPropPluginMovement* plugin = GetPropMovementPlugin(prop))
        return *plugin;
    // Once the plug-in exists, its position is what the movement hooks report, so it must start
    // where the prop starts.
    FloatPoint initial;
    prop.GetInitialPosition(initial);
    CPropPluginMovement& plugin = CreateMovementPlugin(prop);
    plugin.SetPosition(initial);
    return plugin;
}

void SetPropMovementPosition(CProp& prop, const FloatPoint& position) {
    GetOrCreatePropMovementPlugin(prop).SetPosition(position);
}

void SetPropMovementPositionInt(CProp& prop, const IntPoint& position) {
    SetPropMovementPosition(
        prop, FloatPoint{static_cast<float>(position.x), static_cast<float>(position.y)});
}

// On a prop without a plug-in this also fixes its position at the initial one.
void SetPropMovementVelocity(CProp& prop, const FloatPoint& velocity) {
    GetOrCreatePropMovementPlugin(prop).SetVelocity(velocity);
}

CPropMovePath* GetPropMovePath(const CProp& prop) {
    const CPropPluginMovement* plugin = GetPropMovementPlugin(prop);
    return plugin != nullptr ? plugin->GetMovePath() : nullptr;
}

void SetPropMovePath(CProp& prop, CPropMovePath* path) {
    GetOrCreatePropMovementPlugin(prop).SetMovePath(path);
}

float GetPropDistanceAlongPath(const CProp& prop) {
    const CPropPluginMovement* plugin = GetPropMovementPlugin(prop);
    return plugin != nullptr ? plugin->GetDistanceAlongPath() : 0;
}

void SetPropDistanceAlongPath(CProp& prop, float distance) {
    CPropPluginMovement* plugin = GetPropMovementPlugin(prop);
    if (plugin == nullptr)
        plugin = &CreateMovementPlugin(prop);
    plugin->SetDistanceAlongPath(distance);
}

CPropPluginTarget* GetOrCreatePropTargetPlugin(CProp& prop, bool create) {
    auto* plugin =
        static_cast<CPropPluginTarget*>(GetTargetSystemProperty().GetDynamicObject(prop));
    // With create off, the result is null for a prop that has no plug-in yet.
    if (plugin == nullptr && create) {
        auto created = std::make_unique<CPropPluginTarget>();
        plugin = created.get();
        GetTargetSystemProperty().SetDynamicObject(prop, std::move(created));
    }
    return plugin;
}

CProp* GetPropTarget(const CProp& prop) {
    const auto* plugin =
        static_cast<CPropPluginTarget*>(GetTargetSystemProperty().GetDynamicObject(prop));
    return plugin != nullptr ? plugin->GetTarget() : nullptr;
}

// Passing true rules out a null result, so it can be used unchecked. Clearing the target with null
// also creates a missing plug-in.
void SetPropTarget(CProp& prop, CProp* target) {
    GetOrCreatePropTargetPlugin(prop, true)->SetTarget(target);
}

uint32_t CountTargetPointersTo(const CProp& prop) {
    // The list hangs on the prop pointed at, not on those pointing, so no search through other
    // props is needed.
    const auto* list = static_cast<const CBasePointerToBeNulledArray*>(
        GetTargetPointerToBeNulledArrayProperty().GetDynamicObject(prop));
    return list != nullptr ? list->GetCount() : 0;
}
