/*
 * Checks how a way-point map keeps its way points, the segments between them and its position
 * index in step. The tests add points through one fixture map, then join, look up, remove or clear
 * them and compare indices and counts. Way points and segments refer to each other by index, so a
 * removal or a read from a file has to leave both sides agreeing. Lookups by position go through
 * whole-number coordinates, while the stored positions keep their fractions. The binary tests send
 * a map through a memory stream and read it into a second one.
 */
#include "props/waypoints/way_point_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "foundation/math/fast_trig.h"
#include "objects/files/object_binary_form.h"
#include "props/waypoints/path_search.h"

namespace {

class WayPointMapTest : public testing::Test {
protected:
    void SetUp() override { map.ResetToDefaults(); }

    // Returns the new way point's index, which the tests use as its identity. Without connect the
    // point stays unjoined, so a test decides itself which segments exist.
    std::uint32_t Add(float x, float y, bool connect = false) {
        return map.PathData_AddWayPoint({x, y}, nullptr, connect);
    }

    CWayPointMap map;
};

// Blocks every line that ends at the given way point position.
class BlockLinesTo : public PathSearchParams {
public:
    explicit BlockLinesTo(FloatPoint blocked) : m_Blocked(blocked) {}
    bool IsLineBlocked(FloatPoint, FloatPoint to, Polygon2DCollision&) const override {
        // Only the end of the line counts, so the same line run the other way is not blocked. The
        // reversed search below depends on that.
        return to == m_Blocked;
    }

private:
    FloatPoint m_Blocked;
};

TEST_F(WayPointMapTest, FindsWayPointsByTruncatedPositionFirstInsertedFirst) {
    const std::uint32_t first = Add(10.7f, 20.2f);
    Add(10.1f, 20.9f);  // truncates to the same (10, 20)
    const std::uint32_t other = Add(-3.5f, 4.0f);
    EXPECT_EQ(map.FindWayPointAt({10.0f, 20.0f}), first);
    EXPECT_EQ(map.FindWayPointAt({-3.9f, 4.5f}), other);  // toward zero: (-3, 4)
    EXPECT_EQ(map.FindWayPointAt({11.0f, 20.0f}), CWayPointMap::kNotFound);
}

TEST_F(WayPointMapTest, ConnectsWithinReachOnceWhicheverWayRound) {
    map.SetMaxDistToConnect(10);
    const auto a = static_cast<std::int32_t>(Add(0, 0));
    const auto b = static_cast<std::int32_t>(Add(0, 10, true));  // d^2 = D^2: joined
    Add(10, 1, true);  // d^2 = D^2 + 1 from a, more from b
    ASSERT_EQ(map.GetSegmentCount(), 1u);
    const CPathLineSegment& segment = *map.GetSegment(0);
    EXPECT_TRUE(segment.Joins(a, b));
    // The way point being added starts the joining, so the later point b is the A end and the
    // angle is measured from it.
    EXPECT_EQ(segment.GetAIndex(), b);
    EXPECT_EQ(segment.GetType(), CPathLineSegment::kUnchecked);
    EXPECT_FLOAT_EQ(segment.GetLength(), 10.0f);
    EXPECT_NEAR(segment.GetAngleAToB(), 3 * trig::kHalfPi, 1e-3);  // from b straight up

    // A pair that is already joined is refused from either end, and ConnectAt adds nothing for it
    // either. A duplicate would show up in the map's count or in the way points' own lists.
    EXPECT_FALSE(map.GetWayPoint(0)->ConnectTo(map, a, b));
    EXPECT_FALSE(map.GetWayPoint(1)->ConnectTo(map, b, a));
    map.ConnectAt({0, 0}, {0, 10});
    EXPECT_EQ(map.GetSegmentCount(), 1u);
    EXPECT_EQ(map.GetWayPoint(0)->GetSegmentCount(), 1u);
    EXPECT_EQ(map.GetWayPoint(1)->GetSegmentCount(), 1u);

    map.Clear();
    Add(0, 0);
    Add(0, 10);
    map.ConnectAt({0, 0}, {0, 10});
    ASSERT_EQ(map.GetSegmentCount(), 1u);
    EXPECT_NEAR(map.GetSegment(0)->GetAngleAToB(), trig::kHalfPi, 1e-3);  // straight down
}

TEST_F(WayPointMapTest, SegmentsBetweenWayPointsAtOnePixelJoinTheRightOnes) {
    map.SetMaxDistToConnect(5);
    Add(20.2f, 20.2f);
    const std::uint32_t twin = Add(20.8f, 20.8f);  // same truncated position as the first
    const std::uint32_t far = Add(24.0f, 20.0f, false);
    // The twin is joined by index because a lookup by position would give the first way point at
    // pixel (20, 20).
    ASSERT_TRUE(map.GetWayPoint(twin)->ConnectTo(map, static_cast<std::int32_t>(twin),
                                                 static_cast<std::int32_t>(far)));
    EXPECT_TRUE(
        map.GetSegment(0)->Joins(static_cast<std::int32_t>(twin), static_cast<std::int32_t>(far)));
}

// The squared distance loses its fraction before it is compared with the squared reach, here 16.
// 4.1 gives 16.81, cut to 16 and found; 4.2 gives 17.64, cut to 17 and missed.
TEST_F(WayPointMapTest, NearestWayPointUsesTruncatedSquaredDistances) {
    const std::pair<float, bool> cases[] = {{4.0f, true}, {4.1f, true}, {4.2f, false}};
    for (auto [distance, found] : cases) {
        map.Clear();
        Add(100 + distance, 50);
        std::uint32_t index = CWayPointMap::kNotFound;
        EXPECT_EQ(map.FindNearestWayPoint({100, 50}, 4, nullptr, index, false), found) << distance;
        EXPECT_EQ(index, found ? 0u : CWayPointMap::kNotFound) << distance;
    }

    map.Clear();
    std::uint32_t index = 0;
    EXPECT_FALSE(map.FindNearestWayPoint({0, 0}, 50, nullptr, index, false));  // empty map
    const std::uint32_t nearer = Add(3, 0);
    const std::uint32_t farther = Add(0, 6);
    ASSERT_TRUE(map.FindNearestWayPoint({0, 0}, 10, nullptr, index, false));
    EXPECT_EQ(index, nearer);
    // A blocked line skips the way point; reversed, the line runs from the way point instead.
    const BlockLinesTo blocked({3, 0});
    ASSERT_TRUE(map.FindNearestWayPoint({0, 0}, 10, &blocked, index, false));
    EXPECT_EQ(index, farther);
    // Unreversed lines run from the searched position to the way points, so none ends at (0, 0)
    // and the nearer one is found. Reversed, both lines end there and the search fails.
    const BlockLinesTo towardsStart({0, 0});
    ASSERT_TRUE(map.FindNearestWayPoint({0, 0}, 10, &towardsStart, index, false));
    EXPECT_EQ(index, nearer);
    EXPECT_FALSE(map.FindNearestWayPoint({0, 0}, 10, &towardsStart, index, true));
}

TEST_F(WayPointMapTest, BoxQueryCollectsExactlyTheWayPointsInside) {
    std::vector<FloatPoint> points;
    for (int i = 0; i < 60; ++i)
        points.push_back({static_cast<float>((i * 37) % 101), static_cast<float>((i * 53) % 89)});
    for (FloatPoint p : points)
        Add(p.x, p.y);
    std::vector<std::uint32_t> found;
    // The box is given as left, top, right, bottom and is half open: x = 20 is inside, x = 60 is
    // not. The plain scan below applies the same limits.
    WayPointIndexNode::QueryBox(map.GetIndexRoot(), 20, 10, 60, 50, found);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        if (points[i].x >= 20 && points[i].x < 60 && points[i].y >= 10 && points[i].y < 50)
            expected.push_back(i);
    }
    // The tree's order need not be that of insertion, while the expected indices ascend, so the
    // result is sorted before comparing.
    std::ranges::sort(found);
    EXPECT_EQ(found, expected);
}

