/*
 * Answers the board's questions and carries out its requests by passing them to the free functions
 * of the level records and the mouse controller, or to objects looked up at the moment of the
 * call: the level prop, the conveyor, the trap, the falcon generator, the trash can. No pointer to
 * these is kept here between calls, so a missing one is handled where it is looked up, by doing
 * nothing, by a neutral answer or by the base class's answer. The state held here is the tuning,
 * which is filled on first use and then has its hint part refreshed. Pieces travel as unique
 * pointers, so each hand-over also moves the duty to delete them.
 */
#include "game/board/level_board_services.h"

#include <cmath>

#include "game/board/board_records.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/falcons/falcon.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/gadgets/trash_can.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_data.h"
#include "game/rules/parvel_trap.h"
#include "player/level_in_progress.h"
#include "player/player_profile_set.h"
#include "props/particles/particle_plugin.h"
#include "props/playfield_stack.h"

namespace {

// Fills both ends of the blend from the same three getters, where true asks for the value under
// the power-up and false for the default. A hint value added to one group needs its partner in the
// other, or the blend would run towards a stale number.
void ReadShapeHint(const CParvelGamePlayMode& mode, ShapeHintTuning& hint) {
    hint.maxDistanceWithPowerUp = mode.GetMaxHintDistance(true);
    hint.distancePerAngleDifferenceWithPowerUp = mode.GetHintDistancePerAngleDifference(true);
    hint.maxTrashHintDistanceWithPowerUp = mode.GetMaxTrashHintDistance(true);
    hint.maxDistanceDefault = mode.GetMaxHintDistance(false);
    hint.distancePerAngleDifferenceDefault = mode.GetHintDistancePerAngleDifference(false);
    hint.maxTrashHintDistanceDefault = mode.GetMaxTrashHintDistance(false);
    hint.minimumEyeFrameIndex = mode.GetMinimumEyeFrameIndex();
    hint.timeToRampUp = mode.GetHintTimeToRampUp();
    hint.timeToRemainFull = mode.GetHintTimeToRemainFull();
    hint.timeToDecay = mode.GetHintTimeToDecay();
}

}  // namespace

// Gives out the member itself, so a reference kept from an earlier call sees the hint values
// change at the next one. Without a play mode the hint part keeps what it last held.
const BoardTuning& LevelBoardServices::GetTuning() {
    if (!m_TuningRead) {
        // The pixels per shape width are taken at this moment only. If that scale changes later,
        // the copied tuning follows only after ForgetTuning has cleared the flag.
        GetCommonParvelData().CopyIntoBoardTuning(
            m_Tuning, CParvelGameManager::Get().GetPixelsPerShapeWidth());
        m_TuningRead = true;
    }
    // The player may change the play mode between levels.
    if (const CParvelGamePlayMode* mode = GetCurrentGamePlayMode())
        ReadShapeHint(*mode, m_Tuning.shapeHint);
    return m_Tuning;
}

CParvelPrimitive* LevelBoardServices::FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u,
                                                             std::uint32_t v, std::uint32_t w) {
    // The leading :: is needed here and in the other forwarders of this kind: without it the name
    // would resolve to this member, which would call itself without end.
    return ::FindOpenBoardPrimitive(glyph, u, v, w);
}

CParvelPrimitive* LevelBoardServices::FindClosedBoardPrimitive(std::uint32_t glyph, std::uint32_t u,
                                                               std::uint32_t v, std::uint32_t w) {
    return ::FindClosedBoardPrimitive(glyph, u, v, w);
}

void LevelBoardServices::CloseBoardPrimitive(std::uint32_t glyph, CParvelPrimitive& primitive) {
    ::CloseBoardPrimitive(glyph, primitive);
}

std::uint32_t LevelBoardServices::GetPlacedShapeCount(std::uint32_t glyph) {
    return ::GetPlacedShapeCount(glyph);
}

CPropParvelShape* LevelBoardServices::GetPlacedShape(std::uint32_t glyph, std::uint32_t index) {
    return ::GetPlacedShape(glyph, index);
}

// The piece is owned by the parameter until the level takes it. With no level it is destroyed when
// this returns, so a caller must not go on using a raw pointer to it.
void LevelBoardServices::AddPlacedShape(std::unique_ptr<CPropParvelShape> shape,
                                        std::uint32_t glyph) {
    if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
        level->AddPlacedShape(std::move(shape), glyph);
}

// Ownership comes back to the caller, and dropping the result deletes the piece. The result is
// null when there is no level.
std::unique_ptr<CPropParvelShape> LevelBoardServices::RemovePlacedShape(std::uint32_t glyph,
                                                                        CPropParvelShape& shape) {
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    return level != nullptr ? level->RemovePlacedShape(glyph, shape) : nullptr;
}

void LevelBoardServices::MarkShapeDirtyOnBoard(const CPropParvelShape& shape) {
    if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
        level->MarkShapeDirty(shape);
}

