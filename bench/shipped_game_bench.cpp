// The whole game over the shipped data, headless, as the module's tests start it. ShippedStart
// times starts to the first menu, each in a process of its own as a player's start is: the first
// builds the caches, the later ones find them built. ShippedCampaign has a child process build the
// cache of every frame and sequence, as a player's earlier runs have, then starts the game twice
// in its own process and has the test player take the tutorial and win every level through
// the menus; every pass of the main loop is timed on the wall clock without the present, which a
// wrapper around the screen times apart. It prints a row for the tutorial and for each level:
// its passes from the press that enters it until its won screen has settled (the first pass,
// every glyph's completion and the save of the won level among them), their median and 99th
// percentile in copies of one 800 x 600 frame by memcpy, timed in the same run, and the longest
// pass in milliseconds. ShippedPlay times steady play alone: on the busiest later levels, each
// brought up on the play screen as the level selection brings it, the test player covers a third
// of the first glyph, so that no glyph's completion and no entering is among its passes, which a
// profile of play can then run over. The figures are counters of one run:
//   first_start_ms  ShippedStart: the start that builds the caches (first_enter_ms: its entering
//                   of the first level, which builds the play screen's)
//   second_start_ms ShippedStart: the start after it
//   start_*_ms      ShippedStart: the median, fastest and slowest of the starts after the first
//   enter_*_ms      ShippedStart: their entering of the first level, from letting go of Play
//                   until the play screen is on top
//   enter_ms        the worst of the levels between letting go of Play or Next Level and the
//                   play screen on top, summed over those passes
//   enter_hitch_ms  the longest single pass among them
//   busiest_median_copies   the highest median of any level, in frame copies
//   worst_p99_copies        the highest 99th percentile of any level, in frame copies
//   longest_pass_ms         the longest pass of all; the label names the three levels
//   play_median_copies, play_p99_copies   ShippedPlay: the highest median and 99th percentile of
//                   its levels' steady play, in frame copies
//   peak_rss_mb     the process's peak resident size from the moment the campaign began
//   before_game_mb  what was resident then: code and libraries, most of which a player's
//                   process holds as well
//   harness_mb      the benchmark's own share: its recordings of the passes and the libraries
//                   that only it loads (benchmark, test and peer libraries)
//   game_peak_mb    the peak less the harness's share: what a player's process would hold

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/game_shell.h"
#include "app/shell_services.h"
#include "app/start_up_loading.h"
#include "foundation/math/random.h"
#include "game/board/board_records.h"
#include "platform/events.h"
#include "script/system/application_hooks.h"
#include "support/game/test_player.h"
#include "support/game_folder.h"
#include "support/module/campaign_order.h"
#include "support/module/shipped_game.h"
#include "support/module/tutorial_lessons.h"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr std::size_t kScreenPixels = 800 * 600;
constexpr int kFrameCopies = 2000;
constexpr int kSecondsForAScreen = 10;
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

