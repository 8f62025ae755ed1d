#include "pixels/screen_555_blit_types.h"

#include <gtest/gtest.h>

#include <array>

#include "pixels/blit_state.h"
#include "pixels/cpu_features.h"
#include "pixels/pixel_tables.h"
#include "support/pixels/pixel_frame.h"

namespace {

class Screen555 : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        CopyBlitType555.AddFunctions();
        BrightenBlitType555.AddFunctions();
        DarkenBlitType555.AddFunctions();
    }
    void TearDown() override {
        GetCpuFeatures().ClearMMXOverride();
        BrightenBlitType555.SetBrightness(0);
        DarkenBlitType555.SetBrightness(0);
        CurrentBlitColor = {};
    }

    static uint32_t DrawOne(const CBlitType& type, uint32_t from, uint32_t pixel) {
        PixelFrame source(from, 1, 1), destination(16, 1, 1);
        source.Set(0, 0, pixel);
        destination.Set(0, 0, 0x5555);
        type.GetFunction(source, destination)(source, source.Rect(), destination,
                                              destination.Rect(), type);
        return destination.Get(0, 0);
    }

    // A row of 16-bit pixels drawn with the type, starting `skew` pixels into the destination's
    // 8-byte groups; answers each pixel's 5-bit green.
    template <class Type>
    static std::vector<uint32_t> GreensOfRow(Type& type, uint32_t pixel, int count, int skew) {
        PixelFrame source(16, count, 1, 0);
        // Pitch 0 extra: the destination row starts on the frame's (8-aligned) pixel block.
        PixelFrame destination(16, count + 4, 1, 0);
        source.FillWith(pixel);
        type.GetFunction(source, destination)(source, source.Rect(), destination,
                                              {skew, 0, skew + count, 1}, type);
        std::vector<uint32_t> greens;
        for (int x = 0; x < count; ++x)
            greens.push_back((destination.Get(skew + x, 0) >> 5) & 31);
        return greens;
    }
};

}  // namespace

TEST_F(Screen555, ConvertsEachDepthToFiveFiveFive) {
    EXPECT_EQ(To555(0xffff), 0x7fff);
    EXPECT_EQ(To555(0x0020), 0);
    EXPECT_EQ(DrawOne(CopyBlitType555, 16, 0xffff), 0x7fffu);
    // Blue 7, green 255, red 8: packed with rounding from 24 bits, cut off from 32.
    EXPECT_EQ(DrawOne(CopyBlitType555, 24, 0x08ff07), 0x07e1u);
    EXPECT_EQ(DrawOne(CopyBlitType555, 32, 0xff08ff07), 0x07e0u);

    std::array<uint8_t, 768> colours{};
    colours[3 * 5 + 2] = 255;  // index 5 pure red
    BuildPalette16Tables(colours.data());
    EXPECT_EQ(DrawOne(CopyBlitType555, 8, 5), 0x7c00u);
    EXPECT_EQ(DrawOne(CopyBlitType555, 8, 0), 0u);           // index 0 is written too
    EXPECT_EQ(DrawOne(BrightenBlitType555, 8, 5), 0x7c00u);  // not brightened

    for (const CBlitType* type : {static_cast<const CBlitType*>(&CopyBlitType555),
                                  static_cast<const CBlitType*>(&BrightenBlitType555),
                                  static_cast<const CBlitType*>(&DarkenBlitType555)}) {
        EXPECT_EQ(type->GetFunctions().GetCount(), 4u);
        EXPECT_EQ(type->FindFunction(16, kPixelStorageRunCodedRgb, 16, 0), nullptr);
    }
}

TEST_F(Screen555, BrightensAndDarkensEveryChannel) {
    BrightenBlitType555.SetBrightness(255);
    EXPECT_EQ(DrawOne(BrightenBlitType555, 16, 0x0000), 0x7fffu);
    EXPECT_EQ(DrawOne(BrightenBlitType555, 16, 0x1234), 0x7fffu);
    BrightenBlitType555.SetBrightness(16);  // 2 per 5-bit field, tint 16
    EXPECT_EQ(DrawOne(BrightenBlitType555, 16, 0x0000), 0x0842u);
    EXPECT_EQ(DrawOne(BrightenBlitType555, 24, 0x000000), Pack555(16, 16, 16));
    EXPECT_EQ(DrawOne(BrightenBlitType555, 32, 0x00f0f0f0), 0x7fffu);

    DarkenBlitType555.SetBrightness(-3);
    EXPECT_EQ(DarkenBlitType555.GetBrightness(), 0);
    DarkenBlitType555.SetBrightness(16);  // tint 239
    EXPECT_EQ(DrawOne(DarkenBlitType555, 16, 0x1082), 0u);
    EXPECT_EQ(DrawOne(DarkenBlitType555, 24, 0x0064c8), Pack555(0, 93, 186));
    EXPECT_EQ(DrawOne(DarkenBlitType555, 32, 0xff0064c8), Pack555(0, 93, 186));
}

TEST_F(Screen555, GroupedFormRoundsGreenFromItsSixBits) {
    // Brightness 12 adds 1 to 5-bit fields and 3 to the 6-bit green: green 11 of 63 becomes
    // (11 >> 1) + 1 = 6 one by one, but (11 + 3) >> 1 = 7 in the groups of four.
    const uint32_t green11 = 11 << 5;
    for (bool mmx : {false, true}) {
        GetCpuFeatures().OverrideMMX(mmx);
        CBrighten555BlitType brighten;
        brighten.AddFunctions();
        brighten.SetBrightness(12);
        // Two pixels to reach an 8-byte boundary, then a group of four, then one.
        const std::vector<uint32_t> greens = GreensOfRow(brighten, green11, 7, 2);
        const std::vector<uint32_t> expected =
            mmx ? std::vector<uint32_t>{6, 6, 7, 7, 7, 7, 6} : std::vector<uint32_t>(7, 6);
        EXPECT_EQ(greens, expected) << mmx;

        // Darkening by 12: green 12 of 63 is (12 >> 1) - 1 = 5, or (12 - 3) >> 1 = 4 grouped.
        CDarken555BlitType darken;
        darken.AddFunctions();
        darken.SetBrightness(12);
        const std::vector<uint32_t> darker = GreensOfRow(darken, 12 << 5, 6, 0);
        const std::vector<uint32_t> expectedDarker =
            mmx ? std::vector<uint32_t>{4, 4, 4, 4, 5, 5} : std::vector<uint32_t>(6, 5);
        EXPECT_EQ(darker, expectedDarker) << mmx;
    }
}
