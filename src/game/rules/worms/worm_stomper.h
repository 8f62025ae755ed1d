#pragma once
// The stomper that a script sends against the worms. CStatementStompWorms owns a configured
// CWormStomper and clones it once for every worm on the board into the play screen's "hud"
// layer, which owns each clone. A clone twirls from the script owner toward its worm's head,
// hovers there while it spins faster, falls onto the head, squishes the worm and fades; one whose
// worm died first flies off the screen. Its speeds are per update, its apparent height a scale.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"
#include "script/statement.h"

class CParvelWorm;

class CWormStomper : public CProp {
    PARVEL_CLASS(CWormStomper, CProp);

public:
    enum class State : std::uint32_t {
        kStart = 0,
        kFlyAndHover = 1,
        kFall = 2,
        kStompAndFade = 3,
        kFlyOff = 4,
    };

    CWormStomper();
    ~CWormStomper() override;

    void Update(float dt) override;
    void Draw() override;

    // Where the flight starts, and the worm it goes for (null: none).
    void SetStartPoint(const FloatPoint& start) { m_StartPoint = start; }
    void SetTarget(CParvelWorm* worm);
    CParvelWorm* GetTarget() const;
    State GetState() const { return m_State; }
    // The current position lies outside the area over the board where a stomper may hover.
    bool IsOutsideStompArea() const;
    float GetAngle() const { return m_Angle; }  // degrees
    float GetScale() const { return m_Scale; }
    FloatPoint GetVelocity() const { return m_Velocity; }
    const FloatPoint& GetTargetPoint() const { return m_TargetPoint; }
    const ColorValue& GetColour() const { return m_Colour; }
    // Turns per second now: the base spin plus the share of the extra reached by the hover.
    float GetSpinRate() const;

private:
    void Begin();
    void FlyAndHover(float dt);
    void Fall(float dt);
    void StompAndFade(float dt);
    void FlyOff();
    void Spin(float dt);
    FloatPoint Position() const;

    ListIndex m_StomperSequence = 0;
    ListIndex m_SquishEffectSequence = 0;
    ListIndex m_StartFlightSound = 0;
    ListIndex m_TwirlingSound = 0;
    ListIndex m_StompSound = 0;
    float m_StartAndFinishScale = 0.5f;
    float m_PerspectiveMultiplier = 0.25f;
    float m_DistanceToStartHover = 15.0f;
    float m_TimeToHoverAndSpeedUp = 1.5f;   // seconds
    FloatPoint m_StartingVelocity{50, 45};  // pixels per update
    float m_StartingScaleVelocity = 0.01f;
    FloatPoint m_VelocityDamper{0.975f, 0.975f};
    float m_ScaleVelocityDamper = 1.01f;
    float m_TimeToFall = 0.5f;
    float m_TimeToPauseOnBoard = 1.0f;
    float m_RotationsPerSecond = 1.0f;
    float m_AddedRotationsAtFullSpeedUp = 3.0f;
    float m_MaxSpeedToFlyOffScreen = 20.0f;

    State m_State = State::kStart;
    TargetPointer m_Target;
    float m_HoverTime = 0;
    FloatPoint m_StartPoint;
    FloatPoint m_Direction;
    FloatPoint m_TargetPoint;
    FloatPoint m_Velocity{1, 1};
    float m_ScaleVelocity = 1.0f;
    float m_Angle = 0;
    float m_Scale = 1.0f;
    float m_FallStartScale = 1.0f;
    FloatPoint m_FallStartPoint;
    bool m_Reached = false;
    float m_FallTime = 0;
    float m_FadeTime = 0;
    float m_LastDistance = 0;
    ColorValue m_Colour{255, 255, 255, 255};
};

// Sends a clone of its stomper at every worm of the board, at once.
class CStatementStompWorms : public CStatement {
    PARVEL_CLASS(CStatementStompWorms, CStatement);

public:
    CStatementStompWorms();
    ~CStatementStompWorms() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CWormStomper> m_StomperToClone;
    ListIndex m_SplinterEffectSequence = 0;
};
