/*
 * Tests a 2D path that is held as two lists, commands and points: a move or a line owns one point,
 * a quadratic two, a cubic three. A segment starts at the point where the command before it ended,
 * so each edit has to keep both lists in step and decide what the next segment starts from. The
 * tests build small paths, edit them by deleting, converting, splitting or trimming, and then
 * compare the lists or sample the curve by its parameter. Exact comparison is used where the
 * arithmetic gives exact values, and a tolerance elsewhere.
 */
#include "shapes/paths/shape2d_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Command = Shape2DCommand;

std::vector<Command> CommandsOf(const Shape2DPath& path) {
    std::vector<Command> out;
    for (std::uint32_t i = 0; i < path.GetCommandCount(); ++i)
        out.push_back(path.GetCommand(i));
    return out;
}

std::vector<FloatPoint> PointsOf(const Shape2DPath& path) {
    return {path.GetPoints().begin(), path.GetPoints().end()};
}

// Compares each coordinate by itself, so the tolerance bounds a square around the expected point
// and not a circle.
void ExpectNear(FloatPoint actual, FloatPoint expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A failed lookup is reported but does not stop the test; the caller then goes on with whatever
// GetSegment left in the segment.
Shape2DSegment SegmentOf(const Shape2DPath& path, std::uint32_t index) {
    Shape2DSegment segment;
    EXPECT_TRUE(path.GetSegment(index, segment));
    return segment;
}

// Where the path lies at curve parameter t of each of its commands.
std::vector<FloatPoint> Samples(const Shape2DPath& path) {
    std::vector<FloatPoint> out;
    for (std::uint32_t i = 0; i < path.GetCommandCount(); ++i)
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            out.push_back(path.PointAt(i, t));
    return out;
}

// A move to the first point, then lines through the others.
Shape2DPath Polyline(std::initializer_list<FloatPoint> points) {
    Shape2DPath path;
    for (FloatPoint p : points) {
        // The first point is recognised by the path still having none, so an empty list gives an
        // empty path and a single point gives a lone move.
        if (path.GetPointCount() == 0)
            path.MoveToPoint(p);
        else
            path.LineToPoint(p);
    }
    return path;
}

// A move to (0, 0), then one curve of the kind.
Shape2DPath Curve(Command command) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    if (command == Command::Quadratic)
        path.QuadCurveTo(2, 5, 6, 1);
    else
        path.CubicCurveTo(1, 4, 5, 6, 8, 0);
    return path;
}

}  // namespace

TEST(Shape2DPath, SegmentsStartWhereTheCommandBeforeEnded) {
    Shape2DPath path;
    // No move comes first here: a path that opens with a line starts from (0, 0).
    path.LineTo(4, 0);
    path.CubicCurveTo(5, 1, 6, 2, 7, 3);
    path.MoveTo(10, 10);
    path.QuadCurveTo(11, 12, 13, 14);

    const Shape2DSegment first = SegmentOf(path, 0);
    EXPECT_EQ(first.start, (FloatPoint{0, 0}));
    EXPECT_EQ(first.end, (FloatPoint{4, 0}));

    const Shape2DSegment cubic = SegmentOf(path, 1);
    EXPECT_EQ(cubic.command, Command::Cubic);
    EXPECT_EQ(cubic.start, (FloatPoint{4, 0}));
    EXPECT_EQ(cubic.control1, (FloatPoint{5, 1}));
    EXPECT_EQ(cubic.control2, (FloatPoint{6, 2}));
    EXPECT_EQ(cubic.end, (FloatPoint{7, 3}));
    // firstPoint is an index into the list of points. The line owns point 0, the cubic 1 to 3, the
    // move 4, and so the quadratic begins at 5.
    EXPECT_EQ(cubic.firstPoint, 1u);

    const Shape2DSegment quadratic = SegmentOf(path, 3);
    EXPECT_EQ(quadratic.start, (FloatPoint{10, 10}));
    EXPECT_EQ(quadratic.control1, (FloatPoint{11, 12}));
    EXPECT_EQ(quadratic.firstPoint, 5u);

    Shape2DSegment past;
    // An index past the last command fails, yet the segment's start is still set to the path's
    // last point. PointAt gives that same point for such an index, whatever t is.
    EXPECT_FALSE(path.GetSegment(4, past));
    EXPECT_EQ(past.start, (FloatPoint{13, 14}));
    EXPECT_EQ(path.PointAt(9, 0.5f), (FloatPoint{13, 14}));
}

