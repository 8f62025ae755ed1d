#include "foundation/profiling/rate_meter.h"

#include <algorithm>

#include "platform/clock.h"

namespace {
uint32_t LowFrequency() {
    return static_cast<uint32_t>(platform::Clock::GetCounterFrequency());
}
}  // namespace

RateMeter::RateMeter() : m_Frequency(LowFrequency()) {}

void RateMeter::Start() {
    m_LastStart = platform::Clock::GetCounter();
}

float RateMeter::Lap() {
    float rate = 0;
    const uint64_t now = platform::Clock::GetCounter();
    if (m_LastStart != 0) {
        m_Count = std::min<uint32_t>(m_Count + 1, kLaps);
        // A stall (a breakpoint, a dragged window) counts as one second at most.
        const uint64_t interval = std::min<uint64_t>(now - m_LastStart, m_Frequency);
        m_Sum = m_Sum - m_Intervals[m_Index] + interval;
        m_Intervals[m_Index] = interval;
        m_Index = (m_Index + 1) % kLaps;
        if (m_Sum != 0 && m_Count == kLaps) {
            rate = static_cast<float>(double(m_Frequency) * m_Count / double(m_Sum));
            m_LastRate = rate;
        }
    }
    m_LastStart = now;
    return rate;
}

double RateMeter::GetInstantRate() const {
    const uint64_t newest = m_Intervals[m_Index == 0 ? kLaps - 1 : m_Index - 1];
    return newest == 0 ? 0 : double(m_Frequency) / double(newest);
}

void RateMeter::Reset() {
    *this = RateMeter();
}

RateMeter& GetFrameRateMeter(FrameRateMeter meter) {
    static RateMeter meters[static_cast<int>(FrameRateMeter::All) + 1];
    return meters[static_cast<int>(meter)];
}
