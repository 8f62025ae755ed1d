// The program as a player starts it: the launcher prepares the game folder, the game opens its
// window, its screenshot keys leave their pictures in the game folder, and closing the window
// ends the process well.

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

// The game's window once the game has started in the folder and drawn its first screen near both
// corners of the window (whose place the window manager reports within its title bar's height):
// neither black nor the plain frame of a game without screens.
std::optional<fixtures::WindowPlace> StartGame(fixtures::XDisplay& display,
                                               fixtures::ChildProgram& game,
                                               const std::string& home) {
    constexpr int kInside = 40;
    const auto drawn = [](std::uint32_t colour) { return colour != 0 && colour != kPlainFrame; };
    std::optional<fixtures::WindowPlace> window;
    const bool shown =
        game.Start({Launcher()}, InGameFolder(home)) &&
        fixtures::WaitUntil([&] { return (window = display.FindWindow("Parvel")).has_value(); }) &&
        fixtures::WaitUntil([&] {
            const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
            return shot && drawn(shot->At(window->x + kInside, window->y + kInside)) &&
                   drawn(shot->At(window->x + window->width - kInside,
                                  window->y + window->height - kInside));
        });
    return shown ? window : std::nullopt;
}

}  // namespace

TEST(Launcher, OpensTheGameWindowAndEndsWellWhenItCloses) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    const std::optional<fixtures::WindowPlace> window = StartGame(display, game, home);
    ASSERT_TRUE(window.has_value()) << game.Output();
    EXPECT_EQ(window->width, 800);
    EXPECT_EQ(window->height, 600);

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

TEST(Launcher, ScreenShotKeysWriteTheirPicturesIntoTheGameFolder) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fixtures::ChildProgram game;
    const std::optional<fixtures::WindowPlace> window = StartGame(display, game, home);
    ASSERT_TRUE(window.has_value()) << game.Output();

    ASSERT_TRUE(display.Drive({"mousemove", std::to_string(window->x + 400),
                               std::to_string(window->y + 300), "click", "1"}));
    // Keys pressed while the splash shows and the data loads do nothing, so F10 is pressed until
    // its picture appears.
    const auto pictures = [&](const char* extension) {
        std::size_t count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(home))
            count += entry.path().extension() == extension ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(fixtures::WaitUntil(
        [&] {
            return display.Drive({"key", "F10"}) &&
                   fixtures::WaitUntil([&] { return pictures(".TGA") > 0; }, 1s);
        },
        60s));
    EXPECT_TRUE(fs::exists(home + "/Screen Shot 00.TGA"));
    const std::size_t targas = pictures(".TGA");
    ASSERT_TRUE(display.Drive({"key", "F11"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Screen Shot 00.jpg"); }));
    ASSERT_TRUE(display.Drive({"key", "F5"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return pictures(".TGA") == targas + 1; }));
    // The whole window's picture, at 32 bits.
    std::ifstream tga(home + "/Screen Shot 00.TGA", std::ios::binary);
    unsigned char header[18] = {};
    ASSERT_TRUE(tga.read(reinterpret_cast<char*>(header), sizeof(header)));
    EXPECT_EQ(header[12] | header[13] << 8, 800);
    EXPECT_EQ(header[14] | header[15] << 8, 600);
    EXPECT_EQ(header[16], 32);

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}