// The processor time the calling thread has had, in milliseconds.
double ThreadCpuMilliseconds() {
    timespec now{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// A figure of the process's memory from /proc/self/status ("VmRSS", "VmHWM"), in kB; -1 when
// it cannot be read.
double StatusKilobytes(std::string_view field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    double kilobytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        const std::string_view text(line);
        if (text.starts_with(field) && text.size() > field.size() && text[field.size()] == ':') {
            kilobytes = std::strtod(line + field.size() + 1, nullptr);
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

// The resident size of the libraries that only the benchmark loads (the benchmark and test
// libraries, the pixel jobs' peer), from /proc/self/smaps, in kB. The rest of what the process
// held before the game (the C and C++ libraries, SDL, the program's own code) a player's process
// holds too, so it is the game's.
double HarnessLibraryKilobytes() {
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (maps == nullptr)
        return 0;
    constexpr std::string_view kHarnessLibraries[] = {"/libbenchmark", "/libgtest", "/libgmock",
                                                      "/libpixman"};
    double kilobytes = 0;
    bool inHarnessLibrary = false;
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        const std::string_view text(line);
        // A mapping's first line is "start-end perms offset device inode [path]"; its fields'
        // lines begin with a capitalised name and a colon.
        const std::size_t colon = text.find(':');
        const bool isField = colon != std::string_view::npos && colon < text.find(' ');
        if (!isField) {
            inHarnessLibrary = std::any_of(
                std::begin(kHarnessLibraries), std::end(kHarnessLibraries),
                [&](std::string_view name) { return text.find(name) != std::string_view::npos; });
        } else if (inHarnessLibrary && text.starts_with("Rss:")) {
            kilobytes += std::strtod(line + 4, nullptr);
        }
    }
    std::fclose(maps);
    return kilobytes;
}

// Lets the peak resident size start again from what is resident now, so that what ran before in
// the process (the pixel benchmarks' frames) is not counted.
void ResetPeakResidentSize() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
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

// The campaign's figures of one level (or of the tutorial): every pass from the press that
// enters it until its won screen has settled, in milliseconds without the present.
struct LevelPasses {
    std::string name;
    std::vector<double> passes;
    // Where the play screen came on top and where the won screen (or an ending) did.
    std::size_t playFrom = 0, wonFrom = 0;
    double residentKilobytes = 0;  // the process's resident size once the level was won

    // The longest of the passes [from, to).
    double Longest(std::size_t from, std::size_t to) const {
        double longest = 0;
        for (std::size_t pass = from; pass < to && pass < passes.size(); ++pass)
            longest = std::max(longest, passes[pass]);
        return longest;
    }
};

// The module tests' shipped game, driven from outside a test, with every pass of the main loop
// timed without the present into the level being recorded, if any.
class TimedShippedGame : public fixtures::TutorialLessonsTest {
public:
    void TestBody() override {}

protected:
    // Builds the game with the timing screen installed, on the data and caches that
    // BuildCachesInOwnProcess left in the game folder; the menu is on top, its fade ended.
    void SetUpTimed() {
        ListDataFonts();
        SetUp();
        m_Timing = new PresentTimingScreen(SetShellScreen(nullptr));
        (void)SetShellScreen(std::unique_ptr<ShellScreen>(m_Timing));
        // A second start in this process, which reads every library of the first again.
        RestartGame();
        Frames(kFramesToSettle * 3);
        GetRandom().Seed(kGameSeed);
        OpenTrace();
    }

    void TearDownTimed() {
        CloseTrace();
        m_Passes = nullptr;
        (void)SetShellScreen(m_Timing->Release());
        m_Timing = nullptr;
        TearDown();
        TearDownTestSuite();
    }

    void Frame() override {
        const double startCpu = m_Trace != nullptr ? ThreadCpuMilliseconds() : 0;
        const WallClock::time_point start = WallClock::now();
        TutorialLessonsTest::Frame();
        if (m_Timing == nullptr)
            return;
        const WallClock::time_point end = WallClock::now();
        const WallClock::duration present = m_Timing->TakePresentTime();
        if (m_Passes == nullptr)
            return;
        const double pass = Milliseconds(end - start - present);
        if (m_Trace != nullptr && pass >= m_TraceFromMs) {
            const auto nanoseconds = [](WallClock::time_point time) {
                return static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch())
                        .count());
            };
            std::fprintf(m_Trace, "%zu\t%zu\t%s\t%.3f\t%lld\t%lld\t%.3f\n", m_Row, m_Passes->size(),
                         TopName().c_str(), pass, nanoseconds(start), nanoseconds(end),
                         ThreadCpuMilliseconds() - startCpu);
        }
        m_Passes->push_back(pass);
    }

    // With PARVEL_BENCH_PASS_TRACE naming a file, every recorded pass of at least
    // PARVEL_BENCH_PASS_TRACE_MS milliseconds (1 unless given) is written to it, a line each: the
    // row, the pass within it, the screen on top after it, its time without the present, its
    // start and end on the steady clock in nanoseconds, by which a profile's samples can be
    // matched to it, and the processor time of the game's thread over it, present included,
    // which a loaded machine's waits leave out.
    void OpenTrace() {
        const char* path = std::getenv("PARVEL_BENCH_PASS_TRACE");
        if (path == nullptr || *path == '\0')
            return;
        m_Trace = std::fopen(path, "w");
        if (const char* from = std::getenv("PARVEL_BENCH_PASS_TRACE_MS"))
            m_TraceFromMs = std::strtod(from, nullptr);
    }

    void CloseTrace() {
        if (m_Trace != nullptr)
            std::fclose(m_Trace);
        m_Trace = nullptr;
    }

    // From now on the passes are recorded into a new row of the levels.
    std::vector<double>& Begin(std::vector<LevelPasses>& levels, std::string name) {
        m_Row = levels.size();
        levels.push_back({std::move(name), {}});
        m_Passes = &levels.back().passes;
        m_Passes->reserve(std::size_t{kFramesPerSecond} * 120);
        return *m_Passes;
    }

    // The level's recording ends and keeps only the room it filled.
    void End() {
        if (m_Passes != nullptr)
            m_Passes->shrink_to_fit();
        m_Passes = nullptr;
    }

    std::vector<double>* m_Passes = nullptr;

private:
    PresentTimingScreen* m_Timing = nullptr;
    std::FILE* m_Trace = nullptr;
    double m_TraceFromMs = 1;
    std::size_t m_Row = 0;
};

// The tutorial and the whole campaign.
class ShippedGameRun final : public TimedShippedGame {
public:
    struct Figures {
        double enterMs = 0, enterHitchMs = 0;
        std::vector<LevelPasses> levels;  // the tutorial, then the campaign's levels
        std::string failure;              // empty when the whole campaign was won
    };

    Figures Run() {
        SetUpTimed();
        Figures figures;
        PlayCampaign(figures);
        TearDownTimed();
        return figures;
    }

private:
    // Presses and lets go over the prop, then runs the passes until the play screen is on top;
    // the passes after letting go are the level's entering.
    bool EnterLevel(const char* button, Figures& figures) {
        // The won screen takes no press for its first moments, as a hand finds.
        for (int pass = 0; !IsAllInputEnabled() && pass < kSecondsForAScreen * kFramesPerSecond;
             ++pass)
            Frame();
        MoveTo(PlaceOf(button));
        std::vector<double>& passes = Begin(figures.levels, "entering");
        m_Events->PressButton(platform::kMouseLeft);
        Frames(kFramesPerPress);
        m_Events->ReleaseButton(platform::kMouseLeft);
        const std::size_t released = passes.size();
        if (!FramesUntilTop("PlayGame", kSecondsForAScreen))
            return false;
        figures.levels.back().name = CurrentLevelName();
        figures.levels.back().playFrom = passes.size();
        const auto entering = passes.begin() + static_cast<std::ptrdiff_t>(released);
        figures.enterMs = std::max(figures.enterMs, std::accumulate(entering, passes.end(), 0.0));
        figures.enterHitchMs =
            std::max(figures.enterHitchMs, *std::max_element(entering, passes.end()));
        return true;
    }

    // Plays the level on the play screen to its won screen (through a set's ending over it),
    // which is left on top.
    bool WinLevel(fixtures::TestPlayer& player, Figures& figures) {
        const std::string name = figures.levels.back().name;
        if (!player.FillLevel(kSecondsForALevel)) {
            figures.failure = name + ": " + player.Failure() + " on " + TopName();
            return false;
        }
        if (!FramesUntilWonOrEnding(kSecondsForTheReveal)) {
            figures.failure = name + " ends on " + TopName();
            return false;
        }
        figures.levels.back().wonFrom = m_Passes->size();
        // The won screen settles and what winning saves is written.
        Frames(kFramesToSettle);
        End();
        figures.levels.back().residentKilobytes = StatusKilobytes("VmRSS");
        // The last level of some sets ends on an ending shown over the won screen.
        if (TopName() != "LevelWon")
            ClickOn("Onward");
        if (TopName() != "LevelWon") {
            figures.failure = name + " ends on " + TopName();
            return false;
        }
        return true;
    }

    // The tutorial from the main menu, then every level of the campaign in its order: Next
    // Level within a set's stretch, the map's stone of the next stretch's first level after it.
    void PlayCampaign(Figures& figures) {
        if (TopName() != "MenuNewPlayer") {
            figures.failure = "the game starts on " + TopName();
            return;
        }
        NameNewPlayer("Bench");
        fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
        Begin(figures.levels, "Tutorial");
        LearnEveryLesson(player);
        figures.levels.back().wonFrom = figures.levels.back().passes.size();
        figures.levels.back().residentKilobytes = StatusKilobytes("VmRSS");
        End();
        if (TopName() != "TutorialDone") {
            figures.failure = "the tutorial ends on " + TopName();
            return;
        }
        const char* button = "Play";
        for (std::size_t level = 0; level < std::size(fixtures::kCampaign); ++level) {
            const fixtures::CampaignLevel& playing = fixtures::kCampaign[level];
            if (level > 0 && std::string_view(playing.set) != fixtures::kCampaign[level - 1].set) {
                ClickOn("Map");
                if (!FramesUntilTop("MenuMap", kSecondsForAScreen)) {
                    figures.failure = "no map after " + figures.levels.back().name;
                    return;
                }
                ClickOn(fixtures::StoneOf(playing).c_str());
                button = "Play";
            }
            if (!EnterLevel(button, figures)) {
                figures.failure = "no play screen for " + fixtures::NameOf(playing);
                return;
            }
            if (figures.levels.back().name != fixtures::NameOf(playing)) {
                figures.failure =
                    "entered " + figures.levels.back().name + " for " + fixtures::NameOf(playing);
                return;
            }
            if (!WinLevel(player, figures))
                return;
            button = "Next Level";
        }
    }
};

// The busiest later levels, for the steady play of ShippedPlay.
constexpr fixtures::CampaignLevel kBusyLevels[] = {
    {"Isis", 6}, {"Isis", 7}, {"Anubis", 8}, {"Bonus1", 1}, {"Bonus2", 2},
};

// Steady play on the busiest later levels: each comes up on the play screen, settles, and the test
// player covers a third of its first glyph, so that no glyph is completed in the timed passes.
class ShippedPlayRun final : public TimedShippedGame {
public:
    static constexpr float kSecondsOfPlay = 300;
    static constexpr std::uint32_t kCoveredPart = 3;  // of the glyph's open cells

    std::vector<LevelPasses> Run(std::string& failure) {
        SetUpTimed();
        std::vector<LevelPasses> levels;
        if (TopName() == "MenuNewPlayer")
            NameNewPlayer("Bench");
        fixtures::TestPlayer player(*m_Events, [this] { Frame(); });
        for (const fixtures::CampaignLevel& level : kBusyLevels) {
            const std::string name = fixtures::NameOf(level);
            PlayLevel(level.set, static_cast<std::int32_t>(level.level));
            Frames(kFramesToSettle * 3);
            const std::optional<std::uint32_t> glyph = fixtures::FindGlyphToFill();
            if (CurrentLevelName() != name || !glyph) {
                failure = "no glyph to fill on " + name + " (" + CurrentLevelName() + ")";
                break;
            }
            const std::uint32_t open = GetOpenPrimitiveCount(*glyph);
            Begin(levels, name);
            const bool played = player.PlayUntil(
                [&] { return GetOpenPrimitiveCount(*glyph) * kCoveredPart <= open * 2; },
                kSecondsOfPlay);
            m_Passes = nullptr;
            if (!played) {
                failure = name + ": " + player.Failure();
                break;
            }
        }
        TearDownTimed();
        return levels;
    }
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

// A start that builds the cache of every frame and sequence of the game folder, as a player's
// earlier runs have, in a child process so that what it loads is neither kept nor counted.
bool BuildCachesInOwnProcess() {
    class CacheBuildingRun final : public fixtures::ShippedGameTest {
    public:
        void TestBody() override {}
        void Run() {
            SetUpTestSuite();
            SetUp();
            LoadAllFrames();
            LoadAllSequences();
            TearDown();
        }
    };
    const pid_t child = fork();
    if (child == 0) {
        CacheBuildingRun().Run();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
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
        // The levels are timed as a player's later runs play them, every cache built; a player's
        // first run builds them as it goes (ShippedStart's first_* figures).
        if (!BuildCachesInOwnProcess()) {
            state.SkipWithError("the caches were not built");
            return;
        }
        // What the benchmark's process holds before the game: its code, libraries and the
        // benchmark library, none of which a player's process has in this form.
        ResetPeakResidentSize();
        const double beforeGameKilobytes = StatusKilobytes("VmRSS");
        ShippedGameRun::Figures figures = ShippedGameRun().Run();
        const double peakKilobytes = StatusKilobytes("VmHWM");
        const double harnessLibraryKilobytes = HarnessLibraryKilobytes();
        fixtures::RemoveGameFolder();
        if (!figures.failure.empty()) {
            state.SkipWithError(("the campaign stopped: " + figures.failure).c_str());
            return;
        }
        const double copy = MedianFrameCopy();
        std::printf("%-16s %7s %8s %8s %9s %9s %9s %9s %9s\n", "level", "passes", "median", "p99",
                    "longest", "entering", "in play", "won", "resident");
        const LevelPasses* busiest = nullptr;
        const LevelPasses* worst = nullptr;
        const LevelPasses* longest = nullptr;
        double busiestMedian = -1, worstP99 = -1, longestPass = -1;
        for (const LevelPasses& level : figures.levels) {
            const double median = Percentile(level.passes, 0.5);
            const double p99 = Percentile(level.passes, 0.99);
            const double most = Percentile(level.passes, 1);
            std::printf(
                "%-16s %7zu %8.2f %8.2f %6.2f ms %6.2f ms %6.2f ms %6.2f ms %6.1f MB\n",
                level.name.c_str(), level.passes.size(), median / copy, p99 / copy, most,
                level.Longest(0, level.playFrom), level.Longest(level.playFrom, level.wonFrom),
                level.Longest(level.wonFrom, level.passes.size()), level.residentKilobytes / 1024);
            if (median > busiestMedian)
                std::tie(busiestMedian, busiest) = std::tuple(median, &level);
            if (p99 > worstP99)
                std::tie(worstP99, worst) = std::tuple(p99, &level);
            if (most > longestPass)
                std::tie(longestPass, longest) = std::tuple(most, &level);
        }
        std::printf("(median and p99 in frame copies of %.4f ms)\n", copy);
        std::fflush(stdout);
        state.counters["levels"] = static_cast<double>(figures.levels.size() - 1);
        state.counters["enter_ms"] = figures.enterMs;
        state.counters["enter_hitch_ms"] = figures.enterHitchMs;
        state.counters["frame_copy_ms"] = copy;
        state.counters["busiest_median_copies"] = busiestMedian / copy;
        state.counters["worst_p99_copies"] = worstP99 / copy;
        state.counters["longest_pass_ms"] = longestPass;
        // The benchmark's own share: its recordings of the passes and the libraries that only
        // it loads.
        double recordedBytes = 0;
        for (const LevelPasses& level : figures.levels)
            recordedBytes += static_cast<double>(level.passes.capacity() * sizeof(double));
        constexpr double kKilobytesPerMegabyte = 1024;
        const double harness = harnessLibraryKilobytes + recordedBytes / kKilobytesPerMegabyte;
        state.counters["peak_rss_mb"] = peakKilobytes / kKilobytesPerMegabyte;
        state.counters["before_game_mb"] = beforeGameKilobytes / kKilobytesPerMegabyte;
        state.counters["harness_mb"] = harness / kKilobytesPerMegabyte;
        state.counters["game_peak_mb"] = (peakKilobytes - harness) / kKilobytesPerMegabyte;
        state.SetLabel("busiest: " + busiest->name + "; worst p99: " + worst->name +
                       "; longest pass: " + longest->name);
    }
}

void ShippedPlay(benchmark::State& state) {
    for (auto _ : state) {
        if (!fixtures::CreateGameFolder()) {
            state.SkipWithError("no game folder");
            return;
        }
        if (!BuildCachesInOwnProcess()) {
            state.SkipWithError("the caches were not built");
            return;
        }
        std::string failure;
        const std::vector<LevelPasses> levels = ShippedPlayRun().Run(failure);
        fixtures::RemoveGameFolder();
        if (!failure.empty()) {
            state.SkipWithError(("the play stopped: " + failure).c_str());
            return;
        }
        const double copy = MedianFrameCopy();
        std::printf("%-16s %7s %8s %8s %9s\n", "steady play", "passes", "median", "p99", "longest");
        double busiestMedian = 0, worstP99 = 0;
        for (const LevelPasses& level : levels) {
            const double median = Percentile(level.passes, 0.5);
            const double p99 = Percentile(level.passes, 0.99);
            std::printf("%-16s %7zu %8.2f %8.2f %6.2f ms\n", level.name.c_str(),
                        level.passes.size(), median / copy, p99 / copy,
                        Percentile(level.passes, 1));
            busiestMedian = std::max(busiestMedian, median);
            worstP99 = std::max(worstP99, p99);
        }
        std::printf("(median and p99 in frame copies of %.4f ms)\n", copy);
        std::fflush(stdout);
        state.counters["frame_copy_ms"] = copy;
        state.counters["play_median_copies"] = busiestMedian / copy;
        state.counters["play_p99_copies"] = worstP99 / copy;
    }
}

}  // namespace

BENCHMARK(ShippedStart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedCampaign)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ShippedPlay)->Iterations(1)->Unit(benchmark::kMillisecond);
