#pragma once
// The level statements' services answered from the level-set library and the current player
// profile: the user-made sets, the levels of a set, the player's current level, whether the player
// has voice-overs off and whether a level is locked for them. The user sets counted and indexed
// here are those the player is offered: the files of "./Levels" that load as a set of their own.

#include "game/board/level_set_services.h"

class LevelSetLibraryServices : public LevelSetServices {
public:
    std::uint32_t GetUserLevelSetCount() override;
    std::uint32_t GetUserLevelSetLevelCount(std::uint32_t userSet) override;
    DString GetUserLevelSetFriendlyName(std::uint32_t userSet) override;
    std::int32_t GetLibraryIndexOfUserLevelSet(std::uint32_t userSet) override;
    bool IsUserMadeLevelSet(std::int32_t librarySet) override;
    // Null for a set or level past the end (no entry stands in for a missing one).
    CPropParvelLevelStyleSheet* GetLevel(std::int32_t librarySet, std::int32_t level) override;
    std::uint32_t GetLevelCount(std::int32_t librarySet) override;
    bool HasCurrentPlayer() override;
    // The current player's "VoiceOversOff" and the profile's statistics of the level; without a
    // player voice-overs are on and every level is locked.
    bool AreVoiceOversOff() override;
    bool IsLevelLockedForPlayer(std::int32_t librarySet, std::int32_t level) override;
    CPropParvelLevelStyleSheet* SelectPlayersCurrentLevel() override;
};

// Installs LevelSetLibraryServices.
void InstallLevelSetLibraryServices();
