#pragma once
// Clipping of rectangles and line segments, shared by every frame class and every drawing caller.
// Rectangles (IRect, from the pixel layer) have exclusive right and bottom edges; a point is
// inside when left <= x < right and top <= y < bottom.

#include <cstdint>

#include "pixels/frame_pixels.h"

// A rectangle of float coordinates, for clipping smooth lines.
struct FloatRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Swaps reversed edges so that left <= right and top <= bottom.
IRect NormalizedRect(const IRect& rect);

// Intersects the rectangle with the bounds in place. Only the edges that need cutting are
// tested, so an empty rectangle that needs no cut passes. False when a cut empties it.
bool ClipRectToBounds(const IRect& bounds, IRect& rect);

// out = the intersection of a and b (written either way); true when it is not empty.
bool IntersectRects(IRect& out, const IRect& a, const IRect& b);

// Clips the destination to the bounds as ClipRectToBounds does, moving each cut edge of the
// source by the same amount; false when the destination becomes empty.
bool ClipBlitRects(const IRect& bounds, IRect& source, IRect& destination);

// The same with the roles turned round: clips the source to the source frame's bounds and moves
// the destination's edges alike; false when the source becomes empty.
bool ClipSourceRects(const IRect& sourceBounds, IRect& source, IRect& destination);

// Clips a segment to the rectangle in place (outcodes, then the edges of each outside end point
// in the order top, right, bottom, left); false, with the end points as they were, when nothing
// of it is inside.
bool ClipLine(const IRect& rect, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
              std::int32_t& y2);
// The same on floats; the far edges are right - 1 and bottom - 1 and nothing is truncated.
bool ClipLineFloat(const FloatRect& rect, float& x1, float& y1, float& x2, float& y2);
