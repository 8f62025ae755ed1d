/*
 * Finds a route across a way-point map with A* over a fixed pool of nodes. PathData_FindPath snaps
 * both ends of a request to way points and hands their indices to the shared CPathAStar, which
 * appends the route's positions to the request's point list. During a search a node moves from the
 * free list to the sorted open list and then to the closed list. Both stay filled when the search
 * ends, so DebugDrawNodes can show it, and the next FindPath recycles them.
 */
#include "props/waypoints/path_search.h"

#include <algorithm>

#include "foundation/math/fast_trig.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/dstring.h"
#include "frames/frame_interface.h"
#include "props/waypoints/way_point_map.h"
#include "props/waypoints/way_point_path.h"
#include "shapes/fonts/font_library.h"

namespace {

// The snapping radii: a way point nearly on the spot, then one within connecting reach, then
// one within four times that.
constexpr std::int32_t kNearbySnapRadius = 4;
constexpr std::int32_t kFarSnapFactor = 4;

float SquaredDistance(FloatPoint a, FloatPoint b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Tries the radii in turn and stops at the first that yields a way point with an unblocked line.
// With a reach of 59 they are 4, 59 and 236. The index is set only on success.
bool Snap(const CWayPointMap& map, FloatPoint point, const PathSearchParams& params, bool reverse,
          std::uint32_t& index) {
    const std::int32_t reach = map.GetMaxDistToConnect();
    for (std::int32_t radius : {kNearbySnapRadius, reach, kFarSnapFactor * reach}) {
        if (map.FindNearestWayPoint(point, radius, &params, index, reverse))
            return true;
    }
    return false;
}

}  // namespace

bool PathSearchParams::IsLineBlocked(FloatPoint, FloatPoint, Polygon2DCollision&) const {
    return false;
}

float PathSearchParams::GetEdgeCostFactor(FloatPoint, FloatPoint) const {
    return 0.0f;
}

// --- The search ---------------------------------------------------------------------------------

CPathAStar::CPathAStar(std::uint32_t poolSize) : m_PoolSize(poolSize), m_Pool(poolSize) {
    // The lists link straight into m_Pool, so the vector must keep its size from here on; growing
    // it would leave the links pointing at freed nodes.
    for (PathNode& node : m_Pool)
        ReturnFree(&node);
}

// Each head is a dummy node whose link leads to the first real one, so inserting or removing at
// the front needs no special case.
PathNode& CPathAStar::Head(List list) const {
    switch (list) {
    case List::kFree:
        return m_Free;
    case List::kOpen:
        return m_Open;
    case List::kClosed:
        break;
    }
    return m_Closed;
}

PathNode* CPathAStar::TakeFree() {
    PathNode* node = m_Free.next;
    if (node != nullptr) {
        m_Free.next = node->next;
        node->next = nullptr;
    }
    return node;
}

void CPathAStar::ReturnFree(PathNode* node) {
    node->next = m_Free.next;
    m_Free.next = node;
}

void CPathAStar::RecycleAll() {
    for (PathNode* head : {&m_Open, &m_Closed}) {
        while (PathNode* node = head->next) {
            head->next = node->next;
            ReturnFree(node);
        }
    }
}

void CPathAStar::InsertOpenSorted(PathNode* node) {
    PathNode* at = &m_Open;
    // With 3, 5 and 8 on the list, a new 5 stops in front of the 8, so nodes of equal F are
    // expanded in the order they came.
    while (at->next != nullptr && at->next->f <= node->f)
        at = at->next;
    node->next = at->next;
    at->next = node;
}

void CPathAStar::RemoveFromOpen(PathNode* node) {
    for (PathNode* at = &m_Open; at->next != nullptr; at = at->next) {
        if (at->next == node) {
            at->next = node->next;
            node->next = nullptr;
            return;
        }
    }
}

void CPathAStar::CloseNode(PathNode* node) {
    // Overwrites the node's link, which would cut off the rest of the open list if the node were
    // still on it.
    node->next = m_Closed.next;
    m_Closed.next = node;
}

void CPathAStar::InitNode(PathNode& node, float g, float h, const CPathWayPoint* wayPoint,
                          std::uint32_t index, PathNode* parent) {
    // The link to the next node is left alone, so that Expand can refill a node while it sits on
    // the open list.
    node.g = g;
    node.h = h;
    node.f = g + h;
    node.wayPoint = wayPoint;
    node.wayPointIndex = index;
    node.parent = parent;
}

std::uint32_t CPathAStar::CountNodes(List list) const {
    std::uint32_t count = 0;
    for (const PathNode* at = Head(list).next; at != nullptr; at = at->next)
        ++count;
    return count;
}

PathNode* CPathAStar::FindNode(List list, std::uint32_t wayPointIndex) const {
    for (PathNode* at = Head(list).next; at != nullptr; at = at->next) {
        if (at->wayPointIndex == wayPointIndex)
            return at;
    }
    return nullptr;
}

bool CPathAStar::Expand(PathNode& node, const CWayPointMap& map, const CPathWayPoint& goal,
                        const PathSearchParams& params) {
    // The node is still on the open list here, since FindPath closes it afterwards; the index
    // comparison below, not the closed-list lookup, keeps it from becoming its own neighbour.
    const CPathWayPoint& from = *node.wayPoint;
    const auto own = static_cast<std::int32_t>(node.wayPointIndex);
    for (std::uint32_t s = 0; s < from.GetSegmentCount(); ++s) {
        CPathLineSegment* segment = map.GetSegment(from.GetSegmentIndex(s));
        if (segment == nullptr)
            continue;
        const auto otherIndex = static_cast<std::uint32_t>(segment->GetOtherEnd(own));
        const CPathWayPoint* other = map.GetWayPoint(otherIndex);
        // Closed nodes are never reopened, even when a cheaper way to them turns up later.
        if (other == nullptr || otherIndex == node.wayPointIndex ||
            FindNode(List::kClosed, otherIndex) != nullptr)
            continue;
        // Checking a segment has nothing to test it against, so the first search to reach an
        // unchecked segment finds it passable for good.
        if (segment->GetType() == CPathLineSegment::kUnchecked)
            segment->SetType(CPathLineSegment::kPassable);
        const std::int32_t type = segment->GetType();
        if (type != CPathLineSegment::kPassable && type != CPathLineSegment::kAlwaysPassable)
            continue;
        const float factor = params.GetEdgeCostFactor(from.GetPosition(), other->GetPosition());
        PathNode* fresh = TakeFree();
        if (fresh == nullptr)
            return false;
        if (factor >= PathSearchParams::kBlockingCostFactor) {
            ReturnFree(fresh);
            continue;
        }
        // A G of 100 plus an edge 40 long at factor 1.5 gives 160. The estimate is the plain
        // distance without the factor, so with factors below 1 the route found need not be the
        // cheapest.
        InitNode(*fresh, node.g + factor * segment->GetLength(),
                 FastSqrt(SquaredDistance(other->GetPosition(), goal.GetPosition())), other,
                 otherIndex, &node);
        PathNode* open = FindNode(List::kOpen, otherIndex);
        if (open == nullptr) {
            InsertOpenSorted(fresh);
            // Later expansions need a spare node even to compare costs, so using up the last one
            // ends the search. Of 900 nodes the start takes one, and opening the 899th neighbour
            // gives up.
            if (m_Free.next == nullptr)
                return false;
            continue;
        }
        // Both estimates are for the same way point, so a smaller F means a smaller G. The open
        // node takes over the values and the new parent, then is relinked because its place in the
        // order has changed.
        if (fresh->f < open->f) {
            InitNode(*open, fresh->g, fresh->h, other, otherIndex, &node);
            RemoveFromOpen(open);
            InsertOpenSorted(open);
        }
        ReturnFree(fresh);
    }
    return true;
}

bool CPathAStar::FindPath(FloatPoint, const CWayPointMap& map, std::uint32_t startIndex,
                          std::uint32_t goalIndex, CFPointList& points,
                          const PathSearchParams& params) {
    static ProfileZone zone("CPathAStar__FindPath");
    ProfileZoneScope scope(zone);
    RecycleAll();
    const CPathWayPoint* start = map.GetWayPoint(startIndex);
    const CPathWayPoint* goal = map.GetWayPoint(goalIndex);
    // With a way point missing at either end no node is taken, and the search fails before it
    // starts.
    PathNode* first = start != nullptr && goal != nullptr ? TakeFree() : nullptr;
    if (first == nullptr)
        return false;
    InitNode(*first, 0, FastSqrt(SquaredDistance(start->GetPosition(), goal->GetPosition())), start,
             startIndex, nullptr);
    InsertOpenSorted(first);

    const float tolerance = params.GetGoalTolerance();
    const float toleranceSquared = tolerance * tolerance;
    // Stretches the height difference in the goal test alone: at a vertical scale of 0.5, 10 units
    // of height count as 20. The scale must not be zero.
    const float yScale = 1.0f / params.GetVerticalScale();
    const FloatPoint goalAt = goal->GetPosition();
    PathNode* reached = nullptr;
    while (reached == nullptr) {
        PathNode* n = m_Open.next;
        if (n == nullptr)
            return false;
        const FloatPoint at = n->wayPoint->GetPosition();
        const float dx = goalAt.x - at.x;
        const float dy = (goalAt.y - at.y) * yScale;
        // A tolerance of 0 accepts the goal way point alone. With 30, a way point closer than 30
        // ends the search too, and the route then stops there, short of the goal.
        if (n->wayPointIndex == goalIndex ||
            (toleranceSquared > 0 && dx * dx + dy * dy < toleranceSquared)) {
            reached = n;
            break;
        }
        const bool expanded = Expand(*n, map, *goal, params);
        // Expansion may have put cheaper neighbours in front of this node, so it is removed by
        // address, not popped off the head.
        RemoveFromOpen(n);
        CloseNode(n);
        if (!expanded)
            return false;
    }

    // The parents lead from the end back to the start, so the chain is collected first and
    // appended in reverse. Nothing was appended before this point, so a failed search leaves the
    // list as it came.
    m_Route.clear();
    // Each node of the chain is a distinct pool node, so the walk ends within the pool.
    for (const PathNode* at = reached; at != nullptr && m_Route.size() <= m_PoolSize;
         at = at->parent)
        m_Route.push_back(at);
    for (auto it = m_Route.rbegin(); it != m_Route.rend(); ++it)
        points.Append((*it)->wayPoint->GetPosition());
    return true;
}

void CPathAStar::DebugDrawNodes(CFrameInterface& frame) const {
    for (List list : {List::kOpen, List::kClosed}) {
        for (const PathNode* at = Head(list).next; at != nullptr; at = at->next)
            DebugDrawNode(frame, *at);
    }
}

void CPathAStar::DebugDrawNode(CFrameInterface& frame, const PathNode& node) const {
    if (node.wayPoint == nullptr)
        return;
    const FloatPoint at = node.wayPoint->GetPosition();
    const auto x = static_cast<std::int32_t>(at.x);
    const auto y = static_cast<std::int32_t>(at.y);
    if (node.parent != nullptr && node.parent->wayPoint != nullptr) {
        const FloatPoint to = node.parent->wayPoint->GetPosition();
        frame.DrawLine(x, y, static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.y),
                       ColorValue(128, 128, 128));
    }
    // Without any font the numbers are left out, but the line to the parent has already been
    // drawn.
    CFontLibrary& fonts = GetFontLibrary();
    CFont* smallest = nullptr;
    for (std::uint32_t i = 0; i < fonts.GetCount(); ++i) {
        CFont* font = fonts.GetByIndex(i);
        if (font != nullptr &&
            (smallest == nullptr || font->GetLineHeight() < smallest->GetLineHeight()))
            smallest = font;
    }
    if (smallest == nullptr)
        return;
    const std::int32_t line = smallest->GetLineHeight();
    const std::pair<const char*, float> rows[] = {
        {"G: %0.1f", node.g}, {"H: %0.1f", node.h}, {"F: %0.1f", node.f}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        DString text;
        text.Format(rows[i].first, static_cast<double>(rows[i].second));
        smallest->DrawText(frame, x, y + static_cast<std::int32_t>(i) * line, text);
    }
}

