/*
 * Runs the player set through saving, loading and recovery, and checks what reaches the disk. A
 * test usually fills the set, often with MakeTwoPlayers, ends the run with Restart or
 * ShutDownPlayerProfileSet, and then looks at the set the next run reads or at the bytes of the
 * file. The set is fetched again after each restart, because an earlier reference belongs to the
 * run that has ended. The `messages` list of the fixture shows which reports the player would have
 * seen, so tests of failures check it together with the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_system.h"
#include "player/player_profile_set.h"
#include "support/game_folder.h"
#include "support/platform/file_size_limit.h"
#include "support/player/player_fixture.h"

namespace {

using ProfileSet = fixtures::PlayerDataTest;

// Two players with progress of every kind, saved.
void MakeTwoPlayers() {
    // AddPlayer makes the new player the current one, so Ada is filled in before Bert is added.
    // Selecting index 0 at the end makes Ada current again, and tests that change "rank"
    // afterwards rely on that. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    CPlayerProfileSet& set = GetPlayerProfileSet();
    ASSERT_TRUE(set.AddPlayer("Ada"));
    CPlayerProfile& ada = *GetCurrentPlayerProfile();
    ada.SetVariable("rank", 3);
    ada.SetDifficulty(Difficulty::kInsane);
    ada.SetCurrentPlayMode(1);
    CPlayerLevelStats& won = ada.GetLevelStats("Anubis", 2);
    won.Unlock();
    won.successes = 2;
    won.bestWinScore = 4500;
    won.bestWinTime = 61.5f;
    // The flag picks one of two separate suspended games; the restart test checks that the one for
    // `true` stays empty.
    ada.SetSuspendedGame(false, std::make_unique<CSuspendedGame>());
    ASSERT_TRUE(set.AddPlayer("Bert"));
    set.AddHighScore("Ada", 4500);
    set.SetCurrentPlayer(0);
    ASSERT_TRUE(set.Save());
}

}  // namespace

TEST_F(ProfileSet, AFirstStartHasNoPlayersButAnIdentifier) {
    CPlayerProfileSet& set = GetPlayerProfileSet();
    EXPECT_EQ(set.GetProfileCount(), 0u);
    EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
    EXPECT_EQ(set.GetPlayerName(0), DString("{Nobody}"));
    EXPECT_NE(set.GetGuid(), 0u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PlayerFileBytes(), "");  // nothing is written until the first save

    // The identifier drawn in the first run is the one the file keeps.
    const std::uint32_t guid = set.GetGuid();
    // Adding a player saves the file by itself, so no Save call is needed before the restart.
    ASSERT_TRUE(set.AddPlayer("Ada"));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetGuid(), guid);
}

TEST_F(ProfileSet, EverythingSavedComesBackAfterARestart) {
    MakeTwoPlayers();
    ASSERT_TRUE(ShutDownPlayerProfileSet());

    // The first call after the shutdown reads the file into a new set, so nothing below can come
    // from memory left by the old run.
    CPlayerProfileSet& set = GetPlayerProfileSet();
    ASSERT_EQ(set.GetProfileCount(), 2u);
    EXPECT_EQ(set.GetCurrentPlayerIndex(), 0);
    const CPlayerProfile& ada = *set.GetProfile(0);
    EXPECT_EQ(ada.GetName(), DString("Ada"));
    // The variable was stored as "rank" and the level set as "Anubis"; both must be found under
    // another case after loading too.
    EXPECT_EQ(ada.GetVariable("RANK"), 3);
    EXPECT_EQ(ada.GetDifficulty(), Difficulty::kInsane);
    EXPECT_EQ(ada.GetCurrentPlayMode(), 1u);
    const CPlayerLevelStats* won = ada.FindLevelStats("anubis", 2);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->IsNotLocked());
    EXPECT_EQ(won->successes, 2u);
    EXPECT_EQ(won->bestWinScore, 4500u);
    // 61.5 has an exact binary form, so comparing for equality is sound if the file keeps the
    // value whole.
    EXPECT_EQ(won->bestWinTime, 61.5f);
    EXPECT_TRUE(ada.HasSuspendedGame(false));
    EXPECT_FALSE(ada.HasSuspendedGame(true));
    EXPECT_EQ(set.GetPlayerName(1), DString("Bert"));
    ASSERT_EQ(set.GetHighScoreCount(), 1u);
    EXPECT_EQ(set.GetHighScore(0)->score, 4500u);
}

TEST_F(ProfileSet, AStoredNoPlayerSelectsTheFirstWhenThereArePlayers) {
    MakeTwoPlayers();
    GetPlayerProfileSet().SetCurrentPlayer(2);  // past the end: no player
    EXPECT_EQ(GetPlayerProfileSet().GetCurrentPlayerIndex(), -1);
    ASSERT_TRUE(GetPlayerProfileSet().Save());
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetCurrentPlayerIndex(), 0);

    // The second call removes Bert: once Ada is gone he has moved from index 1 to index 0. With
    // the list empty, loading has no first player to select and the index stays -1.
    ASSERT_TRUE(GetPlayerProfileSet().DeletePlayer(0));
    ASSERT_TRUE(GetPlayerProfileSet().DeletePlayer(0));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetCurrentPlayerIndex(), -1);
}

TEST_F(ProfileSet, DeletingAPlayerKeepsTheCurrentOne) {
    CPlayerProfileSet& set = GetPlayerProfileSet();
    for (const char* name : {"Ada", "Bert", "Cleo"})
        ASSERT_TRUE(set.AddPlayer(name));
    // Ada, Bert and Cleo hold indices 0, 1 and 2, so Cleo is current.
    set.SetCurrentPlayer(2);

    // Cleo moves from index 2 to 1, and the current index has to move with her. Left at 2 it would
    // point past the two remaining players.
    ASSERT_TRUE(set.DeletePlayer(0));  // an earlier player
    EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Cleo"));
    ASSERT_TRUE(set.DeletePlayer(1));  // the current one
    EXPECT_EQ(set.GetCurrentPlayerIndex(), -1);
    set.SetCurrentPlayer(0);
    ASSERT_TRUE(set.DeletePlayer(5));  // nobody: nothing changes, but the file is saved
    EXPECT_EQ(GetCurrentPlayerProfile()->GetName(), DString("Bert"));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 1u);
}

TEST_F(ProfileSet, AFileCutOffAtAnyLengthIsSetAsideWholeAndTheGameStarts) {
    MakeTwoPlayers();
    Restart();
    // The bytes are taken after the restart, and each round below plants a prefix of them.
    const std::string whole = PlayerFileBytes();
    ASSERT_GT(whole.size(), 20u);

    // Length 0 is included: an empty file counts as damaged, while a missing one is an ordinary
    // first start without a message. The full length is left out because that file is valid.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        (void)platform::DeleteFile("Player (damaged 0).dat");
        WritePlayerFile(whole.substr(0, length));
        // Cleared in each round, so the check below proves exactly one report for this length.
        messages.clear();
        // The cut file is already in place when the old run ends, so that end must not write over
        // it; the set-aside copy is compared byte for byte to prove this.
        Restart();

        CPlayerProfileSet& set = GetPlayerProfileSet();
        EXPECT_EQ(set.GetProfileCount(), 0u);
        // The delete at the top of the round frees this name, so the expected number stays 0 for
        // every length.
        EXPECT_EQ(set.GetSetAsideFileName(), DString("Player (damaged 0).dat"));
        EXPECT_EQ(fixtures::ReadGameFile("Player (damaged 0).dat"), whole.substr(0, length));
        EXPECT_EQ(messages, std::vector<std::string>{"Player File Damaged"});
        EXPECT_FALSE(platform::Exists("Player.dat"));
    }
    // A new start then saves normally beside the damaged file.
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Cleo"));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetPlayerName(0), DString("Cleo"));
}

TEST_F(ProfileSet, ATextCutOffInsideAWholeContainerIsRefusedToo) {
    MakeTwoPlayers();
    ASSERT_TRUE(ShutDownPlayerProfileSet());
    const std::string text = PlayerFileText();
    ASSERT_FALSE(text.empty());
    // Visits each newline except the last. For "a\nb\n" the first cut is at 1, and the newline at
    // 3 ends the loop because 3 + 1 equals the size. The loop therefore needs a text that ends in
    // a newline.
    for (std::size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
        SCOPED_TRACE(text.substr(0, end));
        (void)platform::DeleteFile("Player (damaged 0).dat");
        // The cut keeps its newline and is packed again as a complete file, so only the unfinished
        // text can give the damage away.
        WritePlayerFileText(text.substr(0, end + 1));
        Restart();
        EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 0u);
        EXPECT_TRUE(platform::Exists("Player (damaged 0).dat"));
    }
}

TEST_F(ProfileSet, UnknownNamesDefaultTheirValueAndMissingSetsKeepTheirName) {
    // Unknown names stand in four places: a lock state, a difficulty, a class inside one suspended
    // game, and a play mode. None of them may make the whole file count as damaged.
    WritePlayerFileText(
        "CPlayerProfileSet\n{\nPlayer List=Array\n{\nPlayer=CPlayerProfile\n{\nName=Ada\n"
        "Level Stat List=Array\n{\nLevel Stats=CPlayerLevelStats\n{\nLevel Set Name=Gone\n"
        "Level Within Set=1\nLocked=Ajar\nSuccesses=3\n}\n}\n"
        "Difficulty=Nightmare\n"
        "Suspended Game Corvane=CSuspendedGame\n{\nSuspended Level=CLevelInProgress\n{\n"
        "Shape On System Mouse=CNoSuchPiece\n{\n}\n}\n}\n"
        "Suspended Game User Made=CSuspendedGame\n{\nSuspended Level=CLevelInProgress\n{\n"
        "Current Level Score=120\n}\n}\n"
        "Current Play Mode=Not Installed\n}\n}\nCurrent Player=0\n}\n");
    CPlayerProfileSet& set = GetPlayerProfileSet();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(set.GetProfileCount(), 1u);
    const CPlayerProfile& ada = *set.GetProfile(0);
    EXPECT_EQ(ada.GetDifficulty(), Difficulty::kNormal);
    const CPlayerLevelStats* stats = ada.FindLevelStats("Gone", 1);
    ASSERT_NE(stats, nullptr);
    // This value follows the unknown lock state in the text, so reading must go on after the bad
    // line.
    EXPECT_EQ(stats->successes, 3u);
    EXPECT_EQ(stats->locked, static_cast<ListIndex>(LockState::kUndefined));
    EXPECT_TRUE(stats->IsNotLocked());  // "Undefined" counts as open
    // Only the suspended game with the fault is dropped.
    EXPECT_FALSE(ada.HasSuspendedGame(false));
    ASSERT_TRUE(ada.HasSuspendedGame(true));
    EXPECT_EQ(ada.GetSuspendedGame(true)->GetSuspendedLevel()->currentLevelScore, 120);
    // The index falls back to 0 while the name is kept beside it, so the choice is not lost.
    EXPECT_EQ(ada.GetCurrentPlayMode(), 0u);
    EXPECT_EQ(ada.GetCurrentPlayModeName(), DString("Not Installed"));

    // Ending the run must leave the unresolved names in the file instead of replacing them with
    // the defaults used in memory.
    ASSERT_TRUE(ShutDownPlayerProfileSet());
    EXPECT_NE(PlayerFileText().find("Level Set Name=Gone"), std::string::npos);
    EXPECT_NE(PlayerFileText().find("Current Play Mode=Not Installed"), std::string::npos);
}

TEST_F(ProfileSet, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    WritePlayerFile("not a player file");
    // A dangling link takes the set-aside name, which the move may not replace.
    ASSERT_EQ(symlink("nowhere", fixtures::GetGamePath("Player (damaged 0).dat").c_str()), 0);
    CPlayerProfileSet& set = GetPlayerProfileSet();
    // The damaged file could not be moved away, so it is still at the path a save would write to.
    // Blocking saves is what preserves it.
    EXPECT_TRUE(set.IsSavingBlocked());
    EXPECT_EQ(messages, std::vector<std::string>{"Player File Damaged"});

    EXPECT_FALSE(set.AddPlayer("Ada"));
    // A blocked save makes the shutdown report failure, unlike saving that was disabled on
    // purpose, where the shutdown succeeds.
    EXPECT_FALSE(ShutDownPlayerProfileSet());
    EXPECT_EQ(PlayerFileBytes(), "not a player file");
}

TEST_F(ProfileSet, AFailingWriteKeepsTheOldFileAndSaysSo) {
    MakeTwoPlayers();
    const std::string before = PlayerFileBytes();
    GetCurrentPlayerProfile()->SetVariable("rank", 4);
    fixtures::FileSizeLimit fullDisk(16);
    ASSERT_TRUE(fullDisk.IsSet());
    // Both results are kept and checked after the limit is lifted, so no expectation runs while
    // writes are failing.
    const bool first = GetPlayerProfileSet().Save();
    const bool second = GetPlayerProfileSet().SaveAtExit();
    fullDisk.Lift();

    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(PlayerFileBytes(), before);
    EXPECT_EQ(messages, std::vector<std::string>{"Player File Not Saved"});  // once
    // The failed saves left the new rank in memory, so an ordinary save can still write it.
    ASSERT_TRUE(GetPlayerProfileSet().Save());
    Restart();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("rank"), 4);
}

TEST_F(ProfileSet, ABackgroundSaveWritesWhatASaveWritesBeforeTheNextReadOrTheEnd) {
    MakeTwoPlayers();
    CPlayerProfileSet& set = GetPlayerProfileSet();
    GetCurrentPlayerProfile()->SetVariable("rank", 5);
    // This save on the frame, with rank 5, gives the reference bytes for the background writes
    // below.
    ASSERT_TRUE(set.Save());
    const std::string saved = PlayerFileBytes();

    // Snapshots taken one after the other: the file ends as the last one, byte for byte as the
    // save on the frame writes it, and a read at once finds it so.
    GetCurrentPlayerProfile()->SetVariable("rank", 9);
    ASSERT_TRUE(set.SaveInBackground());
    GetCurrentPlayerProfile()->SetVariable("rank", 5);
    ASSERT_TRUE(set.SaveInBackground());
    GetCurrentPlayerProfile()->SetVariable("rank", 6);  // after the snapshot: not written
    // Load has to wait for both pending writes before reading. It then replaces the unsaved 6 with
    // the 5 of the second snapshot; reading too early could give the first snapshot's 9.
    set.Load();
    EXPECT_EQ(PlayerFileBytes(), saved);
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("rank"), 5);

    // The end of the set waits for the write it was handed.
    GetCurrentPlayerProfile()->SetVariable("rank", 7);
    ASSERT_TRUE(set.SaveInBackground());
    Restart();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("rank"), 7);
    EXPECT_TRUE(messages.empty());

    GetPlayerProfileSet().DisableSaving();
    EXPECT_FALSE(GetPlayerProfileSet().SaveInBackground());
}

TEST_F(ProfileSet, AFailingBackgroundWriteKeepsTheOldFileAndSaysSoOnce) {
    MakeTwoPlayers();
    const std::string before = PlayerFileBytes();
    GetCurrentPlayerProfile()->SetVariable("rank", 4);
    {
        fixtures::FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.IsSet());
        // True means only that the snapshot was handed over; the failure of the write shows later.
        EXPECT_TRUE(GetPlayerProfileSet().SaveInBackground());  // handed over
        EXPECT_TRUE(GetPlayerProfileSet().SaveInBackground());
        EXPECT_FALSE(GetPlayerProfileSet().Save());  // waits for both, then fails itself
        fullDisk.Lift();
    }
    EXPECT_EQ(PlayerFileBytes(), before);
    // Three writes failed, two in the background and one on the frame, yet the player is told
    // once.
    EXPECT_EQ(messages, std::vector<std::string>{"Player File Not Saved"});
    // The next write that succeeds holds the progress.
    ASSERT_TRUE(GetPlayerProfileSet().SaveInBackground());
    // Asking for a failure report after a successful write must add nothing, so the count below
    // stays at 1.
    ReportPlayerFileWriteFailure();
    Restart();
    EXPECT_EQ(GetCurrentPlayerProfile()->GetVariable("rank"), 4);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ProfileSet, AReadOnlyFileIsMadeWritableAndSaved) {
    MakeTwoPlayers();
    ASSERT_TRUE(platform::SetReadOnly("Player.dat", true));
    // The save inside AddPlayer has to clear the read-only flag, and the flag stays cleared
    // afterwards.
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Cleo"));
    EXPECT_FALSE(platform::IsReadOnly("Player.dat"));
    Restart();
    EXPECT_EQ(GetPlayerProfileSet().GetProfileCount(), 3u);
}

TEST_F(ProfileSet, WhileSavingIsDisabledTheFileStaysAsItWas) {
    MakeTwoPlayers();
    const std::string before = PlayerFileBytes();
    CPlayerProfileSet& set = GetPlayerProfileSet();
    set.DisableSaving();
    EXPECT_TRUE(set.IsSaveDisabled());
    EXPECT_FALSE(set.AddPlayer("Cleo"));
    // Skipping the write is what was asked for here, so the shutdown counts as a success.
    EXPECT_TRUE(ShutDownPlayerProfileSet());
    EXPECT_EQ(PlayerFileBytes(), before);
    EXPECT_FALSE(GetPlayerProfileSet().IsSaveDisabled());  // a new run saves again
    EXPECT_TRUE(messages.empty());
}
