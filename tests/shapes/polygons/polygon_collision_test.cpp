#include "shapes/polygons/polygon_collision.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A closed box, clockwise on a y-down screen, so its normals point outward.
Polygon2D Box(float width, float height) {
    const FloatPoint corners[] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    return Polygon2D(4, corners);
}

Motion2D Move(float x, float y) {
    Motion2D motion;
    motion.Set(x, y);
    return motion;
}

void ExpectContact(const Polygon2DCollision& result, float time, FloatPoint move, FloatPoint normal,
                   FloatPoint point) {
    EXPECT_NEAR(result.time, time, 1e-5f);
    EXPECT_NEAR(result.moveX, move.x, 1e-4f);
    EXPECT_NEAR(result.moveY, move.y, 1e-4f);
    EXPECT_NEAR(result.normalX, normal.x, 1e-4f);
    EXPECT_NEAR(result.normalY, normal.y, 1e-4f);
    EXPECT_NEAR(result.pointX, point.x, 1e-4f);
    EXPECT_NEAR(result.pointY, point.y, 1e-4f);
}

TEST(Motion2D, KnowsItsDirectionAndTheAreaItSweeps) {
    const Motion2D motion = Motion2D::FromPoints({1, 1}, {4, 5});
    EXPECT_EQ(motion.length, 5.0f);
    EXPECT_EQ(motion.ux, 0.6f);
    EXPECT_EQ(motion.uy, 0.8f);
    EXPECT_EQ(Motion2D::FromIntPoints({0, 0}, {-3, 4}).ux, -0.6f);

    Motion2D still;
    EXPECT_FALSE(still.Normalize());
    EXPECT_EQ(still.length, 0.0f);

    IRect rect{0, 0, 10, 10};
    Move(-4, 0).ExpandRect(rect);
    EXPECT_EQ(rect, (IRect{-5, -1, 11, 11}));
    IRect swept;
    Box(10, 10).GetSweptBounds({5, 5}, Move(2, 0), swept);
    EXPECT_EQ(swept, (IRect{4, 4, 18, 16}));
}

TEST(CollideLine, StopsAMovingPointAtAnEdge) {
    const Polygon2D box = Box(100, 100);
    Polygon2DCollision result;
    // 5 pixels above the top edge, moving 10 down: the point of radius 1 meets it after 4.
    EXPECT_TRUE(Polygon2D_CollideLine(box, {0, 0}, {50, -5}, Move(0, 10), result));
    ExpectContact(result, 0.4f, {0, 4}, {0, -1}, {50, -1});

    // An equal or later contact does not replace the one kept.
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -5}, Move(0, 10), result));
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -8}, Move(0, 10), result));
    EXPECT_NEAR(result.time, 0.4f, 1e-5f);

    // The outline's position moves its edges.
    result.Reset();
    EXPECT_TRUE(Polygon2D_CollideLine(box, {0, 2}, {50, -5}, Move(0, 10), result));
    EXPECT_NEAR(result.time, 0.6f, 1e-5f);
}

TEST(CollideLine, ReportsTheOverlapOfAPointAlreadyTouching) {
    const Polygon2D box = Box(100, 100);
    Polygon2DCollision towards;
    EXPECT_TRUE(Polygon2D_CollideLine(box, {0, 0}, {50, -0.5f}, Move(0, 10), towards));
    ExpectContact(towards, -0.5f, {0, 0}, {0, -1}, {50, -0.5f});

    Polygon2DCollision away;
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -0.5f}, Move(0, -10), away));
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -0.5f}, Move(0, -10), away,
                                       LineCollideMode::kAllEdges));
    EXPECT_EQ(away.time, 1.0f);
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -0.5f}, Move(0, 0), away));
}

TEST(CollideLine, MeetsCornersAndAsksTheFilter) {
    const Polygon2D box = Box(100, 100);
    // Passing the corner (0, 0) 0.6 pixels to its left: the point's rim touches it.
    Polygon2DCollision result;
    EXPECT_TRUE(Polygon2D_CollideLine(box, {0, 0}, {-0.6f, -10}, Move(0, 20), result));
    EXPECT_NEAR(result.time, (10 - 0.8f) / 20, 1e-4f);
    EXPECT_NEAR(result.normalX, -0.6f, 1e-4f);
    EXPECT_NEAR(result.normalY, -0.8f, 1e-4f);

    struct Refuse : Polygon2DContactFilter {
        bool AcceptContact(FloatPoint point) override {
            seen = point;
            return false;
        }
        FloatPoint seen;
    } refuse;
    Polygon2DCollision refused;
    EXPECT_FALSE(Polygon2D_CollideLine(box, {0, 0}, {50, -5}, Move(0, 10), refused,
                                       LineCollideMode::kFacingEdges, &refuse));
    EXPECT_EQ(refused.time, 1.0f);
    EXPECT_EQ(refuse.seen, (FloatPoint{50, -1}));
}

