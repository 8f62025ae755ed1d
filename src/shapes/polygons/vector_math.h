#pragma once
// The few vector operations on FloatPoint that the outline, the swept tests and the board
// transitions share: sums, differences, scaling, the dot product, length, unit length, turning
// by the engine's tables and angles brought into one turn.

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "foundation/math/points.h"

namespace vec2 {

inline FloatPoint Add(FloatPoint a, FloatPoint b) {
    return {a.x + b.x, a.y + b.y};
}
inline FloatPoint Sub(FloatPoint a, FloatPoint b) {
    return {a.x - b.x, a.y - b.y};
}
inline FloatPoint Scale(FloatPoint a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot(FloatPoint a, FloatPoint b) {
    return a.x * b.x + a.y * b.y;
}
inline float Length(FloatPoint a) {
    return std::sqrt(Dot(a, a));
}
// (x cos a - y sin a, x sin a + y cos a) with the table sine and cosine, a in radians.
inline FloatPoint Rotated(FloatPoint v, float angle) {
    float sine = 0, cosine = 0;
    FastSinCos(angle, &sine, &cosine);
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}
// The vector at unit length, or the fallback for the zero vector; its length to *length.
inline FloatPoint Normalised(FloatPoint v, FloatPoint fallback, float* length = nullptr) {
    const float l = std::sqrt(Dot(v, v));
    if (length)
        *length = l;
    return l > 0 ? FloatPoint{v.x / l, v.y / l} : fallback;
}
// An angle brought into [0, 2 pi).
inline float FullTurnAngle(float a) {
    while (a < 0)
        a += trig::kTwoPi;
    while (a >= trig::kTwoPi)
        a -= trig::kTwoPi;
    return a;
}

}  // namespace vec2