CPathAStar& GetSharedPathSearch() {
    static CPathAStar search(CPathAStar::kSharedPoolSize);
    return search;
}

// --- The map's entry point ----------------------------------------------------------------------

bool CWayPointMap::PathData_FindPath(CWayPointPath& request, CPathPointListListCache& cache,
                                     const PathSearchParams& params) {
    static ProfileZone zone("PathData_FindPath");
    ProfileZoneScope scope(zone);
    CFPointList& points = cache.Acquire(request);
    std::uint32_t start = kNotFound;
    if (!Snap(*this, request.GetStartPoint(), params, false, start))
        return false;
    // Goes in before the end is tried, so a request that fails further down still carries this
    // point.
    points.Append(GetWayPoint(start)->GetPosition());
    std::uint32_t end = kNotFound;
    // The line is tested from the way point toward the end point, in the direction of travel. Two
    // ends on the same way point count as no route, without a search.
    if (!Snap(*this, request.GetEndPoint(), params, true, end) || end == start)
        return false;
    const bool found =
        GetSharedPathSearch().FindPath(request.GetStartPoint(), *this, start, end, points, params);
    RemoveTemporaryWayPoints(false, request.GetStartPoint(), 0, false, request.GetEndPoint(), 0,
                             &params);
    return found;
}
