#include "player/player_level_stats.h"

#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "player/player_game_hooks.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"

PARVEL_REGISTER(CPlayerLevelStats, 0.0f) {
    r.String<&Self::levelSetName>("Level Set Name");
    r.Enum<&Self::levelWithinSet>("Level Within Set").Default(0xFFFFFFFF);
    r.ListItem<&Self::locked>("Locked", GetLockStateList).Default("Undefined");
    r.Enum<&Self::attempts>("Attempts");
    r.Enum<&Self::successes>("Successes");
    r.Enum<&Self::deaths>("Deaths");
    r.Enum<&Self::timeFailures>("Time Failures");
    r.Float<&Self::totalPlayTime>("Total Play Time");
    r.Float<&Self::bestWinTime>("Best Win Time");
    r.Enum<&Self::bestWinScore>("Best Win Score");
}

CPlayerLevelStats::CPlayerLevelStats() = default;
CPlayerLevelStats::~CPlayerLevelStats() = default;

float CPlayerLevelStats::GetStatistic(LevelStatistic statistic) const {
    switch (statistic) {
    case LevelStatistic::kBestWinTime:
        return bestWinTime;
    case LevelStatistic::kBestWinPercent:
        return bestWinPercent;
    case LevelStatistic::kBestScore:
        return static_cast<float>(bestWinScore);
    case LevelStatistic::kAttempts:
        return static_cast<float>(attempts);
    case LevelStatistic::kSuccesses:
        return static_cast<float>(successes);
    case LevelStatistic::kLostByTime:
        return static_cast<float>(timeFailures);
    case LevelStatistic::kLostByDying:
        return static_cast<float>(deaths);
    case LevelStatistic::kPlayTime:
        return totalPlayTime;
    case LevelStatistic::kLosses:
        break;
    }
    return 0;
}

namespace {
CPlayerLevelStats* g_StatsOverride = nullptr;
}  // namespace

void SetCurrentPlayerLevelStats(CPlayerLevelStats* stats) {
    g_StatsOverride = stats;
}

CPlayerLevelStats* GetCurrentPlayerLevelStats() {
    if (g_StatsOverride != nullptr)
        return g_StatsOverride;
    CPlayerProfile* player = GetCurrentPlayerProfile();
    if (player == nullptr)
        return nullptr;
    const DString set = GetPlayerGameHooks().GetLevelSetName(player->GetVariable("level set"));
    return &player->GetLevelStats(set,
                                  static_cast<std::uint32_t>(player->GetVariable("level index")));
}
