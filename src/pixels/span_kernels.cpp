/*
 * Draws runs of pixels: copies, fills, table lookups, alpha blends, tints and depth conversions.
 * Small structs state what happens to one pixel, a group of four or a whole run; the kernel
 * templates wrap them, and the tables hold the resulting kernels by run length. The direct
 * routines in the second half loop over the run themselves and share the blend formulas. Weights,
 * tint and lookup data come from shared state (CurrentAlphaRow, CurrentBlitColor, LookupTableA and
 * LookupTableB) that is read while drawing, so it must be set before a span is drawn.
 */
#include "pixels/span_kernels.h"

#include <cstring>

#include "pixels/blit_state.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"

// ---- Blend formulas

std::uint16_t Blend565(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha) {
    // The alpha is cut to each field's own width, 0..31 for red and blue and 0..63 for green, yet
    // divided by 32 and 64. At alpha 255 a rising field therefore ends one step short (0 toward
    // 31: 31 * 31 >> 5 = 30), while a falling one arrives (31 toward 0: -961 >> 5 = -31).
    const int a5 = static_cast<int>(alpha >> 3);
    const int a6 = static_cast<int>(alpha >> 2);
    const int dr = static_cast<int>(destination >> 11) & 31;
    const int dg = static_cast<int>(destination >> 5) & 63;
    const int db = static_cast<int>(destination) & 31;
    const int sr = static_cast<int>(source >> 11) & 31;
    const int sg = static_cast<int>(source >> 5) & 63;
    const int sb = static_cast<int>(source) & 31;
    // The shifts of negative products round toward minus infinity.
    const int r = dr + (((sr - dr) * a5) >> 5);
    const int g = dg + (((sg - dg) * a6) >> 6);
    const int b = db + (((sb - db) * a5) >> 5);
    // No clamp is needed: each field lies between its destination and source values, so it cannot
    // spill into its neighbour.
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Weighs source and destination by a and its complement, which needs alpha at most 255: beyond
// that the unsigned complements wrap.
std::uint16_t Blend565MMX(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha) {
    const std::uint32_t a5 = alpha >> 3;
    const std::uint32_t a6 = alpha >> 2;
    auto five = [a5](std::uint32_t s, std::uint32_t d) {
        // Adding 16 and folding u >> 5 back in divides by 31 with rounding. For s = 31, d = 0 and
        // alpha 128, a5 is 16, u is 512 and the result 16, where Blend565 gives 15.
        const std::uint32_t u = s * a5 + d * (31 - a5) + 16;
        return (u + (u >> 5)) >> 5;
    };
    const std::uint32_t sg = (source >> 5) & 63;
    const std::uint32_t dg = (destination >> 5) & 63;
    // The same rounded division, here by 63, with the sum scaled by 16 first. The largest total is
    // 64016 + 1000 = 65016, which shifts down to 63.
    const std::uint32_t s6 = 16 * (sg * a6 + dg * (63 - a6)) + 512;
    const std::uint32_t g = (s6 + (s6 >> 6)) >> 10;
    const std::uint32_t r = five((source >> 11) & 31, (destination >> 11) & 31);
    const std::uint32_t b = five(source & 31, destination & 31);
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Only the low byte of each colour counts, so callers may pass a packed colour shifted down
// without masking it. Alpha 255 stops one short in both directions (0 toward 255 gives 254, 255
// toward 0 gives 1); a weight of 256 would give the source.
std::uint8_t Blend24(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha) {
    const int d = static_cast<int>(destination & 0xff);
    const int s = static_cast<int>(source & 0xff);
    // Division, not a shift: it truncates toward zero, so rising and falling differences of the
    // same size move equally far.
    return static_cast<std::uint8_t>(d + (s - d) * static_cast<int>(alpha) / 256);
}

std::uint8_t Blend24Up(std::uint32_t destination, std::uint32_t source, std::uint32_t alpha) {
    const int d = static_cast<int>(destination & 0xff);
    const int s = static_cast<int>(source & 0xff);
    // The added 255 rounds a rising difference up, so 0 toward 255 at alpha 255 reaches 255. A
    // falling one gets less movement: 255 toward 0 gives -64770 / 256 = -253, hence 2. Equal bytes
    // or alpha 0 leave d as it is, since 255 / 256 is 0.
    return static_cast<std::uint8_t>(d + ((s - d) * static_cast<int>(alpha) + 255) / 256);
}

void BlendRGB24Weighted(std::uint8_t* destination, std::uint32_t colour, std::uint32_t weight) {
    for (int i = 0; i < 3; ++i)
        destination[i] = Blend24(destination[i], colour >> (8 * i), weight);
}

namespace {

// The row maps a pixel alpha to its scaled alpha, so the entry for a fully opaque pixel serves as
// the global alpha.
std::uint32_t GlobalAlpha() {
    return CurrentAlphaRow[255];
}
// The mask keeps the index inside the row's 256 entries when a fill passes a wider alpha.
std::uint32_t ScaledAlpha(std::uint32_t alpha) {
    return CurrentAlphaRow[alpha & 0xff];
}

// One result byte for each pair of 8-bit values; the highest index is 255 * 256 + 255 = 65535.
constexpr std::uint32_t kPairTableBytes = 256 * 256;

template <const Palette& kTable>
bool PairTableReady() {
    // Tested at draw time, since the palette can be empty when the kernel tables are built.
    return kTable.GetSize() >= kPairTableBytes;
}

// ---- 8 bits

struct Copy8 {
    // Works on a whole run at once instead of pixel by pixel. As with any memcpy, the two runs
    // must not overlap, and a negative n would turn into a huge size.
    static void Span(std::uint8_t* d, const std::uint8_t* s, int n) { std::memcpy(d, s, n); }
};
struct Fill8 {
    static void Span(std::uint8_t* d, std::uint32_t value, int n) {
        std::memset(d, static_cast<int>(value & 0xff), n);
    }
};

// Indexes a pair table: kSourceFirst puts the source (or fill value) in the first place.
template <const Palette& kTable, bool kSourceFirst>
struct Lookup8 {
    static constexpr int kDestinationBytes = 1;
    static constexpr int kSourceBytes = 1;
    // Pixel reads the table without any bounds check, so this has to hold before the first pixel
    // of a span is drawn.
    static bool Ready() { return PairTableReady<kTable>(); }
    static void Pixel(std::uint8_t* d, std::uint32_t value) {
        const std::uint32_t v = value & 0xff;
        // With source 3 over destination 5 the index is 773 when the source comes first and 1283
        // otherwise. The old destination byte is part of the index, so drawing the same span twice
        // can change the result again.
        const std::uint32_t index = kSourceFirst ? v * 256 + *d : *d * 256u + v;
        *d = kTable.GetData()[index];
    }
    // Goes through the fill form, so a copied byte and an equal fill value give the same pixel.
    static void Pixel(std::uint8_t* d, const std::uint8_t* s) { Pixel(d, *s); }
};

// ---- 16 bits

struct Copy16 {
    static void Span(std::uint8_t* d, const std::uint8_t* s, int n) { std::memcpy(d, s, 2 * n); }
};
struct Fill16 {
    static constexpr int kDestinationBytes = 2;
    static void Pixel(std::uint8_t* d, std::uint32_t value) { StorePixel16(d, value); }
};

// Where a blend takes its weight from: the given alpha unchanged, the global alpha with the given
// one ignored, or the given alpha looked up in the alpha row.
enum class Weight { kPixel, kGlobal, kScaled };

template <Weight kWeight>
std::uint32_t WeightOf(std::uint32_t alpha) {
    // Decided at compile time, so the choice costs no branch per pixel.
    if constexpr (kWeight == Weight::kGlobal)
        return GlobalAlpha();
    else if constexpr (kWeight == Weight::kScaled)
        return ScaledAlpha(alpha);
    else
        return alpha;
}

// A 16-bit blend; the MMX form blends groups of four with the rounded formula.
template <Weight kWeight, bool kMMX>
struct Blend16 {
    static constexpr int kDestinationBytes = 2;
    static constexpr int kSourceBytes = 2;
    // Zero in the plain form, which leaves the Group loops with nothing to do.
    static constexpr int kGroup = kMMX ? 4 : 0;

    // Used for single pixels in both forms, including those left over after the last group of
    // four.
    static void Blend(std::uint8_t* d, std::uint32_t colour, std::uint32_t weight) {
        StorePixel16(d, Blend565(LoadPixel16(d), colour, weight));
    }
    // Rounds differently from Blend, so one run can hold two results for the same input: white
    // over black at alpha 255 gives 0xFFFF in a group and 0xF7DE in a leftover pixel.
    static void BlendGroup(std::uint8_t* d, std::uint32_t colour, std::uint32_t weight) {
        StorePixel16(d, Blend565MMX(LoadPixel16(d), colour, weight));
    }
    // The grouped scaled form scales by (alpha * global) >> 8.
    static std::uint32_t GroupWeight(std::uint32_t alpha) {
        // Alpha 255 with global 255 gives 65025 >> 8 = 254, which still reduces to the full
        // weights 31 and 63, so Blend565MMX returns the source exactly.
        if constexpr (kWeight == Weight::kScaled)
            return (alpha * GlobalAlpha()) >> 8;
        else
            return WeightOf<kWeight>(alpha);
    }

    // The forms without an alpha argument take the global alpha whatever kWeight says; the tables
    // build them only with kGlobal.
    static void Pixel(std::uint8_t* d, const std::uint8_t* s) {
        Blend(d, LoadPixel16(s), GlobalAlpha());
    }
    static void Pixel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t alpha) {
        Blend(d, LoadPixel16(s), WeightOf<kWeight>(alpha));
    }
    static void Pixel(std::uint8_t* d, std::uint32_t value) { Blend(d, value, GlobalAlpha()); }
    static void Pixel(std::uint8_t* d, std::uint32_t value, std::uint32_t alpha) {
        Blend(d, value, WeightOf<kWeight>(alpha));
    }

    static void Group(std::uint8_t* d, const std::uint8_t* s) {
        for (int i = 0; i < kGroup; ++i)
            BlendGroup(d + 2 * i, LoadPixel16(s + 2 * i), GlobalAlpha());
    }
    // Alphas come one byte per pixel, so they advance by one while the pixels advance by two.
    static void Group(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* alpha) {
        for (int i = 0; i < kGroup; ++i)
            BlendGroup(d + 2 * i, LoadPixel16(s + 2 * i), GroupWeight(alpha[i]));
    }
    static void Group(std::uint8_t* d, std::uint32_t value) {
        for (int i = 0; i < kGroup; ++i)
            BlendGroup(d + 2 * i, value, GlobalAlpha());
    }
    // A fill has one alpha for the whole group and weighs it with WeightOf, so the scaled fill
    // reads the alpha row here too, unlike the scaled copy, which multiplies in GroupWeight.
    static void Group(std::uint8_t* d, std::uint32_t value, std::uint32_t alpha) {
        for (int i = 0; i < kGroup; ++i)
            BlendGroup(d + 2 * i, value, WeightOf<kWeight>(alpha));
    }
};

// ---- 24 bits

struct Copy24 {
    static void Span(std::uint8_t* d, const std::uint8_t* s, int n) { std::memcpy(d, s, 3 * n); }
};
struct Fill24 {
    static constexpr int kDestinationBytes = 3;
    // The value holds blue in its low byte, then green and red; bits 24 to 31 are dropped.
    static void Pixel(std::uint8_t* d, std::uint32_t value) {
        d[kBlueByte] = static_cast<std::uint8_t>(value);
        d[kGreenByte] = static_cast<std::uint8_t>(value >> 8);
        d[kRedByte] = static_cast<std::uint8_t>(value >> 16);
    }
};

template <Weight kWeight>
struct Blend24Op {
    static constexpr int kDestinationBytes = 3;
    static constexpr int kSourceBytes = 3;

    // All three colour bytes share one weight, and each is read before it is overwritten, so
    // blending in place works.
    static void Blend(std::uint8_t* d, const std::uint8_t* s, std::uint32_t weight) {
        for (int i = 0; i < 3; ++i)
            d[i] = Blend24(d[i], s[i], weight);
    }
    // The shifted value still carries the higher colour bytes; Blend24 masks them off.
    static void BlendValue(std::uint8_t* d, std::uint32_t value, std::uint32_t weight) {
        for (int i = 0; i < 3; ++i)
            d[i] = Blend24(d[i], value >> (8 * i), weight);
    }
    static void Pixel(std::uint8_t* d, const std::uint8_t* s) { Blend(d, s, GlobalAlpha()); }
    static void Pixel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t alpha) {
        Blend(d, s, WeightOf<kWeight>(alpha));
    }
    static void Pixel(std::uint8_t* d, std::uint32_t value) { BlendValue(d, value, GlobalAlpha()); }
    static void Pixel(std::uint8_t* d, std::uint32_t value, std::uint32_t alpha) {
        BlendValue(d, value, WeightOf<kWeight>(alpha));
    }
};

// ---- Conversions

struct Convert8To16 {
    static constexpr int kDestinationBytes = 2;
    static constexpr int kSourceBytes = 1;
    static void Pixel(std::uint8_t* d, const std::uint8_t* s) { StorePixel16(d, Palette565[*s]); }
    // Masked so that a wide fill value cannot index past the 256 palette entries; the copy form is
    // bounded by its byte type.
    static void Pixel(std::uint8_t* d, std::uint32_t value) {
        StorePixel16(d, Palette565[value & 0xff]);
    }
};

// A 5:6:5 pixel expanded into 24 or 32 bits; 32-bit pixels get an alpha byte.
template <int kBytes>
struct Convert16 {
    static constexpr int kDestinationBytes = kBytes;
    static constexpr int kSourceBytes = 2;
    // Replaces the destination, with no blending: the alpha is only stored. A 24-bit pixel has no
    // fourth byte, and writing one would damage the next pixel or run past the end of the row.
    static void Write(std::uint8_t* d, std::uint32_t pixel, std::uint32_t alpha) {
        Expand565(pixel, d);
        if constexpr (kBytes == 4)
            d[kAlphaByte] = static_cast<std::uint8_t>(alpha);
    }
    static void Pixel(std::uint8_t* d, const std::uint8_t* s) { Write(d, LoadPixel16(s), kOpaque); }
    static void Pixel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t alpha) {
        Write(d, LoadPixel16(s), alpha);
    }
    static void Pixel(std::uint8_t* d, std::uint32_t value) { Write(d, value, kOpaque); }
    static void Pixel(std::uint8_t* d, std::uint32_t value, std::uint32_t alpha) {
        Write(d, value, alpha);
    }
};

}  // namespace

