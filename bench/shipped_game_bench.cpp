// The whole game over the shipped data, headless, as the module's tests start it. ShippedStart
// times starts to the first menu, each in a process of its own as a player's start is: the first
// builds the caches, the later ones find them built. ShippedCampaign starts the game twice in one
// process and has the test player win the campaign through the menus; every pass of its main loop
// is timed on the wall clock without the present, which a wrapper around the screen times apart.
// The figures are counters of one run, in milliseconds:
//   first_start_ms  ShippedStart: the start that builds the caches (first_enter_ms: its entering
//                   of the first level, which builds the play screen's)
//   second_start_ms ShippedStart: the start after it
//   start_*_ms      ShippedStart: the median, fastest and slowest of the starts after the first
//   enter_*_ms      ShippedStart: their entering of the first level, from letting go of Play
//                   until the play screen is on top
//   enter_ms        the worst of the levels between the click that leaves the won screen (or
//                   the main menu) and the play screen on top, summed over those passes
//   enter_hitch_ms  the longest single pass among them
//   frame_median_ms, frame_p99_ms   the passes in play of the busiest level, the one whose median
//                   is highest; *_copies gives them in copies of one 800 x 600 frame by memcpy
//   frame_worst_p99_ms   the highest 99th percentile of any level, which the label names: the
//                   medians lie so close together that the busiest level is nearly a matter of
//                   chance, while a level's slow passes are not
// A frame copy is timed in the same run beside them.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/game_shell.h"
#include "app/shell_services.h"
#include "foundation/math/random.h"
#include "platform/events.h"
#include "support/game/test_player.h"
#include "support/game_folder.h"
#include "support/module/shipped_game.h"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr std::size_t kScreenPixels = 800 * 600;
constexpr int kFrameCopies = 2000;
constexpr int kLevels = 12;  // the first sets' levels of the campaign, in its order
constexpr int kSecondsForAScreen = 10;
constexpr int kSecondsForTheReveal = 60;
constexpr float kSecondsForALevel = 600;
constexpr int kFramesPerPress = 3;
constexpr std::uint32_t kGameSeed = 0x5EED;

