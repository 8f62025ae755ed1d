/*
 * Flies a falcon from its generator to a piece, grabs the piece and carries it out of sight.
 * Update drives the states: a launched falcon runs Start once, flying and attacking follow a curve
 * that is aimed anew at the target, and leaving goes on along that curve until the falcon is
 * outside the leave box. Before the grab the falcon only refers to the piece through m_Target;
 * Grab moves ownership from the board or the belt into m_Carried, and the piece is destroyed when
 * the falcon is gone. Shoo is the common way out when the target is lost.
 */
#include "game/rules/falcons/falcon.h"

#include <cmath>

#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon_assets.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/mice/several_mice.h"
#include "sound/audio_library.h"

PARVEL_REGISTER(CPropParvelFalcon, 1.0f) {
    // A second class name for the same class; data that uses that name depends on this line.
    r.Alias("CPropParvelBeetle");
    r.ListItem<&Self::m_IdleSequence>("Idle Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_WakeUpSequence>("Wake Up Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_WalkSequence>("Walk Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_AttackSequence>("Attack Sequence", GetSequenceLibrary);
    r.Float<&Self::m_ScaleFactor>("Scale Factor").Default(1);
    r.Float<&Self::m_MaxFlightTime>("Max Flight Time").Default(10).Units("seconds");
    // Time for the whole curve, from spawn to exit. The piece is reached halfway, so the default
    // of 5 seconds puts the falcon over it after 2.5.
    r.Float<&Self::m_FlightTime>("Flight Time").Default(5).Units("seconds");
    // Used in three places: it shifts the walk frame during the approach, it is the frame at which
    // the wing sound plays, and it is the walk frame a falcon leaves with.
    r.Float<&Self::m_FrameOffset>("Frame Offset For Flight to Attack Transition").Default(9);
    r.ListItem<&Self::m_SmallAttackedSequence>("Small Shape Attacked Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_MediumAttackedSequence>("Medium Shape Attacked Sequence",
                                                GetSequenceLibrary);
    r.ListItem<&Self::m_LargeAttackedSequence>("Large Shape Attacked Sequence", GetSequenceLibrary);
    r.ListItem<&Self::m_FlappingWingsSound>("Flapping Wings Sound", GetAudioLibrary);
    r.ListItem<&Self::m_AttackShapeSound>("Attack Shape Sound", GetAudioLibrary);
    r.ListItem<&Self::m_SpawnSound>("Spawn Sound", GetAudioLibrary);
}

namespace {

const ColorValue kUntinted(255, 255, 255, 255);
// The falcon holds a piece by the point this far right of and below its own position.
constexpr FloatPoint kClawOffset{20, 20};
// A piece this close to the claws is grabbed.
constexpr float kGrabDistance = 10;
// Targets right of this start the flight further right; targets above the other start it higher.
constexpr float kScreenMiddleX = 400;
constexpr float kScreenMiddleY = 300;
// A leaving falcon (and what it carries) is gone once outside this box.
constexpr float kLeaveLeft = -50, kLeaveRight = 850, kLeaveTop = -50, kLeaveBottom = 650;
constexpr float kDegreesPerRadian = 57.2957763671875f;
// The grip point lies this share of the piece's reach above its position.
constexpr float kGripShare = 0.6666667f;
// Below two primitives a grabbed piece is small, from five it is large.
constexpr std::uint32_t kMediumPieceSize = 2;
constexpr std::uint32_t kLargePieceSize = 5;

// The system mouse or any player mouse holds the piece.
bool IsHeldByAnyMouse(const CPropParvelShape& shape) {
    if (GetShapeOnMouse(kSystemMouse) == &shape)
        return true;
    // Player mice are numbered from 0, and the system mouse has an index constant of its own,
    // hence the separate test above.
    for (std::uint32_t i = 0; i < GetPlayerMouseTotal(); ++i)
        if (GetShapeOnMouse(static_cast<std::int32_t>(i)) == &shape)
            return true;
    return false;
}

// The piece taken off the belt; null when the belt no longer holds it.
std::unique_ptr<CPropParvelShape> TakeFromConveyor(const CPropParvelShape& shape) {
    ConveyorServices& belt = GetConveyorServices();
    for (std::uint32_t i = 0; i < belt.GetItemCount(); ++i) {
        // Items are matched by address, so an equal-looking piece elsewhere on the belt is not
        // taken by mistake.
        if (belt.GetItem(i) != &shape)
            continue;
        std::unique_ptr<CProp> item = belt.TakeItem(i);
        // The pointer is released and wrapped again because a unique_ptr to the base does not
        // convert to one of the derived class. The cast holds because the item compared equal to a
        // CPropParvelShape.
        return std::unique_ptr<CPropParvelShape>(static_cast<CPropParvelShape*>(item.release()));
    }
    return nullptr;
}

}  // namespace

CPropParvelFalcon::CPropParvelFalcon() = default;
CPropParvelFalcon::~CPropParvelFalcon() = default;

void CPropParvelFalcon::SetTarget(CPropParvelShape* shape) {
    m_Target.Set(shape);
}

CPropParvelShape* CPropParvelFalcon::GetTarget() const {
    // The cast relies on m_Target being given nothing but a piece or null, as SetTarget and Shoo
    // do.
    return static_cast<CPropParvelShape*>(m_Target.Get());
}

// Leaves the curve and the elapsed time alone, so the falcon carries on from where it is without a
// jump. Clearing the target also stops the curve from being aimed any more.
void CPropParvelFalcon::Shoo() {
    m_State = State::kLeaving;
    m_Target.Set(nullptr);
    m_SourceConveyor = nullptr;
}

// A parabola through the three points, reaching them at t = 0, 0.5 and 1. The weights add up to 1:
// at t = 0.25 they are 0.375, 0.75 and -0.125. Past t = 1 the same formula runs on beyond the exit
// point, which leaving falcons depend on.
FloatPoint CPropParvelFalcon::CurveAt(float t) const {
    const float w0 = 2 * (t - 1) * (t - 0.5f);
    const float w1 = 1 - (2 * t - 1) * (2 * t - 1);
    const float w2 = 2 * t * (t - 0.5f);
    return {w0 * m_Points[0].x + w1 * m_Points[1].x + w2 * m_Points[2].x,
            w0 * m_Points[0].y + w1 * m_Points[1].y + w2 * m_Points[2].y};
}

FloatPoint CPropParvelFalcon::GripPoint(const CPropParvelShape& shape) const {
    FPoint position;
    shape.GetCurrentPosition(position);
    // Screen y grows downwards, so subtracting moves up: a piece at y 300 that reaches 60 above
    // its position is gripped at about 260.
    return {position.x, position.y - kGripShare * shape.GetExtentAbove()};
}

void CPropParvelFalcon::PlayWingSound() {
    // Going below the offset frame arms the sound again, so it plays once per wing cycle. With an
    // offset of 9 it plays on reaching frame 9 and stays silent until the frame has wrapped round
    // to the start.
    if (m_WalkFrame < m_FrameOffset)
        m_FlapPlayed = false;
    if (!m_FlapPlayed && m_FlappingWingsSound != 0 && m_WalkFrame >= m_FrameOffset) {
        PlayFalconSound(m_FlappingWingsSound);
        m_FlapPlayed = true;
    }
}

void CPropParvelFalcon::Start(float dt) {
    PlayFalconSound(m_SpawnSound);
    const CPropParvelFalconGenerator* generator = FindFalconGenerator();
    // The flight time test also protects Update, which divides by m_FlightTime in the later
    // states.
    if (generator == nullptr || m_FlightTime <= 0) {
        // Nowhere to fly from, or no time to fly in: the falcon leaves at once, empty.
        Shoo();
        MarkForDeletion();
        return;
    }
    m_Points[2] = generator->GetExitPosition();
    m_Points[0] = generator->GetSpawnPosition();
    if (const CPropParvelShape* target = GetTarget()) {
        FPoint position;
        target->GetCurrentPosition(position);
        m_Points[1] = position;
        // A target at x 600 moves the start 200 to the right.
        if (position.x > kScreenMiddleX)
            m_Points[0].x += position.x - kScreenMiddleX;
        if (position.y < kScreenMiddleY)
            m_Points[0].y -= position.y;
    } else {
        // Without a target the middle point still needs a value for the curve; the next update
        // finds no target and turns the flight into a departure.
        m_Points[1] = m_Points[2];
    }
    MarkDrawAreaDirty();
    if (const CSequence* wakeUp = FindFalconSequence(m_WakeUpSequence)) {
        const auto count = static_cast<float>(wakeUp->GetFrameCount());
        m_WakeUpFrame += wakeUp->GetFramesPerSecond() * dt;
        // Held at the last frame so that the index stays within the sequence: 12 frames stop at
        // 11, and an empty sequence gives 0.
        if (m_WakeUpFrame >= count)
            m_WakeUpFrame = count > 0 ? count - 1 : 0;
    }
    m_State = State::kFlying;
    MarkDrawAreaDirty();
}

void CPropParvelFalcon::Update(float dt) {
    CProp::Update(dt);
    // Marks the area at the old position before the falcon moves; the state functions mark it
    // again at the new one. Without the first mark the old picture could stay on the screen.
    MarkDrawAreaDirty();
    if (m_State == State::kLaunched) {
        Start(dt);
        return;
    }
    // The state functions advance m_Time afterwards, so the position below belongs to the time
    // before this step.
    const float t = m_Time / m_FlightTime;
    CPropParvelShape* target = GetTarget();
    // A player who picks up the piece saves it: the falcon gives up before it can grab from under
    // the mouse.
    if (target != nullptr && m_State != State::kLeaving && IsHeldByAnyMouse(*target)) {
        Shoo();
        target = nullptr;
    } else if (target != nullptr && m_State != State::kLeaving) {
        const FloatPoint grip = GripPoint(*target);
        // The piece may move, so the midpoint follows it. The claw offset is taken off so that the
        // claws, not the falcon's own position, meet the grip: a grip at (420, 260) puts the
        // midpoint at (400, 240).
        m_Points[1] = {grip.x - kClawOffset.x, grip.y - kClawOffset.y};
    }
    FPoint before;
    GetCurrentPosition(before);
    SetCurrentPosition(CurveAt(t));
    FPoint after;
    GetCurrentPosition(after);
    // The heading comes from the step just made, so both positions are needed. Flying straight
    // left gives 0 and straight down gives -90.
    m_Angle = std::atan2(before.x - after.x, after.y - before.y) * kDegreesPerRadian - 90;
    // The lower limit on the tilt closes towards level as the piece comes near: -35 degrees at t =
    // 0, -8.75 at 0.25 and 0 at 0.5. From then on the falcon is kept level.
    const float lowest = -140 * (t - 0.5f) * (t - 0.5f);
    if (m_Angle < lowest)
        m_Angle = lowest;
    if (t > 0.5f)
        m_Angle = 0;
    // Stays 0 when there is no target, which looks like a perfect hit, so the states must test for
    // the target before they trust the distance.
    float distance = 0;
    if (target != nullptr && m_State != State::kLeaving) {
        const FloatPoint grip = GripPoint(*target);
        distance = std::hypot(after.x + kClawOffset.x - grip.x, after.y + kClawOffset.y - grip.y);
    }
    switch (m_State) {
    case State::kFlying:
        UpdateFlying(dt, t, distance);
        break;
    case State::kAttacking:
        UpdateAttacking(dt, distance);
        break;
    case State::kLeaving:
        UpdateLeaving(dt);
        break;
    // Update has already returned for this state; the case only completes the switch.
    case State::kLaunched:
        break;
    }
}

void CPropParvelFalcon::UpdateFlying(float dt, float t, float distance) {
    MarkDrawAreaDirty();
    m_Time += dt;
    // The time limit applies only to a piece from the conveyor. A falcon after a placed piece is
    // bounded by the curve alone.
    if (GetTarget() == nullptr || (m_SourceConveyor != nullptr && m_Time >= m_MaxFlightTime)) {
        Shoo();
        return;
    }
    if (const CSequence* attack = FindFalconSequence(m_AttackSequence)) {
        const float fps = attack->GetFramesPerSecond();
        // The attack's length as a share of the flight: 12 frames at 24 per second last 0.5 s,
        // which is 0.1 of a 5 second flight. The attack then starts at t = 0.4 and ends about
        // where the curve meets the piece.
        m_AttackFraction =
            fps > 0 ? static_cast<float>(attack->GetFrameCount()) / fps / m_FlightTime : 0;
    }
    if (t >= 0.5f - m_AttackFraction) {
        PlayFalconSound(m_FlappingWingsSound);
        m_State = State::kAttacking;
        // Armed again so that the wings are heard when the falcon leaves with its walk frame at
        // the offset.
        m_FlapPlayed = false;
        return;
    }
    if (const CSequence* walk = FindFalconSequence(m_WalkSequence)) {
        const std::uint32_t count = walk->GetFrameCount();
        const float fps = walk->GetFramesPerSecond();
        if (count > 0 && fps > 0) {
            // The frame follows the distance to the piece, not the clock, and moves forward as the
            // distance shrinks. With 12 frames at 24 per second, offset 9 and a 5 second flight,
            // distance 96 gives 20 steps, phase 29 % 12 = 5 and frame 7.
            const auto steps = static_cast<std::int64_t>(std::floor(distance * m_FlightTime / fps));
            const std::int64_t phase = (steps + static_cast<std::int64_t>(m_FrameOffset)) %
                                       static_cast<std::int64_t>(count);
            // Phase 0 would give count, one past the last frame, so it becomes frame 0.
            m_WalkFrame = phase == 0 ? 0 : static_cast<float>(count - phase);
        }
    }
    PlayWingSound();
    MarkDrawAreaDirty();
}

void CPropParvelFalcon::UpdateAttacking(float dt, float distance) {
    m_Time += dt;
    MarkDrawAreaDirty();
    if (const CSequence* attack = FindFalconSequence(m_AttackSequence)) {
        const std::uint32_t count = attack->GetFrameCount();
        const float fps = attack->GetFramesPerSecond();
        if (count > 0 && fps > 0) {
            const auto steps = static_cast<std::int64_t>(std::floor(distance * m_FlightTime / fps));
            // Counts down the distance as the walk does, but without an offset: 5 steps left of 12
            // frames show frame 7. At no steps the result would be 12, so it is held at 11, the
            // last frame.
            std::int64_t frame = count - steps % static_cast<std::int64_t>(count);
            if (frame >= count)
                frame = count - 1;
            m_AttackFrame = static_cast<float>(frame);
        }
    }
    CPropParvelShape* target = GetTarget();
    if (target == nullptr) {
        // The piece went elsewhere during the attack: leave as a falcon that lost it in flight.
        Shoo();
    } else if (distance < kGrabDistance) {
        Grab(*target);
    }
    MarkDrawAreaDirty();
}

void CPropParvelFalcon::Grab(CPropParvelShape& shape) {
    FPoint piece;
    shape.GetCurrentPosition(piece);
    FPoint own;
    GetCurrentPosition(own);
    // Kept from the moment of the grab, so that the piece hangs where it was caught and does not
    // jump to the claws.
    m_CarryOffset = {piece.x - own.x, piece.y - own.y};
    // A glyph index of 0 or more means the piece is placed on the board; a negative one means it
    // rides the belt. Without a level m_Carried stays null and the grab counts as failed below.
    if (m_GlyphIndex >= 0) {
        if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
            m_Carried = level->RemovePlacedShape(static_cast<std::uint32_t>(m_GlyphIndex), shape);
    } else {
        m_Carried = TakeFromConveyor(shape);
    }
    m_WalkFrame = m_FrameOffset;
    if (m_Carried == nullptr) {
        // Neither the belt nor the board gave the piece up: it is not ours to carry.
        Shoo();
        return;
    }
    // The falcon owns the piece from here on, so the conveyor no longer matters to it.
    m_SourceConveyor = nullptr;
    m_State = State::kLeaving;
    PlayFalconSound(m_AttackShapeSound);
    const std::uint32_t size = m_Carried->GetPrimitiveCount();
    const ListIndex effect = size < kMediumPieceSize  ? m_SmallAttackedSequence
                             : size < kLargePieceSize ? m_MediumAttackedSequence
                                                      : m_LargeAttackedSequence;
    // Index 0 stands for no sequence here, as it does for the sequences tested in Draw.
    if (effect != 0)
        SpawnFrameSequenceAtProp(*m_Carried, "effects", effect);
    // Other falcons may be after the same piece. Shoo clears the rival's target, so the next
    // search no longer finds it and the loop ends; this falcon is passed along because it still
    // has the piece as its own target.
    if (CPropParvelFalconGenerator* generator = FindFalconGenerator())
        while (CPropParvelFalcon* rival = generator->FindFalconWithTarget(&shape, this))
            rival->Shoo();
}

void CPropParvelFalcon::UpdateLeaving(float dt) {
    MarkDrawAreaDirty();
    m_Time += dt;
    FPoint own;
    GetCurrentPosition(own);
    // Update has already moved the falcon, so the piece follows within the same step.
    if (m_Carried != nullptr)
        m_Carried->SetCurrentPosition({own.x + m_CarryOffset.x, own.y + m_CarryOffset.y});
    // The edges count as inside, so a falcon at exactly x 850 is still kept. Since the time runs
    // on past the end of the flight, the curve carries it on beyond the exit point.
    const bool inside =
        own.x >= kLeaveLeft && own.x <= kLeaveRight && own.y >= kLeaveTop && own.y <= kLeaveBottom;
    if (!inside) {
        // Destroys the carried piece; it does not go back to the board or the belt.
        m_Carried.reset();
        m_Target.Set(nullptr);
        MarkForDeletion();
        return;
    }
    if (const CSequence* walk = FindFalconSequence(m_WalkSequence)) {
        const auto count = static_cast<float>(walk->GetFrameCount());
        // With no target left to measure a distance to, the wings now run by the clock and start
        // over after the last frame.
        m_WalkFrame += walk->GetFramesPerSecond() * dt;
        if (std::floor(m_WalkFrame) >= count)
            m_WalkFrame = 0;
    }
    PlayWingSound();
    // The piece hangs away from the falcon, so its own area has to be marked as well.
    if (m_Carried != nullptr)
        m_Carried->MarkDrawAreaDirty();
    MarkDrawAreaDirty();
}

void CPropParvelFalcon::Draw() {
    CProp::Draw();
    FPoint own;
    GetCurrentPosition(own);
    switch (m_State) {
    case State::kLaunched:
        if (m_WakeUpSequence != 0) {
            if (std::floor(m_WakeUpFrame) >= 8 && m_IdleSequence != 0)
                DrawSequenceFrame(m_IdleSequence, 0, own.x, own.y, 180, m_ScaleFactor, kUntinted,
                                  0);
            if (const CPropParvelFalconGenerator* generator = FindFalconGenerator()) {
                const FloatPoint perch = generator->GetPerchPosition();
                DrawSequenceFrame(m_WakeUpSequence, static_cast<std::uint32_t>(m_WakeUpFrame),
                                  perch.x, perch.y, 0, 1, kUntinted, 0);
            }
        }
        break;
    case State::kFlying:
        if (m_WalkSequence != 0)
            DrawSequenceFrame(m_WalkSequence, static_cast<std::uint32_t>(m_WalkFrame), own.x, own.y,
                              m_Angle, m_ScaleFactor, kUntinted, 0);
        break;
    case State::kAttacking:
        // A piece from the belt is drawn here before the attack frame, so that the falcon appears
        // on top of it.
        if (m_SourceConveyor != nullptr)
            if (CPropParvelShape* target = GetTarget())
                target->DrawInStyleColor();
        if (m_AttackSequence != 0)
            DrawSequenceFrame(m_AttackSequence, static_cast<std::uint32_t>(m_AttackFrame), own.x,
                              own.y, m_Angle, m_ScaleFactor, kUntinted, 0);
        break;
    case State::kLeaving:
        // Neither the board nor the belt holds the piece any more, so the falcon has to draw it,
        // and does so first to stay in front.
        if (m_Carried != nullptr)
            m_Carried->DrawInStyleColor();
        if (m_WalkSequence != 0)
            DrawSequenceFrame(m_WalkSequence, static_cast<std::uint32_t>(m_WalkFrame), own.x, own.y,
                              m_Angle, m_ScaleFactor, kUntinted, 0);
        break;
    }
}