// constinit makes the compiler build the tables, so they are ready before any dynamic initialiser
// runs. The extern declarations in the header give these const objects external linkage.
constinit const SpanKernelTable<SpanCopyKernel> SpanCopy8 = MakeSpanTable<CopyKernels<Copy8>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill8 = MakeSpanTable<FillKernels<Fill8>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanLookupA8 =
    MakeSpanTable<CopyKernels<Lookup8<LookupTableA, false>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanLookupFillA8 =
    MakeSpanTable<FillKernels<Lookup8<LookupTableA, false>>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanLookupB8 =
    MakeSpanTable<CopyKernels<Lookup8<LookupTableB, false>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanLookupFillB8 =
    MakeSpanTable<FillKernels<Lookup8<LookupTableB, false>>>();
// The Swap tables differ only in which value picks the row of the pair table, which matters
// whenever the table is not symmetric.
constinit const SpanKernelTable<SpanCopyKernel> SpanLookupSwapB8 =
    MakeSpanTable<CopyKernels<Lookup8<LookupTableB, true>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanLookupFillSwapB8 =
    MakeSpanTable<FillKernels<Lookup8<LookupTableB, true>>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanLookupSwapA8 =
    MakeSpanTable<CopyKernels<Lookup8<LookupTableA, true>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanLookupFillSwapA8 =
    MakeSpanTable<FillKernels<Lookup8<LookupTableA, true>>>();

