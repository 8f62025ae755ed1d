#include "foundation/math/fast_trig.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "foundation/math/rounding.h"

namespace {

constexpr int kSqrtMantissaBits = 7;  // table precision
constexpr int kMantissaBits = 23;
constexpr uint32_t kMantissaMask = (1u << kMantissaBits) - 1;
constexpr int kExponentBias = 127;
constexpr int kSqrtTableHalf = 1 << kSqrtMantissaBits;  // entries per exponent parity

uint8_t TopMantissaBits(float value) {
    return static_cast<uint8_t>((std::bit_cast<uint32_t>(value) & kMantissaMask) >>
                                (kMantissaBits - kSqrtMantissaBits));
}

TrigTables BuildTables() {
    TrigTables t;
    for (int k = 0; k <= trig::kAngleSteps; ++k) {
        const double angle = static_cast<float>(k) * trig::kAngleStep;
        t.sine[k] = static_cast<float>(std::sin(angle));
        t.cosine[k] = static_cast<float>(std::cos(angle));
        t.tangent[k] = static_cast<float>(std::tan(angle));
    }
    for (int k = 0; k <= trig::kAtanSteps; ++k)
        t.arctangent[k] = static_cast<float>(std::atan(k / static_cast<double>(trig::kAtanSteps)));
    for (int k = 0; k < kSqrtTableHalf; ++k) {
        const double fraction = 1.0 + k / static_cast<double>(kSqrtTableHalf);
        t.squareRoot[k] = TopMantissaBits(static_cast<float>(std::sqrt(fraction)));
        t.squareRoot[kSqrtTableHalf + k] =
            TopMantissaBits(static_cast<float>(std::sqrt(2 * fraction)));
    }
    return t;
}

// The entry of the angle tables for an angle; WrapAngle keeps it inside them.
int AngleIndex(float a) {
    return std::min(FloorToInt(WrapAngle(a) * trig::kStepsPerRadian), trig::kAngleSteps);
}

}  // namespace

const TrigTables& TrigTables::Get() {
    static const TrigTables tables = BuildTables();
    return tables;
}

float WrapAngle(float a) {
    if (!std::isfinite(a))
        return 0;
    if (a < 0)
        a += (FloorF(-a / trig::kTwoPi) + 1) * trig::kTwoPi;
    else if (a > trig::kTwoPi)
        a -= FloorF(a / trig::kTwoPi) * trig::kTwoPi;
    return std::clamp(a, 0.0f, trig::kTwoPi);
}

float FastSin(float a) {
    return TrigTables::Get().sine[AngleIndex(a)];
}

float FastCos(float a) {
    return TrigTables::Get().cosine[AngleIndex(a)];
}

void FastSinCos(float a, float* sine, float* cosine) {
    const TrigTables& t = TrigTables::Get();
    const int k = AngleIndex(a);
    *sine = t.sine[k];
    *cosine = t.cosine[k];
}

float FastTan(float a) {
    const int k = static_cast<int>(WrapAngle(a) * trig::kStepsPerRadian);
    return TrigTables::Get().tangent[std::min(k, trig::kAngleSteps)];
}

float AtanOfRatio(float a, float b) {
    const float scaled = b / a * trig::kAtanSteps;
    // A ratio outside [0, 1], or no number at all, would read outside the table.
    if (!(scaled > 0))
        return TrigTables::Get().arctangent[0];
    return TrigTables::Get().arctangent[std::lrint(std::min(scaled, float{trig::kAtanSteps}))];
}

float FastAtan2(float y, float x) {
    using trig::kHalfPi;
    using trig::kPi;
    if (y == 0)
        return x > 0 ? 0 : kPi;
    if (x == 0)
        return y < 0 ? -kHalfPi : kHalfPi;
    if (x < 0 && y < 0)
        return -x <= -y ? -kHalfPi - AtanOfRatio(y, x) : AtanOfRatio(x, y) - kPi;
    if (x < 0 && y > 0)
        return -x <= y ? kHalfPi + AtanOfRatio(y, -x) : kPi - AtanOfRatio(-x, y);
    if (x > 0 && y < 0)
        return x <= -y ? AtanOfRatio(-y, x) - kHalfPi : -AtanOfRatio(x, -y);
    if (x > 0 && y > 0)
        return x <= y ? kHalfPi - AtanOfRatio(y, x) : AtanOfRatio(x, y);
    return 0;  // a coordinate that is not a number
}

float FastSqrt(float x) {
    if (x == 0 || std::isnan(x))
        return 0;
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const int biased = static_cast<int>((bits >> kMantissaBits) & 0xFF);
    const int exponent = biased - kExponentBias;
    const uint32_t top = (bits & kMantissaMask) >> (kMantissaBits - kSqrtMantissaBits);
    // An even exponent halves cleanly; an odd one leaves a factor 2 that the table's upper half
    // holds.
    const uint32_t index = (biased & 1) ? top : kSqrtTableHalf + top;
    const int halfExponent = exponent >> 1;  // rounds toward minus infinity
    const uint32_t result = (static_cast<uint32_t>(halfExponent + kExponentBias) << kMantissaBits) |
                            (static_cast<uint32_t>(TrigTables::Get().squareRoot[index])
                             << (kMantissaBits - kSqrtMantissaBits));
    return std::bit_cast<float>(result);
}

float FloatTan(float a) {
    return std::tan(a);
}