TEST(CollideCircle, MeetsFacesAndCorners) {
    const Polygon2D box = Box(100, 100);
    Polygon2DCollision face;
    EXPECT_TRUE(Polygon2D_CollideCircle(box, {0, 0}, {50, -20}, 5, Move(0, 20), face));
    ExpectContact(face, 0.75f, {0, 15}, {0, -1}, {50, -5});

    // Moving along an edge never meets its face.
    Polygon2DCollision parallel;
    EXPECT_FALSE(Polygon2D_CollideCircle(box, {0, 0}, {50, -4.9f}, 5, Move(30, 0), parallel));

    // Already against the edge's line: put back just outside it.
    Polygon2DCollision resting;
    EXPECT_TRUE(Polygon2D_CollideCircle(box, {0, 0}, {50, -4.95f}, 5, Move(0, 3), resting));
    ExpectContact(resting, 0, {0, -0.15f}, {0, -1}, {50, -5.1f});

    // Resting on a corner counts even after an earlier contact was kept.
    Polygon2DCollision corner;
    corner.time = 0.1f;
    EXPECT_TRUE(Polygon2D_CollideCircle(box, {0, 0}, {-3, -4}, 5, Move(1, 1), corner));
    EXPECT_EQ(corner.time, 0.0f);
    EXPECT_NEAR(corner.normalX, -0.6f, 1e-5f);
    EXPECT_NEAR(corner.pointY, -0.8f * 5.1f, 1e-4f);

    Polygon2DCollision still;
    EXPECT_FALSE(Polygon2D_CollideCircle(box, {0, 0}, {50, -5.05f}, 5, Move(0, 0), still));
}

TEST(CollideCircle, TestsALonePointAsACornerOnlyForMovesWithAVerticalPart) {
    Polygon2D point;
    point.InsertPoint(0, 0);
    Polygon2DCollision level, sloped;
    EXPECT_FALSE(Polygon2D_CollideCircle(point, {0, 0}, {-10, 0}, 5, Move(20, 0), level));
    EXPECT_TRUE(Polygon2D_CollideCircle(point, {0, 0}, {-10, 0}, 5, Move(20, 0.5f), sloped));
    EXPECT_NEAR(sloped.time, 0.25f, 1e-3f);
}

TEST(CollidePolygons, StopsAMovingOutlineAtTheFirstContact) {
    const Polygon2D wall = Box(100, 100);
    const Polygon2D block = Box(10, 10);
    Polygon2DCollision result;
    // The block's bottom is 10 above the wall's top; its corners have radius 1.
    EXPECT_TRUE(Polygon2D_Collide(block, {40, -20}, wall, {0, 0}, Move(0, 20), result));
    EXPECT_NEAR(result.time, 0.45f, 1e-5f);
    EXPECT_NEAR(result.moveY, 9.0f, 1e-4f);
    EXPECT_NEAR(result.normalY, -1.0f, 1e-5f);

    // A post narrower than the block meets the block's face with its corner: found moving the
    // post back, seen from the block.
    const Polygon2D post = Box(2, 100);
    Polygon2DCollision mirrored;
    EXPECT_TRUE(Polygon2D_Collide(block, {-4, -20}, post, {0, 0}, Move(0, 20), mirrored));
    EXPECT_NEAR(mirrored.time, 0.45f, 1e-5f);
    EXPECT_NEAR(mirrored.moveY, 9.0f, 1e-4f);
    EXPECT_NEAR(mirrored.normalY, -1.0f, 1e-5f);
    EXPECT_NEAR(mirrored.pointY, -1.0f, 1e-4f);

    Polygon2DCollision touching;
    EXPECT_TRUE(Polygon2D_Collide(block, {40, -10.5f}, wall, {0, 0}, Move(0, 20), touching));
    EXPECT_EQ(touching.moveX, 0.0f);
    EXPECT_EQ(touching.moveY, 0.0f);

    Polygon2DCollision apart;
    EXPECT_FALSE(Polygon2D_Collide(block, {200, -20}, wall, {0, 0}, Move(0, 20), apart));
}

