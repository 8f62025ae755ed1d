/*
 * Cuts rectangles and line segments to a boundary rectangle. The rectangle functions except the
 * plain intersection share one edge-by-edge cutter, which shifts a partner rectangle along with
 * the one being cut. Integer and float lines share one template: it sorts the end points by the
 * sides they lie beyond, moves the outside ones onto an edge, and tests the result again. Nothing
 * is kept between calls; results go back through the reference parameters.
 */
#include "frames/rect_clipping.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

IRect NormalizedRect(const IRect& rect) {
    IRect r = rect;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

bool ClipRectToBounds(const IRect& bounds, IRect& rect) {
    // The cutter needs a partner to move, so a throwaway copy takes that part.
    IRect unused = rect;
    return ClipBlitRects(bounds, unused, rect);
}

bool IntersectRects(IRect& out, const IRect& a, const IRect& b) {
    // All four edges are computed before out is assigned, so out may be a or b itself. Disjoint
    // inputs leave reversed edges: 0..10 and 20..30 give left 20, right 10.
    out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return out.left < out.right && out.top < out.bottom;
}

namespace {

// Cuts `cut` to the bounds edge by edge (top, bottom, left, right), moving the same edge of
// `follow` by the amount cut. Only edges that were cut are tested for emptiness.
bool ClipFollowing(const IRect& bounds, IRect& cut, IRect& follow) {
    // Edges move one for one, without scaling. With bounds 0..100, cutting -10..30 gives 0..30 and
    // turns a partner of 0..40 into 10..40. On false both rectangles stay partly cut.
    if (cut.top < bounds.top) {
        follow.top += bounds.top - cut.top;
        cut.top = bounds.top;
        if (cut.top >= cut.bottom)
            return false;
    }
    if (cut.bottom > bounds.bottom) {
        follow.bottom += bounds.bottom - cut.bottom;
        cut.bottom = bounds.bottom;
        if (cut.bottom <= cut.top)
            return false;
    }
    if (cut.left < bounds.left) {
        follow.left += bounds.left - cut.left;
        cut.left = bounds.left;
        if (cut.left >= cut.right)
            return false;
    }
    if (cut.right > bounds.right) {
        follow.right += bounds.right - cut.right;
        cut.right = bounds.right;
        if (cut.right <= cut.left)
            return false;
    }
    return true;
}

// One bit for each side, so a corner region carries two, and two points with a common bit lie
// beyond the same side.
enum Outcode : unsigned { kAbove = 1, kRight = 2, kBelow = 4, kLeft = 8 };

// Inside means left <= x < right and top <= y < bottom.
template <typename T, typename R>
unsigned OutcodeOf(const R& rect, T x, T y) {
    unsigned code = 0;
    if (y < rect.top)
        code |= kAbove;
    if (x >= rect.right)
        code |= kRight;
    if (y >= rect.bottom)
        code |= kBelow;
    if (x < rect.left)
        code |= kLeft;
    return code;
}

// The coordinate computed on an edge: truncated toward zero for integer lines.
template <typename T>
T FromFloat(float value) {
    // Truncation turns -0.5 into 0, so a crossing just short of an edge at 0 still counts as on
    // it.
    if constexpr (std::is_integral_v<T>)
        return static_cast<T>(std::trunc(value));
    else
        return value;
}

// Moves one outside end point onto the first edge of its outcode where the line meets the
// rectangle (the far edges are right - 1 and bottom - 1). The slope comes from the original
// segment.
template <typename T, typename R>
void MoveOntoEdge(const R& rect, T farRight, T farBottom, unsigned code, T x1, T y1, T x2, T y2,
                  T& x, T& y) {
    auto inside = [&](T px, T py) { return OutcodeOf(rect, px, py) == 0; };
    // Upright and level lines are handled first, as they would divide by zero below. ClipSegment
    // has already dropped those lying wholly beyond one side, so only one coordinate needs moving.
    if (x1 == x2) {
        y = y < rect.top ? static_cast<T>(rect.top) : farBottom;
        return;
    }
    if (y1 == y2) {
        x = x < rect.left ? static_cast<T>(rect.left) : farRight;
        return;
    }
    const float m = (static_cast<float>(y2) - static_cast<float>(y1)) /
                    (static_cast<float>(x2) - static_cast<float>(x1));
    // With a rectangle of 0..100 both ways, the line (-50, 20) to (50, 70) has m = 0.5 and b = 45,
    // so its left end moves to (0, 45).
    const float b = static_cast<float>(y) - static_cast<float>(x) * m;
    T cx = x;
    T cy = y;
    if (code & kAbove) {
        cy = static_cast<T>(rect.top);
        cx = FromFloat<T>((static_cast<float>(cy) - b) / m);
        if (inside(cx, cy)) {
            x = cx, y = cy;
            return;
        }
    }
    if (code & kRight) {
        cx = farRight;
        cy = FromFloat<T>(static_cast<float>(cx) * m + b);
        if (inside(cx, cy)) {
            x = cx, y = cy;
            return;
        }
    }
    if (code & kBelow) {
        cy = farBottom;
        cx = FromFloat<T>((static_cast<float>(cy) - b) / m);
        if (inside(cx, cy)) {
            x = cx, y = cy;
            return;
        }
    }
    if (code & kLeft) {
        cx = static_cast<T>(rect.left);
        cy = FromFloat<T>(static_cast<float>(cx) * m + b);
    }
    // When no edge gave an inside point, the last candidate is stored anyway; ClipSegment finds it
    // outside and rejects the line.
    x = cx, y = cy;
}

template <typename T, typename R>
bool ClipSegment(const R& rect, T farRight, T farBottom, T& x1, T& y1, T& x2, T& y2) {
    const unsigned code1 = OutcodeOf(rect, x1, y1);
    const unsigned code2 = OutcodeOf(rect, x2, y2);
    if ((code1 | code2) == 0)
        return true;
    if (code1 & code2)
        return false;
    // Work on copies: both ends are then cut with the original slope, and the caller's points stay
    // unchanged on false.
    T nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
    if (code1)
        MoveOntoEdge(rect, farRight, farBottom, code1, x1, y1, x2, y2, nx1, ny1);
    if (code2)
        MoveOntoEdge(rect, farRight, farBottom, code2, x1, y1, x2, y2, nx2, ny2);
    // Needed for lines that pass a corner. From (-50, 40) to (40, -50) the ends share no side of a
    // 0..100 square, yet the line meets x = 0 at y = -10 and misses it.
    if (OutcodeOf(rect, nx1, ny1) != 0 || OutcodeOf(rect, nx2, ny2) != 0)
        return false;
    x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
    return true;
}

}  // namespace

bool ClipBlitRects(const IRect& bounds, IRect& source, IRect& destination) {
    return ClipFollowing(bounds, destination, source);
}

bool ClipSourceRects(const IRect& sourceBounds, IRect& source, IRect& destination) {
    return ClipFollowing(sourceBounds, source, destination);
}

bool ClipLine(const IRect& rect, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
              std::int32_t& y2) {
    // The right and bottom edges are exclusive, so a cut end lands on the last pixel inside: 639
    // for a right edge of 640.
    return ClipSegment<std::int32_t>(rect, rect.right - 1, rect.bottom - 1, x1, y1, x2, y2);
}

bool ClipLineFloat(const FloatRect& rect, float& x1, float& y1, float& x2, float& y2) {
    // Only ends that are cut land on right - 1; an end at 99.5 inside a right edge of 100 stays
    // there.
    return ClipSegment<float>(rect, rect.right - 1.0f, rect.bottom - 1.0f, x1, y1, x2, y2);
}
