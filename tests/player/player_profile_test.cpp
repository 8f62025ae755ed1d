/*
 * Checks the progress kept for each player and the comparisons the set makes between players. Most
 * tests add players, write straight into their level entries through the references GetLevelStats
 * returns, and then ask the profile or the set for totals, best players and ranks. Players are
 * told apart by their index in the list, which follows the order they were added in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player_profile_set.h"
#include "support/player/player_fixture.h"

namespace {

using PlayerProfile = fixtures::PlayerDataTest;

// Players whose stats of Anubis level 0 are (best time, best score, successes); a player with
// time -1 has no entry.
void MakePlayersWith(const std::vector<std::tuple<float, std::uint32_t, std::uint32_t>>& stats) {
    // All players share the name "P", which the set accepts, so results can be told apart only by
    // index.
    CPlayerProfileSet& set = GetPlayerProfileSet();
    for (auto [time, score, successes] : stats) {
        ASSERT_TRUE(set.AddPlayer("P"));
        if (time < 0)
            continue;
        // GetLevelStats makes the entry when there is none, so the skip for a negative time has to
        // come first. A player without an entry is a different case from one whose entry holds
        // zeros.
        CPlayerLevelStats& entry = GetCurrentPlayerProfile()->GetLevelStats("Anubis", 0);
        entry.bestWinTime = time;
        entry.bestWinScore = score;
        entry.successes = successes;
    }
}

}  // namespace

TEST_F(PlayerProfile, LevelsMetForTheFirstTimeStartLockedAndOnlyLockedLocks) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    EXPECT_EQ(ada.FindLevelStats("Anubis", 1), nullptr);
    EXPECT_EQ(ada.GetLevelStatsCount(), 0u);  // finding makes nothing

    CPlayerLevelStats& stats = ada.GetLevelStats("Anubis", 1);
    EXPECT_TRUE(stats.IsLocked());
    EXPECT_EQ(&ada.GetLevelStats("ANUBIS", 1), &stats);
    // This adds a second entry while `stats` is still in use below, so entries must keep their
    // address as the list grows.
    EXPECT_NE(&ada.GetLevelStats("Isis", 1), &stats);
    EXPECT_EQ(ada.GetLevelStatsCount(), 2u);
    stats.Unlock();
    EXPECT_TRUE(stats.IsNotLocked());
    stats.locked = static_cast<ListIndex>(LockState::kUndefined);
    EXPECT_FALSE(stats.IsLocked());

    stats.successes = 1;
    // Two entries exist, but only the one with a success counts as completed.
    EXPECT_EQ(ada.CountCompletedLevels(), 1u);
    EXPECT_EQ(ada.GetLevelStatistic(LevelStatistic::kSuccesses, "Anubis", 1), 1.0f);
    // A level without an entry gives 0, and so does the statistic number 9 below, instead of
    // failing.
    EXPECT_EQ(ada.GetLevelStatistic(LevelStatistic::kSuccesses, "Anubis", 7), 0.0f);
    EXPECT_EQ(ada.GetLevelStatistic(static_cast<LevelStatistic>(9), "Anubis", 1), 0.0f);
}

TEST_F(PlayerProfile, VariablesAreFoundWithoutRegardToCase) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    // A variable that was never set reads as 0.
    EXPECT_EQ(ada.GetVariable("gender"), 0);
    ada.SetVariable("Gender", 1);
    ada.SetVariable("GENDER", 2);
    EXPECT_EQ(ada.GetVariable("gender"), 2);
}

TEST_F(PlayerProfile, AggregatesAndBestPlayersFollowEachStatisticsRule) {
    // Ada 30 s / 500, Bert 20 s / 500, Cleo no entry, Dora 0 s / 100 with 3 wins.
    MakePlayersWith({{30, 500, 1}, {20, 500, 1}, {-1, 0, 0}, {0, 100, 3}});
    const CPlayerProfileSet& set = GetPlayerProfileSet();
    struct Case {
        LevelStatistic statistic;
        float aggregate;
        std::int32_t best;
    };
    // Cleo has no entry but still takes index 2, so Dora is 3. For the times 30, 20 and 0, the 0
    // is left out and 20 wins. The successes add up to 1 + 1 + 3 = 5. Attempts were never set, so
    // nobody qualifies.
    const Case cases[] = {
        {LevelStatistic::kBestWinTime, 20, 1},  // the smallest positive time
        {LevelStatistic::kBestScore, 500, 1},   // a tie goes to the faster winner
        {LevelStatistic::kSuccesses, 5, 3},     // a sum; the most wins
        {LevelStatistic::kAttempts, 0, -1},     // a value of 0 never qualifies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.statistic));
        EXPECT_EQ(set.AggregateLevelStatistic(c.statistic, "Anubis", 0), c.aggregate);
        EXPECT_EQ(set.GetBestPlayerIndex(c.statistic, "Anubis", 0), c.best);
    }
}

TEST_F(PlayerProfile, EqualScoresAndTimesGoToTheEarlierPlayer) {
    MakePlayersWith({{20, 500, 1}, {20, 500, 1}});
    EXPECT_EQ(GetPlayerProfileSet().GetBestPlayerIndex(LevelStatistic::kBestScore, "Anubis", 0), 0);
    EXPECT_EQ(GetPlayerProfileSet().GetBestPlayerIndex(LevelStatistic::kBestWinTime, "Anubis", 0),
              0);
}

TEST_F(PlayerProfile, HighScoresStaySortedAndAtMostAHundred) {
    CPlayerProfileSet& set = GetPlayerProfileSet();
    set.AddHighScore("Ada", 300);
    set.AddHighScore("Bert", 500);
    set.AddHighScore("Cleo", 300);  // after the equal one
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < set.GetHighScoreCount(); ++i)
        names.emplace_back(set.GetHighScore(i)->name.CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"Bert", "Ada", "Cleo"}));

    // With the three lower scores this makes 103 entries, so Bert, Ada and Cleo are the ones cut
    // off.
    for (int i = 0; i < 100; ++i)
        set.AddHighScore("Filler", 1000);
    EXPECT_EQ(set.GetHighScoreCount(), 100u);
    EXPECT_EQ(set.GetHighScore(99)->score, 1000u);  // the lowest fell off
    EXPECT_EQ(set.GetHighScore(100), nullptr);

    ASSERT_TRUE(set.AddPlayer("Filler"));
    CPlayerProfile& filler = *GetCurrentPlayerProfile();
    EXPECT_EQ(filler.GetHighScoreRank(), -1);  // no last game
    filler.SetLastGameScore(1000);
    // Every one of the hundred entries matches this name and score, and the first match gives the
    // rank.
    EXPECT_EQ(filler.GetHighScoreRank(), 0);
    filler.SetName("filler");  // names compare exactly
    EXPECT_EQ(filler.GetHighScoreRank(), -1);
}

TEST_F(PlayerProfile, PlayersAreRankedByTheirPlaceInTheList) {
    MakePlayersWith({{-1, 0, 0}, {-1, 0, 0}});
    const CPlayerProfileSet& set = GetPlayerProfileSet();
    // Ranks count from 0, so with two players rank 2 is already past the end and gives -1.
    EXPECT_EQ(set.GetPlayerIndexRankedByTotal(PlayerTotal::kHighScore, 0), 0);
    EXPECT_EQ(set.GetPlayerIndexRankedByTotal(PlayerTotal::kPlayTime, 2), -1);
    EXPECT_EQ(set.GetPlayerTotal(PlayerTotal::kPlayTime, 0), 0.0f);
}