TEST(PolygonOverlap, FindsVerticesInsideAndCrossingEdges) {
    const Polygon2D a = Box(10, 10);
    const Polygon2D b = Box(10, 10);
    const FloatPoint bar[] = {{-5, 4}, {20, 4}, {20, 6}, {-5, 6}};
    const Polygon2D crossing(4, bar);
    EXPECT_TRUE(a.Overlaps({0, 0}, b, {5, 5}));
    EXPECT_TRUE(a.Overlaps({0, 0}, crossing, {0, 0}));  // no vertex inside the other
    EXPECT_FALSE(a.Overlaps({0, 0}, b, {12, 0}));
    EXPECT_FALSE(a.Overlaps({0, 0}, Polygon2D(), {0, 0}));

    SetPolygonTouchingSwitch(true);
    EXPECT_TRUE(a.Overlaps({0, 0}, b, {12, 0}));
    EXPECT_FALSE(a.Overlaps({0, 0}, b, {15, 0}));
    SetPolygonTouchingSwitch(false);

    // An outline read from a file may reach past the integer range; its bounds still sum
    // without overflow (the sanitizer build checks) and still tell a box beyond it apart.
    const FloatPoint far[] = {{-3e10f, 0}, {10, 0}, {10, 10}, {-3e10f, 10}};
    const Polygon2D wide(4, far);
    EXPECT_FALSE(wide.Overlaps({0, 0}, Box(4, 4), {30, 3}));
}

TEST(ArcCrossing, FindsTheNearestCrossingInTheSweepsDirection) {
    // A circle of radius 60 about the centre of a 100 box crosses its right edge at
    // acos(5 / 6) = 0.5857 and 2 pi - 0.5857.
    const Polygon2D box = Box(100, 100);
    const float low = std::acos(5.0f / 6.0f);
    struct Case {
        std::uint32_t mode;
        float end;
        bool found;
        float angle;
    };
    const Case cases[] = {
        {kArcEitherWay, 3.0f, true, low},
        {kArcIncreasing, 3.0f, true, low},
        {kArcDecreasing, 3.0f, true, 6.2831855f - low},
        // The end angle bounds the search: decreasing from 0.3 to 6.27 is a short way.
        {kArcDecreasing, 6.27f, false, 6.27f},
    };
    for (const Case& c : cases) {
        float end = c.end;
        FloatPoint point;
        EXPECT_EQ(box.FindArcCrossing({50, 50}, 60, 0.3f, &point, end, c.mode), c.found) << c.mode;
        EXPECT_NEAR(end, c.angle, 1e-3f) << c.mode;
        if (c.found) {
            EXPECT_NEAR(point.x, 100, 1e-3f) << c.mode;
        }
    }
    float end = 1;
    EXPECT_FALSE(box.FindArcCrossing({500, 50}, 60, 0, nullptr, end, kArcEitherWay));
}

TEST(SweptTestHelpers, SolveAndCompare) {
    float t = -1;
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 0}, {4, -1}, {4, 1}, t), 1);
    EXPECT_FLOAT_EQ(t, 0.4f);
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 0}, {20, -1}, {20, 1}, t), 0);
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 0}, {2, 0}, {5, 0}, t), 2);
    EXPECT_FLOAT_EQ(SolveQuadratic(-4, 0), -2.0f);  // t^2 = 4: the smaller root
    EXPECT_FLOAT_EQ(SolveQuadratic(4, -4), 2.0f);   // (t - 2)^2: one root
    EXPECT_EQ(SolveQuadratic(1, 0), 0.0f);          // none
    EXPECT_NEAR(AngleDifference(kArcEitherWay, 0.1f, 6.2f), 0.1831853f, 1e-5f);
    EXPECT_NEAR(AngleDifference(kArcIncreasing, 0.1f, 6.2f), 6.1f, 1e-5f);
    EXPECT_NEAR(AngleDifference(kArcDecreasing, 0.1f, 6.2f), 0.1831853f, 1e-5f);

    Polygon2DCollision result;
    result.normalX = 0;
    result.normalY = 1;
    result.moveX = 2;
    result.moveY = 3;
    result.pointX = 10;
    result.pointY = 10;
    result.Mirror();
    EXPECT_EQ(result.normalY, -1.0f);
    EXPECT_EQ(result.moveX, -2.0f);
    EXPECT_EQ(result.pointX, 8.0f);
    EXPECT_EQ(result.pointY, 6.0f);
}

}  // namespace