TEST(Shape2DPath, FindsTheCommandThatOwnsAPoint) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    path.CubicCurveTo(1, 1, 2, 2, 3, 3);
    path.LineTo(4, 4);
    // The path holds five points at this time, so index 99 appends this one as point 5 while the
    // commands stay as they are.
    path.InsertPoint(99, 5, 5);  // owned by no command
    const struct {
        std::uint32_t point;
        std::int32_t command;
        std::uint32_t offset;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 0}, {5, -1, 7}};
    for (const auto& c : cases) {
        // The 7 is a marker: for a point without an owner the result is -1 and the offset must
        // still be 7. For an owned point the offset counts from the command's first point, so
        // point 3 is the cubic's third, offset 2.
        std::uint32_t offset = 7;
        EXPECT_EQ(path.FindCommandOfPoint(c.point, offset), c.command) << c.point;
        EXPECT_EQ(offset, c.offset) << c.point;
    }
}

TEST(Shape2DPath, ClosesWithALineBackToItsFirstPoint) {
    Shape2DPath empty;
    // Without a first point there is nothing to return to, so closing adds no command.
    empty.ClosePolygon();
    EXPECT_EQ(empty.GetCommandCount(), 0u);

    Shape2DPath path;
    path.MoveTo(1, 2);
    path.LineTo(5, 2);
    path.ClosePolygon();
    EXPECT_EQ(CommandsOf(path),
              (std::vector<Command>{Command::Move, Command::Line, Command::Line}));
    EXPECT_EQ(path.GetPoint(2), (FloatPoint{1, 2}));
    EXPECT_TRUE(path.IsClosed());

    // The ends need not meet exactly: a gap of 0.1 counts as closed and 0.3 does not. A path that
    // does not begin with a move is not closed even when the gap is 0.
    const struct {
        bool startsWithMove;
        float gap;
        bool closed;
    } cases[] = {{true, 0.1f, true}, {true, 0.3f, false}, {false, 0.0f, false}};
    for (const auto& c : cases) {
        Shape2DPath open;
        if (c.startsWithMove)
            open.MoveTo(0, 0);
        else
            open.LineTo(0, 0);
        open.LineTo(5, 5);
        open.LineTo(c.gap, 0);
        EXPECT_EQ(open.IsClosed(), c.closed) << c.gap;
    }
}

TEST(Shape2DPath, CopiesAreDeepAndClearingKeepsTheStorage) {
    Shape2DPath original(Shape2DFillRule::EvenOdd, 2);
    original.MoveTo(1, 1);
    original.QuadCurveTo(2, 2, 3, 3);
    Shape2DPath copy(original);
    // Writing to the copy would show in the original if the two shared their storage of points.
    copy.SetPoint(0, {9, 9});
    EXPECT_EQ(original.GetPoint(0), (FloatPoint{1, 1}));
    EXPECT_EQ(copy.GetFillRule(), Shape2DFillRule::EvenOdd);

    Shape2DPath assigned;
    assigned = original;
    EXPECT_TRUE(assigned == original);

    // Clear drops the points but not the capacity, so a path that is refilled often need not
    // allocate again.
    const std::uint32_t capacity = copy.GetPointCapacity();
    copy.Clear();
    EXPECT_EQ(copy.GetPointCount(), 0u);
    EXPECT_EQ(copy.GetPointCapacity(), capacity);
}

