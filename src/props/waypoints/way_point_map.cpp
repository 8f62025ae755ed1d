/*
 * Keeps a map's way points and the segments between them, and answers which way point lies at or
 * near a position. The two kinds refer to each other by index: a way point lists its segments and
 * a segment holds its two ends, so a removal has to renumber both sides. A quadtree over the
 * truncated positions serves the lookups; it is never saved or copied but rebuilt from the way
 * points. Adding a way point puts it in the tree, then joins it to those within reach. Queries use
 * static scratch vectors shared by all maps, so they must not overlap.
 */
#include "props/waypoints/way_point_map.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/frame_interface.h"
#include "objects/files/object_binary_form.h"
#include "objects/properties/property_kinds.h"
#include "props/waypoints/path_search.h"

namespace {

// The two switches hold for every map in the program, not for one map.
bool g_DrawWayPoints = false;
bool g_DrawIndex = false;

// Way points and segments are recorded as whole binary objects, the smallest of which still
// takes more than a byte; a count beyond the bytes left is damage, not an allocation to try.
std::uint32_t BytesLeft(CFileBuf& file) {
    const std::uint32_t position = file.Tell();
    const std::uint32_t size = file.GetSize();
    return position <= size ? size - position : 0;
}

[[nodiscard]] bool ReadCount(CFileBuf& file, std::uint32_t& count) {
    // A short read shows in the file position, which then moves by less than four bytes. With 10
    // bytes left, the count takes 4 and may then be at most 6.
    const std::uint32_t before = file.Tell();
    file.ReadU32(count);
    return file.Tell() - before == sizeof(count) && count <= BytesLeft(file);
}

// A u32 count, then each object as a whole binary record.
template <typename T>
void WriteObjects(const std::vector<std::unique_ptr<T>>& objects, CFileBuf& file) {
    file.WriteU32(static_cast<std::uint32_t>(objects.size()));
    for (const auto& object : objects)
        WriteBin(*object, file);
}

template <typename T>
[[nodiscard]] bool ReadObjects(CFileBuf& file, std::vector<std::unique_ptr<T>>& objects) {
    // Objects read before a failure stay in the vector; clearing them is up to the caller.
    std::uint32_t count = 0;
    if (!ReadCount(file, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto object = std::make_unique<T>();
        object->ResetToDefaults();
        if (!CObject_ReadBin(*object, file))
            return false;
        objects.push_back(std::move(object));
    }
    return true;
}

// Rounds toward zero, so 12.9 becomes 12 and both -0.5 and 0.5 become 0. The quadtree is keyed by
// this result, so way points less than a unit apart can share a key.
IntPoint Truncated(FloatPoint position) {
    return {static_cast<std::int32_t>(position.x), static_cast<std::int32_t>(position.y)};
}

// Squared distance of the float positions, truncated toward zero.
std::int64_t TruncatedSquaredDistance(FloatPoint a, FloatPoint b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return static_cast<std::int64_t>(dx * dx + dy * dy);
}

// A type outside the four cases clears the drawn flag, and the colour returned with it is not
// meant for use.
ColorValue SegmentColour(std::int32_t type, bool& drawn) {
    drawn = true;
    switch (type) {
    case CPathLineSegment::kUnchecked:
        return ColorValue(200, 200, 200);
    case CPathLineSegment::kBlocked:
        return ColorValue(200, 25, 20);
    case CPathLineSegment::kPassable:
        return ColorValue(245, 210, 55);
    case CPathLineSegment::kAlwaysPassable:
        return ColorValue(55, 210, 55);
    default:
        drawn = false;
        return ColorValue();
    }
}

}  // namespace

PARVEL_REGISTER(CPathLineSegment, 3.0f) {
    r.Int<&Self::m_Flags>("Flags").Default(CPathLineSegment::kUnchecked);
    r.Float<&Self::m_MaxPassWidth>("MaxPassWidth");
    r.Float<&Self::m_Length>("Length");
    r.Float<&Self::m_AngleAToB>("AngleAToB");
    r.Int<&Self::m_AIndex>("AIndex").Default(CPathLineSegment::kNoEnd);
    r.Int<&Self::m_BIndex>("BIndex").Default(CPathLineSegment::kNoEnd);
}

// The segment list is not among these properties; CopyFrom and the custom binary functions carry
// it.
PARVEL_REGISTER(CPathWayPoint, 1.0f) {
    r.Int<&Self::m_Flags>("Flags");
    r.Float<&Self::m_PositionX>("Position X");
    r.Float<&Self::m_PositionY>("Position Y");
}

// The way points and segments travel through CopyFrom and the custom binary functions. A new map
// connects way points up to 59 units apart.
PARVEL_REGISTER(CWayPointMap, 12.0f) {
    r.Alias("CPathData");
    r.Int<&Self::m_MinDistBetweenWayPoints>("MinDistBetweenWayPoints").Default(30);
    r.Int<&Self::m_MaxDistToConnect>("MaxDistToConnect").Default(59);
}

// --- Segments -----------------------------------------------------------------------------------

void CPathLineSegment::SetFromPoints(const CWayPointMap& map, FloatPoint pa, FloatPoint pb) {
    // A segment already measured is kept as it is when either of its ends lies at pa, whatever pb
    // is.
    if ((m_Flags & kMeasured) != 0) {
        const CPathWayPoint* a = map.GetWayPoint(static_cast<std::uint32_t>(m_AIndex));
        const CPathWayPoint* b = map.GetWayPoint(static_cast<std::uint32_t>(m_BIndex));
        if ((a != nullptr && a->GetPosition() == pa) || (b != nullptr && b->GetPosition() == pa))
            return;
    }
    // An end with no way point at its spot takes kNotFound as its index, while length and angle
    // still come from the points passed in.
    m_AIndex = static_cast<std::int32_t>(map.FindWayPointAt(pa));
    m_BIndex = static_cast<std::int32_t>(map.FindWayPointAt(pb));
    Measure(pa, pb);
}

void CPathLineSegment::SetFromWayPoints(const CWayPointMap& map, std::int32_t a, std::int32_t b) {
    const CPathWayPoint* from = map.GetWayPoint(static_cast<std::uint32_t>(a));
    const CPathWayPoint* to = map.GetWayPoint(static_cast<std::uint32_t>(b));
    if (from == nullptr || to == nullptr)
        return;
    m_AIndex = a;
    m_BIndex = b;
    Measure(from->GetPosition(), to->GetPosition());
}

void CPathLineSegment::Measure(FloatPoint pa, FloatPoint pb) {
    m_Flags |= kMeasured;
    // The arc tangent is negative for half of the directions, and adding a full turn makes it
    // positive: from (0, 0) to (0, -10) the angle is -π/2, stored as 3π/2.
    float angle = FastAtan2(pb.y - pa.y, pb.x - pa.x);
    if (angle < 0)
        angle += trig::kTwoPi;
    else if (angle >= trig::kTwoPi)
        angle -= trig::kTwoPi;
    m_AngleAToB = angle;
    const float dx = pb.x - pa.x;
    const float dy = pb.y - pa.y;
    m_Length = std::sqrt(dx * dx + dy * dy);
}

void CPathLineSegment::RenumberAfterRemoval(std::int32_t removed) {
    // After way point 4 is removed, an end at 5 becomes 4 and an end at 3 stays. An end at 4
    // itself would silently come to mean the next way point, so segments that touch it have to be
    // gone already.
    if (m_AIndex > removed)
        --m_AIndex;
    if (m_BIndex > removed)
        --m_BIndex;
}

// --- Way points ---------------------------------------------------------------------------------

bool CPathWayPoint::ConnectTo(CWayPointMap& map, std::int32_t a, std::int32_t b) {
    // Must be called on way point a, since the segment goes into this object's list as one of a's.
    // False means that nothing was added: the two are joined already, b does not exist, or both
    // are the same.
    if (FindSegmentTo(map, a, b) >= 0)
        return false;
    CPathWayPoint* other = map.GetWayPoint(static_cast<std::uint32_t>(b));
    if (other == nullptr || a == b)
        return false;
    // The other end may already list a segment for this pair; its index is then shared, so the map
    // does not get a second segment for the same pair.
    std::int32_t segment = other->FindSegmentTo(map, a, b);
    if (segment < 0) {
        auto made = std::make_unique<CPathLineSegment>();
        made->ResetToDefaults();
        made->SetFromWayPoints(map, a, b);
        segment = static_cast<std::int32_t>(map.AddSegment(std::move(made)));
    }
    AddSegmentIndex(static_cast<std::uint32_t>(segment));
    other->AddSegmentIndex(static_cast<std::uint32_t>(segment));
    return true;
}

std::int32_t CPathWayPoint::FindSegmentTo(const CWayPointMap& map, std::int32_t a,
                                          std::int32_t b) const {
    // The result is the segment's index in the map, not its place in this list, and -1 when there
    // is none.
    for (std::uint32_t index : m_Segments) {
        const CPathLineSegment* segment = map.GetSegment(index);
        if (segment != nullptr && segment->Joins(a, b))
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

void CPathWayPoint::RemoveSegmentsTouching(const CWayPointMap& map, std::int32_t index) {
    // Looks each segment up in the map, so it has to run before the map erases or renumbers any.
    // Indices without a segment are dropped as well.
    std::erase_if(m_Segments, [&](std::uint32_t segment) {
        const CPathLineSegment* line = map.GetSegment(segment);
        return line == nullptr || line->Touches(index);
    });
}

void CPathWayPoint::ForgetSegmentsFrom(std::uint32_t first) {
    // Matches a map whose segment vector was cut to this length: with 10, the indices 0 to 9 stay
    // valid and need no renumbering.
    std::erase_if(m_Segments, [first](std::uint32_t segment) { return segment >= first; });
}

void CPathWayPoint::RenumberSegmentsAfterRemoval(std::uint32_t removed) {
    // The removed index itself must have left the list before; here it would stay and mean the
    // segment that moved into the gap.
    for (std::uint32_t& segment : m_Segments) {
        if (segment > removed)
            --segment;
    }
}

void CPathWayPoint::CopyFrom(const CObject& other) {
    CObject::CopyFrom(other);
    // The indices are copied unchanged, so they hold only in a map with its segments in the same
    // order, as CWayPointMap::CopyFrom builds it.
    if (other.IsKindOf(SGetClassInfo()))
        m_Segments = static_cast<const CPathWayPoint&>(other).m_Segments;
    else
        m_Segments.clear();
}

void CPathWayPoint::WriteCustomPropBin(CFileBuf& file) const {
    file.WriteU32(GetSegmentCount());
    for (std::uint32_t segment : m_Segments)
        file.WriteU32(segment);
}

bool CPathWayPoint::ReadCustomPropBin(CFileBuf& file) {
    std::uint32_t count = 0;
    // Each index takes four bytes, so 40 bytes left allow at most 10 of them. The check comes
    // before the vector is sized, which keeps a damaged count from causing a huge allocation.
    if (!ReadCount(file, count) || count > BytesLeft(file) / sizeof(std::uint32_t))
        return false;
    std::vector<std::uint32_t> segments(count);
    for (std::uint32_t& segment : segments)
        file.ReadU32(segment);
    // The old list is replaced only here, so a rejected count leaves it untouched. Whether the
    // indices fit the map is checked by HasConsistentIndices, once the segments are loaded too.
    m_Segments = std::move(segments);
    return true;
}

// --- The quadtree -------------------------------------------------------------------------------

WayPointIndexNode::Quadrant WayPointIndexNode::QuadrantOf(IntPoint node, IntPoint point) {
    // A tie goes right and below: seen from (10, 10), the point (10, 9) is right above and (10,
    // 10) itself is right below. Insert, Find and the box narrowing in QueryBox all depend on this
    // rule.
    if (point.x < node.x)
        return point.y < node.y ? kLeftAbove : kLeftBelow;
    return point.y < node.y ? kRightAbove : kRightBelow;
}

// Walks down to the first empty quadrant and hangs the node there. The node needs its position set
// and its children empty. A position already in the tree is accepted and ends up deeper, on the
// right-below side of its twin.
void WayPointIndexNode::Insert(WayPointIndexNode& root, WayPointIndexNode* node) {
    WayPointIndexNode* at = &root;
    for (;;) {
        WayPointIndexNode*& child = at->children[QuadrantOf(at->position, node->position)];
        if (child == nullptr) {
            child = node;
            node->parent = at;
            return;
        }
        at = child;
    }
}

// Of several nodes with the same position, the one inserted first is found, since the others lie
// below it. An empty tree gives null.
const WayPointIndexNode* WayPointIndexNode::Find(const WayPointIndexNode* root, IntPoint point) {
    const WayPointIndexNode* at = root;
    while (at != nullptr && at->position != point)
        at = at->children[QuadrantOf(at->position, point)];
    return at;
}

// Appends to the results without clearing them. The left and top edges belong to the box, the
// right and bottom edges do not.
void WayPointIndexNode::QueryBox(const WayPointIndexNode* root, std::int32_t left, std::int32_t top,
                                 std::int32_t right, std::int32_t bottom,
                                 std::vector<std::uint32_t>& results) {
    struct Pending {
        const WayPointIndexNode* node;
        std::int32_t left, top, right, bottom;
    };
    // An explicit stack keeps the pre-order of the recursive walk without its depth: a map whose
    // way points come in sorted order degenerates into a chain.
    static std::vector<Pending> stack;
    stack.clear();
    if (root != nullptr)
        stack.push_back({root, left, top, right, bottom});
    while (!stack.empty()) {
        // A copy, because the pop and the pushes below would invalidate a reference into the
        // stack.
        const Pending p = stack.back();
        stack.pop_back();
        const IntPoint at = p.node->position;
        if (p.left <= at.x && at.x < p.right && p.top <= at.y && at.y < p.bottom)
            results.push_back(p.node->index);
        // Each child gets the part of the box on its side of the node. For a box from (0, 0) to
        // (100, 100) and a node at (40, 30), the left-above child searches (0, 0) to (40, 30).
        // Nothing is lost at the open edge, since that child holds only x below 40 and y below 30.
        const auto& c = p.node->children;
        // Pushed last to first, so that the first child's subtree comes out first.
        if (c[kRightAbove] != nullptr && at.x <= p.right && at.y >= p.top)
            stack.push_back(
                {c[kRightAbove], std::max(p.left, at.x), p.top, p.right, std::min(p.bottom, at.y)});
        if (c[kLeftAbove] != nullptr && at.x >= p.left && at.y >= p.top)
            stack.push_back(
                {c[kLeftAbove], p.left, p.top, std::min(p.right, at.x), std::min(p.bottom, at.y)});
        if (c[kLeftBelow] != nullptr && at.x >= p.left && at.y <= p.bottom)
            stack.push_back(
                {c[kLeftBelow], p.left, std::max(p.top, at.y), std::min(p.right, at.x), p.bottom});
        if (c[kRightBelow] != nullptr && at.x <= p.right && at.y <= p.bottom)
            stack.push_back(
                {c[kRightBelow], std::max(p.left, at.x), std::max(p.top, at.y), p.right, p.bottom});
    }
}

// Children are noted before their parent is deleted. The explicit stack keeps a tree that has
// become a long chain from exhausting the call stack.
void WayPointIndexNode::FreeTree(WayPointIndexNode* root) {
    std::vector<WayPointIndexNode*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        WayPointIndexNode* node = pending.back();
        pending.pop_back();
        for (WayPointIndexNode* child : node->children) {
            if (child != nullptr)
                pending.push_back(child);
        }
        delete node;
    }
}

// --- The map ------------------------------------------------------------------------------------

CWayPointMap::~CWayPointMap() {
    m_WayPoints.clear();
    m_Segments.clear();
    FreeIndex();
}

// Empties the map but keeps its two distance settings.
void CWayPointMap::Clear() {
    m_WayPoints.clear();
    m_Segments.clear();
    FreeIndex();
}

void CWayPointMap::FreeIndex() {
    WayPointIndexNode::FreeTree(m_IndexRoot);
    // Clear may be followed by the destructor or a rebuild, which must not free the same tree
    // again.
    m_IndexRoot = nullptr;
}

// Takes over the node and overwrites all its fields, so its old contents do not matter, but it
// must not hang in a tree any more. The way point has to be in m_WayPoints already, as its
// position is read from there.
void CWayPointMap::IndexWayPoint(std::uint32_t index, WayPointIndexNode* node) {
    node->index = index;
    node->position = Truncated(m_WayPoints[index]->GetPosition());
    node->parent = nullptr;
    node->children = {};
    if (m_IndexRoot == nullptr)
        m_IndexRoot = node;
    else
        WayPointIndexNode::Insert(*m_IndexRoot, node);
}

void CWayPointMap::RebuildIndex() {
    // The nodes store way-point indices, so once these shift the whole tree is made anew instead
    // of patched.
    FreeIndex();
    for (std::uint32_t i = 0; i < GetWayPointCount(); ++i)
        IndexWayPoint(i, new WayPointIndexNode({}, i));
}

// A node passed in becomes the property of the tree, which frees it with delete, so it must come
// from new; null has one made here. Way points already close by are not looked for, so the same
// position can be added twice.
std::uint32_t CWayPointMap::PathData_AddWayPoint(FloatPoint position, WayPointIndexNode* node,
                                                 bool connect) {
    static ProfileZone zone("PathData_AddWayPoint");
    ProfileZoneScope scope(zone);
    auto wayPoint = std::make_unique<CPathWayPoint>();
    wayPoint->ResetToDefaults();
    wayPoint->SetPosition(position);
    const auto index = GetWayPointCount();
    m_WayPoints.push_back(std::move(wayPoint));
    IndexWayPoint(index, node != nullptr ? node : new WayPointIndexNode({}, index));
    if (connect)
        PathData_CreateConnections(index);
    return index;
}

std::uint32_t CWayPointMap::AddSegment(std::unique_ptr<CPathLineSegment> segment) {
    // Segments are added at the end only, so the indices already handed out stay valid.
    m_Segments.push_back(std::move(segment));
    return GetSegmentCount() - 1;
}

void CWayPointMap::PathData_CreateConnections(std::uint32_t index) {
    static ProfileZone zone("PathData_CreateConnections");
    ProfileZoneScope scope(zone);
    CPathWayPoint* wayPoint = GetWayPoint(index);
    if (wayPoint == nullptr)
        return;
    const FloatPoint position = wayPoint->GetPosition();
    const IntPoint at = Truncated(position);
    const std::int32_t reach = m_MaxDistToConnect;
    static std::vector<std::uint32_t> nearby;
    // ConnectTo runs no query of its own, so this shared list stays unchanged while the loop below
    // walks it.
    nearby.clear();
    WayPointIndexNode::QueryBox(m_IndexRoot, at.x - reach, at.y - reach, at.x + reach, at.y + reach,
                                nearby);
    const std::int64_t reachSquared = std::int64_t{reach} * reach;
    for (std::uint32_t other : nearby) {
        if (other == index)
            continue;
        // The box is only a first sieve and this test cuts it to a circle. With a reach of 59, a
        // way point 50 across and 50 down is in the box, but its 5000 exceeds 3481.
        if (TruncatedSquaredDistance(position, m_WayPoints[other]->GetPosition()) <= reachSquared)
            (void)wayPoint->ConnectTo(*this, static_cast<std::int32_t>(index),
                                      static_cast<std::int32_t>(other));
    }
}

void CWayPointMap::ConnectAt(FloatPoint a, FloatPoint b) {
    // Both spots need a way point with the same truncated position; otherwise nothing happens.
    const std::uint32_t from = FindWayPointAt(a);
    const std::uint32_t to = FindWayPointAt(b);
    if (from != kNotFound && to != kNotFound)
        (void)m_WayPoints[from]->ConnectTo(*this, static_cast<std::int32_t>(from),
                                           static_cast<std::int32_t>(to));
}

std::uint32_t CWayPointMap::FindWayPointAt(FloatPoint position) const {
    const WayPointIndexNode* node = WayPointIndexNode::Find(m_IndexRoot, Truncated(position));
    return node != nullptr ? node->index : kNotFound;
}

// Finds the closest way point within the radius; with parameters given, those behind a blocked
// line do not count. The out index is written only on success.
bool CWayPointMap::FindNearestWayPoint(FloatPoint position, std::int32_t radius,
                                       const PathSearchParams* params, std::uint32_t& outIndex,
                                       bool reverse) const {
    if (m_IndexRoot == nullptr)
        return false;
    const IntPoint at = Truncated(position);
    // The loop below walks this shared list while it calls IsLineBlocked, so an override of that
    // must not search for way points itself.
    static std::vector<std::uint32_t> nearby;
    nearby.clear();
    // The box holds the far edge too, so that a way point the full radius away is found.
    WayPointIndexNode::QueryBox(m_IndexRoot, at.x - radius, at.y - radius, at.x + radius + 1,
                                at.y + radius + 1, nearby);
    const std::int64_t radiusSquared = std::int64_t{radius} * radius;
    // Starts above the limit, so that finding nothing fails the final test. With radius 4 the
    // limit is 16 and the start 18; a way point at 17 may still become the best, but is turned
    // down at the end.
    std::int64_t best = radiusSquared + 2;
    std::uint32_t bestIndex = kNotFound;
    for (std::uint32_t index : nearby) {
        const CPathWayPoint* wayPoint = GetWayPoint(index);
        if (wayPoint == nullptr)
            continue;
        const std::int64_t distance = TruncatedSquaredDistance(position, wayPoint->GetPosition());
        // Comes before the line test, which then runs only for candidates that would improve the
        // result. Of equally distant way points the first one stays.
        if (distance >= best)
            continue;
        if (params != nullptr) {
            Polygon2DCollision collision;
            const FloatPoint from = reverse ? wayPoint->GetPosition() : position;
            const FloatPoint to = reverse ? position : wayPoint->GetPosition();
            if (params->IsLineBlocked(from, to, collision))
                continue;
        }
        best = distance;
        bestIndex = index;
    }
    if (best > radiusSquared)
        return false;
    outIndex = bestIndex;
    return true;
}

void CWayPointMap::PathData_RemoveWayPoint(FloatPoint position, bool dropIndex,
                                           const PathSearchParams* params) {
    static ProfileZone zone("PathData_RemoveWayPoint");
    ProfileZoneScope scope(zone);
    std::uint32_t index = kNotFound;
    // The position need not match exactly: the nearest way point within one unit goes, unless the
    // parameters report the line to it as blocked.
    if (FindNearestWayPoint(position, 1, params, index, false))
        RemoveWayPointAt(index, dropIndex);
}

void CWayPointMap::RemoveWayPointAt(std::uint32_t index, bool dropIndex) {
    // Every list forgets the segments that touch the way point, the segments go, and the
    // indices after each gap move down, so that the map stays whole for the next search.
    const auto removed = static_cast<std::int32_t>(index);
    // Has to come first, because it looks up segments by the numbers they have before the erasing.
    for (const auto& wayPoint : m_WayPoints)
        wayPoint->RemoveSegmentsTouching(*this, removed);
    // Runs from the back so that erasing does not move the segments still to be visited. If 2 and
    // 5 touch the way point, 5 goes first and 2 keeps its number until its turn.
    for (std::uint32_t s = GetSegmentCount(); s-- > 0;) {
        if (!m_Segments[s]->Touches(removed))
            continue;
        m_Segments.erase(m_Segments.begin() + s);
        for (const auto& wayPoint : m_WayPoints)
            wayPoint->RenumberSegmentsAfterRemoval(s);
    }
    // Only now, since the tests above compare the segments' ends with the old way-point numbers.
    m_WayPoints.erase(m_WayPoints.begin() + index);
    for (const auto& segment : m_Segments)
        segment->RenumberAfterRemoval(removed);
    // Without a tree, lookups by position find nothing until way points are indexed again, and
    // PathData_AddWayPoint would index only the one it adds.
    if (dropIndex)
        FreeIndex();
    else
        RebuildIndex();
}

void CWayPointMap::RemoveSegmentsFrom(std::uint32_t first) {
    if (first >= GetSegmentCount())
        return;
    m_Segments.resize(first);
    for (const auto& wayPoint : m_WayPoints)
        wayPoint->ForgetSegmentsFrom(first);
}

void CWayPointMap::RemoveTemporaryWayPoints(bool removeStart, FloatPoint start,
                                            std::uint32_t startSegmentCount, bool removeEnd,
                                            FloatPoint end, std::uint32_t endSegmentCount,
                                            const PathSearchParams* params) {
    // The counts are the numbers of segments to keep, so the temporary ones must be the last in
    // the vector. With counts of 40 for the start and 43 for the end, the cut to 40 has already
    // taken the end's segments, and the second cut does nothing.
    if (removeStart) {
        RemoveSegmentsFrom(startSegmentCount);
        PathData_RemoveWayPoint(start, false, params);
    }
    if (removeEnd) {
        RemoveSegmentsFrom(endSegmentCount);
        PathData_RemoveWayPoint(end, false, params);
    }
}

bool CWayPointMap::HasConsistentIndices() const {
    // Each segment needs two different, existing ends, and each segment a way point lists must
    // exist and touch it. A segment missing from the list of one of its ends is not noticed.
    const auto wayPoints = static_cast<std::int32_t>(GetWayPointCount());
    for (const auto& segment : m_Segments) {
        const std::int32_t a = segment->GetAIndex();
        const std::int32_t b = segment->GetBIndex();
        if (a < 0 || a >= wayPoints || b < 0 || b >= wayPoints || a == b)
            return false;
    }
    for (std::int32_t i = 0; i < wayPoints; ++i) {
        const CPathWayPoint& wayPoint = *m_WayPoints[static_cast<std::uint32_t>(i)];
        for (std::uint32_t s = 0; s < wayPoint.GetSegmentCount(); ++s) {
            const CPathLineSegment* segment = GetSegment(wayPoint.GetSegmentIndex(s));
            if (segment == nullptr || !segment->Touches(i))
                return false;
        }
    }
    return true;
}

void CWayPointMap::CopyFrom(const CObject& other) {
    CObject::CopyFrom(other);
    // Done before the kind is checked, so a source that is no way-point map leaves this one empty.
    Clear();
    if (!other.IsKindOf(SGetClassInfo()))
        return;
    const auto& map = static_cast<const CWayPointMap&>(other);
    // Way points and segments are copied in order, which keeps the indices between them valid. The
    // tree belongs to its own map, so the copy builds a new one at the end.
    for (const auto& wayPoint : map.m_WayPoints) {
        auto copy = std::make_unique<CPathWayPoint>();
        copy->CopyFrom(*wayPoint);
        m_WayPoints.push_back(std::move(copy));
    }
    for (const auto& segment : map.m_Segments) {
        auto copy = std::make_unique<CPathLineSegment>();
        copy->CopyFrom(*segment);
        m_Segments.push_back(std::move(copy));
    }
    RebuildIndex();
}

void CWayPointMap::WriteCustomPropBin(CFileBuf& file) const {
    // ReadCustomPropBin expects the same order, way points before segments.
    WriteObjects(m_WayPoints, file);
    WriteObjects(m_Segments, file);
}

bool CWayPointMap::ReadCustomPropBin(CFileBuf& file) {
    // ReadObjects appends, so whatever the map held has to go first.
    Clear();
    // The search follows these indices without checking them.
    if (!ReadObjects(file, m_WayPoints) || !ReadObjects(file, m_Segments) ||
        !HasConsistentIndices()) {
        // A failed load leaves an empty map, never a partly filled one.
        Clear();
        return false;
    }
    // The tree is not in the file. It is built only after the checks, from way points that are
    // going to stay.
    RebuildIndex();
    return true;
}

// --- Debug drawing ------------------------------------------------------------------------------

void CWayPointMap::SetDrawWayPoints(bool on) {
    g_DrawWayPoints = on;
}

void CWayPointMap::SetDrawIndex(bool on) {
    g_DrawIndex = on;
}

void CWayPointMap::DebugDraw(CFrameInterface& frame) const {
    const IRect area = frame.GetRect();
    if (g_DrawWayPoints) {
        for (const auto& wayPoint : m_WayPoints) {
            const IntPoint at = Truncated(wayPoint->GetPosition());
            // A way point outside the frame is skipped together with its segments, so a line shows
            // only if at least one end that lists it is inside.
            if (at.x < area.left || at.x >= area.right || at.y < area.top || at.y >= area.bottom)
                continue;
            for (std::uint32_t s = 0; s < wayPoint->GetSegmentCount(); ++s) {
                const CPathLineSegment* segment = GetSegment(wayPoint->GetSegmentIndex(s));
                const CPathWayPoint* a =
                    segment ? GetWayPoint(static_cast<std::uint32_t>(segment->GetAIndex()))
                            : nullptr;
                const CPathWayPoint* b =
                    segment ? GetWayPoint(static_cast<std::uint32_t>(segment->GetBIndex()))
                            : nullptr;
                bool drawn = false;
                const ColorValue colour =
                    segment ? SegmentColour(segment->GetType(), drawn) : ColorValue();
                // A segment with a missing end or an unknown type is left out, but the way point
                // still gets its box.
                if (!drawn || a == nullptr || b == nullptr)
                    continue;
                const IntPoint from = Truncated(a->GetPosition());
                const IntPoint to = Truncated(b->GetPosition());
                frame.DrawLine(from.x, from.y, to.x, to.y, colour);
            }
            frame.DrawRectOutlineLTRB(at.x - 1, at.y - 1, at.x + 2, at.y + 2,
                                      ColorValue(255, 255, 20));
        }
    }
    if (g_DrawIndex) {
        // Each node draws its two dividing lines across the whole frame, not just across its own
        // quadrant. The colours tell nodes inside the frame from those outside.
        std::vector<const WayPointIndexNode*> pending;
        if (m_IndexRoot != nullptr)
            pending.push_back(m_IndexRoot);
        while (!pending.empty()) {
            const WayPointIndexNode* node = pending.back();
            pending.pop_back();
            const IntPoint at = node->position;
            const bool inside =
                at.x >= area.left && at.x < area.right && at.y >= area.top && at.y < area.bottom;
            const ColorValue split = inside ? ColorValue(200, 20, 25) : ColorValue(20, 120, 190);
            frame.DrawLine(at.x, area.top, at.x, area.bottom - 1, split);
            frame.DrawLine(area.left, at.y, area.right - 1, at.y, split);
            frame.DrawRectOutlineLTRB(at.x - 2, at.y - 2, at.x + 3, at.y + 3,
                                      inside ? ColorValue(200, 200, 25) : ColorValue(20, 20, 250));
            for (const WayPointIndexNode* child : node->children) {
                if (child != nullptr)
                    pending.push_back(child);
            }
        }
    }
}
