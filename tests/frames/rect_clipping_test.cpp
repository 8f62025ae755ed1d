/*
 * Checks rectangle and line clipping against numbers worked out by hand. Right and bottom edges
 * lie one past the last pixel, so a line cut to {0, 0, 10, 10} ends at 9. The calls change their
 * arguments in place and answer whether the shape is kept, so the tests look at both the answer
 * and the arguments. Nothing is shared between the tests.
 */
#include "frames/rect_clipping.h"

#include <gtest/gtest.h>

#include "support/frames/frame_fixtures.h"

namespace {

TEST(RectClipping, ClipsToBoundsOnlyAtTheEdgesThatNeedCutting) {
    const IRect bounds = {0, 0, 10, 10};
    struct Case {
        IRect rect;
        bool kept;
        IRect expected;
    };
    const Case cases[] = {
        {{5, 5, 5, 9}, true, {5, 5, 5, 9}},   // already empty, no cut: passes unchanged
        {{-4, 0, 2, 8}, true, {0, 0, 2, 8}},  // cut on the left
        {{-4, -3, 20, 30}, true, {0, 0, 10, 10}},
        {{12, 0, 20, 5}, false, {}},  // right of the bounds
        {{0, -9, 5, -1}, false, {}},  // above the bounds
    };
    for (const Case& c : cases) {
        IRect r = c.rect;
        EXPECT_EQ(ClipRectToBounds(bounds, r), c.kept) << c.rect;
        // For a refused rectangle only the answer is checked; what is left in r is not part of the
        // rule.
        if (c.kept) {
            EXPECT_EQ(r, c.expected) << c.rect;
        }
    }
}

TEST(RectClipping, IntersectionWritesTheResultEvenWhenEmpty) {
    IRect out;
    EXPECT_FALSE(IntersectRects(out, {0, 0, 10, 10}, {10, 0, 20, 10}));
    // The larger left and top and the smaller right and bottom are written even with nothing in
    // common: max(0, 10) = 10 and min(10, 20) = 10 give a width of 0.
    EXPECT_EQ(out, (IRect{10, 0, 10, 10}));
    EXPECT_TRUE(IntersectRects(out, {0, 0, 10, 10}, {5, -5, 20, 5}));
    EXPECT_EQ(out, (IRect{5, 0, 10, 5}));
}

TEST(RectClipping, BlitClippingMovesTheMatchingSourceEdges) {
    IRect source = {0, 0, 30, 10};
    IRect destination = {-10, 0, 20, 10};
    EXPECT_TRUE(ClipBlitRects({0, 0, 100, 100}, source, destination));
    EXPECT_EQ(destination, (IRect{0, 0, 20, 10}));
    // The destination lost 10 columns on its left, so the source starts 10 columns later and both
    // stay 20 wide.
    EXPECT_EQ(source, (IRect{10, 0, 30, 10}));

    // Turned round: the source is cut to its frame and the destination follows.
    source = {-3, 5, 12, 20};
    destination = {100, 100, 115, 115};
    EXPECT_TRUE(ClipSourceRects({0, 0, 10, 10}, source, destination));
    EXPECT_EQ(source, (IRect{0, 5, 10, 10}));
    // The source lost 3 columns on the left, 2 on the right and 10 rows at the bottom: 100 + 3 =
    // 103, 115 - 2 = 113, 115 - 10 = 105.
    EXPECT_EQ(destination, (IRect{103, 100, 113, 105}));
}

TEST(RectClipping, LinesAreCutOntoTheRectangle) {
    const IRect rect = {0, 0, 10, 10};
    struct Case {
        int x1, y1, x2, y2;
        bool kept;
        int ex1, ey1, ex2, ey2;
    };
    // In the last case one end is left of the rectangle and the other above it, so no single side
    // rules the line out; it must be refused after cutting.
    const Case cases[] = {
        {-5, 5, 15, 5, true, 0, 5, 9, 5},     // horizontal, both ends cut
        {3, -4, 3, 30, true, 3, 0, 3, 9},     // vertical
        {2, 2, 7, 8, true, 2, 2, 7, 8},       // inside: unchanged
        {-5, -5, 20, 20, true, 0, 0, 9, 9},   // the diagonal
        {0, -3, 20, -1, false, 0, 0, 0, 0},   // wholly above
        {-10, 5, 5, -10, false, 0, 0, 0, 0},  // passes the corner outside
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipLine(rect, x1, y1, x2, y2), c.kept) << c.x1 << "," << c.y1;
        if (c.kept) {
            EXPECT_EQ(x1, c.ex1);
            EXPECT_EQ(y1, c.ey1);
            EXPECT_EQ(x2, c.ex2);
            EXPECT_EQ(y2, c.ey2);
        } else {
            EXPECT_EQ(x1, c.x1) << "a refused line stays as it was";
        }
    }
}

TEST(RectClipping, FloatLinesKeepTheirFractions) {
    float x1 = -5.0f, y1 = 2.5f, x2 = 15.0f, y2 = 2.5f;
    ASSERT_TRUE(ClipLineFloat({0, 0, 10, 10}, x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x1, 0.0f);
    EXPECT_FLOAT_EQ(x2, 9.0f);
    x1 = 1.0f, y1 = -10.0f, x2 = 4.0f, y2 = 20.0f;  // slope 10: y = 10 x - 20
    ASSERT_TRUE(ClipLineFloat({0, 0, 10, 10}, x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(x1, 2.0f);
    // y = 0 is met at x = 2 and y = 9 at x = 2.9, so the far end is cut at 9 here too, not at 10.
    EXPECT_FLOAT_EQ(y1, 0.0f);
    EXPECT_FLOAT_EQ(x2, 2.9f);
    EXPECT_FLOAT_EQ(y2, 9.0f);
}

}  // namespace