TEST(Shape2DPath, CurvesEvaluateTheirPolynomialsAndDerivatives) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    path.QuadCurveTo(1, 2, 2, 0);
    path.CubicCurveTo(2, 3, 5, 3, 5, 0);
    const Shape2DSegment quadratic = SegmentOf(path, 1);
    const Shape2DSegment cubic = SegmentOf(path, 2);

    // At t = 0.5 a quadratic weighs its points 1/4, 1/2, 1/4: y is 2 / 2 = 1. A cubic weighs them
    // 1/8, 3/8, 3/8, 1/8: x is (2 + 6 + 15 + 5) / 8 = 3.5 and y is (9 + 9) / 8 = 2.25.
    ExpectNear(Shape2DPath::PointOnSegment(quadratic, 0.5f), {1, 1});
    ExpectNear(Shape2DPath::PointOnSegment(cubic, 0.5f), {3.5f, 2.25f});
    ExpectNear(Shape2DPath::PointOnSegment(cubic, 1), {5, 0});
    // The derivative is the slope of the position.
    constexpr float kStep = 1e-3f;
    for (const Shape2DSegment& segment : {quadratic, cubic}) {
        for (float t : {0.1f, 0.6f}) {
            const FloatPoint before = Shape2DPath::PointOnSegment(segment, t - kStep);
            const FloatPoint after = Shape2DPath::PointOnSegment(segment, t + kStep);
            // The tangent is compared with a central difference. Dividing by 0.002 magnifies the
            // rounding of the float positions 500 times, so the usual tolerance of 1e-4 would be
            // too tight here.
            ExpectNear(Shape2DPath::TangentOnSegment(segment, t),
                       {(after.x - before.x) / (2 * kStep), (after.y - before.y) / (2 * kStep)},
                       1e-2f);
        }
    }
    // A move draws nothing, so it has a zero tangent, and in the next test a zero length.
    ExpectNear(Shape2DPath::TangentOnSegment(SegmentOf(path, 0), 0.5f), {0, 0});
}

TEST(Shape2DPath, MeasuresLinesExactlyAndCurvesByChords) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    path.LineTo(3, 4);
    // A quadratic whose control lies on its chord is that straight line.
    path.QuadCurveTo(3, 9, 3, 14);
    path.CubicCurveTo(3, 14, 13, 14, 13, 14);
    EXPECT_EQ(Shape2DPath::SegmentLength(SegmentOf(path, 0)), 0.0f);
    // The line runs from (0, 0) to (3, 4), a 3-4-5 triangle, so even the float result is exact.
    EXPECT_EQ(Shape2DPath::SegmentLength(SegmentOf(path, 1)), 5.0f);
    EXPECT_NEAR(Shape2DPath::SegmentLength(SegmentOf(path, 2)), 10.0f, 1e-4f);
    // Both controls sit on the ends of the cubic, which makes it the straight line from (3, 14) to
    // (13, 14), though not one run at even speed.
    EXPECT_NEAR(Shape2DPath::SegmentLength(SegmentOf(path, 3)), 10.0f, 1e-4f);
}

TEST(Shape2DPath, DeletingAPointLowersTheCurveThatOwnsIt) {
    auto cubicThenLine = [] {
        Shape2DPath path;
        path.MoveTo(0, 0);
        path.CubicCurveTo(1, 1, 2, 1, 3, 0);
        path.LineTo(6, 0);
        return path;
    };
    for (std::uint32_t control : {1u, 2u}) {
        Shape2DPath path = cubicThenLine();
        // The cubic's controls are points 1 and 2, so 3 - control names the one that is not
        // deleted. It must become the control of the quadratic.
        const FloatPoint remaining = path.GetPoint(3 - control);
        EXPECT_TRUE(path.DeletePoint(control));
        EXPECT_EQ(CommandsOf(path),
                  (std::vector<Command>{Command::Move, Command::Quadratic, Command::Line}));
        EXPECT_EQ(SegmentOf(path, 1).control1, remaining);
    }

    Shape2DPath endDeleted = cubicThenLine();
    // False does not mean that the path is unchanged. Deleting the cubic's end lowers it to a
    // quadratic that now ends at its former second control, (2, 1), and the line after it goes as
    // well.
    EXPECT_FALSE(endDeleted.DeletePoint(3));
    EXPECT_EQ(CommandsOf(endDeleted), (std::vector<Command>{Command::Move, Command::Quadratic}));
    EXPECT_EQ(PointsOf(endDeleted), (std::vector<FloatPoint>{{0, 0}, {1, 1}, {2, 1}}));

    Shape2DPath quadratic;
    quadratic.MoveTo(0, 0);
    quadratic.QuadCurveTo(1, 1, 2, 0);
    // The quadratic loses its only control and becomes a line to the same end.
    EXPECT_TRUE(quadratic.DeletePoint(1));
    EXPECT_EQ(CommandsOf(quadratic), (std::vector<Command>{Command::Move, Command::Line}));
    EXPECT_EQ(quadratic.GetPoint(1), (FloatPoint{2, 0}));

    EXPECT_FALSE(quadratic.DeletePoint(5));
}

