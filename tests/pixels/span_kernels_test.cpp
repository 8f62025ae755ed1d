/*
 * Checks the kernels that copy, fill, look up and blend short spans of pixels, and the blend
 * formulas beneath them. Many kernels sit in tables indexed by pixel count, whose last entry takes
 * a count and serves as the reference for the others. Besides their arguments, kernels read shared
 * state: the selected alpha row, the two lookup tables, the palette tables and the blit colour.
 * The fixture prepares the alpha row and lookup tables before each test, and a test that needs
 * other values sets them before it calls a kernel.
 */
#include "pixels/span_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "pixels/blit_state.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"

namespace {

// The buffers hold kRun + 1 pixels of four bytes, 256 bytes in all. The largest table index must
// not exceed kRun, so that even the widest pixels leave some bytes behind the span to check.
constexpr int kRun = 63;

std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Every entry n of a copy table must give what the loop entry gives for n pixels, and leave the
// pixels after the run alone.
template <class Kernel, class Call>
void ExpectEntriesAgree(const SpanKernelTable<Kernel>& table, int pixelBytes, Call call,
                        const char* name) {
    // Source and destination come from different seeds; with equal bytes, a copy kernel that wrote
    // nothing would pass unnoticed.
    const auto source = RandomBytes(4 * (kRun + 1), 1);
    const auto start = RandomBytes(4 * (kRun + 1), 2);
    for (int n = 0; n < kSpanTableSize; ++n) {
        auto viaEntry = start;
        auto viaLoop = start;
        call(table[n], viaEntry.data(), source.data(), n);
        // The loop entry isn't called for 0 pixels; entry 0 is compared with the untouched start
        // bytes instead.
        if (n > 0)
            call(table[kSpanTableSize - 1], viaLoop.data(), source.data(), n);
        ASSERT_EQ(viaEntry, viaLoop) << name << " entry " << n;
        // Agreement alone would miss an overrun that both kernels share, so the bytes behind the
        // span are also compared with the start bytes.
        ASSERT_EQ(std::memcmp(viaEntry.data() + n * pixelBytes, start.data() + n * pixelBytes,
                              viaEntry.size() - n * pixelBytes),
                  0)
            << name << " wrote past entry " << n;
    }
}

void CopyCall(SpanCopyKernel k, std::uint8_t* d, const std::uint8_t* s, int n) {
    k(d, s, n);
}
// The alpha bytes are borrowed from the same random source, 7 bytes further on. That gives each
// pixel its own alpha and stays inside the 256 bytes for spans of up to 63 pixels.
void CopyAlphaCall(SpanCopyAlphaKernel k, std::uint8_t* d, const std::uint8_t* s, int n) {
    k(d, s, s + 7, n);
}
// The unused source parameter gives fills the same shape as copies, so one template can drive
// both. The three low colour bytes differ, so a channel written in the wrong place shows.
void FillCall(SpanFillKernel k, std::uint8_t* d, const std::uint8_t*, int n) {
    k(d, 0x00a1b2c3, n);
}
void FillAlphaCall(SpanFillAlphaKernel k, std::uint8_t* d, const std::uint8_t*, int n) {
    k(d, 0x00a1b2c3, 77, n);
}

class SpanKernels : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        // Global and scaled blends take their overall alpha from the row selected here, not from
        // an argument.
        SelectAlphaRow(200);
        LookupTableA.Create(PaletteKind::kPairTable);
        LookupTableB.Create(PaletteKind::kPairTable);
        std::uint8_t* a = LookupTableA.GetData();
        std::uint8_t* b = LookupTableB.GetData();
        // The high index byte is added in so that swapping the two index bytes changes the answer.
        // In table A, 9 * 256 + 3 holds 3 * 7 + 9 = 30, but 3 * 256 + 9 holds 9 * 7 + 3 = 66.
        for (int i = 0; i < 65536; ++i) {
            a[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
            b[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
        }
    }
};

}  // namespace

