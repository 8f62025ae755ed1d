// Movies through the host's movie control, with a scripted control in its place: registration
// and its one report, the capture of the control's picture, the queries, drawing centred on the
// screen and the blocking loop with its skipping rules.

#include <gtest/gtest.h>

#include <functional>

#include "app/flash_player.h"
#include "app/screen_frame.h"
#include "platform/clock.h"
#include "platform/headless/headless_events.h"
#include "platform/headless/headless_window.h"
#include "platform/message_box.h"
#include "platform/movie_control.h"
#include "support/app/scripted_movies.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"

using fixtures::MovieScript;
using fixtures::ScriptedModule;
using fixtures::ShellTest;

namespace {

constexpr const char* kMovie = "Movies/intro.swf";

// Puts a scripted control behind the movie players. Tests steer it through script, before or while
// a player lives, and read from the same object how often the control was asked. Text from message
// boxes is kept in messages and answered with Ok, so a report never waits for a user.
class FlashMovies : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetDefaultBitDepth(24);
        platform::SetMessageBoxHandler([this](const platform::MessageRequest& request) {
            messages.emplace_back(request.text);
            return platform::MessageAnswer::Ok;
        });
        (void)platform::InstallMoviePlayerModule(std::make_unique<ScriptedModule>(script));
        ASSERT_TRUE(fixtures::WriteGameFile(kMovie, "movie bytes"));
        // The manager lives as long as the process; each test starts it again.
        CFlashPlayerManager::Get().Reset();
        ASSERT_TRUE(CScreenFrame::Get().SetMode(false));
    }
    // The scripted module works on the fixture's script, so it is taken out before the fixture
    // goes. The manager is then reset, so it carries no state from this test into the next.
    void TearDown() override {
        (void)platform::InstallMoviePlayerModule(nullptr);
        CFlashPlayerManager::Get().Reset();
        ShellTest::TearDown();
    }

    MovieScript script;
    std::vector<std::string> messages;
};

TEST_F(FlashMovies, RefusedRegistrationIsReportedOnceAndOnlyForAnExistingMovie) {
    // Registration is tried when a player finds its movie file, not when the manager is reset. The
    // missing movie therefore leaves the count at 0, and the two existing ones share a single
    // attempt and a single message.
    script.registers = false;
    {
        CFlashPlayer missing("Movies/none.swf", 640, 480);
        EXPECT_EQ(script.registrations, 0);
        EXPECT_TRUE(messages.empty());
    }
    CFlashPlayer first(kMovie, 640, 480);
    CFlashPlayer second(kMovie, 640, 480);
    EXPECT_EQ(script.registrations, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "CFlashPlayerManager was unable to RegisterFlashWindowClass\nFlash movies will not "
              "play");
    // A player without a control remains usable: its queries answer -1, false or null instead of
    // failing.
    EXPECT_FALSE(first.HasControl());
    EXPECT_EQ(first.GetCurrentFrame(), -1);
    EXPECT_EQ(first.GetTotalFrames(), -1);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.GetPixels(), nullptr);
}

// A plain test without the fixture, so no scripted module is installed and the host's own one
// answers.
TEST(FlashMoviesOnTheHost, TheHostHasNoMoviePlayer) {
    EXPECT_FALSE(platform::GetMoviePlayerModule().Register({}));
    EXPECT_EQ(platform::GetMoviePlayerModule().CreateControl(640, 480), nullptr);
}

TEST_F(FlashMovies, CopiesThePictureOnlyWhenTheMovieMovedOn) {
    CFlashPlayer player(kMovie, 640, 480);
    ASSERT_TRUE(player.HasControl());
    EXPECT_EQ(script.loadedBytes, std::string_view("movie bytes").size());
    ASSERT_NE(player.GetPixels(), nullptr);
    (void)player.GetPixels();
    // Two requests for the pixels made one capture, because the movie stood on the same frame both
    // times.
    EXPECT_EQ(script.captures, 1);
    EXPECT_EQ(player.GetWidth(), 640u);
    player.GotoFrameAndPlay(7);
    ColorValue colour;
    ASSERT_TRUE(player.GetPixelColor(3, 3, colour));
    EXPECT_EQ(script.captures, 2);
    // The scripted picture carries its frame number in the blue channel, so 7 proves that the
    // colour query fetched the new picture by itself.
    EXPECT_EQ(colour.GetBlue(), 7);
    EXPECT_EQ(player.GetLastCapturedFrame(), 7);
}

TEST_F(FlashMovies, AsksTheFrameCountOnce) {
    CFlashPlayer player(kMovie, 640, 480);
    EXPECT_EQ(player.GetTotalFrames(), 120);
    EXPECT_EQ(player.GetTotalFrames(), 120);
    // The second 120 came from the value the player kept, without asking the control again.
    EXPECT_EQ(script.totalFrameQueries, 1);
}

