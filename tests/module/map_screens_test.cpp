// The shipped map, endings and level sets on the headless back end, driven with the mouse: the
// map's routes follow the player's progress and its falcon stands on the level about to be played,
// a lit stone chooses an opened level again with its wins, best time and best score and a locked
// one chooses nothing; the last level of "Tutankhamun" and the last bonus level each end on their
// own ending before the won screen; and a set the player made is chosen in the toolkit's window
// and played from the level sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/gui/button.h"
#include "app/gui/list_box.h"
#include "app/gui/screen_window.h"
#include "app/gui/tablet_theme.h"
#include "app/gui/window.h"
#include "app/shell_services.h"
#include "game/board/level_set.h"
#include "game/board/map_paths.h"
#include "game/board/parvel_level.h"
#include "game/board/select_level_set_window.h"
#include "game/rules/game_manager.h"
#include "player/player_level_stats.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/interface/button_prop.h"
#include "props/interface/text_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"

namespace {

constexpr int kSecondsForAScreen = 10;
constexpr int kSecondsForTheReveal = 60;

class MapScreens : public fixtures::ShippedGameTest {
protected:
    static CPlayerProfile& Player() {
        CPlayerProfile* player = GetCurrentPlayerProfile();
        EXPECT_NE(player, nullptr);
        return *player;
    }
    static CPlayerLevelStats& Stats(const char* set, std::uint32_t level) {
        return Player().GetLevelStats(DString(set), level);
    }
    // Opens every level of the set up to and with the one given.
    static void OpenUpTo(const char* set, std::uint32_t last) {
        for (std::uint32_t level = 0; level <= last; ++level)
            Stats(set, level).Unlock();
    }
    static std::uint32_t LevelCount(const char* set) {
        const CPropParvelLevelSet* found = GetLevelSetManager().GetByName(set);
        EXPECT_NE(found, nullptr) << set;
        return found != nullptr ? found->GetLevelCount() : 0;
    }
    static bool IsDisabled(const char* button) {
        const auto* found = dynamic_cast<const CPropButton*>(Find(button));
        EXPECT_NE(found, nullptr) << button;
        return found == nullptr || found->IsDisabled();
    }
    static std::uint32_t PieceShown(const char* route) {
        const auto* found = dynamic_cast<const CPropParvelMapPaths*>(Find(route));
        EXPECT_NE(found, nullptr) << route;
        return found != nullptr ? found->GetPathPieceIndex() : 0xFFFFFFFF;
    }
    // The texts the top screen shows now.
    static std::vector<std::string> TopTexts() {
        std::vector<std::string> texts;
        const CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
        for (std::uint32_t l = 0; layout != nullptr && l < layout->GetLayerCount(); ++l) {
            const CPlayfieldLayer* layer = layout->GetLayer(l);
            for (std::uint32_t p = 0; layer != nullptr && p < layer->GetPropCount(); ++p)
                if (const auto* text = dynamic_cast<const CPropText*>(layer->GetProp(p)))
                    texts.emplace_back(text->GetCurrentText().View());
        }
        return texts;
    }
    // Where the top screen shows the text; an empty rectangle when it does not.
    static IRect BoundsOfText(const std::string& shown) {
        const CPlayfieldLayout* layout = GetPlayfieldStack().GetTopLayout();
        for (std::uint32_t l = 0; layout != nullptr && l < layout->GetLayerCount(); ++l) {
            const CPlayfieldLayer* layer = layout->GetLayer(l);
            for (std::uint32_t p = 0; layer != nullptr && p < layer->GetPropCount(); ++p) {
                const auto* text = dynamic_cast<const CPropText*>(layer->GetProp(p));
                if (text != nullptr && std::string(text->GetCurrentText().View()) == shown) {
                    IRect bounds;
                    text->GetBounds(bounds);
                    return bounds;
                }
            }
        }
        return {};
    }
    static bool Shows(const std::string& text) {
        const std::vector<std::string> texts = TopTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Opens the toolkit's window with Choose Set, clicks the set's row and Select.
    void ChooseInTheWindow(const char* set) {
        ClickOn("Choose Set");
        CGameBase* application = GetApplication();
        ASSERT_NE(application, nullptr);
        auto* root = dynamic_cast<CJWindow*>(application->GetScreenWindow());
        ASSERT_NE(root, nullptr);
        CSelectLevelSetWindow* window = nullptr;
        for (CJWindow* child = root->GetFirstChild(); child != nullptr && window == nullptr;
             child = child->GetNextSibling())
            window = dynamic_cast<CSelectLevelSetWindow*>(child);
        ASSERT_NE(window, nullptr);
        Frames(kFramesToSettle);
        (void)WriteScreenPicture("level sets window");
        m_WindowRect = window->GetScreenRect();
        // The window and its buttons wear the game's skin theme.
        EXPECT_NE(dynamic_cast<CJWindowTabletTheme*>(window->GetTheme()), nullptr);
        EXPECT_NE(dynamic_cast<CJWindowTabletTheme*>(window->GetSelectButton()->GetTheme()),
                  nullptr);
        CJListBox& list = *window->GetListBox();
        int row = -1;
        m_WindowRows.clear();
        for (int at = 0; at < list.GetRowCount(); ++at) {
            DString text;
            list.GetRowText(text, at);
            const std::string shown(text.View());
            m_WindowRows.push_back(shown.substr(0, shown.find('\t')));
            if (shown.starts_with(std::string(set) + "\t"))
                row = at;
        }
        ASSERT_GE(row, 0) << set;
        IntPoint origin;
        list.GetRowRect(row, origin);
        const IRect& rows = list.GetScreenRect();
        Click({rows.left + 40, rows.top + origin.y + list.GetRowHeight() / 2});
        const IRect& select = window->GetSelectButton()->GetScreenRect();
        Click({(select.left + select.right) / 2, (select.top + select.bottom) / 2});
        Frames(kFramesToSettle);
    }

    // The rows and the place of the window that ChooseInTheWindow opened last.
    std::vector<std::string> m_WindowRows;
    IRect m_WindowRect{};
    // The level on the play screen completes at once, as though its last piece had been set.
    void WinTheLevelOnTheBoard() {
        ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
        Frames(kFramesToSettle);
        CPropParvelLevel* level = CParvelGameManager::Get().GetLevel();
        ASSERT_NE(level, nullptr);
        level->ForceCompleteGlyphs(true);
    }
};

}  // namespace

TEST_F(MapScreens, TheMapFollowsTheProgressAndPlaysAChosenLevelAgain) {
    NameNewPlayer("Senenmut");
    ClickOn("Map");
    ASSERT_TRUE(FramesUntilTop("MenuMap", kSecondsForAScreen)) << TopName();
    // A new player stands on the first stone of "Anubis", the only one lit there.
    EXPECT_EQ(CurrentLevelName(), "Anubis 0");
    EXPECT_EQ(PlaceOf("falcon"), PlaceOf("Anubis1"));
    EXPECT_EQ(PieceShown("Anubis Route"), 0u);
    EXPECT_FALSE(IsDisabled("Anubis1"));
    EXPECT_TRUE(IsDisabled("Anubis2"));
    EXPECT_FALSE(WriteScreenPicture("map of a new player").empty());

    // Three levels of "Anubis" opened, the second won twice.
    OpenUpTo("Anubis", 2);
    CPlayerLevelStats& second = Stats("Anubis", 1);
    second.successes = 2;
    second.bestWinTime = 75;
    second.bestWinScore = 12345;
    ClickOn("Main Menu");
    ClickOn("Map");
    ASSERT_TRUE(FramesUntilTop("MenuMap", kSecondsForAScreen)) << TopName();
    EXPECT_EQ(PieceShown("Anubis Route"), 2u);
    EXPECT_EQ(PlaceOf("falcon"), PlaceOf("Anubis3"));

    // A locked stone takes no click; a lit one moves the falcon there and tells of the level.
    ClickOn("Anubis4");
    EXPECT_EQ(CurrentLevelName(), "Anubis 2");
    ClickOn("Anubis2");
    EXPECT_EQ(CurrentLevelName(), "Anubis 1");
    Frames(kFramesToSettle);
    EXPECT_EQ(PlaceOf("falcon"), PlaceOf("Anubis2"));
    EXPECT_TRUE(Shows("2"));
    EXPECT_TRUE(Shows("12,345"));
    EXPECT_TRUE(Shows("1:15")) << ::testing::PrintToString(TopTexts());
    EXPECT_FALSE(WriteScreenPicture("map with a chosen level").empty());
    ClickOn("Play");
    ASSERT_TRUE(FramesUntilTop("PlayGame", kSecondsForAScreen)) << TopName();
    EXPECT_EQ(CurrentLevelName(), "Anubis 1");
}

TEST_F(MapScreens, TheWonScreenLeadsToTheMapAtTheNextLevel) {
    NameNewPlayer("Imhotep");
    ClickOn("Play");
    WinTheLevelOnTheBoard();
    ASSERT_TRUE(FramesUntilTop("LevelWon", kSecondsForTheReveal)) << TopName();
    ClickOn("Map");
    ASSERT_TRUE(FramesUntilTop("MenuMap", kSecondsForAScreen)) << TopName();
    EXPECT_EQ(CurrentLevelName(), "Anubis 1");
    EXPECT_EQ(PieceShown("Anubis Route"), 1u);
    EXPECT_EQ(PlaceOf("falcon"), PlaceOf("Anubis2"));
    EXPECT_TRUE(Shows("0"));
    // The level just won tells of its win.
    ClickOn("Anubis1");
    EXPECT_TRUE(Shows("1"));
}

// Each ending is shown over the won screen once its set's last level is won, and Onward goes back
// to it.
TEST_F(MapScreens, TheLastLevelsOfTheCampaignEndOnTheirEndings) {
    NameNewPlayer("Carter");
    for (const char* set : {"Anubis", "Isis", "Ra"})
        OpenUpTo(set, LevelCount(set) - 1);
    // Each row: the set whose last level is won, the sets finished before it, the ending.
    struct Ending {
        const char* set;
        std::vector<const char*> finishedBefore;
        const char* screen;
    };
    const Ending endings[] = {{"Tutankhamun", {}, "EndingTutankhamun"},
                              {"Bonus2", {"Tutankhamun", "Bonus1"}, "EndingBonus"}};
    for (const Ending& ending : endings) {
        for (const char* set : ending.finishedBefore)
            OpenUpTo(set, LevelCount(set) - 1);
        const std::uint32_t last = LevelCount(ending.set) - 2;
        OpenUpTo(ending.set, last);
        if (TopName() == "LevelWon")
            ClickOn("Main Menu");
        ClickOn("Play");
        ASSERT_EQ(CurrentLevelName(), std::string(ending.set) + " " + std::to_string(last));
        WinTheLevelOnTheBoard();
        ASSERT_TRUE(FramesUntilTop(ending.screen, kSecondsForTheReveal)) << TopName();
        Frames(kFramesToSettle);
        EXPECT_FALSE(WriteScreenPicture(ending.screen).empty());
        ClickOn("Onward");
        EXPECT_EQ(TopName(), "LevelWon") << ending.screen;
    }
}

// A set made with the editor lies in the player's "Levels"; the level sets choose it through the
// toolkit's window, step to its second level and play it, and a won level of it comes back here.
TEST_F(MapScreens, APlayersOwnSetIsChosenInTheWindowAndPlayed) {
    std::ifstream shipped(fixtures::GetGamePath("Data/Resources/LevelSets/Anubis.VantrelKSR"));
    ASSERT_TRUE(shipped.good());
    std::stringstream text;
    text << shipped.rdbuf();
    std::string own = text.str();
    own.replace(own.find("CPropParvelLevelSet"), 19, "CPropParvelLevelSetUserMade");
    own.replace(own.find("Name=Anubis"), 11, "Name=Mine");
    std::filesystem::create_directories(fixtures::GetGamePath("Levels"));
    ASSERT_TRUE(fixtures::WriteGameFile("Levels/Mine.VantrelKSR", own));
    // Neither a file that holds no set nor a copy of one of the game's sets is a set of the
    // player's: the screen counts only what the window offers.
    ASSERT_TRUE(fixtures::WriteGameFile("Levels/Noise.VantrelKSR", "root:x:0:0\n"));
    ASSERT_TRUE(fixtures::WriteGameFile("Levels/Copy.VantrelKSR", text.str()));
    RestartGame();
    NameNewPlayer("Ahmose");

    ClickOn("Level Sets");
    ASSERT_TRUE(FramesUntilTop("MenuLevelSets", kSecondsForAScreen)) << TopName();
    EXPECT_TRUE(Shows("Sets of your own: 1"));
    // The player's own set is chosen on arrival.
    EXPECT_EQ(CurrentLevelName(), "./Levels/Mine 0");
    EXPECT_FALSE(IsDisabled("Play"));
    // The window offers only what Play plays here: neither the game's sets, which the map
    // plays, nor the template that sets are made from.
    ChooseInTheWindow("Mine");
    EXPECT_EQ(m_WindowRows, std::vector<std::string>{"Mine"});
    EXPECT_EQ(CurrentLevelName(), "./Levels/Mine 0");
    EXPECT_FALSE(IsDisabled("Play"));
    // The window leaves the screen's own words readable above it.
    for (const char* line :
         {"Level Sets", "Play the sets you made with the level editor.", "Sets of your own: 1"}) {
        const IRect text = BoundsOfText(line);
        ASSERT_GT(text.bottom, text.top) << line;
        EXPECT_LE(text.bottom, m_WindowRect.top) << line;
    }
    EXPECT_TRUE(Shows("Mine"));
    EXPECT_TRUE(IsDisabled("Previous Level"));
    ClickOn("Next Level");
    EXPECT_EQ(CurrentLevelName(), "./Levels/Mine 1");
    EXPECT_FALSE(WriteScreenPicture("level sets with a set of the player's").empty());
    ClickOn("Play");
    WinTheLevelOnTheBoard();
    EXPECT_EQ(CurrentLevelName(), "./Levels/Mine 1");
    ASSERT_TRUE(FramesUntilTop("LevelWon", kSecondsForTheReveal)) << TopName();
    ClickOn("Next Level");
    ASSERT_TRUE(FramesUntilTop("MenuLevelSets", kSecondsForAScreen)) << TopName();
    EXPECT_EQ(CurrentLevelName(), "./Levels/Mine 1");

    // A new start comes back to the set chosen last: shown by its name, and Play plays it.
    RestartGame();
    ClickOn("Level Sets");
    ASSERT_TRUE(FramesUntilTop("MenuLevelSets", kSecondsForAScreen)) << TopName();
    EXPECT_TRUE(Shows("Mine"));
    EXPECT_EQ(CurrentLevelName().substr(0, 13), "./Levels/Mine");
    EXPECT_FALSE(IsDisabled("Play"));
}
