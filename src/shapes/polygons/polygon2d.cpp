/*
 * Keeps an outline's points together with the values derived from them, and answers hit tests,
 * measurements, drawing and storage from the two. Edits change the points and then rebuild the
 * bounds, mean, edges and flags, so a query can pair point i with edge i without checking. Copies
 * and bulk replacements pass through one scratch array shared by all polygons, which makes its
 * contents short-lived. Edge queries all rest on one point-to-edge test, while the inside test
 * counts quarter turns around the point. Only the points are stored; reading a record derives the
 * rest again.
 */
#include "shapes/polygons/polygon2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/math/fast_trig.h"
#include "foundation/math/geometry.h"
#include "foundation/math/rounding.h"
#include "frames/frame_interface.h"
#include "pixels/color_value.h"
#include "shapes/polygons/vector_math.h"

using vec2::Dot;
using vec2::FullTurnAngle;
using vec2::Normalised;
using vec2::Sub;

namespace {

// The running extremes of the bounds start beyond any coordinate an outline holds.
constexpr float kBoundsStart = 9999999.0f;
// A total turning this close to one positive turn counts as winding once.
constexpr float kWindsOnceTolerance = 2.0f;
// Nearest-point and nearest-edge searches start from this squared distance or distance.
constexpr float kFarAway = 1e8f;
// Below this squared distance from its edge's line a point lies on the line.
constexpr float kOnLineSquared = 0.0001f;
// A single point is drawn inside a square reaching this far on each side.
constexpr std::int32_t kPointMarkReach = 5;
constexpr float kOutlineWidth = 1.0f;

// The record's tag with its terminating 0, then the version.
constexpr char kRecordTag[] = "POLY2D";
// Written into each record and compared for equality on reading, so a record with another number
// is refused.
constexpr std::uint8_t kRecordVersion = 7;
// Seven bytes of tag with its 0, one byte of version and four of count: 7 + 1 + 4 = 12, with the
// count at offset 8.
constexpr std::uint32_t kHeaderBytes = 12;
constexpr std::uint32_t kPointBytes = 8;

// Shared by every polygon: copy construction, assignment, Reverse and Offset all overwrite it.
// Points placed here must be taken with SetPointsFromScratch before any of those run.
std::array<FloatPoint, Polygon2D::kMaxPoints> s_Scratch;
std::unique_ptr<PolygonLabelPainter> s_LabelPainter;

// lrint follows the current rounding mode; in the default mode halves go to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundToInt(float v) {
    return static_cast<std::int32_t>(std::lrint(v));
}

// The quadrant of p around (x, y), counted anticlockwise from the lower right on a y-down screen.
int Quadrant(FloatPoint p, float x, float y) {
    // The results are 0 lower right, 1 lower left, 2 upper left and 3 upper right. A vertex
    // exactly level with the point counts as left or upper, and this tie rule is what puts the
    // left and top sides of a box inside and the right and bottom sides outside.
    if (p.x > x)
        return p.y > y ? 0 : 3;
    return p.y > y ? 1 : 2;
}

// How much the winding sum changes between two consecutive vertices.
int WindingChange(FloatPoint a, FloatPoint b, int from, int to, float x, float y) {
    const int delta = to - from;
    // Quadrants 3 and 0 are neighbours, so a raw difference of -3 is really one step forward and 3
    // one step back.
    switch (delta) {
    case -3:
        return 1;
    case 3:
        return -1;
    case 2:
    case -2: {
        // The vertices lie in opposite quadrants, so the edge passes the point on one side or the
        // other. The x where it crosses the point's height decides: from 0 to 2 with the crossing
        // on the left the way leads through 1 and counts +2, on the right through 3 and counts -2.
        // The division is sound because opposite quadrants put a.y and b.y on different sides of
        // y.
        const float crossing = a.x - (a.y - y) * (b.x - a.x) / (b.y - a.y);
        return crossing <= x ? delta : -delta;
    }
    default:
        return delta;
    }
}

