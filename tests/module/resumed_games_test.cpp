// A game left at any moment of a level, by closing the game, comes back through the main menu's
// Continue as the level itself shows that moment: the gadgets it uses and no others, the board
// as it stood, and a win that is counted once, however often the game was left on the way.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_shell.h"
#include "app/shell_services.h"
#include "frames/frame.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/rules/game_manager.h"
#include "pixels/frame_pixels.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/prop.h"
#include "script/statement.h"
#include "support/game/test_player.h"
#include "support/module/shipped_game.h"
#include "support/player/player_fixture.h"
#include "support/script/script_fixtures.h"

namespace {

// "The Was Sceptre": the first level with a gadget, the trash can, and neither falcons nor the
// obelisk.
constexpr const char* kSet = "Anubis";
constexpr std::int32_t kLevel = 3;
constexpr const char* kGadgetProps[] = {"falcons", "trash can", "trash can basin", "obelisk",
                                        "hint eye"};
// Squares of the column right of the board that only a gadget draws on: the falcons' perch and
// its lights, the trash can and the obelisk's tower.
constexpr std::pair<IntPoint, int> kGadgetSquares[] = {
    {{745, 110}, 20}, {{745, 160}, 8}, {{745, 215}, 24}, {{745, 505}, 14}};
constexpr IRect kBoard{150, 50, 690, 527};
constexpr IntPoint kPointerAside{5, 5};  // over the belt's top, away from what is compared
constexpr int kSecondsToSettle = 3;      // placements flash and their scores float away
constexpr int kSecondsToWin = 60;

// What the screen shows of a moment of the level.
struct Shown {
    std::vector<bool> gadgetsShown;
    std::vector<bool> gadgetsDrawn;
    std::vector<std::uint32_t> board;
    std::vector<GlyphState> glyphs;
};

std::vector<std::uint32_t> ScreenColours(const IRect& area) {
    std::vector<std::uint32_t> colours;
    CFrame* screen = GetShellScreen().Lock();
    for (int y = area.top; screen != nullptr && y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            ColorValue colour;
            if (screen->GetPixelColor(x, y, colour))
                colours.push_back(colour.GetPixel32() & 0xFFFFFF);
        }
    GetShellScreen().Unlock();
    return colours;
}

// The lines of the first element that begins with the line (its class line, its braces and what
// lies between), the line before it and the rest; empty lines when there is no such element.
struct Element {
    std::string before, lines, after;
};
Element FindElement(const std::string& text, const std::string& line) {
    const std::size_t start = text.find(line);
    if (start == std::string::npos)
        return {text, "", ""};
    std::size_t end = text.find('{', start);
    for (int depth = 0; end != std::string::npos; ++end) {
        depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
        if (depth == 0)
            break;
    }
    end = text.find('\n', end) + 1;
    const std::size_t from = text.rfind('\n', start) + 1;
    return {text.substr(0, from), text.substr(from, end - from), text.substr(end)};
}

class ResumedGames : public fixtures::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer(DString("Tester")));
    }

    static std::uint32_t Wins() {
        return GetCurrentPlayerProfile()
            ->GetLevelStats(DString(kSet), static_cast<std::uint32_t>(kLevel))
            .successes;
    }
    Shown Now() {
        MoveTo(kPointerAside);
        Frames(kFramesToSettle);
        Shown shown;
        for (const char* name : kGadgetProps) {
            const CProp* prop = Find(name);
            shown.gadgetsShown.push_back(prop != nullptr && !prop->IsHidden());
        }
        for (auto [centre, half] : kGadgetSquares)
            shown.gadgetsDrawn.push_back(!DrawnOverTheWall(centre, half).empty());
        shown.board = ScreenColours(kBoard);
        for (const auto& status : GetLevelInProgress().glyphStatus)
            shown.glyphs.push_back(status->GetState());
        return shown;
    }
    // The window closed, the game started anew, and Continue on the main menu; false when no
    // game waited to be continued.
    bool CloseAndContinue() {
        RestartGame();
        Frames(kFramesToSettle);
        EXPECT_EQ(TopName(), "MenuMain");
        if (!GetCurrentPlayerProfile()->HasSuspendedGame(false))
            return false;
        ClickOn("Continue");
        EXPECT_EQ(TopName(), "PlayGame");
        return true;
    }
};

}  // namespace

