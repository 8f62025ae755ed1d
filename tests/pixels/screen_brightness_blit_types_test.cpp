/*
 * Draws pixels through the brighten and darken blit types and compares them with arithmetic worked
 * out in the tests. The fixture builds the tables and adds the routines first, because a draw
 * looks its routine up from the type by the two frames. Both types are global and write their tint
 * into the shared CurrentBlitColor, so a true-colour draw follows whichever SetBrightness call
 * came last. Drawing 16-bit pixels into 16 bits shifts the fields by amounts taken from the
 * brightness instead. One test bypasses the types and runs the row routines directly at three row
 * levels.
 */
#include "pixels/screen_brightness_blit_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pixels/blit_state.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "pixels/span_kernels.h"
#include "support/pixels/pixel_frame.h"
#include "support/pixels/run_coded_frame.h"

namespace {

class ScreenBrightness : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        BrightenBlitType16.AddFunctions();
        DarkenBlitType16.AddFunctions();
    }
    // The blit types outlive a test, so brightness, alpha and row level are put back for the next
    // one. The colour is cleared after the SetBrightness calls because those write a tint into it.
    void TearDown() override {
        BrightenBlitType16.SetBrightness(0);
        DarkenBlitType16.SetBrightness(0);
        BrightenBlitType16.SetAlpha(1.0f);
        CurrentBlitColor = {};
        SetRowLevel(GetBestRowLevel());
    }

    // One pixel of `from` bits drawn into one of `to` bits.
    static uint32_t DrawOne(const CBlitType& type, uint32_t from, uint32_t pixel, uint32_t to,
                            uint32_t under = 0) {
        PixelFrame source(from, 1, 1), destination(to, 1, 1);
        source.Set(0, 0, pixel);
        destination.Set(0, 0, under);
        const BlitFunction blit = type.GetFunction(source, destination);
        // ASSERT_NE can't be used in a function that returns a value, so a missing routine is
        // recorded here, the draw is skipped and the caller gets `under` back.
        EXPECT_NE(blit, nullptr) << from << " into " << to;
        if (blit)
            blit(source, source.Rect(), destination, destination.Rect(), type);
        return destination.Get(0, 0);
    }
};

uint32_t Field(uint32_t p, int shift, uint32_t mask) {
    return (p >> shift) & mask;
}

// Reference rule for one 5-6-5 pixel: green moves by a6, red and blue by a5, and each stops at the
// ends of its own field. The fields become int first so that a subtraction can go below zero and
// be clamped instead of wrapping.
uint32_t Shaded(uint32_t p, int a6, int a5, int sign) {
    const auto clamp = [](int v, int top) { return static_cast<uint32_t>(std::clamp(v, 0, top)); };
    return clamp(static_cast<int>(Field(p, 11, 31)) + sign * a5, 31) << 11 |
           clamp(static_cast<int>(Field(p, 5, 63)) + sign * a6, 63) << 5 |
           clamp(static_cast<int>(Field(p, 0, 31)) + sign * a5, 31);
}

}  // namespace

TEST_F(ScreenBrightness, ShadesEveryFiveSixFivePixelByItsAmounts) {
    // Green moves by brightness >> 2, red and blue by brightness >> 3. So 4 and 7 both give 1 and
    // 0, 12 gives 3 and 1, and 255 gives 63 and 31, enough to fill or empty any field.
    for (int brightness : {0, 4, 7, 12, 100, 255}) {
        BrightenBlitType16.SetBrightness(brightness);
        DarkenBlitType16.SetBrightness(brightness);
        for (uint32_t p = 0; p < 0x10000; ++p) {
            ASSERT_EQ(Brighten565(p), Shaded(p, brightness >> 2, brightness >> 3, 1)) << p;
            ASSERT_EQ(Darken565(p), Shaded(p, brightness >> 2, brightness >> 3, -1)) << p;
        }
    }
    BrightenBlitType16.SetBrightness(4);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 16, 0x1234, 16), 0x1234u + (1 << 5));
    DarkenBlitType16.SetBrightness(7);
    EXPECT_EQ(DrawOne(DarkenBlitType16, 16, 0x1234, 16), 0x1234u - (1 << 5));
    // 8 is the lowest brightness that moves all three fields: green by 2, red and blue by 1.
    // 0x0821 holds 1 in each field, so green would reach -1 and has to stop at 0.
    DarkenBlitType16.SetBrightness(8);
    EXPECT_EQ(DrawOne(DarkenBlitType16, 16, 0x0821, 16), 0u);
}

