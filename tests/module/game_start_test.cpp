// The game's start-up on the headless back end over a small game folder: the credits cached, the
// libraries given their folders, the first screen pushed; the build switch ends with 0 after
// loading, missing credits end the start with -1, and a second start in the process begins as
// the first did.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_shell.h"
#include "app/loading_feedback.h"
#include "app/shell_services.h"
#include "app/start_info.h"
#include "foundation/files/file_open.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/frame.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_data.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "player/level_in_progress.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "sound/file_play_list.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kMenuLayout = "CPlayfieldLayout\n{\nName=MenuMain\nLayers=Array\n{\n}\n}\n";
constexpr const char* kOtherLayout = "CPlayfieldLayout\n{\nName=Options\nLayers=Array\n{\n}\n}\n";
constexpr const char* kCreditsLayout = "CPlayfieldLayout\n{\nName=Credits\nLayers=Array\n{\n}\n}\n";

// The engine start-up makes this folder of the game folder the data root.
std::string InData(const char* path) {
    return std::string("Data/") + path;
}

void WriteFixtureContent(bool withCredits) {
    ASSERT_TRUE(
        fixtures::WriteGameFile(InData("Resources/Levels/MenuMain.PlayfieldLayout"), kMenuLayout));
    ASSERT_TRUE(
        fixtures::WriteGameFile(InData("Resources/Levels/Options.PlayfieldLayout"), kOtherLayout));
    if (withCredits)
        ASSERT_TRUE(
            fixtures::WriteGameFile(InData(CVantrelGameApp::kCreditsSource), "Made by us.\n"));
    else
        std::filesystem::remove(fixtures::GetGamePath(InData(CVantrelGameApp::kCreditsSource)));
}

class GameStart : public fixtures::ShellTest {
protected:
    explicit GameStart(std::vector<std::string> arguments = {}) : ShellTest(std::move(arguments)) {}
    void SetUp() override {
        ShellTest::SetUp();
        RegisterAllLayers();
    }
};

class BuildingAllGameData : public GameStart {
protected:
    BuildingAllGameData() : GameStart({"BuildAllData"}) {}
};

class AskedToUninstall : public GameStart {
protected:
    AskedToUninstall() : GameStart({"REMOVE"}) {}
};

}  // namespace

TEST_F(GameStart, ReachesTheMainMenuWithTheCreditsCached) {
    WriteFixtureContent(true);
    AdoptApplication(StartGameApp());
    ASSERT_NE(GetVantrelGameApp(), nullptr);
    CPlayfieldLayoutLibrary& layouts = GetPlayfieldLayoutLibrary();
    const int menu = layouts.Find(CVantrelGameApp::kFirstLayout);
    ASSERT_GE(menu, 0);
    EXPECT_TRUE(GetPlayfieldStack().IsOnStack(static_cast<std::uint32_t>(menu)));
    EXPECT_EQ(GetPlayfieldStack().GetEntryCount(), 1u);
    EXPECT_EQ(GetPlayfieldStack().GetBaseLayoutIndex(), menu);
    EXPECT_TRUE(DataFileExists(CVantrelGameApp::kCreditsCache, 0));
    // The main loop's ticks update and draw the first screen.
    for (int pass = 0; pass < 10; ++pass) {
        Advance(std::chrono::milliseconds(20));
        (void)GetApplication()->Tick();
    }
    EXPECT_GT(GetApplication()->GetUpdateCount(), 0u);
    EXPECT_GT(GetApplication()->GetDrawCount(), 0u);
    ColorValue shown;
    CFrame* screen = GetShellScreen().Lock();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GetPixelColor(400, 300, shown));
    GetShellScreen().Unlock();
    // The fixture's menu draws nothing: the empty playfield's dark background shows.
    EXPECT_EQ(shown.GetRed(), 0x1B);
    EXPECT_EQ(shown.GetGreen(), 0x2A);
    EXPECT_EQ(shown.GetBlue(), 0x3A);
    std::filesystem::remove(fixtures::GetGamePath(InData("Player.dat")));
    std::filesystem::remove(fixtures::GetGamePath("Player.dat"));
    constexpr std::int32_t kScoreInPlay = 1234;
    GetLevelInProgress().currentLevelScore = kScoreInPlay;
    DeleteApplication();
    // The shut-down saved the players before the libraries went, and freed the live level with
    // them: the next one starts afresh.
    EXPECT_TRUE(DataFileExists("Player.dat", 0));
    EXPECT_EQ(GetLevelInProgress().currentLevelScore, 0);
    EXPECT_EQ(GetVantrelGameApp(), nullptr);
    EXPECT_EQ(GetPlayfieldStack().GetEntryCount(), 0u);
}

TEST_F(GameStart, MissingCreditsEndTheStartAsAFailure) {
    WriteFixtureContent(false);
    EXPECT_EXIT(AdoptApplication(StartGameApp()), testing::ExitedWithCode(255), "");
}

