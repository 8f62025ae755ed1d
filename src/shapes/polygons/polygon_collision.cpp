/*
 * Finds where a moving point, circle or outline first meets an outline, and answers two questions
 * without motion: whether two outlines overlap and where an arc first crosses one. The swept tests
 * share a running result: its time is both input and output, and a contact found by sweeping
 * replaces it only when earlier, so the caller must set a starting limit and may chain calls. The
 * polygon test is built from the point test, run from the vertices of each outline against the
 * edges of the other. Bounds are compared first in the circle, polygon, overlap and arc tests to
 * skip the edge loops.
 */
#include "shapes/polygons/polygon_collision.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/fast_trig.h"
#include "foundation/math/geometry.h"
#include "foundation/math/rounding.h"
#include "foundation/profiling/profile_zone.h"
#include "shapes/polygons/vector_math.h"

using vec2::Add;
using vec2::Dot;
using vec2::FullTurnAngle;
using vec2::Normalised;
using vec2::Scale;
using vec2::Sub;

namespace {

// Contacts within this distance count as touching.
constexpr float kContactTolerance = 0.1f;
// The moving point of the point test is a small disc.
constexpr float kPointRadius = 1.0f;
// Extra room around the swept box of the circle test.
constexpr float kCircleMargin = 0.2f;
// Extra pixels around the swept bounds of the polygon test.
constexpr std::int32_t kPolygonMargin = 1;
// Outlines this close count as touching while the touching switch is on.
constexpr float kTouchingTolerance = 3.0f;
// Below this the crossing of two segments is taken for parallel.
constexpr float kParallelLimit = 0.0001f;
// A discriminant this close to 0 gives one root.
constexpr float kSingleRootLimit = 0.00001f;
// Slack on the far reach of a corner test.
constexpr float kCornerReachSlack = 0.1f;

// Shared by the whole program; it changes the result of Overlaps but not of the swept tests.
bool s_TouchingSwitch = false;

ProfileZone s_LineZone("Polygon2D_CollideLine");
ProfileZone s_CircleZone("Polygon2D_CollideCircle");
ProfileZone s_PolygonZone("Polygon2D_Collide");

struct FloatRect {
    float left, top, right, bottom;
};

// Rectangles that only share a border do not overlap, and one of zero width or height overlaps
// nothing, so callers add margins where touching must count.
bool OverlapsStrictly(const FloatRect& a, const FloatRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

FloatRect Moved(const IRect& r, FloatPoint by) {
    return {static_cast<float>(r.left) + by.x, static_cast<float>(r.top) + by.y,
            static_cast<float>(r.right) + by.x, static_cast<float>(r.bottom) + by.y};
}

// One edge of an outline placed at its position.
struct PlacedEdge {
    FloatPoint a;
    FloatPoint b;
    // Points to the side from which the edge can be hit.
    FloatPoint n;
    FloatPoint u;
    float length;
};

// Edge i joins points i and i + 1, so i must be below the edge count. Placing is a plain shift,
// which leaves normal, direction and length as they are.
PlacedEdge PlaceEdge(const Polygon2D& polygon, FloatPoint position, std::uint32_t i) {
    const Polygon2DEdge& edge = polygon.GetEdge(i);
    return {Add(polygon.GetPoint(i), position), Add(polygon.GetPoint(i + 1), position),
            edge.Normal(), edge.Direction(), edge.length};
}

// A contact of one test before it is compared with the running result.
struct Contact {
    // A fraction of the move, or 0 and below when the two already touch at the start.
    float time;
    FloatPoint move;
    FloatPoint normal;
};

void Store(Polygon2DCollision& result, float time, FloatPoint move, FloatPoint normal,
           FloatPoint point) {
    result.time = time;
    result.moveX = move.x;
    result.moveY = move.y;
    result.normalX = normal.x;
    result.normalY = normal.y;
    result.pointX = point.x;
    result.pointY = point.y;
}

// The vertices tested as corners: a closed outline's closing repeat is its first point.
std::uint32_t CornerCount(const Polygon2D& polygon) {
    // A square stored as five points has four corners; testing the repeat would only do the first
    // corner's work twice.
    return polygon.IsClosed() ? polygon.GetCount() - 1 : polygon.GetCount();
}

// The normals of the edges that meet at vertex j.
void CornerNormals(const Polygon2D& polygon, std::uint32_t j, FloatPoint& in, FloatPoint& out) {
    const std::uint32_t edges = static_cast<std::uint32_t>(polygon.GetEdges().size());
    // A lone point has no edges. With two opposite normals, their products with a move can't both
    // be negative, so VerticesAgainst does not skip the point.
    if (edges == 0) {
        in = {0, 1};
        out = {0, -1};
        return;
    }
    // In a closed outline the last edge leads into vertex 0. An open outline has nothing before
    // it, so its one edge serves for both sides, as it does at the far end.
    if (j == 0) {
        out = polygon.GetEdge(0).Normal();
        in = polygon.IsClosed() ? polygon.GetEdge(edges - 1).Normal() : out;
        return;
    }
    in = polygon.GetEdge(j - 1).Normal();
    out = j < edges ? polygon.GetEdge(j).Normal() : in;
}

// The moving point q of radius r against one placed edge, given the running time.
bool PointAgainstEdge(const PlacedEdge& e, float r, const Motion2D& motion, FloatPoint q,
                      float runningTime, Contact& contact) {
    // k is the whole move and m its unit direction: fractions of the move scale k, distances are
    // measured along m.
    const FloatPoint k{motion.x, motion.y};
    const FloatPoint m{motion.ux, motion.uy};
    const float reach = motion.length + r + kContactTolerance;
    const FloatPoint d = Sub(q, e.a);
    const float along = Dot(d, e.u);
    const float across = Dot(d, e.n);
    // Cheap rejection of edges beyond reach of the move. The comparisons are negated so that a NaN
    // coordinate is rejected too.
    if (!(-reach < along && along < e.length + reach) || !(across * across < reach * reach))
        return false;

    FloatPoint touchNormal;
    float touchDistance = 0;
    if (PointNearEdge(e.a, e.length, e.u, q, r + kContactTolerance, &touchNormal, &touchDistance)) {
        // Distances in the tolerance band above r are taken as r, so the time of a touching
        // contact is at most 0. With r = 1, a point 0.6 from the edge gets -0.4 and thus wins over
        // contacts found by sweeping.
        touchDistance = std::min(touchDistance, r);
        // A touching point that slides along the edge or leaves it is not stopped, and the return
        // below keeps the swept tests from catching it either.
        if (touchDistance - r < runningTime && Dot(touchNormal, m) < 0) {
            contact = {touchDistance - r, {0, 0}, touchNormal};
            return true;
        }
        return false;
    }

    if (runningTime > 0) {
        float t = 0;
        // The edge is pushed out by r along its normal: the centre's path crosses that line just
        // when the disc reaches the edge. Parallel paths return 2 and are passed over.
        const FloatPoint offset = Scale(e.n, r);
        if (SegmentIntersection(q, Add(q, k), Add(e.a, offset), Add(e.b, offset), t) == 1 &&
            t < runningTime) {
            contact = {t, Scale(k, t), e.n};
            return true;
        }
    }

    // The disc may miss the flat part and still hit an end of the edge. Here the path plays the
    // edge and the end point is tested for lying within r of it, e.a before e.b.
    FloatPoint corner;
    if (PointNearEdge(q, motion.length, m, e.a, r))
        corner = e.a;
    else if (PointNearEdge(q, motion.length, m, e.b, r))
        corner = e.b;
    else
        return false;
    const FloatPoint fromCorner = Sub(q, corner);
    // Solves |fromCorner + s * m| = r for the first s. Since m is a unit vector, s is a distance
    // and has to be divided by the length to become a fraction; callers make sure that the length
    // is above 0.
    const float s = SolveQuadratic(Dot(fromCorner, fromCorner) - r * r, 2 * Dot(fromCorner, m));
    if (s <= 0)
        return false;
    const float fraction = s / motion.length;
    if (!(fraction < runningTime))
        return false;
    const FloatPoint move = Scale(k, fraction);
    contact = {fraction, move, Normalised(Sub(Add(q, move), corner), {1, 0})};
    return true;
}

// Whether a's bounds, swept over the move from pa to pa + move, come within the margin of b's
// bounds at pb; both are measured in b's frame.
bool SweptBoundsMeet(const Polygon2D& a, FloatPoint pa, const Polygon2D& b, FloatPoint pb,
                     FloatPoint move, std::int32_t margin) {
    const FloatPoint start = Sub(pa, pb);
    const FloatPoint end = Add(start, move);
    const IRect& bounds = a.GetBounds();
    // Summed in 64 bits: an outline read from a file may lie near the end of the integer range.
    const auto edge = [](std::int32_t side, std::int32_t offset, std::int32_t extra) {
        return static_cast<float>(std::int64_t{side} + offset + extra);
    };
    // Rounded outwards so that no part of the sweep is lost. For sides -10 and 10, a start of 2.5,
    // an end of 7.2 and a margin of 1, the box runs from -10 + 2 - 1 = -9 to 10 + 8 + 1 = 19.
    const FloatRect swept{
        edge(bounds.left, std::min(FloorToInt(start.x), FloorToInt(end.x)), -margin),
        edge(bounds.top, std::min(FloorToInt(start.y), FloorToInt(end.y)), -margin),
        edge(bounds.right, std::max(CeilToInt(start.x), CeilToInt(end.x)), margin),
        edge(bounds.bottom, std::max(CeilToInt(start.y), CeilToInt(end.y)), margin)};
    return OverlapsStrictly(swept, Moved(b.GetBounds(), {0, 0}));
}

// The vertices of the mover against the static outline: the point test from each one that does
// not trail the move.
bool VerticesAgainst(const Polygon2D& mover, FloatPoint moverAt, const Polygon2D& target,
                     FloatPoint targetAt, const Motion2D& motion, Polygon2DCollision& result) {
    const FloatPoint m{motion.ux, motion.uy};
    bool found = false;
    for (std::uint32_t j = 0; j < CornerCount(mover); ++j) {
        FloatPoint in, out;
        CornerNormals(mover, j, in, out);
        // Skipped only when both adjoining edges face away from the move; a vertex with one such
        // edge can still lead.
        if (Dot(in, m) < 0 && Dot(out, m) < 0)
            continue;
        // The call runs for each remaining vertex even after a hit, since a later vertex may make
        // contact earlier. The result carries the best time from one call to the next.
        found |= Polygon2D_CollideLine(target, targetAt, Add(mover.GetPoint(j), moverAt), motion,
                                       result);
    }
    return found;
}

// Whether any vertex of a (its closing repeat left out), placed at pa, satisfies the test in b's
// own coordinates.
template <class Test>
bool AnyVertexIn(const Polygon2D& a, FloatPoint pa, FloatPoint pb, Test&& test) {
    const FloatPoint shift = Sub(pa, pb);
    for (std::uint32_t j = 0; j < CornerCount(a); ++j) {
        const FloatPoint p = Add(a.GetPoint(j), shift);
        if (test(p))
            return true;
    }
    return false;
}

bool EdgesMeet(const Polygon2D& a, FloatPoint pa, const Polygon2D& b, FloatPoint pb) {
    for (std::uint32_t i = 0; i < a.GetEdges().size(); ++i) {
        const PlacedEdge ea = PlaceEdge(a, pa, i);
        for (std::uint32_t j = 0; j < b.GetEdges().size(); ++j) {
            const PlacedEdge eb = PlaceEdge(b, pb, j);
            float x = 0, y = 0;
            // Equal start points count as a meeting without any intersection test; otherwise
            // nothing but a single crossing point does.
            if (ea.a == eb.a ||
                IntersectSegments(ea.a.x, ea.a.y, ea.b.x, ea.b.y, eb.a.x, eb.a.y, eb.b.x, eb.b.y,
                                  &x, &y, false) == Intersection::Point)
                return true;
        }
    }
    return false;
}

}  // namespace

// --- Motion and result -------------------------------------------------------------------------

Motion2D Motion2D::FromPoints(FloatPoint a, FloatPoint b) {
    Motion2D motion;
    motion.Set(b.x - a.x, b.y - a.y);
    return motion;
}

Motion2D Motion2D::FromIntPoints(IntPoint a, IntPoint b) {
    Motion2D motion;
    motion.Set(static_cast<float>(b.x - a.x), static_cast<float>(b.y - a.y));
    return motion;
}

void Motion2D::Set(const float v[2]) {
    Set(v[0], v[1]);
}

// The direction and length are derived from x and y here, so code that writes x or y directly must
// bring them up to date itself.
void Motion2D::Set(float vx, float vy) {
    x = vx;
    y = vy;
    Normalize();
}

// (3, 4) gives length 5 and direction (0.6, 0.8). For a zero or NaN move the length becomes 0 and
// ux, uy keep the raw values; the swept tests refuse such a motion by its length.
bool Motion2D::Normalize() {
    ux = x;
    uy = y;
    length = std::sqrt(x * x + y * y);
    if (!(length > 0)) {
        length = 0;
        return false;
    }
    ux = x / length;
    uy = y / length;
    return true;
}

void Motion2D::ExpandRect(IRect& rect) const {
    // Every side grows by a pixel at least; the leading sides by the reach of the move.
    if (ux <= 0) {
        // For a move of 7.5 straight to the left, the left side goes out by ceil(8.5) = 9 and the
        // right side by 1. With no horizontal move both go out by 1.
        rect.left -= CeilToInt(-ux * length + 1);
        rect.right += 1;
    } else {
        rect.right += CeilToInt(ux * length + 1);
        rect.left -= 1;
    }
    if (uy <= 0) {
        rect.top -= CeilToInt(-uy * length + 1);
        rect.bottom += 1;
    } else {
        rect.bottom += CeilToInt(uy * length + 1);
        rect.top -= 1;
    }
}

// Turns a contact found by moving b's vertices backwards into one for a moving forwards. The signs
// flip first because the point needs the new values: adding the flipped move takes it back to the
// vertex where b stands, and the flipped unit normal then shifts it by the point radius, 1,
// towards the contact.
void Polygon2DCollision::Mirror() {
    normalX = -normalX;
    normalY = -normalY;
    moveX = -moveX;
    moveY = -moveY;
    pointX += normalX + moveX;
    pointY += normalY + moveY;
}

void Polygon2D::GetSweptBounds(FloatPoint position, const Motion2D& motion, IRect& out) const {
    out = GetBoundsAt(position);
    motion.ExpandRect(out);
}

// --- Small operations --------------------------------------------------------------------------

int SegmentIntersection(FloatPoint a, FloatPoint b, FloatPoint c, FloatPoint d, float& t) {
    // Returns 0 for no meeting, 1 for a crossing with t set to the fraction along a-b, and 2 for
    // parallel segments that meet. This box test is also what tells collinear segments lying apart
    // from overlapping ones, as den, tn and sn are all 0 for both.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x) ||
        std::max(a.y, b.y) < std::min(c.y, d.y) || std::min(a.y, b.y) > std::max(c.y, d.y))
        return 0;
    const float den = (b.y - a.y) * (c.x - d.x) - (c.y - d.y) * (b.x - a.x);
    const float tn = (a.x - c.x) * (c.y - d.y) - (a.y - c.y) * (c.x - d.x);
    const float sn = (a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y);
    // Checks that n / den lies in 0 to 1 without dividing, for either sign of den. For (0, 0)-(10,
    // 0) and (4, -5)-(4, 5), den is 100, tn 40 and sn 50, so both pass and t is 0.4.
    auto within = [den](float n) { return den >= 0 ? (n >= 0 && n <= den) : (n <= 0 && n >= den); };
    if (!within(tn) || !within(sn))
        return 0;
    if (std::fabs(den) < kParallelLimit)
        return 2;
    t = tn / den;
    return 1;
}

