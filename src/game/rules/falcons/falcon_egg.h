#pragma once
// An awarded falcon on its way to the perch: dropped by a script, it tumbles, bounces off two
// side walls and once off a floor line, drifts towards the perch and, when it falls past the
// perch's height, adds one waiting falcon. It lives in the layer "hud" of the current layout.

#include <cstdint>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropParvelFalconEgg : public CProp {
    PARVEL_CLASS(CPropParvelFalconEgg, CProp);

public:
    enum class State : std::int32_t {
        kStart = 0,
        kFalling = 1,
        kSideBounce = 2,
        kFloorBounce = 3,
        kArrived = 4
    };

    CPropParvelFalconEgg();
    ~CPropParvelFalconEgg() override;

    void Update(float dt) override;
    void Draw() override;

    State GetState() const { return m_State; }
    float GetAngle() const { return m_Angle; }
    float GetHorizontalSpeed() const { return m_HorizontalSpeed; }
    bool HasBounced() const { return m_Bounced; }

private:
    void Start();
    void Fall(float dt);
    void BounceOffSide();
    void BounceOffFloor();
    void Arrive();

    ListIndex m_EggSequence = 0;
    ListIndex m_AddFalconEffectSequence = 0;
    ListIndex m_BounceSound = 0;
    ListIndex m_AwardSound = 0;
    float m_MinStartingFallSpeed = -50;
    float m_MaxStartingFallSpeed = 20;
    float m_MinStartingHorizontalSpeed = -100;
    float m_MaxStartingHorizontalSpeed = 100;
    float m_MinStartingRotation = -4;  // turns per second
    float m_MaxStartingRotation = 4;
    float m_MinX = 10;
    float m_MaxX = 100;
    float m_MaxFallSpeed = 800;      // pixels per second
    float m_FallAcceleration = 500;  // pixels per second squared
    float m_BounceFraction = 0.25f;
    float m_HorizontalDrag = 0.985f;  // per update
    float m_MaxRotationsPerSecond = 4;
    float m_RotationDrag = 0.99f;  // per update
    float m_ChanceToBounce = 0.5f;
    float m_Scale = 0.5f;
    float m_FloorY = 500;

    FloatPoint m_Target{0, 625};
    State m_State = State::kStart;
    float m_VerticalSpeed = 0;
    float m_HorizontalSpeed = 0;
    float m_RotationSpeed = 0;  // turns per second
    float m_Angle = 0;          // degrees
    bool m_Bounced = false;
};