std::uint32_t DecodeU32(const std::uint8_t* p) {
    // The bytes are taken lowest first whatever the machine's byte order. The top byte is widened
    // to unsigned before its shift, since a value of 128 or more would not fit a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void EncodeU32(std::uint32_t v, std::uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

float AngleBetween(FloatPoint a, FloatPoint b) {
    const float from = FullTurnAngle(std::atan2(a.y, a.x));
    const float to = FullTurnAngle(std::atan2(b.y, b.x));
    // The plain difference may go the long way round, so one full turn is added or taken off: a
    // difference of 3/2 pi becomes -1/2 pi. An exact half turn is left as it is and may carry
    // either sign.
    float d = to - from;
    if (d > trig::kPi)
        d -= trig::kTwoPi;
    else if (d < -trig::kPi)
        d += trig::kTwoPi;
    return d;
}

bool PointNearEdge(FloatPoint a, float length, FloatPoint u, FloatPoint q, float r,
                   FloatPoint* normal, float* distance, float* parameter) {
    // s is how far along the edge q projects, and h2 its squared distance from the edge's line by
    // Pythagoras. For an edge from (0, 0) along x with length 10 and q = (4, 1), s = 4, the
    // squared distance to the start is 17 and h2 = 17 - 16 = 1.
    const FloatPoint d = Sub(q, a);
    const float s = Dot(d, u);
    if (!(-r < s && s < length + r))
        return false;
    const float d2 = Dot(d, d);
    const float h2 = d2 - s * s;
    // Passing both strips is not yet enough beyond the ends. With r = 2 and the same edge, q =
    // (11.9, 1.9) passes them, but lies 7.22 in squared distance from the end, over the 4 allowed,
    // and is refused below.
    if (!(h2 < r * r))
        return false;
    FloatPoint n;
    float dist = 0;
    float param = 0;
    // An edge of length 0 can never take this branch, so it is treated as a single point by the
    // tests of its ends.
    if (s >= 0 && s < length) {
        param = s;
        if (h2 > kOnLineSquared) {
            n = Normalised(Sub(q, FloatPoint{a.x + u.x * s, a.y + u.y * s}), {0, 1}, &dist);
        } else {
            // On the line the offset from edge to q is too short to give a direction, so the
            // edge's own normal is used and the distance stays 0.
            n = Normalised({u.y, -u.x}, {0, 1});
        }
    } else if (d2 < r * r) {
        // Near the start the parameter keeps its 0; near the far end it is set to the full length.
        n = Normalised(d, {1, 0}, &dist);
    } else {
        const FloatPoint fromEnd = Sub(q, FloatPoint{a.x + u.x * length, a.y + u.y * length});
        if (!(Dot(fromEnd, fromEnd) < r * r))
            return false;
        n = Normalised(fromEnd, {1, 0}, &dist);
        param = length;
    }
    // The outputs are optional and are written only on success; a caller must not read them after
    // false.
    if (normal)
        *normal = n;
    if (distance)
        *distance = dist;
    if (parameter)
        *parameter = param;
    return true;
}

std::unique_ptr<PolygonLabelPainter> SetPolygonLabelPainter(
    std::unique_ptr<PolygonLabelPainter> painter) {
    // After the swap the parameter holds the former painter, so its ownership passes to the
    // caller.
    std::swap(painter, s_LabelPainter);
    return painter;
}

// --- Life and copies ---------------------------------------------------------------------------

Polygon2D::Polygon2D(std::uint32_t count, const FloatPoint* points) {
    // Each insertion rebuilds the derived data. Points equal to the one before them are dropped,
    // as are those that come after the outline is full.
    for (std::uint32_t i = 0; i < count; ++i)
        InsertPoint(points[i].x, points[i].y);
    Close();
}

Polygon2D::Polygon2D(const Polygon2D& other) {
    // Going through SetPointsFrom means only the two computed flags reappear in the copy; other
    // bits set by SetFlags do not carry over, unlike with CopyFrom.
    SetPointsFrom(other);
}

Polygon2D& Polygon2D::operator=(const Polygon2D& other) {
    SetPointsFrom(other);
    return *this;
}

void Polygon2D::Clear() {
    // Clearing a vector keeps its capacity, so shrink_to_fit is what asks for the memory back.
    // AssignPoints avoids Clear for this reason.
    m_Points.clear();
    m_Points.shrink_to_fit();
    m_Edges.clear();
    m_Edges.shrink_to_fit();
    m_Bounds = IRect{};
    m_Flags = 0;
    m_Mean = FloatPoint{};
}

void Polygon2D::CopyFrom(const Polygon2D& other) {
    if (&other == this)
        return;
    m_Points = other.m_Points;
    m_Edges = other.m_Edges;
    m_Bounds = other.m_Bounds;
    m_Flags = other.m_Flags;
    m_Mean = other.m_Mean;
}

std::span<FloatPoint, Polygon2D::kMaxPoints> Polygon2D::GetScratchPoints() {
    return s_Scratch;
}

void Polygon2D::SetPointsFrom(const Polygon2D& other) {
    const std::uint32_t n = std::min(other.GetCount(), kMaxPoints);
    // The points are in the scratch array before the target is cleared, which is why assigning a
    // polygon to itself keeps its points.
    std::copy_n(other.m_Points.begin(), n, s_Scratch.begin());
    SetPointsFromScratch(n);
}

void Polygon2D::AssignPoints(std::span<const FloatPoint> points) {
    const std::size_t n = std::min<std::size_t>(points.size(), kMaxPoints);
    // The span must not view this polygon's own points, because vector::assign may not read from
    // the vector it is replacing.
    m_Points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
    // UpdateBounds returns early without points, so an empty span would otherwise leave the old
    // bounds and mean behind.
    m_Bounds = IRect{};
    m_Mean = FloatPoint{};
    Rebuild();
}

void Polygon2D::SetPointsFromScratch(std::uint32_t n) {
    n = std::min(n, kMaxPoints);
    Clear();
    m_Points.assign(s_Scratch.begin(), s_Scratch.begin() + n);
    Rebuild();
}

// --- Derived data ------------------------------------------------------------------------------

void Polygon2D::Rebuild() {
    // Any change to the points has to reach this, or edge queries would index records that no
    // longer match them. Translate is the exception, as it leaves the edges valid.
    UpdateBounds();
    UpdateEdges();
}

void Polygon2D::UpdateBounds() {
    if (m_Points.empty())
        return;
    float left = kBoundsStart, top = kBoundsStart;
    float right = -kBoundsStart, bottom = -kBoundsStart;
    for (const FloatPoint& p : m_Points) {
        // Rounding outward keeps every point within the integer box: x values from 1.2 to 3.4 give
        // left 1 and right 4.
        left = std::min(left, FloorF(p.x));
        right = std::max(right, CeilF(p.x));
        top = std::min(top, FloorF(p.y));
        bottom = std::max(bottom, CeilF(p.y));
    }
    m_Bounds = {RoundToInt(left), RoundToInt(top), RoundToInt(right), RoundToInt(bottom)};
    // A vertical line at x = 5 would have a box of no width, so its right side becomes 6.
    if (m_Bounds.right == m_Bounds.left)
        m_Bounds.right = m_Bounds.left + 1;
    if (m_Bounds.bottom == m_Bounds.top)
        m_Bounds.bottom = m_Bounds.top + 1;

    // The closing repeat of an outline would count its first point twice.
    const std::size_t counted = m_Points.size() >= 2 ? m_Points.size() - 1 : m_Points.size();
    FloatPoint sum;
    for (std::size_t i = 0; i < counted; ++i) {
        sum.x += m_Points[i].x;
        sum.y += m_Points[i].y;
    }
    m_Mean = {sum.x / static_cast<float>(counted), sum.y / static_cast<float>(counted)};
}

void Polygon2D::UpdateEdges() {
    m_Edges.clear();
    // Done before the early return, so that an outline cut down to one point does not keep flags
    // from its former shape.
    ClearFlags(kConcave | kWindsOnce);
    if (m_Points.size() < 2) {
        m_Edges.shrink_to_fit();
        return;
    }
    m_Edges.resize(m_Points.size() - 1);
    for (std::size_t i = 0; i + 1 < m_Points.size(); ++i) {
        const FloatPoint d = Sub(m_Points[i + 1], m_Points[i]);
        const float length = std::sqrt(Dot(d, d));
        // For a step from (0, 0) to (10, 0) the normal is (0, -1), which points up on a y-down
        // screen. On a square that goes on to (10, 10) and (0, 10) the normals thus face outward
        // and the total turning is positive. The fixed normal for length 0 avoids a division by
        // zero.
        m_Edges[i] = length > 0 ? Polygon2DEdge{d.y / length, -d.x / length, length}
                                : Polygon2DEdge{0, 1, 0};
    }
    // The turning is read from the edges, so they must be complete by now. The tolerance of 2
    // radians accepts totals from about 4.3 to 8.3, which takes one positive turn but neither 0
    // nor two turns.
    SetFlagsTo(kWindsOnce, std::fabs(GetTotalTurning() - trig::kTwoPi) < kWindsOnceTolerance);
    SetFlagsTo(kConcave, IsConcave());
}

template <class Visit>
void Polygon2D::ForEachTurn(Visit&& visit) const {
    const std::size_t edges = m_Edges.size();
    for (std::size_t i = 0; i < edges; ++i) {
        // Pairing edge 0 with the last edge counts the corner at the point where a closed outline
        // joins itself. A single edge is paired with itself and yields a turn of 0.
        const std::size_t previous = i == 0 ? edges - 1 : i - 1;
        visit(AngleBetween(m_Edges[previous].Normal(), m_Edges[i].Normal()));
    }
}

float Polygon2D::GetTotalTurning() const {
    float total = 0;
    ForEachTurn([&](float turn) { total += turn; });
    return total;
}

bool Polygon2D::IsConcave() const {
    bool left = false, right = false;
    ForEachTurn([&](float turn) { (turn > 0 ? left : right) = true; });
    return left && right;
}

// --- Editing -----------------------------------------------------------------------------------

void Polygon2D::InsertPoint(float x, float y, std::uint32_t index) {
    // Handled apart because GetCount() - 1 would wrap round for an empty outline.
    if (m_Points.empty()) {
        m_Points.push_back({x, y});
        Rebuild();
        return;
    }
    // In an outline of four points kAppend becomes 3 and the new point gets index 4. Appending to
    // a closed outline puts the point after the closing one, so Close is needed again.
    index = std::min(index, GetCount() - 1);
    if (GetCount() >= kMaxPoints || m_Points[index] == FloatPoint{x, y})
        return;
    m_Points.insert(m_Points.begin() + index + 1, FloatPoint{x, y});
    Rebuild();
}

void Polygon2D::Close() {
    // InsertPoint refuses a point equal to the last, so a closed outline or a single point stays
    // unchanged. It also refuses when the outline is full.
    if (!m_Points.empty())
        InsertPoint(m_Points.front().x, m_Points.front().y);
}

bool Polygon2D::IsClosed() const {
    return m_Points.size() >= 2 && m_Points.front() == m_Points.back();
}

void Polygon2D::SetPoint(std::uint32_t i, float x, float y) {
    // Asked before the write, since changing one end first would make the outline look open.
    if (IsClosed()) {
        if (i == 0)
            m_Points.back() = {x, y};
        else if (i == GetCount() - 1)
            m_Points.front() = {x, y};
    }
    m_Points[i] = {x, y};
    Rebuild();
}

void Polygon2D::MovePointBy(std::uint32_t i, float dx, float dy) {
    SetPoint(i, m_Points[i].x + dx, m_Points[i].y + dy);
}

void Polygon2D::MovePointBy(std::uint32_t i, const float delta[2]) {
    MovePointBy(i, delta[0], delta[1]);
}

void Polygon2D::RemovePoint(std::uint32_t i) {
    // The state must be noted before the erase. Removing the first point of A B C A leaves B C A,
    // whose last point then becomes B. Removing the closing point itself leaves the outline open.
    const bool wasClosed = IsClosed();
    m_Points.erase(m_Points.begin() + i);
    if (wasClosed && i == 0 && !m_Points.empty())
        m_Points.back() = m_Points.front();
    // Clear also resets the bounds and mean, which Rebuild leaves alone when there are no points.
    if (m_Points.empty())
        Clear();
    else
        Rebuild();
}

void Polygon2D::InsertPointOnEdge(float x, float y, float r) {
    for (std::uint32_t i = 0; i < m_Edges.size(); ++i) {
        const Polygon2DEdge& edge = m_Edges[i];
        if (PointNearEdge(m_Points[i], edge.length, edge.Direction(), {x, y}, r)) {
            // Inserting after point i puts the new point between the ends of edge i. The insertion
            // rebuilds the edges and so invalidates the reference held here, which is why the
            // search must stop.
            InsertPoint(x, y, i);
            return;
        }
    }
}

void Polygon2D::Translate(float dx, float dy) {
    for (FloatPoint& p : m_Points) {
        p.x += dx;
        p.y += dy;
    }
    UpdateBounds();
}

void Polygon2D::Reverse() {
    Polygon2D reversed;
    // A closed A B C A becomes A C B A, still closed, with its normals and the sign of its turning
    // flipped. Inserting one by one also drops points equal to their predecessor.
    for (auto p = m_Points.rbegin(); p != m_Points.rend(); ++p)
        reversed.InsertPoint(p->x, p->y);
    SetPointsFrom(reversed);
}

void Polygon2D::OrientNegative() {
    // A total of exactly 0 has no direction to correct, so such an outline is left alone by both
    // orienting methods.
    if (GetTotalTurning() > 0)
        Reverse();
}

void Polygon2D::OrientPositive() {
    if (GetTotalTurning() < 0)
        Reverse();
}

void Polygon2D::Offset(float d) {
    if (m_Points.size() < 2)
        return;
    const std::size_t n = m_Points.size() - 1;
    // Edge k moved outward: its two ends, each shifted along its normal.
    auto moved = [&](std::size_t k, std::size_t end) {
        const FloatPoint p = m_Points[k + end];
        return FloatPoint{p.x + m_Edges[k].normalX * d, p.y + m_Edges[k].normalY * d};
    };
    // Results go to a copy because SetPoint rebuilds the edges of the polygon it changes, while
    // every moved edge must come from the original normals and points.
    Polygon2D result;
    result.CopyFrom(*this);
    for (std::size_t k = 0; k < n; ++k) {
        // The point shared by edge k and the next is the one being placed; after the last edge
        // this wraps to point 0, and SetPoint moves the closing point with it. For a square from 0
        // to 10 and d = 1, the top edge moves to y = -1 and the right one to x = 11, so point 1
        // lands on (11, -1).
        const std::size_t next = (k + 1) % n;
        const FloatPoint a = moved(k, 0), b = moved(k, 1);
        const FloatPoint c = moved(next, 0), e = moved(next, 1);
        float x = 0, y = 0;
        if (IntersectLines(a.x, a.y, b.x, b.y, c.x, c.y, e.x, e.y, &x, &y) == Intersection::Point)
            result.SetPoint(static_cast<std::uint32_t>(next), x, y);
    }
    SetPointsFrom(result);
}

// --- Queries -----------------------------------------------------------------------------------

void Polygon2D::GetPointAlongEdge(std::uint32_t i, float distance, FloatPoint& out) const {
    const FloatPoint a = m_Points[i];
    const float length = m_Edges[i].length;
    if (length <= 0) {
        out = a;
        return;
    }
    const FloatPoint b = m_Points[i + 1];
    // The distance is not held to the edge: a negative one or one beyond the length gives a point
    // on the extended line.
    out = {a.x + (b.x - a.x) * distance / length, a.y + (b.y - a.y) * distance / length};
}

float Polygon2D::GetLengthToPoint(std::uint32_t i) const {
    // On a closed square with sides of 10, point 2 gives 20, while 0 and 4 both give 40. An index
    // past the end is held to the number of edges.
    const std::size_t end = i == 0 ? m_Edges.size() : std::min<std::size_t>(i, m_Edges.size());
    float length = 0;
    for (std::size_t k = 0; k < end; ++k)
        length += m_Edges[k].length;
    return length;
}

float Polygon2D::GetAverageRadius() const {
    // Half the width and half the height, averaged: a box of 20 by 10 gives 7.5.
    return static_cast<float>(m_Bounds.Height() + m_Bounds.Width()) / 4.0f;
}

bool Polygon2D::GetMeanPoint(FloatPoint& out) const {
    out = m_Mean;
    return true;
}

IRect Polygon2D::GetBoundsAt(FloatPoint offset) const {
    // The offset is rounded once and added to both sides, so the box keeps its size wherever it is
    // placed.
    const std::int32_t dx = RoundToInt(offset.x);
    const std::int32_t dy = RoundToInt(offset.y);
    return {m_Bounds.left + dx, m_Bounds.top + dy, m_Bounds.right + dx, m_Bounds.bottom + dy};
}

std::int32_t Polygon2D::FindPointNear(float x, float y, float r) const {
    for (std::size_t i = 0; i < m_Points.size(); ++i) {
        const FloatPoint d = Sub(m_Points[i], FloatPoint{x, y});
        if (Dot(d, d) < r * r)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t Polygon2D::FindClosestPoint(FloatPoint point, float* squaredDistance,
                                         std::int32_t excluded) const {
    const std::size_t candidates = IsClosed() ? m_Points.size() - 1 : m_Points.size();
    std::int32_t best = -1;
    // As a squared distance this limits the search to points closer than 10000 units; beyond that
    // the answer is -1 and the output is left untouched.
    float bestDistance = kFarAway;
    for (std::size_t i = 0; i < candidates; ++i) {
        if (static_cast<std::int32_t>(i) == excluded)
            continue;
        const FloatPoint d = Sub(m_Points[i], point);
        if (Dot(d, d) < bestDistance) {
            bestDistance = Dot(d, d);
            best = static_cast<std::int32_t>(i);
        }
    }
    if (best >= 0 && squaredDistance)
        *squaredDistance = bestDistance;
    return best;
}

std::int32_t Polygon2D::FindClosestEdge(FloatPoint point, float r, float* distance,
                                        std::int32_t end, float* parameter) const {
    if (m_Points.size() < 2)
        return -1;
    const std::size_t last =
        end < 0 ? m_Edges.size()
                : std::min<std::size_t>(static_cast<std::size_t>(end), m_Edges.size());
    std::int32_t best = -1;
    float bestDistance = kFarAway;
    float bestParameter = 0;
    for (std::size_t i = 0; i < last; ++i) {
        const Polygon2DEdge& edge = m_Edges[i];
        float d = 0, s = 0;
        // d holds a value only once the test succeeds, so the order of the two conditions matters.
        // The strict comparison lets the lower index win when two edges are equally near, as at a
        // shared corner.
        if (PointNearEdge(m_Points[i], edge.length, edge.Direction(), point, r, nullptr, &d, &s) &&
            d < bestDistance) {
            bestDistance = d;
            bestParameter = s;
            best = static_cast<std::int32_t>(i);
        }
    }
    if (best >= 0) {
        if (distance)
            *distance = bestDistance;
        if (parameter)
            *parameter = bestParameter;
    }
    return best;
}

bool Polygon2D::GetDistanceAlongOutline(FloatPoint point, float r, float& length,
                                        float* parameter) const {
    float along = 0;
    // On a square with sides of 10 from (0, 0) by way of (10, 0), the point (10.5, 4) with r = 1
    // is nearest to edge 1 at parameter 4, so the length is 10 + 4 = 14.
    const std::int32_t edge = FindClosestEdge(point, r, nullptr, -1, &along);
    if (edge < 0)
        return false;
    // Point 0 stands for the whole outline in GetLengthToPoint; nothing lies before edge 0.
    const float before = edge == 0 ? 0.0f : GetLengthToPoint(static_cast<std::uint32_t>(edge));
    length = before + along;
    if (parameter)
        *parameter = along;
    return true;
}

bool Polygon2D::ContainsPoint(float x, float y) const {
    if (m_Points.empty())
        return false;
    // The box only rejects; points on its right or bottom side still go on to the winding test,
    // which decides.
    if (x < static_cast<float>(m_Bounds.left) || x > static_cast<float>(m_Bounds.right) ||
        y < static_cast<float>(m_Bounds.top) || y > static_cast<float>(m_Bounds.bottom))
        return false;
    int sum = 0;
    int quadrant = Quadrant(m_Points[0], x, y);
    for (std::size_t i = 1; i < m_Points.size(); ++i) {
        const int next = Quadrant(m_Points[i], x, y);
        sum += WindingChange(m_Points[i - 1], m_Points[i], quadrant, next, x, y);
        quadrant = next;
    }
    // Four quarter turns make one full turn, and either sign is accepted so that the outline's
    // direction does not matter. Around (5, 5) a square from (0, 0) to (10, 10) passes quadrants
    // 2, 3, 0, 1, 2, and its four steps of +1 add up to 4.
    return sum == 4 || sum == -4;
}

bool Polygon2D::ContainsPointWithMargin(float x, float y, float r) const {
    if (x < static_cast<float>(m_Bounds.left) - r || x > static_cast<float>(m_Bounds.right) + r ||
        y < static_cast<float>(m_Bounds.top) - r || y > static_cast<float>(m_Bounds.bottom) + r)
        return false;
    // The edge search finds points just outside, and also those on the right and bottom sides that
    // the winding test leaves out when r is above 0.
    return ContainsPoint(x, y) || FindClosestEdge({x, y}, r) >= 0;
}

// --- Drawing -----------------------------------------------------------------------------------

void Polygon2D::Draw(CFrameInterface& frame, FloatPoint offset, ColorValue colour, bool showIndices,
                     std::uint32_t skip) const {
    Draw(frame, offset.x, offset.y, colour, showIndices, skip);
}

void Polygon2D::Draw(CFrameInterface& frame, float x, float y, ColorValue colour, bool showIndices,
                     std::uint32_t skip) const {
    if (m_Points.size() == 1) {
        const std::int32_t px = RoundToInt(x + m_Points[0].x);
        const std::int32_t py = RoundToInt(y + m_Points[0].y);
        frame.SetPixel(px, py, colour);
        frame.DrawRectOutlineLTRB(px - kPointMarkReach, py - kPointMarkReach, px + kPointMarkReach,
                                  py + kPointMarkReach, colour);
        return;
    }
    // Signed arithmetic lets the result fall below 0 for an empty outline or a large skip, and
    // then neither loop runs. Five points with skip 1 give 2, so edges 0 to 2 of the four are
    // drawn.
    const std::int64_t lastEdge = static_cast<std::int64_t>(m_Points.size()) - skip - 2;
    for (std::int64_t i = 0; i <= lastEdge; ++i) {
        const FloatPoint a = m_Points[i], b = m_Points[i + 1];
        frame.DrawSmoothLine(a.x + x, a.y + y, b.x + x, b.y + y, colour, kOutlineWidth);
    }
    if (!showIndices || !s_LabelPainter)
        return;
    const std::int32_t h = s_LabelPainter->GetPointSize();
    const float half = static_cast<float>(h) / 2.0f;
    for (std::int64_t i = 0; i <= lastEdge; ++i) {
        const FloatPoint p = m_Points[i];
        const Polygon2DEdge& edge = m_Edges[i];
        // The label sits at the start of its edge, pushed half a line height along the normal. The
        // painter takes y as the top of the text, so another half height is subtracted to centre
        // it vertically.
        const std::int32_t lx = RoundToInt(p.x + x + edge.normalX * half);
        const std::int32_t ly = RoundToInt(p.y + y + edge.normalY * half - (h / 2));
        s_LabelPainter->DrawNumber(frame, lx, ly, static_cast<std::int32_t>(i));
    }
}

// --- Stored form -------------------------------------------------------------------------------

void Polygon2D::WriteBinary(CFileBuf& file) const {
    std::uint8_t header[kHeaderBytes];
    std::memcpy(header, kRecordTag, sizeof(kRecordTag));
    // The tag's size includes its 0, so the version lands in byte 7, just before the count.
    header[sizeof(kRecordTag)] = kRecordVersion;
    EncodeU32(GetCount(), header + 8);
    file.Write(header, kHeaderBytes);
    for (const FloatPoint& p : m_Points)
        file.WriteFloat(p.x).WriteFloat(p.y);
}

bool Polygon2D::ReadBinary(CFileBuf& file) {
    std::uint8_t header[kHeaderBytes];
    const bool complete = file.Read(header, kHeaderBytes) == kHeaderBytes;
    // Clearing before the checks makes each failure leave an empty polygon, with no points from
    // before the call.
    Clear();
    // Completeness is tested first because a short read leaves part of the header unset.
    if (!complete || std::memcmp(header, kRecordTag, sizeof(kRecordTag)) != 0 ||
        header[sizeof(kRecordTag)] != kRecordVersion)
        return false;
    // An outline never holds more points than editing allows; a larger count is damage.
    const std::uint32_t count = DecodeU32(header + 8);
    // The limit also guarantees that count * 8 fits the fixed buffer of 2400 bytes below.
    if (count > kMaxPoints)
        return false;
    std::array<std::uint8_t, kMaxPoints * kPointBytes> bytes;
    // All bytes are in hand before the first point is stored, so a record cut short never yields
    // part of an outline.
    if (file.Read(bytes.data(), count * kPointBytes) != count * kPointBytes)
        return false;
    m_Points.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes.data() + i * kPointBytes;
        m_Points[i] = {std::bit_cast<float>(DecodeU32(p)), std::bit_cast<float>(DecodeU32(p + 4))};
    }
    // Points are taken as stored, without the insertion rules; equal neighbours simply give an
    // edge of length 0.
    Rebuild();
    return true;
}
