/*
 * Finds crossings by solving two linear equations with cross products, and distances by dividing a
 * cross product by the line's length. Segments pass two rejection tests before the division;
 * infinite lines skip both and meet only the parallel test.
 */
#include "foundation/math/geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the denominator of a crossing is taken for parallel lines.
constexpr float kParallelLimit = 0.01f;

bool ExtentsApart(float a0, float a1, float b0, float b1) {
    return std::max(a0, a1) < std::min(b0, b1) || std::min(a0, a1) > std::max(b0, b1);
}

// Both parameters of the crossing must lie in [0, 1], that is between 0 and denom.
bool OutsideSegment(float n, float denom) {
    // Tests n / denom against [0, 1] without dividing; a negative denom reverses the comparisons.
    // With denom 0 only n = 0 passes, so parallel segments on different lines end as None, not
    // Parallel.
    return denom > 0 ? (n < 0 || n > denom) : (n > 0 || n < denom);
}

bool NearlyParallel(float denom) {
    return -kParallelLimit < denom && denom < kParallelLimit;
}

}  // namespace

Intersection IntersectSegments(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                               float dy, float* x, float* y, bool asLines) {
    if (!asLines && (ExtentsApart(ax, bx, cx, dx) || ExtentsApart(ay, by, cy, dy)))
        return Intersection::None;
    const float ex = bx - ax, ey = by - ay;
    // CD is taken backwards, from D to C, which fixes the signs of the three products below. For
    // (0,0)-(2,2) and (0,2)-(2,0), denom is -8 and na is -4, so t is 0.5 and the point is (1,1).
    const float fx = cx - dx, fy = cy - dy;
    const float denom = ey * fx - fy * ex;
    const float na = (ax - cx) * fy - (ay - cy) * fx;
    const float nb = (ay - cy) * ex - (ax - cx) * ey;
    if (!asLines && (OutsideSegment(na, denom) || OutsideSegment(nb, denom)))
        return Intersection::None;
    if (NearlyParallel(denom))
        return Intersection::Parallel;
    const float t = na / denom;
    *x = ax + t * ex;
    *y = ay + t * ey;
    return Intersection::Point;
}

Intersection IntersectLines(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                            float dy, float* x, float* y) {
    return IntersectSegments(ax, ay, bx, by, cx, cy, dx, dy, x, y, true);
}

float DistanceToLine(FloatPoint p, FloatPoint a, FloatPoint b) {
    // a and b must differ, since the divisor is their distance.
    const float cross = (p.y - a.y) * (a.x - b.x) - (p.x - a.x) * (a.y - b.y);
    return std::fabs(cross) / std::sqrt((a.y - b.y) * (a.y - b.y) + (a.x - b.x) * (a.x - b.x));
}

float DistanceToLineDir(FloatPoint p, FloatPoint a, FloatPoint d, float length) {
    return std::fabs((p.y - a.y) * d.x - (p.x - a.x) * d.y) / length;
}
