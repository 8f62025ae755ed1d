#pragma once
// The movement and target plug-ins of a prop. Movement gives a prop a float current position, a
// velocity and a distance along a path, and is saved with the prop; the target lets a prop point
// weakly at another prop and is never saved. Each lives in a dynamic property of its prop
// ("Movement System", "Target System"), which owns it, and is created only when needed.

#include "foundation/math/points.h"
#include "objects/reflection/object.h"
#include "props/paths/move_path.h"
#include "props/pointer_to_be_nulled.h"
#include "props/references/nulled_reference.h"

class CProp;
class ObjectProperty;

class CPropPluginMovement : public CObject {
    PARVEL_CLASS(CPropPluginMovement, CObject);

public:
    CPropPluginMovement();
    CPropPluginMovement(const CPropPluginMovement&) = delete;
    CPropPluginMovement& operator=(const CPropPluginMovement&) = delete;

    // position += dt x velocity.
    virtual void Update(float dt);

    CPropMovePath* GetMovePath() const { return m_MovePath.Get(); }
    void SetMovePath(CPropMovePath* path) { m_MovePath.Set(path); }
    float GetDistanceAlongPath() const { return m_DistanceAlongPath; }
    void SetDistanceAlongPath(float distance) { m_DistanceAlongPath = distance; }
    const FloatPoint& GetPosition() const { return m_Position; }
    void SetPosition(const FloatPoint& position) { m_Position = position; }
    const FloatPoint& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const FloatPoint& velocity) { m_Velocity = velocity; }

private:
    NulledReference<CPropMovePath> m_MovePath;
    float m_DistanceAlongPath = 0;
    FloatPoint m_Position;
    FloatPoint m_Velocity;
};

class CPropPluginTarget : public CObject {
    PARVEL_CLASS(CPropPluginTarget, CObject);

public:
    CPropPluginTarget() = default;
    CPropPluginTarget(const CPropPluginTarget&) = delete;
    CPropPluginTarget& operator=(const CPropPluginTarget&) = delete;

    CProp* GetTarget() const;
    void SetTarget(CProp* target);

private:
    TargetPointer m_Target;
};

const ObjectProperty& GetMovementSystemProperty();
const ObjectProperty& GetTargetSystemProperty();

CPropPluginMovement* GetPropMovementPlugin(const CProp& prop);
// Created at the prop's initial position when missing.
CPropPluginMovement& GetOrCreatePropMovementPlugin(CProp& prop);
void SetPropMovementPosition(CProp& prop, const FloatPoint& position);
void SetPropMovementPositionInt(CProp& prop, const IntPoint& position);
void SetPropMovementVelocity(CProp& prop, const FloatPoint& velocity);
// Null without a plug-in or once the path has died.
CPropMovePath* GetPropMovePath(const CProp& prop);
void SetPropMovePath(CProp& prop, CPropMovePath* path);
// 0 without a plug-in.
float GetPropDistanceAlongPath(const CProp& prop);
// A plug-in made here starts at (0, 0), not at the prop's position: the path code places it.
void SetPropDistanceAlongPath(CProp& prop, float distance);

CPropPluginTarget* GetOrCreatePropTargetPlugin(CProp& prop, bool create);
// Null without a plug-in or once the target has died.
CProp* GetPropTarget(const CProp& prop);
void SetPropTarget(CProp& prop, CProp* target);
// How many target plug-ins point at the prop.
uint32_t CountTargetPointersTo(const CProp& prop);
