#include "game/board/conveyor/level_conveyor_services.h"

#include <cstring>

#include "game/board/board_records.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_trap.h"
#include "player/level_in_progress.h"

namespace {

const ArrayProperty& BeltArray() {
    return *static_cast<const ArrayProperty*>(
        CLevelInProgress::SGetClassInfo()->FindProperty("Conveyor"));
}

// A carrier holds a piece or a prop that is no piece (a power-up).
CProp* Carried(const CWrappedPropOnConveyor* carrier) {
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
    return index < belt.Count() ? Carried(belt[index].get()) : nullptr;
}

void LevelConveyorServices::InsertItem(std::uint32_t index, std::unique_ptr<CProp> item) {
    CLevelInProgress& progress = GetLevelInProgress();
    auto& belt = progress.conveyor;
    if (index > belt.Count())
        index = belt.Count();
    auto carrier = std::make_unique<CWrappedPropOnConveyor>();
    carrier->ResetToDefaults();
    carrier->SetWrappedObject(std::move(item));
    BeltArray().SetCount(&progress, belt.Count() + 1, static_cast<std::int32_t>(index));
    belt[index] = std::move(carrier);
}

std::unique_ptr<CProp> LevelConveyorServices::TakeItem(std::uint32_t index) {
    CLevelInProgress& progress = GetLevelInProgress();
    auto& belt = progress.conveyor;
    if (index >= belt.Count())
        return nullptr;
    std::unique_ptr<CProp> item;
    if (belt[index] != nullptr) {
        std::unique_ptr<CObject> taken = belt[index]->TakeWrappedObject();
        if (auto* prop = dynamic_cast<CProp*>(taken.get())) {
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
    return static_cast<std::int32_t>(mouse);
}

}  // namespace

std::uint32_t LevelConveyorServices::GetPlayerMouseCount() {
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
    if (sequenceName != nullptr && std::strcmp(sequenceName, "Menu Cursor") == 0)
        ShowMenuCursor();
}

void LevelConveyorServices::RecordShapeAction(std::uint32_t action, std::int32_t pieceKind) {
    GetLevelInProgress().RecordShapeAction(static_cast<ShapeAction>(action),
                                           static_cast<ListIndex>(pieceKind));
}

bool LevelConveyorServices::HasTrapBegunFiring() {
    const CPropParvelTrap* trap = GetGameTrap();
    return trap != nullptr && trap->HasBegunFire();
}

std::unique_ptr<ConveyorServices> InstallLevelConveyorServices() {
    return SetConveyorServices(std::make_unique<LevelConveyorServices>());
}