// Gives the smaller root of s * s + c1 * s + c0 = 0, the moment of entry. A point 5 before a
// corner with r = 1 has c0 = 24 and c1 = -10, which gives 5 - 1 = 4. No real root gives 0, so a
// caller has to treat 0 as no contact.
float SolveQuadratic(float c0, float c1) {
    const float half = c1 / 2;
    const float discriminant = half * half - c0;
    if (std::fabs(discriminant) < kSingleRootLimit)
        return -half;
    if (discriminant < 0)
        return 0;
    return -std::sqrt(discriminant) - half;
}

// The size of the turn from a to b. In the two directed modes the sign of d is forced, so from 0
// to a quarter turn measures a quarter when increasing and three quarters when decreasing, and
// equal angles measure a full turn. Other modes take the shorter way, at most half a turn.
float AngleDifference(std::uint32_t mode, float a, float b) {
    float d = a - b;
    while (d > trig::kPi)
        d -= trig::kTwoPi;
    while (d < -trig::kPi)
        d += trig::kTwoPi;
    if (mode == kArcIncreasing)
        while (d >= 0)
            d -= trig::kTwoPi;
    else if (mode == kArcDecreasing)
        while (d <= 0)
            d += trig::kTwoPi;
    return std::fabs(d);
}

void SetPolygonTouchingSwitch(bool on) {
    s_TouchingSwitch = on;
}

