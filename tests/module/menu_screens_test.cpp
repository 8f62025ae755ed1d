// The shipped menus on the headless back end, driven as a player would: the mouse moves onto a
// button, presses and lets go, keys are typed into the name field. From an empty game folder the
// game asks for a name (one that shows, without the blanks around it), the main menu unlocks the
// first level of the three main sets, Play reaches the play screen, a player goes only after the
// deletion is confirmed, and the options change the settings, which a new start of the game reads
// back; the game options choose the pace, the detail and the several mice, which stay over a new
// start; the rank opens the ladder of the ranks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_shell.h"
#include "app/gui/window.h"
#include "app/shell_services.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "frames/filtered_frame_library.h"
#include "frames/frame.h"
#include "game/board/level_set.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/parvel_game_app.h"
#include "platform/keyboard.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/interface/button_prop.h"
#include "props/interface/slider_prop.h"
#include "props/interface/text_prop.h"
#include "props/mice/several_mice.h"
#include "props/prop.h"
#include "props/quality/quality_level.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"

namespace {

class MenuScreens : public fixtures::ShippedGameTest {
protected:
    // Every test starts from a game folder without options as well.
    void SetUp() override {
        for (const char* title : {"Parvel Test", "Parvel"})
            std::filesystem::remove(fixtures::GetGamePath(MakeOptionsFileName(title, true)));
        ShippedGameTest::SetUp();
    }

    // The middle of a slider's thumb.
    static IntPoint ThumbOf(const char* slider) {
        const auto* found = dynamic_cast<CPropSliderControl*>(Find(slider));
        EXPECT_NE(found, nullptr) << slider;
        if (found == nullptr)
            return {-100, -100};
        IRect thumb;
        found->GetThumbRect(thumb);
        return {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    }
    // Presses at one point, drags to another and lets go there.
    void Drag(IntPoint from, IntPoint to) {
        MoveTo(from);
        m_Events->PressButton(platform::kMouseLeft);
        Frames(3);
        MoveTo(to);
        m_Events->ReleaseButton(platform::kMouseLeft);
        Frames(kFramesToSettle);
    }

    // The pixels of the shown screen inside the rectangle, row by row.
    static std::vector<std::uint32_t> ScreenPixels(const IRect& rect) {
        std::vector<std::uint32_t> pixels;
        CFrame* screen = GetShellScreen().Lock();
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr)
            return pixels;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left; x < rect.right; ++x) {
                ColorValue shown;
                EXPECT_TRUE(screen->GetPixelColor(x, y, shown));
                pixels.push_back(shown.GetRed() << 16 | shown.GetGreen() << 8 | shown.GetBlue());
            }
        }
        GetShellScreen().Unlock();
        return pixels;
    }

    static CPlayerProfileSet& Players() { return GetPlayerProfileSet(); }
    static std::string CurrentName() {
        const CPlayerProfile* player = GetCurrentPlayerProfile();
        return player != nullptr ? std::string(player->GetName().View()) : std::string();
    }
};

}  // namespace

TEST_F(MenuScreens, ANewGameFolderAsksForANameAndTheMenuUnlocksTheFirstLevels) {
    EXPECT_EQ(TopName(), "MenuNewPlayer");
    EXPECT_EQ(Players().GetProfileCount(), 0u);
    // Without a typed name there is nobody to add: the screen stays.
    ClickOn("OK");
    EXPECT_EQ(TopName(), "MenuNewPlayer");
    NameNewPlayer("Nefertari");
    EXPECT_EQ(TopName(), "MenuMain");
    ASSERT_EQ(Players().GetProfileCount(), 1u);
    EXPECT_EQ(CurrentName(), "Nefertari");
    EXPECT_EQ(CParvelGameManager::Get().GetMode(), GameManagerMode::kIdle);
    CPlayerProfile* player = GetCurrentPlayerProfile();
    ASSERT_NE(player, nullptr);
    for (const char* set : {"Anubis", "Isis", "Ra"}) {
        EXPECT_TRUE(player->GetLevelStats(DString(set), 0).IsNotLocked()) << set;
        EXPECT_TRUE(player->GetLevelStats(DString(set), 1).IsLocked()) << set;
    }
    // The menu greets the player by name; the name survives a new start.
    RestartGame();
    EXPECT_EQ(TopName(), "MenuMain");
    EXPECT_EQ(CurrentName(), "Nefertari");
}

