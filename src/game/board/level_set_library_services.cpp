#include "game/board/level_set_library_services.h"

#include <memory>

#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/play_hooks.h"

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
