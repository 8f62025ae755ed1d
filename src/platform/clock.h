#pragma once

// The one clock of the program: millisecond ticks, a high-resolution counter, the wall time and
// sleeping. It runs in real time, or in manual time, where nothing moves until a test (or the
// headless back end) calls Advance, and Sleep advances the time instead of waiting. The clock is
// process-wide and may be read from any thread.

#include <chrono>
#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;    // 1 to 12
    int day = 0;      // 1 to 31
    int weekday = 0;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    // Milliseconds since the clock started (wraps after about 49 days).
    static std::uint32_t GetTicks();
    // A counter that never goes back while the mode stays, in units of GetCounterFrequency per
    // second.
    static std::uint64_t GetCounter();
    static std::uint64_t GetCounterFrequency();
    // Nanoseconds since 1970-01-01 00:00 UTC.
    static std::int64_t GetWallTime();
    // The wall time in the host's time zone (in manual time: in UTC, so results do not depend on
    // the machine).
    static LocalTime GetLocalTime();
    // Conversions between a wall time and the host's time zone (in manual time: UTC). A local
    // time that the zone skips or repeats is taken as the zone reads it; seconds are whole.
    static LocalTime ToLocalTime(std::int64_t wallTime);
    static std::int64_t FromLocalTime(const LocalTime& local);
    static void Sleep(std::uint32_t milliseconds);

    // Switches manual time on or off. Manual time starts at zero ticks and at the fixed wall time
    // kManualWallTimeStart; switching it off returns to real time.
    static void SetManual(bool manual);
    static bool IsManual();
    // Moves manual time on; does nothing in real time.
    static void Advance(Duration duration);

    // 2001-01-01 00:00:00 UTC, in nanoseconds since 1970.
    static constexpr std::int64_t kManualWallTimeStart = 978'307'200LL * 1'000'000'000LL;
};

}  // namespace platform
