#pragma once
// A falcon sent at a piece on the conveyor or on the board: it flies a curve through the piece
// half-way through its flight time, grabs it and carries it off the screen, where the piece is
// deleted. A player who picks the piece up first, with any mouse, saves it and the falcon leaves
// empty-handed. The falcon generator owns, updates and draws its falcons.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "objects/properties/list_item_property.h"
#include "props/pointer_to_be_nulled.h"
#include "props/prop.h"

class CPropParvelShape;
class CPropParvelShapeConveyor;

class CPropParvelFalcon : public CProp {
    PARVEL_CLASS(CPropParvelFalcon, CProp);

public:
    enum class State : std::int32_t { kLaunched = 0, kFlying = 1, kAttacking = 2, kLeaving = 3 };
    static constexpr std::int32_t kNoGlyph = -1;

    CPropParvelFalcon();
    ~CPropParvelFalcon() override;

    void Update(float dt) override;
    void Draw() override;

    void SetTarget(CPropParvelShape* shape);
    CPropParvelShape* GetTarget() const;
    void SetSourceConveyor(CPropParvelShapeConveyor* conveyor) { m_SourceConveyor = conveyor; }
    void SetGlyphIndex(std::int32_t glyph) { m_GlyphIndex = glyph; }
    // Leaves empty-handed: the target is let go.
    void Shoo();

    State GetState() const { return m_State; }
    float GetTime() const { return m_Time; }
    bool IsCarrying() const { return m_Carried != nullptr; }

private:
    FloatPoint CurveAt(float t) const;
    FloatPoint GripPoint(const CPropParvelShape& shape) const;
    void Start(float dt);
    void UpdateFlying(float dt, float t, float distance);
    void UpdateAttacking(float dt, float distance);
    void UpdateLeaving(float dt);
    void Grab(CPropParvelShape& shape);
    void PlayWingSound();

    ListIndex m_IdleSequence = 0;
    ListIndex m_WakeUpSequence = 0;
    ListIndex m_WalkSequence = 0;
    ListIndex m_AttackSequence = 0;
    float m_ScaleFactor = 1;
    ListIndex m_SmallAttackedSequence = 0;
    ListIndex m_MediumAttackedSequence = 0;
    ListIndex m_LargeAttackedSequence = 0;
    float m_MaxFlightTime = 10;  // seconds
    float m_FlightTime = 5;      // seconds
    float m_FrameOffset = 9;     // frames
    ListIndex m_SpawnSound = 0;
    ListIndex m_FlappingWingsSound = 0;
    ListIndex m_AttackShapeSound = 0;

    State m_State = State::kLaunched;
    std::int32_t m_GlyphIndex = kNoGlyph;
    PropPointer m_Target;
    CPropParvelShapeConveyor* m_SourceConveyor = nullptr;
    // The grabbed piece, taken from the belt or the board.
    std::unique_ptr<CPropParvelShape> m_Carried;
    float m_Time = 0;
    float m_Angle = 0;  // degrees
    float m_AttackFrame = 0;
    float m_WalkFrame = 0;
    float m_WakeUpFrame = 0;
    float m_AttackFraction = 0;
    FloatPoint m_Points[3]{};
    FloatPoint m_CarryOffset{};
    bool m_FlapPlayed = true;
};