constinit const SpanKernelTable<SpanCopyKernel> SpanCopy16 = MakeSpanTable<CopyKernels<Copy16>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill16 = MakeSpanTable<FillKernels<Fill16>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend16 =
    MakeSpanTable<CopyAlphaKernels<Blend16<Weight::kPixel, false>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill16 =
    MakeSpanTable<FillAlphaKernels<Blend16<Weight::kPixel, false>>>();
// Global blends take no alpha argument, so they use the plain copy and fill kernel types and can
// stand in wherever those are called.
constinit const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal16 =
    MakeSpanTable<CopyKernels<Blend16<Weight::kGlobal, false>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal16 =
    MakeSpanTable<FillKernels<Blend16<Weight::kGlobal, false>>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled16 =
    MakeSpanTable<CopyAlphaKernels<Blend16<Weight::kScaled, false>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled16 =
    MakeSpanTable<FillAlphaKernels<Blend16<Weight::kScaled, false>>>();
// Each MMX table has the same type as its plain twin, so a caller can exchange one for the other
// without changing the call.
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend16MMX =
    MakeSpanTable<CopyAlphaKernels<Blend16<Weight::kPixel, true>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill16MMX =
    MakeSpanTable<FillAlphaKernels<Blend16<Weight::kPixel, true>>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal16MMX =
    MakeSpanTable<CopyKernels<Blend16<Weight::kGlobal, true>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal16MMX =
    MakeSpanTable<FillKernels<Blend16<Weight::kGlobal, true>>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled16MMX =
    MakeSpanTable<CopyAlphaKernels<Blend16<Weight::kScaled, true>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled16MMX =
    MakeSpanTable<FillAlphaKernels<Blend16<Weight::kScaled, true>>>();

