/*
 * Checks plane geometry, row offset tables, fixed-point arithmetic and interpolation against
 * values worked out by hand. The functions keep no state, so each line stands alone. Attention
 * goes to the edges: parallel or merely touching segments, division by zero, results too large for
 * 32 bits, and angles that cross the wrap point.
 */
#include "foundation/math/geometry.h"

#include <gtest/gtest.h>

#include "foundation/math/fixed_point.h"
#include "foundation/math/interpolation.h"
#include "foundation/math/row_offset_table.h"

namespace {

TEST(Geometry, SegmentsCrossTouchOrMiss) {
    // The same four points can give different answers: the line y = x and the one through (3,0)
    // and (4,2) meet at (6,6), outside both segments, so only the test as lines finds a point.
    const struct {
        float ax, ay, bx, by, cx, cy, dx, dy;
        bool asLines;
        Intersection expected;
        float x, y;
    } cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, false, Intersection::Point, 1, 1},
        {0, 0, 1, 1, 2, 2, 3, 3, false, Intersection::None, 0, 0},     // extents apart
        {0, 0, 2, 0, 0, 1, 2, 1, true, Intersection::Parallel, 0, 0},  // as lines
        {0, 0, 2, 0, 1, -1, 1, 1, false, Intersection::Point, 1, 0},
        {0, 0, 2, 0, 2, 0, 2, 5, false, Intersection::Point, 2, 0},  // touching at an end
        {0, 0, 4, 4, 3, 0, 4, 2, false, Intersection::None, 0, 0},   // the lines cross outside
        {0, 0, 4, 4, 3, 0, 4, 2, true, Intersection::Point, 6, 6},   // ... where lines meet
        {0, 0, 2, 2, 0, 2, 2, 0, true, Intersection::Point, 1, 1},
    };
    for (const auto& c : cases) {
        // A value that no case expects, so that a write on a miss is noticed.
        float x = -99, y = -99;
        EXPECT_EQ(
            IntersectSegments(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, &x, &y, c.asLines),
            c.expected)
            << c.cx << "," << c.cy;
        if (c.expected == Intersection::Point) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        } else {
            EXPECT_EQ(x, -99);  // nothing written
        }
    }
    float x = 0, y = 0;
    EXPECT_EQ(IntersectLines(0, 0, 1, 0, 5, 3, 5, 4, &x, &y), Intersection::Point);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 0);
}

TEST(Geometry, DistancesFromLines) {
    EXPECT_FLOAT_EQ(DistanceToLine({3, 4}, {0, 0}, {10, 0}), 4);
    // The point (0,2) lies 2/√2 = √2 from the line y = x.
    EXPECT_FLOAT_EQ(DistanceToLine({0, 2}, {0, 0}, {2, 2}), std::sqrt(2.0f));
    // Takes a direction and its length, here 10, instead of a second point; the distance is
    // positive on either side.
    EXPECT_FLOAT_EQ(DistanceToLineDir({3, -4}, {0, 0}, {10, 0}, 10), 4);
}

TEST(Geometry, RowOffsetTablesHoldAtLeastTwoRows) {
    // One row still yields two offsets, but the end offset counts the real rows: 640 x 1.
    RowOffsetTable one = BuildRowOffsetTable(640, 1);
    EXPECT_EQ(one.offsets, (std::vector<uint32_t>{0, 640}));
    EXPECT_EQ(one.endOffset, 640u);
    const RowOffsetTable three = BuildRowOffsetTable(12, 3);
    EXPECT_EQ(three.offsets, (std::vector<uint32_t>{0, 12, 24}));
    EXPECT_EQ(three.endOffset, 36u);
    FreeRowOffsetTable(one.offsets);
    EXPECT_TRUE(one.offsets.empty());
}

