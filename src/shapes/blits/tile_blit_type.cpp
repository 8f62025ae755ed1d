/*
 * Repeats a whole source frame across the destination rectangle in rows of tiles. The constructor
 * enters TileBlit for the supported depth pairs, then registers the type. TileBlit takes the phase
 * from the source rectangle's left-top corner, clips each copy to the destination rectangle and
 * draws it through the shared transparent mask type, lending that type its own alpha.
 */
#include "shapes/blits/tile_blit_type.h"

#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "frames/rect_clipping.h"
#include "pixels/pixel_format.h"
#include "pixels/transparent_mask_blit_type.h"

namespace {

constexpr std::uint32_t kPlain = 0;

// The start of the tiling before the rectangle's edge: the phase within one tile, so that a
// source point beyond the tile, or before it, tiles the same way as its remainder.
std::int32_t FirstTileOffset(std::int32_t sourcePoint, std::int32_t tileSize) {
    // The remainder keeps the sign of the point, so a negative one is moved up by a tile: with
    // tiles of 32, -5 becomes 27 and the start is -27, while 70 gives 6 and -6. The size must be
    // above zero, which TileBlit checks first.
    std::int32_t phase = sourcePoint % tileSize;
    if (phase < 0)
        phase += tileSize;
    return -phase;
}

}  // namespace

CTileBlitType::CTileBlitType() {
    AddFunctions();
    RegisterWrappingBlitType(*this);
}

void CTileBlitType::AddFunctions() {
    for (const std::uint32_t storage : {kPlain, std::uint32_t{kPixelStorageRunCodedRgb}}) {
        for (const std::uint32_t bits : {8u, 16u, 24u})
            AddFunction(bits, storage, bits, kPlain, &TileBlit);
        if (storage == kPlain)
            AddFunction(32, kPlain, 32, kPlain, &TileBlit);
        AddFunction(24, storage, 32, kPlain, &TileBlit);
    }
}

CTileBlitType& GetTileBlitType() {
    static CTileBlitType type;
    return type;
}

void TileBlit(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
              const IRect& destinationRect, const CBlitType& blitType) {
    const auto* sourceFrame = dynamic_cast<const CFrameInterface*>(&source);
    CFrame* target = AsFrame(*dynamic_cast<CFrameInterface*>(&destination));
    if (!sourceFrame || !target)
        return;
    const IRect whole = sourceFrame->GetRect();
    const std::int32_t tileWidth = whole.Width();
    const std::int32_t tileHeight = whole.Height();
    // An empty source has no tile to repeat.
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    const IRect& r = destinationRect;
    for (std::int32_t ty = FirstTileOffset(sourceRect.top, tileHeight); ty < r.Height();
         ty += tileHeight) {
        for (std::int32_t tx = FirstTileOffset(sourceRect.left, tileWidth); tx < r.Width();
             tx += tileWidth) {
            IRect tileSource{0, 0, tileWidth, tileHeight};
            IRect tile{r.left + tx, r.top + ty, r.left + tx + tileWidth, r.top + ty + tileHeight};
            // Tiles at the edges reach beyond the rectangle, so the source part is trimmed along
            // with the destination.
            if (!ClipBlitRects(r, tileSource, tile))
                continue;
            // The mask type is one shared object, so its alpha is put back after each copy for its
            // other users.
            const float saved = TransparentMaskBlitType.GetAlpha();
            TransparentMaskBlitType.SetAlpha(blitType.GetAlpha());
            target->BlitUnclipped(*sourceFrame, tileSource, tile, TransparentMaskBlitType);
            TransparentMaskBlitType.SetAlpha(saved);
        }
    }
}
