/*
 * Checks the palette class through its public calls: what creating, freeing and copying do to the
 * stored bytes, how nearest-colour search picks an entry, and what the remap and quantize builders
 * write. Two helpers fill colour palettes that the tests then search or remap. A colour entry is
 * three bytes with blue first, while remaps and inverse tables hold one entry index per byte.
 * Search and remap ranges include their first index and exclude their last.
 */
#include "pixels/palette.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixels/color_quantizer.h"

namespace {

// A colour palette with the given entries from index 0 on and black elsewhere.
void MakePalette(Palette& palette, std::initializer_list<std::array<uint8_t, 3>> rgbEntries) {
    // A new colour palette is not black (byte 300 of one reads 44), so the loop clears every entry
    // before the wanted ones are written.
    palette.Create(PaletteKind::kColors);
    for (int i = 0; i < Palette::kEntries; ++i)
        palette.SetEntry(i, 0, 0, 0);
    int index = 0;
    for (const auto& rgb : rgbEntries)
        palette.SetEntry(index++, rgb[0], rgb[1], rgb[2]);
}

// A grey ramp: entry i is grey i.
void MakeGreyRamp(Palette& palette) {
    // Index and brightness agree here, so a remap byte of 100 can be read both as entry 100 and as
    // grey 100.
    palette.Create(PaletteKind::kColors);
    for (int i = 0; i < Palette::kEntries; ++i)
        palette.SetEntry(i, i, i, i);
}

}  // namespace

TEST(Palette, SizesEachKind) {
    // The sizes follow from the layouts: 768 is 256 entries of three bytes, 65536 one byte per
    // pair of indices or per 16-bit colour, 32768 one per 15-bit colour. The cast 8 is none of the
    // kinds before it and has to count as empty.
    const std::pair<PaletteKind, uint32_t> cases[] = {{PaletteKind::kNone, 0},
                                                      {PaletteKind::kColors, 768},
                                                      {PaletteKind::kRemap, 256},
                                                      {PaletteKind::kRaw1024, 1024},
                                                      {PaletteKind::kPairTable, 65536},
                                                      {PaletteKind::kInverse555, 32768},
                                                      {PaletteKind::kInverse555OnDemand, 32768},
                                                      {PaletteKind::kInverse565, 65536},
                                                      {static_cast<PaletteKind>(8), 0}};
    for (auto [kind, size] : cases) {
        EXPECT_EQ(Palette::GetSizeOfKind(kind), size) << static_cast<int>(kind);
        Palette palette;
        palette.Create(kind);
        EXPECT_EQ(palette.GetSize(), size);
        EXPECT_EQ(palette.HasData(), size != 0);
    }
}

TEST(Palette, CreateKeepsItsOwnKindAndReplacesAnother) {
    Palette palette;
    palette.Create(PaletteKind::kColors);
    EXPECT_EQ(palette.GetData()[300], 300 % 256);
    palette.SetEntry(1, 9, 8, 7);
    // Asking for the kind the palette already has leaves its bytes alone. Entry 1 starts at byte
    // 3, so after SetEntry(1, 9, 8, 7) the blue 7 is at byte 3 and the red 9 at byte 5.
    palette.Create(PaletteKind::kColors);
    EXPECT_EQ(palette.GetData()[3], 7);
    EXPECT_EQ(palette.GetData()[5], 9);

    // A different kind replaces the data, and a fresh remap leads each index to itself.
    palette.Create(PaletteKind::kRemap);
    EXPECT_EQ(palette.GetKind(), PaletteKind::kRemap);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(palette.GetData()[i], i);

    // Free drops the bytes but not the kind, so GetKind alone does not tell whether there is data.
    palette.Free();
    EXPECT_FALSE(palette.HasData());
    EXPECT_EQ(palette.GetKind(), PaletteKind::kRemap);
}

TEST(Palette, CopiesKindAndBytes) {
    Palette source;
    MakePalette(source, {{1, 2, 3}, {4, 5, 6}});
    Palette copy;
    copy.Create(PaletteKind::kPairTable);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetKind(), PaletteKind::kColors);
    uint8_t r, g, b;
    copy.GetEntry(1, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{4, 5, 6}));

    Palette empty;
    // A source without data leaves the destination as it was, kind included. Copying a palette
    // onto itself must keep its entries too.
    copy.CopyFrom(empty);
    EXPECT_EQ(copy.GetKind(), PaletteKind::kColors);
    copy.CopyFrom(copy);
    copy.GetEntry(0, r, g, b);
    EXPECT_EQ(b, 3);
}

