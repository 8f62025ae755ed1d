/*
 * Draws small frames through the global TransparentMaskBlitType and checks which source pixels are
 * left out, blended or copied. Draw asks the type for the function that fits the two frames and
 * places the source at (1, 1), so tests read results from there and can use (0, 0) as an untouched
 * sample. 32-bit sources are judged by their alpha, 8-bit and some 16-bit ones by a zero value.
 * The fixture builds the tables and registers the types before any lookup, and resets the type's
 * shared alpha around each test.
 */
#include "pixels/transparent_mask_blit_type.h"

#include <gtest/gtest.h>

#include "pixels/blit_type_list.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "pixels/span_kernels.h"
#include "support/pixels/pixel_frame.h"

namespace {

class MaskBlits : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        TransparentMaskBlitType.SetAlpha(1.0f);
    }
    void TearDown() override { TransparentMaskBlitType.SetAlpha(1.0f); }

    static void Draw(const PixelFrame& source, PixelFrame& destination) {
        const BlitFunction blit = TransparentMaskBlitType.GetFunction(source, destination);
        // A failure here leaves Draw but not the calling test, which goes on with an unchanged
        // destination.
        ASSERT_NE(blit, nullptr);
        // Right and bottom are exclusive, and the destination needs at least one more column and
        // row than the source: a 3x1 source fills x 1 to 3 of row 1.
        const IRect to{1, 1, 1 + static_cast<std::int32_t>(source.GetWidth()),
                       1 + static_cast<std::int32_t>(source.GetHeight())};
        blit(source, source.Rect(), destination, to, TransparentMaskBlitType);
    }

    // One 32-bit source pixel of that alpha over a grey destination.
    static std::uint32_t Over32(std::uint32_t alpha) {
        PixelFrame source(32, 1, 1);
        source.Set(0, 0, alpha << 24 | 0xf0f0f0);
        PixelFrame destination(32, 3, 3);
        destination.FillWith(0x10101010);
        Draw(source, destination);
        return destination.Get(1, 1);
    }
};

// Weights run from 0 to 128; a larger one would wrap the unsigned 128 - w. For example 0xf0 over
// 0x10 at 64 is (240 * 64 + 16 * 64) >> 7 = 128.
std::uint32_t Halfway(std::uint32_t s, std::uint32_t d, std::uint32_t w) {
    return (s * w + d * (128 - w)) >> 7;
}

}  // namespace

TEST_F(MaskBlits, RegistersTheSpritePairsOnly) {
    // With the four pairs refused below, these cover all sixteen combinations of the four depths.
    const std::pair<std::uint32_t, std::uint32_t> present[] = {
        {8, 8},   {8, 16},  {8, 24},  {8, 32},  {16, 16}, {16, 24},
        {16, 32}, {24, 24}, {24, 32}, {32, 24}, {32, 32}, {32, 16}};
    for (auto [from, to] : present)
        EXPECT_NE(TransparentMaskBlitType.FindFunction(from, 0, to, 0), nullptr)
            << from << " into " << to;
    for (auto [from, to] : {std::pair{24u, 16u}, {16u, 8u}, {24u, 8u}, {32u, 8u}})
        EXPECT_EQ(TransparentMaskBlitType.FindFunction(from, 0, to, 0), nullptr)
            << from << " into " << to;
}

TEST_F(MaskBlits, ThirtyTwoBitAlphaSkipsBelowFourAndCopiesFrom251) {
    EXPECT_EQ(Over32(3), 0x10101010u);
    EXPECT_EQ(Over32(0), 0x10101010u);
    EXPECT_EQ(Over32(251), 0xfbf0f0f0u);
    EXPECT_EQ(Over32(255), 0xfff0f0f0u);
    // The weight is half the alpha, and the fourth byte is blended like the colours: alpha 128
    // over 0x10 gives 72, so the pixel is 0x48808080. Multiplying by 0x010101 repeats one byte in
    // the three colours.
    const std::uint32_t half = Halfway(0xf0, 0x10, 64);
    EXPECT_EQ(Over32(128), Halfway(128, 0x10, 64) << 24 | half * 0x010101u);
    // Alpha 4 is blended with weight 2, which holds only if a type alpha of 1.0 leaves it
    // unscaled: 4 * 255 >> 8 would be 3 and skipped.
    EXPECT_EQ(Over32(4), Halfway(4, 0x10, 2) << 24 | Halfway(0xf0, 0x10, 2) * 0x010101u);
}

TEST_F(MaskBlits, TheTypesAlphaScalesTheSourceAlpha) {
    TransparentMaskBlitType.SetAlpha(128 / 255.0f);
    ASSERT_EQ(TransparentMaskBlitType.GetAlphaByte(), 128u);
    // 255 * 128 / 256 = 127: blended by 63; 7 * 128 / 256 = 3: left alone.
    EXPECT_EQ(Over32(255), Halfway(255, 0x10, 63) << 24 | Halfway(0xf0, 0x10, 63) * 0x010101u);
    EXPECT_EQ(Over32(7), 0x10101010u);
}