bool GetPolygonTouchingSwitch() {
    return s_TouchingSwitch;
}

// --- The swept tests ---------------------------------------------------------------------------

bool Polygon2D_CollideLine(const Polygon2D& polygon, FloatPoint position, FloatPoint q,
                           const Motion2D& motion, Polygon2DCollision& result, LineCollideMode mode,
                           Polygon2DContactFilter* filter) {
    ProfileZoneScope zone(s_LineZone);
    if (polygon.GetCount() < 2 || !(motion.length > 0))
        return false;
    const FloatPoint m{motion.ux, motion.uy};
    bool taken = false;
    for (std::uint32_t i = 0; i < polygon.GetEdges().size(); ++i) {
        // Unless all edges are asked for, an edge is tested only when the move runs against its
        // normal, so a point can leave through an outline's edge unhindered.
        if (mode != LineCollideMode::kAllEdges && Dot(polygon.GetEdge(i).Normal(), m) >= 0)
            continue;
        Contact contact;
        if (!PointAgainstEdge(PlaceEdge(polygon, position, i), kPointRadius, motion, q, result.time,
                              contact) ||
            !(contact.time < result.time))
            continue;
        // The centre of the small disc at the contact, not the spot on the edge.
        const FloatPoint point = Add(q, contact.move);
        // A refused contact leaves the running time alone, so a later edge can still supply one.
        if (filter && !filter->AcceptContact(point))
            continue;
        Store(result, contact.time, contact.move, contact.normal, point);
        taken = true;
    }
    return taken;
}

