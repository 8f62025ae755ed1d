/*
 * Answers the player data's questions about level sets and play modes by turning names into
 * indexes and back through the two libraries.
 */
#include "game/rules/game_player_hooks.h"

#include "game/board/level_set.h"
#include "game/rules/game_play_mode.h"

DString GamePlayerHooks::GetLevelSetName(std::int32_t index) const {
    const LevelSetManager& sets = GetLevelSetManager();
    if (index < 0 || static_cast<std::uint32_t>(index) >= sets.GetCount())
        return {};
    return DString(sets.GetName(static_cast<std::uint32_t>(index)));
}

// A result of -1 means an unknown or unreadable set, which keeps 0 free for a set without levels.
std::int32_t GamePlayerHooks::GetLevelCount(const DString& levelSetName) const {
    LevelSetManager& sets = GetLevelSetManager();
    const int index = sets.Find(levelSetName.CStr());
    // A set that cannot be read counts as one the library does not hold.
    const CPropParvelLevelSet* set =
        index >= 0 ? sets.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
    return set != nullptr ? static_cast<std::int32_t>(set->GetLevelCount()) : -1;
}

DString GamePlayerHooks::GetPlayModeName(std::uint32_t index) const {
    const GamePlayModeLibrary& modes = GetGamePlayModeLibrary();
    return index < modes.GetCount() ? DString(modes.GetName(index)) : DString();
}

// An unknown name gives 0, the index of the first mode, so 0 alone does not prove that the name
// was found.
std::uint32_t GamePlayerHooks::FindPlayMode(const DString& name) const {
    const int index = GetGamePlayModeLibrary().Find(name.CStr());
    return index >= 0 ? static_cast<std::uint32_t>(index) : 0;
}

void InstallGamePlayerHooks() {
    static GamePlayerHooks hooks;
    SetPlayerGameHooks(&hooks);
}