TEST_F(ScreenBrightness, SetBrightnessClampsAndSetsTheTint) {
    BrightenBlitType16.SetBrightness(-5);
    EXPECT_EQ(BrightenBlitType16.GetBrightness(), 0);
    BrightenBlitType16.SetBrightness(300);
    EXPECT_EQ(BrightenBlitType16.GetBrightness(), 255);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 16, 0, 16), 0xffffu);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 16, 0x1234, 16), 0xffffu);

    // Darkening by 40 stores the factor 255 - 40 = 215 as the tint, while brightening by 30 stores
    // the amount itself.
    DarkenBlitType16.SetBrightness(40);
    const BlitColorBytes tint = CurrentBlitColor;
    EXPECT_EQ((std::array<int, 4>{tint.blue, tint.green, tint.red, tint.alpha}),
              (std::array<int, 4>{215, 215, 215, 255}));
    BrightenBlitType16.SetBrightness(30);
    EXPECT_EQ(CurrentBlitColor.red, 30);
}

TEST_F(ScreenBrightness, DarkensAndBrightensTrueColourChannels) {
    // Blue 200, green 100, red 0 darkened by 40 is 167, 83, 0 from and into every true-colour
    // depth; the 32-bit form keeps alpha 255 but for one step.
    DarkenBlitType16.SetBrightness(40);
    // Each channel is (c * 215) >> 8: 200 gives 43000 >> 8 = 167 (0xa7), and 100 gives 21500 >> 8
    // = 83 (0x53).
    EXPECT_EQ(DrawOne(DarkenBlitType16, 24, 0x0064c8, 24), 0x0053a7u);
    // A 24-bit source has no fourth byte; the result gets 0 there, replacing the 0xff that was in
    // the destination.
    EXPECT_EQ(DrawOne(DarkenBlitType16, 24, 0x0064c8, 32, 0xff000000), 0x000053a7u);
    EXPECT_EQ(DrawOne(DarkenBlitType16, 32, 0xff0064c8, 24), 0x0053a7u);
    // Alpha takes the same product with a factor of 255: (255 * 255) >> 8 = 254, or 0xfe.
    EXPECT_EQ(DrawOne(DarkenBlitType16, 32, 0xff0064c8, 32), 0xfe0053a7u);
    EXPECT_EQ(DrawOne(DarkenBlitType16, 24, 0x0064c8, 16), MakeRGB16(0, 83, 167));
    EXPECT_EQ(DrawOne(DarkenBlitType16, 32, 0x000064c8, 16), MakeRGB16(0, 83, 167));

    // Brightening adds, and saturates; from 24 into 32 bits too.
    BrightenBlitType16.SetBrightness(60);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 24, 0x10c8f0, 24), 0x4cffffu);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 24, 0x10c8f0, 32, 0xff000000), 0x004cffffu);
    // The tint's fourth byte, 255, is added too, so a source alpha of 0 comes out as 0xff.
    EXPECT_EQ(DrawOne(BrightenBlitType16, 32, 0x0010c8f0, 32), 0xff4cffffu);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 32, 0x0010c8f0, 24), 0x4cffffu);
    EXPECT_EQ(DrawOne(BrightenBlitType16, 32, 0x0010c8f0, 16), MakeRGB16(0x4c, 255, 255));
    // Images of other depths pass as "Normal" draws them.
    EXPECT_EQ(DrawOne(BrightenBlitType16, 24, 0x10c8f0, 16), MakeRGB16(0x10, 0xc8, 0xf0));
}

