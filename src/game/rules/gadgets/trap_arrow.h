#pragma once
// The trap's visible threat: an arrow that waits at the edge of the screen, slides into view as
// the trap arms, jiggles more and more often as the trap's platform sinks, flies across the
// screen when the trap begins to fire and sticks at a random distance, then hides again once the
// platform is back at the top. It follows the first trap of the visible playfields on its own and
// runs only while the play mode shows trap arrows; without a trap it stays hidden. The layer owns
// the arrow.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CPropParvelTrap;

class CPropParvelArrow : public CProp {
    PARVEL_CLASS(CPropParvelArrow, CProp);

public:
    enum class State : std::uint32_t {
        kIdle = 0,
        kDrawn = 1,
        kShot = 2,
        kStuck = 3,
    };

    CPropParvelArrow();
    ~CPropParvelArrow() override;

    void Update(float dt) override;
    void Draw() override;

    State GetState() const { return m_State; }
    float GetAngle() const { return m_Angle; }
    float GetDistanceFlown() const { return m_DistanceFlown; }
    // 0 until it is chosen for the next shot.
    float GetStickDistance() const { return m_StickDistance; }
    bool IsJiggling() const { return m_Jiggling; }

private:
    // What the arrow reads of the trap; a missing trap reads as disarmed with its platform up.
    struct TrapReading {
        bool found = false;
        float clock = 0;
        float platformFraction = 0;
        bool begunFire = false;
    };
    static TrapReading ReadTrap();
    float TowardScreen() const;
    float EngageStep(float dt) const;
    void MoveBy(float dx, float dy);
    void MoveTo(const FPoint& position);
    void ResetJiggle();
    void UpdateIdle(float dt, const TrapReading& trap);
    void UpdateDrawn(float dt, const TrapReading& trap);
    void UpdateShot(float dt);
    void UpdateStuck(const TrapReading& trap);
    void Jiggle(float dt);
    float JiggleOffset();
    ListIndex PictureOfState() const;

    ListIndex m_IdleSequence = 0;
    ListIndex m_DrawnSequence = 0;
    ListIndex m_ShotSequence = 0;
    ListIndex m_StuckSequence = 0;
    ListIndex m_StuckEffectSequence = 0;
    float m_Scale = 1.0f;
    float m_EngageTrigger = 0.25f;  // seconds of the trap's timeline clock
    float m_EngageTime = 1.0f;
    ListIndex m_Side = 0;
    std::int32_t m_PeekDistance = 15;
    float m_FlightSpeed = 800.0f;
    float m_ShotDelay = 0;
    float m_JiggleDuration = 0.5f;
    float m_JiggleInterval = 20.0f;
    std::int32_t m_JiggleSpread = 1;
    ListIndex m_DisengageSound = 0;
    ListIndex m_EngageSound = 0;
    ListIndex m_ShotSound = 0;
    ListIndex m_StuckSound = 0;
    ListIndex m_JiggleSound = 0;
    bool m_JiggleRandomly = false;
    bool m_JiggleInX = true;
    bool m_JiggleInY = false;
    float m_NearestStickDistance = 200.0f;
    float m_FarthestStickDistance = 500.0f;

    State m_State = State::kIdle;
    float m_Angle = 0;  // degrees
    float m_EngageClock = 0;
    float m_ShotDelayClock = 0;
    bool m_ShotSoundPlayed = false;
    FPoint m_JiggleHome;
    float m_JiggleWaitClock = 0;
    bool m_Jiggling = false;
    float m_JiggleClock = 0;
    bool m_JiggleSoundPlayed = false;
    bool m_Alternation = true;
    float m_DistanceFlown = 0;
    float m_StickDistance = 0;
};
