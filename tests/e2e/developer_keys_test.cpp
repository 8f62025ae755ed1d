// The screenshot keys in the program as a player starts it: pressed on the real window, they
// leave their pictures in the player's game folder.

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
    // The link resolves to the running test program; the launcher must lie in the same folder.
    return (fs::read_symlink("/proc/self/exe").parent_path() / "parvel");
}

}  // namespace

TEST(DeveloperKeys, ScreenShotKeysWriteTheirPicturesIntoTheGameFolder) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(1024, 768, true));
    const std::string home = fixtures::GetGamePath("home");
    fs::create_directories(home);
    // The unnamed stream closes at the end of the statement, so the settings are written before
    // the game starts.
    std::ofstream(home + "/Parvel.CFG") << "[Options]\nFull Screen=0\n";
    fixtures::ChildProgram game;
    ASSERT_TRUE(game.Start({Launcher()}, {.environment = {{"PARVEL_HOME", home}}}));
    std::optional<fixtures::WindowPlace> window;
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        return (window = display.FindWindow("Parvel")).has_value();
    })) << game.Output();
    // A window can be there before anything is drawn in it, so no input is sent until the plain
    // frame colour shows 800 pixels wide.
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
        return shot && shot->Find(kPlainFrame).width == 800;
    }));

    ASSERT_TRUE(display.Drive({"mousemove", std::to_string(window->x + 400),
                               std::to_string(window->y + 300), "click", "1"}));
    ASSERT_TRUE(display.Drive({"key", "F10"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Screen Shot 00.TGA"); }));
    ASSERT_TRUE(display.Drive({"key", "F11"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Screen Shot 00.jpg"); }));
    // Numbers count per file type: F11's .jpg starts at 00 again, while F5 gives 01 because F10's
    // 00.TGA exists. Waiting for each file before the next key keeps this order.
    ASSERT_TRUE(display.Drive({"key", "F5"}));
    EXPECT_TRUE(fixtures::WaitUntil([&] { return fs::exists(home + "/Screen Shot 01.TGA"); }));
    // The whole window's picture, at 32 bits.
    std::ifstream tga(home + "/Screen Shot 00.TGA", std::ios::binary);
    unsigned char header[18] = {};
    ASSERT_TRUE(tga.read(reinterpret_cast<char*>(header), sizeof(header)));
    // A TGA header keeps width and height as two bytes each, low byte first: 800 is 0x20 | 0x03 <<
    // 8. Byte 16 is the bits per pixel.
    EXPECT_EQ(header[12] | header[13] << 8, 800);
    EXPECT_EQ(header[14] | header[15] << 8, 600);
    EXPECT_EQ(header[16], 32);

    // wmctrl -c only asks the window to close, so exit code 0 shows that the game ended by itself.
    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode, 0);
    EXPECT_EQ(game.WaitForExit(10s), 0) << game.Output();
}
