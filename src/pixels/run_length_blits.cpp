/*
 * Draws run-coded frames of 8, 16 and 24 bits onto plain pixel rows. A blit function chooses a
 * value layout and a set of kernels, a frame routine walks the rows of each block through
 * ForEachRunRow, and DrawRow decodes one row with a RunCursor. Decoding deals only in positions
 * and lengths; each visible stretch, at most 63 pixels, goes to a kernel picked from a table by
 * its length, and that kernel does all the colour work. For 16- and 24-bit sources BeginBlit runs
 * before the first row and decides between the plain and the globally blended kernels. The two
 * functions at the end register the blits by source depth, storage and destination depth.
 */
#include "pixels/run_length_blits.h"

#include <algorithm>
#include <type_traits>

#include "pixels/blit_rows.h"
#include "pixels/cpu_features.h"
#include "pixels/pixel_tables.h"
#include "pixels/span_kernels.h"

namespace {

// The skip bit is tested first, because bit 6 belongs to the length in a skip run: 0xC5 skips 69
// pixels and is no literal. Otherwise 0x43 copies three values and 0x03 repeats one value three
// times.
constexpr uint8_t kSkipBit = 0x80;
constexpr uint8_t kSkipLength = 0x7f;
constexpr uint8_t kLiteralBit = 0x40;
constexpr uint8_t kRunLength = 0x3f;

// Builds the value byte by byte, lowest first, so it may start at any address: the bytes 34 12
// give 0x1234. A 3-byte value leaves the top byte zero.
uint32_t ReadValue(const uint8_t* data, int valueBytes) {
    uint32_t value = 0;
    for (int i = 0; i < valueBytes; ++i)
        value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return value;
}

// The position in a row's runs: the values and, for translucent rows, the alpha bytes.
struct RunCursor {
    // The next unread byte. It is a run byte between runs and the first value of the run once
    // NextRunByte has been called.
    const uint8_t* data;
    const uint8_t* alpha;  // null for opaque rows
    int valueBytes;