bool LevelBoardServices::IsPrimitiveInsideBoard(const CProp& level,
                                                const CParvelPrimitive& primitive) {
    // The class test has to come first, since the cast itself checks nothing. A prop of another
    // class simply answers false.
    return level.IsKindOf(CPropParvelLevel::SGetClassInfo()) &&
           static_cast<const CPropParvelLevel&>(level).IsPrimitiveInsideBoard(primitive);
}

void LevelBoardServices::AddObeliskSuccess(float amount) {
    CParvelGameManager::Get().AddObeliskSuccess(amount);
}

void LevelBoardServices::SpawnParticleSystemAt(const FloatPoint& position, ListIndex particles,
                                               bool recordedForGhosts) {
    (void)::SpawnParticleSystemAt(position, particles, recordedForGhosts);
}

void LevelBoardServices::AttachParticleSystem(CProp& prop, ListIndex particles) {
    (void)::AttachParticleSystem(&prop, particles);
}

std::uint32_t LevelBoardServices::GetClosedPrimitiveCount(std::uint32_t glyph) {
    return ::GetClosedPrimitiveCount(glyph);
}

CParvelPrimitive* LevelBoardServices::GetClosedPrimitive(std::uint32_t glyph, std::uint32_t index) {
    return ::GetClosedPrimitive(glyph, index);
}

std::int32_t LevelBoardServices::GetPlacementSerial() {
    const CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    return level != nullptr ? level->GetPlacementEventId() : BoardServices::GetPlacementSerial();
}

bool LevelBoardServices::IsGlyphTransitionActive() {
    const CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    return level != nullptr && level->IsGlyphTransitionActive();
}

const CPropParvelGlyphStyleSheet* LevelBoardServices::GetLevelGlyph(std::uint32_t glyph) {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    // The count is compared while the index is still unsigned, so a huge value fails the test here
    // instead of turning negative in the cast below.
    return level != nullptr && HasLevel() && glyph < level->GetGlyphCount()
               ? level->GetGlyph(static_cast<std::int32_t>(glyph))
               : nullptr;
}

std::uint32_t LevelBoardServices::GetGlyphState(std::uint32_t glyph) {
    // The index is checked before the lookup. An index past the end and a null status both give 0,
    // which a caller can't tell apart from a state whose own value is 0.
    const CGlyphStatus* status =
        glyph < GetLevelInProgressGlyphCount() ? GetGlyphStatus(glyph) : nullptr;
    return status != nullptr ? static_cast<std::uint32_t>(status->GetState()) : 0;
}

float LevelBoardServices::GetForcedShapeHintLevel() {
    const CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetForcedShapeHintLevel() : 0;
}

ListIndex LevelBoardServices::GetCurrentMetaShape() {
    return ::GetCurrentMetaShape();
}

void LevelBoardServices::ScrollBoard(const IntPoint& offset) {
    if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
        level->ScrollBoard(offset);
}

CProp* LevelBoardServices::GetLevelText() {
    CProp* text =
        CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kLevelText);
    return text != nullptr ? text : BoardServices::GetLevelText();
}

void LevelBoardServices::AddToLevelScore(std::int32_t points) {
    if (GetCurrentPlayerProfile() != nullptr)
        GetLevelInProgress().currentLevelScore += points;
}

// Returns a copy, so a change to it lasts only once it is passed to WriteHintEyeTimers. The two
// functions mirror each other field by field; a timer added to just one of them would be lost or
// reset on the round trip.
HintEyeTimers LevelBoardServices::ReadHintEyeTimers() {
    const CLevelInProgress& live = GetLevelInProgress();
    HintEyeTimers timers;
    timers.state = static_cast<HintEyeTimers::State>(live.shapeHintEyeState);
    timers.timeRemaining = live.timeRemaining;
    timers.rampUpTime = live.rampUpTime;
    timers.fullHintTime = live.fullHintTime;
    timers.decayTime = live.decayTime;
    timers.pulseRatio = live.shapeHintPulseRatio;
    return timers;
}

void LevelBoardServices::WriteHintEyeTimers(const HintEyeTimers& timers) {
    CLevelInProgress& live = GetLevelInProgress();
    live.shapeHintEyeState = static_cast<ListIndex>(timers.state);
    live.timeRemaining = timers.timeRemaining;
    live.rampUpTime = timers.rampUpTime;
    live.fullHintTime = timers.fullHintTime;
    live.decayTime = timers.decayTime;
    live.shapeHintPulseRatio = timers.pulseRatio;
}

bool LevelBoardServices::FindClosestPlacement(const CPropParvelShape& shape, float angleWeight,
                                              float maxCost, FloatPoint& position, float& angle,
                                              float& cost) {
    // The special prop may be absent or of another class, and in both cases the three output
    // arguments are left as the caller set them.
    CProp* conveyor =
        CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kConveyor);
    if (conveyor == nullptr || !conveyor->IsKindOf(CPropParvelShapeConveyor::SGetClassInfo()))
        return false;
    // FindClosest takes its arguments in another order than this method: each limit or weight
    // stands between the outputs. Several are plain floats, so the compiler would not notice a
    // swap.
    return static_cast<CPropParvelShapeConveyor*>(conveyor)->GetShapeAnalysis().FindClosest(
        shape, position, angleWeight, angle, maxCost, cost);
}

