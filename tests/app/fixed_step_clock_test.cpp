// The fixed-step clock: how elapsed time turns into updates and draws, and what the main loop
// does with the time that the clock answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_shell.h"
#include "app/main_loop.h"
#include "app/shell_services.h"
#include "foundation/settings/settings_section.h"
#include "platform/clock.h"
#include "support/app/shell_fixture.h"
#include "support/game_folder.h"
#include "support/shapes/font_fixtures.h"

using namespace std::chrono_literals;
using fixtures::ShellTest;

namespace {

// Shared by the tests of ticks, focus, options and drawing. Time moves by Advance, and an explicit
// Tick or main loop pass then spends it.
class FixedStepClock : public ShellTest {
protected:
    // The first tick of a process sees all the time since the clock started.
    fixtures::RecordingApplication& StartAndPrime() {
        fixtures::RecordingApplication& application = StartApplication();
        application.SetForeground(true);
        (void)application.Tick();
        // The records of the priming tick are dropped, so the tests count updates and draws from
        // zero. The carries they expect also assume that priming leaves next to nothing behind.
        application.updates.clear();
        application.draws = 0;
        return application;
    }
};

// Counts its runs in the test's own variable, since the queue owns the call itself. With
// queueAnother it queues one more call from inside Run, made with false so that the chain ends at
// two runs. Application and counter are held by reference and must outlive the queued call.
class CountingCall final : public DeferredCall {
public:
    CountingCall(CGameBase& application, int& runs, bool queueAnother)
        : m_Application(application), m_Runs(runs), m_QueueAnother(queueAnother) {}
    void Run() override {
        ++m_Runs;
        if (m_QueueAnother)
            m_Application.QueueDeferredCall(
                std::make_unique<CountingCall>(m_Application, m_Runs, false));
    }

private:
    CGameBase& m_Application;
    int& m_Runs;
    bool m_QueueAnother;
};

}  // namespace

// The first 10 ms stay below the minimum step and only fill the carry. The second 10 ms bring it
// to 20 ms, which pays for one update of kGameStep, and the remainder stays in the carry.
TEST_F(FixedStepClock, CarriesTimeBelowOneStepToTheNextTick) {
    fixtures::RecordingApplication& application = StartAndPrime();
    Advance(10ms);
    (void)application.Tick();
    EXPECT_TRUE(application.updates.empty());
    EXPECT_EQ(application.draws, 0);
    EXPECT_NEAR(application.GetCarry(), 0.010f, 1e-5f);

    Advance(10ms);
    (void)application.Tick();
    ASSERT_EQ(application.updates.size(), 1u);
    EXPECT_FLOAT_EQ(application.updates[0].dt, CGameBase::kGameStep);
    EXPECT_EQ(application.draws, 1);
    EXPECT_NEAR(application.GetCarry(), 0.02f - CGameBase::kGameStep, 1e-5f);
}

// A second would pay for some sixty steps, but the elapsed time is cut to kGameMaxElapsed. Four
// steps use that up, so the carry ends near zero instead of making later ticks catch up.
TEST_F(FixedStepClock, CutsAStallToFourStepsAndOneDraw) {
    fixtures::RecordingApplication& application = StartAndPrime();
    Advance(1s);
    (void)application.Tick();
    ASSERT_EQ(application.updates.size(), 4u);
    for (const fixtures::UpdateRecord& update : application.updates)
        EXPECT_FLOAT_EQ(update.dt, CGameBase::kGameStep);
    EXPECT_EQ(application.draws, 1);
    EXPECT_LT(application.GetCarry(), 1e-6f);
    // Game time follows the steps that were run, not the second that passed.
    EXPECT_NEAR(application.GetGameTime(), 4 * CGameBase::kGameStep, 1e-6);
}

