// Every screen of the shipped game as a player meets it, one picture each: the menus reached as
// their buttons reach them, the play screen with a level chosen, its overlays pushed over it, the
// map, the level sets and the two endings, and a glyph of the first level as its burn reveals it.
// Each must come up on top and draw; `scripts/screen-sheet` keeps the pictures and lays them out
// on one sheet for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/board/board_records.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "script/statement.h"
#include "support/module/shipped_game.h"
#include "support/script/script_fixtures.h"

namespace {

class ScreenSheet : public fixtures::ShippedGameTest {
protected:
    static void Run(const std::string& text) {
        std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
        ASSERT_NE(statement, nullptr) << text;
        CStatement::ExecuteImmediately(statement.get(), nullptr, 0);
    }
    // The statement and the name of its property that names the screen.
    void Show(const char* statement, const char* property, const char* layout) {
        Run(std::string(statement) + "\n{\n" + property + "=" + layout + "\n}\n");
        Frames(kFramesToSettle);
        EXPECT_EQ(TopName(), layout);
        EXPECT_FALSE(WriteScreenPicture(std::string("screen ") + layout).empty()) << layout;
    }
};

TEST_F(ScreenSheet, EveryMenuAndPlayScreenComesUpAndDraws) {
    StartGame();
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    GetCurrentPlayerProfile()->GetLevelStats(DString("Anubis"), 0).Unlock();
    // The credits roll up into their window.
    Show("CStatementGotoPlayfieldLayout", "Playfield", "MenuCredits");
    Frames(kFramesPerSecond * 4);
    EXPECT_FALSE(WriteScreenPicture("screen MenuCredits rolling").empty());
    for (const char* menu : {"MenuMain", "MenuNewPlayer", "MenuOptions", "MenuGameOptions",
                             "MenuMice", "MenuRanks", "MenuPlayers"})
        Show("CStatementGotoPlayfieldLayout", "Playfield", menu);
    // Delete asks over the players' list.
    Show("CStatementPushPlayfieldLayout", "Playfield To Push", "MenuDeletePlayer");
    Run("CStatementSelectLevelForPlay\n{\n}\n");
    Show("CStatementGotoPlayfieldLayout", "Playfield", "PlayGame");
    for (const char* overlay : {"PauseGame", "LevelWon", "LevelLost"}) {
        Show("CStatementPushPlayfieldLayout", "Playfield To Push", overlay);
        Run("CStatementPopPlayfieldLayout\n{\n}\n");
        Frames(kFramesToSettle);
    }
}

// The first level's glyph, filled at once, burns into its picture over the board.
TEST_F(ScreenSheet, AFilledGlyphBurnsIntoItsPicture) {
    constexpr int kFramesIntoTheBurn = 40;
    StartGame();
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    Run("CStatementSelectLevelForPlay\n{\n}\n");
    Show("CStatementGotoPlayfieldLayout", "Playfield", "PlayGame");
    CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
    ASSERT_NE(level, nullptr);
    level->ForceCompleteGlyphs(false);
    for (int frame = 0; frame < kFramesPerSecond * 5 && !level->IsGlyphTransitionActive(); ++frame)
        Frame();
    ASSERT_TRUE(level->IsGlyphTransitionActive()) << "the glyph never began to burn";
    Frames(kFramesIntoTheBurn);
    EXPECT_TRUE(level->IsGlyphTransitionActive());
    EXPECT_FALSE(WriteScreenPicture("screen PlayGame burning").empty());
}

TEST_F(ScreenSheet, TheMapTheLevelSetsAndTheEndingsComeUpAndDraw) {
    StartGame();
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Nefertari")));
    GetCurrentPlayerProfile()->GetLevelStats(DString("Anubis"), 0).Unlock();
    Run("CStatementSelectLevelForPlay\n{\n}\n");
    for (const char* menu : {"MenuMap", "MenuLevelSets"})
        Show("CStatementGotoPlayfieldLayout", "Playfield", menu);
    // The endings come over the won screen of a set's last level.
    Show("CStatementGotoPlayfieldLayout", "Playfield", "PlayGame");
    Show("CStatementPushPlayfieldLayout", "Playfield To Push", "LevelWon");
    for (const char* ending : {"EndingTutankhamun", "EndingBonus"}) {
        Show("CStatementPushPlayfieldLayout", "Playfield To Push", ending);
        Run("CStatementPopPlayfieldLayout\n{\n}\n");
        Frames(kFramesToSettle);
    }
}

}  // namespace
