// The shipped menus on the headless back end, driven as a player would: the mouse moves onto a
// button, presses and lets go, keys are typed into the name field. From an empty game folder the
// game asks for a name, the main menu unlocks the first level of the three main sets, Play reaches
// the play screen, a player goes only after the deletion is confirmed, and the options change the
// settings, which a new start of the game reads back.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/engine_sound.h"
#include "app/game_shell.h"
#include "app/main_loop.h"
#include "app/gui/toolkit_shell.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "game/board/level_set.h"
#include "game/rules/game_manager.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "player/player_profile.h"
#include "player/player_profile_set.h"
#include "props/interface/slider_prop.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/prop.h"
#include "shapes/fonts/font_face.h"
#include "sound/sound_list.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kFramesToStart = 900;  // the splash and the loading, at most fifteen seconds
constexpr int kFramesToSettle = 20;  // a screen pushed, activated and drawn twice

class MenuScreens : public fixtures::ShellTest {
protected:
    // The built data becomes the game's data. The program lists the font families once, and a
    // second start of the game in one process loads the lists of the first before it lists the
    // sounds again; both listings look in the game folder, so the shipped fonts and sounds take
    // the place of the test families and sounds there.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        const fs::path built(PARVEL_BUILT_DATA_DIR);
        for (const char* folder : {"Data", "Resources/Fonts", "Sounds"})
            fs::remove_all(fixtures::GetGamePath(folder));
        std::error_code error;
        fs::copy(built, fixtures::GetGamePath("Data"), fs::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
        for (const char* folder : {"Resources/Fonts", "Sounds"}) {
            fs::copy(built / folder, fixtures::GetGamePath(folder), fs::copy_options::recursive,
                     error);
            ASSERT_FALSE(error) << error.message();
        }
        fs::copy(built / "Resources" / "!default.ttf", fixtures::GetGamePath("Resources"),
                 fs::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        fs::remove(fixtures::GetGamePath("Resources/Mono.ttf"));
        FontFamilyList().Clear();
        ListFontFamilies(FontFamilyList());
    }

    // The game's installations as the launcher's start makes them: the screen, the sound and
    // the window toolkit, which holds the name field.
    void SetUp() override {
        ShellTest::SetUp();
        InstallScreenFrame();
        m_PreviousSound = SetShellSound(std::make_unique<EngineSound>());
        InstallWindowToolkit();
        RegisterAllLayers();
        // Every test starts from a game folder without players or options.
        for (const char* file : {"Player.dat", "Data/Player.dat"})
            std::filesystem::remove(fixtures::GetGamePath(file));
        RemoveOptionsFiles();
        StartGame();
    }

    void TearDown() override {
        ShellTest::TearDown();
        (void)SetShellSound(std::move(m_PreviousSound));
    }

    static void RemoveOptionsFiles() {
        for (const char* title : {"Parvel Test", "Parvel"})
            std::filesystem::remove(fixtures::GetGamePath(MakeOptionsFileName(title, true)));
    }

    void StartGame() {
        (void)GetSoundList().Load(kSoundFolder, kSoundFolder, ".wav", ".ogg");
        AdoptApplication(StartGameApp());
        ASSERT_NE(GetVantrelGameApp(), nullptr);
        for (int frame = 0; frame < kFramesToStart && TopName().empty(); ++frame)
            Frame();
        Frames(kFramesToSettle);
    }
    void RestartGame() {
        DeleteApplication();
        StartGame();
    }

    // One pass of the game's main loop: the events in, then the application's tick.
    void Frame() {
        Advance(kFrame);
        (void)RunMainLoopPass();
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame)
            Frame();
    }

    static std::string TopName() {
        const CPlayfieldLayout* top = GetPlayfieldStack().GetTopLayout();
        return top != nullptr ? std::string(top->GetName().View()) : std::string();
    }
    static CProp* Find(const char* name) { return GetPlayfieldStack().FindPropByName(name); }
    static IntPoint PlaceOf(const char* name) {
        const CProp* prop = Find(name);
        EXPECT_NE(prop, nullptr) << name << " on " << TopName();
        if (prop == nullptr)
            return {-100, -100};
        FPoint at;
        prop->GetCurrentPosition(at);
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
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

    void MoveTo(IntPoint point) {
        m_Events->MoveMouse(point.x, point.y);
        Frames(3);
    }
    // A click as a hand makes it: onto the button, down, up, and time for what it starts.
    void Click(IntPoint point) {
        MoveTo(point);
        m_Events->PressButton(platform::kMouseLeft);
        Frames(3);
        m_Events->ReleaseButton(platform::kMouseLeft);
        Frames(kFramesToSettle);
    }
    void ClickOn(const char* button) { Click(PlaceOf(button)); }
    // Presses at one point, drags to another and lets go there.
    void Drag(IntPoint from, IntPoint to) {
        MoveTo(from);
        m_Events->PressButton(platform::kMouseLeft);
        Frames(3);
        MoveTo(to);
        m_Events->ReleaseButton(platform::kMouseLeft);
        Frames(kFramesToSettle);
    }
    void Name(const char* name) {
        ASSERT_EQ(TopName(), "MenuNewPlayer");
        // A key a frame, as a hand types: the typed-key queue keeps only the last nine.
        for (const char* key = name; *key != 0; ++key) {
            m_Events->TypeText(std::string_view(key, 1));
            Frame();
        }
        Frames(5);
        ClickOn("OK");
    }

    std::unique_ptr<ShellSound> m_PreviousSound;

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
    Name("Nefertari");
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

TEST_F(MenuScreens, PlayStartsTheFirstLevelOfAnubis) {
    Name("Khufu");
    // Nothing is suspended yet, so there is nothing to continue.
    const CProp* resume = Find("Continue");
    ASSERT_NE(resume, nullptr);
    ClickOn("Continue");
    EXPECT_EQ(TopName(), "MenuMain");
    ClickOn("Play");
    EXPECT_EQ(TopName(), "PlayGame");
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(std::string(GetLevelSetManager()
                              .GetName(static_cast<std::uint32_t>(
                                  CParvelGameManager::Get().GetCurrentLevelSetIndex()))),
              "Anubis");
    EXPECT_EQ(set->GetCurrentLevelIndex(), 0);
}

TEST_F(MenuScreens, APlayerIsDeletedOnlyOnceTheDeletionIsConfirmed) {
    Name("Hatshepsut");
    ClickOn("Players");
    EXPECT_EQ(TopName(), "MenuPlayers");
    ClickOn("New Player");
    Name("Ramesses");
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
    Name("Imhotep");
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
    Name("Senet");
    ClickOn("Credits");
    EXPECT_EQ(TopName(), "MenuCredits");
    EXPECT_NE(Find("Credits Roll"), nullptr);
    ClickOn("Back");
    EXPECT_EQ(TopName(), "MenuMain");
    ClickOn("Quit");
    EXPECT_TRUE(IsCloseRequested());
}