TEST_F(FlashMovies, ManagerKnowsExactlyTheLivePlayers) {
    ASSERT_TRUE(fixtures::WriteGameFile("Movies/notes.txt", "not a movie"));
    CFlashPlayerManager& manager = CFlashPlayerManager::Get();
    // The fixture's reset ran before notes.txt was written. Resetting again makes the movie list
    // with both files in the folder, and only the .swf may appear in it.
    manager.Reset();
    {
        CFlashPlayer player(kMovie, 640, 480);
        EXPECT_EQ(manager.GetPlayers().size(), 1u);
        ASSERT_EQ(manager.GetMovieList().GetCount(), 1u);
        EXPECT_STREQ(manager.GetMovieList().GetNameAt(0), "intro.swf");
        EXPECT_TRUE(manager.IsAnyPlaying());
    }
    // Leaving the scope destroyed the player, which took itself off the manager's list.
    EXPECT_TRUE(manager.GetPlayers().empty());
    EXPECT_FALSE(manager.IsAnyPlaying());
}

TEST_F(FlashMovies, DrawsEachPlayerCentredAndClipped) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{640, 480}, {1000, 700}};
    for (auto [width, height] : sizes) {
        script.width = width;
        script.height = height;
        // Gives each size its own non-zero blue: 640 % 7 = 3 makes 43, and 1000 % 7 = 6 makes 46.
        // A picture left from the other size could not pass.
        script.frame = 40 + static_cast<std::int32_t>(width % 7);
        CFlashPlayer player(kMovie, static_cast<std::int32_t>(width),
                            static_cast<std::int32_t>(height));
        CScreenFrame& screen = CScreenFrame::Get();
        screen.Clear();
        CFlashPlayerManager::Get().DrawAll();
        // On the 800 x 600 screen, 640 x 480 lands at (80, 60). 1000 x 700 lands at (-100, -50),
        // so its visible corner is (0, 0) and there is no pixel outside it to check.
        const std::int32_t left = (800 - static_cast<std::int32_t>(width)) / 2;
        const std::int32_t top = (600 - static_cast<std::int32_t>(height)) / 2;
        ColorValue inside, outside;
        ASSERT_TRUE(screen.GetPixelColor(std::max(left, 0), std::max(top, 0), inside));
        EXPECT_EQ(inside.GetBlue(), script.frame) << width;
        if (left > 0) {
            ASSERT_TRUE(screen.GetPixelColor(left - 1, top, outside));
            EXPECT_EQ(outside.GetBlue(), 0) << width;
        }
    }
}

TEST_F(FlashMovies, IntroCannotBeSkippedInItsFirstSecond) {
    struct Case {
        std::uint32_t pressAt;  // ms after the start
        std::uint32_t endsBefore;
    };
    // Escape at 500 ms must not end the movie within the first second, yet the loop has to be over
    // by 1100 ms. A press at 1500 ms has to end it by 1600 ms.
    for (const Case c : {Case{500, 1100}, Case{1500, 1600}}) {
        const std::uint32_t start = platform::Clock::GetTicks();
        bool pressed = false;
        script.onPass = [&](std::uint32_t ticks) {
            // onPass runs on every pass of the loop; the flag keeps it to a single tap.
            if (!pressed && ticks - start >= c.pressAt) {
                m_Events->TapKey(platform::scan::kEscape);
                pressed = true;
            }
        };
        CFlashPlayer player(kMovie, 640, 480);
        CFlashPlayerManager::Get().PlayMovies();
        const std::uint32_t elapsed = platform::Clock::GetTicks() - start;
        EXPECT_GT(elapsed, 1000u) << c.pressAt;
        EXPECT_LT(elapsed, c.endsBefore) << c.pressAt;
    }
}

TEST_F(FlashMovies, PlayingEndsWithTheMovieAndPresentsEachPass) {
    auto& window = static_cast<platform::HeadlessWindow&>(*m_Backend->GetWindow());
    script.playsUntilTicks = platform::Clock::GetTicks() + 300;
    CFlashPlayer player(kMovie, 640, 480);
    const int presentsBefore = window.GetPresentCount();
    CFlashPlayerManager::Get().PlayMovies();
    EXPECT_GE(platform::Clock::GetTicks(), script.playsUntilTicks);
    EXPECT_GT(window.GetPresentCount() - presentsBefore, 10);
    // Pixel (80, 60) is the top left corner of the centred movie. No blue there means the last
    // frame presented does not show the picture any more.
    EXPECT_EQ(window.GetPresentedFrame()[60 * 800 + 80] & 0xFF, 0u);
}

}  // namespace
