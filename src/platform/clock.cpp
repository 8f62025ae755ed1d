/*
 * Derives the ticks, the counter and the wall time from one of two sources, chosen on each call by
 * an atomic flag: the host's clocks, or a nanosecond count that moves only through Advance. Sleep
 * feeds that count in manual time, and the calendar conversions switch from the host's zone to UTC
 * with the same flag.
 */
#include "platform/clock.h"

#include <time.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr std::uint64_t kCounterFrequency = 1'000'000'000;  // the counter counts nanoseconds

std::atomic<bool> g_Manual{false};
std::atomic<std::int64_t> g_ManualElapsed{0};  // nanoseconds since manual time was switched on

std::int64_t RealElapsed() {
    using std::chrono::steady_clock;
    // Set by the first call, so real elapsed time counts from the first reading and not from the
    // start of the program. Initialisation of a local static is thread-safe.
    static const steady_clock::time_point start = steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - start)
        .count();
}

std::int64_t Elapsed() {
    return g_Manual.load(std::memory_order_acquire) ? g_ManualElapsed.load() : RealElapsed();
}

}  // namespace

std::uint32_t Clock::GetTicks() {
    // The cast keeps the low 32 bits, so 4294967295 is followed by 0. Differences taken in 32-bit
    // unsigned arithmetic stay right across the wrap.
    return static_cast<std::uint32_t>(Elapsed() / kNanosecondsPerMillisecond);
}

std::uint64_t Clock::GetCounter() {
    return static_cast<std::uint64_t>(Elapsed());
}

std::uint64_t Clock::GetCounterFrequency() {
    return kCounterFrequency;
}

std::int64_t Clock::GetWallTime() {
    if (IsManual())
        return kManualWallTimeStart + g_ManualElapsed.load();
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

LocalTime Clock::GetLocalTime() {
    return ToLocalTime(GetWallTime());
}

LocalTime Clock::ToLocalTime(std::int64_t wallTime) {
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    std::int64_t seconds = wallTime / kNanosecondsPerSecond;
    std::int64_t rest = wallTime % kNanosecondsPerSecond;
    // Division rounds toward zero, so times before 1970 need a step down: -1 ns gives seconds 0
    // and rest -1, which becomes second -1 and rest 999999999. Without it the millisecond would
    // come out negative.
    if (rest < 0) {
        rest += kNanosecondsPerSecond;
        --seconds;
    }
    const time_t whole = static_cast<time_t>(seconds);
    struct tm parts {};
    if (IsManual())
        gmtime_r(&whole, &parts);
    else
        localtime_r(&whole, &parts);
    LocalTime result;
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.weekday = parts.tm_wday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.millisecond = static_cast<int>(rest / kNanosecondsPerMillisecond);
    return result;
}

std::int64_t Clock::FromLocalTime(const LocalTime& local) {
    struct tm parts {};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    parts.tm_isdst = -1;  // let the zone decide whether summer time applies
    // Both calls bring fields that are out of range back into it, so month 13 becomes January of
    // the next year. The weekday is not read.
    const time_t seconds = IsManual() ? timegm(&parts) : mktime(&parts);
    return static_cast<std::int64_t>(seconds) * 1'000'000'000 +
           static_cast<std::int64_t>(local.millisecond) * kNanosecondsPerMillisecond;
}

void Clock::Sleep(std::uint32_t milliseconds) {
    if (IsManual())
        Advance(std::chrono::milliseconds(milliseconds));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Clock::SetManual(bool manual) {
    // The count is reset before the flag is released, so a thread that sees the new mode through
    // its acquire load does not read the old count.
    g_ManualElapsed.store(0);
    g_Manual.store(manual, std::memory_order_release);
}

bool Clock::IsManual() {
    return g_Manual.load(std::memory_order_acquire);
}

void Clock::Advance(Duration duration) {
    // Zero and negative durations are ignored, which keeps manual time from running backwards.
    if (IsManual() && duration.count() > 0)
        g_ManualElapsed.fetch_add(duration.count());
}

}  // namespace platform
