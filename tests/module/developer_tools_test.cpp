// The developer keys and console commands in the real program on the headless back end: keys
// pressed and words typed as a keyboard would, answered through the game application, its draw
// and its shut-down.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/game_shell.h"
#include "app/gui/toolkit_shell.h"
#include "app/main_loop.h"
#include "app/message_pump.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "editor/level_editor/level_editor_window.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/level_board_services.h"
#include "game/rules/developer_displays.h"
#include "game/rules/developer_keys.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "platform/file_system.h"
#include "player/ghost_recorder.h"
#include "player/ghost_recording.h"
#include "player/player_profile_set.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

namespace {

using namespace developer_keys;

constexpr platform::ScanCode kScanEscape = 0x01;
constexpr const char* kMenuLayout = "CPlayfieldLayout\n{\nName=MenuMain\nLayers=Array\n{\n}\n}\n";
constexpr platform::ScanCode kScanF5 = 0x3F, kScanF9 = 0x43, kScanF11 = 0x57;

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
const Rgb kEmptyPlayfield{0x1B, 0x2A, 0x3A};
const Rgb kUnredrawnBlue{0, 0, 255};
const Rgb kGraphOutline{10, 25, 240};

class DeveloperTools : public fixtures::ShellTest {
protected:
    // As the game's entry sets it up: the screen, the window toolkit (through which typed keys
    // reach the application) and every layer.
    void SetUp() override {
        ShellTest::SetUp();
        InstallScreenFrame();
        InstallWindowToolkit();
        RegisterAllLayers();
        // The marker file is looked for once and remembered; each test decides it anew.
        ForgetLevelEditorEnabled();
    }
    void TearDown() override {
        ShellTest::TearDown();
        ForgetLevelEditorEnabled();
    }
    void StartGame(bool editorEnabled) {
        ASSERT_TRUE(
            fixtures::WriteGameFile("Data/Resources/Levels/MenuMain.PlayfieldLayout", kMenuLayout));
        ASSERT_TRUE(fixtures::WriteGameFile("Data/-Credits.txt", "Made by us.\n"));
        if (editorEnabled) {
            ASSERT_TRUE(fixtures::WriteGameFile(DeveloperKeyHooks::kEditorMarkerFile, ""));
        }
        AdoptApplication(StartGameApp());
        ASSERT_NE(GetVantrelGameApp(), nullptr);
        // Past the fade up from black, so that no fade marks the frame.
        RunFrames(90);
    }
    // Passes of the real main loop, a frame's time apart.
    void RunFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            (void)RunMainLoopPass();
            Advance(std::chrono::microseconds(16'667));
        }
    }
    void Tap(platform::ScanCode key) {
        m_Events->TapKey(key);
        RunFrames(2);
    }
    void Type(const char* text) {
        m_Events->TypeText(text);
        RunFrames(2);
    }
    static bool Taken(std::uint32_t code) { return GetVantrelGameApp()->OnCharacterTyped(code); }
    static Rgb ScreenAt(int x, int y) {
        ColorValue colour;
        CFrame* screen = GetShellScreen().Lock();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(screen->GetPixelColor(x, y, colour));
        }
        GetShellScreen().Unlock();
        return {colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
    }
    static std::string PlayerFile() { return fixtures::ReadGameFile("Player.dat").value_or(""); }
};

}  // namespace

TEST_F(DeveloperTools, ScreenShotsWorkForEverybodyAndAreOpaque) {
    StartGame(false);
    Tap(platform::scan::kF10);
    Tap(kScanF11);
    Tap(kScanF5);
    EXPECT_TRUE(platform::Exists("Screen Shot 00.TGA"));
    EXPECT_TRUE(platform::Exists("Screen Shot 00.jpg"));
    // The request of F5 is served by the next draw, under the next free number.
    ASSERT_TRUE(platform::Exists("Screen Shot 01.TGA"));

    const std::optional<std::string> file = fixtures::ReadGameFile("Screen Shot 01.TGA");
    ASSERT_TRUE(file.has_value());
    const std::vector<std::uint8_t> bytes(file->begin(), file->end());
    CFrame shot;
    ASSERT_TRUE(ReadTGA(bytes, "Screen Shot 01.TGA", nullptr, 32, shot));
    ASSERT_EQ(shot.GetWidth(), 800u);
    ColorValue pixel;
    ASSERT_TRUE(shot.GetPixelColor(400, 300, pixel));
    EXPECT_EQ((Rgb{pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue()}), kEmptyPlayfield);
    EXPECT_EQ(pixel.GetAlpha(), 255);
}

TEST_F(DeveloperTools, WithoutTheMarkerOnlyTheEditorKeyIsTakenAndNothingHappens) {
    StartGame(false);
    EXPECT_TRUE(Taken(kF6));
    for (std::uint32_t code : {kF9, std::uint32_t{'W'}, std::uint32_t{'w'}, kToggleProfiling})
        EXPECT_FALSE(Taken(code)) << code;
    RunFrames(2);
    EXPECT_FALSE(IsProfiling());
    // The redraw aids need the marker too.
    m_Events->PressKey(kScanF3);
    RunFrames(2);
    m_Events->ReleaseKey(kScanF3);
    EXPECT_EQ(ScreenAt(400, 300), kEmptyPlayfield);
}

