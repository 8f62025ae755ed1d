/*
 * Checks the normal blit type by drawing small frames and reading the pixels back. Each draw looks
 * up a function by the two frames' formats and passes the type itself along, since it carries the
 * alpha, the colour table and so the choice between a plain copy and a blend. The type and its
 * tables are global: the fixture builds the tables, registers the types and resets the alpha
 * around each test. Tests that create a colour or pair table free it themselves.
 */
#include "pixels/normal_blit_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pixels/blit_type_list.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"
#include "pixels/span_kernels.h"
#include "support/pixels/pixel_frame.h"

namespace {

class NormalBlits : public testing::Test {
protected:
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        NormalBlitType.SetAlpha(1.0f);
    }
    // The type outlives the test, so an alpha left below 1.0 would send later copies down the
    // blending path.
    void TearDown() override { NormalBlitType.SetAlpha(1.0f); }

    // Draws the whole source at (1, 1) of the destination.
    static void Draw(const PixelFrame& source, PixelFrame& destination) {
        const BlitFunction blit = NormalBlitType.GetFunction(source, destination);
        ASSERT_NE(blit, nullptr);
        // The rectangle starts at 1, so the destination needs at least one more column and row
        // than the source. The extra border lets a test see writes outside the rectangle.
        const IRect to{1, 1, 1 + static_cast<std::int32_t>(source.GetWidth()),
                       1 + static_cast<std::int32_t>(source.GetHeight())};
        blit(source, source.Rect(), destination, to, NormalBlitType);
    }
};

}  // namespace

TEST_F(NormalBlits, RegistersEveryPlainPairButThirtyTwoIntoEight) {
    for (std::uint32_t from : {8u, 16u, 24u, 32u}) {
        for (std::uint32_t to : {8u, 16u, 24u, 32u}) {
            const bool expected = !(from == 32 && to == 8);
            EXPECT_EQ(NormalBlitType.FindFunction(from, 0, to, 0) != nullptr, expected)
                << from << " into " << to;
        }
    }
    // The same gap must show when the lookup goes through frames, not just through depths.
    PixelFrame source(32, 2, 2);
    PixelFrame destination(8, 4, 4);
    EXPECT_EQ(NormalBlitType.GetFunction(source, destination), nullptr);
}

TEST_F(NormalBlits, CopiesRowsWithinTheRectangleOnly) {
    for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        PixelFrame source(bits, 3, 2);
        PixelFrame destination(bits, 5, 4);
        // The same byte repeated gives a known background at each of the four depths.
        destination.FillWith(0x01010101);
        // The low bytes are 0x40 to 0x42 and 0x50 to 0x52, so the six pixels stay distinct even
        // when cut to 8 bits, and a swapped row or column would show.
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 3; ++x)
                source.Set(x, y, 0x10203040 + 16 * y + x);
        Draw(source, destination);
        // Shifting a 32-bit value by 32 is undefined, so the full mask is written out.
        const std::uint32_t mask = bits == 32 ? 0xffffffff : (1u << bits) - 1;
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 5; ++x) {
                const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                const std::uint32_t expected =
                    inside ? (0x10203040 + 16 * (y - 1) + (x - 1)) & mask : 0x01010101 & mask;
                EXPECT_EQ(destination.Get(x, y), expected) << bits << " at " << x << "," << y;
            }
        }
    }
}