bool Polygon2D_CollideCircle(const Polygon2D& polygon, FloatPoint position, FloatPoint c, float r,
                             const Motion2D& motion, Polygon2DCollision& result) {
    ProfileZoneScope zone(s_CircleZone);
    if (polygon.IsEmpty() || !(motion.length > 0))
        return false;
    const FloatPoint k{motion.x, motion.y};
    // The margin is wider than the contact tolerance, so a circle resting just outside the bounds
    // still gets past the strict box test.
    const float grow = r + kCircleMargin;
    const FloatRect swept{std::min(c.x, c.x + k.x) - grow, std::min(c.y, c.y + k.y) - grow,
                          std::max(c.x, c.x + k.x) + grow, std::max(c.y, c.y + k.y) + grow};
    if (!OverlapsStrictly(swept, Moved(polygon.GetBounds(), position)))
        return false;

    bool found = false;
    for (std::uint32_t i = 0; i < polygon.GetEdges().size(); ++i) {
        const PlacedEdge e = PlaceEdge(polygon, position, i);
        // v is the change of distance over the whole move, negative when approaching, and dist is
        // how far the centre lies in front of the edge's line. Solving dist + v * t = r gives t:
        // with dist 10, r 4 and v -12 it is 0.5.
        const float v = Dot(e.n, k);
        const float dist = Dot(Sub(c, e.a), e.n);
        if (!(v < 0) || !(dist > 0))
            continue;
        const float t = -(dist - r) / v;
        if (!(t < result.time))
            continue;
        const FloatPoint p = Add(Sub(c, e.a), Scale(k, t));
        const float s = Dot(p, e.u);
        // The centre has to meet the line between the edge's ends; hits beyond them are left to
        // the corner loop.
        if (!(s >= 0 && s <= e.length))
            continue;
        if (t > 0) {
            Store(result, t, Scale(k, t), e.n, Add(e.a, p));
        } else if (std::fabs(dist - r) <= kContactTolerance) {
            // Already against the edge's line: the centre goes back just outside it.
            const FloatPoint point =
                Add(Add(e.a, Scale(e.u, s)), Scale(e.n, r + kContactTolerance));
            // The move stored here is a correction, not part of the motion: it puts the centre r +
            // 0.1 from the edge at time 0.
            Store(result, 0, Sub(point, c), e.n, point);
        } else {
            continue;
        }
        found = true;
    }

    const float reach = motion.length + r + kContactTolerance;
    // The band is squared to compare with d2 without a root: for r = 4 it runs from 15.21 to
    // 16.81.
    const float nearLow = (r - kContactTolerance) * (r - kContactTolerance);
    const float nearHigh = (r + kContactTolerance) * (r + kContactTolerance);
    for (std::uint32_t j = 0; j < CornerCount(polygon); ++j) {
        FloatPoint in, out;
        CornerNormals(polygon, j, in, out);
        if (!(Dot(k, in) < 0 || Dot(k, out) < 0))
            continue;
        const FloatPoint corner = Add(polygon.GetPoint(j), position);
        const FloatPoint d = Sub(c, corner);
        const float d2 = Dot(d, d);
        if (!(Dot(d, k) < 0) || d2 > reach * reach + kCornerReachSlack)
            continue;
        if (nearLow <= d2 && d2 <= nearHigh) {
            // Resting on the corner counts whatever was found before.
            const FloatPoint normal = Normalised(d, {1, 0});
            const FloatPoint point = Add(corner, Scale(normal, r + kContactTolerance));
            Store(result, 0, Sub(point, c), normal, point);
            found = true;
            continue;
        }
        // Solves |d + k * s| = r. Unlike in the point test, k is the whole move and not a unit
        // vector, so s comes out as a fraction at once.
        const float qa = Dot(k, k);
        const float qb = 2 * Dot(d, k);
        const float discriminant = qb * qb - 4 * qa * (d2 - r * r);
        if (discriminant < 0)
            continue;
        const float s = (-qb - std::sqrt(discriminant)) / (2 * qa);
        // A negative s means that the circle already covered the corner at the start, which gives
        // no contact here.
        if (!(s >= 0 && s < result.time))
            continue;
        const FloatPoint move = Scale(k, s);
        Store(result, s, move, Normalised(Add(d, move), {1, 0}), Add(c, move));
        found = true;
    }
    return found;
}

