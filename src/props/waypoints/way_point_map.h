#pragma once
// A way-point map: a small graph for finding routes across a playfield. Way points (nodes at float
// positions) are joined by line segments (edges with a length, a direction and a passability
// type), and a point quadtree over the way points finds them by position. The map owns its way
// points, its segments and the quadtree. Chain lightning builds one from the board cells it may
// travel over; the route search itself is in path_search.h.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"
#include "foundation/memory/small_block_pool.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"

class CFrameInterface;
class CWayPointMap;
class CWayPointPath;
class CPathPointListListCache;
class PathSearchParams;

// One edge of the map, between the way points at AIndex and BIndex.
class CPathLineSegment : public CObject {
    PARVEL_CLASS(CPathLineSegment, CObject);

public:
    // Bits of "Flags" beside the type.
    static constexpr std::int32_t kMeasured = 1;  // ends and measures are set
    static constexpr std::int32_t kTypeMask = 30;
    // The passability types, held in kTypeMask. Any other value makes the segment unusable.
    enum Type : std::int32_t {
        kUnchecked = 2,  // the type of a new segment, until a search reaches it
        kBlocked = 4,
        kPassable = 8,         // what a search's check makes of an unchecked segment
        kAlwaysPassable = 16,  // passable without a check; no search sets it
    };
    static constexpr std::int32_t kNoEnd = -1;

    // Finds the ends at the two positions and measures the segment; nothing changes when its ends
    // are set and one of them lies at pa already.
    void SetFromPoints(const CWayPointMap& map, FloatPoint pa, FloatPoint pb);
    // The same for two known way points, which positions shared by several way points would not
    // tell apart.
    void SetFromWayPoints(const CWayPointMap& map, std::int32_t a, std::int32_t b);

    std::int32_t GetType() const { return m_Flags & kTypeMask; }
    // Replaces the type bits only.
    void SetType(std::int32_t type) { m_Flags = (m_Flags & ~kTypeMask) | (type & kTypeMask); }
    // B when A is the given end, else A.
    std::int32_t GetOtherEnd(std::int32_t index) const {
        return m_AIndex == index ? m_BIndex : m_AIndex;
    }
    bool Joins(std::int32_t a, std::int32_t b) const {
        return (m_AIndex == a && m_BIndex == b) || (m_AIndex == b && m_BIndex == a);
    }
    bool Touches(std::int32_t index) const { return m_AIndex == index || m_BIndex == index; }

    std::int32_t GetFlags() const { return m_Flags; }
    float GetLength() const { return m_Length; }
    float GetAngleAToB() const { return m_AngleAToB; }
    std::int32_t GetAIndex() const { return m_AIndex; }
    std::int32_t GetBIndex() const { return m_BIndex; }
    // Way points after a removed one move down by one.
    void RenumberAfterRemoval(std::int32_t removed);

private:
    void Measure(FloatPoint pa, FloatPoint pb);

    std::int32_t m_Flags = kUnchecked;
    float m_MaxPassWidth = 0;  // stored only
    float m_Length = 0;
    float m_AngleAToB = 0;  // radians in [0, 2pi)
    std::int32_t m_AIndex = kNoEnd;
    std::int32_t m_BIndex = kNoEnd;
};

// One node of the map, with the indices of the segments that touch it.
class CPathWayPoint : public CObject {
    PARVEL_CLASS(CPathWayPoint, CObject);

public:
    FloatPoint GetPosition() const { return {m_PositionX, m_PositionY}; }
    void SetPosition(FloatPoint position) {
        m_PositionX = position.x;
        m_PositionY = position.y;
    }
    std::int32_t GetFlags() const { return m_Flags; }

    // Joins this way point (a) to b; false when a segment between the two exists already.
    bool ConnectTo(CWayPointMap& map, std::int32_t a, std::int32_t b);
    // The index of this way point's segment between a and b, or -1.
    std::int32_t FindSegmentTo(const CWayPointMap& map, std::int32_t a, std::int32_t b) const;
    // Forgets every segment of the list that touches the way point at index.
    void RemoveSegmentsTouching(const CWayPointMap& map, std::int32_t index);

    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(m_Segments.size()); }
    std::uint32_t GetSegmentIndex(std::uint32_t position) const { return m_Segments[position]; }
    void AddSegmentIndex(std::uint32_t segment) { m_Segments.push_back(segment); }
    // Drops the indices from `first` on and moves those above `removed` down by one.
    void ForgetSegmentsFrom(std::uint32_t first);
    void RenumberSegmentsAfterRemoval(std::uint32_t removed);

    void CopyFrom(const CObject& other) override;
    void WriteCustomPropBin(CFileBuf& file) const override;
    [[nodiscard]] bool ReadCustomPropBin(CFileBuf& file) override;

private:
    std::int32_t m_Flags = 0;
    float m_PositionX = 0;
    float m_PositionY = 0;
    std::vector<std::uint32_t> m_Segments;
};

// One quadtree node per way point, at the way point's position truncated toward zero. The
// children split the plane at the node: first x >= and y >=, second x < and y >=, third x < and
// y <, fourth x >= and y <. Nodes come from the small-block pool.
struct WayPointIndexNode : SmallBlockObject {
    enum Quadrant : std::uint32_t { kRightBelow, kLeftBelow, kLeftAbove, kRightAbove };