class WayPointMapBinaryTest : public WayPointMapTest {
protected:
    void Write(const CWayPointMap& source) {
        // Each call attaches a fresh stream, so a test can write several records without remains
        // of the earlier one. Going back to the start lets the reader begin at the record.
        ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), 0));
        WriteBin(source, file);
        ASSERT_TRUE(file.Seek(0));
    }
    CFileBuf file;
};

TEST_F(WayPointMapBinaryTest, ReadingRebuildsTheQuadtreeFromTruncatedPositions) {
    Add(10.9f, 10.9f);
    Add(30.5f, 12.25f);
    Add(-5.5f, 40.0f);
    map.SetMaxDistToConnect(40);
    // With a reach of 40, the first way point is about 19.6 and 33.4 from the other two, which are
    // about 45.5 apart.
    map.PathData_CreateConnections(0);
    Write(map);
    CWayPointMap copy;
    copy.ResetToDefaults();
    ASSERT_TRUE(CObject_ReadBin(copy, file));
    ASSERT_EQ(copy.GetWayPointCount(), 3u);
    EXPECT_EQ(copy.GetSegmentCount(), map.GetSegmentCount());
    EXPECT_EQ(copy.GetMaxDistToConnect(), 40);
    EXPECT_EQ(copy.FindWayPointAt({30, 12}), 1u);
    EXPECT_EQ(copy.FindWayPointAt({-5, 40}), 2u);
    EXPECT_EQ(copy.GetWayPoint(1)->GetPosition().y, 12.25f);
    EXPECT_EQ(copy.GetWayPoint(0)->GetSegmentCount(), map.GetWayPoint(0)->GetSegmentCount());
}

