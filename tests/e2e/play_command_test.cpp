// The command that a player starts the game with: with nothing changed since the last build, it
// finds so at once and the game's window shows within a second, as the game itself needs only a
// fraction of that. Only the build that the command builds has this test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "support/e2e/child_program.h"
#include "support/e2e/x_display.h"
#include "support/game_folder.h"

#ifdef PARVEL_PLAY_COMMAND

using namespace std::chrono_literals;

namespace {

constexpr auto kWindowWithin = 1s;
constexpr int kTimedStarts = 2;  // the quicker counts, as a busy machine may delay one

// The time from the command to the game's window, or none when the window never showed or the
// game did not end well when closed.
std::optional<std::chrono::steady_clock::duration> StartAndClose(fixtures::XDisplay& display,
                                                                 const std::string& home,
                                                                 std::string& output) {
    fixtures::ChildProgram play;
    const auto start = std::chrono::steady_clock::now();
    if (!play.Start({PARVEL_PLAY_COMMAND},
                    {.environment = {{"PARVEL_HOME", home}, {"SDL_AUDIODRIVER", "dummy"}}}))
        return std::nullopt;
    const bool shown =
        fixtures::WaitUntil([&] { return display.FindWindow("Parvel").has_value(); }, 120s);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const bool closed = shown && fixtures::RunProgram({"wmctrl", "-c", "Parvel"}).exitCode == 0;
    const bool ended = closed && play.WaitForExit(20s) == 0;
    output = play.Output();
    return ended ? std::optional(elapsed) : std::nullopt;
}

}  // namespace

TEST(PlayCommand, WithNothingChangedShowsTheWindowWithinASecond) {
    fixtures::XDisplay display;
    ASSERT_TRUE(display.Start(800, 600, true));
    const std::string home = fixtures::GetGamePath("home");
    std::filesystem::create_directories(home);
    std::string output;
    // The first start builds what is left to build, the data for one.
    ASSERT_TRUE(StartAndClose(display, home, output).has_value()) << output;
    std::chrono::steady_clock::duration quickest = std::chrono::hours(1);
    for (int start = 0; start < kTimedStarts; ++start) {
        const auto elapsed = StartAndClose(display, home, output);
        ASSERT_TRUE(elapsed.has_value()) << output;
        quickest = std::min(quickest, *elapsed);
        EXPECT_NE(output.find("0 rebuilt"), std::string::npos) << output;
    }
    EXPECT_LT(quickest, kWindowWithin)
        << std::chrono::duration_cast<std::chrono::milliseconds>(quickest).count() << " ms\n"
        << output;
}

#endif
