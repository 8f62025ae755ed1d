/*
 * Checks the lookup tables and helpers that pack, expand, blend, fill and copy pixels. Packing has
 * two states: its own rounding until BuildPixelTables has run, and the tables afterwards. The
 * tables are shared by the whole process, so the test of the first state needs a fresh process,
 * while tests that read built tables call the builder first.
 */
#include "pixels/pixel_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pixels/palette.h"

namespace {

// True when packing before the tables exist gives the fallback rounding, which differs from the
// tables for a few low values; says what differs.
bool PacksWithItsOwnRounding() {
    // The fallback takes 4 to step 1 of five bits and 2 to step 1 of six, so the word is 1 << 11 |
    // 1 << 5 | 1 = 0x0821. The tables round 4 * 31 / 255 = 0.49 down and give 0.
    const struct {
        std::uint16_t packed, expected;
    } cases[] = {
        {MakeRGB16(4, 2, 4), 0x0821},
        {MakeRGB16(255, 255, 255), 0xffff},
        {MakeRGB16(0, 0, 0), 0},
        {MakeRGB15(4, 4, 4), 0x0421},
    };
    // Starting from false when the tables exist makes a process that has built them fail, rather
    // than judge the table rounding here.
    bool all = !ArePixelTablesBuilt();
    for (const auto& c : cases) {
        if (c.packed != c.expected)
            std::fprintf(stderr, "packed 0x%04x, expected 0x%04x\n", c.packed, c.expected);
        all &= c.packed == c.expected;
    }
    return all;
}

}  // namespace

TEST(PixelPacking, UsesItsOwnRoundingUntilTheTablesAreBuilt) {
    // The tables are built once in a process, and most tests build them: a fresh process of this
    // program shows the packing before.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style starts the test program again for the child, so its tables are not
    // built yet. A plain fork would inherit those built by earlier tests. The old style is put
    // back for the tests that follow.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(PacksWithItsOwnRounding() ? 0 : 1), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);

    // The build has to come after the child check, because the child also runs this body from its
    // start.
    BuildPixelTables();
    EXPECT_EQ(MakeRGB16(4, 2, 4), 0);
    EXPECT_EQ(MakeRGB16(255, 255, 255), 0xffff);
    EXPECT_EQ(MakeRGB16(0, 0, 0), 0);
    EXPECT_EQ(MakeRGB15(255, 255, 255), 0x7fff);
    EXPECT_EQ(MakeRGB16(255, 0, 0), 0xf800);
    EXPECT_EQ(MakeRGB15(0, 255, 0), 0x03e0);
}

TEST(PixelPacking, ChannelTablesRoundHalfUp) {
    BuildPixelTables();
    // The inputs sit on both sides of a rounding edge: 12 * 31 / 255 = 1.46 gives 1, and 13 * 31 /
    // 255 = 1.58 gives 2.
    const std::pair<std::uint32_t, std::uint32_t> blue[] = {{0, 0},  {4, 0},  {5, 1},
                                                            {12, 1}, {13, 2}, {251, 31}};
    for (auto [v, five] : blue)
        EXPECT_EQ(Blue5[v], five) << v;
    EXPECT_EQ(Green565[2], 0u);
    // Entries are already shifted into their field, so one step of green reads 1 << 5 and not 1.
    EXPECT_EQ(Green565[3], 1u << 5);
    EXPECT_EQ(Green565[6], 1u << 5);
    EXPECT_EQ(Red565[255], 31u << 11);
    EXPECT_EQ(Red555[255], 31u << 10);
    EXPECT_EQ(Green555[255], 31u << 5);
}

TEST(PixelPacking, EveryWordSurvivesExpandingAndPackingAgain) {
    BuildPixelTables();
    // Field value 3 expands to 25, and 25 * 31 / 255 = 3.04 packs back to 3, so a pixel can pass
    // through the wider form without drifting.
    for (std::uint32_t word = 0; word < 0x10000; ++word) {
        const std::uint32_t red = Expand5[word >> 11];
        const std::uint32_t green = Expand6[(word >> 5) & 63];
        const std::uint32_t blue = Expand5[word & 31];
        ASSERT_EQ(MakeRGB16(red, green, blue), word) << word;
    }
    for (std::uint32_t word = 0; word < 0x8000; ++word) {
        const std::uint32_t red = Expand5[word >> 10];
        const std::uint32_t green = Expand5[(word >> 5) & 31];
        const std::uint32_t blue = Expand5[word & 31];
        ASSERT_EQ(MakeRGB15(red, green, blue), word) << word;
    }
}