TEST_F(ScreenBrightness, TrueColourRowsGiveTheRulesBytesAtEveryLengthAlignmentAndLevel) {
    struct Row {
        void (*routine)(uint8_t*, const uint8_t*, int);
        int sourceBytes;
        bool add;
    };
    const Row rows[] = {{BrightenRow32To32, 4, true},
                        {DarkenRow32To32, 4, false},
                        {BrightenRow24To32, 3, true},
                        {DarkenRow24To32, 3, false}};
    std::mt19937 random(2);
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2}) {
        SetRowLevel(level);
        for (const Row& row : rows) {
            for (int count = 0; count <= 40; ++count) {
                for (int offset = 0; offset < 8; ++offset) {
                    const uint8_t t[4] = {static_cast<uint8_t>(random()),
                                          static_cast<uint8_t>(random()),
                                          static_cast<uint8_t>(random()), 255};
                    // The stored alpha is 77 while the expected bytes use 255, so a row routine
                    // that took its fourth factor from CurrentBlitColor would fail.
                    CurrentBlitColor = {t[0], t[1], t[2], 77};
                    // Exactly the bytes the row may read, so that a read past them is caught.
                    std::vector<uint8_t> source(offset + count * row.sourceBytes);
                    for (auto& byte : source)
                        byte = static_cast<uint8_t>(random());
                    // The row starts at most 7 bytes in, so at least one 0x5a byte stays behind
                    // it. Comparing the whole buffers then also catches writes before or after the
                    // row.
                    std::vector<uint8_t> got(count * 4 + 8, 0x5a);
                    std::vector<uint8_t> expected = got;
                    // Multiplying by 5 visits all eight destination alignments and pairs odd
                    // source offsets with a different one, such as 1 with 5.
                    const int at = (offset * 5) % 8;
                    for (int i = 0; i < count; ++i)
                        for (int k = 0; k < 4; ++k) {
                            const uint32_t c = k < 3 || row.sourceBytes == 4
                                                   ? source[offset + i * row.sourceBytes + k]
                                                   : 0;
                            const uint32_t tk = row.sourceBytes == 3 && k == 3 ? 0 : t[k];
                            expected[at + i * 4 + k] = static_cast<uint8_t>(
                                row.add ? std::min(c + tk, 255u) : (c * tk) >> 8);
                        }
                    row.routine(got.data() + at, source.data() + offset, count);
                    ASSERT_EQ(got, expected) << "level " << static_cast<int>(GetRowLevel())
                                             << " count " << count << " offset " << offset;
                }
            }
        }
    }
}

TEST_F(ScreenBrightness, RunCodedFramesAreShadedThenDrawn) {
    RunCodedFrame source(16, kPixelStorageRunCodedRgb, 6, 1);
    // Pixels 0 to 4 are opaque, with a different colour at 1; pixel 5 is left empty here and gets
    // its colour and its alpha of 100 from the translucent block.
    source.SetBlock(FrameBlock::Pixels, {{{0x1000}, {0x2000}, {0x1000}, {0x1000}, {0x1000}, {}}});
    source.SetTranslucent({{{}, {}, {}, {}, {}, {0x8410, 100}}});
    const uint32_t under = 0x4208;
    for (float alpha : {1.0f, 0.5f}) {
        for (bool brighten : {true, false}) {
            CBlitType& type = brighten ? static_cast<CBlitType&>(BrightenBlitType16)
                                       : static_cast<CBlitType&>(DarkenBlitType16);
            // The darken call comes last and leaves its tint in CurrentBlitColor, yet the
            // brightened 16-bit pixels must still come out right.
            BrightenBlitType16.SetBrightness(40);
            DarkenBlitType16.SetBrightness(40);
            type.SetAlpha(alpha);
            const auto shade = brighten ? Brighten565 : Darken565;
            PixelFrame destination(16, 6, 1);
            destination.FillWith(under);
            const BlitFunction blit = type.GetFunction(source, destination);
            ASSERT_NE(blit, nullptr);
            blit(source, source.Rect(), destination, destination.Rect(), type);
            const uint32_t global = type.GetAlphaByte();
            for (uint32_t x = 0; x < 5; ++x) {
                const uint32_t s = x == 1 ? 0x2000 : 0x1000;
                EXPECT_EQ(destination.Get(x, 0),
                          alpha == 1.0f ? shade(s) : Blend565(under, shade(s), global))
                    << brighten << " " << alpha << " " << x;
            }
            // With a global alpha below 1 the pixel's own alpha is scaled by it first. The shading
            // applies to the source colour only, before the blend, and not to what lies under it.
            const uint32_t weight = alpha == 1.0f ? 100 : ProductDiv255[global][100];
            EXPECT_EQ(destination.Get(5, 0), Blend565(under, shade(0x8410), weight));
            // TearDown restores the alpha of BrightenBlitType16 only, so the darken type has to be
            // reset here.
            type.SetAlpha(1.0f);
        }
    }
}

TEST_F(ScreenBrightness, EmptyRectanglesDrawNothing) {
    // At 255 every byte of a drawn pixel would saturate to 0xff whatever the source holds, so a
    // single stray write shows. The rectangles have zero width, then zero height.
    BrightenBlitType16.SetBrightness(255);
    PixelFrame source(32, 4, 4), destination(32, 4, 4);
    destination.FillWith(0x12345678);
    const BlitFunction blit = BrightenBlitType16.GetFunction(source, destination);
    blit(source, source.Rect(), destination, {1, 1, 1, 3}, BrightenBlitType16);
    blit(source, source.Rect(), destination, {1, 1, 3, 1}, BrightenBlitType16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            ASSERT_EQ(destination.Get(x, y), 0x12345678u);
}
