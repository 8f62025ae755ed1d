#pragma once
// CPlayerLevelStats: what a player has done on one level of one set: attempts, wins, failures,
// the time played, the best winning time and score, and whether the level is locked. The
// player's profile owns one per level it has touched; the level books its wins here. The set is
// kept by name, so the entry keeps its set when the set is missing from the library.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "player/player_value_lists.h"

class CPlayerLevelStats : public CObject {
    PARVEL_CLASS(CPlayerLevelStats, CObject);

public:
    CPlayerLevelStats();
    ~CPlayerLevelStats() override;

    // Only the state Locked locks: entries read from files without the key are Undefined.
    bool IsLocked() const { return locked == static_cast<ListIndex>(LockState::kLocked); }
    bool IsNotLocked() const { return !IsLocked(); }
    void Unlock() { locked = static_cast<ListIndex>(LockState::kUnlocked); }
    // The statistic's value; 0 for "Losses" and for numbers outside the list.
    float GetStatistic(LevelStatistic statistic) const;

    DString levelSetName;
    std::uint32_t levelWithinSet = 0xFFFFFFFF;
    ListIndex locked = 0;  // a LockState
    std::uint32_t attempts = 0;
    std::uint32_t successes = 0;
    std::uint32_t deaths = 0;
    std::uint32_t timeFailures = 0;
    float totalPlayTime = 0;
    float bestWinTime = 0;     // seconds; 0 while there is none
    float bestWinPercent = 0;  // not stored
    std::uint32_t bestWinScore = 0;
};

// The current player's statistics of the level the player variables "level set" and "level index"
// name, made when absent; null without a current player.
CPlayerLevelStats* GetCurrentPlayerLevelStats();
// Makes GetCurrentPlayerLevelStats answer these statistics instead, for code that runs a level
// without profiles; the caller keeps them alive, and null returns to the profiles.
void SetCurrentPlayerLevelStats(CPlayerLevelStats* stats);
