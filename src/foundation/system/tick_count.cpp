#include "foundation/system/tick_count.h"

#include "platform/clock.h"

namespace {
constexpr uint32_t kTick24Mask = 0xFFFFFF;
}

uint32_t GetTickCountMs() {
    return platform::Clock::GetTicks();
}

uint32_t GetTickCount24() {
    return GetTickCountMs() & kTick24Mask;
}

void BusyWait(uint32_t milliseconds) {
    // Sleeping through the remainder rather than spinning also lets a manual clock move on.
    const uint32_t start = GetTickCountMs();
    for (uint32_t elapsed = 0; elapsed < milliseconds; elapsed = GetTickCountMs() - start)
        platform::Clock::Sleep(milliseconds - elapsed);
}