// A name is what shows of it: blanks alone make none (OK stays disabled and adds nobody), and the
// blanks around a name are dropped.
TEST_F(MenuScreens, ANameNeedsSomethingThatShowsAndLosesTheBlanksAroundIt) {
    const auto* ok = dynamic_cast<const CPropButton*>(Find("OK"));
    ASSERT_NE(ok, nullptr);
    NameNewPlayer("   ");
    Frames(kFramesToSettle);
    EXPECT_TRUE(ok->IsDisabled());
    EXPECT_EQ(TopName(), "MenuNewPlayer");
    EXPECT_EQ(Players().GetProfileCount(), 0u);
    // Enter, the OK key, adds nobody either.
    m_Events->TapKey(platform::scan::kEnter);
    Frames(kFramesToSettle);
    EXPECT_EQ(TopName(), "MenuNewPlayer");
    EXPECT_EQ(Players().GetProfileCount(), 0u);
    NameNewPlayer("Nut  ");
    EXPECT_EQ(TopName(), "MenuMain");
    ASSERT_EQ(Players().GetProfileCount(), 1u);
    EXPECT_EQ(CurrentName(), "Nut");
}

// The windows of the toolkit (the editor, its browsers, message boxes) are drawn on the game's
// interface textures, not left transparent over the screen.
TEST_F(MenuScreens, TheToolkitsWindowsWearTheInterfaceTextures) {
    // Also after a new start in the same process, whose libraries hold new frames.
    for (int run = 0; run < 2; ++run) {
        FilteredFrameLibrary& textures = GetUserInterfaceTextureLibrary();
        const int index = textures.Find("Window Texture");
        ASSERT_GE(index, 0);
        EXPECT_EQ(GetStandardWindowTexture(WindowTexture::Active),
                  textures.GetByIndex(static_cast<std::uint32_t>(index)))
            << run;
        EXPECT_NE(GetStandardWindowTexture(WindowTexture::ActiveTitle), nullptr);
        RestartGame();
    }
}

// The field draws its letters and caret over the screen: a name typed and rubbed out again leaves
// the field as it was, with nothing of the letters left behind.
TEST_F(MenuScreens, ANameRubbedOutLeavesNoTraceOnTheField) {
    const IntPoint field = PlaceOf("Name Field");
    // Right of where the caret stands in an empty field.
    const IRect letters{field.x + 8, field.y + 4, field.x + 120, field.y + 30};
    const std::vector<std::uint32_t> before = ScreenPixels(letters);
    for (const char* key = "Wadjet"; *key != 0; ++key) {
        m_Events->TypeText(std::string_view(key, 1));
        Frame();
    }
    EXPECT_NE(ScreenPixels(letters), before);
    for (int key = 0; key < 6; ++key) {
        m_Events->TapKey(platform::scan::kBackspace);
        Frame();
    }
    Frames(kFramesToSettle);
    EXPECT_EQ(ScreenPixels(letters), before);
}

TEST_F(MenuScreens, PlayStartsTheFirstLevelOfAnubis) {
    NameNewPlayer("Khufu");
    // Nothing is suspended yet, so there is nothing to continue.
    const CProp* resume = Find("Continue");
    ASSERT_NE(resume, nullptr);
    ClickOn("Continue");
    EXPECT_EQ(TopName(), "MenuMain");
    ClickOn("Play");
    EXPECT_EQ(TopName(), "PlayGame");
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(std::string(GetLevelSetManager().GetName(
                  static_cast<std::uint32_t>(CParvelGameManager::Get().GetCurrentLevelSetIndex()))),
              "Anubis");
    EXPECT_EQ(set->GetCurrentLevelIndex(), 0);
}