bool Polygon2D_Collide(const Polygon2D& a, FloatPoint pa, const Polygon2D& b, FloatPoint pb,
                       const Motion2D& motion, Polygon2DCollision& result) {
    ProfileZoneScope zone(s_PolygonZone);
    if (a.IsEmpty() || b.GetCount() < 2 || !(motion.length > 0) ||
        !SweptBoundsMeet(a, pa, b, pb, {motion.x, motion.y}, kPolygonMargin))
        return false;
    // Vertices of a alone are not enough: a corner of b can strike the middle of one of a's edges.
    // The second pass covers that by moving b's vertices the opposite way.
    const bool first = VerticesAgainst(a, pa, b, pb, motion, result);
    if (first && result.moveX == 0 && result.moveY == 0)
        return true;
    Motion2D reversed = motion;
    reversed.x = -motion.x;
    reversed.y = -motion.y;
    reversed.ux = -motion.ux;
    reversed.uy = -motion.uy;
    // The result still holds the first pass's time, so success means a strictly earlier contact
    // has overwritten it. Only then is it mirrored; otherwise the first pass's contact would be
    // turned round.
    const bool second = VerticesAgainst(b, pb, a, pa, reversed, result);
    if (second)
        result.Mirror();
    return first || second;
}

bool Polygon2D::Overlaps(FloatPoint pa, const Polygon2D& other, FloatPoint pb) const {
    if (IsEmpty() || other.IsEmpty())
        return false;
    const float tolerance = s_TouchingSwitch ? kTouchingTolerance : 0.0f;
    if (!SweptBoundsMeet(*this, pa, other, pb, {0, 0}, CeilToInt(tolerance + 1)))
        return false;
    auto inside = [](const Polygon2D& polygon) {
        return [&polygon](FloatPoint p) { return polygon.ContainsPoint(p.x, p.y); };
    };
    // The edge test catches outlines that cross like a plus sign, where neither has a vertex
    // inside the other. It comes last because it compares each edge with each edge.
    if (AnyVertexIn(*this, pa, pb, inside(other)) || AnyVertexIn(other, pb, pa, inside(*this)) ||
        EdgesMeet(*this, pa, other, pb))
        return true;
    if (!s_TouchingSwitch)
        return false;
    auto near = [tolerance](const Polygon2D& polygon) {
        return [&polygon, tolerance](FloatPoint p) {
            return polygon.ContainsPointWithMargin(p.x, p.y, tolerance);
        };
    };
    return AnyVertexIn(*this, pa, pb, near(other)) || AnyVertexIn(other, pb, pa, near(*this));
}

