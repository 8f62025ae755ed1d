#include "player/player_game_hooks.h"

#include "player/suspended_game.h"

namespace {

PlayerGameHooks g_DefaultHooks;
PlayerGameHooks* g_Hooks = &g_DefaultHooks;

}  // namespace

DString PlayerGameHooks::GetLevelSetName(std::int32_t) const {
    return {};
}

std::int32_t PlayerGameHooks::GetLevelCount(const DString&) const {
    return -1;
}

std::uint32_t PlayerGameHooks::GetLevelSetCount() const {
    return 0;
}

bool PlayerGameHooks::IsResumable(const CSuspendedGame& game) const {
    const CLevelInProgress* level = game.GetSuspendedLevel();
    if (level == nullptr)
        return false;
    const std::uint32_t sets = GetLevelSetCount();
    if (sets == 0)
        return true;
    const ListIndex set = level->levelStats.levelSet;
    if (set == 0 || set >= sets)
        return false;
    const std::int32_t levels = GetLevelCount(GetLevelSetName(static_cast<std::int32_t>(set)));
    return levels >= 0 && level->levelStats.level < static_cast<std::uint32_t>(levels);
}

DString PlayerGameHooks::GetPlayModeName(std::uint32_t) const {
    return {};
}

std::uint32_t PlayerGameHooks::FindPlayMode(const DString&) const {
    return 0;
}

void PlayerGameHooks::SuspendCurrentGame(CPlayerProfile&) {}

bool PlayerGameHooks::ResumeSuspendedGame(CPlayerProfile&, bool) {
    return false;
}

PlayerGameHooks& GetPlayerGameHooks() {
    return *g_Hooks;
}

void SetPlayerGameHooks(PlayerGameHooks* hooks) {
    g_Hooks = hooks != nullptr ? hooks : &g_DefaultHooks;
}
