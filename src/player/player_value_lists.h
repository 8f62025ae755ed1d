#pragma once
// The small fixed lists of the player data, each a named list of (value, name) pairs that files
// and scripts name by item: difficulties, lock states, level results, the level statistics, the
// counters of the current game, recent results, player totals and suspended-game statistics.

#include <cstdint>

class StaticTableArray;

enum class Difficulty : std::uint32_t { kNormal = 0, kInsane = 1 };
enum class LockState : std::uint32_t { kUndefined = 0, kLocked = 1, kUnlocked = 2 };
enum class LevelResult : std::uint32_t { kWon = 0, kDied = 1, kQuit = 2 };

enum class LevelStatistic : std::uint32_t {
    kBestWinTime = 0,
    kBestWinPercent = 1,
    kBestScore = 2,
    kAttempts = 3,
    kSuccesses = 4,
    kLosses = 5,
    kLostByTime = 6,
    kLostByDying = 7,
    kPlayTime = 8,
};

enum class CurrentStatistic : std::uint32_t {
    kScore = 0,
    kPowerBuildOuts = 1,
    kChainLightnings = 2,
    kFalconsRemaining = 3,
    kObelisksRaised = 4,
    kWormsStomped = 5,
    kShapesCrushed = 6,
};

enum class RecentResult : std::uint32_t { kWinTime = 0, kScore = 1 };
enum class PlayerTotal : std::uint32_t { kPlayTime = 0, kHighScore = 1 };
enum class SuspendedStatistic : std::uint32_t { kLevelIndex = 0, kScore = 1, kLives = 2 };

StaticTableArray& GetDifficultyList();
StaticTableArray& GetLockStateList();
StaticTableArray& GetLevelResultList();
StaticTableArray& GetLevelStatisticList();
StaticTableArray& GetCurrentStatisticList();
StaticTableArray& GetRecentResultList();
StaticTableArray& GetPlayerTotalList();
StaticTableArray& GetSuspendedStatisticList();