// Rows that lie end to end in both frames are copied as one block, all others row by row: either
// way exactly the rectangle's bytes change, and the padding at the rows' ends stays.
TEST_F(NormalBlits, SameDepthCopiesChangeTheRectanglesBytesOnly) {
    struct Case {
        std::uint32_t bits, width, height;  // of both frames
        // Padding is counted in pixels, as the size computations below multiply it by the bytes
        // per pixel.
        std::uint32_t sourcePad, destinationPad;
        // Both rectangles have the same size in each case; the expected bytes are laid out by the
        // size of the target one.
        IRect from, to;
    };
    const Case cases[] = {
        {32, 7, 5, 0, 0, {0, 0, 7, 5}, {0, 0, 7, 5}},  // whole frames end to end: one block
        {24, 5, 3, 0, 0, {0, 0, 5, 3}, {0, 0, 5, 3}},  // rows of 15 bytes, an odd length
        {16, 5, 3, 0, 0, {0, 0, 5, 3}, {0, 0, 5, 3}},  // of 10 bytes
        {8, 3, 4, 0, 0, {0, 0, 3, 4}, {0, 0, 3, 4}},   // of 3 bytes
        {8, 7, 5, 0, 0, {0, 1, 7, 4}, {0, 2, 7, 5}},   // whole rows, not all of them
        {32, 7, 1, 0, 0, {0, 0, 7, 1}, {0, 0, 7, 1}},  // one row
        {32, 7, 5, 3, 3, {0, 0, 7, 5}, {0, 0, 7, 5}},  // the same pitch, wider than the rows
        {32, 7, 5, 0, 2, {0, 0, 7, 5}, {0, 0, 7, 5}},  // only the source end to end
        {24, 5, 3, 1, 0, {0, 0, 5, 3}, {0, 0, 5, 3}},  // only the destination end to end
        {32, 7, 5, 0, 0, {1, 1, 4, 3}, {2, 1, 5, 3}},  // part of each row
    };
    for (const Case& c : cases) {
        PixelFrame source(c.bits, c.width, c.height, c.sourcePad);
        PixelFrame destination(c.bits, c.width, c.height, c.destinationPad);
        const std::size_t bytesPerPixel = c.bits / 8;
        const std::size_t sourceBytes =
            std::size_t{c.width + c.sourcePad} * c.height * bytesPerPixel;
        const std::size_t destinationBytes =
            std::size_t{c.width + c.destinationPad} * c.height * bytesPerPixel;
        // The largest source has 10 * 5 * 4 = 200 bytes, so the values run from 1 to at most 200
        // without repeating.
        for (std::size_t i = 0; i < sourceBytes; ++i)
            source.GetPixels()[i] = static_cast<std::uint8_t>(i + 1);
        // 0xee is 238, a value no source byte has, so any stray write into the padding or around
        // the rectangle can be told from the background.
        std::memset(destination.GetPixels(), 0xee, destinationBytes);

        // The expectation starts as a copy of the whole buffer, padding included, and then gets
        // the rectangle pixel by pixel. It thus does not depend on whether the blit copies blocks
        // or rows.
        std::vector<std::uint8_t> expected(destination.GetPixels(),
                                           destination.GetPixels() + destinationBytes);
        for (std::int32_t y = 0; y < c.to.Height(); ++y)
            for (std::int32_t x = 0; x < c.to.Width(); ++x)
                std::memcpy(
                    expected.data() + (destination.PixelAddress(c.to.left + x, c.to.top + y) -
                                       destination.GetPixels()),
                    source.PixelAddress(c.from.left + x, c.from.top + y), bytesPerPixel);

        const BlitFunction blit = NormalBlitType.GetFunction(source, destination);
        ASSERT_NE(blit, nullptr);
        blit(source, c.from, destination, c.to, NormalBlitType);
        const std::vector<std::uint8_t> drawn(destination.GetPixels(),
                                              destination.GetPixels() + destinationBytes);
        EXPECT_EQ(drawn, expected) << c.bits << " bits, " << c.width << " x " << c.height
                                   << ", padding " << c.sourcePad << " and " << c.destinationPad;
    }
}

TEST_F(NormalBlits, OnlyExactlyOpaqueAlphaCopiesSixteenBits) {
    PixelFrame source(16, 1, 1);
    PixelFrame destination(16, 3, 3);
    source.Set(0, 0, 0xf800);
    Draw(source, destination);
    EXPECT_EQ(destination.Get(1, 1), 0xf800u);

    // Clears the pixel drawn above, because the blend reads the destination and the expected value
    // assumes it was 0.
    destination.FillWith(0);
    NormalBlitType.SetAlpha(0.999f);  // alpha byte 255, yet the alpha path
    Draw(source, destination);
    EXPECT_EQ(destination.Get(1, 1), Blend565(0, 0xf800, 255));
    // A blend with byte 255 still falls short of the source, so treating 0.999 as opaque would
    // change the picture.
    EXPECT_NE(destination.Get(1, 1), 0xf800u);
}

TEST_F(NormalBlits, ConvertsBetweenDepthsWithoutATransparentValue) {
    PixelFrame words(16, 2, 1);
    // White must widen to full 255 channels, and black must be drawn, with alpha 255, rather than
    // skipped as transparent.
    words.Set(0, 0, 0xffff);
    words.Set(1, 0, 0x0000);
    PixelFrame into32(32, 4, 3);
    into32.FillWith(0x12345678);
    Draw(words, into32);
    EXPECT_EQ(into32.Get(1, 1), 0xffffffffu);
    EXPECT_EQ(into32.Get(2, 1), 0xff000000u);

    PixelFrame into24(24, 4, 3);
    Draw(words, into24);
    EXPECT_EQ(into24.Get(1, 1), 0xffffffu);

    PixelFrame colours(32, 2, 1);
    colours.Set(0, 0, 0x00070307);  // red 7, green 3, blue 7: below every 16-bit step
    colours.Set(1, 0, 0x80ff8040);
    PixelFrame into16(16, 4, 3);
    // A background other than 0 proves that the pixel which rounds down to 0 is really written.
    into16.FillWith(0xaaaa);
    Draw(colours, into16);
    EXPECT_EQ(into16.Get(1, 1), 0u);
    // The channels are cut, not rounded: 255 >> 3 = 31, 128 >> 2 = 32 and 64 >> 3 = 8, together
    // 0xfc08. The source's alpha of 0x80 plays no part.
    EXPECT_EQ(into16.Get(2, 1), (0xffu >> 3) << 11 | (0x80u >> 2) << 5 | (0x40u >> 3));

    PixelFrame bgr(24, 1, 1);
    bgr.Set(0, 0, 0x00ff0000);
    Draw(bgr, into16);
    EXPECT_EQ(into16.Get(1, 1), 0xf800u);
    Draw(bgr, into32);
    EXPECT_EQ(into32.Get(1, 1), 0xffff0000u);
}

