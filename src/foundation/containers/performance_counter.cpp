/*
 * Passes on the platform clock's raw counter; a difference divided by the frequency gives seconds.
 */
#include "foundation/containers/performance_counter.h"

#include "platform/clock.h"

int64_t GetPerformanceCounter() {
    return int64_t(platform::Clock::GetCounter());
}
int64_t GetPerformanceFrequency() {
    return int64_t(platform::Clock::GetCounterFrequency());
}