TrapState LevelBoardServices::GetTrapState() {
    const CPropParvelTrap* trap = GetGameTrap();
    if (trap == nullptr)
        return TrapState::kNoTrap;
    return trap->HasBegunFire() ? TrapState::kFired : TrapState::kArmed;
}

CPropParvelShape* LevelBoardServices::GetShapeOnMouse(std::int32_t mouse) {
    return ::GetShapeOnMouse(mouse);
}

bool LevelBoardServices::PlaceHeldShape(std::int32_t mouse) {
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    // Both checks come before the piece is taken, so a failure here leaves the mouse as it was.
    if (level == nullptr || ::GetShapeOnMouse(mouse) == nullptr)
        return false;
    // From here the local pointer owns the piece and no longer the mouse. Each way out must
    // therefore leave it with the level or hand it back, or it would be deleted on return.
    std::unique_ptr<CPropParvelShape> held = TakeShapeOnMouse(mouse);
    if (level->PlaceShape(held, false))
        return true;
    ::SetShapeOnMouse(std::move(held), mouse);  // it does not fit: back to the mouse
    return false;
}

void LevelBoardServices::BeginPowerBuildHold(CPropParvelShape& placed, std::int32_t mouse) {
    ::BeginPowerBuildHold(placed, mouse);
}

void LevelBoardServices::EndPowerBuildHold(std::int32_t mouse) {
    ::EndPowerBuildHold(mouse);
}

bool LevelBoardServices::IsFalconAttachedToMouse(std::int32_t mouse) {
    return ::IsFalconAttachedToMouse(mouse);
}

void LevelBoardServices::SetFalconAttachedToMouse(bool attached, std::int32_t mouse) {
    ::SetFalconAttachedToMouse(attached, mouse);
}

bool LevelBoardServices::IsFalconTargeting(const CPropParvelShape& shape) {
    const CPropParvelFalconGenerator* generator = FindFalconGenerator();
    return generator != nullptr && generator->FindFalconWithTarget(&shape, nullptr) != nullptr;
}

void LevelBoardServices::LaunchFalconAtBoardShape(std::uint32_t glyph, CPropParvelShape& shape) {
    if (CPropParvelFalconGenerator* generator = FindFalconGenerator())
        generator->LaunchFalconAtBoardShape(glyph, shape);
}

void LevelBoardServices::ShooFalconTargeting(const CPropParvelShape& shape) {
    CPropParvelFalconGenerator* generator = FindFalconGenerator();
    if (generator == nullptr)
        return;
    // Each falcon sent off lets the piece go, so the next search finds the next one aimed at it.
    for (std::uint32_t left = generator->GetFalconsInFlight(); left > 0; --left) {
        // The number in flight is read once, as a bound on the searches: with 3 falcons, of which
        // 2 aim at the piece, the third search finds none and returns. The bound also ends the
        // loop should a falcon still be found after it was sent off.
        CPropParvelFalcon* falcon = generator->FindFalconWithTarget(&shape, nullptr);
        if (falcon == nullptr)
            return;
        falcon->Shoo();
    }
}

void LevelBoardServices::SetPlayerMouseDragStart(const IntPoint& point, std::int32_t mouse) {
    ::SetPlayerMouseDragStart(point, mouse);
}

IntPoint LevelBoardServices::GetPlayerMouseDragOffset(std::int32_t mouse) {
    return ::GetPlayerMouseDragOffset(mouse);
}

bool LevelBoardServices::IsMousePressedInArea(std::int32_t mouse) {
    return ::IsMousePressedInArea(mouse);
}

void LevelBoardServices::SetMousePressedInArea(bool pressed, std::int32_t mouse) {
    ::SetMousePressedInArea(pressed, mouse);
}

bool LevelBoardServices::IsMouseDragActive(std::int32_t mouse) {
    return ::IsMouseDragActive(mouse);
}

void LevelBoardServices::SetMouseDragActive(bool active, std::int32_t mouse) {
    ::SetMouseDragActive(active, mouse);
}

void LevelBoardServices::ShowMenuCursor() {
    ::ShowMenuCursor();
}

// The toggles are created on the first call and shared by all callers. The reference allows
// writing, so a switch made through it shows at the next query of the services.
BoardDebugToggles& GetBoardDebugToggles() {
    static BoardDebugToggles toggles;
    return toggles;
}

bool LevelBoardServices::GetTrashCanPosition(FloatPoint& position) {
    // A can that the level hides takes no piece, so no hint points at it.
    const CProp* can = GetPlayfieldStack().FindPropByClass(CPropParvelTrashCan::SGetClassInfo());
    // On false the position is left untouched, so the caller must test the result before using it.
    if (can == nullptr || can->IsHidden())
        return false;
    can->GetCurrentPosition(position);
    return true;
}

// The new services start with their tuning unread, so the first GetTuning fills it. The caller
// owns the returned previous ones, and ignoring the result deletes them.
std::unique_ptr<BoardServices> InstallLevelBoardServices() {
    return SetBoardServices(std::make_unique<LevelBoardServices>());
}