    uint8_t NextRunByte() { return *data++; }
    // Here n counts stored values, not pixels: a literal run passes its pixel count, a fill run
    // passes 1 whatever its length. With 2-byte values n = 5 moves data by 10 and alpha by 5,
    // which keeps the two streams in step.
    void SkipValues(int n) {
        data += n * valueBytes;
        if (alpha)
            alpha += n;
    }
};

// Draws m pixels of a run at the destination; literal runs take the cursor's values (which the
// caller then steps past), fills the one value.
template <class Kernels>
void DrawRun(const Kernels& kernels, uint8_t* at, const RunCursor& cursor, bool literal, int m) {
    // The two kernel sets take different arguments, so the choice is made at compile time and only
    // the matching calls are instantiated.
    if constexpr (std::is_same_v<Kernels, RunKernels>) {
        // The tables are indexed by m, which comes from a 6-bit length and so lies between 0 and
        // 63. The cursor is const here: the caller must step past the values afterwards.
        if (literal)
            kernels.copy[m](at, cursor.data, m);
        else
            kernels.fill[m](at, ReadValue(cursor.data, cursor.valueBytes), m);
    } else {
        // A literal run reads one alpha byte per pixel, while a fill run reads a single one for
        // its whole length. The alpha pointer is followed without a test, so it must not be null
        // on this path.
        if (literal)
            kernels.copy[m](at, cursor.data, cursor.alpha, m);
        else
            kernels.fill[m](at, ReadValue(cursor.data, cursor.valueBytes), *cursor.alpha, m);
    }
}

// Draws each run whole, with no test against either edge. This relies on the row's runs adding up
// exactly to the frame's width; a longer last run would write past the right edge. The cursor is a
// copy, so every row starts from its own position.
template <class Kernels>
void DrawRowFullWidth(RunCursor cursor, const IRect& sourceRect, uint8_t* destinationRow,
                      const IRect& destinationRect, int destinationBytes, const Kernels& kernels) {
    // The column where source column 0 lands. ClippingFor chooses this path only when the source
    // left is 0, so x then starts at the destination's left.
    int x = destinationRect.left - sourceRect.left;
    while (x < destinationRect.right) {
        const uint8_t run = cursor.NextRunByte();
        // Skipped pixels store no values, so only x moves and the destination keeps what it had.
        if (run & kSkipBit) {
            x += run & kSkipLength;
            continue;
        }
        const int n = run & kRunLength;
        const bool literal = (run & kLiteralBit) != 0;
        DrawRun(kernels, destinationRow + x * destinationBytes, cursor, literal, n);
        // A fill run has one stored value however long it is; stepping by n would take later
        // values for run bytes.
        cursor.SkipValues(literal ? n : 1);
        x += n;
    }
}

// Decodes from source column 0 even when drawing starts further right, since runs can only be
// found by reading the ones before them. Values of hidden pixels are stepped over, not drawn.
template <class Kernels>
void DrawRowClipped(RunCursor cursor, const IRect& sourceRect, uint8_t* destinationRow,
                    const IRect& destinationRect, int destinationBytes, const Kernels& kernels) {
    const int left = destinationRect.left;
    const int right = destinationRect.right;
    // May lie left of the visible part, or below zero. With destination left 10 and source left 4,
    // x starts at 6 and the first four columns are hidden.
    int x = left - sourceRect.left;
    while (x < right) {
        const uint8_t run = cursor.NextRunByte();
        if (run & kSkipBit) {
            x += run & kSkipLength;
            continue;
        }
        int n = run & kRunLength;
        const bool literal = (run & kLiteralBit) != 0;
        if (x < left) {
            // The run ends before the left edge, so all its values are passed at once. A run
            // ending exactly at the edge falls through instead and is cut to n = 0 below.
            if (x + n < left) {
                x += n;
                cursor.SkipValues(literal ? n : 1);
                continue;
            }
            // Drops the hidden head of a run. With left 10, x 6 and n 7, cut is 4: x becomes 10,
            // three pixels remain, and a literal run also steps past four values. A fill run keeps
            // its value, which the visible part still needs.
            const int cut = std::min(left - x, n);
            x += cut;
            n -= cut;
            if (literal)
                cursor.SkipValues(cut);
        }
        if (n > 0) {
            // Cuts the run at the right edge: x 10, n 7 and right 14 draw four pixels. The values
            // of the cut tail are not stepped past, which does no harm because x has reached right
            // and the loop ends.
            const int end = std::min(x + n, right);
            const int m = end - x;
            DrawRun(kernels, destinationRow + x * destinationBytes, cursor, literal, m);
            x = end;
            if (literal)
                cursor.SkipValues(m);
        }
        // The single value of a fill run is passed only here, after any drawing. It happens even
        // when the left cut left nothing to draw, otherwise the next read would take that value
        // for a run byte.
        if (!literal)
            cursor.SkipValues(1);
    }
}

// The single entry to both decoders, for opaque and translucent rows alike.
template <class Kernels>
void DrawRow(RunCursor cursor, const IRect& sourceRect, uint8_t* destinationRow,
             const IRect& destinationRect, int destinationBytes, const Kernels& kernels,
             RunClipping clipping) {
    // The clipped path needs right to be no less than left. With left 10, right 8 and a run of 7
    // from x 6, the cuts would give m = -2 and index a kernel table below its start.
    if (destinationRect.IsEmpty())
        return;
    if (clipping == RunClipping::kFullWidth)
        DrawRowFullWidth(cursor, sourceRect, destinationRow, destinationRect, destinationBytes,
                         kernels);
    else
        DrawRowClipped(cursor, sourceRect, destinationRow, destinationRect, destinationBytes,
                       kernels);
}

// Calls draw(source row of the block, alpha row of the alpha block or null, destination row)
// for each row of the rectangle.
template <class Draw>
void ForEachRunRow(const CFramePixels& destination, const IRect& sourceRect,
                   const IRect& destinationRect, const uint8_t* block, const uint32_t* rowTable,
                   const uint8_t* alphaBlock, const uint32_t* alphaRowTable, Draw&& draw) {
    // A block without data or row table draws nothing, so callers may pass absent blocks. An alpha
    // block, when given, needs its row table too, as that one is not tested here.
    if (!block || !rowTable || destinationRect.IsEmpty())
        return;
    // The destination's row table is read only for the top row; later rows are reached by adding
    // this step.
    const int64_t step = destination.RowBytes();
    // The destination's table counts pixels, hence the factor of bytes per pixel, while the run
    // blocks' tables used below hold byte offsets. Widening to 64 bits before multiplying keeps
    // large offsets from wrapping.
    uint8_t* destinationRow = destination.GetPixels() +
                              static_cast<int64_t>(destination.GetRowTable()[destinationRect.top]) *
                                  destination.GetBytesPerPixel();
    // The destination's height alone sets the number of rows. The source bottom is not read, so
    // the source must have that many rows from its top on.
    for (int32_t i = 0; i < destinationRect.Height(); ++i) {
        const int32_t y = sourceRect.top + i;
        draw(block + rowTable[y], alphaBlock ? alphaBlock + alphaRowTable[y] : nullptr,
             destinationRow);
        destinationRow += step;
    }
}

// The layers of a layered 8-bit frame, most opaque first.
constexpr FrameBlock kLayersByOpacity[kRunLayerPasses] = {FrameBlock::Pixels, FrameBlock::Fifth,
                                                          FrameBlock::Fourth, FrameBlock::Third,
                                                          FrameBlock::Second};

// The first block is reached through the frame's own pixel accessor, the others by block name.
// BlockRowTable makes the same split, so data and offsets stay paired.
const uint8_t* BlockData(const CFramePixels& frame, FrameBlock block) {
    return block == FrameBlock::Pixels ? frame.GetPixels() : frame.GetBlockData(block);
}

const uint32_t* BlockRowTable(const CFramePixels& frame, FrameBlock block) {
    return block == FrameBlock::Pixels ? frame.GetRowTable() : frame.GetBlockRowTable(block);
}

// 24-bit runs into a 32-bit destination: the 24-bit kernels' work on blue, green and red, the
// fourth byte left alone.
namespace into32 {

// A destination pixel advances by four bytes but only the first three are written.
constexpr int kPixel = 4;
constexpr int kValue = 3;

// Entry 255 is what the current row makes of a fully opaque pixel, which is the alpha that opaque
// runs need. It is read for each pixel drawn, so the row must be set before the kernels run.
uint32_t GlobalAlpha() {
    return CurrentAlphaRow[255];
}

void BlendBytes(uint8_t* d, const uint8_t* s, uint32_t alpha) {
    for (int k = 0; k < kValue; ++k)
        d[k] = Blend24(d[k], s[k], alpha);
}

// Takes the value's bytes lowest first, the order in which ReadValue packed them: 0x112233 blends
// 0x33 into d[0], 0x22 into d[1] and 0x11 into d[2].
void BlendValue(uint8_t* d, uint32_t value, uint32_t alpha) {
    for (int k = 0; k < kValue; ++k)
        d[k] = Blend24(d[k], (value >> (8 * k)) & 0xff, alpha);
}

// This and the types below each describe one pixel's work, which the table templates turn into
// kernels for whole stretches. Copy forms read the source bytes; fill forms get the value already
// unpacked and so declare no source size.
struct Copy {
    static constexpr int kDestinationBytes = kPixel;
    static constexpr int kSourceBytes = kValue;
    static void Pixel(uint8_t* d, const uint8_t* s) { std::copy_n(s, kValue, d); }
};
struct Fill {
    static constexpr int kDestinationBytes = kPixel;
    static void Pixel(uint8_t* d, uint32_t value) {
        for (int k = 0; k < kValue; ++k)
            d[k] = static_cast<uint8_t>(value >> (8 * k));
    }
};
// Weighs by the pixel's own alpha byte, unscaled; used for translucent runs on the opaque path.
struct Blend {
    static constexpr int kDestinationBytes = kPixel;
    static constexpr int kSourceBytes = kValue;
    static void Pixel(uint8_t* d, const uint8_t* s, uint8_t alpha) { BlendBytes(d, s, alpha); }
};
struct BlendFill {
    static constexpr int kDestinationBytes = kPixel;
    static void Pixel(uint8_t* d, uint32_t value, uint32_t alpha) { BlendValue(d, value, alpha); }
};
// For opaque runs on the blended path: they carry no alpha bytes, so one weight serves every
// pixel.
struct BlendGlobal {
    static constexpr int kDestinationBytes = kPixel;
    static constexpr int kSourceBytes = kValue;
    static void Pixel(uint8_t* d, const uint8_t* s) { BlendBytes(d, s, GlobalAlpha()); }
};
struct BlendFillGlobal {
    static constexpr int kDestinationBytes = kPixel;
    static void Pixel(uint8_t* d, uint32_t value) { BlendValue(d, value, GlobalAlpha()); }
};
// For translucent runs on the blended path: the pixel's alpha goes through the current row first,
// which joins it with the global alpha.
struct BlendScaled {
    static constexpr int kDestinationBytes = kPixel;
    static constexpr int kSourceBytes = kValue;
    static void Pixel(uint8_t* d, const uint8_t* s, uint8_t alpha) {
        BlendBytes(d, s, CurrentAlphaRow[alpha]);
    }
};
struct BlendFillScaled {
    static constexpr int kDestinationBytes = kPixel;
    static void Pixel(uint8_t* d, uint32_t value, uint32_t alpha) {
        BlendValue(d, value, CurrentAlphaRow[alpha]);
    }
};

// constinit makes the compiler reject a table that would need work at start-up, so the tables are
// ready before any dynamic initialisation uses them.
constinit const SpanKernelTable<SpanCopyKernel> SpanCopy24To32 = MakeSpanTable<CopyKernels<Copy>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill24To32 = MakeSpanTable<FillKernels<Fill>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend24To32 =
    MakeSpanTable<CopyAlphaKernels<Blend>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill24To32 =
    MakeSpanTable<FillAlphaKernels<BlendFill>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal24To32 =
    MakeSpanTable<CopyKernels<BlendGlobal>>();
constinit const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal24To32 =
    MakeSpanTable<FillKernels<BlendFillGlobal>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled24To32 =
    MakeSpanTable<CopyAlphaKernels<BlendScaled>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled24To32 =
    MakeSpanTable<FillAlphaKernels<BlendFillScaled>>();

}  // namespace into32

// The kernels of a 16- or 24-bit run-coded blit for its two paths.
struct RunBlitKernels {
    // Both members hold references to kernel tables, not copies, so the tables must outlive them.
    RunKernels opaque;
    RunAlphaKernels translucent;
};

void DrawWithPath(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                  const IRect& destinationRect, const CBlitType& blitType, RunRowLayout layout,
                  const RunBlitKernels& atOpaque, const RunBlitKernels& atAlpha) {
    // BeginBlit must run exactly here, once per blit and ahead of all drawing; its answer holds
    // for every row of the frame.
    const RunBlitKernels& kernels = BeginBlit(blitType) == BlitPath::kOpaque ? atOpaque : atAlpha;
    DrawRunCodedFrame(source, sourceRect, destination, destinationRect, layout, kernels.opaque,
                      kernels.translucent);
}

// Each pair is the bytes of a stored value, then the bytes of a destination pixel.
constexpr RunRowLayout k16To16{2, 2};
constexpr RunRowLayout k16To24{2, 3};
constexpr RunRowLayout k16To32{2, 4};
constexpr RunRowLayout k24To24{3, 3};
constexpr RunRowLayout k24To32{3, 4};

// The opaque set copies opaque runs and blends translucent ones by their own alpha. The alpha set
// blends opaque runs by the global alpha and translucent ones by the scaled alpha. The other pairs
// below follow the same scheme.
const RunBlitKernels k16Opaque{{SpanCopy16, SpanFill16}, {SpanBlend16, SpanBlendFill16}};
const RunBlitKernels k16Alpha{{SpanBlendGlobal16, SpanBlendFillGlobal16},
                              {SpanBlendScaled16, SpanBlendFillScaled16}};
// Only the blends have MMX forms; copying and filling share the plain tables.
const RunBlitKernels k16OpaqueMMX{{SpanCopy16, SpanFill16}, {SpanBlend16MMX, SpanBlendFill16MMX}};
const RunBlitKernels k16AlphaMMX{{SpanBlendGlobal16MMX, SpanBlendFillGlobal16MMX},
                                 {SpanBlendScaled16MMX, SpanBlendFillScaled16MMX}};
const RunBlitKernels k24Opaque{{SpanCopy24, SpanFill24}, {SpanBlend24, SpanBlendFill24}};
const RunBlitKernels k24Alpha{{SpanBlendGlobal24, SpanBlendFillGlobal24},
                              {SpanBlendScaled24, SpanBlendFillScaled24}};
const RunBlitKernels k24To32Opaque{{into32::SpanCopy24To32, into32::SpanFill24To32},
                                   {into32::SpanBlend24To32, into32::SpanBlendFill24To32}};
const RunBlitKernels k24To32Alpha{
    {into32::SpanBlendGlobal24To32, into32::SpanBlendFillGlobal24To32},
    {into32::SpanBlendScaled24To32, into32::SpanBlendFillScaled24To32}};
// One set serves both paths, so the answer of BeginBlit does not change which kernels draw.
const RunBlitKernels k16To32Kernels{{SpanCopy16To32, SpanFill16To32},
                                    {SpanCopy16To32Alpha, SpanFill16To32Alpha}};
const RunBlitKernels k16To24Kernels{{SpanCopy16To24, SpanFill16To24},
                                    {SpanCopy16To24Alpha, SpanFill16To24Alpha}};

// The first pass stores indices as they are; the later ones go through lookup tables, A and B,
// then B and A again with their roles swapped.
const RunKernels kPass1{SpanCopy8, SpanFill8};
const RunKernels kPass2{SpanLookupA8, SpanLookupFillA8};
const RunKernels kPass3{SpanLookupB8, SpanLookupFillB8};
const RunKernels kPass4{SpanLookupSwapB8, SpanLookupFillSwapB8};
const RunKernels kPass5{SpanLookupSwapA8, SpanLookupFillSwapA8};
const RunKernels k8To16{SpanCopy8To16, SpanFill8To16};

}  // namespace

