/*
 * Prepares a plain blit: it chooses between opaque and alpha drawing, finds the first pixel and
 * the row distance in both frames, and gives access to the colour table. BeginBlit has to come
 * before any alpha blending, because it selects the alpha row.
 */
#include "pixels/blit_rows.h"

#include "pixels/palette.h"
#include "pixels/pixel_tables.h"

BlitPath BeginBlit(const CBlitType& blitType) {
    if (blitType.IsOpaque())
        return BlitPath::kOpaque;
    SelectAlphaRow(blitType);
    return BlitPath::kAlpha;
}

BlitRows LocateBlitRows(const CFramePixels& source, const IRect& sourceRect,
                        const CFramePixels& destination, const IRect& destinationRect) {
    BlitRows rows;
    rows.width = destinationRect.Width();
    rows.height = destinationRect.Height();
    // An empty rectangle leaves both pointers null; ForEachBlitRow makes the same test and does
    // not follow them.
    if (rows.width <= 0 || rows.height <= 0)
        return rows;
    rows.source = source.PixelAddress(sourceRect.left, sourceRect.top);
    rows.destination = destination.PixelAddress(destinationRect.left, destinationRect.top);
    rows.sourceStride = source.RowBytes();
    rows.destinationStride = destination.RowBytes();
    return rows;
}

const std::uint8_t* ColourTableBytes(const CBlitType& blitType) {
    const Palette& table = blitType.GetColorTable();
    if (table.GetKind() != PaletteKind::kColors || !table.HasData())
        return nullptr;
    return table.GetData();
}
