#pragma once
// Plane geometry on float points for the board transitions: sums, scaling, length, direction
// and turning. Turning uses the engine's sine and cosine tables, as every turn of a prop does.

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "foundation/math/points.h"

namespace transition_geometry {

inline FloatPoint Plus(FloatPoint a, FloatPoint b) {
    return {a.x + b.x, a.y + b.y};
}
inline FloatPoint Minus(FloatPoint a, FloatPoint b) {
    return {a.x - b.x, a.y - b.y};
}
inline FloatPoint Times(FloatPoint a, float factor) {
    return {a.x * factor, a.y * factor};
}
inline float Length(FloatPoint a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
// Length 1 in the same direction; a zero vector stays zero.
inline FloatPoint Normalized(FloatPoint a) {
    const float length = Length(a);
    return length > 0 ? Times(a, 1 / length) : a;
}
// (x cos a - y sin a, x sin a + y cos a), a in radians.
inline FloatPoint Rotated(FloatPoint a, float angle) {
    float sine = 0, cosine = 0;
    FastSinCos(angle, &sine, &cosine);
    return {a.x * cosine - a.y * sine, a.x * sine + a.y * cosine};
}
// The direction of the vector in [0, 2 pi).
inline float AngleOf(FloatPoint a) {
    const float angle = std::atan2(a.y, a.x);
    return angle < 0 ? angle + trig::kTwoPi : angle;
}

}  // namespace transition_geometry