TEST_F(FixedStepClock, WithADrawIntervalUpdatesOncePerTickAndDrawsEverySecondTick) {
    fixtures::RecordingApplication& application = StartAndPrime();
    application.SetDrawInterval(2);
    // Each 50 ms would pay for more than one step, yet a tick spends just one. With a step near
    // 16.7 ms and a cap of four steps, the carry after the ticks is about 33, 50, 50 and 50 ms;
    // from the second tick on the cap cuts it to 66.7 ms before the step is taken off.
    for (int tick = 0; tick < 4; ++tick) {
        Advance(50ms);
        (void)application.Tick();
    }
    EXPECT_EQ(application.updates.size(), 4u);
    EXPECT_EQ(application.draws, 2);
    // What was not spent waits in the carry, up to the cap.
    EXPECT_NEAR(application.GetCarry(), CGameBase::kGameMaxElapsed - CGameBase::kGameStep, 1e-5f);
}

TEST_F(FixedStepClock, AnswersTheTimeLeftUntilTheNextUpdate) {
    fixtures::RecordingApplication& application = StartAndPrime();
    Advance(10ms);
    // Tick answers in seconds, with the 10 ms already in the carry taken off the minimum step. The
    // main loop can sleep that long without missing an update.
    EXPECT_NEAR(application.Tick(), CGameBase::kGameMinStep - 0.010f, 1e-5f);
}

TEST_F(FixedStepClock, MainLoopSleepsInsteadOfSpinningAndKeepsSixtyUpdatesASecond) {
    fixtures::RecordingApplication& application = StartAndPrime();
    int passes = 0;
    const std::uint32_t start = platform::Clock::GetTicks();
    while (platform::Clock::GetTicks() - start < 1000) {
        // The pass answers whole milliseconds to sleep. A loop that ignored the answer would make
        // far more passes than the limit checked below.
        const std::uint32_t sleep = RunMainLoopPass();
        platform::Clock::Sleep(sleep);
        ++passes;
    }
    EXPECT_NEAR(static_cast<double>(application.updates.size()), 60.0, 2.0);
    // About one pass per update, with a short one now and then to catch up the rounding.
    EXPECT_LT(passes, 130);
}

TEST_F(FixedStepClock, MainLoopDoesNotTickBehindOtherWindows) {
    fixtures::RecordingApplication& application = StartAndPrime();
    // The test never calls SetForeground(false): the application's flag has to fall because the
    // back end's window lost the focus.
    m_Backend->SetFocus(false);
    for (int pass = 0; pass < 5; ++pass)
        (void)RunMainLoopPass();
    EXPECT_TRUE(application.updates.empty());
    EXPECT_FALSE(application.IsForeground());

    // The window is still without focus here, so the update can come only from the permission to
    // run in the background. 20 ms are enough for one step.
    application.SetRunInBackground(true);
    Advance(20ms);
    (void)RunMainLoopPass();
    EXPECT_FALSE(application.updates.empty());
}

TEST_F(FixedStepClock, DeferredCallsQueuedWhileRunningRunInTheSameUpdate) {
    fixtures::RecordingApplication& application = StartAndPrime();
    int runs = 0;
    application.QueueDeferredCall(std::make_unique<CountingCall>(application, runs, true));
    // Update is called directly, so neither the clock nor the carry plays a part. The first call
    // runs and queues the second, which makes 2; the next update adds nothing, as a call runs once
    // and leaves the queue.
    application.Update(CGameBase::kGameStep);
    EXPECT_EQ(runs, 2);
    application.Update(CGameBase::kGameStep);
    EXPECT_EQ(runs, 2);
}

// Each disable is paired with an enable that has the same argument. The last check shows that
// neither kind is left behind once both pairs are closed.
TEST_F(FixedStepClock, SecondaryInputDisableHoldsWithoutAnExemption) {
    fixtures::RecordingApplication& application = StartApplication();
    EXPECT_FALSE(application.IsInputDisabled());
    application.DisableInput(true);
    EXPECT_TRUE(application.IsInputDisabled());
    application.EnableInput(true);
    application.DisableInput(false);
    EXPECT_TRUE(application.IsInputDisabled());
    application.EnableInput(false);
    EXPECT_FALSE(application.IsInputDisabled());
}