    WayPointIndexNode(IntPoint at, std::uint32_t wayPoint) : position(at), index(wayPoint) {}

    static Quadrant QuadrantOf(IntPoint node, IntPoint point);
    // Hangs the node below the tree whose root is given.
    static void Insert(WayPointIndexNode& root, WayPointIndexNode* node);
    // The first node on the way down with exactly this position, or null.
    static const WayPointIndexNode* Find(const WayPointIndexNode* root, IntPoint point);
    // Appends the indices of the nodes with left <= x < right and top <= y < bottom, node before
    // its first, second, third and fourth subtree.
    static void QueryBox(const WayPointIndexNode* root, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom,
                         std::vector<std::uint32_t>& results);
    // Frees the node and everything below it.
    static void FreeTree(WayPointIndexNode* root);

    IntPoint position;
    std::uint32_t index;
    WayPointIndexNode* parent = nullptr;
    std::array<WayPointIndexNode*, 4> children{};
};

class CWayPointMap : public CObject {
    PARVEL_CLASS(CWayPointMap, CObject);

public:
    static constexpr std::uint32_t kNotFound = 0x7fffffff;

    CWayPointMap() = default;
    ~CWayPointMap() override;

    // Appends a way point at the position; a null node makes a new one. With `connect` set the
    // way point is joined to every other within "MaxDistToConnect".
    std::uint32_t PathData_AddWayPoint(FloatPoint position, WayPointIndexNode* node = nullptr,
                                       bool connect = false);
    void PathData_CreateConnections(std::uint32_t index);
    // Joins the way points at the two positions, when both exist.
    void ConnectAt(FloatPoint a, FloatPoint b);
    // The way point whose truncated position is exactly that of the position, or kNotFound.
    std::uint32_t FindWayPointAt(FloatPoint position) const;
    // The nearest way point within the radius whose straight line from the position (to it, or
    // from it when reversed) the parameters' line test does not block. Ties keep the first found.
    bool FindNearestWayPoint(FloatPoint position, std::int32_t radius,
                             const PathSearchParams* params, std::uint32_t& outIndex,
                             bool reverse) const;
    // Takes out the way point within one pixel of the position with its segments. The indices of
    // the way points and segments after it move down; with `dropIndex` set the quadtree is freed,
    // else rebuilt.
    void PathData_RemoveWayPoint(FloatPoint position, bool dropIndex,
                                 const PathSearchParams* params);
    // Takes out the way points that a search added at its ends, with the segments made after the
    // saved counts.
    void RemoveTemporaryWayPoints(bool removeStart, FloatPoint start,
                                  std::uint32_t startSegmentCount, bool removeEnd, FloatPoint end,
                                  std::uint32_t endSegmentCount, const PathSearchParams* params);
    // Snaps the request's ends to way points and searches a route between them into its list.
    [[nodiscard]] bool PathData_FindPath(CWayPointPath& request, CPathPointListListCache& cache,
                                         const PathSearchParams& params);

    std::uint32_t GetWayPointCount() const {
        return static_cast<std::uint32_t>(m_WayPoints.size());
    }
    std::uint32_t GetSegmentCount() const { return static_cast<std::uint32_t>(m_Segments.size()); }
    CPathWayPoint* GetWayPoint(std::uint32_t index) const {
        return index < m_WayPoints.size() ? m_WayPoints[index].get() : nullptr;
    }
    CPathLineSegment* GetSegment(std::uint32_t index) const {
        return index < m_Segments.size() ? m_Segments[index].get() : nullptr;
    }
    std::uint32_t AddSegment(std::unique_ptr<CPathLineSegment> segment);
    std::int32_t GetMaxDistToConnect() const { return m_MaxDistToConnect; }
    void SetMaxDistToConnect(std::int32_t distance) { m_MaxDistToConnect = distance; }
    std::int32_t GetMinDistBetweenWayPoints() const { return m_MinDistBetweenWayPoints; }
    const WayPointIndexNode* GetIndexRoot() const { return m_IndexRoot; }
    // Builds the quadtree afresh from the way points' positions.
    void RebuildIndex();
    void Clear();

    // Debug drawing: the way points inside the frame with their segments coloured by type while
    // the first switch is on, the quadtree's splits while the second is.
    void DebugDraw(CFrameInterface& frame) const;
    static void SetDrawWayPoints(bool on);
    static void SetDrawIndex(bool on);

    void CopyFrom(const CObject& other) override;
    void WriteCustomPropBin(CFileBuf& file) const override;
    [[nodiscard]] bool ReadCustomPropBin(CFileBuf& file) override;

private:
    void IndexWayPoint(std::uint32_t index, WayPointIndexNode* node);
    void FreeIndex();
    // A map read from a file may only name way points and segments it holds.
    bool HasConsistentIndices() const;
    void RemoveWayPointAt(std::uint32_t index, bool dropIndex);
    void RemoveSegmentsFrom(std::uint32_t first);

    std::vector<std::unique_ptr<CPathWayPoint>> m_WayPoints;
    std::vector<std::unique_ptr<CPathLineSegment>> m_Segments;
    std::int32_t m_MinDistBetweenWayPoints = 30;  // stored only
    std::int32_t m_MaxDistToConnect = 59;
    WayPointIndexNode* m_IndexRoot = nullptr;
};
