#pragma once
// What the level statements ask of the level sets and the current player: the sets of the
// level-set library and its user-made sets, their levels, and whether a level is unlocked for the
// player. The level sets install the real services; the defaults answer that there are no sets
// and no player. Main thread only.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"

class CPropParvelLevelStyleSheet;

class LevelSetServices {
public:
    virtual ~LevelSetServices() = default;

    virtual std::uint32_t GetUserLevelSetCount() { return 0; }
    virtual std::uint32_t GetUserLevelSetLevelCount(std::uint32_t /*userSet*/) { return 0; }
    virtual DString GetUserLevelSetFriendlyName(std::uint32_t /*userSet*/) { return {}; }
    // The index in the level-set library of the user-made set; -1 when there is none.
    virtual std::int32_t GetLibraryIndexOfUserLevelSet(std::uint32_t /*userSet*/) { return -1; }
    // Fetches (loads) the library's set and answers whether it is user-made.
    virtual bool IsUserMadeLevelSet(std::int32_t /*librarySet*/) { return false; }

    // Level of the library's set; null when either is missing.
    virtual CPropParvelLevelStyleSheet* GetLevel(std::int32_t /*librarySet*/,
                                                 std::int32_t /*level*/) {
        return nullptr;
    }
    virtual std::uint32_t GetLevelCount(std::int32_t /*librarySet*/) { return 0; }

    // The current player.
    virtual bool HasCurrentPlayer() { return false; }
    virtual bool AreVoiceOversOff() { return false; }
    virtual bool IsLevelLockedForPlayer(std::int32_t /*librarySet*/, std::int32_t /*level*/) {
        return true;
    }
    // Makes the player's "level index" the current level of the current set and answers it.
    virtual CPropParvelLevelStyleSheet* SelectPlayersCurrentLevel() { return nullptr; }
};

// Answers the previous services; null restores the defaults.
std::unique_ptr<LevelSetServices> SetLevelSetServices(std::unique_ptr<LevelSetServices> services);
LevelSetServices& GetLevelSetServices();