// The null alpha pointer tells the cursor to move values only.
void DrawRunRow(const uint8_t* row, const IRect& sourceRect, uint8_t* destinationRow,
                const IRect& destinationRect, RunRowLayout layout, const RunKernels& kernels,
                RunClipping clipping) {
    DrawRow(RunCursor{row, nullptr, layout.valueBytes}, sourceRect, destinationRow, destinationRect,
            layout.destinationBytes, kernels, clipping);
}

// Here alpha must point at the row's first alpha byte, since the kernels read it unconditionally.
void DrawRunAlphaRow(const uint8_t* row, const uint8_t* alpha, const IRect& sourceRect,
                     uint8_t* destinationRow, const IRect& destinationRect, RunRowLayout layout,
                     const RunAlphaKernels& kernels, RunClipping clipping) {
    DrawRow(RunCursor{row, alpha, layout.valueBytes}, sourceRect, destinationRow, destinationRect,
            layout.destinationBytes, kernels, clipping);
}

// Only the columns matter, as rows are chosen separately. For a frame 64 wide, columns 0 to 64 are
// full width and 0 to 63 are clipped. The destination's width is not compared, so it must equal
// the source rectangle's.
RunClipping ClippingFor(const CFramePixels& source, const IRect& sourceRect) {
    const bool fullWidth =
        sourceRect.left == 0 && sourceRect.right == static_cast<int32_t>(source.GetWidth());
    return fullWidth ? RunClipping::kFullWidth : RunClipping::kClipped;
}