TEST(Palette, FindsTheFirstNearestColour) {
    Palette palette;
    MakePalette(palette, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {100, 0, 0}, {0, 0, 200}});
    // The last index is excluded: blue 180 searched in 0..4 may not find entry 4 (0, 0, 200) and
    // falls back to the black entry 0.
    const struct {
        int r, g, b, first, last, index;
    } cases[] = {
        {100, 0, 0, 0, 256, 1},                         // an exact colour: its first entry
        {150, 0, 0, 0, 256, 1},                         // halfway between 1 and 2: the lower
        {151, 0, 0, 0, 256, 2},  {0, 0, 0, 1, 256, 5},  // black, searched from 1: not entry 0
        {0, 0, 0, 0, 256, 0},    {100, 0, 0, 2, 256, 3}, {0, 0, 180, 0, 4, 0},
        {300, -5, 0, 0, 256, 2},  // channels beyond a byte are brought into range
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette.FindNearest(c.r, c.g, c.b, c.first, c.last), c.index)
            << c.r << "," << c.g << "," << c.b << " in " << c.first << ".." << c.last;
    // Green weighs most: a green error of 10 loses to a red error of 13.
    Palette weighted;
    MakePalette(weighted, {{50, 60, 0}, {63, 50, 0}});
    // With equal weights entry 0 would win, 100 against 169 in squares, so index 1 depends on
    // green counting more.
    EXPECT_EQ(weighted.FindNearest(50, 50, 0, 0, 2), 1);
}

TEST(Palette, InverseTablesLookTheColourUp) {
    Palette inverse555;
    inverse555.Create(PaletteKind::kInverse555);
    // Red 255 packs to 31 << 10, which is 0x7c00. The planted 42 comes back although this palette
    // holds no colours to compare.
    inverse555.GetData()[0x7c00] = 42;  // pure red in 5:5:5
    EXPECT_EQ(inverse555.FindNearest(255, 0, 0, 0, 256), 42);

    Palette inverse565;
    inverse565.Create(PaletteKind::kInverse565);
    inverse565.GetData()[0xf800] = 17;  // pure red in 5:6:5
    EXPECT_EQ(inverse565.FindNearest(255, 0, 0, 0, 256), 17);

    for (PaletteKind kind : {PaletteKind::kRemap, PaletteKind::kPairTable, PaletteKind::kNone}) {
        Palette other;
        other.Create(kind);
        EXPECT_EQ(other.FindNearest(255, 0, 0, 0, 256), 0);
    }
    Palette emptyColors;
    EXPECT_EQ(emptyColors.FindNearest(1, 2, 3, 0, 256), 0);
}

TEST(Palette, OnDemandTableAsksItsLinkOncePerColour) {
    Palette colors;
    MakePalette(colors, {{0, 0, 0}, {0, 255, 0}, {255, 0, 0}});
    Palette onDemand;
    onDemand.Create(PaletteKind::kInverse555OnDemand);
    // A zero byte stands for a colour not looked up yet, so the table is cleared before the first
    // search.
    std::fill_n(onDemand.GetData(), onDemand.GetSize(), 0);
    onDemand.SetLink(&colors);
    EXPECT_EQ(onDemand.FindNearest(255, 0, 0, 0, 256), 2);
    EXPECT_EQ(onDemand.GetData()[0x7c00], 2);
    // Entry 2 turns blue, so a new search for red would not return 2. Changing the linked colours
    // does not refresh answers already stored.
    colors.SetEntry(2, 0, 0, 255);
    EXPECT_EQ(onDemand.FindNearest(255, 0, 0, 0, 256), 2);  // remembered
    onDemand.SetLink(nullptr);
    EXPECT_EQ(onDemand.FindNearest(0, 255, 0, 0, 256), 0);  // unknown and no link
}

