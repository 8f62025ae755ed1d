/*
 * Draws a rectangle of one frame into another and leaves the destination alone where the source is
 * transparent. AddFunctions lists one routine for each supported pair of pixel depths. Each
 * routine defined here calls BeginBlit first and then works through the rows of the two
 * rectangles. Sources of 8 and 16 bits are matched against a key value, while 32-bit sources are
 * weighed by their alpha byte. Only the routines from 32 to 24 and from 32 to 32 bits act on the
 * path that BeginBlit answers.
 */
#include "pixels/transparent_mask_blit_type.h"

#include <cstring>

#include "pixels/blit_rows.h"
#include "pixels/normal_blit_type.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "pixels/span_kernels.h"

CTransparentMaskBlitType TransparentMaskBlitType;

namespace {}  // namespace

// Copies indexes without any colour lookup, so the colours hold only when both frames are shown
// with the same palette.
void MaskBlit8To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                  const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x) {
                         if (s[x] != kTransparentIndex)
                             d[x] = s[x];
                     }
                 });
}

void MaskBlit8To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x) {
                         // The index is tested before the lookup, so the palette entry of the
                         // transparent index never reaches the destination. The colours come from
                         // the shared Palette565, which is why this routine needs no colour table
                         // from the blit type.
                         if (s[x] != kTransparentIndex)
                             StorePixel16(d + 2 * x, Palette565[s[x]]);
                     }
                 });
}

void MaskBlit8To24(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    const std::uint8_t* colours = ColourTableBytes(blitType);
    // Without a colour table nothing is drawn and the destination stays as it was.
    if (!colours)
        return;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [colours](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x) {
                         // A table entry takes three bytes, so index 5 is read from bytes 15 to
                         // 17. Exactly three bytes are written too, because a fourth would spill
                         // into the next pixel, or past the row at its end.
                         if (s[x] != kTransparentIndex)
                             std::memcpy(d + 3 * x, colours + 3 * s[x], 3);
                     }
                 });
}

void MaskBlit8To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    const std::uint8_t* colours = ColourTableBytes(blitType);
    if (!colours)
        return;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [colours](std::uint8_t* d, const std::uint8_t* s, int width) {
                     SpanPal8To32Key(d, s, width, colours);
                 });
}

void MaskBlit16To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     for (int x = 0; x < width; ++x) {
                         const std::uint16_t pixel = LoadPixel16(s + 2 * x);
                         // The whole 16-bit value is the key, so a pixel of value 0 cannot be
                         // drawn as black, while the nearly black value 1 is.
                         if (pixel != kTransparent16)
                             StorePixel16(d + 2 * x, pixel);
                     }
                 });
}

void MaskBlit16To24(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    DrawBlitRows(source, sourceRect, destination, destinationRect, Span16To24Key);
}

void MaskBlit32To24(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    // The path is settled once for the whole rectangle, so the choice of row routine costs nothing
    // per pixel.
    const bool opaque = BeginBlit(blitType) == BlitPath::kOpaque;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 opaque ? SpanBlend32To24 : SpanBlend32To24Scaled);
}

void MaskBlit32To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    // The opaque path has a strength of its own because an alpha byte of 255 would still scale,
    // turning source alpha 200 into 199. With alpha byte 128, source alpha 200 gives e = 100, and
    // a channel going from 40 towards 168 becomes 40 + 128 * 50 / 128 = 90. Source alpha 6 gives e
    // = 3, and that pixel stays unchanged.
    const std::uint32_t strength =
        BeginBlit(blitType) == BlitPath::kOpaque ? kMaskOpaque : blitType.GetAlphaByte();
    const BlitRows rows = LocateBlitRows(source, sourceRect, destination, destinationRect);
    // The row kernel takes the whole rectangle in one call with a stride for each frame, so an
    // empty rectangle is turned away here first.
    if (rows.width > 0 && rows.height > 0)
        MaskBlendRows32(rows.destination, rows.destinationStride, rows.source, rows.sourceStride,
                        rows.width, rows.height, strength);
}

void MaskBlit32To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType& blitType) {
    BeginBlit(blitType);
    // Being a compile-time constant, the level can be used in the lambda below without a capture,
    // which keeps the lambda free of state.
    constexpr std::uint32_t kFullLevel = 255;
    DrawBlitRows(source, sourceRect, destination, destinationRect,
                 [](std::uint8_t* d, const std::uint8_t* s, int width) {
                     // The destination pixel is loaded again for each blend, since the result
                     // depends on what is already there.
                     for (int x = 0; x < width; ++x)
                         StorePixel16(d + 2 * x,
                                      Blend32To565(LoadPixel16(d + 2 * x), s + 4 * x, kFullLevel));
                 });
}

// An entry reads source bits, source storage, destination bits, destination storage, routine. An
// 8-bit destination is offered to 8-bit sources only. The routines for 24-bit sources are shared
// ones, as this mode defines no transparent value for that depth. A new depth pair needs an entry
// here as well as its routine.
void CTransparentMaskBlitType::AddFunctions() {
    const BlitFunctionEntry plain[] = {
        {8, 0, 8, 0, MaskBlit8To8},     {8, 0, 16, 0, MaskBlit8To16},
        {8, 0, 24, 0, MaskBlit8To24},   {8, 0, 32, 0, MaskBlit8To32},
        {16, 0, 16, 0, MaskBlit16To16}, {16, 0, 24, 0, MaskBlit16To24},
        {16, 0, 32, 0, Blit16To32},     {24, 0, 24, 0, Blit24To24},
        {24, 0, 32, 0, Blit24To32},     {32, 0, 24, 0, MaskBlit32To24},
        {32, 0, 32, 0, MaskBlit32To32}, {32, 0, 16, 0, MaskBlit32To16},
    };
    for (const BlitFunctionEntry& entry : plain)
        AddFunction(entry.sourceBits, entry.sourceStorage, entry.destinationBits,
                    entry.destinationStorage, entry.function);
}