TEST(FixedPoint, DividesWithRoundingAndFailsAsMinusOne) {
    // 65536 / 3 is 21845.33, which rounds down. Negative quotients round by magnitude, so -2/3
    // mirrors 2/3, and -1 is the result when the division fails.
    EXPECT_EQ(FixedDiv(1, 3, 16), 21845);
    EXPECT_EQ(FixedDiv(2, 3, 16), 43691);  // 43690.67 rounds up
    EXPECT_EQ(FixedDiv(-2, 3, 16), -43691);
    EXPECT_EQ(FixedDiv(1, 0, 16), -1);
    EXPECT_EQ(FixedDiv(1, 1, 31), -1);  // 2^31 does not fit
    EXPECT_EQ(MulShift(65536, 65536, 16), 65536);
    // -15 shifted by one is -7.5, taken down to -8 and not towards zero.
    EXPECT_EQ(MulShift(-3, 5, 1), -8);  // the shift is arithmetic
    EXPECT_EQ(MulDivide(1, 1, 2), 1);   // halves away from zero
    EXPECT_EQ(MulDivide(-1, 1, 2), -1);
    EXPECT_EQ(MulDivide(7, -1, -2), 4);
    // The quotient would be 2^32, too large for a signed 32-bit result.
    EXPECT_EQ(MulDivide(0x40000000, 4, 1), -1);
    // The quotient rounds to 218453; three times that is 655359, one less than 10 << 16.
    EXPECT_EQ(FixedMod(10 << 16, 3 << 16, 16), 1);  // 10 - 3 x 3.33333 in 16.16
    EXPECT_EQ(Shift64Right(-(int64_t{1} << 40), 8), -(int64_t{1} << 32));
}

TEST(Interpolation, SegmentsAndSteps) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_EQ(LerpRound(0, 5, 0.5f), 2.0f);  // 2.5 to even
    EXPECT_FLOAT_EQ(InterpolateOnSegment(0, 10, 10, 20, 5), 15);
    // Equal x values leave no slope to divide by, so the first y is returned.
    EXPECT_FLOAT_EQ(InterpolateOnSegment(3, 10, 3, 20, 5), 10);  // vertical
    EXPECT_FLOAT_EQ(InterpolateOnTwoSegments(0, 0, 1, 10, 2, 0, 1.5f), 5);
    EXPECT_FLOAT_EQ(InterpolateOnTwoSegments(0, 0, 1, 10, 2, 0, 0.5f), 5);
    EXPECT_FLOAT_EQ(StepToward(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(StepToward(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(StepToward(0, 2, 3), 2);
}

TEST(Interpolation, AngleStepsGoThroughTheWrapPoint) {
    // The short way from 350 to 10 is 20 degrees up through 360, so a step of 15 reaches 365,
    // which wraps to 5. The third case goes down through zero in the same way.
    EXPECT_FLOAT_EQ(StepTowardAngle(350, 10, 15, 360), 5);
    EXPECT_FLOAT_EQ(StepTowardAngle(355, 10, 8, 360), 3);
    EXPECT_FLOAT_EQ(StepTowardAngle(10, 350, 15, 360), 355);
    EXPECT_FLOAT_EQ(StepTowardAngle(100, 150, 15, 360), 115);
    // A whole turn is tried first: -1 becomes about 5.28, inside 0 to 6. When that misses the
    // range as well, as 3.28 does for 0 to 2, the nearer limit of the original angle is returned.
    EXPECT_FLOAT_EQ(ClampAngleToRange(-1, 0, 6), -1 + 6.2831855f);
    EXPECT_FLOAT_EQ(ClampAngleToRange(-3, 0, 2), 0);
    EXPECT_FLOAT_EQ(ClampAngleToRange(7, 0, 6.2f), 7 - 6.2831855f);
    EXPECT_FLOAT_EQ(ClampAngleToRange(9, 0, 2), 2);
}

TEST(Interpolation, EaseInOutRisesSmoothlyFromZeroToOne) {
    EXPECT_NEAR(EaseInOut(0, 0.2f, 0.7f), 0, 1e-3f);
    EXPECT_NEAR(EaseInOut(1, 0.2f, 0.7f), 1, 1e-3f);
    EXPECT_NEAR(EaseInOutSymmetric(0.5f, 0.25f), 0.5f, 1e-3f);
    float previous = EaseInOut(0, 0.2f, 0.7f);
    for (float t = 0.01f; t <= 1; t += 0.01f) {
        const float v = EaseInOut(t, 0.2f, 0.7f);
        EXPECT_GE(v, previous - 1e-3f) << t;
        // The average rise is 0.01 per step, so 0.03 leaves room for the steeper middle but not
        // for a gap between pieces.
        EXPECT_LT(v - previous, 0.03f) << t;  // no jump where the pieces meet
        previous = v;
    }
}

}  // namespace