// Opaque runs go first, so that translucent ones blend over the finished opaque pixels.
void DrawRunCodedFrame(const CFramePixels& source, const IRect& sourceRect,
                       CFramePixels& destination, const IRect& destinationRect, RunRowLayout layout,
                       const RunKernels& opaque, const RunAlphaKernels& translucent) {
    const RunClipping clipping = ClippingFor(source, sourceRect);
    ForEachRunRow(
        destination, sourceRect, destinationRect, source.GetPixels(), source.GetRowTable(), nullptr,
        nullptr, [&](const uint8_t* row, const uint8_t*, uint8_t* destinationRow) {
            DrawRunRow(row, sourceRect, destinationRow, destinationRect, layout, opaque, clipping);
        });
    // Translucent runs need their alpha bytes; without them the pass is skipped.
    const uint8_t* alphaBlock = source.GetBlockData(FrameBlock::Fourth);
    const uint32_t* alphaRowTable = source.GetBlockRowTable(FrameBlock::Fourth);
    // ForEachRunRow would accept a null alpha block and pass on a null row, which the translucent
    // kernels would then read through.
    if (!alphaBlock || !alphaRowTable)
        return;
    // Values and alpha bytes lie in separate blocks with separate row tables; both are looked up
    // with the same row number.
    ForEachRunRow(destination, sourceRect, destinationRect, source.GetBlockData(FrameBlock::Fifth),
                  source.GetBlockRowTable(FrameBlock::Fifth), alphaBlock, alphaRowTable,
                  [&](const uint8_t* row, const uint8_t* alpha, uint8_t* destinationRow) {
                      DrawRunAlphaRow(row, alpha, sourceRect, destinationRow, destinationRect,
                                      layout, translucent, clipping);
                  });
}

