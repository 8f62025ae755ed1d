#pragma once
// Redrawing a frame at another depth or out of its run-coded form, through "Normal": the stages
// that need 32-bit pixels and the image writers that need plain rows use it.

#include <cstdint>

class CFrame;
class CFrameInterface;

// `out` becomes a plain frame of the source's size at the depth, holding the source's image
// from its pixel (0, 0), with the source's origin.
void RedrawFrame(const CFrameInterface& source, std::uint32_t bitsPerPixel, CFrame& out);
// The frame itself is redrawn so.
void RedrawFrameInPlace(CFrame& frame, std::uint32_t bitsPerPixel);
// A frame given as an interface, when it is a CFrame; else null.
CFrame* AsFrame(CFrameInterface& frame);
const CFrame* AsFrame(const CFrameInterface& frame);