TEST(PixelPacking, ExpansionReachesBothEnds) {
    // The values are i * 255 / 31 rounded to nearest: 3 gives 24.68, stored as 25.
    const std::uint8_t five[] = {0, 8, 16, 25, 33};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Expand5[i], five[i]) << i;
    EXPECT_EQ(Expand5[30], 247);
    EXPECT_EQ(Expand5[31], 255);
    EXPECT_EQ(Expand6[1], 4);
    EXPECT_EQ(Expand6[62], 251);
    EXPECT_EQ(Expand6[63], 255);
}

TEST(PixelTables, BlendLevelsStepAtSixths) {
    BuildPixelTables();
    // The level is 5 - v * 6 / 256 in whole numbers, and the bytes come in pairs, the first and
    // last of each level: 42 * 6 = 252 stays at 5, 43 * 6 = 258 moves to 4.
    const std::pair<std::uint32_t, std::uint32_t> steps[] = {
        {0, 5},   {42, 5},  {43, 4},  {85, 4},  {86, 3},  {127, 3},
        {128, 2}, {170, 2}, {171, 1}, {213, 1}, {214, 0}, {255, 0}};
    for (auto [v, level] : steps)
        EXPECT_EQ(BlendLevelTable[v], level) << v;
}

TEST(PixelTables, ProductRowsScaleByTheirIndex) {
    BuildPixelTables();
    for (std::uint32_t x = 0; x < 256; ++x) {
        EXPECT_EQ(ProductDiv255[255][x], x);
        EXPECT_EQ(ProductDiv255[0][x], 0u);
        EXPECT_EQ(Product[x][x], x * x);
    }
    EXPECT_EQ(ProductDiv255[128][255], 128u);
    // The quotient is cut, not rounded: 128 * 127 / 255 is 63.75.
    EXPECT_EQ(ProductDiv255[128][127], 63u);

    // Element 255 of row r is r itself, so it tells which row is selected.
    SelectAlphaRow(77);
    EXPECT_EQ(CurrentAlphaRow[255], 77u);
    SelectAlphaRow(999);  // held to the last row
    EXPECT_EQ(CurrentAlphaRow[255], 255u);
}

TEST(PaletteTables, KeepIndexZeroTransparentAndBlackVisible) {
    BuildPixelTables();
    Palette palette;
    palette.Create(PaletteKind::kColors);
    for (int i = 0; i < 256; ++i)
        palette.SetEntry(i, 255, 255, 255);
    palette.SetEntry(5, 0, 0, 0);
    palette.SetEntry(6, 255, 0, 0);
    BuildPalette16Tables(palette);
    EXPECT_EQ(Palette565[0], 0u);
    EXPECT_EQ(Palette555[0], 0u);
    // Zero in these tables means clear, so black at another index becomes 1, the darkest blue.
    // Index 0 stays 0 although its colour here is white.
    EXPECT_EQ(Palette565[5], 1u);
    EXPECT_EQ(Palette555[5], 1u);
    EXPECT_EQ(Palette565[6], 0xf800u);
    EXPECT_EQ(Palette555[6], 0x7c00u);
    EXPECT_EQ(Palette565[7], 0xffffu);
}

TEST(PixelMemory, FillsAndCopiesExactlyTheBytesAsked) {
    std::array<std::uint8_t, 32> bytes{};
    FillMemory32(bytes.data() + 1, 0x7f7f7f7f, 0);
    EXPECT_EQ(bytes[1], 0);
    FillMemory32(bytes.data() + 1, 0x7f7f7f7f, 3);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0x7f);
    EXPECT_EQ(bytes[3], 0x7f);
    EXPECT_EQ(bytes[4], 0);

    std::array<std::uint8_t, 32> source{};
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i + 1);
    alignas(4) std::array<std::uint8_t, 32> target{};
    // From offset 1: 3 single bytes, 2 words, 2 bytes; the answer follows the last word.
    std::uint8_t* end = CopyMemory32(target.data() + 1, source.data(), 13);
    // 12 is 1 + 3 + 8: the start offset, the single bytes up to alignment and two words. The last
    // two bytes are written at 12 and 13, from the returned pointer on.
    EXPECT_EQ(end, target.data() + 12);
    EXPECT_EQ(std::memcmp(target.data() + 1, source.data(), 13), 0);
    EXPECT_EQ(target[0], 0);
    EXPECT_EQ(target[14], 0);
}
