#include "props/waypoints/path_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "props/waypoints/way_point_map.h"
#include "props/waypoints/way_point_path.h"

namespace {

std::vector<FloatPoint> PointsOf(const CWayPointPath& request) {
    std::vector<FloatPoint> points;
    if (const CFPointList* list = request.GetPath()) {
        for (std::uint32_t i = 0; i < list->GetPointCount(); ++i)
            points.push_back(list->GetPoint(i));
    }
    return points;
}

// Costs each edge by a factor chosen for the edges that end at one position.
class CostInto : public PathSearchParams {
public:
    CostInto(FloatPoint target, float factor, float otherwise = 1.0f)
        : m_Target(target), m_Factor(factor), m_Otherwise(otherwise) {}
    float GetEdgeCostFactor(FloatPoint, FloatPoint to) const override {
        return to == m_Target ? m_Factor : m_Otherwise;
    }

private:
    FloatPoint m_Target;
    float m_Factor;
    float m_Otherwise;
};

class PathSearchTest : public testing::Test {
protected:
    void SetUp() override {
        map.ResetToDefaults();
        request.ResetToDefaults();
        cache.ResetToDefaults();
    }
    std::int32_t Add(FloatPoint at) {
        return static_cast<std::int32_t>(map.PathData_AddWayPoint(at));
    }
    void Join(std::int32_t a, std::int32_t b) {
        ASSERT_TRUE(map.GetWayPoint(static_cast<std::uint32_t>(a))->ConnectTo(map, a, b));
    }
    bool Find(FloatPoint from, FloatPoint to, const PathSearchParams& params = {}) {
        request.SetEndPoints(from, to);
        return map.PathData_FindPath(request, cache, params);
    }