TEST_F(SpanKernels, EveryEntryMatchesTheLoopKernelAndStopsAtItsCount) {
// Each macro picks the adapter for one kernel signature and passes the table's name for failure
// messages. The byte count is that of a destination pixel, so a 16-to-32 copy passes 4.
#define COPY(t, bytes) ExpectEntriesAgree(t, bytes, CopyCall, #t)
#define COPY_ALPHA(t, bytes) ExpectEntriesAgree(t, bytes, CopyAlphaCall, #t)
#define FILL(t, bytes) ExpectEntriesAgree(t, bytes, FillCall, #t)
#define FILL_ALPHA(t, bytes) ExpectEntriesAgree(t, bytes, FillAlphaCall, #t)
    COPY(SpanCopy8, 1);
    FILL(SpanFill8, 1);
    COPY(SpanLookupA8, 1);
    FILL(SpanLookupFillA8, 1);
    COPY(SpanLookupB8, 1);
    FILL(SpanLookupFillB8, 1);
    COPY(SpanLookupSwapB8, 1);
    FILL(SpanLookupFillSwapB8, 1);
    COPY(SpanLookupSwapA8, 1);
    FILL(SpanLookupFillSwapA8, 1);
    COPY(SpanCopy16, 2);
    FILL(SpanFill16, 2);
    COPY_ALPHA(SpanBlend16, 2);
    FILL_ALPHA(SpanBlendFill16, 2);
    COPY(SpanBlendGlobal16, 2);
    FILL(SpanBlendFillGlobal16, 2);
    COPY_ALPHA(SpanBlendScaled16, 2);
    FILL_ALPHA(SpanBlendFillScaled16, 2);
    // These kernels round differently in groups of four than one by one, so an entry matches the
    // loop only if both split the span the same way.
    COPY_ALPHA(SpanBlend16MMX, 2);
    FILL_ALPHA(SpanBlendFill16MMX, 2);
    COPY(SpanBlendGlobal16MMX, 2);
    FILL(SpanBlendFillGlobal16MMX, 2);
    COPY_ALPHA(SpanBlendScaled16MMX, 2);
    FILL_ALPHA(SpanBlendFillScaled16MMX, 2);
    COPY(SpanCopy24, 3);
    FILL(SpanFill24, 3);
    COPY_ALPHA(SpanBlend24, 3);
    FILL_ALPHA(SpanBlendFill24, 3);
    COPY(SpanBlendGlobal24, 3);
    FILL(SpanBlendFillGlobal24, 3);
    COPY_ALPHA(SpanBlendScaled24, 3);
    FILL_ALPHA(SpanBlendFillScaled24, 3);
    COPY(SpanCopy8To16, 2);
    FILL(SpanFill8To16, 2);
    COPY(SpanCopy16To32, 4);
    COPY_ALPHA(SpanCopy16To32Alpha, 4);
    FILL(SpanFill16To32, 4);
    FILL_ALPHA(SpanFill16To32Alpha, 4);
    COPY(SpanCopy16To24, 3);
    COPY_ALPHA(SpanCopy16To24Alpha, 3);
    FILL(SpanFill16To24, 3);
    FILL_ALPHA(SpanFill16To24Alpha, 3);
#undef COPY
#undef COPY_ALPHA
#undef FILL
#undef FILL_ALPHA
}