TEST_F(MaskBlits, ThirtyTwoIntoTwentyFourCopiesFrom253) {
    PixelFrame source(32, 3, 1);
    source.Set(0, 0, 252u << 24 | 0xc8c8c8);
    source.Set(1, 0, 253u << 24 | 0xc8c8c8);
    source.Set(2, 0, 0x00c8c8c8);
    PixelFrame destination(24, 5, 3);
    destination.FillWith(0x0a0a0a);
    Draw(source, destination);
    // The expected byte comes from Blend24Up itself, so this pins the alpha and the threshold, not
    // the rounding of the blend.
    EXPECT_EQ(destination.Get(1, 1), Blend24Up(10, 200, 252) * 0x010101u);
    EXPECT_EQ(destination.Get(2, 1), 0xc8c8c8u);
    EXPECT_EQ(destination.Get(3, 1), 0x0a0a0au);
}

TEST_F(MaskBlits, KeyedSourcesLeaveTheDestinationAtAnyAlpha) {
    PixelFrame indices(8, 2, 1);
    indices.Set(1, 0, 9);
    PixelFrame words(16, 2, 1);
    words.Set(1, 0, 0x07e0);
    TransparentMaskBlitType.GetColorTable().Create(PaletteKind::kColors);
    // Red here but blue in the 16-bit tables for the same index 9, so the drawn colour tells which
    // table was read: 16-bit destinations give 0x001f, 24-bit and 32-bit ones give red.
    TransparentMaskBlitType.GetColorTable().SetEntry(9, 255, 0, 0);
    Palette palette;
    palette.Create(PaletteKind::kColors);
    palette.SetEntry(9, 0, 0, 255);
    BuildPalette16Tables(palette);

    for (float alpha : {1.0f, 0.25f}) {
        TransparentMaskBlitType.SetAlpha(alpha);
        for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
            PixelFrame destination(bits, 4, 3);
            destination.FillWith(0x55555555);
            const std::uint32_t untouched = destination.Get(0, 0);
            Draw(indices, destination);
            EXPECT_EQ(destination.Get(1, 1), untouched) << bits << " alpha " << alpha;
            const std::uint32_t drawn[] = {0, 9, 0x001f, 0xff0000, 0xffff0000};
            EXPECT_EQ(destination.Get(2, 1), drawn[bits / 8]) << bits << " alpha " << alpha;
            // There is no pair from 16 bits into 8, and into 32 bits a zero is drawn, as the next
            // test shows.
            if (bits == 8 || bits == 32)
                continue;
            destination.FillWith(0x55555555);
            Draw(words, destination);
            EXPECT_EQ(destination.Get(1, 1), untouched) << bits << " alpha " << alpha;
            EXPECT_EQ(destination.Get(2, 1), bits == 16 ? 0x07e0u : 0x00ff00u);
        }
    }
    TransparentMaskBlitType.GetColorTable().Free();
}

TEST_F(MaskBlits, SixteenIntoThirtyTwoDrawsZeroAsOpaqueBlack) {
    PixelFrame words(16, 1, 1);
    PixelFrame destination(32, 3, 3);
    destination.FillWith(0x55555555);
    Draw(words, destination);
    EXPECT_EQ(destination.Get(1, 1), 0xff000000u);
}

TEST_F(MaskBlits, ClearThirtyTwoBitPixelsKeepEveryFiveSixFiveValue) {
    // White with alpha 0, so any colour that leaked through would show. The one row is drawn over
    // each of the 256 destination rows, which together hold all 65536 16-bit values.
    PixelFrame source(32, 256, 1);
    for (std::uint32_t x = 0; x < 256; ++x)
        source.Set(x, 0, 0x00ffffff);
    PixelFrame destination(16, 256, 256, 0);
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x)
            destination.Set(x, y, y << 8 | x);
    const BlitFunction blit = TransparentMaskBlitType.GetFunction(source, destination);
    ASSERT_NE(blit, nullptr);
    for (std::int32_t y = 0; y < 256; ++y)
        blit(source, source.Rect(), destination, {0, y, 256, y + 1}, TransparentMaskBlitType);
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x)
            ASSERT_EQ(destination.Get(x, y), y << 8 | x);
}

TEST_F(MaskBlits, SpriteGivesTheSameBytesAtEveryRowLevel) {
    // 37 pixels leave 5 over after groups of eight and 1 after groups of four, and the 40x8
    // destination keeps a border whose pixels are compared too.
    PixelFrame source(32, 37, 5);
    std::uint32_t seed = 1;
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 37; ++x)
            source.Set(x, y, seed = seed * 1664525u + 1013904223u);
    std::vector<std::uint32_t> results[3];
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2}) {
        if (level > GetBestRowLevel())
            continue;
        SetRowLevel(level);
        PixelFrame destination(32, 40, 8);
        destination.FillWith(0x80402010);
        Draw(source, destination);
        for (std::uint32_t y = 0; y < 8; ++y)
            for (std::uint32_t x = 0; x < 40; ++x)
                results[static_cast<int>(level)].push_back(destination.Get(x, y));
    }
    SetRowLevel(GetBestRowLevel());
    for (int level = 1; level <= static_cast<int>(GetBestRowLevel()); ++level)
        EXPECT_EQ(results[level], results[0]) << level;
}
