#pragma once
// The level statements' services answered from the level-set library: the user-made sets, the
// levels of a set and the player's current level. What only the player's profile knows (whether
// voice-overs are off, whether a level is locked) keeps the defaults of LevelSetServices; the
// profile code derives from this class to answer it.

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
    CPropParvelLevelStyleSheet* SelectPlayersCurrentLevel() override;
};

// Installs LevelSetLibraryServices.
void InstallLevelSetLibraryServices();