TEST_F(DeveloperTools, WithTheMarkerF9RecordsAGhostAndASecondPressKeepsIt) {
    StartGame(true);
    // The recorder shows its "Rec" seal while it records.
    auto seal = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    frame->Create(8, 8, 32);
    seal->AppendFrame(std::move(frame));
    ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(seal), "Rec"), 0);
    Tap(kScanF9);
    EXPECT_TRUE(GetGhostRecorder().IsRecording());
    m_Events->MoveMouse(300, 200);
    RunFrames(30);
    Tap(kScanF9);
    EXPECT_FALSE(GetGhostRecorder().IsRecording());
    CGhostRecordingLibrary& recordings = GetGhostRecordingLibrary();
    ASSERT_EQ(recordings.GetCount(), 1u);
    EXPECT_STREQ(recordings.GetName(0), "MenuMain-1");
    EXPECT_TRUE(platform::Exists("Data/Resources/Recordings/MenuMain-1.Ghost"));
}

TEST_F(DeveloperTools, WithTheMarkerTheEditorKeysAreTakenAndProfilingSwitches) {
    StartGame(true);
    EXPECT_TRUE(Taken(kF6));
    // F6 opens the level editor on the layout files, and Escape leaves it.
    EXPECT_TRUE(IsLevelEditorOpen());
    Tap(kScanEscape);
    ASSERT_FALSE(IsLevelEditorOpen());
    EXPECT_TRUE(Taken('w'));
    m_Events->TypeText("\\");
    RunFrames(3);
    ASSERT_TRUE(IsProfiling());
    // Measured time needs the real clock: manual time stands still within a frame.
    platform::Clock::SetManual(false);
    RunFrames(3);
    EXPECT_FALSE(ProfilingReport::Get().BuildLines().empty());
    // While profiling runs its keys come first.
    for (std::uint32_t code : {kHome, kPageUp, kEnd, kPageDown, kSortZones})
        EXPECT_TRUE(Taken(code)) << code;
    m_Events->TypeText("\\");
    RunFrames(3);
    EXPECT_FALSE(IsProfiling());
}

TEST_F(DeveloperTools, TheRedrawAidsShowWhatIsNotRedrawn) {
    StartGame(true);
    // Nothing on the empty menu changes, so nothing is copied over the blue.
    m_Events->PressKey(kScanF3);
    RunFrames(1);
    m_Events->ReleaseKey(kScanF3);
    RunFrames(1);
    EXPECT_EQ(ScreenAt(400, 300), kUnredrawnBlue);
    // The whole frame marked dirty is copied whole.
    m_Events->PressKey(kScanF3);
    m_Events->PressKey(kScanF2);
    RunFrames(1);
    m_Events->ReleaseKey(kScanF3);
    m_Events->ReleaseKey(kScanF2);
    EXPECT_EQ(ScreenAt(400, 300), kEmptyPlayfield);
    // And so is the frame copied whole after the dirty rectangles.
    m_Events->PressKey(kScanF3);
    m_Events->PressKey(kScanF4);
    RunFrames(1);
    m_Events->ReleaseKey(kScanF3);
    m_Events->ReleaseKey(kScanF4);
    EXPECT_EQ(ScreenAt(400, 300), kEmptyPlayfield);
}

TEST_F(DeveloperTools, TypedCommandsToggleTheBoardSwitchesAndTheGraphs) {
    StartGame(false);
    // Between the words something else is typed: a word's last letter that begins the next is
    // not taken as its start.
    Type("showcenter ");
    Type("showconnect ");
    Type("toggleboarddrag ");
    EXPECT_TRUE(GetBoardDebugToggles().showPieceCentres);
    EXPECT_TRUE(GetBoardDebugToggles().showGridConnections);
    EXPECT_TRUE(GetBoardDebugToggles().boardDragEnabled);
    Type("showcenter");
    EXPECT_FALSE(GetBoardDebugToggles().showPieceCentres);
    EXPECT_TRUE(GetBoardDebugToggles().showGridConnections);

    EXPECT_NE(ScreenAt(10, 449), kGraphOutline);
    Type("graphfps");
    RunFrames(2);
    // The outlines of the frame-rate and draw-rate graphs.
    EXPECT_EQ(ScreenAt(10, 449), kGraphOutline);
    EXPECT_EQ(ScreenAt(320, 249), kGraphOutline);
}

TEST_F(DeveloperTools, AfterUnlockingEverythingThePlayerFileStaysAsItWas) {
    StartGame(false);
    CPlayerProfileSet& players = GetPlayerProfileSet();
    ASSERT_TRUE(players.AddPlayer("Ada"));
    CPlayerLevelStats& stats = GetCurrentPlayerProfile()->GetLevelStats("Anubis", 2);
    ASSERT_TRUE(stats.IsLocked());
    ASSERT_TRUE(players.Save());
    const std::string before = PlayerFile();
    ASSERT_FALSE(before.empty());

    Type("cheatUnlockAll");
    EXPECT_FALSE(stats.IsLocked());
    EXPECT_TRUE(players.IsSaveDisabled());
    (void)players.AddPlayer("Bert");  // a change that would otherwise be saved
    DeleteApplication();
    EXPECT_EQ(PlayerFile(), before);
}
