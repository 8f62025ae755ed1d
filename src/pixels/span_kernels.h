// The span kernel tables by pixel depth and kind, the blend formulas they share with the blit
// functions, and the direct span routines that blit functions call without a table. Tables are
// indexed by run length (span_kernel_table.h); copy tables come before their fill twins.
#pragma once

#include <cstdint>

#include "pixels/span_kernel_table.h"

// 8 bits. The lookup tables read LookupTableA or LookupTableB [first * 256 + second] and draw
// nothing while that table is empty.
extern const SpanKernelTable<SpanCopyKernel> SpanCopy8;
extern const SpanKernelTable<SpanFillKernel> SpanFill8;
extern const SpanKernelTable<SpanCopyKernel> SpanLookupA8;          // A[dst * 256 + src]
extern const SpanKernelTable<SpanFillKernel> SpanLookupFillA8;      // A[dst * 256 + value]
extern const SpanKernelTable<SpanCopyKernel> SpanLookupB8;          // B[dst * 256 + src]
extern const SpanKernelTable<SpanFillKernel> SpanLookupFillB8;      // B[dst * 256 + value]
extern const SpanKernelTable<SpanCopyKernel> SpanLookupSwapB8;      // B[src * 256 + dst]
extern const SpanKernelTable<SpanFillKernel> SpanLookupFillSwapB8;  // B[value * 256 + dst]
extern const SpanKernelTable<SpanCopyKernel> SpanLookupSwapA8;      // A[src * 256 + dst]
extern const SpanKernelTable<SpanFillKernel> SpanLookupFillSwapA8;  // A[value * 256 + dst]

// 16 bits, 5:6:5. "Global" blends by the alpha row's global alpha, "Scaled" by the pixel alpha
// scaled by it. The MMX family blends groups of four with Blend565MMX and the rest with
// Blend565; blit functions pick a family from the processor features.
extern const SpanKernelTable<SpanCopyKernel> SpanCopy16;
extern const SpanKernelTable<SpanFillKernel> SpanFill16;
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend16;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill16;
extern const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal16;
extern const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal16;
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled16;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled16;
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend16MMX;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill16MMX;
extern const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal16MMX;
extern const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal16MMX;
// Its groups scale by (alpha * global) >> 8, its last pixels through the alpha row.
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled16MMX;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled16MMX;

// 24 bits, blue, green, red.
extern const SpanKernelTable<SpanCopyKernel> SpanCopy24;
extern const SpanKernelTable<SpanFillKernel> SpanFill24;
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend24;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill24;
extern const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal24;
extern const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal24;
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled24;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled24;

// Conversions between depths; the loop kernel in every entry.
extern const SpanKernelTable<SpanCopyKernel> SpanCopy8To16;  // Palette565[src]
extern const SpanKernelTable<SpanFillKernel> SpanFill8To16;
extern const SpanKernelTable<SpanCopyKernel> SpanCopy16To32;  // expanded, alpha 255
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanCopy16To32Alpha;
extern const SpanKernelTable<SpanFillKernel> SpanFill16To32;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanFill16To32Alpha;
extern const SpanKernelTable<SpanCopyKernel> SpanCopy16To24;            // expanded blue, green, red
extern const SpanKernelTable<SpanCopyAlphaKernel> SpanCopy16To24Alpha;  // alpha not used
extern const SpanKernelTable<SpanFillKernel> SpanFill16To24;
extern const SpanKernelTable<SpanFillAlphaKernel> SpanFill16To24Alpha;

// Fills reach the tables with any count: the entries from 17 on take it from their argument, so
// SpanBlendFill16[63] blends a whole row of a translucent 16-bit fill.

// Blend formulas; a is 0..255.
// Per 5:6:5 field d + floor((s - d) * (a >> 3) / 32), green by (a >> 2) / 64. With a = 255 the
// result stops short of the source.
std::uint16_t Blend565(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha);
// The rounded form of the grouped kernels; with a = 255 it gives the source exactly.
std::uint16_t Blend565MMX(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha);
inline std::uint16_t BlendRGB16Weighted(std::uint32_t destination, std::uint32_t colour,
                                        std::uint32_t weight) {
    return Blend565(destination, colour, weight);
}
// Per byte d + trunc((s - d) * a / 256), and d + trunc(((s - d) * a + 255) / 256).
std::uint8_t Blend24(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha);
std::uint8_t Blend24Up(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha);
// Blends the three bytes at destination toward a colour (bytes 0, 1, 2 blue, green, red).
void BlendRGB24Weighted(std::uint8_t* destination, std::uint32_t colour, std::uint32_t weight);

// Direct span routines; counts of at least 1.
// Index 0 leaves the pixel; else the palette triplet and alpha 255.
void SpanPal8To32Key(std::uint8_t* destination, const std::uint8_t* source, int count,
                     const std::uint8_t* blueGreenRed);
// Expanded 5:6:5 with alpha 255; 0 is converted like any other value.
void Span16To32(std::uint8_t* destination, const std::uint8_t* source, int count);
// 0 leaves the pixel; else expanded blue, green, red.
void Span16To24Key(std::uint8_t* destination, const std::uint8_t* source, int count);
// Source alpha >= 253 copies blue, green, red; 0 leaves the pixel; else Blend24Up by it.
void SpanBlend32To24(std::uint8_t* destination, const std::uint8_t* source, int count);
// Source alpha <= 5 leaves the pixel; else the alpha scaled through the alpha row: above 250
// copies, else Blend24Up by it.
void SpanBlend32To24Scaled(std::uint8_t* destination, const std::uint8_t* source, int count);
// Scaled source alpha below 4 leaves the pixel; from 252 the whole source word; else each colour
// byte d + floor((s - d) a / 256) and the alpha byte 0.
void SpanBlend32Scaled(std::uint8_t* destination, const std::uint8_t* source, int count);
// Tinted by CurrentBlitColor: a = (source alpha * tint alpha) >> 8, t = (s * tint) >> 8.
// a < 4 leaves the pixel; from 252 writes t with a fourth byte 0; else d + floor((t - d) a / 256)
// with the alpha byte kept.
void SpanTint32(std::uint8_t* destination, const std::uint8_t* source, int count);
// As SpanTint32 but adds: each colour byte SaturationTable[d + ((t * a) >> 8)].
void SpanAddTint32(std::uint8_t* destination, const std::uint8_t* source, int count);
// A 5:6:5 pixel blended toward a 32-bit colour (bytes blue, green, red, alpha) by its alpha
// times level / 256, rounding up, and packed again with MakeRGB16.
std::uint16_t Blend32To565(std::uint32_t pixel, const std::uint8_t* colour, std::uint32_t level);
