// The program as a player starts it: the launcher prepares the game folder, the game opens its
// window, and closing the window ends the process well.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/e2e/child_program.h"
#include "support/e2e/screenshot.h"
#include "support/e2e/x_display.h"
#include "support/game_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kPlainFrame = 0x1B2A3A;

std::string Launcher() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "parvel");
}

// The game starts in a window of its own size.
fixtures::ChildOptions InGameFolder(const std::string& home) {
    fs::create_directories(home);
    std::ofstream(home + "/Parvel.CFG") << "[Options]\nFull Screen=0\n";
    return {.environment = {{"PARVEL_HOME", home}}};
}

}  // namespace

TEST(Launcher, OpensTheGameWindowAndEndsWellWhenItCloses) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    ASSERT_TRUE(game.Start({Launcher()}, InGameFolder(home)));

    std::optional<fixtures::WindowPlace> window;
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        return (window = display.FindWindow("Parvel")).has_value();
    })) << game.Output();
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);
    // The first screen, drawn near both corners of the window (whose place the window manager
    // reports within its title bar's height): neither black nor the plain frame of a game
    // without screens.
    constexpr int kInside = 40;
    const auto drawn = [](std::uint32_t colour) { return colour != 0 && colour != kPlainFrame; };
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
        return shot && drawn(shot->At(window->x + kInside, window->y + kInside)) &&
               drawn(shot->At(window->x + window->width - kInside,
                              window->y + window->height - kInside));
    }));

    EXPECT_TRUE(fs::is_symlink(home + "/Data"));
    EXPECT_TRUE(fs::exists(home + "/Data/-Credits.txt"));

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}

TEST(Launcher, EndsWellWhenTheSystemAsksItToStop) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, false));
    fixtures::ChildProgram game;
    ASSERT_TRUE(game.Start({Launcher()}, InGameFolder(fixtures::GetGamePath("home"))));
    ASSERT_TRUE(fixtures::WaitUntil([&] { return display.FindWindow("Parvel").has_value(); }));
    game.Stop();  // SIGTERM first
    EXPECT_EQ(game.WaitForExit(0s), 0) << game.Output();
}

TEST(Launcher, FailsWithAReasonWithoutADisplay) {
    fixtures::ChildOptions options = InGameFolder(fixtures::GetGamePath("home"));
    options.environment.push_back({"DISPLAY", std::nullopt});
    options.environment.push_back({"WAYLAND_DISPLAY", std::nullopt});
    const fixtures::ProgramResult run = fixtures::RunProgram({Launcher()}, 20s, options);
    ASSERT_TRUE(run.exitCode.has_value());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
}