bool Polygon2D::FindArcCrossing(FloatPoint c, float r, float startAngle, FloatPoint* point,
                                float& endAngle, std::uint32_t mode) const {
    const std::int32_t reach = CeilToInt(r);
    const FloatRect box{
        static_cast<float>(FloorToInt(c.x) - reach), static_cast<float>(FloorToInt(c.y) - reach),
        static_cast<float>(CeilToInt(c.x) + reach), static_cast<float>(CeilToInt(c.y) + reach)};
    if (GetCount() == 1 || !OverlapsStrictly(box, Moved(GetBounds(), {0, 0})))
        return false;
    // endAngle is the end of the sweep on entry, so crossings beyond it lose from the start. On
    // success it becomes the angle of the nearest crossing; on failure it is left unchanged.
    float best = AngleDifference(mode, startAngle, endAngle);
    bool found = false;
    float foundAngle = 0;
    FloatPoint foundPoint;
    for (std::uint32_t i = 0; i < GetEdges().size(); ++i) {
        const Polygon2DEdge& edge = GetEdge(i);
        const FloatPoint u = edge.Direction();
        const FloatPoint p = Sub(GetPoint(i), c);
        const float pu = Dot(p, u);
        // From |p + u * s| = r with u a unit vector, the roots are -pu plus or minus the square
        // root of this. Both are tried, as a long edge can cross the circle twice.
        const float discriminant = pu * pu - (Dot(p, p) - r * r);
        if (discriminant < 0)
            continue;
        const float root = std::sqrt(discriminant);
        for (const float s : {-pu + root, -pu - root}) {
            if (!(s >= 0 && s <= edge.length))
                continue;
            const FloatPoint at = Add(p, Scale(u, s));
            const float theta = FullTurnAngle(std::atan2(at.y, at.x));
            if (mode == kArcDecreasing || mode == kArcIncreasing) {
                // Only where the sweep enters through the edge.
                FloatPoint tangent{-std::sin(theta), std::cos(theta)};
                // (-sin, cos) is the direction of travel for growing angles, so it is turned round
                // for shrinking ones. In other modes crossings count from both sides of an edge.
                if (mode == kArcDecreasing)
                    tangent = Scale(tangent, -1);
                if (!(Dot(tangent, edge.Normal()) < 0))
                    continue;
            }
            const float difference = AngleDifference(mode, startAngle, theta);
            if (difference < best) {
                best = difference;
                foundAngle = theta;
                foundPoint = Add(c, at);
                found = true;
            }
        }
    }
    if (!found)
        return false;
    endAngle = foundAngle;
    if (point)
        *point = foundPoint;
    return true;
}
