/*
 * Measures profiling zones, a rate meter and the build texts against a clock that the tests move
 * by hand, so times can be compared exactly. Requests to switch profiling or to select a zone take
 * effect only at EndFrame, which also moves each frame's figures into the zones' history. The
 * zones and the profiling switch belong to the whole process, so the fixture switches on before
 * each test and clears up after it. Zones nest: entering one pauses the self time of the zone
 * around it while that zone's total runs on.
 */
#include "foundation/profiling/profile_zone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "foundation/profiling/build_info.h"
#include "foundation/profiling/rate_meter.h"
#include "foundation/strings/dstring.h"
#include "platform/clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Moves the manual clock without sleeping. Every caller has switched the clock to manual first.
void Wait(std::chrono::nanoseconds duration) {
    platform::Clock::Advance(duration);
}

// Both zones live as long as the process and are used by many tests, so figures left by one test
// would show up in the next.
ProfileZone g_Outer("Outer");
ProfileZone g_Inner("Inner", 1, 2.0f);

// Switches profiling on at a frame end, as the display does.
class ProfilingTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Clock::SetManual(true);
        Wait(milliseconds(1));
        RequestProfiling(true);
        EndFrame();
        // Fails here at once if the switch did not take effect, since the figures checked in the
        // tests would otherwise stay at zero.
        ASSERT_TRUE(IsProfiling());
    }
    // Profiling and the zones are the process's own: the next test finds them off, with no
    // selection and no history.
    void TearDown() override {
        // The selection is dropped at a first frame end while profiling is still on, and profiling
        // itself at a second one. The clock returns to real time last.
        for (ProfileZone* zone : GetProfileZones())
            zone->RequestSelection(false);
        EndFrame();
        RequestProfiling(false);
        EndFrame();
        platform::Clock::SetManual(false);
    }

    // One pass of the main loop around a body.
    template <typename Body>
    void Frame(Body body) {
        // The everything zone encloses the body, and EndFrame must come after it is closed so that
        // its time belongs to the frame being rolled.
        BeginEverything();
        body();
        EndEverything();
        EndFrame();
    }
};

TEST(ProfileZone, RegistersWithItsThreshold) {
    EXPECT_EQ(g_Outer.GetThreshold(), ProfileZone::kDefaultThreshold);
    EXPECT_EQ(g_Inner.GetThreshold(), 2.0f);
    EXPECT_EQ(g_Inner.GetFlags(), 1u);
    const std::vector<ProfileZone*>& zones = GetProfileZones();
    EXPECT_NE(std::find(zones.begin(), zones.end(), &GetEverythingZone()), zones.end());
    EXPECT_NE(std::find(zones.begin(), zones.end(), &g_Inner), zones.end());
    {
        // Registers at the back of the list when constructed and leaves it when destroyed, so the
        // last zone after this scope has another name.
        ProfileZone passing("Passing");
        EXPECT_EQ(GetProfileZones().back(), &passing);
    }
    EXPECT_NE(GetProfileZones().back()->GetName(), std::string_view("Passing"));
}

TEST(ProfileZone, MeasuresNothingWhileProfilingIsOff) {
    platform::Clock::SetManual(true);
    // Begin and End are called in a matching pair although profiling is off; neither an entry nor
    // any time may be counted.
    g_Outer.Begin();
    Wait(milliseconds(5));
    g_Outer.End();
    EXPECT_EQ(g_Outer.GetEntriesThisFrame(), 0u);
    EXPECT_EQ(g_Outer.GetTotalThisFrame(), 0u);
    RequestProfiling(true);
    EXPECT_FALSE(IsProfiling());  // only from the end of the frame
    EndFrame();
    EXPECT_TRUE(IsProfiling());
    RequestProfiling(false);
    EndFrame();
    platform::Clock::SetManual(false);
}

