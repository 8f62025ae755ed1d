#pragma once
// Shape2DCoverageShelf: the coverages of small filled paths, kept by their shape (see
// shape2d_shelf.h). A fill renderer given one (its m_CoverageShelf) paints a path whose shape is
// on the shelf from the coverage kept there, moved to the path's pixel.

#include <cstdint>

#include "shapes/rendering/shape2d_coverage.h"
#include "shapes/rendering/shape2d_shelf.h"

// A coverage kept for a shape, recorded with its first vertex in the buffer pixel (x, y).
struct ShelvedCoverage {
    Shape2DCoverage coverage;
    std::int32_t x = 0;
    std::int32_t y = 0;

    void Clear() { coverage.Clear(); }
};

class Shape2DCoverageShelf : public Shape2DShelf<ShelvedCoverage, 256> {
public:
    using Shelved = ShelvedCoverage;
    // Longer paths are rasterised each time: they are seldom repeated.
    static constexpr std::size_t kMaxKeyWords = 3 * 32;
};