constinit const SpanKernelTable<SpanCopyKernel> SpanCopy24 = MakeSpanTable<CopyKernels<Copy24>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill24 = MakeSpanTable<FillKernels<Fill24>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlend24 =
    MakeSpanTable<CopyAlphaKernels<Blend24Op<Weight::kPixel>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFill24 =
    MakeSpanTable<FillAlphaKernels<Blend24Op<Weight::kPixel>>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanBlendGlobal24 =
    MakeSpanTable<CopyKernels<Blend24Op<Weight::kGlobal>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanBlendFillGlobal24 =
    MakeSpanTable<FillKernels<Blend24Op<Weight::kGlobal>>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanBlendScaled24 =
    MakeSpanTable<CopyAlphaKernels<Blend24Op<Weight::kScaled>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanBlendFillScaled24 =
    MakeSpanTable<FillAlphaKernels<Blend24Op<Weight::kScaled>>>();

// From here on the tables are built by MakeLoopSpanTable, so an entry does not depend on its index
// and takes the count from its argument. Span16To32 relies on this.
constinit const SpanKernelTable<SpanCopyKernel> SpanCopy8To16 =
    MakeLoopSpanTable<CopyKernels<Convert8To16>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill8To16 =
    MakeLoopSpanTable<FillKernels<Convert8To16>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanCopy16To32 =
    MakeLoopSpanTable<CopyKernels<Convert16<4>>>();
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanCopy16To32Alpha =
    MakeLoopSpanTable<CopyAlphaKernels<Convert16<4>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill16To32 =
    MakeLoopSpanTable<FillKernels<Convert16<4>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanFill16To32Alpha =
    MakeLoopSpanTable<FillAlphaKernels<Convert16<4>>>();
