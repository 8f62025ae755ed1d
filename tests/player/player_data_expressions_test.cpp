/*
 * Reads script expressions from their text form, evaluates them against the shared player profile
 * set and the level in progress, and checks the values they give. Evaluate reads and runs an
 * expression, Number writes a constant to nest inside another one, and TextOf takes the result as
 * a string. The tests change the profiles and the level directly between evaluations, so the
 * checks in a test build on each other and their order matters. The PlayerDataTexts tests call the
 * formatting functions alone, without any script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/level_in_progress.h"
#include "player/player_data_expressions.h"
#include "player/player_profile_set.h"
#include "support/player/player_fixture.h"
#include "support/script/script_fixtures.h"

namespace {

using PlayerDataExpressions = fixtures::PlayerDataTest;

// The block ends in a newline, so it can follow a property name and "=" directly, and the next
// property or the closing brace can follow it.
std::string Number(int value) {
    return "CExpressionNumber\n{\nValue=" + std::to_string(value) + "\n}\n";
}

CExpressionValue Evaluate(const std::string& text) {
    CExpressionValue value;
    std::unique_ptr<CExpression> expression = fixtures::ReadAs<CExpression>(text);
    // ASSERT cannot be used in a function that returns a value, so a text that does not read is
    // recorded as a failure and the caller gets an unset value.
    if (expression == nullptr) {
        ADD_FAILURE() << "does not read: " << text;
        return value;
    }
    ScriptContext context;
    expression->Evaluate(context, value);
    return value;
}

std::string TextOf(const std::string& expression) {
    // The characters are copied into a std::string while the temporary value from Evaluate still
    // exists, so no pointer into it gets out.
    return Evaluate(expression).GetString().CStr();
}

}  // namespace

TEST(PlayerDataTexts, RanksCountFromOneWithTheirEnglishEndings) {
    // Ranks are counted from 0 and shown from 1. The cases 10 to 12 cover 11th, 12th and 13th,
    // which do not follow their last digit as 21st and 22nd do. The rank -1 stands for having none
    // and shows as a dash.
    const std::pair<int, const char*> cases[] = {
        {0, "1st"},   {1, "2nd"},   {2, "3rd"},   {3, "4th"},    {10, "11th"}, {11, "12th"},
        {12, "13th"}, {20, "21st"}, {21, "22nd"}, {99, "100th"}, {-1, "-"}};
    for (auto [rank, text] : cases)
        EXPECT_EQ(RankText(rank), DString(text)) << rank;
}

TEST(PlayerDataTexts, StatisticsShowAsTimesPercentagesOrRoundedNumbers) {
    // The expected text comes from the same formatter the strings use, so the test fixes which
    // format is chosen and not how that format looks.
    DString zeroTime;
    zeroTime.FormatElapsedTime(0);
    EXPECT_EQ(LevelStatisticText(LevelStatistic::kBestWinTime, 0), zeroTime);
    EXPECT_EQ(LevelStatisticText(LevelStatistic::kBestWinPercent, 0), DString("N/A"));
    // A percentage is cut and not rounded, 0.756 giving 75%, while a score is rounded, 12345.6
    // giving 12346. A percentage of 0 means there is none, but a time of 0 is still shown as a
    // time.
    EXPECT_EQ(LevelStatisticText(LevelStatistic::kBestWinPercent, 0.756f), DString("75%"));
    DString thousands;
    thousands.FormatWithThousands(12346);
    EXPECT_EQ(LevelStatisticText(LevelStatistic::kBestScore, 12345.6f), thousands);
    EXPECT_EQ(PlayerTotalText(PlayerTotal::kHighScore, 12345.6f), thousands);
    EXPECT_EQ(RecentResultText(RecentResult::kWinTime, 0), zeroTime);
}

TEST_F(PlayerDataExpressions, LockQueriesMakeTheEntriesTheyAskAbout) {
    // Left open on purpose: each use adds the level number and the closing brace.
    const std::string locked = "CExpressionIsLevelLocked\n{\nLevel Set Name=Isis\nLevel In Set=";
    EXPECT_TRUE(Evaluate(locked + "1\n}\n").IsTrue());  // without a player
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    EXPECT_TRUE(Evaluate(locked + "1\n}\n").IsTrue());
    ASSERT_NE(ada.FindLevelStats("Isis", 1), nullptr);  // left behind, locked

    // GetLevelStats makes a missing entry, while FindLevelStats only looks and gives null. Checks
    // that an entry is absent therefore have to use FindLevelStats.
    ada.GetLevelStats("Isis", 0).Unlock();
    const std::string highest =
        "CExpressionIsHighestUnlockedUnbeatenLevelInSet\n{\nLevel Set Name=Isis\n"
        "Optional Level In Set Override=";
    EXPECT_FALSE(Evaluate(locked + "0\n}\n").IsTrue());
    EXPECT_TRUE(Evaluate(highest + Number(0) + "}\n").IsTrue());
    // Level 0 is still unlocked and unbeaten after this, but it is no longer the highest such
    // level, so its answer turns false.
    ada.GetLevelStats("Isis", 1).Unlock();
    EXPECT_FALSE(Evaluate(highest + Number(0) + "}\n").IsTrue());
    EXPECT_TRUE(Evaluate(highest + Number(1) + "}\n").IsTrue());  // level 2 made, locked

    auto query = fixtures::ReadAs<CExpression>(
        "CExpressionIsLevelLocked\n{\nOptional Level In Set Override=" + Number(4) + "}\n");
    DString description;
    query->GetDescription(description);
    EXPECT_EQ(description, DString("Is Level Locked 4"));
}

TEST_F(PlayerDataExpressions, PlayersAreCountedNamedAndSelected) {
    EXPECT_EQ(Evaluate("CExpressionGetNumPlayers\n{\n}\n").GetInt(), 0);
    EXPECT_EQ(TextOf("CExpressionGetPlayerName\n{\n}\n"), "{Nobody}");
    for (const char* name : {"Ada", "Bert"})
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(name));
    EXPECT_EQ(Evaluate("CExpressionGetNumPlayers\n{\n}\n").GetInt(), 2);
    // Adding a player also selects it, so Bert, the second one, is current.
    EXPECT_EQ(Evaluate("CExpressionGetCurrentPlayerIndex\n{\n}\n").GetInt(), 1);
    EXPECT_EQ(TextOf("CExpressionGetPlayerName\n{\nPlayer Number=" + Number(0) + "}\n"), "Ada");
    EXPECT_FALSE(Evaluate("CExpressionNoPlayerIsSelected\n{\n}\n").IsTrue());
    // There are only the indices 0 and 1. A number beyond them selects nobody instead of the
    // nearest player.
    GetPlayerProfileSet().SetCurrentPlayer(5);
    EXPECT_TRUE(Evaluate("CExpressionNoPlayerIsSelected\n{\n}\n").IsTrue());
    EXPECT_EQ(Evaluate("CExpressionCurrentDifficultyLevel\n{\n}\n").GetInt(), 0);
    EXPECT_EQ(Evaluate("CExpressionSpecificDifficultyLevel\n{\nDifficulty=Insane\n}\n").GetInt(),
              1);
    // When no player is found for the rank, the answer is -1 and not an index.
    EXPECT_EQ(Evaluate("CExpressionGetPlayerIndexRankedByTotal\n{\nTotal=High Score\nRank=2\n}\n")
                  .GetInt(),
              -1);
}

TEST_F(PlayerDataExpressions, LevelStatisticsOfOneOrAllPlayers) {
    for (const char* name : {"Ada", "Bert"})
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(name));
    // Ada is player 0 with 800 and Bert is player 1, the current one, with 1200. The differing
    // scores show whose entry an expression has used.
    GetPlayerProfileSet().GetProfile(0)->GetLevelStats("Isis", 2).bestWinScore = 800;
    CPlayerProfile& bert = *GetCurrentPlayerProfile();
    bert.GetLevelStats("Isis", 2).bestWinScore = 1200;
    // Expressions that name no level set take its index from this variable of the current player.
    bert.SetVariable("level set", 1);  // Isis

    const std::string score =
        "CExpressionGetLevelStatistics\n{\nStatistic=Best Score\n"
        "Return Raw Data=1\nOptional Level In Set=" +
        Number(2);
    EXPECT_EQ(Evaluate(score + "}\n").GetFloat(), 1200.0f);  // all players, the player's set
    EXPECT_EQ(Evaluate(score + "Optional Player Number=" + Number(0) + "}\n").GetFloat(), 800.0f);
    // A player number that does not exist gives 0; it does not fall back to the best of all
    // players.
    EXPECT_EQ(Evaluate(score + "Optional Player Number=" + Number(7) + "}\n").GetFloat(), 0.0f);
    // A set given in the expression wins over the player's variable, and nobody has a score in set
    // 0.
    EXPECT_EQ(Evaluate(score + "Level Set Index=" + Number(0) + "}\n").GetFloat(), 0.0f);
    // Without a level the entries of level -1 are asked for.
    EXPECT_EQ(Evaluate("CExpressionGetLevelStatistics\n{\nStatistic=Best Score\n"
                       "Return Raw Data=1\n}\n")
                  .GetFloat(),
              0.0f);
    // Without "Return Raw Data" the value passes through the display format, where a percentage of
    // 0 reads as N/A.
    EXPECT_EQ(TextOf("CExpressionGetLevelStatistics\n{\nStatistic=Best Win Percent\n}\n"), "N/A");
    EXPECT_EQ(Evaluate("CExpressionGetPlayerIndexForBestLevelStatistics\n{\nLevel Set=" +
                       Number(1) + "Level Number=" + Number(2) + "Statistic=Best Score\n}\n")
                  .GetInt(),
              1);

    const std::string isBest =
        "CExpressionIsCurrentScoreTheHighScoreForLevel\n{\nLevel Set Index=" + Number(1) +
        "Level In Set=" + Number(2) + "}\n";
    // Only a score equal to the stored best of 1200 counts. 1300 is higher, but it has not been
    // stored as a best score, so the answer is false for it too.
    for (auto [score, best] : {std::pair{1200, true}, {800, false}, {1300, false}}) {
        SetCurrentLevelScore(score);
        EXPECT_EQ(Evaluate(isBest).IsTrue(), best) << score;
    }
    GetPlayerProfileSet().SetCurrentPlayer(9);
    EXPECT_TRUE(Evaluate(isBest).IsEmpty());  // without a player the value is left alone
}

TEST_F(PlayerDataExpressions, TheCurrentGameShowsItsCounters) {
    SetCurrentLevelScore(12345);
    // Set before there is a player: the same counter first reads as 0 and then, once Ada is added,
    // as 2. Adding a player therefore leaves the level in progress as it was.
    GetLevelInProgress().levelStats.obelisksRaised = 2;
    const std::string obelisks =
        "CExpressionGetCurrentStatistic\n{\nStatistic=NumObelisksRasied\n}\n";
    EXPECT_EQ(Evaluate(obelisks).GetInt(), 0);  // without a player
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    EXPECT_EQ(Evaluate(obelisks).GetInt(), 2);
    DString thousands;
    thousands.FormatWithThousands(12345);
    EXPECT_EQ(
        Evaluate("CExpressionGetCurrentStatistic\n{\nStatistic=Score\nReturn As String=1\n}\n")
            .GetString(),
        thousands);
    EXPECT_EQ(
        Evaluate("CExpressionGetCurrentStatistic\n{\nStatistic=NumShapesCrushed\n}\n").GetInt(), 0);
    // No game has been ended here; the recent score is that of the level in progress.
    EXPECT_EQ(
        Evaluate("CExpressionGetRecentLevelResults\n{\nStatistic=Score\nReturn Raw Data=1\n}\n")
            .GetFloat(),
        12345.0f);
}

TEST_F(PlayerDataExpressions, HighScoresVariablesAndSuspendedGames) {
    CPlayerProfileSet& set = GetPlayerProfileSet();
    // High scores are kept by name in the set itself, so Ada can have one before a player of that
    // name exists.
    set.AddHighScore("Ada", 1500);
    EXPECT_EQ(Evaluate("CExpressionNumHighScores\n{\n}\n").GetInt(), 1);
    EXPECT_EQ(TextOf("CExpressionHighScoreName\n{\nIndex=" + Number(0) + "}\n"), "Ada");
    // A missing index, and one past the only entry, give a placeholder text and no failure.
    EXPECT_EQ(TextOf("CExpressionHighScoreName\n{\n}\n"), "{Nobody}");
    EXPECT_EQ(TextOf("CExpressionHighScorePoints\n{\nIndex=" + Number(1) + "}\n"), "-");
    EXPECT_EQ(TextOf("CExpressionHighScoreRankOfLastGame\n{\n}\n"), "-");

    ASSERT_TRUE(set.AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    // The rank is found through the score of the last game: 1500 matches the only entry, which is
    // first in the list.
    ada.SetLastGameScore(1500);
    EXPECT_EQ(TextOf("CExpressionHighScoreRankOfLastGame\n{\n}\n"), "1st");
    // Stored as "rank" and asked for as "Rank": the names of variables match whatever their case.
    ada.SetVariable("rank", 7);
    EXPECT_EQ(TextOf("CExpressionGetIntegerVariable\n{\nVariable Name=Rank\n"
                     "Retrieve as String=1\n}\n"),
              "7");
    const std::string hasUserMade =
        "CExpressionCurrentPlayerHasSuspendedGame\n{\nCheck for User Made One=1\n}\n";
    EXPECT_FALSE(Evaluate(hasUserMade).IsTrue());
    // Even a suspended game without a level fills the slot. Its score then shows as 0.
    ada.SetSuspendedGame(true, std::make_unique<CSuspendedGame>());
    EXPECT_TRUE(Evaluate(hasUserMade).IsTrue());
    EXPECT_EQ(TextOf("CExpressionGetSuspendedGameStatistic\n{\nStatistic=Score\n}\n"), "0");
    EXPECT_FALSE(Evaluate("CExpressionIsSaveDisabledDueToCheat\n{\n}\n").IsTrue());
    set.DisableSaving();
    EXPECT_TRUE(Evaluate("CExpressionIsSaveDisabledDueToCheat\n{\n}\n").IsTrue());
}