double Milliseconds(WallClock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

// The installed screen, with the time its presents take kept apart.
class PresentTimingScreen final : public ShellScreen {
public:
    explicit PresentTimingScreen(std::unique_ptr<ShellScreen> screen)
        : m_Screen(std::move(screen)) {}

    bool IsEnabled() const override { return m_Screen->IsEnabled(); }
    void Enable() override { m_Screen->Enable(); }
    bool IsFullScreen() const override { return m_Screen->IsFullScreen(); }
    bool SetFullScreenMode() override { return m_Screen->SetFullScreenMode(); }
    bool SetWindowedMode() override { return m_Screen->SetWindowedMode(); }
    void SetBrightness(float brightness) override { m_Screen->SetBrightness(brightness); }
    void UpdateFadeAndBrightness(float dt) override { m_Screen->UpdateFadeAndBrightness(dt); }
    CFrame* Lock() override { return m_Screen->Lock(); }
    void Unlock() override { m_Screen->Unlock(); }
    bool Present() override {
        const WallClock::time_point start = WallClock::now();
        const bool presented = m_Screen->Present();
        m_PresentTime += WallClock::now() - start;
        return presented;
    }
    void PlayMovie(const char* path, int width, int height) override {
        m_Screen->PlayMovie(path, width, height);
    }

    // The present time since the last call.
    WallClock::duration TakePresentTime() { return std::exchange(m_PresentTime, {}); }
    std::unique_ptr<ShellScreen> Release() { return std::move(m_Screen); }

private:
    std::unique_ptr<ShellScreen> m_Screen;
    WallClock::duration m_PresentTime{};
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

double MedianFrameCopy() {
    std::vector<std::uint32_t> from(kScreenPixels, 0x00336699), to(kScreenPixels);
    std::vector<double> copies;
    for (int copy = 0; copy < kFrameCopies; ++copy) {
        const WallClock::time_point start = WallClock::now();
        std::memcpy(to.data(), from.data(), kScreenPixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        copies.push_back(Milliseconds(WallClock::now() - start));
    }
    return Percentile(copies, 0.5);
}

// The module tests' shipped game, driven from outside a test.
class ShippedGameRun final : public fixtures::ShippedGameTest {
public:
    struct Figures {
        double enterMs = 0, enterHitchMs = 0;
        std::string busiestLevel;
        std::vector<double> busiestFrames;
        std::string worstLevel;
        double worstP99 = -1;
        int levelsWon = 0;
    };

    void TestBody() override {}

    Figures Run() {
        SetUpTestSuite();
        SetUp();
        Figures figures;
        m_Timing = new PresentTimingScreen(SetShellScreen(nullptr));
        (void)SetShellScreen(std::unique_ptr<ShellScreen>(m_Timing));
        // A second start in this process reads every library of the first again, so all the
        // caches are built before any pass is timed.
        RestartGame();
        // The menu is on top before its fade ends and it takes keys.
        Frames(kFramesToSettle * 3);
        GetRandom().Seed(kGameSeed);
        PlayCampaign(figures);
        (void)SetShellScreen(m_Timing->Release());
        TearDown();
        TearDownTestSuite();
        return figures;
    }

private:
    // A pass of the main loop, in milliseconds without the present.
    double TimedFrame() {
        const WallClock::time_point start = WallClock::now();
        Frame();
        return Milliseconds(WallClock::now() - start - m_Timing->TakePresentTime());
    }

    // Presses and lets go over the prop, then times the passes until the play screen is on top.
    void EnterLevel(const char* button, Figures& figures) {
        MoveTo(PlaceOf(button));
        m_Events->PressButton(platform::kMouseLeft);
        Frames(kFramesPerPress);
        (void)m_Timing->TakePresentTime();
        m_Events->ReleaseButton(platform::kMouseLeft);
        double entering = 0, hitch = 0;
        for (int frame = 0; frame < kSecondsForAScreen * kFramesPerSecond; ++frame) {
            const double pass = TimedFrame();
            entering += pass;
            hitch = std::max(hitch, pass);
            if (TopName() == "PlayGame")
                break;
        }
        figures.enterMs = std::max(figures.enterMs, entering);
        figures.enterHitchMs = std::max(figures.enterHitchMs, hitch);
    }

    void PlayCampaign(Figures& figures) {
        if (TopName() != "MenuNewPlayer")
            return;
        m_Events->TypeText("Bench");
        ClickOn("OK");
        const char* button = "Play";
        std::vector<double> frames;
        fixtures::TestPlayer player(*m_Events, [&] { frames.push_back(TimedFrame()); });
        double busiestMedian = -1;
        for (int level = 0; level < kLevels; ++level) {
            EnterLevel(button, figures);
            if (TopName() != "PlayGame")
                return;
            const std::string name = CurrentLevelName();
            frames.clear();
            if (!player.FillLevel(kSecondsForALevel))
                return;
            const double median = Percentile(frames, 0.5);
            const double p99 = Percentile(frames, 0.99);
            if (p99 > figures.worstP99) {
                figures.worstP99 = p99;
                figures.worstLevel = name;
            }
            if (median > busiestMedian) {
                busiestMedian = median;
                figures.busiestLevel = name;
                figures.busiestFrames = frames;
            }
            ++figures.levelsWon;
            if (!FramesUntilWonOrEnding(kSecondsForTheReveal))
                return;
            // The last level of some sets ends on an ending shown over the won screen.
            if (TopName() != "LevelWon")
                ClickOn("Onward");
            if (TopName() != "LevelWon")
                return;
            button = "Next Level";
        }
    }

    PresentTimingScreen* m_Timing = nullptr;
};

// One start in a process of its own, from what the launcher prepares to the first menu on top.
class ShippedStartRun final : public fixtures::ShippedGameTest {
public:
    struct Times {
        double start = -1, enter = -1;  // milliseconds; negative when not reached
    };

    void TestBody() override {}

    Times Run(bool copyData) {
        if (copyData)
            CopyBuiltData();
        ListDataFonts();
        Times times;
        const WallClock::time_point start = WallClock::now();
        SetUpWithoutStarting();
        BuildGame();
        for (int pass = 0; pass < kSecondsForAScreen * kFramesPerSecond && !OnAMenu(); ++pass)
            Frame();
        if (OnAMenu())
            times.start = Milliseconds(WallClock::now() - start);
        // The fade ends and the first screen takes its place and its keys.
        Frames(kFramesToSettle * 6);
        if (TopName() == "MenuNewPlayer")
            NameNewPlayer("Bench");
        if (TopName() == "MenuMain")
            times.enter = EnterTheFirstLevel();
        TearDown();
        return times;
    }

private:
    static bool OnAMenu() {
        const std::string top = TopName();
        return top == "MenuMain" || top == "MenuNewPlayer";
    }

    // From letting go of Play until the play screen is on top.
    double EnterTheFirstLevel() {
        MoveTo(PlaceOf("Play"));
        m_Events->PressButton(platform::kMouseLeft);
        Frames(kFramesPerPress);
        m_Events->ReleaseButton(platform::kMouseLeft);
        const WallClock::time_point start = WallClock::now();
        for (int pass = 0; pass < kSecondsForAScreen * kFramesPerSecond; ++pass) {
            Frame();
            if (TopName() == "PlayGame")
                return Milliseconds(WallClock::now() - start);
        }
        return -1;
    }
};

// A start run in a child process, which inherits the game folder and nothing of an earlier start.
ShippedStartRun::Times StartInOwnProcess(bool copyData) {
    ShippedStartRun::Times times;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return times;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        times = ShippedStartRun().Run(copyData);
        const bool written = write(pipeEnds[1], &times, sizeof times) == sizeof times;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    if (child < 0 || read(pipeEnds[0], &times, sizeof times) != sizeof times)
        times = {};
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        (void)waitpid(child, &status, 0);
    return times;
}

void ShippedStart(benchmark::State& state) {
    constexpr int kStarts = 7;
    for (auto _ : state) {
        if (!fixtures::CreateGameFolder()) {
            state.SkipWithError("no game folder");
            return;
        }
        const ShippedStartRun::Times first = StartInOwnProcess(true);
        std::vector<double> starts, entries;
        for (int start = 0; start < kStarts; ++start) {
            const ShippedStartRun::Times times = StartInOwnProcess(false);
            starts.push_back(times.start);
            entries.push_back(times.enter);
        }
        fixtures::RemoveGameFolder();
        if (first.start < 0 || first.enter < 0 ||
            *std::min_element(starts.begin(), starts.end()) < 0 ||
            *std::min_element(entries.begin(), entries.end()) < 0) {
            state.SkipWithError("a start did not reach the first menu or the first level");
            return;
        }
        state.counters["first_start_ms"] = first.start;
        state.counters["first_enter_ms"] = first.enter;
        state.counters["second_start_ms"] = starts.front();
        state.counters["start_median_ms"] = Percentile(starts, 0.5);
        state.counters["start_min_ms"] = Percentile(starts, 0);
        state.counters["start_max_ms"] = Percentile(starts, 1);
        state.counters["enter_median_ms"] = Percentile(entries, 0.5);
        state.counters["enter_max_ms"] = Percentile(entries, 1);
    }
}

void ShippedCampaign(benchmark::State& state) {
    for (auto _ : state) {
        if (!fixtures::CreateGameFolder()) {
            state.SkipWithError("no game folder");
            return;
        }
        ShippedGameRun::Figures figures = ShippedGameRun().Run();
        fixtures::RemoveGameFolder();
        if (figures.levelsWon != kLevels) {
            state.SkipWithError(
                ("the campaign stopped after " + std::to_string(figures.levelsWon) + " levels")
                    .c_str());
            return;
        }
        const double copy = MedianFrameCopy();
        const double median = Percentile(figures.busiestFrames, 0.5);
        const double p99 = Percentile(figures.busiestFrames, 0.99);
        state.counters["enter_ms"] = figures.enterMs;
        state.counters["enter_hitch_ms"] = figures.enterHitchMs;
        state.counters["frame_median_ms"] = median;
        state.counters["frame_p99_ms"] = p99;
        state.counters["frame_copy_ms"] = copy;
        state.counters["frame_median_copies"] = median / copy;
        state.counters["frame_p99_copies"] = p99 / copy;
        state.counters["frame_worst_p99_ms"] = figures.worstP99;
        state.SetLabel("busiest: " + figures.busiestLevel + ", " +
                       std::to_string(figures.busiestFrames.size()) +
                       " passes; worst: " + figures.worstLevel);
    }
}

}  // namespace

BENCHMARK(ShippedStart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedCampaign)->Iterations(1)->Unit(benchmark::kMillisecond);
