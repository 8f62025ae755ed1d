#pragma once
// Crossings of lines and segments and distances from lines, in single precision.

#include "foundation/math/points.h"

enum class Intersection {
    None,      // the segments do not meet
    Point,     // they cross; the point was written
    Parallel,  // too close to parallel to cross; the point was not written
};

// The crossing of segment AB with segment CD, or of the infinite lines through them when asLines
// is set. Touching extents count as overlapping.
Intersection IntersectSegments(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                               float dy, float* x, float* y, bool asLines);
// The crossing of the infinite lines AB and CD.
Intersection IntersectLines(float ax, float ay, float bx, float by, float cx, float cy, float dx,
                            float dy, float* x, float* y);

// The distance from p to the infinite line through a and b.
float DistanceToLine(FloatPoint p, FloatPoint a, FloatPoint b);
// The same for the line through a with direction d, whose length the caller already knows.
float DistanceToLineDir(FloatPoint p, FloatPoint a, FloatPoint d, float length);
