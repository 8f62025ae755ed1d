/*
 * Exercises polygon outlines from point editing through geometric queries to storage and drawing.
 * Most cases start from a closed square whose first point is repeated at the end, so indices,
 * counts and edge numbers depend on that repeat. Edits are followed by checks on bounds, edges or
 * turning, which must agree with the new points. The later tests send outlines through binary
 * records and through text property descriptors, then draw them into small black frames and probe
 * single pixels.
 */
#include "shapes/polygons/polygon2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "objects/files/object_file_buf.h"
#include "shapes/polygons/polygon2d_property.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

// One full turn in radians: the four quarter turns of a clockwise square add up to this, and those
// of a reversed one to its negative.
constexpr float kTwoPi = 6.2831855f;

// Clockwise on a y-down screen, closed.
Polygon2D Square(float size = 10) {
    // Only four corners are passed; the constructor appends the repeat of the first, so the
    // outline has 5 points and 4 edges.
    const FloatPoint corners[] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    return Polygon2D(4, corners);
}

std::vector<FloatPoint> PointsOf(const Polygon2D& polygon) {
    return {polygon.GetPoints().begin(), polygon.GetPoints().end()};
}

TEST(Polygon2D, InsertsPointsByItsRules) {
    Polygon2D polygon;
    // A point equal to the one before it is dropped, so these two calls leave one point.
    polygon.InsertPoint(1, 1);
    polygon.InsertPoint(1, 1);
    EXPECT_EQ(polygon.GetCount(), 1u);
    polygon.InsertPoint(5, 1);
    polygon.InsertPoint(3, 9, 0);  // after point 0
    EXPECT_EQ(PointsOf(polygon), (std::vector<FloatPoint>{{1, 1}, {3, 9}, {5, 1}}));
    polygon.InsertPoint(7, 7, 1000);  // held to the last point: appended
    EXPECT_EQ(polygon.GetPoint(3), (FloatPoint{7, 7}));

    Polygon2D full;
    // Each x differs from the last, so the duplicate rule drops nothing and the count is stopped
    // by the limit alone. The final insertion is ignored.
    for (std::uint32_t i = 0; i < Polygon2D::kMaxPoints + 1; ++i)
        full.InsertPoint(static_cast<float>(i), 0);
    EXPECT_EQ(full.GetCount(), Polygon2D::kMaxPoints);
}

TEST(Polygon2D, KeepsAClosedOutlineClosed) {
    Polygon2D square = Square();
    EXPECT_TRUE(square.IsClosed());
    EXPECT_EQ(square.GetCount(), 5u);
    square.Close();
    EXPECT_EQ(square.GetCount(), 5u);

    // The first and last points of a closed outline move together, whichever of them is edited.
    // Here point 4 follows point 0 to (-1, -2), then moving point 4 by (1, 2) brings point 0 back
    // to (0, 0).
    square.SetPoint(0, -1, -2);
    EXPECT_EQ(square.GetPoint(4), (FloatPoint{-1, -2}));
    square.MovePointBy(4, 1, 2);
    EXPECT_EQ(square.GetPoint(0), (FloatPoint{0, 0}));

    // Removing the shared corner must also renew the closing repeat: the outline becomes (10, 0),
    // (10, 10), (0, 10), (10, 0).
    square.RemovePoint(0);
    EXPECT_EQ(square.GetCount(), 4u);
    EXPECT_TRUE(square.IsClosed());
    EXPECT_EQ(square.GetPoint(0), (FloatPoint{10, 0}));
}

