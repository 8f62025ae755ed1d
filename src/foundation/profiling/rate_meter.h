#pragma once
// Laps per second, averaged over the last 30 laps: the frame-rate line's meters.

#include <array>
#include <cstdint>

class RateMeter {
public:
    static constexpr int kLaps = 30;

    RateMeter();

    void Start();
    // The rate over the last 30 laps, or 0 until 30 laps exist. An interval longer than a second
    // counts as one second.
    float Lap();
    float GetLastRate() const { return m_LastRate; }
    // The rate that the newest interval alone gives; 0 before any.
    double GetInstantRate() const;
    void Reset();

private:
    std::array<uint64_t, kLaps> m_Intervals{};
    uint64_t m_Sum = 0;
    uint64_t m_LastStart = 0;  // 0 when not started
    uint32_t m_Index = 0;
    uint32_t m_Count = 0;
    uint32_t m_Frequency = 0;
    float m_LastRate = 0;
};

// The four meters of the frame-rate line.
enum class FrameRateMeter { Update, Draw, Present, All };
RateMeter& GetFrameRateMeter(FrameRateMeter meter);
