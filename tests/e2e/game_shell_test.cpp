// A small application on the game shell, on a virtual display with a window manager: it shows
// its frame, takes the mouse and the keys, switches between a window and full screen with
// Alt+Enter with the pointer still landing where it is aimed, closes well, and refuses to run
// twice on one game folder.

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

constexpr char kTitle[] = "Parvel Shell Demo";
constexpr std::uint32_t kBackground = 0x203040;
constexpr std::uint32_t kTarget = 0x00C0FF;
constexpr int kTargetLeft = 600, kTargetTop = 400, kTargetSize = 40;

std::string Demo() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "parvel-shell-demo";
}

// The demo's folder, starting in a window.
std::string PrepareFolder() {
    const std::string folder = fixtures::GetGamePath("demo");
    fs::create_directories(folder);
    std::ofstream(folder + "/" + kTitle + ".CFG") << "[Options]\nFull Screen=0\n";
    return folder;
}

class GameShell : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Display.Start(1024, 768, true));
        m_Folder = PrepareFolder();
        ASSERT_TRUE(m_Game.Start({Demo(), m_Folder}));
        ASSERT_TRUE(WaitForLine("ready")) << m_Game.Output();
    }

    // Reads the demo's output until it holds the line after the last click checked.
    bool WaitForLine(const std::string& line) {
        return fixtures::WaitUntil([&] {
            (void)m_Game.WaitForExit(20ms);
            return m_Game.Output().find(line + "\n", m_Checked) != std::string::npos;
        });
    }

    // Where the target shows on the display, once it shows at that size.
    fixtures::Box FindTarget(int size) {
        fixtures::Box target;
        EXPECT_TRUE(fixtures::WaitUntil([&] {
            const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
            target = shot ? shot->Find(kTarget) : fixtures::Box{};
            return std::abs(target.width - size) <= 1;
        })) << target.width;
        return target;
    }

    // Clicks the centre of the target and expects the demo to see the press there, within a
    // pixel either way for the scaling.
    void ClickTarget(int size) {
        const fixtures::Box target = FindTarget(size);
        ASSERT_TRUE(m_Display.Drive({"mousemove", std::to_string(target.CentreX()),
                                     std::to_string(target.CentreY()), "click", "1"}));
        const int x = kTargetLeft + kTargetSize / 2, y = kTargetTop + kTargetSize / 2;
        const bool seen = fixtures::WaitUntil([&] {
            (void)m_Game.WaitForExit(20ms);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const std::string line =
                        "down 1 " + std::to_string(x + dx) + " " + std::to_string(y + dy) + "\n";
                    if (m_Game.Output().find(line, m_Checked) != std::string::npos)
                        return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(seen) << m_Game.Output();
        m_Checked = m_Game.Output().size();
    }

    fixtures::XDisplay m_Display;
    std::string m_Folder;
    fixtures::ChildProgram m_Game;
    std::size_t m_Checked = 0;
};

}  // namespace

TEST_F(GameShell, ShowsItsFrameTakesInputSwitchesModesAndClosesWell) {
    const std::optional<fixtures::Picture> shot = fixtures::TakeScreenshot();
    ASSERT_TRUE(shot);
    const fixtures::Box target = FindTarget(kTargetSize);
    EXPECT_EQ(shot->At(target.left - kTargetLeft, target.top - kTargetTop), kBackground);
    ClickTarget(kTargetSize);

    ASSERT_TRUE(m_Display.Drive({"key", "a"}));
    EXPECT_TRUE(WaitForLine("key 30")) << m_Game.Output();
    EXPECT_TRUE(WaitForLine("typed 97")) << m_Game.Output();

    // 800 x 600 fills 1024 x 768 exactly, so the target grows by 1.28.
    ASSERT_TRUE(m_Display.Drive({"key", "alt+Return"}));
    ASSERT_TRUE(WaitForLine("mode full")) << m_Game.Output();
    ClickTarget(kTargetSize * 1024 / 800);

    ASSERT_TRUE(m_Display.Drive({"key", "alt+Return"}));
    ASSERT_TRUE(WaitForLine("mode window")) << m_Game.Output();
    ClickTarget(kTargetSize);

    ASSERT_EQ(fixtures::RunProgram({"wmctrl", "-c", kTitle}).exitCode, 0);
    EXPECT_EQ(m_Game.WaitForExit(10s), 0) << m_Game.Output();
}

TEST_F(GameShell, ASecondInstanceIsToldThatTheGameRuns) {
    // The message goes to stderr alone, as no one is there to close its box.
    const fixtures::ProgramResult second =
        fixtures::RunProgram({Demo(), m_Folder}, 20s, {.environment = {{"CI", "1"}}});
    ASSERT_TRUE(second.exitCode.has_value()) << second.output;
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("Program Already Running"), std::string::npos) << second.output;
    EXPECT_TRUE(m_Game.IsRunning());
    m_Game.Stop();  // SIGTERM closes it the normal way
    EXPECT_EQ(m_Game.WaitForExit(0s), 0) << m_Game.Output();
}