// The blend level shifts the layers towards the later passes. At level 2 the three most opaque
// layers go through the third, fourth and fifth passes and the two faintest are dropped. Level 0
// draws all five, and level 5 or more draws none.
void DrawLayeredFrame(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect, uint32_t blendLevel,
                      int destinationBytes,
                      const std::array<const RunKernels*, kRunLayerPasses>& passes) {
    const RunClipping clipping = ClippingFor(source, sourceRect);
    const RunRowLayout layout{1, destinationBytes};
    for (uint32_t pass = blendLevel; pass < kRunLayerPasses; ++pass) {
        // Layers count from the most opaque whatever the starting pass, so the faintest are the
        // first to go.
        const FrameBlock layer = kLayersByOpacity[pass - blendLevel];
        // Entries below the blend level are never followed; the rest must not be null.
        const RunKernels& kernels = *passes[pass];
        ForEachRunRow(destination, sourceRect, destinationRect, BlockData(source, layer),
                      BlockRowTable(source, layer), nullptr, nullptr,
                      [&](const uint8_t* row, const uint8_t*, uint8_t* destinationRow) {
                          DrawRunRow(row, sourceRect, destinationRow, destinationRect, layout,
                                     kernels, clipping);
                      });
    }
}

void BlitRle8To8(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                 const IRect& destinationRect, const CBlitType& blitType) {
    DrawLayeredFrame(source, sourceRect, destination, destinationRect, blitType.GetBlendLevel(), 1,
                     {&kPass1, &kPass2, &kPass3, &kPass4, &kPass5});
}

