#pragma once
// Text drawing that texts and buttons share: one line cut to a width around its anchor.

#include <cstdint>

class CFont;
class CFrameInterface;
class DString;

// The line at (x, y), justified on x, showing only what lies within the width around x (after x
// for left, centred on x, before x for right) and within the height below y.
void DrawClippedLine(CFrameInterface& frame, CFont& font, std::int32_t x, std::int32_t y,
                     const DString& text, std::int32_t width, std::uint32_t justification,
                     std::int32_t height);
