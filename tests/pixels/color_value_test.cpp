/*
 * Checks that a colour keeps its byte, 16-bit and 32-bit forms in step, and how its flags steer
 * the search for a palette index. One flag marks the colour and the other says that an index is
 * cached. An unmarked colour searches the game palette when there is one; a marked colour, or one
 * without a game palette, goes through the index table. Changing the colour drops the cached
 * index, while copying carries it along.
 */
#include "pixels/color_value.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/palette.h"

namespace {

// Lists the four-byte form and then the separate three-byte form, so one comparison shows whether
// a setter updated both.
std::vector<int> BytesOf(const ColorValue& c) {
    return {c.GetBgra()[0], c.GetBgra()[1], c.GetBgra()[2], c.GetBgra()[3],
            c.GetBgr()[0],  c.GetBgr()[1],  c.GetBgr()[2]};
}

// A game palette whose entries 3 and 7 are both pure red, and an index table that answers 99
// for every colour, so that each answer shows which way it was found.
class ColorValuePalettes : public ::testing::Test {
protected:
    void SetUp() override {
        Palette& game = GetGamePalette();
        game.Create(PaletteKind::kColors);
        for (int i = 0; i < Palette::kEntries; ++i)
            game.SetEntry(i, 0, 0, 0);
        game.SetEntry(3, 255, 0, 0);
        game.SetEntry(7, 255, 0, 0);
        game.SetEntry(9, 0, 0, 250);
        IndexTable15.Create(PaletteKind::kInverse555);
        std::fill_n(IndexTable15.GetData(), IndexTable15.GetSize(), 99);
    }
    // Both tables are global, so they are freed here to keep them from changing the index searches
    // of later tests.
    void TearDown() override {
        GetGamePalette().Free();
        IndexTable15.Free();
    }
};

}  // namespace

TEST(ColorValue, KeepsEveryPixelForm) {
    const ColorValue c(255, 0, 0, 128);
    EXPECT_EQ(BytesOf(c), (std::vector<int>{0, 0, 255, 128, 0, 0, 255}));
    EXPECT_EQ(c.GetPixel16(), 0xf800);
    // Alpha is the top byte and red the next: 128 is 0x80 and 255 is 0xff.
    EXPECT_EQ(c.GetPixel32(), 0x80ff0000u);
    EXPECT_EQ(c.GetFlags(), ColorValue::kMarked);

    const ColorValue byDefault;
    EXPECT_EQ(BytesOf(byDefault), (std::vector<int>{0, 0, 0, 255, 0, 0, 0}));
    EXPECT_EQ(byDefault.GetFlags(), 0u);

    // An int channel keeps its low byte, so -1 becomes 255.
    const ColorValue fromInts(10, 20, 30, -1);
    EXPECT_EQ(fromInts.GetAlpha(), 255);
    EXPECT_EQ(ColorValue(255, 255, 255).GetPixel16(), 0xffff);
}

TEST(ColorValue, SettersKeepOrClearTheMarkAndTheCachedIndex) {
    ColorValue c;
    // Caches index 0 directly without a search, and leaves the colour unmarked.
    c.SetBlackIndexed();
    EXPECT_EQ(c.GetFlags(), ColorValue::kPaletteIndexCached);
    EXPECT_EQ(c.GetCachedPaletteIndex(), 0);

    c.Set(1, 2, 3, 4);
    EXPECT_EQ(c.GetFlags(), ColorValue::kMarked);
    EXPECT_EQ(BytesOf(c), (std::vector<int>{3, 2, 1, 4, 3, 2, 1}));

    c.SetBlackIndexed();
    c.SetUnmarked(9, 9, 9, 9);
    EXPECT_EQ(c.GetFlags(), 0u);

    c.Set(0, 0, 0);
    c.SetBlackIndexed();
    c.ClearFlags();
    EXPECT_EQ(c.GetFlags(), 0u);
    c.Set(5, 5, 5);
    c.SetBlackIndexed();
    c.Set(5, 5, 5);
    const uint32_t marked = c.GetFlags();
    // Returns the new 16-bit pixel. Unlike Set and SetUnmarked, it leaves the mark as it was,
    // which the unmarked case below confirms.
    EXPECT_EQ(c.SetChannels(255, 255, 255, 255), 0xffff);
    EXPECT_EQ(c.GetFlags(), marked & ~ColorValue::kPaletteIndexCached);
    c.SetUnmarked(5, 5, 5);
    c.SetChannels(1, 1, 1);
    EXPECT_FALSE(c.IsMarked());

    ColorValue opaque(200, 100, 50, 7);
    opaque.SetOpaqueBlack();
    EXPECT_EQ(BytesOf(opaque), (std::vector<int>{0, 0, 0, 255, 0, 0, 0}));
    EXPECT_EQ(opaque.GetPixel16(), 0);
    EXPECT_EQ(opaque.GetFlags(), ColorValue::kMarked);
}