TEST(Polygon2D, BoundsCoverEveryPointWithAtLeastOnePixel) {
    struct Case {
        std::vector<FloatPoint> points;
        IRect bounds;
    };
    // Minimums round down and maximums round up, so -2.5 gives -3 and 6.1 gives 7. A side of no
    // width is widened to one pixel: x from 1 to 1 becomes 1 to 2.
    const Case cases[] = {
        {{{3.2f, 4.7f}}, {3, 4, 4, 5}},
        {{{1, 1}, {1, 5}}, {1, 1, 2, 5}},
        {{{-2.5f, 0.5f}, {6.1f, -3.9f}}, {-3, -4, 7, 1}},
    };
    for (const Case& c : cases) {
        Polygon2D polygon;
        for (const FloatPoint& p : c.points)
            polygon.InsertPoint(p.x, p.y);
        EXPECT_EQ(polygon.GetBounds(), c.bounds);
    }
    Polygon2D square = Square();
    FloatPoint mean;
    ASSERT_TRUE(square.GetMeanPoint(mean));
    EXPECT_EQ(mean, (FloatPoint{5, 5}));  // the closing repeat is not counted twice
    // The position is rounded to the nearest integer before it shifts the bounds: 2.6 becomes 3
    // and -1.4 becomes -1.
    EXPECT_EQ(square.GetBoundsAt({2.6f, -1.4f}), (IRect{3, -1, 13, 9}));
    // For this square the radius is half a side, not the distance to a corner, which is about
    // 7.07.
    EXPECT_EQ(square.GetAverageRadius(), 5.0f);
}

TEST(Polygon2D, ContainsPointsOnItsLeftAndTopEdgesOnly) {
    const Polygon2D square = Square();
    const std::pair<FloatPoint, bool> cases[] = {
        {{5, 5}, true}, {{15, 5}, false}, {{0, 5}, true},
        {{5, 0}, true}, {{10, 5}, false}, {{5, 10}, false},
    };
    for (auto [point, inside] : cases)
        EXPECT_EQ(square.ContainsPoint(point.x, point.y), inside) << point.x << ", " << point.y;

    // The same four corners without the closing repeat contain nothing, not even the centre.
    Polygon2D open;
    for (const FloatPoint& p : square.GetPoints().first(4))
        open.InsertPoint(p.x, p.y);
    EXPECT_FALSE(open.ContainsPoint(5, 5));
    EXPECT_FALSE(Polygon2D().ContainsPoint(0, 0));

    // The right edge is at x = 10, so 11.5 lies within the margin of 2 and 13 lies beyond it.
    EXPECT_TRUE(square.ContainsPointWithMargin(11.5f, 5, 2));
    EXPECT_FALSE(square.ContainsPointWithMargin(13, 5, 2));
}

TEST(Polygon2D, KnowsWhichWayItTurns) {
    Polygon2D clockwise = Square();
    Polygon2D reversed = Square();
    reversed.Reverse();
    EXPECT_NEAR(clockwise.GetTotalTurning(), kTwoPi, 1e-4f);
    EXPECT_NEAR(reversed.GetTotalTurning(), -kTwoPi, 1e-4f);
    EXPECT_TRUE(clockwise.GetFlags() & Polygon2D::kWindsOnce);
    EXPECT_FALSE(reversed.GetFlags() & Polygon2D::kWindsOnce);
    EXPECT_FALSE(clockwise.IsConcave());

    // The inner corner at (4, 4) turns against the other five, which makes the outline concave.
    const FloatPoint l[] = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    const Polygon2D lShape(6, l);
    EXPECT_TRUE(lShape.IsConcave());
    EXPECT_TRUE(lShape.GetFlags() & Polygon2D::kConcave);

    clockwise.OrientNegative();
    EXPECT_LT(clockwise.GetTotalTurning(), 0);
    clockwise.OrientPositive();
    EXPECT_GT(clockwise.GetTotalTurning(), 0);
    // Two reversals restore the original order; after only one, point 1 would be (0, 10).
    EXPECT_EQ(clockwise.GetPoint(1), (FloatPoint{10, 0}));
}

TEST(Polygon2D, MeasuresAlongItsOutline) {
    Polygon2D square = Square();
    EXPECT_EQ(square.GetLengthToPoint(2), 20.0f);
    EXPECT_EQ(square.GetLengthToPoint(0), 40.0f);  // point 0 stands for the whole outline

    // A point near edge 0 lies only its parameter along the outline.
    float length = -1, parameter = -1;
    ASSERT_TRUE(square.GetDistanceAlongOutline({3, -1}, 2, length, &parameter));
    EXPECT_EQ(length, 3.0f);
    EXPECT_EQ(parameter, 3.0f);
    // The nearest edge is the right one, so the length is the 10 of edge 0 plus 4 down edge 1.
    ASSERT_TRUE(square.GetDistanceAlongOutline({11, 4}, 2, length));
    EXPECT_EQ(length, 14.0f);
    EXPECT_FALSE(square.GetDistanceAlongOutline({5, 5}, 2, length));

    FloatPoint p;
    // The distance along the edge is in pixels, not a fraction of its length: 2.5 down from (10,
    // 0).
    square.GetPointAlongEdge(1, 2.5f, p);
    EXPECT_EQ(p, (FloatPoint{10, 2.5f}));
    // An edge of length 0 answers its start.
    square.SetPoint(1, 0, 0);
    square.GetPointAlongEdge(0, 2.5f, p);
    EXPECT_EQ(p, (FloatPoint{0, 0}));
}