TEST_F(ResumedGames, AGameLeftAtAnyMomentComesBackAsTheLevelShowsItAndItsWinCountsOnce) {
    struct Moment {
        const char* name;
        std::function<void()> reach;
        bool boardAsItStood;  // a reveal starts again from its beginning
    };
    const Moment moments[] = {
        {"the start", [this] { Frames(kFramesPerSecond); }, true},
        {"mid-play",
         [this] {
             fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
             ASSERT_TRUE(player.PlayUntil([&] { return player.GetPiecesPlaced() >= 3; }, 120))
                 << player.Failure();
             Frames(kSecondsToSettle * kFramesPerSecond);
         },
         true},
        {"the reveal",
         [this] {
             Run("CStatementCheatForceGlyphComplete\n{\n}\n");
             Frames(kFramesPerSecond);
             ASSERT_EQ(GetGlyphStatus(0)->GetState(), GlyphState::kTransition);
         },
         false},
        {"the words",
         [this] {
             Run("CStatementCheatForceGlyphComplete\n{\n}\n");
             for (int frame = 0; frame < kSecondsToWin * kFramesPerSecond &&
                                 GetGlyphStatus(0)->GetState() != GlyphState::kRevealWords;
                  ++frame)
                 Frame();
             ASSERT_EQ(GetGlyphStatus(0)->GetState(), GlyphState::kRevealWords);
         },
         false},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const std::uint32_t wins = Wins();
        ASSERT_NO_FATAL_FAILURE(PlayLevel(kSet, kLevel));
        ASSERT_NO_FATAL_FAILURE(moment.reach());
        const Shown before = Now();
        ASSERT_TRUE(CloseAndContinue());
        const Shown after = Now();
        EXPECT_EQ(after.gadgetsShown, before.gadgetsShown);
        EXPECT_EQ(after.gadgetsDrawn, before.gadgetsDrawn);
        if (moment.boardAsItStood) {
            EXPECT_TRUE(after.board == before.board) << "the board differs";
        }
        EXPECT_EQ(after.glyphs, before.glyphs);
        WriteScreenPicture(std::string("resumed at ") + moment.name);

        // Played on to the end, the level is won once.
        if (IsGlyphInPlay(0))
            Run("CStatementCheatForceGlyphComplete\n{\n}\n");
        ASSERT_TRUE(FramesUntilTop("LevelWon", kSecondsToWin));
        EXPECT_EQ(Wins(), wins + 1);
        // Left on the won screen, the level is done: nothing waits to be continued, and no win
        // is added.
        EXPECT_FALSE(CloseAndContinue());
        EXPECT_EQ(Wins(), wins + 1);
    }
}

// A suspended game whose board does not hold one record of each kind for every glyph of its
// level, or lies beyond any board, as a hand-edited player file may, is not put into play:
// Continue starts that level afresh, and the game goes on.
TEST_F(ResumedGames, ABoardThatDoesNotFitItsLevelIsNotResumed) {
    using Damage = std::function<std::string(const std::string&)>;
    std::vector<std::pair<std::string, Damage>> damages;
    for (const char* line :
         {"Status=CGlyphStatus", "Primitive=CGameBoardOpenPrimitives",
          "Primitive=CGameBoardClosedPrimitives", "Shape=CGameBoardPlacedShapes"})
        for (int copies : {0, 2})
            damages.emplace_back(std::to_string(copies) + " of " + line,
                                 [line, copies](const std::string& text) {
                                     const Element element = FindElement(text, line);
                                     std::string lines;
                                     for (int i = 0; i < copies; ++i)
                                         lines += element.lines;
                                     return element.before + lines + element.after;
                                 });
    // A value written last in its block is the one read.
    const auto withLastLine = [](const std::string& text, const char* block, const char* line) {
        const Element element = FindElement(text, block);
        const std::size_t closing = element.lines.rfind('\n', element.lines.size() - 2) + 1;
        return element.before + element.lines.substr(0, closing) + line + "\n" +
               element.lines.substr(closing) + element.after;
    };
    damages.emplace_back("a scroll beyond any board", [=](const std::string& text) {
        return withLastLine(text, "Suspended Level=CLevelInProgress",
                            "Vertical Scroll=-2147483648");
    });
    damages.emplace_back("a glyph beyond any board", [=](const std::string& text) {
        return withLastLine(text, "Status=CGlyphStatus", "Position=0,2147483647");
    });
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(PlayLevel(kSet, kLevel));
        Frames(kFramesPerSecond);
        DeleteApplication();
        const std::string text = fixtures::ReadPlayerFileText();
        const std::string damaged = damage(text);
        ASSERT_NE(damaged, text);
        fixtures::WritePlayerFileText(damaged);
        StartGame();
        Frames(kFramesToSettle);
        ASSERT_TRUE(GetCurrentPlayerProfile()->HasSuspendedGame(false));
        ClickOn("Continue");
        Frames(kFramesPerSecond);
        ASSERT_EQ(TopName(), "PlayGame");

        CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(CurrentLevelName(), std::string(kSet) + " " + std::to_string(kLevel));
        EXPECT_EQ(GetLevelInProgress().glyphStatus.Count(), level->GetGlyphCount());
        EXPECT_EQ(GetLevelInProgress().verticalScroll, 0);
        EXPECT_TRUE(IsGlyphInPlay(0));
        EXPECT_EQ(GetOpenPrimitiveCount(0), level->GetGlyph(0)->GetPrimitiveCount());
        EXPECT_FALSE(GetCurrentPlayerProfile()->HasSuspendedGame(false));
    }
}