// Every pass uses the same kernels, so the blend level only sets how many layers appear: level 3
// draws the two most opaque.
void BlitRle8To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                  const IRect& destinationRect, const CBlitType& blitType) {
    DrawLayeredFrame(source, sourceRect, destination, destinationRect, blitType.GetBlendLevel(), 2,
                     {&k8To16, &k8To16, &k8To16, &k8To16, &k8To16});
}

void BlitRle16To16(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k16To16, k16Opaque,
                 k16Alpha);
}

void BlitRle16To16MMX(const CFramePixels& source, const IRect& sourceRect,
                      CFramePixels& destination, const IRect& destinationRect,
                      const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k16To16, k16OpaqueMMX,
                 k16AlphaMMX);
}

void BlitRle16To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k16To32,
                 k16To32Kernels, k16To32Kernels);
}

void NormalBlitRle16To24(const CFramePixels& source, const IRect& sourceRect,
                         CFramePixels& destination, const IRect& destinationRect,
                         const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k16To24,
                 k16To24Kernels, k16To24Kernels);
}

void MaskBlitRle24To24(const CFramePixels& source, const IRect& sourceRect,
                       CFramePixels& destination, const IRect& destinationRect,
                       const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k24To24, k24Opaque,
                 k24Alpha);
}

void MaskBlitRle24To32(const CFramePixels& source, const IRect& sourceRect,
                       CFramePixels& destination, const IRect& destinationRect,
                       const CBlitType& blitType) {
    DrawWithPath(source, sourceRect, destination, destinationRect, blitType, k24To32, k24To32Opaque,
                 k24To32Alpha);
}

// The MMX choice is made once, at registration, and costs nothing per blit.
void AddNormalRunLengthFunctions(CBlitType& normal) {
    const bool mmx = GetCpuFeatures().HasMMX();
    normal.AddFunction(8, kPixelStorageRunCoded8, 8, 0, BlitRle8To8);
    normal.AddFunction(8, kPixelStorageRunCoded8, 16, 0, BlitRle8To16);
    normal.AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, mmx ? BlitRle16To16MMX : BlitRle16To16);
    normal.AddFunction(16, kPixelStorageRunCodedRgb, 24, 0, NormalBlitRle16To24);
    normal.AddFunction(16, kPixelStorageRunCodedRgb, 32, 0, BlitRle16To32);
}

// Unlike the normal type, this one takes 24-bit run-coded sources and has no entry from 16 to 24
// bits. The 8-bit functions and the 16-bit ones it does list are the same in both.
void AddMaskRunLengthFunctions(CBlitType& mask) {
    const bool mmx = GetCpuFeatures().HasMMX();
    mask.AddFunction(8, kPixelStorageRunCoded8, 8, 0, BlitRle8To8);
    mask.AddFunction(8, kPixelStorageRunCoded8, 16, 0, BlitRle8To16);
    mask.AddFunction(16, kPixelStorageRunCodedRgb, 16, 0, mmx ? BlitRle16To16MMX : BlitRle16To16);
    mask.AddFunction(16, kPixelStorageRunCodedRgb, 32, 0, BlitRle16To32);
    mask.AddFunction(24, kPixelStorageRunCodedRgb, 24, 0, MaskBlitRle24To24);
    mask.AddFunction(24, kPixelStorageRunCodedRgb, 32, 0, MaskBlitRle24To32);
}