    CWayPointMap map;
    CWayPointPath request;
    CPathPointListListCache cache;
};

constexpr FloatPoint kA{100, 100}, kB{300, 100}, kC{200, 150};

TEST_F(PathSearchTest, RouteHoldsItsStartTwiceThenTheWayPointsToTheGoal) {
    const std::int32_t a = Add(kA), b = Add(kB), c = Add(kC);
    Join(a, c);
    Join(c, b);
    // The ends lie a little off their way points: they snap within four pixels.
    ASSERT_TRUE(Find({101, 102}, {298.5f, 101}));
    const std::vector<FloatPoint> expected = {kA, kA, kC, kB};
    EXPECT_EQ(PointsOf(request), expected);
    EXPECT_EQ(map.GetSegment(0)->GetType(), CPathLineSegment::kPassable);  // checked on the way
}

TEST_F(PathSearchTest, EdgeCostFactorFromNinetyNineAndAHalfBlocks) {
    const std::int32_t a = Add(kA), b = Add(kB), c = Add(kC);
    Join(a, c);
    Join(c, b);
    const std::pair<float, bool> cases[] = {{99.5f, false}, {99.4f, true}, {-3.0f, true}};
    for (auto [factor, found] : cases)
        EXPECT_EQ(Find(kA, kB, CostInto(kC, factor)), found) << factor;
}

TEST_F(PathSearchTest, FailsWithoutARouteKeepingTheSnappedStart) {
    const std::int32_t a = Add(kA), b = Add(kB);
    Add(kC);
    EXPECT_FALSE(Find(kA, kB));  // nothing joins them: the open list runs dry
    EXPECT_EQ(PointsOf(request), std::vector<FloatPoint>{kA});

    EXPECT_FALSE(Find({99, 99}, {102, 101}));  // both ends snap to a
    EXPECT_EQ(PointsOf(request), std::vector<FloatPoint>{kA});

    EXPECT_FALSE(Find({100, 900}, kB));  // no way point within four times the reach
    EXPECT_TRUE(PointsOf(request).empty());

    Join(a, b);
    map.GetSegment(0)->SetType(CPathLineSegment::kBlocked);
    EXPECT_FALSE(Find(kA, kB));
    map.GetSegment(0)->SetType(6);  // no type the search knows
    EXPECT_FALSE(Find(kA, kB));
    map.GetSegment(0)->SetType(CPathLineSegment::kAlwaysPassable);
    EXPECT_TRUE(Find(kA, kB));
    EXPECT_EQ(map.GetSegment(0)->GetType(), CPathLineSegment::kAlwaysPassable);
}

TEST_F(PathSearchTest, SnapsFartherOutWhenNothingIsNear) {
    const std::int32_t a = Add(kA), b = Add(kB);
    Join(a, b);
    EXPECT_TRUE(Find({100, 150}, {300, 300}));  // 50 away, then 200 away (within 4 x 59)
    EXPECT_EQ(PointsOf(request), (std::vector<FloatPoint>{kA, kA, kB}));
}

TEST_F(PathSearchTest, EqualEstimatesExpandTheFirstInsertedAndClosedNodesStayClosed) {
    // Two mirror-image ways from a to b: with equal F the upper one, joined first, wins.
    const std::int32_t a = Add(kA), b = Add(kB);
    const std::int32_t upper = Add({200, 50}), lower = Add({200, 150});
    Join(a, upper);
    Join(a, lower);
    Join(upper, b);
    Join(lower, b);
    ASSERT_TRUE(Find(kA, kB));
    EXPECT_EQ(PointsOf(request)[2], (FloatPoint{200, 50}));

    // With the upper node costed dear, the lower one wins; a negative cost makes a way cheaper.
    ASSERT_TRUE(Find(kA, kB, CostInto({200, 50}, 5.0f)));
    EXPECT_EQ(PointsOf(request)[2], (FloatPoint{200, 150}));
    ASSERT_TRUE(Find(kA, kB, CostInto({200, 150}, 3.0f, -1.0f)));
    EXPECT_EQ(PointsOf(request)[2], (FloatPoint{200, 50}));
}

TEST_F(PathSearchTest, FailsWhenTheSearchNeedsMoreNodesThanThePool) {
    // Dead ends that lie nearer the goal than the one way there are all opened first.
    const std::int32_t start = Add({0, 0});
    const std::int32_t goal = Add({5000, 0});
    for (int i = 0; i < 6; ++i)
        Join(start, Add({4000.0f + 10 * i, 500}));
    const std::int32_t way = Add({-100, 0});
    Join(start, way);
    Join(way, goal);

    CPathAStar small(6);
    CPathAStar roomy(20);
    const PathSearchParams params;
    for (auto [search, found] : {std::pair{&small, false}, std::pair{&roomy, true}}) {
        CFPointList points;
        EXPECT_EQ(search->FindPath({}, map, static_cast<std::uint32_t>(start),
                                   static_cast<std::uint32_t>(goal), points, params),
                  found);
    }
    EXPECT_EQ(roomy.CountNodes(CPathAStar::List::kFree) +
                  roomy.CountNodes(CPathAStar::List::kOpen) +
                  roomy.CountNodes(CPathAStar::List::kClosed),
              20u);
}

TEST_F(PathSearchTest, GoalToleranceEndsTheSearchNearTheGoal) {
    const std::int32_t a = Add(kA), b = Add(kB), c = Add(kC);
    Join(a, c);
    Join(c, b);
    PathSearchParams params;
    params.SetGoalTolerance(120);  // c is about 112 from b
    CFPointList points;
    ASSERT_TRUE(GetSharedPathSearch().FindPath({}, map, 0, 1, points, params));
    ASSERT_EQ(points.GetPointCount(), 2u);
    EXPECT_EQ(points.GetPoint(1), kC);
    params.SetVerticalScale(0.25f);  // the height counts four times: c is too far
    points.Clear();
    ASSERT_TRUE(GetSharedPathSearch().FindPath({}, map, 0, 1, points, params));
    EXPECT_EQ(points.GetPointCount(), 3u);
}

TEST(PathPointListCache, LendsReleasedListsAgainAndForgetsDyingOnes) {
    CWayPointPath first, second;
    auto cache = std::make_unique<CPathPointListListCache>();
    CFPointList& list = cache->Acquire(first);
    list.Append({1, 2});
    EXPECT_FALSE(list.IsAvailable());
    EXPECT_EQ(&cache->Acquire(second), &cache->Acquire(second));  // re-acquiring releases first
    EXPECT_EQ(cache->GetListCount(), 2u);

    first.SetEndPoints({0, 0}, {3, 4});  // releases the list
    EXPECT_TRUE(list.IsAvailable());
    EXPECT_EQ(first.GetLength(), 5.0f);
    EXPECT_EQ(first.GetMaxDistToTravel(), 10.0f);
    EXPECT_EQ(first.GetPosToMoveIndex(), 1);
    CFPointList& again = cache->Acquire(first);
    EXPECT_EQ(&again, &list);
    EXPECT_EQ(again.GetPointCount(), 0u);

    again.Append({0, 0});
    again.Append({5, 5});
    EXPECT_TRUE(first.AdvanceToNextPoint());
    EXPECT_FALSE(first.AdvanceToNextPoint());  // at the end the list goes back
    EXPECT_EQ(first.GetPath(), nullptr);

    (void)cache->Acquire(first);
    CWayPointPath taker;
    taker.TakeFrom(first);
    EXPECT_EQ(first.GetPath(), nullptr);
    ASSERT_NE(taker.GetPath(), nullptr);
    cache.reset();
    EXPECT_EQ(taker.GetPath(), nullptr);
    EXPECT_EQ(second.GetPath(), nullptr);
}

}  // namespace
