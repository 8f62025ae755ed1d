#pragma once
// The stroke of a wide smooth line into a 32-bit frame comes from the vector shape renderer,
// which builds on frames. It installs a stroker here; until then 32-bit smooth lines draw
// nothing.

#include "foundation/math/points.h"
#include "pixels/color_value.h"

class CFrameInterface;

class SmoothLineStroker {
public:
    virtual ~SmoothLineStroker() = default;
    // Strokes the segment from a to b, width pixels wide, in the colour (its alpha included).
    virtual void Stroke(CFrameInterface& frame, FloatPoint a, FloatPoint b, ColorValue colour,
                        float width) = 0;
};

// The installed stroker; a default that draws nothing until one is installed.
SmoothLineStroker& GetSmoothLineStroker();
// Installs the stroker (borrowed; it must outlive its use); null restores the default.
void SetSmoothLineStroker(SmoothLineStroker* stroker);