TEST(Palette, LightnessRemapLeadsToDarkerAndLighterEntries) {
    Palette ramp;
    MakeGreyRamp(ramp);
    Palette remap;
    // The second argument scales lightness in 128ths: 128 keeps it, 64 halves it, 256 doubles it.
    // The first range picks the entries to remap, the second the entries to search. With a null
    // target the source palette itself is searched.
    remap.BuildLightnessRemap(ramp, 128, 1, 256, 1, 256, nullptr);
    EXPECT_EQ(remap.GetKind(), PaletteKind::kRemap);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(remap.GetData()[i], i);

    remap.BuildLightnessRemap(ramp, 64, 1, 255, 1, 256, nullptr);
    EXPECT_EQ(remap.GetData()[0], 0);
    EXPECT_EQ(remap.GetData()[200], 100);
    EXPECT_EQ(remap.GetData()[255], 255);  // beyond the range: itself

    remap.BuildLightnessRemap(ramp, 256, 1, 255, 1, 256, nullptr);
    EXPECT_EQ(remap.GetData()[100], 200);
    EXPECT_EQ(remap.GetData()[200], 255);  // lightness capped at white

    // Another target: the search runs over its entries.
    Palette twoGreys;
    MakePalette(twoGreys, {{0, 0, 0}, {40, 40, 40}, {120, 120, 120}});
    remap.BuildLightnessRemap(ramp, 64, 1, 255, 1, 3, &twoGreys);
    // Grey 100 halves to 50, which is 10 away from entry 1 and 70 from entry 2. Grey 254 halves to
    // 127, nearest to 120.
    EXPECT_EQ(remap.GetData()[100], 1);
    EXPECT_EQ(remap.GetData()[254], 2);

    // Remapping a palette into itself reads its colours first.
    Palette self;
    MakeGreyRamp(self);
    self.BuildLightnessRemap(self, 64, 1, 255, 1, 256, nullptr);
    EXPECT_EQ(self.GetKind(), PaletteKind::kRemap);
}

TEST(Palette, QuantizedPaletteKeepsTheTransparentAndWhiteEntries) {
    std::vector<uint32_t> histogram(ColorQuantizer::kCells);
    // A cell index is (blue * 64 + green) * 64 + red with six bits per channel, and a channel
    // times 4 gives the byte: red 30 becomes 120.
    histogram[(10 * 64 + 20) * 64 + 30] = 5;  // blue 40, green 80, red 120
    histogram[(63 * 64 + 0) * 64 + 0] = 5;    // blue 252
    Palette palette;
    MakeGreyRamp(palette);
    // The numbers are a first index and a count, so entries 1 to 254 are rebuilt. Two colours fill
    // entries 1 and 2 and the rest of the range turns black, as entry 3 shows, which was grey 3
    // before.
    ASSERT_TRUE(palette.BuildQuantized(histogram, 1, 254));
    EXPECT_EQ(palette.GetKind(), PaletteKind::kColors);
    uint8_t r, g, b;
    palette.GetEntry(0, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 0}));
    palette.GetEntry(1, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{120, 80, 40}));
    palette.GetEntry(2, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 252}));
    palette.GetEntry(3, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 0}));
    palette.GetEntry(255, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 255, 255}));

    // A range that runs past the end is cut at the last entry: one colour, the mean.
    ASSERT_TRUE(palette.BuildQuantized(histogram, 255, 10));
    // Both cells count 5, so the single entry is the plain mean: red 120 / 2 = 60, green 80 / 2 =
    // 40, blue (40 + 252) / 2 = 146.
    palette.GetEntry(255, r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{60, 40, 146}));
}

TEST(Palette, EntriesOutsideAColourPaletteReadBlack) {
    Palette remap;
    remap.Create(PaletteKind::kRemap);
    remap.SetEntry(1, 1, 2, 3);
    EXPECT_EQ(remap.GetData()[3], 3);  // untouched
    // Starting from 9 shows that GetEntry writes black instead of leaving its outputs alone.
    uint8_t r = 9, g = 9, b = 9;
    remap.GetEntry(1, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    Palette colors;
    MakePalette(colors, {});
    colors.SetEntry(256, 1, 2, 3);
    colors.SetEntry(-1, 1, 2, 3);
    colors.GetEntry(300, r, g, b);
    EXPECT_EQ(r + g + b, 0);
}