TEST_F(ProfilingTest, NestedZonesPauseTheOuterOne) {
    g_Outer.Begin();
    Wait(milliseconds(2));
    g_Inner.Begin();
    Wait(milliseconds(3));
    g_Inner.End();
    Wait(milliseconds(1));
    g_Outer.End();
    // The total is 2 + 3 + 1 = 6 ms, counted in nanoseconds. The 3 ms in the inner zone are taken
    // off the outer zone's self time, which leaves 3 ms.
    EXPECT_EQ(g_Outer.GetTotalThisFrame(), 6'000'000u);
    EXPECT_EQ(g_Outer.GetSelfThisFrame(), 3'000'000u);
    EXPECT_EQ(g_Inner.GetTotalThisFrame(), 3'000'000u);
    EXPECT_EQ(g_Inner.GetSelfThisFrame(), 3'000'000u);
}

TEST_F(ProfilingTest, RecursionIsMeasuredOnceFromTheOutermostEntry) {
    g_Outer.Begin();
    Wait(milliseconds(1));
    g_Outer.Begin();
    Wait(milliseconds(1));
    g_Outer.End();
    // The first End closes only the repeated entry. Nothing is added to the total until the
    // outermost one ends, so the inner millisecond is not counted twice.
    EXPECT_EQ(g_Outer.GetTotalThisFrame(), 0u);
    Wait(milliseconds(1));
    g_Outer.End();
    EXPECT_EQ(g_Outer.GetEntriesThisFrame(), 1u);
    EXPECT_EQ(g_Outer.GetTotalThisFrame(), 3'000'000u);
    EXPECT_EQ(g_Outer.GetDepth(), 0u);
}