constinit const SpanKernelTable<SpanCopyKernel> SpanCopy16To24 =
    MakeLoopSpanTable<CopyKernels<Convert16<3>>>();
// The 24-bit conversions have no alpha byte to write; the alpha is not used.
constinit const SpanKernelTable<SpanCopyAlphaKernel> SpanCopy16To24Alpha =
    MakeLoopSpanTable<CopyAlphaKernels<Convert16<3>>>();
constinit const SpanKernelTable<SpanFillKernel> SpanFill16To24 =
    MakeLoopSpanTable<FillKernels<Convert16<3>>>();
constinit const SpanKernelTable<SpanFillAlphaKernel> SpanFill16To24Alpha =
    MakeLoopSpanTable<FillAlphaKernels<Convert16<3>>>();

// ---- Direct span routines

void SpanPal8To32Key(std::uint8_t* destination, const std::uint8_t* source, int count,
                     const std::uint8_t* blueGreenRed) {
    for (int i = 0; i < count; ++i, destination += 4) {
        const std::uint8_t index = source[i];
        // The loop header advances the destination, so a skipped pixel still keeps its place.
        if (index == kTransparentIndex)
            continue;
        // The palette is packed in threes, so index 255 reads bytes 765 to 767 and the table must
        // hold 768 bytes.
        std::memcpy(destination, blueGreenRed + 3 * index, 3);
        destination[kAlphaByte] = kOpaque;
    }
}