TEST_F(SpanKernels, EachKindWritesItsPixelRule) {
    const std::uint8_t source[] = {3, 0, 200};
    std::uint8_t d8[] = {9, 9, 9};
    SpanLookupA8[3](d8, source, 3);
    // The plain lookup uses the destination as the high index byte and the source as the low one.
    EXPECT_EQ(d8[0], LookupTableA.GetData()[9 * 256 + 3]);
    EXPECT_EQ(d8[1], LookupTableA.GetData()[9 * 256 + 0]);
    // The three-pixel call above has already put table A's answer, 129, into d8[2]. The swapped
    // kernel takes source 200 as the high byte and that 129 as the low one.
    SpanLookupSwapB8[1](d8 + 2, source + 2, 1);
    EXPECT_EQ(d8[2], LookupTableB.GetData()[200 * 256 + LookupTableA.GetData()[9 * 256 + 200]]);

    std::uint8_t d16[2 * 5] = {};
    SpanFill16[5](d16, 0x1234, 5);
    // Checking the last of the five pixels shows that the fill reached its full count, low byte
    // first.
    EXPECT_EQ(d16[8], 0x34);
    EXPECT_EQ(d16[9], 0x12);

    std::uint8_t d24[3 * 4] = {};
    SpanFill24[4](d24, 0x00a1b2c3, 4);
    EXPECT_EQ(d24[9], 0xc3);
    EXPECT_EQ(d24[10], 0xb2);
    EXPECT_EQ(d24[11], 0xa1);

    const std::uint8_t red565[] = {0x00, 0xf8};
    // Starting from 1 proves that the zero blue and green bytes are written and not merely left
    // over.
    std::uint8_t d24b[3] = {1, 1, 1};
    SpanCopy16To24[1](d24b, red565, 1);
    EXPECT_EQ(d24b[0], 0);
    EXPECT_EQ(d24b[1], 0);
    EXPECT_EQ(d24b[2], 255);

    const std::uint8_t alpha[] = {9};
    std::uint8_t d32[4] = {};
    SpanCopy16To32Alpha[1](d32, red565, alpha, 1);
    EXPECT_EQ(d32[2], 255);
    EXPECT_EQ(d32[3], 9);
}

TEST_F(SpanKernels, PaletteIndexZeroConvertsToTheTransparentWord) {
    Palette palette;
    palette.Create(PaletteKind::kColors);
    palette.SetEntry(0, 255, 255, 255);
    BuildPalette16Tables(palette);
    const std::uint8_t zeros[4] = {};
    std::uint8_t d16[8];
    // Entry 0 was set to white and the destination to 0xee, so zeros can only come from the kernel
    // writing word 0 for index 0.
    std::memset(d16, 0xee, sizeof d16);
    SpanCopy8To16[4](d16, zeros, 4);
    for (std::uint8_t b : d16)
        EXPECT_EQ(b, 0);
}

TEST_F(SpanKernels, LookupKernelsDrawNothingWithoutTheirTable) {
    // The table isn't restored here because SetUp creates and fills it again before the next test.
    LookupTableA.Free();
    const std::uint8_t source[20] = {1, 2, 3};
    std::uint8_t destination[20] = {7, 7, 7};
    SpanLookupA8[3](destination, source, 3);
    SpanLookupFillSwapA8[20](destination, 5, 20);
    EXPECT_EQ(destination[0], 7);
    EXPECT_EQ(destination[2], 7);
    EXPECT_EQ(destination[19], 0);
}

TEST(BlendFormulas, PlainSixteenBitBlendStopsShortOfTheSourceWhileTheRoundedOneArrives) {
    const std::uint32_t red = 0xf800;
    // Alpha 128 counts as 16/32, so 255 counts as 31/32: red becomes 31 * 31 / 32 = 30.03, cut to
    // 30.
    EXPECT_EQ(Blend565(0, red, 255) >> 11, 30);
    EXPECT_EQ(Blend565MMX(0, red, 255), red);
    EXPECT_EQ(Blend565MMX(0x1234, 0xffff, 255), 0xffff);
    EXPECT_EQ(Blend565(0x1234, 0xffff, 0), 0x1234);
    EXPECT_EQ(Blend565MMX(0x1234, 0xffff, 0), 0x1234);
    EXPECT_EQ(BlendRGB16Weighted(0x1234, 0xffff, 100), Blend565(0x1234, 0xffff, 100));
    // Moving down rounds toward minus infinity: red 31 to 0 by 16/32 gives 15.
    EXPECT_EQ(Blend565(0xf800, 0, 128) >> 11, 15);
}

