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
    static const steady_clock::time_point start = steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - start)
        .count();
}

std::int64_t Elapsed() {
    return g_Manual.load(std::memory_order_acquire) ? g_ManualElapsed.load() : RealElapsed();
}

}  // namespace

std::uint32_t Clock::GetTicks() {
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
    const std::int64_t wall = GetWallTime();
    const time_t seconds = static_cast<time_t>(wall / 1'000'000'000);
    struct tm parts;
    if (IsManual())
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    LocalTime result;
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.weekday = parts.tm_wday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.millisecond = static_cast<int>(wall / kNanosecondsPerMillisecond % 1000);
    return result;
}

void Clock::Sleep(std::uint32_t milliseconds) {
    if (IsManual())
        Advance(std::chrono::milliseconds(milliseconds));
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Clock::SetManual(bool manual) {
    g_ManualElapsed.store(0);
    g_Manual.store(manual, std::memory_order_release);
}

bool Clock::IsManual() {
    return g_Manual.load(std::memory_order_acquire);
}

void Clock::Advance(Duration duration) {
    if (IsManual() && duration.count() > 0)
        g_ManualElapsed.fetch_add(duration.count());
}

}  // namespace platform
