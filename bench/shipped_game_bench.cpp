// The whole game over the shipped data, headless, as the module's tests start it: the start to
// the main menu on a second start (the caches built by the first), then the campaign played by
// the test player through the menus. Every pass of the main loop is timed on the wall clock
// without the present, which a wrapper around the screen times apart. The figures are counters
// of one run, in milliseconds:
//   build_ms        building the application from the data
//   menu_ms         that, and the passes until the main menu is on top (the splash's passes
//                   count as work, not as the splash's own game time)
//   splash_s        the game time of those passes: what the splash and its fade last
//   enter_ms        the worst of the levels between the click that leaves the won screen (or
//                   the main menu) and the play screen on top, summed over those passes
//   enter_hitch_ms  the longest single pass among them
//   frame_median_ms, frame_p99_ms   the passes in play of the busiest level, the one whose median
//                   is highest; *_copies gives them in copies of one 800 x 600 frame by memcpy
// A frame copy is timed in the same run beside them.

#include <benchmark/benchmark.h>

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
constexpr int kLevels = 12;  // the campaign: every set of the shipped data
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
        double buildMs = 0, menuMs = 0, splashSeconds = 0, enterMs = 0, enterHitchMs = 0;
        std::string busiestLevel;
        std::vector<double> busiestFrames;
        int levelsWon = 0;
    };

    void TestBody() override {}

    Figures Run() {
        SetUpTestSuite();
        SetUp();
        Figures figures;
        // The first start built the caches; the second is the one a returning player waits for.
        m_Timing = new PresentTimingScreen(SetShellScreen(nullptr));
        (void)SetShellScreen(std::unique_ptr<ShellScreen>(m_Timing));
        MeasureStart(figures);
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

    void MeasureStart(Figures& figures) {
        DeleteApplication();
        const WallClock::time_point start = WallClock::now();
        BuildGame();
        figures.buildMs = Milliseconds(WallClock::now() - start - m_Timing->TakePresentTime());
        figures.menuMs = figures.buildMs;
        int passes = 0;
        for (; passes < kSecondsForAScreen * kFramesPerSecond && !OnAMenu(); ++passes)
            figures.menuMs += TimedFrame();
        figures.splashSeconds = std::chrono::duration<double>(kFrame * passes).count();
    }

    static bool OnAMenu() {
        const std::string top = TopName();
        return top == "MenuMain" || top == "MenuNewPlayer";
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
            if (median > busiestMedian) {
                busiestMedian = median;
                figures.busiestLevel = name;
                figures.busiestFrames = frames;
            }
            ++figures.levelsWon;
            if (!FramesUntilTop("LevelWon", kSecondsForTheReveal))
                return;
            button = "Next Level";
        }
    }

    PresentTimingScreen* m_Timing = nullptr;
};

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
        state.counters["build_ms"] = figures.buildMs;
        state.counters["menu_ms"] = figures.menuMs;
        state.counters["splash_s"] = figures.splashSeconds;
        state.counters["enter_ms"] = figures.enterMs;
        state.counters["enter_hitch_ms"] = figures.enterHitchMs;
        state.counters["frame_median_ms"] = median;
        state.counters["frame_p99_ms"] = p99;
        state.counters["frame_copy_ms"] = copy;
        state.counters["frame_median_copies"] = median / copy;
        state.counters["frame_p99_copies"] = p99 / copy;
        state.SetLabel("busiest: " + figures.busiestLevel + ", " +
                       std::to_string(figures.busiestFrames.size()) + " passes");
    }
}

}  // namespace

BENCHMARK(ShippedCampaign)->Iterations(1)->Unit(benchmark::kMillisecond);
