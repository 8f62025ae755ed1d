#include "player/player_level_stats.h"

#include "objects/reflection/class_registration.h"

PARVEL_REGISTER(CPlayerLevelStats, 1.0f) {
    r.String<&Self::levelSetName>("Level Set Name");
    r.Enum<&Self::levelWithinSet>("Level Within Set");
    r.Enum<&Self::locked>("Locked");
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

namespace {
CPlayerLevelStats* g_CurrentStats = nullptr;
}  // namespace

CPlayerLevelStats* GetCurrentPlayerLevelStats() {
    return g_CurrentStats;
}

void SetCurrentPlayerLevelStats(CPlayerLevelStats* stats) {
    g_CurrentStats = stats;
}
