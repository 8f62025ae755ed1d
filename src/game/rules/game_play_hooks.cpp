/*
 * Answers the play rules' questions by forwarding them to whatever holds the state: the current
 * player's profile, the game manager, the level in progress, the conveyor or the common game data.
 * Answers are looked up anew at each call, so a change of player, level or conveyor shows at the
 * next question. The conveyor is reached by two routes: as the manager's special prop for its fill
 * and for new power-ups, and through ConveyorServices for the items it carries.
 */
#include "game/rules/game_play_hooks.h"

#include "game/board/board_records.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/parvel_level.h"
#include "game/board/power_ups.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_data.h"
#include "player/level_in_progress.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"

bool GamePlayHooks::HasCurrentPlayer() {
    return GetCurrentPlayerProfile() != nullptr;
}

std::int32_t GamePlayHooks::GetPlayerVariable(const char* name) {
    return GetCurrentPlayerVariable(name);
}

void GamePlayHooks::SetPlayerVariable(const char* name, std::int32_t value) {
    SetCurrentPlayerVariable(name, value);
}

std::int32_t GamePlayHooks::GetCurrentLevelSetIndex() {
    return CParvelGameManager::Get().GetCurrentLevelSetIndex();
}

std::int32_t GamePlayHooks::GetCurrentGridType() {
    return CParvelGameManager::Get().GetCurrentGridType();
}

CProp* GamePlayHooks::GetLevelProp() {
    return CParvelGameManager::Get().GetLevel();
}

namespace {

// The manager's slot may be empty or hold a prop of another class; both come back as null. The
// IsKindOf test is what makes the static_cast valid.
CPropParvelShapeConveyor* GameConveyor() {
    CProp* conveyor =
        CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kConveyor);
    return conveyor != nullptr && conveyor->IsKindOf(CPropParvelShapeConveyor::SGetClassInfo())
               ? static_cast<CPropParvelShapeConveyor*>(conveyor)
               : nullptr;
}

}  // namespace

bool GamePlayHooks::HasConveyor() {
    return GameConveyor() != nullptr;
}

// Zero also stands for a missing conveyor; HasConveyor tells the two apart.
float GamePlayHooks::GetPowerUpFill() {
    const CPropParvelShapeConveyor* conveyor = GameConveyor();
    return conveyor != nullptr ? conveyor->GetPowerUpFill() : 0;
}

// Null when there is no conveyor, when AddRandomPowerUp returns null, or when the prop it returns
// is no CPropParvelPowerUp.
CPropParvelPowerUp* GamePlayHooks::AddPowerUpToConveyor() {
    CPropParvelShapeConveyor* conveyor = GameConveyor();
    return conveyor != nullptr ? dynamic_cast<CPropParvelPowerUp*>(conveyor->AddRandomPowerUp())
                               : nullptr;
}

std::uint32_t GamePlayHooks::CountPowerUpsOnConveyor() {
    ConveyorServices& belt = GetConveyorServices();
    std::uint32_t count = 0;
    // Null entries are skipped: power-up, null, shape, power-up counts as 2.
    for (std::uint32_t i = 0; i < belt.GetItemCount(); ++i)
        if (const CProp* item = belt.GetItem(i); item != nullptr && belt.IsPowerUp(*item))
            ++count;
    return count;
}

bool GamePlayHooks::IsShapeOnMainMouse() {
    return GetLevelInProgress().shapeOnSystemMouse != nullptr;
}

std::uint32_t GamePlayHooks::GetGlyphCount() {
    return GetLevelInProgressGlyphCount();
}

std::uint32_t GamePlayHooks::GetGlyphStatus(std::uint32_t glyph) {
    const CGlyphStatus* status = ::GetGlyphStatus(glyph);
    // A glyph without a status reads as 0.
    return status != nullptr ? static_cast<std::uint32_t>(status->GetState()) : 0;
}

std::uint32_t GamePlayHooks::GetOpenPrimitiveCount(std::uint32_t glyph) {
    // The leading :: is needed: the unqualified name would find this method and recurse without
    // end.
    return ::GetOpenPrimitiveCount(glyph);
}

CParvelPrimitive* GamePlayHooks::GetOpenPrimitive(std::uint32_t glyph, std::uint32_t index) {
    return ::GetOpenPrimitive(glyph, index);
}

std::vector<std::unique_ptr<CProp>>* GamePlayHooks::GetBoardPowerUps() {
    // This is the level's own list, not a copy; erasing an entry deletes its prop.
    return &GetLevelInProgress().boardPowerUps;
}

std::uint32_t GamePlayHooks::GetWhichMetaShapeIsCurrent() {
    return GetLevelInProgress().whichMetashapeIsCurrent;
}

void GamePlayHooks::SetWhichMetaShapeIsCurrent(std::uint32_t index) {
    GetLevelInProgress().whichMetashapeIsCurrent = index;
}

void GamePlayHooks::AddToLevelScore(std::int32_t points) {
    // Negative points subtract: a score of 500 and -20 points set 480.
    SetCurrentLevelScore(GetCurrentLevelScore() + points);
}

const CProp* GamePlayHooks::GetBoardPowerUpPrototype() {
    return GetCommonParvelData().GetPowerupPowerupToClone1();
}

std::int32_t GamePlayHooks::GetPowerupPowerupPoints() {
    return GetCommonParvelData().GetPowerupPowerupPoints();
}

std::int32_t GamePlayHooks::GetPowerupPoints() {
    return GetCommonParvelData().GetPowerupPoints();
}

float GamePlayHooks::GetTimeForPowerupToExpand() {
    return GetCommonParvelData().GetTimeForPowerupToExpand();
}

ListIndex GamePlayHooks::GetSquishPowerupPowerupAudio() {
    return GetCommonParvelData().GetSquishPowerupPowerupAudio();
}

// Ownership passes to SetPlayHooks, so the caller has nothing to keep alive, unlike with
// SetGameManagerHooks.
void InstallGamePlayHooks() {
    (void)SetPlayHooks(std::make_unique<GamePlayHooks>());
}
