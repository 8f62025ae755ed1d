#include "game/board/level_set_library_services.h"

#include <memory>

#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/play_hooks.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"

namespace {

CPropParvelLevelSet* SetAt(std::int32_t librarySet) {
    LevelSetManager& library = GetLevelSetManager();
    if (librarySet < 0 || static_cast<std::uint32_t>(librarySet) >= library.GetCount())
        return nullptr;
    return library.GetByIndex(static_cast<std::uint32_t>(librarySet));
}

}  // namespace

std::uint32_t LevelSetLibraryServices::GetUserLevelSetCount() {
    return GetLevelSetManager().GetUserLevelSetCount();
}

std::uint32_t LevelSetLibraryServices::GetUserLevelSetLevelCount(std::uint32_t userSet) {
    return GetLevelSetManager().GetUserLevelSetLevelCount(userSet);
}

DString LevelSetLibraryServices::GetUserLevelSetFriendlyName(std::uint32_t userSet) {
    return GetLevelSetManager().GetUserLevelSetFriendlyName(userSet);
}

std::int32_t LevelSetLibraryServices::GetLibraryIndexOfUserLevelSet(std::uint32_t userSet) {
    return GetLevelSetManager().GetUserLevelSetLibraryIndex(userSet);
}

bool LevelSetLibraryServices::IsUserMadeLevelSet(std::int32_t librarySet) {
    CPropParvelLevelSet* set = SetAt(librarySet);
    return set != nullptr && set->IsUserMade();
}

CPropParvelLevelStyleSheet* LevelSetLibraryServices::GetLevel(std::int32_t librarySet,
                                                              std::int32_t level) {
    CPropParvelLevelSet* set = SetAt(librarySet);
    if (set == nullptr || level < 0 || static_cast<std::uint32_t>(level) >= set->GetLevelCount())
        return nullptr;
    return set->GetLevel(level);
}

std::uint32_t LevelSetLibraryServices::GetLevelCount(std::int32_t librarySet) {
    CPropParvelLevelSet* set = SetAt(librarySet);
    return set != nullptr ? set->GetLevelCount() : 0;
}

bool LevelSetLibraryServices::HasCurrentPlayer() {
    return GetPlayHooks().HasCurrentPlayer();
}

bool LevelSetLibraryServices::AreVoiceOversOff() {
    return HasCurrentPlayer() && GetPlayHooks().GetPlayerVariable("VoiceOversOff") != 0;
}

bool LevelSetLibraryServices::IsLevelLockedForPlayer(std::int32_t librarySet, std::int32_t level) {
    CPlayerProfile* player = GetCurrentPlayerProfile();
    LevelSetManager& library = GetLevelSetManager();
    if (player == nullptr || level < 0 || librarySet < 0 ||
        static_cast<std::uint32_t>(librarySet) >= library.GetCount())
        return true;
    // Statistics are kept by the set's name.
    return player
        ->GetLevelStats(DString(library.GetName(static_cast<std::uint32_t>(librarySet))),
                        static_cast<std::uint32_t>(level))
        .IsLocked();
}

CPropParvelLevelStyleSheet* LevelSetLibraryServices::SelectPlayersCurrentLevel() {
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    if (set == nullptr)
        return nullptr;
    (void)set->GetCurrentLevelIndex();
    return set->GetLevel(CPropParvelLevelSet::kCurrentLevel);
}

void InstallLevelSetLibraryServices() {
    (void)SetLevelSetServices(std::make_unique<LevelSetLibraryServices>());
}
