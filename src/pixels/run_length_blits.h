#pragma once

// Drawing of run-coded frames. Each row is a string of runs opened by a run byte: bit 7 set skips
// (b & 0x7f) pixels; otherwise bit 6 set copies the n = b & 0x3f values that follow and bit 6
// clear repeats the one value that follows n times. Values are packed unaligned: 1 byte (an
// index), 2 (a little-endian 5:6:5 word) or 3 (blue, green, red). Rows end when they cover the
// frame's width. Layered 8-bit frames keep up to five layers of falling opacity in blocks 1, 5,
// 4, 3 and 2; 16- and 24-bit frames keep opaque runs in block 1, translucent runs in block 5 and
// their alpha bytes (one per literal pixel, one per fill run) in block 4.

#include <array>
#include <cstdint>

#include "pixels/blit_type.h"
#include "pixels/span_kernel_table.h"

// The kernels that draw one row's runs: the copy table for literal runs, the fill table for
// repeated ones.
struct RunKernels {
    const SpanKernelTable<SpanCopyKernel>& copy;
    const SpanKernelTable<SpanFillKernel>& fill;
};
struct RunAlphaKernels {
    const SpanKernelTable<SpanCopyAlphaKernel>& copy;
    const SpanKernelTable<SpanFillAlphaKernel>& fill;
};

// How a row's values and the destination's pixels are laid out.
struct RunRowLayout {
    int valueBytes = 1;        // 1, 2 or 3
    int destinationBytes = 1;  // 1, 2, 3 or 4
};

enum class RunClipping : uint32_t {
    kFullWidth,  // the source rectangle spans the frame: no clipping tests
    kClipped,
};

// Draws one row; destinationRow addresses the destination's column 0 of the row. Source column
// 0 lands at destination left - source left; only destination left and right clip.
void DrawRunRow(const uint8_t* row, const IRect& sourceRect, uint8_t* destinationRow,
                const IRect& destinationRect, RunRowLayout layout, const RunKernels& kernels,
                RunClipping clipping);
// The same for a translucent row, whose alpha bytes move alongside its values.
void DrawRunAlphaRow(const uint8_t* row, const uint8_t* alpha, const IRect& sourceRect,
                     uint8_t* destinationRow, const IRect& destinationRect, RunRowLayout layout,
                     const RunAlphaKernels& kernels, RunClipping clipping);

// Full width when the source rectangle runs from column 0 to the frame's width.
RunClipping ClippingFor(const CFramePixels& source, const IRect& sourceRect);

// The blit functions of run-coded sources.
// Layered 8 bits: the blend level keeps the most opaque layers; into 8 bits each pass blends
// through its lookup table, into 16 bits every kept layer is drawn opaque.
void BlitRle8To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
void BlitRle8To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
// 16 bits: opaque runs copied (blended by the global alpha below 1.0), translucent runs blended
// by their alpha bytes (scaled by the global alpha below 1.0).
void BlitRle16To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
void BlitRle16To16MMX(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
// 16 into 32 bits: the frame as a picture with per-pixel alpha, 255 for opaque runs.
void BlitRle16To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
// 16 into 24 bits: every run converted; translucent pixels come out opaque.
void NormalBlitRle16To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                         const CBlitType&);
// 24 bits into 24 or 32 (whose fourth byte is left alone), as BlitRle16To16 blends.
void MaskBlitRle24To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                       const CBlitType&);
void MaskBlitRle24To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                       const CBlitType&);

// The passes that every run-coded blit makes, for the blend modes to draw with kernels of their
// own. A 16- or 24-bit frame: the opaque runs of block 1, then the translucent runs of block 5
// with the alpha bytes of block 4; a block without data is skipped.
void DrawRunCodedFrame(const CFramePixels& source, const IRect& sourceRect,
                       CFramePixels& destination, const IRect& destinationRect, RunRowLayout layout,
                       const RunKernels& opaque, const RunAlphaKernels& translucent);
// A layered 8-bit frame: blend level L (0 opaque .. 5 invisible) leaves passes 1 to L empty and
// gives the layers, most opaque first, to the remaining passes, which run in order.
constexpr int kRunLayerPasses = 5;
void DrawLayeredFrame(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect, uint32_t blendLevel,
                      int destinationBytes,
                      const std::array<const RunKernels*, kRunLayerPasses>& passes);

// The run-coded rows of "Normal" and of "Transparent Mask", added to each after its plain rows;
// the 16-bit blends take their MMX form when the processor features say so.
void AddNormalRunLengthFunctions(CBlitType& normal);
void AddMaskRunLengthFunctions(CBlitType& mask);
