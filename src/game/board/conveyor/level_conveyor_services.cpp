/*
 * Binds the conveyor's service interface to the level in progress, the style sheets, the play mode
 * and the mouse, power-up, trap and falcon modules. The belt is not kept here: an item enters
 * through InsertItem, which wraps it in a carrier, is lent out by GetItem, and leaves with its
 * ownership through TakeItem. The settings record is the object's only state and is rebuilt by
 * each GetSettings call. Where a level, trap or falcon generator may be absent, the answer is
 * false or nothing happens, so the conveyor need not test for them.
 */
#include "game/board/conveyor/level_conveyor_services.h"

#include <algorithm>
#include <cstring>

#include "game/board/board_records.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/falcons/falcon_generator.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_trap.h"
#include "player/level_in_progress.h"

namespace {

// InsertItem and TakeItem resize the belt through this reflected property, while reads go to the
// array directly. The cast relies on the level in progress registering an array property under
// exactly this name.
const ArrayProperty& BeltArray() {
    return *static_cast<const ArrayProperty*>(
        CLevelInProgress::SGetClassInfo()->FindProperty("Conveyor"));
}

// A carrier holds a piece or a prop that is no piece (a power-up).
CProp* Carried(const CWrappedPropOnConveyor* carrier) {
    // Null stands for an empty slot as well as for a wrapped object that is no prop.
    return carrier != nullptr ? dynamic_cast<CProp*>(carrier->GetWrappedObject()) : nullptr;
}

}  // namespace

bool LevelConveyorServices::HasLevelStyleSheet() {
    return GetCurrentLevelStyleSheet() != nullptr;
}

bool LevelConveyorServices::IsAnyGlyphCompleting() {
    for (std::uint32_t glyph = 0; glyph < GetLevelInProgressGlyphCount(); ++glyph) {
        const CGlyphStatus* status = GetGlyphStatus(glyph);
        if (status == nullptr)
            continue;
        const GlyphState state = status->GetState();
        // A range test on the enumerators: every state declared from kTransition to kForceScroll
        // counts as completing, so reordering GlyphState or adding a value between them changes
        // the answer.
        if (state >= GlyphState::kTransition && state <= GlyphState::kForceScroll)
            return true;
    }
    return false;
}

bool LevelConveyorServices::IsAnyGlyphInPlay() {
    for (std::uint32_t glyph = 0; glyph < GetLevelInProgressGlyphCount(); ++glyph)
        if (const CGlyphStatus* status = GetGlyphStatus(glyph);
            status != nullptr && status->GetState() == GlyphState::kPlay)
            return true;
    return false;
}

bool LevelConveyorServices::IsGlyphTransitionActive() {
    const CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    return level != nullptr && level->IsGlyphTransitionActive();
}

std::uint32_t LevelConveyorServices::GetItemCount() {
    return GetLevelInProgress().conveyor.Count();
}

CProp* LevelConveyorServices::GetItem(std::uint32_t index) {
    const auto& belt = GetLevelInProgress().conveyor;
    // The pointer is borrowed, as the carrier keeps the item. Null means either an index past the
    // end or a slot without a prop; compare with GetItemCount to tell them apart.
    return index < belt.Count() ? Carried(belt[index].get()) : nullptr;
}

void LevelConveyorServices::InsertItem(std::uint32_t index, std::unique_ptr<CProp> item) {
    CLevelInProgress& progress = GetLevelInProgress();
    auto& belt = progress.conveyor;
    // An index past the end appends: with 3 items on the belt, 7 becomes 3.
    if (index > belt.Count())
        index = belt.Count();
    auto carrier = std::make_unique<CWrappedPropOnConveyor>();
    carrier->ResetToDefaults();
    carrier->SetWrappedObject(std::move(item));
    // The belt grows by one at the index, so the assignment below fills the new slot and the items
    // from there on move back by one. Inserting at 1 into A, B, C gives A, new, B, C.
    BeltArray().SetCount(&progress, belt.Count() + 1, static_cast<std::int32_t>(index));
    belt[index] = std::move(carrier);
}

// Removes the slot and hands its item to the caller. An index past the end changes nothing, but
// for a valid index the belt gets shorter even when the answer is null.
std::unique_ptr<CProp> LevelConveyorServices::TakeItem(std::uint32_t index) {
    CLevelInProgress& progress = GetLevelInProgress();
    auto& belt = progress.conveyor;
    if (index >= belt.Count())
        return nullptr;
    std::unique_ptr<CProp> item;
    if (belt[index] != nullptr) {
        // The item has to leave its carrier before the slot is removed, or it would go down with
        // the carrier.
        std::unique_ptr<CObject> taken = belt[index]->TakeWrappedObject();
        if (auto* prop = dynamic_cast<CProp*>(taken.get())) {
            // Ownership moves from the CObject pointer to the CProp one only after the cast has
            // succeeded. If it fails, the first pointer still owns the object and destroys it at
            // the end of the block.
            [[maybe_unused]] CObject* released = taken.release();
            item.reset(prop);
        }
    }
    BeltArray().Remove(&progress, index);
    return item;
}