TEST(BlendFormulas, ByteBlendsTruncateTowardZero) {
    EXPECT_EQ(Blend24(0, 255, 128), 127);
    EXPECT_EQ(Blend24(255, 0, 128), 128);  // 255 - trunc(127.5)
    // Blend24Up adds 255 before dividing by 256, so a full-alpha blend upwards arrives: (255 * 255
    // + 255) / 256 = 255. Going down, the same addition shortens the step to 253 and leaves 2.
    EXPECT_EQ(Blend24Up(0, 255, 255), 255);
    EXPECT_EQ(Blend24Up(255, 0, 255), 2);  // 255 + trunc(-64770 / 256)
    EXPECT_EQ(Blend24Up(100, 100, 77), 100);
    std::uint8_t pixel[3] = {0, 100, 200};
    // The weight of 128 halves each distance and drops the fraction: blue rises by 127, green
    // falls by 50, and red rises by 27 (from 27.5).
    BlendRGB24Weighted(pixel, 0x00ff00ff, 128);
    EXPECT_EQ(pixel[0], 127);
    EXPECT_EQ(pixel[1], 50);
    EXPECT_EQ(pixel[2], 227);
}

TEST_F(SpanKernels, GroupedSixteenBitRunsBlendFourAtATimeAndTheRestPlainly) {
    SelectAlphaRow(255);
    std::array<std::uint16_t, 7> pixels{};
    std::array<std::uint16_t, 7> sources;
    sources.fill(0xf800);
    SpanBlendGlobal16MMX[7](reinterpret_cast<std::uint8_t*>(pixels.data()),
                            reinterpret_cast<const std::uint8_t*>(sources.data()), 7);
    // The first four pixels form a group and reach full red, 31. The last three take the plain
    // formula and stop at 30.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixels[i], 0xf800) << i;
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(pixels[i], Blend565(0, 0xf800, 255)) << i;
}

TEST_F(SpanKernels, ThirtyTwoIntoTwentyFourCopiesFrom253AndBlendsBelow) {
    struct Case {
        std::uint8_t alpha;
        std::uint8_t blue;
    };
    // With 10 below and 200 above, alpha 252 blends to 198 and alpha 1 to 11, so both differ from
    // a copy and from a skip.
    const Case cases[] = {
        {253, 200}, {252, Blend24Up(10, 200, 252)}, {0, 10}, {1, Blend24Up(10, 200, 1)}};
    for (const Case& c : cases) {
        const std::uint8_t source[4] = {200, 200, 200, c.alpha};
        std::uint8_t destination[3] = {10, 10, 10};
        SpanBlend32To24(destination, source, 1);
        EXPECT_EQ(destination[0], c.blue) << int(c.alpha);
    }
    SelectAlphaRow(128);
    // The source alpha decides the skip; the scaled one (floor(128 a / 255)) the blend.
    const std::pair<std::uint8_t, std::uint8_t> scaled[] = {
        {5, 10}, {6, Blend24Up(10, 200, 3)}, {255, Blend24Up(10, 200, 128)}};
    // Alpha 5 would scale to 2 and blend to 12, so the 10 shows a skip. Alpha 6 scales to 3 and
    // gives 13; 255 scales to 128 and gives 105.
    for (auto [alpha, blue] : scaled) {
        const std::uint8_t source[4] = {200, 200, 200, alpha};
        std::uint8_t destination[3] = {10, 10, 10};
        SpanBlend32To24Scaled(destination, source, 1);
        EXPECT_EQ(destination[0], blue) << int(alpha);
    }
    SelectAlphaRow(255);
    const std::uint8_t opaque[4] = {200, 200, 200, 251};  // scaled 251 is above 250
    std::uint8_t destination[3] = {10, 10, 10};
    SpanBlend32To24Scaled(destination, opaque, 1);
    // A blend by 251 would end at 197, so 200 shows that the pixel was copied.
    EXPECT_EQ(destination[0], 200);
}