TEST(Polygon2D, FindsTheNearestPointAndEdge) {
    const Polygon2D square = Square();
    float distance = 0;
    // The distance reported here is squared: (9, 1) is one pixel from (10, 0) on both axes, giving
    // 1 + 1 = 2. FindClosestEdge reports a plain distance instead, 0.5 below rather than 0.25.
    EXPECT_EQ(square.FindClosestPoint({9, 1}, &distance), 1);
    EXPECT_EQ(distance, 2.0f);
    // With point 1 excluded, points 0 and 2 tie at a squared distance of 82, and the lower index
    // wins.
    EXPECT_EQ(square.FindClosestPoint({9, 1}, nullptr, 1), 0);  // excluded: the next nearest
    // The closing repeat of point 0 is never the answer.
    EXPECT_EQ(square.FindClosestPoint({-1, 1}), 0);
    EXPECT_EQ(square.FindPointNear(10.5f, 10.5f, 1), 2);
    EXPECT_EQ(square.FindPointNear(5, 5, 1), -1);

    float parameter = 0;
    EXPECT_EQ(square.FindClosestEdge({10.5f, 4}, 1, &distance, -1, &parameter), 1);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_FLOAT_EQ(parameter, 4.0f);
    EXPECT_EQ(square.FindClosestEdge({10.5f, 4}, 1, nullptr, 1), -1);  // edge 0 only
    EXPECT_EQ(square.FindClosestEdge({5, 5}, 1), -1);
}

TEST(Polygon2D, EditsEdgesAndOffsetsItsOutline) {
    Polygon2D square = Square();
    // The point goes between points 1 and 2 and keeps its given x of 10.5; it is not pulled onto
    // the edge at x = 10.
    square.InsertPointOnEdge(10.5f, 5, 1);
    EXPECT_EQ(square.GetCount(), 6u);
    EXPECT_EQ(square.GetPoint(2), (FloatPoint{10.5f, 5}));

    Polygon2D grown = Square();
    // Each side moves outward by 1, so corners shift diagonally and the closing repeat moves with
    // point 0. A side grows from 10 to 12, and translating leaves that length alone.
    grown.Offset(1);
    EXPECT_EQ(PointsOf(grown),
              (std::vector<FloatPoint>{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}));

    grown.Translate(2, 3);
    EXPECT_EQ(grown.GetBounds(), (IRect{1, 2, 13, 14}));
    EXPECT_EQ(grown.GetEdge(0).length, 12.0f);
}

TEST(Polygon2D, CopiesExactlyOrThroughTheScratchBuffer) {
    Polygon2D square = Square();
    // The extra bit tells the two kinds of copy apart: CopyFrom carries the flags over unchanged,
    // while the copy constructor keeps the points but not this bit.
    square.SetFlags(0x100);
    Polygon2D exact;
    exact.CopyFrom(square);
    EXPECT_EQ(exact.GetFlags(), square.GetFlags());
    Polygon2D rebuilt(square);
    EXPECT_EQ(PointsOf(rebuilt), PointsOf(square));
    EXPECT_FALSE(rebuilt.GetFlags() & 0x100);
    square.Clear();
    EXPECT_TRUE(square.IsEmpty());
    EXPECT_EQ(square.GetBounds(), IRect{});
}

// --- The stored forms --------------------------------------------------------------------------

