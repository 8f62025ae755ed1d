/*
 * Compares the fast rounding, angle and square root functions with exact values and with the
 * standard library. Sine, cosine and tangent read tables without interpolating, so their
 * tolerances follow from the table step rather than from float precision. NaN, infinite and huge
 * inputs are included because an angle becomes a table index and must stay within range.
 */
#include "foundation/math/fast_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/math/rounding.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Rounding, FloorAndCeilingRoundToNearestThenCorrect) {
    // For 0.49 the nearest integer is 0; that is not above the value, so it is the floor, but it
    // lies below, so the ceiling adds one. Halves and negative values need the correction in the
    // other direction too.
    const struct {
        float x;
        int floor, ceil;
    } cases[] = {{-0.5f, -1, 0},          {2.0f, 2, 2},  {2.5f, 2, 3},
                 {-2.5f, -3, -2},         {0.49f, 0, 1}, {-0.0f, 0, 0},
                 {1e6f, 1000000, 1000000}};
    for (auto c : cases) {
        EXPECT_EQ(FloorToInt(c.x), c.floor) << c.x;
        EXPECT_EQ(CeilToInt(c.x), c.ceil) << c.x;
        EXPECT_EQ(FloorF(c.x), float(c.floor)) << c.x;
        EXPECT_EQ(CeilF(c.x), float(c.ceil)) << c.x;
    }
}

TEST(Rounding, BitLengths) {
    // Zero has no bits, so its length is 0 and its highest index -1.
    const std::pair<uint32_t, int> cases[] = {{0, 0},   {1, 1},   {2, 2},           {3, 2},
                                              {255, 8}, {256, 9}, {0xffffffffu, 32}};
    for (auto [v, bits] : cases) {
        EXPECT_EQ(BitLength(v), bits) << v;
        EXPECT_EQ(HighestBitIndex(v), bits - 1) << v;
    }
}

TEST(FastTrig, WrapAngleMapsIntoOneTurn) {
    EXPECT_NEAR(WrapAngle(-0.1f), 6.1831855f, 1e-5f);
    // The upper end belongs to the range: a full turn is not mapped to zero.
    EXPECT_EQ(WrapAngle(trig::kTwoPi), trig::kTwoPi);
    EXPECT_NEAR(WrapAngle(7.0f), 0.7168145f, 1e-5f);
    EXPECT_NEAR(WrapAngle(-100.0f), -100.0f + 16 * trig::kTwoPi, 1e-4f);
    for (float a : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
        const float w = WrapAngle(a);
        EXPECT_GE(w, 0.0f) << a;
        EXPECT_LE(w, trig::kTwoPi) << a;
    }
}

TEST(FastTrig, SineAndCosineComeFromTheTables) {
    // Entry 1000 is a quarter turn, so a full turn takes 4000 steps of about 0.00157.
    EXPECT_EQ(FastSin(trig::kHalfPi), TrigTables::Get().sine[1000]);
    EXPECT_FLOAT_EQ(FastSin(trig::kHalfPi), 1.0f);
    EXPECT_EQ(FastCos(0), 1.0f);
    // Runs through more than three turns on either side of zero, so wrapping is covered as well.
    for (float a = -20; a < 20; a += 0.0137f) {
        float s = 0, c = 0;
        FastSinCos(a, &s, &c);
        EXPECT_EQ(s, FastSin(a));
        EXPECT_EQ(c, FastCos(a));
        // No interpolation: within one table step of the true value.
        EXPECT_NEAR(s, std::sin(a), 2 * trig::kAngleStep) << a;
        EXPECT_NEAR(c, std::cos(a), 2 * trig::kAngleStep) << a;
    }
}

TEST(FastTrig, AnglesThatAreNoNumbersReadEntryZero) {
    for (float a : {kNaN, kInf, -kInf}) {
        EXPECT_EQ(FastSin(a), 0.0f) << a;
        EXPECT_EQ(FastCos(a), 1.0f) << a;
        EXPECT_EQ(FastTan(a), 0.0f) << a;
    }
}

TEST(FastTrig, Atan2ByOctant) {
    EXPECT_FLOAT_EQ(FastAtan2(0, -1), trig::kPi);
    EXPECT_EQ(FastAtan2(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(FastAtan2(1, 0), trig::kHalfPi);
    EXPECT_FLOAT_EQ(FastAtan2(-1, 0), -trig::kHalfPi);
    EXPECT_NEAR(FastAtan2(-1, -1), -3 * trig::kPi / 4, 1e-3f);
    // Passes through all octants at radius 5, so the arguments are not already ratios between -1
    // and 1.
    for (float angle = -3.1f; angle < 3.14f; angle += 0.01f) {
        const float y = 5 * std::sin(angle), x = 5 * std::cos(angle);
        EXPECT_NEAR(FastAtan2(y, x), std::atan2(y, x), 1e-3f) << angle;
    }
}

// The ratio is the second argument over the first, held to 0 through 1: 5/1 counts as 1 and -5/1
// as 0. Zero over zero also gives 0.
TEST(FastTrig, AtanOfRatioHoldsRatiosToTheTable) {
    EXPECT_EQ(AtanOfRatio(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(AtanOfRatio(1, 1), std::atan(1.0f));
    EXPECT_FLOAT_EQ(AtanOfRatio(1, 5), std::atan(1.0f));
    EXPECT_EQ(AtanOfRatio(1, -5), 0.0f);
    EXPECT_EQ(AtanOfRatio(0, 0), 0.0f);
}

TEST(FastTrig, SquareRootKeepsSevenMantissaBits) {
    EXPECT_EQ(FastSqrt(4.0f), 2.0f);
    // With seven mantissa bits, values from 1 to 2 are 1/128 apart; 181/128 is the last one below
    // the true 1.41421.
    EXPECT_EQ(FastSqrt(2.0f), 1.4140625f);
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    EXPECT_EQ(FastSqrt(kNaN), 0.0f);
    EXPECT_EQ(FastSqrt(0.25f), 0.5f);
    for (float x = 1e-6f; x < 1e7f; x *= 1.37f)
        EXPECT_NEAR(FastSqrt(x) / std::sqrt(x), 1.0f, 1.0f / 64) << x;
}

TEST(FastTrig, TangentTruncatesItsIndex) {
    EXPECT_EQ(FastTan(0), 0.0f);
    // At this angle the tangent grows twice as fast as the angle, so the dropped fraction of the
    // index counts double.
    EXPECT_NEAR(FastTan(trig::kPi / 4), 1.0f, 0.005f);
    EXPECT_FLOAT_EQ(FloatTan(0.5f), std::tan(0.5f));
}

}  // namespace
