// The shipped game played by the mouse alone: the real application on the headless back end over
// the built data, driven by the test player.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/engine_sound.h"
#include "app/game_shell.h"
#include "app/gui/toolkit_shell.h"
#include "app/main_loop.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "foundation/files/file_open.h"
#include "game/board/board_records.h"
#include "game/board/level_set.h"
#include "game/rules/game_manager.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "platform/clock.h"
#include "player/player_profile_set.h"
#include "shapes/fonts/font_face.h"
#include "support/app/shell_fixture.h"
#include "support/game/board_content.h"
#include "support/game/test_player.h"
#include "support/game_folder.h"

namespace {

constexpr const char* kDataFolder = "Data";

// The built data as the data folder of the test's game folder. The font families that every test
// program starts with give way to the shipped ones, which the start-up would list first.
void UseShippedData() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(PARVEL_BUILT_DATA_DIR, fixtures::GetGamePath(kDataFolder),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    SetDataRoot(kDataFolder);
    FontFamilyList().Clear();
    ListFontFamilies(FontFamilyList());
}

// One pass of the main loop, then the sleep it asks for, which moves the manual clock on.
void RunMainLoopFrame() {
    const std::uint32_t sleep = RunMainLoopPass();
    platform::Clock::Sleep(sleep > 0 ? sleep : 1);
}

class CampaignByMouse : public fixtures::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedData();
        // What the game's entry wires before it runs the game.
        InstallScreenFrame();
        (void)SetShellSound(std::make_unique<EngineSound>());
        InstallWindowToolkit();
        RegisterAllLayers();
        AdoptApplication(StartGameApp());
        ASSERT_NE(GetVantrelGameApp(), nullptr);
    }
};

}  // namespace

// Before the screens: each level made current by hand on a play screen of the test's own.
TEST_F(CampaignByMouse, FillsEveryShippedLevelSetUpByHand) {
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Tester"));
    GetPlayerProfileSet().SetCurrentPlayer(0);
    fixtures::PushPlayScreen(
        "Set Piece=CPropParvelLevel\n{\nName=play level\nIs Play Mode=1\n"
        "Initial Position=150,50\n}\n"
        "Set Piece=CPropParvelTrap\n{\nName=Trap\nConveyor Name=Belt\n}\n"
        "Set Piece=CPropParvelShapeConveyor\n{\nName=Belt\nInitial Position=0,0\n"
        "Polygon=55,-100,55,530\n}\n"
        "Set Piece=CPropParvelClickOnGlyphArea\n{\nName=Area\nInitial Position=150,50\n"
        "Polygon=0,0,540,0,540,477,0,477,0,0\n}\n");
    LevelSetManager& sets = GetLevelSetManager();
    CParvelGameManager& manager = CParvelGameManager::Get();
    fixtures::TestPlayer player(*m_Events, RunMainLoopFrame);
    for (const char* name : {"Anubis", "Isis", "Ra", "Tutankhamun", "Bonus1", "Bonus2"}) {
        const int set = sets.Find(name);
        ASSERT_GE(set, 0) << name;
        manager.SetCurrentLevelSetIndex(set);
        CPropParvelLevelSet* levels = sets.GetCurrentLevelSet();
        ASSERT_NE(levels, nullptr);
        // The last entry closes the set and is never played.
        for (std::uint32_t level = 0; level + 1 < levels->GetLevelCount(); ++level) {
            levels->SetCurrentLevelIndex(static_cast<std::int32_t>(level));
            manager.SetMode(GameManagerMode::kIdle);
            manager.SetMode(GameManagerMode::kPlayGame);
            RunMainLoopFrame();
            ASSERT_GT(GetTotalOpenPrimitiveCount(), 0u) << name << " " << level;
            EXPECT_TRUE(player.FillLevel(600)) << name << " " << level << ": " << player.Failure();
        }
    }
}
