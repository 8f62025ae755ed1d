#pragma once
// The player data's hooks of the game: level sets are named and counted through the level-set
// library, play modes through the play-mode library. Suspending and resuming games keep the
// defaults until the game-flow code answers them. The game installs the hooks at start-up; the
// object lives for the whole run.

#include "player/player_game_hooks.h"

class GamePlayerHooks : public PlayerGameHooks {
public:
    DString GetLevelSetName(std::int32_t index) const override;
    std::int32_t GetLevelCount(const DString& levelSetName) const override;
    DString GetPlayModeName(std::uint32_t index) const override;
    std::uint32_t FindPlayMode(const DString& name) const override;
};

// Installs the one GamePlayerHooks.
void InstallGamePlayerHooks();
