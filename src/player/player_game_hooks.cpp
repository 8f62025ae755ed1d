#include "player/player_game_hooks.h"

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
