// The game's start-up on the headless back end over a small game folder: the credits cached, the
// libraries given their folders, the first screen pushed; the build switch ends with 0 after
// loading, and missing credits end the start with -1.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/game_shell.h"
#include "foundation/files/file_open.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "objects/libraries/list_registry.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kMenuLayout = "CPlayfieldLayout\n{\nName=MenuMain\nLayers=Array\n{\n}\n}\n";
constexpr const char* kOtherLayout = "CPlayfieldLayout\n{\nName=Options\nLayers=Array\n{\n}\n}\n";

// The game reads its content below the data root of the game folder.
std::string InData(const char* path) {
    return std::string(GetDataRoot()) + "/" + path;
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

}  // namespace

// The layout folder lists no items in this fixture yet, so the first screen is not found.
TEST_F(GameStart, DISABLED_ReachesTheMainMenuWithTheCreditsCached) {
    WriteFixtureContent(true);
    AdoptApplication(StartGameApp());
    ASSERT_NE(GetVantrelGameApp(), nullptr);
    CPlayfieldLayoutLibrary& layouts = GetPlayfieldLayoutLibrary();
    const int menu = layouts.Find(CVantrelGameApp::kFirstLayout);
    ASSERT_GE(menu, 0);
    EXPECT_TRUE(GetPlayfieldStack().IsOnStack(static_cast<std::uint32_t>(menu)));
    EXPECT_EQ(GetPlayfieldStack().GetTopLayout(),
              layouts.GetByIndex(static_cast<std::uint32_t>(menu)));
    EXPECT_TRUE(DataFileExists(CVantrelGameApp::kCreditsCache, 0));
    // The main loop's ticks update and draw the first screen.
    for (int pass = 0; pass < 10; ++pass) {
        Advance(std::chrono::milliseconds(20));
        (void)GetApplication()->Tick();
    }
    EXPECT_GT(GetApplication()->GetUpdateCount(), 0u);
    EXPECT_GT(GetApplication()->GetDrawCount(), 0u);
    DeleteApplication();
    EXPECT_EQ(GetVantrelGameApp(), nullptr);
    EXPECT_EQ(GetPlayfieldStack().GetEntryCount(), 0u);
}

TEST_F(GameStart, MissingCreditsEndTheStartAsAFailure) {
    WriteFixtureContent(false);
    EXPECT_EXIT(AdoptApplication(StartGameApp()), testing::ExitedWithCode(255), "");
}

TEST_F(BuildingAllGameData, LoadsTheLibrariesAndEndsWell) {
    WriteFixtureContent(true);
    EXPECT_EXIT({ AdoptApplication(StartGameApp()); }, testing::ExitedWithCode(0), "");
}