TEST_F(WayPointMapBinaryTest, DamagedCountsAndIndicesFailTheRead) {
    // A way point that names a segment the map does not hold.
    Add(0, 0);
    map.GetWayPoint(0)->AddSegmentIndex(5);
    Write(map);
    CWayPointMap copy;
    EXPECT_FALSE(CObject_ReadBin(copy, file));
    // The failed read leaves no way points in the copy, which the later cases read into again.
    EXPECT_EQ(copy.GetWayPointCount(), 0u);

    // A segment whose ends are no way points.
    map.Clear();
    Add(0, 0);
    auto loose = std::make_unique<CPathLineSegment>();
    loose->ResetToDefaults();
    map.AddSegment(std::move(loose));
    Write(map);
    EXPECT_FALSE(CObject_ReadBin(copy, file));

    // A way-point count far beyond the record: the last two words are the two counts.
    map.Clear();
    Write(map);
    // An empty map has no entries to write, so the counts are the last eight bytes. Stepping back
    // eight lands on the way-point count, and writing there leaves the segment count alone.
    ASSERT_TRUE(file.Seek(file.GetSize() - 8));
    file.WriteU32(0xFFFFFFF0u);
    ASSERT_TRUE(file.Seek(0));
    EXPECT_FALSE(CObject_ReadBin(copy, file));
}

TEST_F(WayPointMapTest, RemovingAWayPointKeepsTheRestSearchable) {
    map.SetMaxDistToConnect(12);
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f})
        Add(x, 0, true);
    ASSERT_EQ(map.GetSegmentCount(), 3u);
    // The position truncates to (10, 0), way point 1. Its two segments go with it, and the points
    // at 20 and 30 move down from indices 2 and 3 to 1 and 2.
    map.PathData_RemoveWayPoint({10.4f, 0.4f}, false, nullptr);
    ASSERT_EQ(map.GetWayPointCount(), 3u);
    EXPECT_EQ(map.GetSegmentCount(), 1u);  // only 20 to 30 is left
    EXPECT_EQ(map.FindWayPointAt({20, 0}), 1u);
    EXPECT_EQ(map.FindWayPointAt({10, 0}), CWayPointMap::kNotFound);
    const CPathLineSegment& left = *map.GetSegment(0);
    EXPECT_TRUE(left.Joins(1, 2));
    // The remaining segment was number 2 and is now 0, so the way point's own list must be
    // renumbered too.
    EXPECT_EQ(map.GetWayPoint(1)->GetSegmentIndex(0), 0u);
    EXPECT_EQ(map.GetWayPoint(0)->GetSegmentCount(), 0u);

    map.PathData_RemoveWayPoint({50, 0}, false, nullptr);  // nothing there
    EXPECT_EQ(map.GetWayPointCount(), 3u);
    // Passing true leaves no index tree behind, whereas lookups by position still worked after the
    // removal with false.
    map.PathData_RemoveWayPoint({0, 0}, true, nullptr);
    EXPECT_EQ(map.GetIndexRoot(), nullptr);
}

}  // namespace
