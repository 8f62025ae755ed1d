#pragma once
// The pulley and its weight show a success being handed to the obelisk: the pulley fades in
// above the obelisk, a weight flies from where the success was earned to the end of its rope, the
// success is applied when it arrives, and as the tower rises the weight sinks, swinging, while the
// wheel turns and clacks; when the tower stops the pulley fades out and removes itself. Several
// successes in a row share one pulley: a later one hands its amount to the one still flying in.
//
// The success statement puts a clone of its pulley template into the layer "hud", which owns the
// pulley; the pulley owns its weight, a plain prop in no layer. Neither is kept in a suspended
// game.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"

class CPropParvelObelisk;

// The weight hanging on the pulley's rope.
class CPropParvelWeight : public CProp {
    PARVEL_CLASS(CPropParvelWeight, CProp);

public:
    CPropParvelWeight();
    ~CPropParvelWeight() override;

    void Draw() override;

    // The picture hangs from its "Offset" point once it is on the rope: the pivot moves there
    // during the flight.
    void SetFlyFraction(float fraction);
    void SetAlpha(std::int32_t alpha);
    void SetAngle(float degrees) { m_Angle = degrees; }
    float GetAngle() const { return m_Angle; }
    std::int32_t GetAlpha() const { return m_Colour.GetAlpha(); }

private:
    ListIndex m_Sequence = 0;
    float m_Scale = 1.0f;
    FloatPoint m_Offset{2, -15};
    float m_Angle = 0;  // degrees
    ColorValue m_Colour{255, 255, 255, 255};
    FloatPoint m_CurrentOffset;
};

class CPropParvelObeliskPulley : public CProp {
    PARVEL_CLASS(CPropParvelObeliskPulley, CProp);

public:
    enum class State : std::int32_t {
        kAdded = 0,
        kFadingIn = 1,
        kRaising = 2,
        kFadingOut = 3,
        kHandingOver = 4,
        kObeliskAtMaximum = 5,
    };

    CPropParvelObeliskPulley();
    ~CPropParvelObeliskPulley() override;

    void Update(float dt) override;
    void Draw() override;

    void SetWeightStart(const FPoint& start) { m_WeightStart = start; }
    void SetSuccessAmount(float amount) { m_SuccessAmount = amount; }
    void AddSuccessAmount(float amount) { m_SuccessAmount += amount; }
    void SetBonusShapes(std::int32_t bonus) { m_BonusShapes = bonus; }
    void AddBonusShapes(std::int32_t bonus) { m_BonusShapes += bonus; }

    State GetState() const { return m_State; }
    float GetSuccessAmount() const { return m_SuccessAmount; }
    std::int32_t GetBonusShapes() const { return m_BonusShapes; }
    const FPoint& GetWeightPoint() const { return m_WeightPoint; }
    const FPoint& GetRopeEnd() const { return m_RopeEnd; }
    float GetWheelAngle() const { return m_WheelAngle; }
    float GetSwingAngle() const { return m_SwingAngle; }
    float GetSwingPhase() const { return m_SwingPhase; }
    std::int32_t GetAlpha() const { return m_Colour.GetAlpha(); }
    bool DrawsRope() const { return m_DrawRope; }
    CPropParvelWeight* GetWeight() const { return m_Weight.get(); }

private:
    struct Rope {
        float leftLength = 0;      // on the weight's side
        float remainingSlide = 0;  // on the obelisk's side
        FPoint obeliskEnd;
    };
    Rope MeasureRope() const;
    CPropParvelObelisk* GetObelisk() const;
    void Start();
    void FadeIn(float dt);
    void FadeOut(float dt);
    void HandOver(float dt);
    void FlyToMaximum(float dt);
    void Swing(float dt);
    void FlyWeight(float fraction, const FPoint& to);
    void SetAlpha(std::int32_t alpha);
    void Remove();
    void GiveSuccess();

    std::unique_ptr<CPropParvelWeight> m_WeightTemplate;
    ListIndex m_BracketSequence = 0;
    ListIndex m_WheelSequence = 0;
    ListIndex m_RopeTexture = 0;
    ListIndex m_KnotSequence = 0;
    ListIndex m_ClackSound = 0;
    ListIndex m_FadingSound = 0;
    ListIndex m_RaisingSound = 0;
    float m_TimeToPlayClack = 0.5f;  // seconds
    float m_FadeInTime = 1.0f;       // seconds
    float m_FadeOutTime = 2.0f;      // seconds
    float m_Scale = 1.0f;
    float m_WheelRadius = 25;        // pixels
    float m_MinimumSwingRate = 4;    // radians per second
    float m_SwingFactor = 0.005f;    // radians per second per pixel of slide
    float m_SwingDamper = 0.25f;     // radians
    float m_InitialLeftRope = 100;   // pixels
    float m_ObeliskRopeOffset = 25;  // pixels
    float m_FlyTime = 2.0f;          // seconds

    PropPointer m_Obelisk;
    std::unique_ptr<CPropParvelWeight> m_Weight;
    State m_State = State::kAdded;
    ColorValue m_Colour{255, 255, 255, 0};
    float m_BracketAngle = 0;
    float m_ClackTimer = 0;
    float m_FadeTimer = 0;
    FPoint m_RopeEnd{800, 600};
    FPoint m_WeightPoint{400, 300};
    FPoint m_WeightStart{0, 0};
    float m_SwingAngle = 0;  // radians
    float m_SwingPhase = 0;
    float m_SuccessAmount = 0;
    std::int32_t m_BonusShapes = 0;
    float m_WheelAngle = 0;  // degrees
    float m_FlyTimer = 0;
    bool m_DrawRope = true;
    // The success went to the obelisk, or to another pulley that will give it.
    bool m_SuccessGiven = false;
};