// The request opens no data, so there are no credits to take: the start only says why there is
// nothing to run and ends well.
TEST_F(AskedToUninstall, EndsTheStartWellAfterSayingSo) {
    WriteFixtureContent(false);
    EXPECT_EXIT(
        {
            AdoptApplication(StartGameApp());
            ShutDownAndExit(IsCloseRequested() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Uninstall: ");
}

// Writes down, in the game folder, which items its content set-up left loaded: the run ends
// right after it.
class LoadRecordingApplication final : public CVantrelGameApp {
public:
    LoadRecordingApplication() : CVantrelGameApp("Parvel Test") {}

    void SetUpContentLibraries() override {
        CVantrelGameApp::SetUpContentLibraries();
        CObjectLibrary& objects = GetGeneralObjectLibrary();
        const int options = objects.Find(CLoadingFeedbackDisplayOptions::kObjectName);
        const bool loaded =
            options >= 0 && objects.IsItemLoaded(static_cast<std::uint32_t>(options));
        (void)fixtures::WriteGameFile(kRecord, loaded ? "loaded" : "not loaded");
    }

    static constexpr const char* kRecord = "load-record.txt";
};

TEST_F(BuildingAllGameData, LoadsTheLibrariesWholeAndEndsWell) {
    WriteFixtureContent(true);
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Resources/Loading Feedback Display Options.Object"),
                                        "CLoadingFeedbackDisplayOptions\n{\n}\n"));
    EXPECT_EXIT(
        {
            auto application = std::make_unique<LoadRecordingApplication>();
            StartInfo startInfo;
            application->Init(&startInfo);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(fixtures::ReadGameFile(LoadRecordingApplication::kRecord), "loaded");
}

TEST_F(GameStart, LoadsOnDemandFromLooseFolders) {
    WriteFixtureContent(true);
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Resources/Loading Feedback Display Options.Object"),
                                        "CLoadingFeedbackDisplayOptions\n{\n}\n"));
    AdoptApplication(StartGameApp());
    CObjectLibrary& objects = GetGeneralObjectLibrary();
    const int options = objects.Find(CLoadingFeedbackDisplayOptions::kObjectName);
    ASSERT_GE(options, 0);
    EXPECT_FALSE(objects.IsItemLoaded(static_cast<std::uint32_t>(options)));
    // No level set is loaded: the game's share of the bar is empty.
    EXPECT_EQ(GetVantrelGameApp()->GetLoadedExtraItemCount(), 0u);
}

// A second start in the process, on a data folder whose content changed meanwhile, reads that
// folder alone, and begins with the game's hooks, a new game manager and the developer switches
// off, as the first start did.
TEST_F(GameStart, ASecondStartReadsItsOwnFolderAndBeginsAfresh) {
    WriteFixtureContent(true);
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Music/First Song.ogg"), ""));
    AdoptApplication(StartGameApp());
    const std::uint32_t records = GetListRegistry().GetCount();
    EXPECT_GE(GetPlayfieldLayoutLibrary().Find("Options"), 0);
    EXPECT_GE(GetMusicPlayList().Find("First Song.ogg"), 0);
    CParvelGameManager::Get().SetCurrentLevelSetIndex(3);
    GetGameDebugToggles().graphFps = true;
    RequestProfiling(true);
    // This folder has no common game data: the game plays on its defaults.
    const CParvelData* defaults = &GetCommonParvelData();
    EndFrame();
    DeleteApplication();

    namespace fs = std::filesystem;
    fs::remove(fixtures::GetGamePath(InData("Resources/Levels/Options.PlayfieldLayout")));
    fs::remove(fixtures::GetGamePath(InData("Music/First Song.ogg")));
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Resources/Levels/Credits.PlayfieldLayout"),
                                        kCreditsLayout));
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Music/Second Song.ogg"), ""));
    ASSERT_TRUE(fixtures::WriteGameFile(InData("Resources/CommonParvelData.Object"),
                                        "CParvelData\n{\n}\n"));
    // Something installed playfield hooks of its own meanwhile.
    (void)SetPlayfieldHooks(nullptr);
    RegisterAllLayers();
    AdoptApplication(StartGameApp());
    ASSERT_NE(GetVantrelGameApp(), nullptr);
    EXPECT_EQ(GetListRegistry().GetCount(), records);
    EXPECT_EQ(GetPlayfieldLayoutLibrary().Find("Options"), -1);
    EXPECT_GE(GetPlayfieldLayoutLibrary().Find("Credits"), 0);
    EXPECT_EQ(GetMusicPlayList().Find("First Song.ogg"), -1);
    EXPECT_GE(GetMusicPlayList().Find("Second Song.ogg"), 0);
    EXPECT_EQ(CParvelGameManager::Get().GetCurrentLevelSetIndex(), 0);
    EXPECT_FALSE(GetGameDebugToggles().graphFps);
    EXPECT_FALSE(IsProfiling());
    EXPECT_NE(&GetCommonParvelData(), defaults);
    EXPECT_EQ(GetPlayfieldHooks().GetScreenDrawFrame(), GetScreenDrawFrame());
}

// Profiling switches at the end of the frame in which it was asked for: asked for in a run's
// last frame, it goes with that run and the next one begins without it.
TEST_F(GameStart, AProfilingSwitchStillWaitingGoesWithTheRun) {
    WriteFixtureContent(true);
    AdoptApplication(StartGameApp());
    RequestProfiling(true);
    DeleteApplication();
    AdoptApplication(StartGameApp());
    ASSERT_NE(GetVantrelGameApp(), nullptr);
    EndFrame();
    EXPECT_FALSE(IsProfiling());
}