TEST_F(ProfilingTest, FramesRollIntoANinetyFrameHistory) {
    for (int frame = 0; frame < 100; ++frame)
        Frame([frame] {
            ProfileZoneScope scope(g_Inner);
            // Only the first ten frames take 500 microseconds. One of them left in the history
            // would raise the sum above 90 times 100 microseconds, so the sum proves that the
            // oldest frames drop out.
            Wait(microseconds(frame < 10 ? 500 : 100));
        });
    EXPECT_EQ(g_Inner.GetHistoryFill(), 90u);
    EXPECT_EQ(g_Inner.GetEntrySum(), 90u);
    EXPECT_EQ(g_Inner.GetSelfSum(), 90 * 100'000u);  // the first ten frames have rolled out
    EXPECT_NEAR(g_Inner.GetAverageSelfSeconds(), 0.0001, 1e-9);
    EXPECT_EQ(g_Inner.GetAverageEntries(), 1.0);
    EXPECT_EQ(g_Inner.GetEntriesThisFrame(), 0u);
    EXPECT_EQ(GetEverythingZone().GetHistoryFill(), 90u);
}

TEST_F(ProfilingTest, ASelectionMeasuresOnlyItselfAndEverything) {
    g_Inner.RequestSelection(true);
    Frame([] {});  // the selection takes effect, and every zone starts again
    EXPECT_TRUE(g_Inner.IsSelected());
    EXPECT_EQ(g_Inner.GetHistoryFill(), 0u);
    // The outer zone is entered but not selected, so it records nothing, while the selected zone
    // inside it still gets its 1 ms.
    Frame([] {
        g_Outer.Begin();
        Wait(milliseconds(1));
        g_Inner.Begin();
        Wait(milliseconds(1));
        g_Inner.End();
        g_Outer.End();
    });
    EXPECT_EQ(g_Outer.GetEntrySum(), 0u);
    EXPECT_EQ(g_Inner.GetEntrySum(), 1u);
    EXPECT_EQ(GetEverythingZone().GetEntrySum(), 1u);
    EXPECT_EQ(g_Inner.GetTotalSum(), 1'000'000u);
}

TEST_F(ProfilingTest, RankingCountsSelfTimeFourfoldAndToleratesEmptyHistories) {
    // Nothing has rolled yet: no history to divide by.
    EXPECT_EQ(g_Outer.GetHistoryFill(), 0u);
    EXPECT_EQ(g_Outer.GetRankKey(), 0.0);
    Frame([] {
        g_Outer.Begin();
        Wait(milliseconds(4));  // self 4, total 5: key 21 ms
        g_Inner.Begin();
        Wait(milliseconds(1));  // self 1, total 1: key 5 ms plus 1 entry / 2
        g_Inner.End();
        g_Outer.End();
    });
    const std::vector<ProfileZone*> ranked = SortZones();
    const auto rank = [&ranked](const ProfileZone* zone) {
        return std::find(ranked.begin(), ranked.end(), zone) - ranked.begin();
    };
    // The key is four times the average self time plus the total, in seconds, plus entries divided
    // by the zone's threshold. That last term is 1 / 2 here and only 0.001 for the outer zone with
    // its default threshold, so the inner zone ranks first despite its shorter time.
    EXPECT_NEAR(g_Inner.GetRankKey(), 0.005 + 0.5, 1e-9);
    EXPECT_NEAR(g_Outer.GetRankKey(), 0.021 + 0.001, 1e-9);
    EXPECT_LT(rank(&g_Inner), rank(&g_Outer));
    EXPECT_LT(rank(&g_Outer), rank(&GetNothingZone()));
}

TEST_F(ProfilingTest, SwitchingOffStopsMeasuring) {
    RequestProfiling(false);
    Frame([] {});
    EXPECT_FALSE(IsProfiling());
    // A scope opened while profiling is off must leave the depth at 0, or a later measurement
    // would start as if already nested.
    ProfileZoneScope scope(g_Outer);
    EXPECT_EQ(g_Outer.GetDepth(), 0u);
}

TEST(RateMeter, ReportsAfterThirtyLapsAndCapsStalls) {
    platform::Clock::SetManual(true);
    Wait(milliseconds(1));
    RateMeter meter;
    meter.Start();
    // Runs 29 laps, one short of a full set, and each reports 0. The thirtieth gives 30 laps in
    // 0.6 s, which is 50 per second.
    for (int lap = 1; lap < RateMeter::kLaps; ++lap) {
        Wait(milliseconds(20));
        EXPECT_EQ(meter.Lap(), 0.0f) << lap;
    }
    Wait(milliseconds(20));
    EXPECT_FLOAT_EQ(meter.Lap(), 50.0f);
    EXPECT_FLOAT_EQ(meter.GetLastRate(), 50.0f);
    EXPECT_DOUBLE_EQ(meter.GetInstantRate(), 50.0);
    Wait(std::chrono::seconds(3));
    // 29 laps of 20 ms and one stall counted as a second.
    EXPECT_NEAR(meter.Lap(), 30 / 1.58, 1e-3);
    // The instant rate uses the last lap alone: the 3 s stall is capped at 1 s, so the rate is 1
    // and not a third.
    EXPECT_DOUBLE_EQ(meter.GetInstantRate(), 1.0);
    meter.Reset();
    EXPECT_EQ(meter.GetLastRate(), 0.0f);
    EXPECT_EQ(meter.GetInstantRate(), 0.0);
    EXPECT_EQ(meter.Lap(), 0.0f);  // not started
    platform::Clock::SetManual(false);
}

TEST(BuildInfo, VersionAndBuildDate) {
    EXPECT_EQ(GetVersionText(), "1.0 Build 1");
    const std::string date = GetBuildDateText();
    EXPECT_TRUE(testing::Matches(testing::MatchesRegex(
        "[A-Z][a-z][a-z] [ 0-9][0-9] [0-9][0-9][0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]"))(date))
        << date;
    const std::time_t built = GetBuildTime();
    std::tm local{};
    localtime_r(&built, &local);
    char text[32];
    // %e pads a one-digit day with a space, as the compiler's own date text does.
    std::strftime(text, sizeof text, "%b %e %Y %H:%M:%S", &local);
    // The two texts are compared only when the build time falls in standard time; under daylight
    // saving time they are not compared.
    if (local.tm_isdst == 0) {
        EXPECT_EQ(std::string(text), date);
    }
    EXPECT_LT(built, std::time(nullptr) + 1);
}

}  // namespace
