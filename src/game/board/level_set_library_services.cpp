/*
 * Answers questions about level sets from the level-set library, and those about the player from
 * the profile and the play hooks. Two numberings meet here: a user-set index counts only the
 * offered sets, while a library index addresses any entry. Calls with a user-set index rebuild the
 * offered list and translate through it before asking the library; calls that need the set behind
 * a library index go through SetAt, which checks the range.
 */
#include "game/board/level_set_library_services.h"

#include <memory>
#include <vector>

#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/play_hooks.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"

namespace {

// The -1 that GetUserLevelSetLibraryIndex answers for a missing set ends as null here. GetByIndex
// can answer null as well, so callers test the result even for an index in range.
CPropParvelLevelSet* SetAt(std::int32_t librarySet) {
    LevelSetManager& library = GetLevelSetManager();
    if (librarySet < 0 || static_cast<std::uint32_t>(librarySet) >= library.GetCount())
        return nullptr;
    return library.GetByIndex(static_cast<std::uint32_t>(librarySet));
}

// The library's user sets, by their index in its user list, that hold a set of the player's own
// and load: a file of "./Levels" that holds no set, or a set of another kind, is offered nowhere,
// so the screens neither count it nor choose it.
std::vector<std::uint32_t> OfferedUserSets() {
    LevelSetManager& library = GetLevelSetManager();
    std::vector<std::uint32_t> offered;
    // If the library has user sets 0, 1 and 2 and set 1 fails to load, the result is {0, 2}, so
    // the caller's index 1 means the library's user set 2. Positions therefore hold only while the
    // same sets are offered.
    for (std::uint32_t user = 0; user < library.GetUserLevelSetCount(); ++user) {
        const CPropParvelLevelSet* set = SetAt(library.GetUserLevelSetLibraryIndex(user));
        if (set != nullptr && set->IsUserMade())
            offered.push_back(user);
    }
    return offered;
}

}  // namespace

std::uint32_t LevelSetLibraryServices::GetUserLevelSetCount() {
    return static_cast<std::uint32_t>(OfferedUserSets().size());
}

std::uint32_t LevelSetLibraryServices::GetUserLevelSetLevelCount(std::uint32_t userSet) {
    const std::vector<std::uint32_t> offered = OfferedUserSets();
    return userSet < offered.size()
               ? GetLevelSetManager().GetUserLevelSetLevelCount(offered[userSet])
               : 0;
}

DString LevelSetLibraryServices::GetUserLevelSetFriendlyName(std::uint32_t userSet) {
    const std::vector<std::uint32_t> offered = OfferedUserSets();
    return userSet < offered.size()
               ? GetLevelSetManager().GetUserLevelSetFriendlyName(offered[userSet])
               : DString();
}

// Translates twice: from the position among the offered sets to the library's user index, and from
// that to the library index.
std::int32_t LevelSetLibraryServices::GetLibraryIndexOfUserLevelSet(std::uint32_t userSet) {
    const std::vector<std::uint32_t> offered = OfferedUserSets();
    return userSet < offered.size()
               ? GetLevelSetManager().GetUserLevelSetLibraryIndex(offered[userSet])
               : -1;
}

bool LevelSetLibraryServices::IsUserMadeLevelSet(std::int32_t librarySet) {
    CPropParvelLevelSet* set = SetAt(librarySet);
    return set != nullptr && set->IsUserMade();
}

CPropParvelLevelStyleSheet* LevelSetLibraryServices::GetLevel(std::int32_t librarySet,
                                                              std::int32_t level) {
    CPropParvelLevelSet* set = SetAt(librarySet);
    // The set's own GetLevel takes -1 as the current level and fills an empty set from the
    // template. Refusing negative levels and those at or past the count keeps both from happening:
    // in an empty set level 0 is refused, since 0 >= 0.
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
    // The player is checked first, so the variable is not asked for without one.
    return HasCurrentPlayer() && GetPlayHooks().GetPlayerVariable("VoiceOversOff") != 0;
}

// Needs only the entry's name, so the set itself is not fetched. A missing player or a bad index
// counts as locked.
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

// GetCurrentLevelIndex is called for its effect, not its result: it copies the player's "level
// index" into the set before the current level is asked for.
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
