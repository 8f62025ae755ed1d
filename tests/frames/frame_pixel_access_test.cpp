/*
 * Checks how pixels are read, written, measured and recoloured in plain, run-coded and layered
 * frames. Raw values are put straight into the buffer or the run rows and then read through the
 * frame's own methods, which shows how frame coordinates, the origin and the depth are taken into
 * account. The recolouring tests first load the shared game palette with a few greys, because the
 * effect of a remap table on 16-bit and 24-bit frames depends on it.
 */
#include <gtest/gtest.h>

#include "frames/frame.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "support/frames/frame_fixtures.h"

namespace {

using fixtures::PixelAt;

class FramePixelAccess : public fixtures::FrameTest {};

TEST_F(FramePixelAccess, PlainFramesAnswerEveryDepthInFrameCoordinates) {
    struct Case {
        std::uint32_t bits;
        std::uint32_t raw;
        int r, g, b, a;
    };
    const Case cases[] = {
        {16, 0xf800, 255, 0, 0, 255},
        {24, 0x102030, 0x10, 0x20, 0x30, 255},
        {32, 0x80102030, 0x10, 0x20, 0x30, 0x80},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.Create(3, 2, c.bits);
        frame.SetOrigin(-1, 4);
        // Writes the low bytes of the raw value at a buffer position. With the origin at (-1, 4),
        // buffer pixel (2, 1) is frame pixel (1, 5), the one queried below.
        std::memcpy(frame.PixelAddress(2, 1), &c.raw, c.bits / 8);
        EXPECT_EQ(frame.GetPixel(1, 5), c.raw) << c.bits;
        EXPECT_TRUE(frame.IsPixelSet(1, 5));
        EXPECT_FALSE(frame.IsPixelSet(0, 5));
        ColorValue colour;
        ASSERT_TRUE(frame.GetPixelColor(1, 5, colour));
        EXPECT_EQ(colour.GetRed(), c.r) << c.bits;
        EXPECT_EQ(colour.GetGreen(), c.g) << c.bits;
        EXPECT_EQ(colour.GetBlue(), c.b) << c.bits;
        EXPECT_EQ(colour.GetAlpha(), c.a) << c.bits;

        // Outside: 0, false, and the colour (0, 0, 0, 0).
        EXPECT_EQ(frame.GetPixel(2, 5), 0u);
        EXPECT_FALSE(frame.GetPixelColor(1, 3, colour));
        // The colour still held the pixel read before, so this shows that a failed read clears it.
        EXPECT_EQ(colour.GetPixel32(), 0u);
        frame.SetPixel(5, 5, ColorValue(1, 2, 3));  // outside: nothing
        frame.SetPixel(-1, 4, ColorValue(255, 255, 255));
        EXPECT_NE(PixelAt(frame, 0, 0), 0u);
    }
}

TEST_F(FramePixelAccess, RunCoded16BitFramesAnswerFromTheOpaqueThenTheTranslucentRuns) {
    CFrame frame;
    fixtures::MakeRunCoded(frame, 16, kPixelStorageRunCodedRgb, 8, 1);
    const std::uint32_t red = 0xf800, blue = 0x001f;
    // Opaque: a repeat run of red at 1..4; translucent: blue at 6 with alpha 100.
    RunRow opaque(8), translucent(8);
    for (int x = 1; x <= 4; ++x)
        opaque[x].value = red;
    translucent[6] = {blue, 100};
    fixtures::SetRunRows(frame, FrameBlock::Pixels, {opaque});
    fixtures::SetTranslucentRows(frame, {translucent});

    ColorValue colour;
    for (int x = 1; x <= 4; ++x) {
        // For a run-coded frame GetPixel tells only whether a pixel is there, with all bits set
        // for yes; the colour has to be asked for with GetPixelColor.
        EXPECT_EQ(frame.GetPixel(x, 0), 0xffffffffu) << x;
        ASSERT_TRUE(frame.GetPixelColor(x, 0, colour));
        EXPECT_EQ(colour.GetRed(), 255) << x;
        EXPECT_EQ(colour.GetAlpha(), 255) << x;
    }
    EXPECT_EQ(frame.GetPixel(6, 0), 0xffffffffu);
    ASSERT_TRUE(frame.GetPixelColor(6, 0, colour));
    EXPECT_EQ(colour.GetBlue(), 255);
    EXPECT_EQ(colour.GetAlpha(), 100);
    EXPECT_TRUE(frame.IsPixelSet(6, 0));
    for (int x : {0, 5, 7}) {
        EXPECT_EQ(frame.GetPixel(x, 0), 0u) << x;
        EXPECT_FALSE(frame.IsPixelSet(x, 0)) << x;
        // A gap inside the frame is a successful read of the colour 0, unlike a position outside
        // the frame, which answers false.
        ASSERT_TRUE(frame.GetPixelColor(x, 0, colour));
        EXPECT_EQ(colour.GetPixel32(), 0u) << x;
    }
}

// Holds even though both pixels are stored with full alpha.
TEST_F(FramePixelAccess, RunCoded32BitFramesNeverCountAsSet) {
    CFrame frame;
    fixtures::MakeRunCoded(frame, 32, kPixelStorageRunCodedRgb, 2, 1);
    fixtures::SetRunRows(frame, FrameBlock::Pixels, {{{0xff112233}, {0xff112233}}});
    EXPECT_FALSE(frame.IsPixelSet(0, 0));
}

TEST_F(FramePixelAccess, LayeredFramesAnswerTheFirstLayerHoldingThePixel) {
    CFrame frame;
    fixtures::MakeRunCoded(frame, 8, kPixelStorageRunCoded8, 4, 1);
    fixtures::SetRunRows(frame, FrameBlock::Pixels, {{{7}, {}, {}, {}}});
    fixtures::SetRunRows(frame, FrameBlock::Fifth, {{{}, {9}, {}, {}}});
    fixtures::SetRunRows(frame, FrameBlock::Second, {{{3}, {}, {5}, {}}});
    ColorValue colour;
    // Pixel 0 is held by both Pixels (7) and Second (3), and Pixels wins. The next two are found
    // in Fifth and in Second, and the last is in no layer and reads as index 0.
    const std::uint32_t expected[] = {7, 9, 5, 0};
    for (int x = 0; x < 4; ++x) {
        ASSERT_TRUE(frame.GetPixelColor(x, 0, colour));
        ASSERT_TRUE(colour.HasCachedPaletteIndex());
        EXPECT_EQ(colour.GetCachedPaletteIndex(), expected[x]) << x;
        EXPECT_EQ(frame.IsPixelSet(x, 0), expected[x] != 0) << x;
    }
}

TEST_F(FramePixelAccess, NonEmptyBoundsCountAlphaFromFourAndAnswerTrueWhenClear) {
    CFrame frame;
    frame.Create(10, 10, 32);
    frame.SetOrigin(-50, -50);
    IRect bounds;
    frame.SetPixel(-48, -48, ColorValue(255, 255, 255, 3));
    // The answer is true when nothing was found, and the bounds are then the whole frame. Alpha 3
    // is too faint to count, although the pixel is white.
    EXPECT_TRUE(frame.GetNonEmptyBounds(bounds));
    EXPECT_EQ(bounds, (IRect{0, 0, 10, 10}));
    frame.SetPixel(-45, -43, ColorValue(0, 0, 0, 4));  // pixel (5, 7)
    EXPECT_FALSE(frame.GetNonEmptyBounds(bounds));
    // Bounds are buffer positions with the right and bottom edges exclusive, so a single pixel at
    // (5, 7) ends at (6, 8). The pixel is black, so at 32 bits alpha decides and not colour.
    EXPECT_EQ(bounds, (IRect{5, 7, 6, 8}));
    frame.SetPixel(-49, -41, ColorValue(0, 0, 0, 255));  // pixel (1, 9)
    EXPECT_FALSE(frame.GetNonEmptyBounds(bounds));
    // The box now joins pixels (5, 7) and (1, 9).
    EXPECT_EQ(bounds, (IRect{1, 7, 6, 10}));

    CFrame grey;
    grey.Create(4, 4, 24);
    // At 24 bits there is no alpha, and a blue of 1 is enough to count.
    grey.SetPixel(3, 0, ColorValue(0, 0, 1));
    EXPECT_FALSE(grey.GetNonEmptyBounds(bounds));
    EXPECT_EQ(bounds, (IRect{3, 0, 4, 1}));
}

// A game palette whose mid grey is entry 1 (128) with a darker grey at 2 (64) and a lighter one
// at 3 (192); all other entries black.
void LoadGreyPalette() {
    Palette& game = GetGamePalette();
    game.Create(PaletteKind::kColors);
    for (int i = 0; i < Palette::kEntries; ++i)
        game.SetEntry(i, 0, 0, 0);
    game.SetEntry(1, 128, 128, 128);
    game.SetEntry(2, 64, 64, 64);
    game.SetEntry(3, 192, 192, 192);
}

// Fills the table with the identity and then redirects one entry; passing the same number twice
// leaves a pure identity.
void MakeRemap(Palette& table, int from, int to) {
    table.Create(PaletteKind::kRemap);
    for (int i = 0; i < Palette::kEntries; ++i)
        table.GetData()[i] = static_cast<std::uint8_t>(i);
    table.GetData()[from] = static_cast<std::uint8_t>(to);
}

TEST_F(FramePixelAccess, RemapTablesRecolourByDepth) {
    LoadGreyPalette();
    Palette identity, darken, brighten;
    MakeRemap(identity, 0, 0);
    // Entry 1 is grey 128 and now leads to 64, hence 0.5. Leading it to 192 gives 1.5.
    MakeRemap(darken, 1, 2);    // ratio 0.5
    MakeRemap(brighten, 1, 3);  // ratio 1.5

    for (std::uint32_t bits : {8u, 16u, 24u}) {
        CFrame frame;
        frame.Create(4, 4, bits);
        frame.FillBytes(101);
        frame.ApplyRemapTable(frame.GetRect(), identity);
        EXPECT_EQ(PixelAt(frame, 2, 2), PixelAt(frame, 0, 0)) << bits;
        EXPECT_EQ(frame.GetPixels()[0], 101) << bits << ": an identity table changes nothing";
    }

    CFrame indexed;
    indexed.Create(4, 1, 8);
    indexed.FillBytes(1);
    // The right edge is exclusive, so pixels 1 and 2 change. If the reversed call below swapped
    // its edges, pixel 0 would change as well.
    indexed.ApplyRemapTableToRect(1, 0, 3, 1, darken);
    indexed.ApplyRemapTableToRect(3, 0, 0, 1, darken);  // reversed: nothing
    EXPECT_EQ(PixelAt(indexed, 0, 0), 1u);
    EXPECT_EQ(PixelAt(indexed, 1, 0), 2u);
    EXPECT_EQ(PixelAt(indexed, 3, 0), 1u);

    // 24 bits scale every byte by the ratio, rounding halves to even.
    CFrame rgb;
    rgb.Create(2, 1, 24);
    rgb.FillBytes(101);
    rgb.ApplyRemapTable({1, 0, 2, 1}, darken);
    // The byte 101 is not looked up, as the table maps it to itself; it is halved because of what
    // mid grey becomes. The rectangle starts at x = 1, so pixel 0 keeps 101 (0x65).
    EXPECT_EQ(PixelAt(rgb, 0, 0), 0x656565u);
    EXPECT_EQ(PixelAt(rgb, 1, 0), 0x323232u);  // 50.5 becomes 50
    rgb.FillBytes(200);
    rgb.ApplyRemapTable(rgb.GetRect(), brighten);
    // 200 x 1.5 is 300, which is held at 255 and does not wrap.
    EXPECT_EQ(PixelAt(rgb, 0, 0), 0xffffffu) << "saturated";

    // 16 bits darken with a translucent black fill of alpha (1 - ratio) x 255.
    CFrame screen16, expected;
    screen16.Create(2, 2, 16);
    expected.Create(2, 2, 16);
    screen16.FillBytes(0xff);
    expected.FillBytes(0xff);
    screen16.ApplyRemapTable(screen16.GetRect(), darken);
    // (1 - 0.5) x 255 is 127.5, cut to 127.
    expected.FillRect(expected.GetRect(), ColorValue(0, 0, 0, 127));
    EXPECT_EQ(PixelAt(screen16, 1, 1), PixelAt(expected, 1, 1));
    // Rules out that both frames merely stayed white, which would also have made them equal.
    EXPECT_NE(PixelAt(screen16, 1, 1), 0xffffu);
}

}  // namespace
