#pragma once
// The game's side of the player data: level sets and play modes by name and index, and the
// suspending and resuming of games. A suspended game is a clone of the level in progress kept in
// the profile's slot of the current set's kind (built-in or a player's own); resuming copies it
// back, makes its set and level current and has the next start of play continue it. The game
// installs one GamePlayerHooks at start-up; the caller keeps it alive.

#include <cstdint>

#include "player/player_game_hooks.h"

class CLevelInProgress;

class GamePlayerHooks final : public PlayerGameHooks {
public:
    DString GetLevelSetName(std::int32_t index) const override;
    std::int32_t GetLevelCount(const DString& levelSetName) const override;
    std::uint32_t GetLevelSetCount() const override;
    DString GetPlayModeName(std::uint32_t index) const override;
    std::uint32_t FindPlayMode(const DString& name) const override;
    void SuspendCurrentGame(CPlayerProfile& profile) override;
    bool ResumeSuspendedGame(CPlayerProfile& profile, bool userMade) override;
};

// The shut-down's suspension: with a current player, in play or paused, outside "Tutorial", the
// live game goes into the current set's slot when that slot is empty. True when it was suspended.
bool SuspendGameAtShutDown();