TEST(Shape2DPath, DeletingAMoveMovesItOntoTheNextPoint) {
    Shape2DPath path = Polyline({{0, 0}, {4, 0}, {4, 4}});
    // The move takes over the end of the first line, and that line disappears: three points become
    // two, and the path still begins with a move. A lone move has no next point, so deleting its
    // point empties the path.
    EXPECT_TRUE(path.DeletePoint(0));
    EXPECT_EQ(CommandsOf(path), (std::vector<Command>{Command::Move, Command::Line}));
    EXPECT_EQ(PointsOf(path), (std::vector<FloatPoint>{{4, 0}, {4, 4}}));

    Shape2DPath single;
    single.MoveTo(1, 1);
    EXPECT_TRUE(single.DeletePoint(0));
    EXPECT_EQ(single.GetCommandCount(), 0u);
    EXPECT_EQ(single.GetPointCount(), 0u);
}

TEST(Shape2DPath, DeletingASegmentLetsThePathGoOnFromItsEnd) {
    Shape2DPath path = Polyline({{0, 0}, {4, 0}, {4, 4}});
    // A move with segments after it cannot be deleted as a segment, since they would lose their
    // start. A lone move can, as shown below.
    EXPECT_FALSE(path.DeleteSegment(0));
    EXPECT_TRUE(path.DeleteSegment(1));
    // With the first line gone the move sits on that line's end, (4, 0), so the remaining line
    // keeps its place. Two commands are left, which puts index 2 out of range.
    EXPECT_EQ(PointsOf(path), (std::vector<FloatPoint>{{4, 0}, {4, 4}}));
    EXPECT_FALSE(path.DeleteSegment(2));

    Shape2DPath lone;
    lone.MoveTo(1, 1);
    EXPECT_TRUE(lone.DeleteSegment(0));
    EXPECT_EQ(lone.GetPointCount(), 0u);
}

