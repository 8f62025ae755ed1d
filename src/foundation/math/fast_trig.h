#pragma once
// Table-driven trigonometry and square root for per-frame code (movement, particles, rotation,
// colour conversion). Angles are in radians, all work is in single precision, and the results
// are quantised to the tables: sine and cosine to 2pi/4000, the arctangent to 1/1000 of a ratio,
// the square root to 7 mantissa bits. The tables are built once, on first use, and never freed.

#include <array>
#include <cstdint>

namespace trig {
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kInverseTwoPi = 0.15915494f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoOverPi = 0.63661975f;
inline constexpr int kAngleSteps = 4000;  // table entries per turn
inline constexpr float kStepsPerRadian = 636.61975f;
inline constexpr float kAngleStep = 0.0015707964f;  // pi / 2000
inline constexpr int kAtanSteps = 1000;             // table entries for ratios 0 to 1
}  // namespace trig

// The process-wide tables, built together by the first routine that needs them.
struct TrigTables {
    std::array<float, trig::kAngleSteps + 1> sine;
    std::array<float, trig::kAngleSteps + 1> cosine;
    std::array<float, trig::kAngleSteps + 1> tangent;
    std::array<float, trig::kAtanSteps + 1> arctangent;
    // The top 7 mantissa bits of sqrt(1 + k/128), then of sqrt(2 (1 + k/128)).
    std::array<uint8_t, 256> squareRoot;

    static const TrigTables& Get();
};

// Maps an angle into [0, 2pi]; one that is not a number, or infinite, becomes 0.
float WrapAngle(float a);

float FastSin(float a);
float FastCos(float a);
void FastSinCos(float a, float* sine, float* cosine);
float FastTan(float a);

// The angle of (x, y) in (-pi, pi], by octant from the arctangent table.
float FastAtan2(float y, float x);
// atan(b / a) from the table, for ratios from 0 to 1; other ratios are held to that range.
float AtanOfRatio(float a, float b);

// About 1 part in 128. 0 and values that are not a number give 0; negative values are not
// supported.
float FastSqrt(float x);

// The runtime library's tangent and power, in single precision.
float FloatTan(float a);
