/*
 * Runs the campaign's level choice, unlocking, suspended games and text expressions against level
 * set files and a real player profile. The fixture writes the files, loads the sets, installs
 * hooks that route game variables to the current player, and adds a player whose main sets are
 * open at their first level. Tests then move play by running statements or by setting the current
 * set and level directly, and read the outcome from the game manager, the profile or an
 * expression's text. The manager, level sets and level in progress are shared globals, so teardown
 * resets them, and Restart stands for ending and reopening the program.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_primitive.h"
#include "game/board/play_hooks.h"
#include "game/board/wrapped_prop_on_conveyor.h"
#include "game/rules/game_flow_expressions.h"
#include "game/rules/game_flow_statements.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_manager_hooks.h"
#include "game/rules/parvel_data.h"
#include "game/rules/rank_statements.h"
#include "game/rules/suspended_games.h"
#include "objects/reflection/property.h"
#include "player/level_in_progress.h"
#include "player/owned_arrays.h"
#include "player/player_profile_set.h"
#include "player/suspended_game.h"
#include "script/script_context.h"
#include "support/game/play_content.h"
#include "support/game_folder.h"
#include "support/player/player_fixture.h"
#include "support/script/script_fixtures.h"

namespace {

// The game's variables are the current player's, and the current set is the game manager's.
class PlayerPlayHooks final : public PlayHooks {
public:
    bool HasCurrentPlayer() override { return GetCurrentPlayerProfile() != nullptr; }
    std::int32_t GetPlayerVariable(const char* name) override {
        return GetCurrentPlayerVariable(name);
    }
    void SetPlayerVariable(const char* name, std::int32_t value) override {
        SetCurrentPlayerVariable(name, value);
    }
    std::int32_t GetCurrentLevelSetIndex() override {
        return CParvelGameManager::Get().GetCurrentLevelSetIndex();
    }
};

// The game manager's counterpart of the hooks above. It also supplies the list of level sets, so
// that an index from Find and the manager's current index refer to the same list.
class PlayerManagerHooks final : public GameManagerHooks {
public:
    VirtualArray& GetLevelSetList() override { return GetLevelSetManager(); }
    bool HasCurrentPlayer() override { return GetCurrentPlayerProfile() != nullptr; }
    std::int32_t GetPlayerVariable(const char* name) override {
        return GetCurrentPlayerVariable(name);
    }
    void SetPlayerVariable(const char* name, std::int32_t value) override {
        SetCurrentPlayerVariable(name, value);
    }
};

// The campaign's sets: three main sets of three levels, three later sets of one, each with its
// closing entry, and a player's own set of two levels.
void WriteCampaign() {
    // An ASSERT inside this lambda leaves only the lambda, so after a failed write the remaining
    // sets are still written and the test is marked as failed.
    const auto write = [](const std::string& folder, const char* className, const char* name,
                          int levels) {
        std::vector<std::string> names;
        // The bound is inclusive to add the closing entry: with levels = 3 the names run from
        // "Anubis 0" to "Anubis 3", and index 3 is the closing one.
        for (int i = 0; i <= levels; ++i)
            names.push_back(std::string(name) + " " + std::to_string(i));
        ASSERT_TRUE(fixtures::WriteGameFile(folder + "/" + name + "." + LevelSetManager::kTypeName,
                                            fixtures::LevelSetText(className, name, names)));
    };
    for (const char* name : {"Anubis", "Isis", "Ra"})
        write(LevelSetManager::kFolder, "CPropParvelLevelSet", name, 3);
    for (const char* name : {"Tutankhamun", "Bonus1", "Bonus2"})
        write(LevelSetManager::kFolder, "CPropParvelLevelSet", name, 1);
    // This set lies outside the built-in folder, and tests look it up by its path,
    // "./Levels/Mine", not by the bare name.
    write("Levels", "CPropParvelLevelSetUserMade", "Mine", 2);
}

// A nested number expression as text. It ends in a newline so that a closing brace can follow
// directly.
std::string Number(int value) {
    return "CExpressionNumber\n{\nValue=" + std::to_string(value) + "\n}\n";
}

// The value's text, or "(empty)" when the expression left the value alone.
std::string TextOf(const std::string& expression) {
    std::unique_ptr<CExpression> read = fixtures::ReadAs<CExpression>(expression);
    // Text that does not parse fails the test here, so the empty string returned cannot pass for a
    // genuine empty answer.
    if (read == nullptr) {
        ADD_FAILURE() << "does not read: " << expression;
        return {};
    }
    CExpressionValue value;
    ScriptContext context;
    read->Evaluate(context, value);
    // A value still of the default type was never stored. Keeping that apart from an empty string
    // lets tests tell "no answer" from "an answer of nothing".
    return value.GetType() == ExpressionValueType{} ? "(empty)" : value.GetString().CStr();
}

class GameFlow : public fixtures::PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        fixtures::WritePlayContent();
        WriteCampaign();
        // The files must exist by now, because the sets are read from the folders here.
        GetLevelSetManager().LoadAllLevelSets();
        // The play hooks are handed over by ownership and the former ones kept for TearDown; the
        // two hook objects below are passed by address.
        m_PreviousPlay = SetPlayHooks(std::make_unique<PlayerPlayHooks>());
        SetGameManagerHooks(&m_Manager);
        SetPlayerGameHooks(&m_Players);
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
        // Tests that call Restart fetch the current profile again afterwards instead of using this
        // pointer.
        player = GetCurrentPlayerProfile();
        for (const char* name : {"Anubis", "Isis", "Ra"})
            player->GetLevelStats(DString(name), 0).Unlock();
    }
    void TearDown() override {
        // The player hooks return to the base fixture's object and the manager hooks to none,
        // because the ones in use are members of this fixture and end with it.
        SetPlayerGameHooks(&game);
        SetGameManagerHooks(nullptr);
        (void)SetPlayHooks(std::move(m_PreviousPlay));
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        GetLevelSetManager().ClearEntries();
        PlayerDataTest::TearDown();
    }

    static std::int32_t IndexOf(const char* name) { return GetLevelSetManager().Find(name); }
    // The current set's name and level, as "Isis 2".
    static std::string Current() {
        const std::int32_t set = CParvelGameManager::Get().GetCurrentLevelSetIndex();
        CPropParvelLevelSet* levels =
            GetLevelSetManager().GetByIndex(static_cast<std::uint32_t>(set));
        // Needs a valid current set: neither the index nor the pointer is checked before use.
        return std::string(GetLevelSetManager().GetName(static_cast<std::uint32_t>(set))) + " " +
               std::to_string(levels->GetCurrentLevelIndex());
    }
    template <typename Statement>
    static void Run() {
        // Runs a statement with its default properties, as a script would: Begin, then Execute.
        // One Execute must finish it, so a statement that waits over several steps would fail
        // here.
        Statement statement;
        statement.ResetToDefaults();
        ScriptContext context;
        statement.Begin();
        statement.Execute(context);
        EXPECT_TRUE(statement.IsFinished());
    }
    // The manager holds which set is current, while each set holds its own level index, so both
    // are written. Nothing is unlocked or checked, which lets tests stand on a closing entry.
    void PlayAt(const char* set, std::int32_t level) {
        CParvelGameManager::Get().SetCurrentLevelSetIndex(IndexOf(set));
        GetLevelSetManager()
            .GetByIndex(static_cast<std::uint32_t>(IndexOf(set)))
            ->SetCurrentLevelIndex(level);
    }

    PlayerManagerHooks m_Manager;
    GamePlayerHooks m_Players;
    CPlayerProfile* player = nullptr;

private:
    std::unique_ptr<PlayHooks> m_PreviousPlay;
};

TEST_F(GameFlow, WinsLeadThroughTheMainSetsInBinsAndThenTheLaterSets) {
    std::vector<std::string> played;
    // Twelve wins cover every playable level once: three main sets of three make nine, and three
    // later sets of one make three.
    for (int win = 0; win < 12; ++win) {
        Run<CStatementSelectLevelForPlay>();
        played.push_back(Current());
        // What the won screen does.
        Run<CStatementIncreaseRankIfNextLevelIsLocked>();
        // Comes after the rank statement, whose condition concerns the next level still being
        // locked; unlocking first would change what it sees.
        Run<CStatementUnlockNextLevel>();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Anubis 0", "Anubis 1", "Anubis 2", "Isis 0",
                                                "Isis 1", "Isis 2", "Ra 0", "Ra 1", "Ra 2",
                                                "Tutankhamun 0", "Bonus1 0", "Bonus2 0"}));
    // A won level unlocks the next, and the closing entries mark the sets finished.
    EXPECT_FALSE(player->GetLevelStats(DString("Ra"), 3).IsLocked());
    // "Bonus2" has its only playable level at 0, so index 1 is its closing entry, as index 3 is
    // for "Ra".
    EXPECT_FALSE(player->GetLevelStats(DString("Bonus2"), 1).IsLocked());
    // With everything finished the last played level of "Bonus2" comes again.
    Run<CStatementSelectLevelForPlay>();
    EXPECT_EQ(Current(), "Bonus2 0");
    // The unlocks were saved.
    Restart();
    EXPECT_FALSE(GetCurrentPlayerProfile()->GetLevelStats(DString("Tutankhamun"), 1).IsLocked());
}

TEST_F(GameFlow, ABinSizeOfNothingCountsAsOne) {
    CParvelData& data = GetCommonParvelData();
    const Property* perBin = data.GetClass()->FindProperty("Num Levels Per Bin");
    ASSERT_NE(perBin, nullptr);
    perBin->SetValueFromText(&data, "0", nullptr);
    // The data keeps the zero as it is, so treating it as one is left to the level selection.
    ASSERT_EQ(data.GetNumLevelsPerBin(), 0);
    // Bins of one: each main set in turn, a level at a time.
    std::vector<std::string> played;
    // With bins of one, "Anubis 0" fills its bin, then "Isis 0" and "Ra 0" fill theirs, and the
    // fourth win comes round to "Anubis 1".
    for (int win = 0; win < 4; ++win) {
        Run<CStatementSelectLevelForPlay>();
        played.push_back(Current());
        Run<CStatementUnlockNextLevel>();
    }
    // The data object is shared by the whole program, so the bin size of three is put back for the
    // tests that follow.
    perBin->SetValueFromText(&data, "3", nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"Anubis 0", "Isis 0", "Ra 0", "Anubis 1"}));
}

TEST_F(GameFlow, ASuspendedGameComesBackWithItsBoardBeltAndScore) {
    PlayAt("Isis", 1);
    // The level has the one glyph whose records the board holds.
    GetLevelSetManager().GetByName("Isis")->GetLevel(1)->SetRecentlyEditedGlyph(0);
    CLevelInProgress& live = GetLevelInProgress();
    live.currentLevelScore = 1234;
    // One open primitive goes into the glyph's records, so that the resumed board has something to
    // count besides an empty list.
    auto open = std::make_unique<CGameBoardOpenPrimitives>();
    open->Append(std::make_unique<CParvelPrimitive>());
    live.AppendGlyphRecords(std::move(open), std::make_unique<CGameBoardClosedPrimitives>(),
                            std::make_unique<CGlyphStatus>(),
                            std::make_unique<CGameBoardPlacedShapes>());
    auto onBelt = std::make_unique<CWrappedPropOnConveyor>();
    onBelt->SetWrappedObject(std::make_unique<CProp>());
    (void)player_arrays::Append(live, "Conveyor", std::move(onBelt));

    player->SuspendCurrentGame();
    // The flag picks the slot: false for a game in a built-in set, true for one in the player's
    // own set.
    ASSERT_TRUE(player->HasSuspendedGame(false));
    EXPECT_FALSE(player->HasSuspendedGame(true));

    // Play goes on elsewhere, the program ends and starts again.
    live.currentLevelScore = 0;
    // Score, primitives and current level are all changed before the restart, so the values
    // checked below have to come from the suspended game.
    live.DeleteAllOpenPrimitives();
    PlayAt("Anubis", 0);
    Restart();
    CPlayerProfile* again = GetCurrentPlayerProfile();
    ASSERT_TRUE(again->ResumeSuspendedGame(false));
    EXPECT_EQ(Current(), "Isis 1");
    EXPECT_EQ(live.currentLevelScore, 1234);
    // Stops the test unless there is exactly one record, since the next line indexes it.
    ASSERT_EQ(live.openPerGlyph.Count(), 1u);
    EXPECT_EQ(live.openPerGlyph[0]->Primitives().Count(), 1u);
    EXPECT_EQ(live.conveyor.Count(), 1u);
    // Resuming leaves the slot filled.
    EXPECT_TRUE(again->HasSuspendedGame(false));
}

TEST_F(GameFlow, APlayersOwnGameHasItsSlotAndIsSavedAtShutDown) {
    PlayAt("Ra", 2);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
    EXPECT_TRUE(SuspendGameAtShutDown());
    EXPECT_FALSE(SuspendGameAtShutDown());  // the slot is full now
    // A player's own set: the built-in game in the other slot does not stop it.
    PlayAt("./Levels/Mine", 1);
    EXPECT_TRUE(SuspendGameAtShutDown());
    EXPECT_TRUE(player->HasSuspendedGame(true));
    // In the menus nothing is suspended.
    player->DeleteSuspendedGame(true);
    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    EXPECT_FALSE(SuspendGameAtShutDown());
}

TEST_F(GameFlow, GamesThatNameNoLevelOfTheirSetAreNotResumed) {
    // Each game is suspended at an index its set does have, 2 in "Mine" and 3 in "Isis". The
    // records are then altered to 9, beyond both sets.
    PlayAt("./Levels/Mine", 2);
    player->SuspendCurrentGame();
    PlayAt("Isis", 3);
    player->SuspendCurrentGame();
    // Both games name a level past the end once the player's set and "Isis" are shorter.
    for (bool userMade : {false, true})
        player->GetSuspendedGame(userMade)->GetSuspendedLevel()->levelStats.level = 9;
    (void)GetPlayerProfileSet().Save();
    // The altered records were saved just before, so the restart reads them back from the file,
    // where the first of the two checks takes place.
    Restart();
    CPlayerProfile* again = GetCurrentPlayerProfile();
    // The player's own game goes when the file is read; the built-in one stays but is refused.
    EXPECT_FALSE(again->HasSuspendedGame(true));
    ASSERT_TRUE(again->HasSuspendedGame(false));
    EXPECT_FALSE(again->ResumeSuspendedGame(false));
}

TEST_F(GameFlow, TheLastInSetQueryHoldsForTheLastPlayedLevelAndTheClosingEntry) {
    const char* last = "CExpressionIsCurrentLevelLastInSet\n{\n}\n";
    // "Anubis" has four entries, 0 to 3. The last played level is 2, one before the closing entry,
    // so the answer turns to "1" there and stays so at 3.
    const std::pair<std::int32_t, const char*> cases[] = {{0, "0"}, {1, "0"}, {2, "1"}, {3, "1"}};
    for (auto [level, answer] : cases) {
        PlayAt("Anubis", level);
        EXPECT_EQ(TextOf(last), answer) << level;
    }
    // A set of one entry has no last played level.
    PlayAt("Template", 0);
    // A bare comparison such as level + 2 >= count would give 0 + 2 >= 1 and answer yes, so a
    // single entry needs its own case.
    EXPECT_EQ(TextOf(last), "0");
}

TEST_F(GameFlow, GlyphNamesTellWhatIsMissing) {
    PlayAt("Isis", 1);
    CPropParvelLevelStyleSheet* level =
        GetLevelSetManager().GetByIndex(static_cast<std::uint32_t>(IndexOf("Isis")))->GetLevel(1);
    ASSERT_NE(level, nullptr);
    level->AddGlyph(
        fixtures::ReadAs<CPropParvelGlyphStyleSheet>("CPropParvelGlyphStyleSheet\n{\nName=\n}\n"));
    // With exactly one glyph, index 0 is the only valid one and index 1 is the first past the end.
    ASSERT_EQ(level->GetGlyphCount(), 1u);
    const auto name = [](const std::string& index) {
        return TextOf("CExpressionGetGlyphName\n{\n" + index + "}\n");
    };
    // A missing index and a negative one give the same message; an index at or past the count gets
    // a different one.
    EXPECT_EQ(name(""), "error: no puzzle index");
    EXPECT_EQ(name("Glyph Index=" + Number(-1)), "error: no puzzle index");
    EXPECT_EQ(name("Glyph Index=" + Number(1)), "error: bad puzzle index");
    EXPECT_EQ(name("Glyph Index=" + Number(0)), "<No Puzzle Name>");
    EXPECT_EQ(TextOf("CExpressionGetLevelName\n{\n}\n"), "Isis 1");
    EXPECT_EQ(TextOf("CExpressionGetLevelSetName\n{\n}\n"), "Isis");
    // The count includes the closing entry: three playable levels and one more.
    EXPECT_EQ(TextOf("CExpressionGetNumberOfLevels\n{\n}\n"), "4");
    EXPECT_EQ(TextOf("CExpressionGetCurrentEditingLevel\n{\n}\n"), "1");
    EXPECT_EQ(TextOf("CExpressionIsCurrentLevelSet\n{\nLevel Set=Isis\n}\n"), "1");
    EXPECT_EQ(TextOf("CExpressionIsCurrentLevelSet\n{\nLevel Set=Ra\n}\n"), "0");
    // Without a level prop the glyph count is left alone and the meta shapes are none.
    EXPECT_EQ(TextOf("CExpressionGetNumberOfGlyphs\n{\n}\n"), "(empty)");
    // Here a zero is stored, unlike the glyph count above, which stores nothing.
    EXPECT_EQ(TextOf("CExpressionGetNumberOfMetaShapesOnLevel\n{\n}\n"), "0");
    // Without a display no figure is completed.
    EXPECT_EQ(TextOf("CExpressionIsCurrentMetaShapeCompleted\n{\n}\n"), "0");
}

TEST_F(GameFlow, RevealTextsWaitForTheNextLevelToBeUnlocked) {
    const std::string reveal =
        "CExpressionGetRevealTextForLevelIfRevealed\n{\nLevel Set=Ra\nLevel Index In Set=" +
        Number(0) + "}\n";
    // Expects an empty string, not "(empty)": the expression does store an answer while the next
    // level is locked.
    EXPECT_EQ(TextOf(reveal), "");
    player->GetLevelStats(DString("Ra"), 1).Unlock();
    // A level without glyphs reveals nothing, even once it is won.
    EXPECT_EQ(TextOf(reveal), "");
    // The closing entry never reveals.
    EXPECT_EQ(TextOf("CExpressionGetRevealTextForLevelIfRevealed\n{\nLevel Set=Ra\n"
                     "Level Index In Set=" +
                     Number(3) + "}\n"),
              "");
}

TEST(GameFlowTexts, ARankTitleForTheThirdGenderIsPickled) {
    // Each "man", in any of these letter cases and even inside a word, becomes "Pickle"; a title
    // without one gets " Pickle" appended. So "Horseman" gives "Horse" + "Pickle", and an empty
    // title leaves just the suffix with its leading space.
    const std::pair<const char*, const char*> cases[] = {
        {"Horseman", "HorsePickle"},
        {"Scribe", "Scribe Pickle"},
        {"Man of the MAN", "Pickle of the Pickle"},
        {"", " Pickle"},
    };
    for (auto [title, pickled] : cases)
        EXPECT_STREQ(PickleTitle(DString(title)).CStr(), pickled) << title;
}

}  // namespace