TEST_F(SpanKernels, TintedSpansWeighTheSourceByTheBlitColour) {
    CurrentBlitColor = {128, 255, 0, 255};
    const std::uint8_t source[8] = {200, 100, 50, 255, 200, 100, 50, 128};
    std::uint8_t destination[8] = {10, 20, 30, 40, 10, 20, 30, 40};
    SpanTint32(destination, source, 2);
    // Opaque: the tinted colour and a fourth byte of 0.
    EXPECT_EQ(destination[0], (200 * 128) >> 8);
    EXPECT_EQ(destination[1], (100 * 255) >> 8);
    EXPECT_EQ(destination[2], 0);
    EXPECT_EQ(destination[3], 0);
    // a = (128 * 255) >> 8 = 127: halfway-ish, the alpha byte kept.
    EXPECT_EQ(destination[4], 10 + (((100 - 10) * 127) >> 8));
    // The shift rounds a negative step downwards: -3810 >> 8 is -15, so red ends at 15.
    EXPECT_EQ(destination[6], 30 + (((0 - 30) * 127) >> 8));
    EXPECT_EQ(destination[7], 40);

    std::uint8_t added[4] = {250, 0, 0, 9};
    SpanAddTint32(added, source, 1);
    EXPECT_EQ(added[0], 255);
    EXPECT_EQ(added[1], (99 * 254) >> 8);  // t = 99, a = 254
    EXPECT_EQ(added[3], 9);
    EXPECT_EQ(Clamp255[300], 255u);
    EXPECT_EQ(Clamp255[254], 254u);
    // Both names must refer to one object, or a tint set through one would not be seen through the
    // other.
    EXPECT_EQ(&BlitColor, &CurrentBlitColor);
}

TEST_F(SpanKernels, ScaledThirtyTwoBitSpanSkipsCopiesOrBlendsWithAClearedAlpha) {
    // Row 255 leaves each source alpha as it is, so the three pixels meet the kernel with 3, 252
    // and 128: skipped, copied with its alpha byte, and blended with the fourth byte cleared.
    SelectAlphaRow(255);
    const std::uint8_t source[12] = {200, 200, 200, 3, 200, 200, 200, 252, 200, 0, 100, 128};
    std::uint8_t destination[12] = {10, 10, 10, 10, 10, 10, 10, 10, 100, 100, 100, 100};
    SpanBlend32Scaled(destination, source, 3);
    EXPECT_EQ(destination[0], 10);
    EXPECT_EQ(destination[7], 252);
    EXPECT_EQ(destination[8], 100 + ((100 * 128) >> 8));
    EXPECT_EQ(destination[9], 100 + ((-100 * 128) >> 8));
    EXPECT_EQ(destination[11], 0);
}

TEST_F(SpanKernels, KeyedDirectSpansLeaveTheTransparentValue) {
    std::array<std::uint8_t, 768> colours{};
    // Colours take three bytes each, so index 2 starts at byte 6. Its bytes are written in the
    // same order, followed by an alpha of 255.
    colours[3 * 2] = 1;
    colours[3 * 2 + 1] = 2;
    colours[3 * 2 + 2] = 3;
    const std::uint8_t indices[2] = {0, 2};
    std::uint8_t d32[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    SpanPal8To32Key(d32, indices, 2, colours.data());
    EXPECT_EQ(d32[0], 9);
    EXPECT_EQ(d32[4], 1);
    EXPECT_EQ(d32[6], 3);
    EXPECT_EQ(d32[7], 255);

    const std::uint8_t words[4] = {0, 0, 0xff, 0xff};
    std::uint8_t d24[6] = {9, 9, 9, 9, 9, 9};
    Span16To24Key(d24, words, 2);
    EXPECT_EQ(d24[0], 9);
    EXPECT_EQ(d24[3], 255);
    std::uint8_t d32b[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    Span16To32(d32b, words, 2);
    // Without a key, word 0 is an ordinary black pixel and gets alpha 255 like the white one.
    EXPECT_EQ(d32b[0], 0);
    EXPECT_EQ(d32b[3], 255);
    EXPECT_EQ(d32b[4], 255);
}

TEST_F(SpanKernels, ThirtyTwoBitColourBlendsIntoFiveSixFive) {
    const std::uint8_t clear[4] = {255, 255, 255, 0};
    for (std::uint32_t word : {0x0000u, 0x1234u, 0xffffu, 0x8410u})
        EXPECT_EQ(Blend32To565(word, clear, 255), word) << word;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // Unlike Blend565, which stops one step short at alpha 255, this blend has to reach full
    // white.
    EXPECT_EQ(Blend32To565(0, white, 255), 0xffff);
}
