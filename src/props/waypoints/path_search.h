#pragma once
// The route search over a way-point map: the caller's parameters decide what each edge costs and
// which straight lines are blocked, and an A* search over a fixed pool of nodes finds the route
// between two way points. The search object is reused from search to search and allocates
// nothing once built; the game shares one (GetSharedPathSearch).

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/math/points.h"
#include "shapes/polygons/polygon_collision.h"

class CFPointList;
class CFrameInterface;
class CPathWayPoint;
class CWayPointMap;

// What the caller tells the search; built on the stack.
class PathSearchParams {
public:
    // An edge whose cost factor reaches this is never crossed.
    static constexpr float kBlockingCostFactor = 99.5f;
    // The four flag bytes; the search sets kCheckingSegment on a scratch copy and no flag
    // changes the search.
    enum class Flag : std::uint8_t { kFirst, kCheckingSegment, kThird, kFourth };

    PathSearchParams() = default;
    PathSearchParams(const PathSearchParams&) = default;
    PathSearchParams& operator=(const PathSearchParams&) = default;
    virtual ~PathSearchParams() = default;

    // Whether the straight line is blocked; the collision record comes reset. None is, here.
    virtual bool IsLineBlocked(FloatPoint from, FloatPoint to, Polygon2DCollision& result) const;
    // The factor on the edge's length that its cost is; 0 here, so the search orders by the
    // straight-line distance to the goal alone.
    virtual float GetEdgeCostFactor(FloatPoint from, FloatPoint to) const;

    float GetGoalTolerance() const { return m_GoalTolerance; }
    void SetGoalTolerance(float tolerance) { m_GoalTolerance = tolerance; }
    float GetVerticalScale() const { return m_VerticalScale; }
    void SetVerticalScale(float scale) { m_VerticalScale = scale; }
    std::uint8_t GetFlag(Flag flag) const { return m_Flags[static_cast<std::size_t>(flag)]; }
    void SetFlag(Flag flag, std::uint8_t value) { m_Flags[static_cast<std::size_t>(flag)] = value; }

private:
    float m_GoalTolerance = 0.0f;
    float m_VerticalScale = 1.0f;
    std::array<std::uint8_t, 4> m_Flags{1, 0, 0, 0};
};

// One search node; the lists are singly linked through `next`.
struct PathNode {
    static constexpr float kUnreached = 1e9f;

    float g = kUnreached;  // cost so far
    float h = 0;           // estimate to the goal
    float f = 0;           // g + h
    const CPathWayPoint* wayPoint = nullptr;
    std::uint32_t wayPointIndex = 0;
    PathNode* parent = nullptr;
    PathNode* next = nullptr;
};

class CPathAStar {
public:
    static constexpr std::uint32_t kSharedPoolSize = 900;

    explicit CPathAStar(std::uint32_t poolSize);
    CPathAStar(const CPathAStar&) = delete;
    CPathAStar& operator=(const CPathAStar&) = delete;

    // Appends the route from the start way point to the goal way point to the list: false when the
    // goal cannot be reached or the search needs more nodes than the pool holds.
    [[nodiscard]] bool FindPath(FloatPoint startPoint, const CWayPointMap& map,
                                std::uint32_t startIndex, std::uint32_t goalIndex,
                                CFPointList& points, const PathSearchParams& params);

    // Keeps the open list sorted by F; equal F goes behind the nodes already there.
    void InsertOpenSorted(PathNode* node);
    void RemoveFromOpen(PathNode* node);
    // Puts the node at the head of the closed list (it must be off the open list).
    void CloseNode(PathNode* node);
    void InitNode(PathNode& node, float g, float h, const CPathWayPoint* wayPoint,
                  std::uint32_t index, PathNode* parent);
    // Opens or improves the neighbours of the node; false when the pool ran out.
    [[nodiscard]] bool Expand(PathNode& node, const CWayPointMap& map, const CPathWayPoint& goal,
                              const PathSearchParams& params);

    enum class List { kFree, kOpen, kClosed };
    std::uint32_t CountNodes(List list) const;
    PathNode* FindNode(List list, std::uint32_t wayPointIndex) const;
    std::uint32_t GetPoolSize() const { return m_PoolSize; }

    // Each open and closed node with a line to its parent and its G, H and F in the smallest font.
    void DebugDrawNodes(CFrameInterface& frame) const;
    void DebugDrawNode(CFrameInterface& frame, const PathNode& node) const;

private:
    PathNode& Head(List list) const;
    PathNode* TakeFree();
    void ReturnFree(PathNode* node);
    void RecycleAll();

    mutable PathNode m_Free;
    mutable PathNode m_Open;
    mutable PathNode m_Closed;
    std::uint32_t m_PoolSize;
    std::vector<PathNode> m_Pool;
    std::vector<const PathNode*> m_Route;  // keeps its capacity between searches
};

// The search the game's path requests share, with kSharedPoolSize nodes, built on first use.
CPathAStar& GetSharedPathSearch();