TEST_F(NormalBlits, ThirtyTwoIntoTwentyFourBlendsOnlyOnTheAlphaPath) {
    PixelFrame source(32, 2, 1);
    source.Set(0, 0, 0x00c8c8c8);  // alpha 0
    source.Set(1, 0, 0xffc8c8c8);
    PixelFrame destination(24, 4, 3);
    destination.FillWith(0x0a0a0a);
    Draw(source, destination);
    // At alpha 1.0 the source's own alpha byte is ignored, so even a pixel with alpha 0 is copied.
    EXPECT_EQ(destination.Get(1, 1), 0xc8c8c8u);

    destination.FillWith(0x0a0a0a);
    NormalBlitType.SetAlpha(0.5f);
    Draw(source, destination);
    // Now the pixel's alpha counts, and 0 leaves the background as it was.
    EXPECT_EQ(destination.Get(1, 1), 0x0a0a0au);
    // A source alpha of 255 at type alpha 0.5 gives a weight of 128, between the background 0x0a =
    // 10 and the source 0xc8 = 200. Both colours are grey, so one channel's result serves for all
    // three through the factor 0x010101.
    const std::uint32_t blended = Blend24Up(10, 200, 128);
    EXPECT_EQ(destination.Get(2, 1), blended * 0x010101u);
}

TEST_F(NormalBlits, ThirtyTwoIntoThirtyTwoCopiesTheAlphaByteAtAnyAlpha) {
    PixelFrame source(32, 1, 1);
    source.Set(0, 0, 0x05336699);
    PixelFrame destination(32, 3, 3);
    // The type's alpha has no effect on this pair: the pixel arrives whole, its alpha byte 0x05
    // included.
    NormalBlitType.SetAlpha(0.3f);
    Draw(source, destination);
    EXPECT_EQ(destination.Get(1, 1), 0x05336699u);
}

TEST_F(NormalBlits, EightBitSourcesNeedTheirTables) {
    PixelFrame indices(8, 2, 1);
    indices.Set(0, 0, 0);
    indices.Set(1, 0, 2);
    PixelFrame into32(32, 4, 3);
    into32.FillWith(0x11111111);
    Draw(indices, into32);  // no colour table: nothing drawn
    EXPECT_EQ(into32.Get(1, 1), 0x11111111u);

    // The table belongs to the type, not to the frame. Entries are given as red, green, blue, so
    // 40, 50, 60 is drawn as 0xff28323c.
    NormalBlitType.GetColorTable().Create(PaletteKind::kColors);
    NormalBlitType.GetColorTable().SetEntry(0, 1, 2, 3);
    NormalBlitType.GetColorTable().SetEntry(2, 40, 50, 60);
    Draw(indices, into32);
    EXPECT_EQ(into32.Get(1, 1), 0xff010203u);  // index 0 is drawn too
    EXPECT_EQ(into32.Get(2, 1), 0xff28323cu);
    // Freed because the type is shared; later 8-bit draws would otherwise find this table.
    NormalBlitType.GetColorTable().Free();

    // 8 into 8 at any alpha but 1.0 mixes through the pair table, the same for every alpha.
    LookupTableA.Create(PaletteKind::kPairTable);
    // Each of the 256 * 256 entries is the exclusive or of its two index bytes. That is the same
    // in either order, so the check does not depend on which byte is the source.
    for (int i = 0; i < 65536; ++i)
        LookupTableA.GetData()[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    PixelFrame into8(8, 4, 3);
    into8.FillWith(5);
    for (float alpha : {0.2f, 0.9f}) {
        NormalBlitType.SetAlpha(alpha);
        // The first pass leaves 5 ^ 2 = 7 here; without the reset the second would compute 7 ^ 2 =
        // 5.
        into8.Set(2, 1, 5);
        Draw(indices, into8);
        EXPECT_EQ(into8.Get(2, 1), static_cast<std::uint32_t>(5 ^ 2)) << alpha;
    }
    LookupTableA.Free();
}

TEST_F(NormalBlits, EmptyRectanglesDrawNothing) {
    PixelFrame source(32, 4, 4);
    source.FillWith(0xffffffff);
    PixelFrame destination(32, 4, 4);
    const BlitFunction blit = NormalBlitType.GetFunction(source, destination);
    ASSERT_NE(blit, nullptr);
    // The three targets have no width, no height and a right edge left of the left one. The source
    // rectangle is full size, so the target alone must stop the draw.
    for (const IRect to : {IRect{1, 1, 1, 3}, IRect{1, 2, 3, 2}, IRect{2, 2, 1, 3}})
        blit(source, source.Rect(), destination, to, NormalBlitType);
    // Relies on a new frame starting out as zeros; any white source pixel would stand out.
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(destination.Get(x, y), 0u) << x << "," << y;
}