void Span16To32(std::uint8_t* destination, const std::uint8_t* source, int count) {
    // Entry 0 serves any count, because this table holds the same loop kernel throughout.
    SpanCopy16To32[0](destination, source, count);
}

void Span16To24Key(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 3, source += 2) {
        // The key is compared with the packed value before expansion, so a near-black such as
        // 0x0001 is still drawn.
        const std::uint16_t pixel = LoadPixel16(source);
        if (pixel != kTransparent16)
            Expand565(pixel, destination);
    }
}

namespace {

// Source alpha at or above which 32 into 24 bits copies, and at or below which it leaves the pixel.
constexpr std::uint32_t kCopyFrom32To24 = 253;
// Compared with the source's own alpha, before scaling, whereas the copy limit below is compared
// with the scaled alpha.
constexpr std::uint32_t kScaledKeepUpTo = 5;
constexpr std::uint32_t kScaledCopyAbove = 250;
// The tinted and scaled 32-bit spans skip nearly clear pixels and write nearly opaque ones whole.
constexpr std::uint32_t kTintSkipBelow = 4;
// Both limits must agree with kSkipBelow and kOpaqueAbove in the vector rows (252 and up is the
// same as above 251), or pixels drawn by SpanTint32 would differ from their neighbours.
constexpr std::uint32_t kTintWholeFrom = 252;

void Blend24UpPixel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t alpha) {
    for (int i = 0; i < 3; ++i)
        d[i] = Blend24Up(d[i], s[i], alpha);
}

// d + floor((c - d) a / 256) per colour byte.
std::uint8_t TowardFloor(std::uint32_t d, std::uint32_t c, std::uint32_t a) {
    // Signed, because the difference may be negative and the shift must then round down: 10 toward
    // 5 at 128 gives 10 + (-640 >> 8) = 7, where Blend24 gives 8. The vector blend agrees: (5 *
    // 128 + 10 * 128) >> 8 = 7.
    const int di = static_cast<int>(d);
    return static_cast<std::uint8_t>(di +
                                     (((static_cast<int>(c) - di) * static_cast<int>(a)) >> 8));
}

}  // namespace

void SpanBlend32To24(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 3, source += 4) {
        const std::uint32_t alpha = source[kAlphaByte];
        // Copying gives the exact source, which Blend24Up would miss on falling bytes even at 255.
        if (alpha >= kCopyFrom32To24)
            std::memcpy(destination, source, 3);
        else if (alpha != 0)
            Blend24UpPixel(destination, source, alpha);
    }
}

void SpanBlend32To24Scaled(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 3, source += 4) {
        const std::uint32_t alpha = source[kAlphaByte];
        if (alpha <= kScaledKeepUpTo)
            continue;
        // The scaled alpha may come out as 0 here; Blend24Up then leaves the pixel unchanged, so
        // it needs no test of its own.
        const std::uint32_t scaled = CurrentAlphaRow[alpha];
        if (scaled > kScaledCopyAbove)
            std::memcpy(destination, source, 3);
        else
            Blend24UpPixel(destination, source, scaled);
    }
}

