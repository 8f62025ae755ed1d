/*
 * Drives the process-wide clock in its two modes. The first test switches to manual time, moves it
 * with Advance and Sleep, and reads ticks, counter, wall time and local date from that one moving
 * point. It switches back at the end, because the mode is static state that the second test, on
 * real time, depends on.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

TEST(Clock, ManualTimeMovesOnlyWhenDriven) {
    Clock::SetManual(true);
    EXPECT_TRUE(Clock::IsManual());
    EXPECT_EQ(Clock::GetTicks(), 0u);
    EXPECT_EQ(Clock::GetCounter(), 0u);

    Clock::Advance(1500us);
    EXPECT_EQ(Clock::GetTicks(), 1u);
    EXPECT_EQ(Clock::GetCounter(), 1'500'000u);
    Clock::Sleep(100);  // passes time at once instead of waiting
    EXPECT_EQ(Clock::GetTicks(), 101u);
    // 1.5 ms and 100 ms give 101,500,000 counts, so 0.1015 s means a billion counts per second.
    const double seconds = static_cast<double>(Clock::GetCounter()) /
                           static_cast<double>(Clock::GetCounterFrequency());
    EXPECT_DOUBLE_EQ(seconds, 0.1015);

    // The wall time starts at a fixed moment, so dates are the same on every machine.
    Clock::Advance(3h + 4min + 5s);
    const LocalTime now = Clock::GetLocalTime();
    EXPECT_EQ(now.year, 2001);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.weekday, 1);  // a Monday
    EXPECT_EQ(now.hour, 3);
    EXPECT_EQ(now.minute, 4);
    EXPECT_EQ(now.second, 5);
    EXPECT_EQ(now.millisecond, 101);
    // 3 h 4 min 5 s is 11,045 s; the earlier 0.1015 s makes up the rest.
    EXPECT_EQ(Clock::GetWallTime(), Clock::kManualWallTimeStart + 11'045'101'500'000LL);

    Clock::SetManual(false);
    EXPECT_FALSE(Clock::IsManual());
}

TEST(Clock, RealTimeRuns) {
    const std::uint64_t before = Clock::GetCounter();
    const std::uint32_t ticks = Clock::GetTicks();
    Clock::Sleep(20);
    EXPECT_GE(Clock::GetCounter() - before, 20u * Clock::GetCounterFrequency() / 1000);
    EXPECT_GE(Clock::GetTicks() - ticks, 20u);
    Clock::Advance(1h);  // no effect in real time
    EXPECT_LT(Clock::GetTicks() - ticks, 60'000u);
    EXPECT_GE(Clock::GetLocalTime().year, 2024);
}