float LevelConveyorServices::GetSecondsSinceGeneration() {
    return GetLevelInProgress().secondsSinceGeneration;
}

void LevelConveyorServices::SetSecondsSinceGeneration(float seconds) {
    GetLevelInProgress().secondsSinceGeneration = seconds;
}

namespace {

// Message indices are unsigned; the mouse controller's system mouse is -1.
std::int32_t ControllerMouse(std::uint32_t mouse) {
    // 0xFFFFFFFF becomes -1, while ordinary indices such as 0 and 1 keep their value.
    return static_cast<std::int32_t>(mouse);
}

}  // namespace

std::uint32_t LevelConveyorServices::GetPlayerMouseCount() {
    // The leading :: is needed here and in the mouse methods below: without it the name would find
    // the member itself instead of the mouse controller's function.
    return ::GetPlayerMouseCount();
}

bool LevelConveyorServices::IsPlayerMouseAssigned(std::uint32_t mouse) {
    return ::IsPlayerMouseAssigned(ControllerMouse(mouse));
}

CPropParvelShape* LevelConveyorServices::GetShapeOnMouse(std::uint32_t mouse) {
    return ::GetShapeOnMouse(ControllerMouse(mouse));
}

void LevelConveyorServices::SetShapeOnMouse(std::unique_ptr<CPropParvelShape> shape,
                                            std::uint32_t mouse) {
    ::SetShapeOnMouse(std::move(shape), ControllerMouse(mouse));
}

std::unique_ptr<CPropParvelShape> LevelConveyorServices::TakeShapeOnMouse(std::uint32_t mouse) {
    return ::TakeShapeOnMouse(ControllerMouse(mouse));
}

bool LevelConveyorServices::IsFalconAttachedToMouse(std::uint32_t mouse) {
    return ::IsFalconAttachedToMouse(ControllerMouse(mouse));
}

void LevelConveyorServices::SetFalconAttachedToMouse(bool attached, std::uint32_t mouse) {
    ::SetFalconAttachedToMouse(attached, ControllerMouse(mouse));
}

void LevelConveyorServices::SetMouseCursor(const char* sequenceName) {
    // Null is tested first because strcmp must not be given it. Any other name leaves the cursor
    // as it is.
    if (sequenceName != nullptr && std::strcmp(sequenceName, "Menu Cursor") == 0)
        ShowMenuCursor();
}

void LevelConveyorServices::RecordShapeAction(std::uint32_t action, std::int32_t pieceKind) {
    // The number is cast straight to ShapeAction, so the values the conveyor passes must agree
    // with that enumeration.
    GetLevelInProgress().RecordShapeAction(static_cast<ShapeAction>(action),
                                           static_cast<ListIndex>(pieceKind));
}

bool LevelConveyorServices::HasTrapBegunFiring() {
    const CPropParvelTrap* trap = GetGameTrap();
    return trap != nullptr && trap->HasBegunFire();
}

// The answer refers to the member that the next call overwrites, so a caller that needs the values
// for longer should copy them. Pointers into the probability list do not outlast that call either.
const ConveyorSettings& LevelConveyorServices::GetSettings() {
    // Starting from a fresh record drops the power-up rows of the previous call, which would
    // otherwise pile up, and leaves the defaults in place when there is no level style sheet or
    // play mode.
    m_Settings = ConveyorSettings();
    if (const CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet()) {
        m_Settings.speedModifier = level->GetConveyorBeltSpeedModifier();
        m_Settings.generateRate = static_cast<std::uint32_t>(level->GetConveyorGenerateRate());
        m_Settings.maxFullnessForAcceleration = level->GetMaxFullnessForAcceleratedGeneration();
        m_Settings.accelerateWhenPlayableIsLess =
            static_cast<std::uint32_t>(level->GetAccelerateWhenPlayableIsLess());
        m_Settings.chainLightningChance =
            static_cast<std::uint32_t>(level->GetChainLightningChance());
        m_Settings.foldOutChance = static_cast<std::uint32_t>(level->GetFoldOutChance());
        // Null rows are skipped, so a position in the list can differ from the row number in the
        // sheet; the kind stored with each weight is what identifies the power-up.
        for (std::uint32_t i = 0; i < level->GetPowerUpProbabilityCount(); ++i)
            if (const CPowerUpProbability* row = level->GetPowerUpProbability(i))
                // A negative weight from a file counts as none.
                m_Settings.powerUpProbabilities.push_back(
                    {static_cast<std::uint32_t>(std::max(row->GetAppearanceProbability(), 0)),
                     static_cast<std::int32_t>(row->GetPowerUp())});
    }
    if (const CParvelGamePlayMode* mode = GetCurrentGamePlayMode()) {
        // The flag picks the table: false fills the normal seconds, true the accelerated ones, for
        // each pace below kConveyorRateCount.
        for (std::uint32_t pace = 0; pace < kConveyorRateCount; ++pace) {
            m_Settings.normalSeconds[pace] = mode->GetSecondsBetweenGenerations(pace, false);
            m_Settings.acceleratedSeconds[pace] = mode->GetSecondsBetweenGenerations(pace, true);
        }
        m_Settings.chanceToGivePlayableNotPresent = mode->GetChanceToGivePlayableNotPresent();
        m_Settings.chanceToGiveRandomShape = mode->GetChanceToGiveRandomShape();
        m_Settings.randomShapeMustBePlayable = mode->GetRandomShapeMustBePlayable();
        // Clamped before the cast, as -1 would otherwise turn into 4294967295 tickets.
        m_Settings.ticketsForShapeMagic =
            static_cast<std::uint32_t>(std::max(mode->GetTicketsForShapeMagic(), 0));
    }
    return m_Settings;
}

