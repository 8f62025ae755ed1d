#include "game/board/level_board_services.h"

#include <cmath>

#include "game/board/board_records.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_shape.h"
#include "game/rules/game_manager.h"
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

void LevelBoardServices::SpawnFloatingScore(std::int32_t points, const FloatPoint& /*position*/) {
    CLevelInProgress& live = GetLevelInProgress();
    live.currentLevelScore += points;
}

std::unique_ptr<BoardServices> InstallLevelBoardServices() {
    return SetBoardServices(std::make_unique<LevelBoardServices>());
}