std::vector<std::uint8_t> RecordOf(const Polygon2D& polygon) {
    CFileBuf file;
    EXPECT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
    polygon.WriteBinary(file);
    std::vector<std::uint8_t> bytes(file.GetSize());
    // Writing leaves the position at the end of the record, so it must be rewound before the bytes
    // are read.
    file.Seek(0);
    file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// The caller supplies the polygon, so its state can still be inspected after a failed read.
bool ReadRecord(Polygon2D& polygon, const std::vector<std::uint8_t>& bytes) {
    CFileBuf file;
    EXPECT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    file.Seek(0);
    return polygon.ReadBinary(file);
}

TEST(Polygon2DRecord, RoundTripsItsPoints) {
    const FloatPoint points[] = {{1.5f, -2}, {3, 4}};
    const Polygon2D original(2, points);
    const std::vector<std::uint8_t> bytes = RecordOf(original);
    // A 12-byte header is followed by 8 bytes per point. Two points are given, but the closing
    // repeat makes three.
    ASSERT_EQ(bytes.size(), 12u + 8u * 3u);
    // The explicit length of 7 keeps the zero byte in the expected string. The version byte
    // follows at offset 7, the count at 8 and the first x at 12.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), std::string("POLY2D\0", 7));
    EXPECT_EQ(bytes[7], 7);
    EXPECT_EQ(bytes[8], 3);
    float x = 0;
    std::memcpy(&x, bytes.data() + 12, 4);
    EXPECT_EQ(x, 1.5f);

    Polygon2D read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(PointsOf(read), PointsOf(original));
    EXPECT_EQ(read.GetBounds(), original.GetBounds());
    // Edges are not in the record, whose size is used up by header and points; reading rebuilds
    // them, two for three points.
    EXPECT_EQ(read.GetEdges().size(), 2u);
}

TEST(Polygon2DRecord, RefusesDamagedRecordsAndLeavesTheOutlineEmpty) {
    const std::vector<std::uint8_t> good = RecordOf(Square());
    // Overwrites the four-byte count in a copy of the good record. That record holds 5 points, so
    // a count of 6 claims one more than the data has.
    auto withCount = [&](std::uint32_t count) {
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data() + 8, &count, 4);
        return bytes;
    };
    std::vector<std::uint8_t> version6 = good;
    version6[7] = 6;
    std::vector<std::uint8_t> tag = good;
    tag[0] = 'X';
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"version 6", version6},
        {"wrong tag", tag},
        {"more points than an outline holds", withCount(Polygon2D::kMaxPoints + 1)},
        {"a count beyond the data", withCount(6)},
        {"a short header", std::vector<std::uint8_t>(good.begin(), good.begin() + 9)},
    };
    for (const auto& [name, bytes] : cases) {
        // Starting from a filled outline shows that a refused record clears the old points and
        // edges; an empty one would pass without proving it.
        Polygon2D polygon = Square();
        EXPECT_FALSE(ReadRecord(polygon, bytes)) << name;
        EXPECT_TRUE(polygon.IsEmpty()) << name;
        EXPECT_TRUE(polygon.GetEdges().empty()) << name;
    }
}

class Polygon2DText : public testing::Test {
protected:
    // Runs once, before the first test of this suite, so its tests share the built records.
    static void SetUpTestSuite() { BuildClassRecords(); }
};

TEST_F(Polygon2DText, ReadsPairsSeparatedByCommas) {
    const Polygon2DProperty withDefault("Polygon", 0, &GetDefaultPropPolygon());
    const Polygon2DProperty withoutDefault("Polygon", 0, nullptr);
    struct Case {
        const char* text;
        const Polygon2DProperty* descriptor;
        std::vector<FloatPoint> points;
    };
    const std::vector<FloatPoint> start{{7, 7}};
    // With the default, the (7, 7) already present is gone before pairs are added; without it,
    // pairs are appended after that point. The repeated 3,4 is stored once, and the pair starting
    // with 1e+008 adds no point.
    const Case cases[] = {
        {"10, 20, 30, 40", &withDefault, {{10, 20}, {30, 40}}},
        {"10, 20", &withDefault, {{10, 20}}},
        {"1e+008, 2", &withDefault, {}},
        {"", &withDefault, {}},
        {"", &withoutDefault, start},
        {"3,4, 3,4, 5, 6", &withoutDefault, {{7, 7}, {3, 4}, {5, 6}}},
    };
    for (const Case& c : cases) {
        Polygon2D polygon;
        polygon.InsertPoint(7, 7);
        c.descriptor->SetValueFromText(&polygon, c.text, nullptr);
        EXPECT_EQ(PointsOf(polygon), c.points) << '"' << c.text << '"';
    }
}