namespace {

const CPropParvelPowerUp* AsPowerUp(const CProp& prop) {
    return dynamic_cast<const CPropParvelPowerUp*>(&prop);
}

}  // namespace

bool LevelConveyorServices::IsPowerUp(const CProp& prop) {
    return AsPowerUp(prop) != nullptr;
}

std::int32_t LevelConveyorServices::GetPowerUpKind(const CProp& powerUp) {
    const CPropParvelPowerUp* item = AsPowerUp(powerUp);
    // CreatePowerUp takes 0 as a kind too, so a 0 from here does not show that the prop is no
    // power-up; IsPowerUp does.
    return item != nullptr ? static_cast<std::int32_t>(item->GetStyleSheetIndex()) : 0;
}

float LevelConveyorServices::GetPowerUpExtentAbove(const CProp& powerUp) {
    const CPropParvelPowerUp* item = AsPowerUp(powerUp);
    return item != nullptr ? item->GetExtentAbove() : 0;
}

float LevelConveyorServices::GetPowerUpExtentBelow(const CProp& powerUp) {
    const CPropParvelPowerUp* item = AsPowerUp(powerUp);
    return item != nullptr ? item->GetExtentBelow() : 0;
}

std::unique_ptr<CProp> LevelConveyorServices::CreatePowerUp(std::int32_t kind) {
    // Kinds run from 0 to one below the library's count: with 5 style sheets, 4 is made, while 5
    // and -1 give null.
    if (kind < 0 || static_cast<std::uint32_t>(kind) >= GetPowerUpStyleSheetLibrary().GetCount())
        return nullptr;
    auto powerUp = std::make_unique<CPropParvelPowerUp>();
    powerUp->ResetToDefaults();
    // Set after the reset, so that the defaults cannot replace the chosen kind.
    powerUp->SetStyleSheetIndex(static_cast<ListIndex>(kind));
    return powerUp;
}

void LevelConveyorServices::OnPowerUpSelected(std::unique_ptr<CProp> powerUp) {
    // A prop that is no power-up is destroyed on return, since the parameter owns it. Past this
    // test the static_cast below is known to hold.
    if (powerUp == nullptr || AsPowerUp(*powerUp) == nullptr)
        return;
    CPropParvelPowerUp::OnSelected(
        std::unique_ptr<CPropParvelPowerUp>(static_cast<CPropParvelPowerUp*>(powerUp.release())));
}

void LevelConveyorServices::DrawPowerUpOverlay(CProp& powerUp) {
    powerUp.DrawOverlay();
}

std::unique_ptr<ConveyorServices> InstallLevelConveyorServices() {
    // The caller owns the services that were installed before; ignoring the result destroys them.
    return SetConveyorServices(std::make_unique<LevelConveyorServices>());
}

bool LevelConveyorServices::HasFalconGenerator() {
    return FindFalconGenerator() != nullptr;
}

bool LevelConveyorServices::IsTargetedByFalcon(const CPropParvelShape& shape) {
    const CPropParvelFalconGenerator* generator = FindFalconGenerator();
    // Without a generator no piece counts as targeted.
    return generator != nullptr && generator->FindFalconWithTarget(&shape, nullptr) != nullptr;
}

void LevelConveyorServices::SendFalconAfterShape(CPropParvelShapeConveyor& conveyor,
                                                 CPropParvelShape& shape) {
    if (CPropParvelFalconGenerator* generator = FindFalconGenerator())
        generator->LaunchFalconAtConveyorShape(conveyor, shape);
}
