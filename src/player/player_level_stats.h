#pragma once
// CPlayerLevelStats: what a player has done on one level of one set: attempts, wins, failures,
// the time played, and the best winning time and score. The player's profile owns one per level
// it has touched; the level books its wins here.

#include <cstdint>

#include "objects/reflection/object.h"

class CPlayerLevelStats : public CObject {
    PARVEL_CLASS(CPlayerLevelStats, CObject);

public:
    CPlayerLevelStats();
    ~CPlayerLevelStats() override;

    DString levelSetName;
    std::uint32_t levelWithinSet = 0;
    std::uint32_t locked = 0;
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
// name; null without a current player.
CPlayerLevelStats* GetCurrentPlayerLevelStats();
// Until the player profiles answer it, the game names those statistics here; the caller keeps
// them alive while they are current, and null ends it.
void SetCurrentPlayerLevelStats(CPlayerLevelStats* stats);
