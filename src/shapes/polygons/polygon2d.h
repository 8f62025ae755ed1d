#pragma once
// Polygon2D: an outline of float points, the shape of polygon props and buttons, move paths, the
// board's click area and particle emitters, and what the swept collision tests run against. An
// outline is closed by repeating its first point at its end. Beside the points it keeps data
// that every edit rebuilds: one edge record (unit normal and length) per pair of consecutive
// points, integer bounds, two shape flags and the mean point, so that queries start with an
// integer box test and take no square root per edge. The owner (a prop, an emitter, an editor)
// holds the polygon by value; it owns its arrays.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "pixels/frame_pixels.h"

class CFileBuf;
class CFrameInterface;
class ColorValue;
struct Motion2D;

// Edge i joins point i to point i + 1. The normal is (dy, -dx) / length, or (0, 1) for an edge
// of length 0; the direction along the edge is (-normal y, normal x).
struct Polygon2DEdge {
    float normalX = 0;
    float normalY = 0;
    float length = 0;

    FloatPoint Normal() const { return {normalX, normalY}; }
    FloatPoint Direction() const { return {-normalY, normalX}; }
};

class Polygon2D {
public:
    // Editing never makes more points than this; the shared scratch buffer holds as many.
    static constexpr std::uint32_t kMaxPoints = 300;

    enum Flag : std::uint32_t {
        kConcave = 1,    // turns both ways somewhere
        kWindsOnce = 2,  // the total turning is near one positive full turn
    };

    Polygon2D() = default;
    // Appends the points in order (the insertion rules apply), then closes the outline.
    Polygon2D(std::uint32_t count, const FloatPoint* points);
    // A copy through the scratch buffer (points copied, derived data rebuilt).
    Polygon2D(const Polygon2D& other);
    Polygon2D& operator=(const Polygon2D& other);
    ~Polygon2D() = default;

    // Frees both arrays and zeroes every field.
    void Clear();
    // An exact copy, derived data included, without rebuilding.
    void CopyFrom(const Polygon2D& other);
    // The other's points through the scratch buffer; the derived data is rebuilt. At most
    // kMaxPoints points are taken.
    void SetPointsFrom(const Polygon2D& other);
    // Replaces the points by these (at most kMaxPoints), reusing the storage the outline has, so
    // that an outline rebuilt every frame allocates nothing once it has grown; the derived data
    // is rebuilt.
    void AssignPoints(std::span<const FloatPoint> points);
    // Replaces the points by the first n of the scratch buffer (n is held to its size).
    void SetPointsFromScratch(std::uint32_t n);
    // The process's scratch buffer of kMaxPoints points (main thread only).
    static std::span<FloatPoint, kMaxPoints> GetScratchPoints();

    // --- Editing ------------------------------------------------------------------------------
    // Inserts (x, y) after the point at the index, which is first held to count - 1 (so
    // kAppend appends). Ignored when the polygon is full or the point equals the one it would
    // follow.
    static constexpr std::uint32_t kAppend = 0xFFFFFFFF;
    void InsertPoint(float x, float y, std::uint32_t index = kAppend);
    // Repeats the first point at the end; nothing when already closed.
    void Close();
    // On a closed outline the first and the last point move together.
    void SetPoint(std::uint32_t i, float x, float y);
    void MovePointBy(std::uint32_t i, float dx, float dy);
    void MovePointBy(std::uint32_t i, const float delta[2]);
    // A closed outline stays closed when its first point goes.
    void RemovePoint(std::uint32_t i);
    // Inserts (x, y) into the first edge that comes within r of it; nothing when none does.
    void InsertPointOnEdge(float x, float y, float r);
    // Moves every point; the edges keep their normals and lengths.
    void Translate(float dx, float dy);
    void Reverse();
    // Reverse when the total turning is above 0 (Negative) or below 0 (Positive).
    void OrientNegative();
    void OrientPositive();
    // Moves every edge by d along its normal and puts each point where its two moved edges
    // cross; a point between nearly parallel edges keeps its place.
    void Offset(float d);

    void SetFlags(std::uint32_t bits) { m_Flags |= bits; }
    void ClearFlags(std::uint32_t bits) { m_Flags &= ~bits; }
    void SetFlagsTo(std::uint32_t mask, bool on) { on ? SetFlags(mask) : ClearFlags(mask); }
    std::uint32_t GetFlags() const { return m_Flags; }