void SpanBlend32Scaled(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 4, source += 4) {
        // Both limits below apply to the scaled alpha, so a low global alpha can make even an
        // opaque source pixel vanish.
        const std::uint32_t a = CurrentAlphaRow[source[kAlphaByte]];
        if (a < kTintSkipBelow)
            continue;
        if (a >= kTintWholeFrom) {
            // Takes the source's alpha byte along unscaled, while a blended pixel ends with 0
            // there.
            std::memcpy(destination, source, 4);
            continue;
        }
        for (int c = 0; c < 3; ++c)
            destination[c] = TowardFloor(destination[c], source[c], a);
        destination[kAlphaByte] = 0;
    }
}

namespace {

// The tint's weight for a source alpha, and the tinted colour bytes.
std::uint32_t TintWeight(std::uint32_t sourceAlpha) {
    // At most 255 * 255 >> 8 = 254. An opaque source pixel needs a tint alpha of at least 253 to
    // reach the whole-write limit: 255 * 253 >> 8 = 252, but 255 * 252 >> 8 = 251.
    return (sourceAlpha * CurrentBlitColor.alpha) >> 8;
}

void Tinted(const std::uint8_t* source, std::uint8_t* tinted) {
    // A tint byte of 255 is not quite neutral: 255 * 255 >> 8 = 254, so every nonzero colour byte
    // drops by one.
    tinted[kBlueByte] = static_cast<std::uint8_t>((source[kBlueByte] * CurrentBlitColor.blue) >> 8);
    tinted[kGreenByte] =
        static_cast<std::uint8_t>((source[kGreenByte] * CurrentBlitColor.green) >> 8);
    tinted[kRedByte] = static_cast<std::uint8_t>((source[kRedByte] * CurrentBlitColor.red) >> 8);
}

}  // namespace

void SpanTint32(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 4, source += 4) {
        const std::uint32_t a = TintWeight(source[kAlphaByte]);
        if (a < kTintSkipBelow)
            continue;
        std::uint8_t t[3];
        Tinted(source, t);
        if (a >= kTintWholeFrom) {
            std::memcpy(destination, t, 3);
            // Matches the vector blend, which writes 0 to the fourth byte of pixels it replaces
            // and keeps it in those it blends.
            destination[kAlphaByte] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            destination[c] = TowardFloor(destination[c], t[c], a);
    }
}

void SpanAddTint32(std::uint8_t* destination, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i, destination += 4, source += 4) {
        const std::uint32_t a = TintWeight(source[kAlphaByte]);
        // Drops weak contributions entirely, as the vector rows do, even where they would have
        // added a step or two.
        if (a < kTintSkipBelow)
            continue;
        std::uint8_t t[3];
        Tinted(source, t);
        // The index reaches at most 255 + (254 * 254 >> 8) = 507, so the table must cover that.
        // With d = 200, t = 200 and a = 128 it is 200 + 100 = 300, a sum the vector rows clamp to
        // 255. The alpha byte is left alone.
        for (int c = 0; c < 3; ++c)
            destination[c] =
                static_cast<std::uint8_t>(SaturationTable[destination[c] + ((t[c] * a) >> 8)]);
    }
}

std::uint16_t Blend32To565(std::uint32_t pixel, const std::uint8_t* colour, std::uint32_t level) {
    // Rounding up lets alpha 255 at level 255 stay 255 (65280 >> 8), and alpha 0 stays 0 at any
    // level.
    const std::uint32_t a = (colour[kAlphaByte] * level + 255) >> 8;
    std::uint8_t channels[3];
    // Blending happens on expanded 8-bit channels, so precision is lost only when packing again.
    Expand565(pixel, channels);
    for (int c = 0; c < 3; ++c)
        channels[c] = Blend24Up(channels[c], colour[c], a);
    // The channels are stored blue first but MakeRGB16 takes red first, so they are picked by
    // name, not by position.
    return MakeRGB16(channels[kRedByte], channels[kGreenByte], channels[kBlueByte]);
}