TEST(Shape2DPath, ChangesTheOrderOfASegment) {
    Shape2DPath line;
    line.MoveTo(0, 0);
    line.LineTo(3, 6);
    const Shape2DPath original = line;

    EXPECT_TRUE(line.SetSegmentType(1, Command::Cubic));
    // The new controls lie at one third and two thirds of the line, so the shape is kept and, for
    // a cubic, the parameter runs evenly along it.
    EXPECT_EQ(PointsOf(line), (std::vector<FloatPoint>{{0, 0}, {1, 2}, {2, 4}, {3, 6}}));
    EXPECT_TRUE(line.SetSegmentType(1, Command::Line));
    // Going back to a line drops both controls and restores the path exactly, the lists of
    // commands and points included.
    EXPECT_TRUE(line == original);

    EXPECT_TRUE(line.SetSegmentType(1, Command::Quadratic));
    EXPECT_EQ(SegmentOf(line, 1).control1, (FloatPoint{1.5f, 3}));

    // Raising a quadratic to a cubic keeps the curve.
    Shape2DPath curve;
    curve.MoveTo(0, 0);
    curve.QuadCurveTo(2, 4, 4, 0);
    const std::vector<FloatPoint> before = Samples(curve);
    // Each new control lies two thirds of the way from an end to the old control (2, 4): (4/3,
    // 8/3) and (8/3, 8/3). Sampling at equal t proves more than equal outlines, since the
    // parameter must match too.
    EXPECT_TRUE(curve.SetSegmentType(1, Command::Cubic));
    EXPECT_EQ(curve.GetCommand(1), Command::Cubic);
    const std::vector<FloatPoint> after = Samples(curve);
    for (std::size_t i = 0; i < before.size(); ++i)
        ExpectNear(after[i], before[i]);
    // And lowering that cubic finds the quadratic's control again.
    EXPECT_TRUE(curve.SetSegmentType(1, Command::Quadratic));
    ExpectNear(SegmentOf(curve, 1).control1, {2, 4});

    // Asking for the type a segment already has succeeds. A move cannot be turned into a segment,
    // nor a segment into a move, and index 2 lies past the end.
    EXPECT_TRUE(curve.SetSegmentType(1, Command::Quadratic));
    EXPECT_FALSE(curve.SetSegmentType(0, Command::Line));
    EXPECT_FALSE(curve.SetSegmentType(1, Command::Move));
    EXPECT_FALSE(curve.SetSegmentType(2, Command::Line));
}

TEST(Shape2DPath, SplitsASegmentWithoutChangingItsShape) {
    Shape2DPath line;
    line.MoveTo(0, 0);
    line.LineTo(2, 0);
    EXPECT_TRUE(line.SplitSegment(1, 0.5f));
    EXPECT_EQ(CommandsOf(line),
              (std::vector<Command>{Command::Move, Command::Line, Command::Line}));
    EXPECT_EQ(PointsOf(line), (std::vector<FloatPoint>{{0, 0}, {1, 0}, {2, 0}}));
    // A move has no length to divide, so splitting it is refused.
    EXPECT_FALSE(line.SplitSegment(0, 0.5f));

    const float t = 0.25f;
    for (Command command : {Command::Quadratic, Command::Cubic}) {
        Shape2DPath curve = Curve(command);
        const Shape2DPath whole = curve;
        EXPECT_TRUE(curve.SplitSegment(1, t));
        ASSERT_EQ(curve.GetCommandCount(), 3u);
        EXPECT_EQ(curve.GetCommand(2), command);
        for (float u : {0.0f, 0.3f, 1.0f}) {
            // Each part runs over its own 0 to 1. With t = 0.25, u = 0.3 on the first part is
            // 0.075 on the whole curve, and on the second 0.25 + 0.3 * 0.75 = 0.475.
            ExpectNear(curve.PointAt(1, u), whole.PointAt(1, u * t));
            ExpectNear(curve.PointAt(2, u), whole.PointAt(1, t + u * (1 - t)));
        }
    }
}