    // --- Queries -------------------------------------------------------------------------------
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Points.size()); }
    bool IsEmpty() const { return m_Points.empty(); }
    std::span<const FloatPoint> GetPoints() const { return m_Points; }
    const FloatPoint& GetPoint(std::uint32_t i) const { return m_Points[i]; }
    std::span<const Polygon2DEdge> GetEdges() const { return m_Edges; }
    const Polygon2DEdge& GetEdge(std::uint32_t i) const { return m_Edges[i]; }
    // Left, top, right, bottom; the right and bottom edges at least one past the left and top.
    const IRect& GetBounds() const { return m_Bounds; }

    // At least 2 points and the last exactly equal to the first.
    bool IsClosed() const;
    float GetEdgeLength(std::uint32_t i) const { return m_Edges[i].length; }
    // The point at the distance along edge i from its start; the start itself for an edge of
    // length 0.
    void GetPointAlongEdge(std::uint32_t i, float distance, FloatPoint& out) const;
    // The lengths of edges 0 to i - 1; point 0 answers the whole outline's length.
    float GetLengthToPoint(std::uint32_t i) const;
    // The sum of the signed turns between consecutive edge normals, the turn from the last
    // edge back to the first included.
    float GetTotalTurning() const;
    bool IsConcave() const;
    float GetAverageRadius() const;
    bool GetMeanPoint(FloatPoint& out) const;
    // The bounds moved by the offset, each coordinate of which is rounded to the nearest integer.
    IRect GetBoundsAt(FloatPoint offset) const;
    void GetBoundsAt(IRect& out, FloatPoint offset) const { out = GetBoundsAt(offset); }
    // The first point within r, else -1.
    std::int32_t FindPointNear(float x, float y, float r) const;
    // The nearest point (the closing point of a closed outline and the excluded index left
    // out); -1 when none qualifies.
    std::int32_t FindClosestPoint(FloatPoint point, float* squaredDistance = nullptr,
                                  std::int32_t excluded = -1) const;
    // The nearest of edges 0 to end - 1 (end -1: all) that comes within r of the point, with its
    // distance and the parameter along it; -1 when none does.
    std::int32_t FindClosestEdge(FloatPoint point, float r, float* distance = nullptr,
                                 std::int32_t end = -1, float* parameter = nullptr) const;
    // How far along the outline the point nearest to it lies: the lengths of the edges before
    // the nearest edge within r, plus the parameter along that edge. False when no edge is
    // within r.
    bool GetDistanceAlongOutline(FloatPoint point, float r, float& length,
                                 float* parameter = nullptr) const;
    // Winding test over the points as they are: only a closed outline is tested as a whole.
    // Points on the left and top edges of a box are inside, those on the right and bottom not.
    bool ContainsPoint(float x, float y) const;
    // Inside, or within r of an edge.
    bool ContainsPointWithMargin(float x, float y, float r) const;

    // --- Static and swept tests (polygon_collision.cpp) ---------------------------------------
    // The bounds at the position, grown to cover the move.
    void GetSweptBounds(FloatPoint position, const Motion2D& motion, IRect& out) const;
    // Whether this outline at pa and other at pb overlap: a vertex of one inside the other, or
    // two edges crossing (with the touching switch on, also a vertex close to the other).
    bool Overlaps(FloatPoint pa, const Polygon2D& other, FloatPoint pb) const;
    // Where a point moving on the circle (centre c in this outline's coordinates, radius r)
    // from the start angle first crosses the outline before the end angle, in the direction of
    // the mode (ArcDirection). On success the end angle becomes the crossing's angle.
    bool FindArcCrossing(FloatPoint c, float r, float startAngle, FloatPoint* point,
                         float& endAngle, std::uint32_t mode) const;

    // --- Drawing -------------------------------------------------------------------------------
    // The outline moved by (x, y) as smooth lines, leaving out the last skip edges; a single
    // point as a pixel in a small square. With showIndices each edge is labelled with its index
    // by the installed PolygonLabelPainter (nothing without one).
    void Draw(CFrameInterface& frame, float x, float y, ColorValue colour, bool showIndices,
              std::uint32_t skip) const;
    void Draw(CFrameInterface& frame, FloatPoint offset, ColorValue colour, bool showIndices,
              std::uint32_t skip) const;

    // --- Stored form ---------------------------------------------------------------------------
    // "POLY2D", 0, version 7, the u32 count, then the points as f32 x, y pairs.
    void WriteBinary(CFileBuf& file) const;
    // False (the polygon left empty) for another tag or version, for more points than an
    // outline may hold, and for a record cut short.
    [[nodiscard]] bool ReadBinary(CFileBuf& file);

    // Rebuild the derived data after the points changed.
    void UpdateBounds();
    void UpdateEdges();

private:
    void Rebuild();
    // Each turn between consecutive edge normals, the turn from the last edge included.
    template <class Visit>
    void ForEachTurn(Visit&& visit) const;

    std::vector<FloatPoint> m_Points;
    std::vector<Polygon2DEdge> m_Edges;
    IRect m_Bounds;
    std::uint32_t m_Flags = 0;
    FloatPoint m_Mean;
};

// The signed angle from a to b, in [-pi, pi].
float AngleBetween(FloatPoint a, FloatPoint b);

// Whether q comes within r of the edge that starts at a with length L and unit direction u: its
// projection strictly inside (-r, L + r), its distance from the edge's line below r, and either
// its projection on the edge or q within r of an end. The normal points from the edge to q.
bool PointNearEdge(FloatPoint a, float length, FloatPoint u, FloatPoint q, float r,
                   FloatPoint* normal = nullptr, float* distance = nullptr,
                   float* parameter = nullptr);

// What writes the edge numbers of Polygon2D::Draw: the application's small diagnostic font,
// which lives above this layer. The application shell installs one; without it no labels are
// drawn.
class PolygonLabelPainter {
public:
    virtual ~PolygonLabelPainter() = default;
    // The font's point size, rounded up: the height of one line of its text.
    virtual std::int32_t GetPointSize() const = 0;
    // The number centred on x, its top at y.
    virtual void DrawNumber(CFrameInterface& frame, std::int32_t x, std::int32_t y,
                            std::int32_t number) = 0;
};

// Answers the painter it replaces; null removes it.
std::unique_ptr<PolygonLabelPainter> SetPolygonLabelPainter(
    std::unique_ptr<PolygonLabelPainter> painter);