TEST_F(MenuScreens, APlayerIsDeletedOnlyOnceTheDeletionIsConfirmed) {
    NameNewPlayer("Hatshepsut");
    ClickOn("Players");
    EXPECT_EQ(TopName(), "MenuPlayers");
    ClickOn("New Player");
    NameNewPlayer("Ramesses");
    ASSERT_EQ(Players().GetProfileCount(), 2u);
    EXPECT_EQ(CurrentName(), "Ramesses");
    // Choosing the first player makes her current.
    ClickOn("Players");
    ClickOn("Player 1");
    EXPECT_EQ(CurrentName(), "Hatshepsut");
    // Keeping her on the confirmation deletes nobody.
    ClickOn("Delete");
    EXPECT_EQ(TopName(), "MenuDeletePlayer");
    ClickOn("Keep");
    EXPECT_EQ(TopName(), "MenuPlayers");
    EXPECT_EQ(Players().GetProfileCount(), 2u);
    ClickOn("Delete");
    ClickOn("Delete Player");
    EXPECT_EQ(TopName(), "MenuPlayers");
    ASSERT_EQ(Players().GetProfileCount(), 1u);
    EXPECT_EQ(Players().GetPlayerName(0).View(), "Ramesses");
    // With nobody chosen the menu cannot be reached until a player is.
    EXPECT_EQ(Players().GetCurrentPlayerIndex(), -1);
    ClickOn("Done");
    EXPECT_EQ(TopName(), "MenuPlayers");
    ClickOn("Player 1");
    ClickOn("Done");
    EXPECT_EQ(TopName(), "MenuMain");
    EXPECT_EQ(CurrentName(), "Ramesses");
    // Deleting the last player leads back to naming.
    ClickOn("Players");
    ClickOn("Delete");
    ClickOn("Delete Player");
    EXPECT_EQ(Players().GetProfileCount(), 0u);
    EXPECT_EQ(TopName(), "MenuNewPlayer");
}