TEST(ColorValue, SetFloatRoundsAndClampsEachChannel) {
    ColorValue c;
    c.SetFloat(0.5f, 1.0f, 0.0f, 2.0f);
    EXPECT_EQ(BytesOf(c), (std::vector<int>{0, 255, 128, 255, 0, 255, 128}));
    EXPECT_TRUE(c.IsMarked());
    // Each channel is clamped, scaled by 255 and rounded: 0.1 gives 25.5 and so 26, 0.998 gives
    // 254.49 and so 254, and 0.002 gives 0.51 and so 1.
    c.SetFloat(-1.0f, 0.1f, 0.998f, 0.002f);
    EXPECT_EQ(BytesOf(c), (std::vector<int>{254, 26, 0, 1, 254, 26, 0}));
}

TEST_F(ColorValuePalettes, UnmarkedColoursSearchTheGamePaletteFromEntryOne) {
    ColorValue c;
    // Not an exact entry, so the nearest one is wanted. Entries 3 and 7 are equally near, and the
    // lower index wins.
    c.SetUnmarked(250, 5, 0);
    EXPECT_EQ(c.GetPaletteIndex(), 3);
    EXPECT_TRUE(c.HasCachedPaletteIndex());
    c.SetUnmarked(0, 0, 0);
    EXPECT_NE(c.GetPaletteIndex(), 0);  // index 0 is the transparent index
}

TEST_F(ColorValuePalettes, MarkedColoursUseTheIndexTable) {
    // Entry 3 matches this red exactly, yet the answer must be the table's 99 because the colour
    // is marked.
    ColorValue c(255, 0, 0);
    EXPECT_EQ(c.GetPaletteIndex(), 99);
}

TEST_F(ColorValuePalettes, UnmarkedColoursUseTheIndexTableWithoutAGamePalette) {
    GetGamePalette().Free();
    ColorValue c;
    c.SetUnmarked(255, 0, 0);
    EXPECT_EQ(c.GetPaletteIndex(), 99);
}

TEST_F(ColorValuePalettes, ChangingTheColourSearchesAgain) {
    ColorValue c;
    c.SetUnmarked(255, 0, 0);
    EXPECT_EQ(c.GetPaletteIndex(), 3);
    // Index 3 is cached at this point; keeping it would give the old colour's answer for blue.
    c.Set(0, 0, 255);
    EXPECT_EQ(c.GetPaletteIndex(), 99);
    c.SetUnmarked(0, 0, 250);
    EXPECT_EQ(c.GetPaletteIndex(), 9);
}

TEST_F(ColorValuePalettes, PaletteColoursKeepTheirIndexAndCopiesCarryIt) {
    ColorValue c;
    // Takes entry 7's colour and caches 7 itself, so a duplicate colour at a lower index cannot
    // replace it.
    c.SetFromPaletteIndex(7);
    EXPECT_EQ(BytesOf(c), (std::vector<int>{0, 0, 255, 255, 0, 0, 255}));
    EXPECT_EQ(c.GetFlags(), ColorValue::kMarked | ColorValue::kPaletteIndexCached);
    EXPECT_EQ(c.GetPaletteIndex(), 7);  // a search would have found 3

    ColorValue copy(1, 1, 1);
    copy = c;
    EXPECT_EQ(copy.GetFlags(), c.GetFlags());
    EXPECT_EQ(copy.GetPaletteIndex(), 7);
    EXPECT_EQ(ColorValue(c).GetCachedPaletteIndex(), 7);
}
