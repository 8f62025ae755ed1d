#include "game/board/level_board_services.h"

#include <cmath>

#include "game/board/board_records.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/game_manager.h"
#include "game/rules/mouse_controller.h"
#include "game/rules/parvel_data.h"
#include "player/level_in_progress.h"

const BoardTuning& LevelBoardServices::GetTuning() {
    if (!m_TuningRead) {
        GetCommonParvelData().CopyIntoBoardTuning(
            m_Tuning, CParvelGameManager::Get().GetPixelsPerShapeWidth());
        m_TuningRead = true;
    }
    return m_Tuning;
}

CParvelPrimitive* LevelBoardServices::FindOpenBoardPrimitive(std::uint32_t glyph, std::uint32_t u,
                                                             std::uint32_t v, std::uint32_t w) {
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

void LevelBoardServices::AddPlacedShape(std::unique_ptr<CPropParvelShape> shape,
                                        std::uint32_t glyph) {
    if (CPropParvelLevel* level = CParvelGameManager::Get().GetLevel())
        level->AddPlacedShape(std::move(shape), glyph);
}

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
    return level.IsKindOf(CPropParvelLevel::SGetClassInfo()) &&
           static_cast<const CPropParvelLevel&>(level).IsPrimitiveInsideBoard(primitive);
}

void LevelBoardServices::AddObeliskSuccess(float amount) {
    CParvelGameManager::Get().AddObeliskSuccess(amount);
}

void LevelBoardServices::AddToLevelScore(std::int32_t points) {
    GetLevelInProgress().currentLevelScore += points;
}

CPropParvelShape* LevelBoardServices::GetShapeOnMouse(std::int32_t mouse) {
    return ::GetShapeOnMouse(mouse);
}

bool LevelBoardServices::PlaceHeldShape(std::int32_t mouse) {
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    if (level == nullptr || ::GetShapeOnMouse(mouse) == nullptr)
        return false;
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

std::unique_ptr<BoardServices> InstallLevelBoardServices() {
    return SetBoardServices(std::make_unique<LevelBoardServices>());
}
