#pragma once
// Anti-aliased one-pixel lines into in-memory frames of 8, 16 and 24 bits: the smooth lines of
// those depths. The line steps along its major axis in 16.16 fixed point and splits each step's
// coverage between the two pixels that straddle it on the minor axis, the weights adding to 255.

#include "pixels/color_value.h"

class CFrameInterface;

// End points in frame coordinates. 8-bit frames drop the end points' fractions and blend
// through the frame's palette; other depths draw nothing.
void DrawAntiAliasedLine(CFrameInterface& frame, float x1, float y1, float x2, float y2,
                         ColorValue colour);
