#pragma once
// Shape2DStrokeShelf: the spans of short stroked lines, kept by their shape (see
// shape2d_shelf.h). An outline renderer given one (its m_StrokeShelf) blends a single line whose
// shape is on the shelf from the spans kept there, in the order the stroke made them, moved to
// the line's pixel.

#include <cstdint>
#include <vector>

#include "shapes/rendering/shape2d_shelf.h"

// A stroke's spans, recorded with its first end in the buffer pixel (x, y). Each span is a row
// or a column of covered pixels whose coverage values start at firstCover.
struct ShelvedStroke {
    struct Span {
        bool vertical = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t length = 0;
        std::uint32_t firstCover = 0;
    };
    std::vector<Span> spans;
    std::vector<std::uint8_t> covers;
    std::int32_t x = 0;
    std::int32_t y = 0;

    void Clear() {
        spans.clear();
        covers.clear();
    }
};

class Shape2DStrokeShelf : public Shape2DShelf<ShelvedStroke, 2048> {};
