// Process-wide state that blit functions and span kernels read during one blit: the alpha row
// (pixel_tables.h), the tint colour of the tinted 32-bit spans and the saturation table of the
// additive ones. Main thread only; whoever draws sets what the kernels read first.
#pragma once

#include <array>
#include <cstdint>

#include "pixels/pixel_tables.h"

// A colour as four bytes in pixel order: blue, green, red, alpha.
struct BlitColorBytes {
    std::uint8_t blue = 255;
    std::uint8_t green = 255;
    std::uint8_t red = 255;
    std::uint8_t alpha = 255;
};

// The tint of the tinted 32-bit spans; set by the transformed blit and the screen-brightness
// types. White and opaque leaves the source as it is.
extern BlitColorBytes CurrentBlitColor;
inline BlitColorBytes& BlitColor = CurrentBlitColor;

// Entry i = min(i, 255), for additive blends that index it with a byte plus a contribution.
using SaturationTableType = std::array<std::uint32_t, 512>;
extern const SaturationTableType SaturationTable;
inline const SaturationTableType& Clamp255 = SaturationTable;
