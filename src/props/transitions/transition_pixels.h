#pragma once
// What the board transitions share for walking 32-bit pictures: a view of a frame's rows that
// is taken once per pass, so that the per-pixel loops do not go through the frame's virtual
// accessors, and the area that several pictures have in common and its walk.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "pixels/frame_pixels.h"

// The rows of a plain 32-bit frame: pixel (x, y) is four bytes B, G, R, A at base + y * stride
// + 4 x. An empty view (width or height 0) for a frame of another depth.
struct PixelRows32 {
    std::uint8_t* base = nullptr;
    std::int64_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    PixelRows32() = default;
    explicit PixelRows32(const CFramePixels& frame) {
        if (frame.GetBitsPerPixel() != 32 || frame.GetPixels() == nullptr)
            return;
        base = frame.PixelAddress(0, 0);
        stride = frame.RowBytes();
        width = static_cast<std::int32_t>(frame.GetWidth());
        height = static_cast<std::int32_t>(frame.GetHeight());
    }

    std::uint8_t* Row(std::int32_t y) const { return base + y * stride; }
    std::uint8_t* At(std::int32_t x, std::int32_t y) const { return Row(y) + x * 4; }
    std::uint32_t Word(std::int32_t x, std::int32_t y) const {
        std::uint32_t word;
        std::memcpy(&word, At(x, y), sizeof word);
        return word;
    }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// The width and height that every one of the views has.
struct CommonArea {
    std::int32_t width = 0;
    std::int32_t height = 0;

    template <typename... Views>
    explicit CommonArea(const PixelRows32& first, const Views&... others)
        : width(std::min({first.width, others.width...})),
          height(std::min({first.height, others.height...})) {}
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Calls visit with the address of the same pixel in each view, for every pixel of the area the
// views have in common, row by row.
// The same for the rows from firstRow up to endRow of that area only.
template <typename Visit, typename... Views>
void ForEachCommonPixelInRows(std::int32_t firstRow, std::int32_t endRow, Visit&& visit,
                              const PixelRows32& first, const Views&... others) {
    const CommonArea area(first, others...);
    for (std::int32_t y = std::max(firstRow, 0); y < std::min(endRow, area.height); ++y)
        for (std::int32_t x = 0; x < area.width; ++x)
            visit(first.At(x, y), others.At(x, y)...);
}

template <typename Visit, typename... Views>
void ForEachCommonPixel(Visit&& visit, const PixelRows32& first, const Views&... others) {
    ForEachCommonPixelInRows(0, std::numeric_limits<std::int32_t>::max(), visit, first, others...);
}

// |a - b| summed over red, green and blue (0 to 765).
inline std::int32_t ColourDistance(const std::uint8_t* a, const std::uint8_t* b) {
    auto channel = [](std::int32_t x, std::int32_t y) { return x > y ? x - y : y - x; };
    return channel(a[0], b[0]) + channel(a[1], b[1]) + channel(a[2], b[2]);
}