TEST_F(FixedStepClock, PresentsOnlyInFront) {
    fixtures::RecordingApplication& application = StartApplication();
    platform::HeadlessWindow& window = *m_Backend->GetHeadlessWindow();
    // Counted after start-up, so frames presented while starting do not matter.
    const int before = window.GetPresentCount();
    application.SetForeground(false);
    EXPECT_FALSE(application.Draw());
    EXPECT_EQ(window.GetPresentCount(), before);
    application.SetForeground(true);
    EXPECT_TRUE(application.Draw());
    EXPECT_EQ(window.GetPresentCount(), before + 1);
}

TEST_F(FixedStepClock, ReadsTheDisplayOptionsAndWritesTheFrameRateSwitch) {
    // The file must exist before the application starts, because the start reads both options from
    // it.
    ASSERT_TRUE(
        fixtures::WriteGameFile("Parvel Test.CFG", "[Options]\nFull Screen=0\nDisplay FPS=1\n"));
    fixtures::RecordingApplication& application = StartApplication();
    EXPECT_FALSE(m_Backend->GetHeadlessWindow()->IsFullScreen());
    EXPECT_TRUE(application.GetShowFps());
    application.SetShowFps(false);
    // Read back while the application still runs: the switch is written at once, not at shutdown.
    const std::optional<std::string> options = fixtures::ReadGameFile("Parvel Test.CFG");
    ASSERT_TRUE(options);
    EXPECT_NE(options->find("Display FPS=0"), std::string::npos) << *options;
}

namespace {

// Remembers where the toolkit is told to keep the windows' settings.
class SettingsFileGui final : public ShellGui {
public:
    explicit SettingsFileGui(std::string* path) : m_Path(path) {}
    void SetWindowSettingsFile(const std::string& path) override { *m_Path = path; }

private:
    // The test's string, not owned. The gui is handed to SetShellGui, so the path is read from
    // here rather than from the object, and the string must live as long as the gui is installed.
    std::string* m_Path;
};

}  // namespace

TEST_F(FixedStepClock, WindowsKeepTheirSettingsInTheOptionsFile) {
    std::string windowSettings;
    // Installed before the start, which is when the path is handed over. The previous gui goes
    // back at the end, so no later test calls one that points at this test's local string.
    std::unique_ptr<ShellGui> previous =
        SetShellGui(std::make_unique<SettingsFileGui>(&windowSettings));
    (void)StartApplication();
    EXPECT_FALSE(windowSettings.empty());
    EXPECT_EQ(windowSettings, GetOptionsSection().GetFilePath());
    (void)SetShellGui(std::move(previous));
}

TEST_F(FixedStepClock, FrameRateLineShowsOnlyWithAFont) {
    fixtures::RecordingApplication& application = StartAndPrime();
    application.SetShowFps(true);
    // Counts pure white pixels in the rows the first text line would cover. The mask drops the top
    // byte, which holds no colour.
    const auto inkedTopRows = [&] {
        int inked = 0;
        const auto frame = m_Backend->GetHeadlessWindow()->GetPresentedFrame();
        for (std::uint32_t y = 0; y < fixtures::BoxFont::kBoxHeight; ++y) {
            for (int x = 0; x < 800; ++x)
                inked += (frame[y * 800 + x] & 0xFFFFFF) == 0xFFFFFF;
        }
        return inked;
    };
    const auto runFrames = [&] {
        // The meters report from their thirtieth lap on.
        for (int frame = 0; frame < 40; ++frame) {
            // 17 ms is just over one step, so each pass updates and draws, and 40 passes take the
            // meters beyond the lap where they begin to report.
            Advance(17ms);
            (void)application.Tick();
        }
    };
    runFrames();
    // The switch is on and the meters have reported by now, so the missing font alone keeps the
    // rows empty.
    EXPECT_EQ(inkedTopRows(), 0);

    fixtures::BoxFont font;
    application.SetUpGui(nullptr, nullptr, nullptr, &font, nullptr);
    runFrames();
    EXPECT_GT(inkedTopRows(), 0);
    EXPECT_EQ(application.GetDebugLineIndex(), 0u);  // reset after each draw
}