TEST(Shape2DPath, InsertsPointsWithoutTouchingTheCommands) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    path.LineTo(2, 2);
    // Inserting at 1 pushes (2, 2) up to index 2; an index past the end, such as 50, appends.
    path.InsertPoint(1, 1, 1);
    path.InsertPoint(50, 3, 3);
    EXPECT_EQ(PointsOf(path), (std::vector<FloatPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(path.GetCommandCount(), 2u);
    // Index 4 is one past the last of the four points: SetPoint ignores it and does not extend the
    // list.
    path.SetPoint(4, {9, 9});
    EXPECT_EQ(path.GetPointCount(), 4u);
}

TEST(Shape2DPath, TrimsWholeSegmentsThenAFractionOfTheNext) {
    Shape2DPath path = Polyline({{0, 0}, {2, 0}, {4, 0}});
    // The amount counts segments, not length: the first line goes whole and then half of the
    // second, so the path starts at (3, 0).
    path.TrimStart(1.5f);
    EXPECT_EQ(CommandsOf(path), (std::vector<Command>{Command::Move, Command::Line}));
    EXPECT_EQ(PointsOf(path), (std::vector<FloatPoint>{{3, 0}, {4, 0}}));

    Shape2DPath line;
    line.MoveTo(0, 0);
    line.LineTo(4, 0);
    line.TrimEnd(0.25f);
    EXPECT_EQ(Shape2DPath::SegmentLength(SegmentOf(line, 1)), 3.0f);
    // Asking for more than there is stops at the move, which stays so that the path keeps a
    // starting point.
    line.TrimEnd(5);
    EXPECT_EQ(CommandsOf(line), (std::vector<Command>{Command::Move}));

    // A fraction of a curve is a cut at that curve parameter: what is left is the same curve.
    for (Command command : {Command::Quadratic, Command::Cubic}) {
        Shape2DPath curve = Curve(command);
        Shape2DPath front = curve;
        Shape2DPath back = curve;
        front.TrimStart(0.25f);
        back.TrimEnd(0.25f);
        for (float u : {0.0f, 0.5f, 1.0f}) {
            // Each remainder covers three quarters of the curve, so its u is scaled by 0.75. The
            // front-trimmed one also starts at 0.25, while the back-trimmed one starts at 0.
            ExpectNear(front.PointAt(1, u), curve.PointAt(1, 0.25f + u * 0.75f));
            ExpectNear(back.PointAt(1, u), curve.PointAt(1, u * 0.75f));
        }
    }
}

TEST(Shape2DPath, TrimsItsEndByALength) {
    Shape2DPath path = Polyline({{0, 0}, {10, 0}, {10, 4}});
    // Here the amount is a length: 4 units remove the last line, and the other 2 shorten the first
    // from 10 to 8.
    path.TrimEndByLength(6);
    EXPECT_EQ(CommandsOf(path), (std::vector<Command>{Command::Move, Command::Line}));
    ExpectNear(path.GetPoint(1), {8, 0});
    path.TrimEndByLength(100);
    EXPECT_EQ(CommandsOf(path), (std::vector<Command>{Command::Move}));
}

TEST(Shape2DPath, FindsTheNearestSegmentAndWhereAlongIt) {
    Shape2DPath path;
    path.MoveTo(0, 0);
    path.LineTo(10, 0);
    path.MoveTo(0, 10);
    path.QuadCurveTo(5, 20, 10, 10);
    float t = -1;
    float best = 100;
    // The result is an index into the commands, so the moves count: the line is 1 and the
    // quadratic 3. The point (4, 1) lies above 4/10 of the line, at distance 1.
    EXPECT_EQ(path.FindNearestSegment({4, 1}, t, &best), 1);
    EXPECT_NEAR(t, 0.4f, 1e-5f);
    EXPECT_NEAR(best, 1.0f, 1e-5f);
    // The curve's top is at t = 0.5, (5, 15).
    EXPECT_EQ(path.FindNearestSegment({5, 16}, t, nullptr), 3);
    EXPECT_NEAR(t, 0.5f, 0.011f);
    // Beyond an end the distance is to that end.
    best = 100;
    EXPECT_TRUE(Shape2DPath::PointNearSegment({0, 0}, {10, 0}, {13, 4}, best, t));
    // The nearest point is the end (10, 0), with offsets 3 and 4 and so a distance of 5; t is held
    // at 1 instead of running past it.
    EXPECT_EQ(best, 5.0f);
    EXPECT_EQ(t, 1.0f);
    // best goes in as well as out: the call succeeds only when it beats the value passed in. It
    // still holds 5 from the call before, so an equal distance is refused, and a caller looping
    // over segments keeps the first of equals.
    EXPECT_FALSE(Shape2DPath::PointNearSegment({0, 0}, {10, 0}, {13, 4}, best, t));

    Shape2DPath moves;
    moves.MoveTo(1, 1);
    moves.MoveTo(2, 2);
    // Moves are not candidates, even when the point lies exactly on one, so a path made only of
    // moves gives -1.
    EXPECT_EQ(moves.FindNearestSegment({1, 1}, t, nullptr), -1);
}
