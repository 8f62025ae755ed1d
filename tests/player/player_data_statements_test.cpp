/*
 * Runs player data statements from their script text and checks what they change in the profile
 * set, in the level in progress and on disk. RunOnce reads a statement, begins it and allows it a
 * single execution, so its result also tells whether the statement completed at once. Restart
 * separates what was saved from what was only changed in memory. Statements that lack a player, a
 * number or a name are expected to change nothing and still complete.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/file_system.h"
#include "player/level_in_progress.h"
#include "player/player_data_statements.h"
#include "player/player_profile_set.h"
#include "script/statement_lists.h"
#include "support/player/player_fixture.h"
#include "support/script/script_fixtures.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

using PlayerDataStatements = fixtures::PlayerDataTest;

// The text stands unquoted behind the "=", so an empty argument gives an empty value, which is not
// the same as leaving the property out.
std::string Text(const char* text) {
    return std::string("CExpressionText\n{\nConstant Value=") + text + "\n}\n";
}

std::string Number(int value) {
    return "CExpressionNumber\n{\nValue=" + std::to_string(value) + "\n}\n";
}

// Reads the statement and runs it once as a state would; false when it did not complete.
bool RunOnce(const std::string& text) {
    std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
    if (statement == nullptr) {
        ADD_FAILURE() << "does not read: " << text;
        return false;
    }
    // Begin comes before the first execution. The limit of 1 then makes a statement that needs
    // further frames return false here.
    statement->Begin();
    return fixtures::ExecutionsUntilDone(*statement, kStep, 1) == 1;
}

}  // namespace

TEST_F(PlayerDataStatements, AddPlayerNeedsAName) {
    EXPECT_TRUE(RunOnce("CStatementAddPlayer\n{\n}\n"));
    EXPECT_TRUE(RunOnce("CStatementAddPlayer\n{\nPlayer Name=" + Text("") + "}\n"));
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 0u);
    EXPECT_FALSE(platform::Exists("Player.dat"));  // nothing saved

    EXPECT_TRUE(RunOnce("CStatementAddPlayer\n{\nPlayer Name=" + Text("Ada") + "}\n"));
    EXPECT_TRUE(RunOnce("CStatementAddPlayer\n{\nPlayer Name=" + Text("Bert") + "}\n"));
    EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Bert"));
    // No save statement has run, so finding both players afterwards shows that adding a player
    // saves at once.
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 2u);
}

// A typed name is kept without the blanks around it, and blanks alone (of any script) make none.
TEST_F(PlayerDataStatements, ATypedNameLosesTheBlanksAroundIt) {
    // Apart from space and tab these hold the ideographic space U+3000, the no-break space U+00A0
    // and the em space U+2003. The blank inside "Mut Ra" has to stay, since only the ends are
    // trimmed.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"   ", u""},       {u" \t ", u""},         {u"\u3000\u00A0", u""},
        {u"  Ada ", u"Ada"}, {u"Mut Ra", u"Mut Ra"}, {u"\u2003Nut\u3000", u"Nut"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(TrimmedPlayerName(DString(typed)), DString(kept));
}

TEST_F(PlayerDataStatements, PlayersAreDeletedAndSelectedByNumber) {
    for (const char* name : {"Ada", "Bert", "Cleo"})
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(name));
    EXPECT_TRUE(RunOnce("CStatementDeletePlayer\n{\n}\n"));  // without a number: nothing
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 3u);
    // Cleo was added last and so is current at index 2. Removing Ada moves her to index 1, and the
    // selection has to follow the player and not the number.
    EXPECT_TRUE(RunOnce("CStatementDeletePlayer\n{\nPlayer Number=" + Number(0) + "}\n"));
    EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Cleo"));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 2u);

    // Player Index is written as a plain number, whereas Player Number takes a nested expression.
    EXPECT_TRUE(RunOnce("CStatementSetCurrentPlayer\n{\nPlayer Index=0\n}\n"));
    EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Bert"));
    // Bert and Cleo have the indices 0 and 1, so 2 is the first number outside the range. It
    // leaves nobody selected, with the index at -1.
    EXPECT_TRUE(RunOnce("CStatementSetCurrentPlayer\n{\nPlayer Index=2\n}\n"));  // the count
    EXPECT_EQ(GetPlayerProfileSet().GetCurrentPlayerIndex(), -1);
}

TEST_F(PlayerDataStatements, UnlockLevelStaysWithinTheSetsOwnLevels) {
    // Without a player nothing is unlocked, and the statement still completes.
    EXPECT_TRUE(RunOnce("CStatementUnlockLevel\n{\nLevel Set Name=Anubis\nLevel In Set=1\n}\n"));
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    const CPlayerProfile& ada = *GetCurrentPlayerProfile();
    const std::string anubis = "CStatementUnlockLevel\n{\nLevel Set Name=Anubis\n";
    // Levels are counted from 0, so the four of this set are 0 to 3, and 4 below is the first one
    // that must be refused.
    EXPECT_TRUE(RunOnce(anubis + "Level In Set=3\n}\n"));  // the last of its four
    EXPECT_TRUE(RunOnce(anubis + "Level In Set=4\n}\n"));
    // The override wins over the plain number: level 2 is unlocked, and the 9 is not used.
    EXPECT_TRUE(
        RunOnce(anubis + "Level In Set=9\nOptional Level In Set Override=" + Number(2) + "}\n"));
    EXPECT_TRUE(RunOnce("CStatementUnlockLevel\n{\nLevel Set Name=Gone\nLevel In Set=0\n}\n"));

    // FindLevelStats does not make entries, so the null results below show that the refused level
    // and the unknown set left nothing behind in the profile.
    ASSERT_NE(ada.FindLevelStats("Anubis", 3), nullptr);
    EXPECT_TRUE(ada.FindLevelStats("Anubis", 3)->IsNotLocked());
    ASSERT_NE(ada.FindLevelStats("Anubis", 2), nullptr);
    EXPECT_TRUE(ada.FindLevelStats("Anubis", 2)->IsNotLocked());
    EXPECT_EQ(ada.FindLevelStats("Anubis", 4), nullptr);
    EXPECT_EQ(ada.FindLevelStats("Gone", 0), nullptr);
    // The unlocked level survives without a save statement, so unlocking saves by itself.
    Restart();
    EXPECT_TRUE(GetCurrentPlayerProfile()->FindLevelStats("Anubis", 3)->IsNotLocked());

    auto unlock = fixtures::ReadAs<CStatement>(
        anubis + "Optional Level In Set Override=" + Number(2) + "}\n");
    DString description;
    unlock->GetDescription(description);
    EXPECT_EQ(description, DString("Unlock Level 2"));
}

TEST_F(PlayerDataStatements, TheScoreChangesOnlyWithAPlayerAndOnlyThroughItsStatistic) {
    SetCurrentLevelScore(70);
    EXPECT_TRUE(RunOnce("CStatementGivePoints\n{\nNumber To Give=" + Number(5) + "}\n"));
    EXPECT_EQ(GetCurrentLevelScore(), 70);
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));

    // The cases run in this order on one running score: 70 + 5 gives 75, a missing number adds
    // nothing, another statistic leaves the score alone, Score sets it to 9, the reset brings it
    // to 0, and a missing new value leaves it at 0. Moving a case changes the numbers expected
    // after it.
    const std::pair<std::string, int> cases[] = {
        {"CStatementGivePoints\n{\nNumber To Give=" + Number(5) + "}\n", 75},
        {"CStatementGivePoints\n{\n}\n", 75},
        {"CStatementSetCurrentStatistic\n{\nStatistic=NumChainLightnings\nNew Value=" + Number(9) +
             "}\n",
         75},
        {"CStatementSetCurrentStatistic\n{\nStatistic=Score\nNew Value=" + Number(9) + "}\n", 9},
        {"CStatementResetStatisticsForStartOfGame\n{\n}\n", 0},
        {"CStatementSetCurrentStatistic\n{\nStatistic=Score\n}\n", 0},
    };
    // The trace adds the text of the statement to a failure, which otherwise would not tell which
    // case it belongs to.
    for (const auto& [text, score] : cases) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(RunOnce(text));
        EXPECT_EQ(GetCurrentLevelScore(), score);
    }
}

TEST_F(PlayerDataStatements, SettingsOfThePlayerAreKeptUntilTheNextSave) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    EXPECT_TRUE(RunOnce(
        "CStatementSetIntegerVariable\n{\nVariable Name=gender\nValue=" + Number(1) + "}\n"));
    EXPECT_TRUE(RunOnce("CStatementSetCurrentDifficulty\n{\nDifficulty=Insane\n}\n"));
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("gender"), 1);
    EXPECT_EQ(GetCurrentPlayerProfile()->GetDifficulty(), Difficulty::kInsane);
    // This statement does not write the changed variable to disk, as the restart shows.
    // CStatementSaveProfiles further down does.
    EXPECT_TRUE(RunOnce("CStatementSaveDataForEndOfGame\n{\n}\n"));
    Restart();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("gender"), 0);  // not saved

    GetCurrentPlayerProfile()->SetVariable("gender", 1);
    EXPECT_TRUE(RunOnce("CStatementSaveProfiles\n{\n}\n"));
    Restart();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("gender"), 1);
}

TEST_F(PlayerDataStatements, SuspendedGamesAreKeptResumedAndDeleted) {
    EXPECT_TRUE(RunOnce("CStatementSaveSuspendedGame\n{\n}\n"));  // no player: nothing
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    // With a player the game is asked to suspend, but the game used by this fixture puts nothing
    // into the slot.
    EXPECT_TRUE(RunOnce("CStatementSaveSuspendedGame\n{\n}\n"));
    EXPECT_TRUE(RunOnce("CStatementResumeCurrentPlayersSuspendedGame\n{\n}\n"));  // empty slot
    // A game without its level is never put back into play.
    ada.SetSuspendedGame(true, std::make_unique<CSuspendedGame>());
    EXPECT_FALSE(ada.ResumeSuspendedGame(true));
    // The level record is what makes a suspended game resumable; a newly made one is enough.
    auto suspended = std::make_unique<CSuspendedGame>();
    suspended->SetSuspendedLevel(std::make_unique<CLevelInProgress>());
    ada.SetSuspendedGame(true, std::move(suspended));
    EXPECT_TRUE(
        RunOnce("CStatementResumeCurrentPlayersSuspendedGame\n{\n"
                "Resume the User Made One=1\n}\n"));
    // This is the whole log of calls. The save without a player, the resume of the empty slot and
    // the attempt with a game that has no level have added nothing to it.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"suspend", "resume 1"}));
    EXPECT_TRUE(ada.HasSuspendedGame(true));  // resuming leaves the slot filled

    EXPECT_TRUE(
        RunOnce("CStatementDeleteCurrentPlayersSuspendedGame\n{\n"
                "Delete the User Made One=1\n}\n"));
    EXPECT_FALSE(ada.HasSuspendedGame(true));
    Restart();
    EXPECT_FALSE(GetCurrentPlayerProfile()->HasSuspendedGame(true));
}

TEST_F(PlayerDataStatements, RunBesideOthersTheyActOnce) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    auto multi = fixtures::ReadAs<CStatementMulti>(
        "CStatementMulti\n{\nStatements=Array\n{\n"
        "Statement=CStatementGivePoints\n{\nNumber To Give=" +
        Number(5) +
        "}\nStatement=CStatementWaitForNumberOfFrames\n{\nWait For=3\n}\n}\n"
        "How to Know When Done=When All Done\n}\n");
    ASSERT_NE(multi, nullptr);
    multi->Begin();
    // The points are given in the first execution and the wait for three frames completes in the
    // fourth, so the group takes 4. If the finished statement were run again each time, the score
    // would be 20 and not 5.
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*multi, kStep, 100), 4);
    EXPECT_EQ(GetCurrentLevelScore(), 5);
}