TEST_F(Polygon2DText, WritesOneLineOfCoordinates) {
    const Polygon2DProperty descriptor("Polygon", 0, nullptr);
    Polygon2D unit = Square(1);
    unit.SetPoint(2, 1.25f, 1e-7f);
    CObjectFileBuf file;
    ASSERT_TRUE(file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                                ObjectIdMode::kNoIds));
    descriptor.WriteValue(&unit, file);
    std::string text(file.GetSize(), '\0');
    file.Seek(0);
    file.Read(text.data(), static_cast<std::uint32_t>(text.size()));
    // The closing repeat is written too, and the line ends in CR LF. Reading the line back below
    // must tolerate that ending and give the same five points.
    EXPECT_EQ(text, "0, 0, 1, 0, 1.25, 1e-07, 0, 1, 0, 0\r\n");

    Polygon2D read;
    descriptor.SetValueFromText(&read, text.c_str(), nullptr);
    EXPECT_EQ(PointsOf(read), PointsOf(unit));
}

TEST_F(Polygon2DText, DefaultsCopiesAndArraysHoldWholeOutlines) {
    const Polygon2DProperty descriptor("Emitter Polygon", 0, &GetDefaultEmitterPolygon());
    Polygon2D polygon;
    descriptor.SetDefault(&polygon);
    EXPECT_EQ(PointsOf(polygon),
              (std::vector<FloatPoint>{{0, -6}, {6, 0}, {0, 6}, {-6, 0}, {0, -6}}));
    Polygon2D copy;
    descriptor.CopyValue(&copy, &polygon, descriptor);
    EXPECT_EQ(PointsOf(copy), PointsOf(polygon));

    // The array's elements are ready to use: one takes a copy while another is still an empty
    // outline. Release goes through the descriptor, because deleting through a void pointer is
    // undefined.
    void* array = descriptor.AllocArray(3);
    ASSERT_NE(array, nullptr);
    auto* polygons = static_cast<Polygon2D*>(array);
    polygons[2].CopyFrom(polygon);
    EXPECT_TRUE(polygons[0].IsEmpty());
    descriptor.FreeArray(array);
}

class Polygon2DDrawing : public fixtures::ShapeTest {};

TEST_F(Polygon2DDrawing, DrawsItsOutlineOrAMarkedPoint) {
    CFrame frame, before;
    fixtures::MakeFilledFrame(frame, 32, 32, {0, 0, 0, 255});
    before.CopyFrom(frame);
    // Drawn at (5, 5), the square spans 5 to 25. The probe at (15, 5) sits on its top edge, while
    // (15, 15) is inside and must stay black, since only the outline is drawn.
    Square(20).Draw(frame, 5, 5, ColorValue(255, 255, 255), false, 0);
    EXPECT_NE(fixtures::Bgra32At(frame, 15, 5), (fixtures::Bgra{0, 0, 0, 255}));
    EXPECT_EQ(fixtures::Bgra32At(frame, 15, 15), (fixtures::Bgra{0, 0, 0, 255}));

    // Leaving out the last edge leaves the left side undrawn.
    CFrame open;
    fixtures::MakeFilledFrame(open, 32, 32, {0, 0, 0, 255});
    // The last edge runs from (0, 20) up to (0, 0), so at this position it covers x = 5, where the
    // probe expects black.
    Square(20).Draw(open, 5, 5, ColorValue(255, 255, 255), false, 1);
    EXPECT_EQ(fixtures::Bgra32At(open, 5, 15), (fixtures::Bgra{0, 0, 0, 255}));

    CFrame dot;
    fixtures::MakeFilledFrame(dot, 32, 32, {0, 0, 0, 255});
    Polygon2D point;
    point.InsertPoint(10, 10);
    // The position is added to the point, putting the mark at (12, 12). The second probe, 5 pixels
    // left and 3 up, hits the left side of the square drawn around it.
    point.Draw(dot, FloatPoint{2, 2}, ColorValue(255, 0, 0), false, 0);
    EXPECT_EQ(fixtures::Bgra32At(dot, 12, 12).r, 255);
    EXPECT_EQ(fixtures::Bgra32At(dot, 7, 9).r, 255);  // the square around it
}

}  // namespace
