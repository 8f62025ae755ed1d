// What every plain (not run-coded) blit function does before and around its per-pixel work: the
// alpha test, the alpha row of the alpha path and the walk over the rows.
#pragma once

#include <cstdint>

#include "pixels/blit_type.h"
#include "pixels/frame_pixels.h"

enum class BlitPath : std::uint32_t {
    kOpaque,  // the blit type's alpha is exactly 1.0
    kAlpha,   // anything else, a NaN included; CurrentAlphaRow holds the alpha byte's row
};

// Compares the alpha with 1.0 and, on the alpha path, selects the alpha row.
BlitPath BeginBlit(const CBlitType& blitType);

// The first row of both rectangles and the distances to the next rows.
struct BlitRows {
    const std::uint8_t* source = nullptr;
    std::uint8_t* destination = nullptr;
    std::int64_t sourceStride = 0;       // bytes
    std::int64_t destinationStride = 0;  // bytes
    std::int32_t width = 0;              // pixels
    std::int32_t height = 0;
};

// The row table is read for the first row only; each further row is a pitch on. The size drawn
// is the destination rectangle's; of the source rectangle only left and top count.
BlitRows LocateBlitRows(const CFramePixels& source, const IRect& sourceRect,
                        const CFramePixels& destination, const IRect& destinationRect);

// Calls row(destination, source, width) once per row; nothing for an empty rectangle.
template <class Row>
void ForEachBlitRow(const BlitRows& rows, Row&& row) {
    if (rows.width <= 0 || rows.height <= 0)
        return;
    const std::uint8_t* source = rows.source;
    std::uint8_t* destination = rows.destination;
    for (std::int32_t y = 0; y < rows.height; ++y) {
        row(destination, source, rows.width);
        source += rows.sourceStride;
        destination += rows.destinationStride;
    }
}

// Hands each row of a blit to row(destination, source, width).
template <class Row>
void DrawBlitRows(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                  const IRect& destinationRect, Row&& row) {
    ForEachBlitRow(LocateBlitRows(source, sourceRect, destination, destinationRect), row);
}

// The blit type's colour table as blue, green, red triplets for 8-bit sources, or null while it
// holds no colours (those blits then draw nothing).
const std::uint8_t* ColourTableBytes(const CBlitType& blitType);