TEST_F(MenuScreens, TheOptionsChangeTheSettingsAndANewStartKeepsThem) {
    NameNewPlayer("Imhotep");
    ClickOn("Options");
    ASSERT_EQ(TopName(), "MenuOptions");
    const SettingsSection& options = GetOptionsSection();
    // The music thumb is dragged from the stored share to the left end, the brightness thumb
    // to the right end.
    Drag(ThumbOf("Music Volume"), {0, ThumbOf("Music Volume").y});
    EXPECT_FLOAT_EQ(options.Get(options::kMusicVolumeShare), 0.0f);
    Drag(ThumbOf("Brightness"), {799, ThumbOf("Brightness").y});
    EXPECT_NEAR(options.Get(options::kScreenBrightness), 1.495f, 0.001f);
    // The window mode follows the check box both ways.
    const bool fullScreen = options.Get(options::kFullScreen) != 0;
    ClickOn(fullScreen ? "Full Screen On" : "Full Screen Off");
    EXPECT_EQ(options.Get(options::kFullScreen) != 0, !fullScreen);
    ClickOn(fullScreen ? "Full Screen Off" : "Full Screen On");
    EXPECT_EQ(options.Get(options::kFullScreen) != 0, fullScreen);
    ClickOn(fullScreen ? "Full Screen On" : "Full Screen Off");
    ClickOn("Back");
    EXPECT_EQ(TopName(), "MenuMain");

    RestartGame();
    EXPECT_FLOAT_EQ(options.Get(options::kMusicVolumeShare), 0.0f);
    EXPECT_NEAR(options.Get(options::kScreenBrightness), 1.495f, 0.001f);
    EXPECT_EQ(options.Get(options::kFullScreen) != 0, !fullScreen);
    ClickOn("Options");
    const auto* shown = dynamic_cast<CPropSliderControl*>(Find("Music Volume"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetThumbOffset(), 0);
    EXPECT_GT(ThumbOf("Brightness").x, PlaceOf("Brightness").x + 100);
}

TEST_F(MenuScreens, CreditsAndQuit) {
    NameNewPlayer("Senet");
    ClickOn("Credits");
    EXPECT_EQ(TopName(), "MenuCredits");
    EXPECT_NE(Find("Credits Roll"), nullptr);
    ClickOn("Back");
    EXPECT_EQ(TopName(), "MenuMain");
    ClickOn("Quit");
    EXPECT_TRUE(IsCloseRequested());
}

TEST_F(MenuScreens, TheGameOptionsChooseThePaceTheDetailAndTheMiceAndANewStartKeepsThem) {
    NameNewPlayer("Nefertari");
    ClickOn("Options");
    ClickOn("Game");
    ASSERT_EQ(TopName(), "MenuGameOptions");
    const int relaxed = GetGamePlayModeLibrary().Find("Relaxed");
    ASSERT_GT(relaxed, 0);
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), 0);
    ClickOn("Relaxed");
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), relaxed);
    ClickOn("Reduced");
    QualityLevelLibrary& quality = GetQualityLevelLibrary();
    EXPECT_EQ(quality.NameOf(quality.GetCurrentIndex()), DString("Reduced"));
    EXPECT_FALSE(SeveralMiceEnabled());
    ClickOn("Several Mice Off");
    EXPECT_TRUE(SeveralMiceEnabled());
    ClickOn("Set Up Mice");
    ASSERT_EQ(TopName(), "MenuMice");
    EXPECT_NE(dynamic_cast<CPropButtonSeveralMiceSelector*>(Find("Lapis")), nullptr);
    EXPECT_FALSE(WriteScreenPicture("several mice").empty());
    ClickOn("Done");
    ASSERT_EQ(TopName(), "MenuGameOptions");
    EXPECT_FALSE(WriteScreenPicture("game options").empty());
    ClickOn("Back");
    ClickOn("Back");
    ASSERT_EQ(TopName(), "MenuMain");

    // The pace and the mice stay with the player, the detail with the settings.
    RestartGame();
    ASSERT_EQ(TopName(), "MenuMain");
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), relaxed);
    EXPECT_EQ(quality.NameOf(quality.GetCurrentIndex()), DString("Reduced"));
    EXPECT_TRUE(SeveralMiceEnabled());
    ClickOn("Options");
    ClickOn("Game");
    ClickOn("Normal");
    ClickOn("Default");
    ClickOn("Several Mice On");
    EXPECT_EQ(GetCurrentGamePlayModeIndex(), 0);
    EXPECT_EQ(quality.NameOf(quality.GetCurrentIndex()), DString("Default"));
    EXPECT_FALSE(SeveralMiceEnabled());
}

TEST_F(MenuScreens, TheRankOpensTheLadderWithThePlayersRankLit) {
    NameNewPlayer("Khufu");
    EXPECT_FALSE(WriteScreenPicture("main menu").empty());
    ClickOn("Rank");
    ASSERT_EQ(TopName(), "MenuRanks");
    EXPECT_FALSE(WriteScreenPicture("ranks").empty());
    // The lowest rank is lit, every other stands plain.
    const std::pair<const char*, bool> lit[] = {{"rank 1 lit", true},  {"rank 1", false},
                                                {"rank 2 lit", false}, {"rank 2", true},
                                                {"rank 6 lit", false}, {"rank 6", true}};
    for (auto [name, shown] : lit) {
        const auto* text = dynamic_cast<CPropText*>(Find(name));
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text->IsVisible(), shown) << name;
    }
    ClickOn("Back");
    EXPECT_EQ(TopName(), "MenuMain");
}
