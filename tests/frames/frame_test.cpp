/*
 * Draws on small frames and reads single pixels back to check a frame's memory, fills, copies,
 * blits and palette. Expected values are either worked out by hand or taken from a second frame
 * drawn another way. Two coordinate systems meet here: rectangles and blit positions are in frame
 * coordinates, which SetOrigin shifts, while PixelAt counts from the top left pixel. Create resets
 * the origin and may clear the pixels, so origins and contents are set after it. The warning
 * handler is shared by the whole program, so the test that replaces it has to put it back.
 */
#include "frames/frame.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frames/frame_registration.h"
#include "frames/frame_warnings.h"
#include "frames/renderable_object.h"
#include "objects/properties/object_property.h"
#include "pixels/normal_blit_type.h"
#include "pixels/palette.h"
#include "support/frames/frame_fixtures.h"

namespace {

using fixtures::PixelAt;

class FrameTest : public fixtures::FrameTest {};

TEST_F(FrameTest, CreateGivesZeroedPixelsOrNoneForUnsupportedSizes) {
    CFrame frame;
    frame.Create(4, 3, 32);
    EXPECT_EQ(frame.GetBitsPerPixel(), 32u);
    // The pitch counts pixels, not bytes: 4 for a 32-bit row that takes 16 bytes.
    EXPECT_EQ(frame.GetPitch(), 4u);
    EXPECT_EQ(PixelAt(frame, 3, 2), 0u);

    // A depth without a pixel form keeps the width and height but leaves depth 0 and no pixels, so
    // a non-zero size alone does not prove that there is memory to draw on.
    frame.Create(4, 3, 12);
    EXPECT_EQ(frame.GetWidth(), 4u);
    EXPECT_EQ(frame.GetHeight(), 3u);
    EXPECT_EQ(frame.GetBitsPerPixel(), 0u);
    EXPECT_EQ(frame.GetPixels(), nullptr);

    frame.Create(0, 0, 32);
    EXPECT_EQ(frame.GetPixels(), nullptr);
    CFrame sprite;
    sprite.Create(2, 2, 32);
    IRect s = sprite.GetRect(), d = s;
    // The sprite and both rectangles are valid, so only the target without pixels can make the
    // blit answer false.
    EXPECT_FALSE(frame.Blit(sprite, s, d, NormalBlitType));

    // One row still has a row table of two entries, so the pitch is known.
    frame.Create(7, 1, 8);
    EXPECT_EQ(frame.GetPitch(), 7u);
    // The logarithm is rounded down: 7 lies between 4 and 8 and gives 2, and a height of 1 gives
    // 0.
    EXPECT_EQ(frame.GetWidthLog2(), 2u);
    EXPECT_EQ(frame.GetHeightLog2(), 0u);
}

TEST_F(FrameTest, CreatingAgainWithTheSameSizeKeepsThePixelsButNotTheOrigin) {
    CFrame frame;
    frame.Create(3, 3, 16);
    frame.SetPixel(1, 1, ColorValue(255, 255, 255));
    frame.SetOrigin(-5, -6);
    const std::uint8_t* pixels = frame.GetPixels();
    // The same size and depth reuse the block, so the address and the white pixel survive, yet the
    // origin goes back to zero. A caller that needs clean pixels has to clear them itself.
    frame.Create(3, 3, 16);
    EXPECT_EQ(frame.GetPixels(), pixels);
    EXPECT_EQ(PixelAt(frame, 1, 1), 0xffffu);
    EXPECT_EQ(frame.GetOriginX(), 0);
    // A new depth needs another block, which starts zeroed even though width and height are the
    // same.
    frame.Create(3, 3, 24);
    EXPECT_EQ(PixelAt(frame, 1, 1), 0u);
}

TEST_F(FrameTest, FreeKeepsTheOriginAndTheOtherFlags) {
    CFrame frame;
    frame.Create(5, 5, 24);
    frame.SetOrigin(3, -4);
    frame.SetFlags(frame.GetFlags() | kPixelStorageExtra);
    frame.Free();
    EXPECT_EQ(frame.GetWidth(), 0u);
    EXPECT_EQ(frame.GetBitsPerPixel(), 0u);
    // Free drops the flags that describe the pixels it gave up and leaves the one set by hand, so
    // the flags must equal that bit exactly.
    EXPECT_EQ(frame.GetFlags(), std::uint32_t{kPixelStorageExtra});
    // With no width or height left, the rectangle shrinks to the kept origin: right is 3 + 0 and
    // bottom is -4 + 0.
    EXPECT_EQ(frame.GetRect(), (IRect{3, -4, 3, -4}));
}

TEST_F(FrameTest, FillRectOn32BitsSkipsBlendsOrWritesByAlpha) {
    struct Case {
        int alpha;
        std::uint32_t expected;
    };
    // Grey 100 over black: alpha 3 draws nothing, 4 and 200 move every byte (alpha too) by
    // (c * (alpha >> 1)) >> 7, 252 writes the colour.
    const Case cases[] = {{3, 0x00000000}, {4, 0x00010101}, {200, 0x9c4e4e4e}, {252, 0xfc646464}};
    // Alpha 200 is halved to 100, so each grey byte becomes (100 * 100) >> 7 = 78, or 0x4e, and
    // the alpha byte (200 * 100) >> 7 = 156, or 0x9c. With alpha 4 the factor is 2: grey gives 200
    // >> 7 = 1 and alpha 8 >> 7 = 0.
    for (const Case& c : cases) {
        CFrame frame;
        frame.Create(4, 4, 32);
        // Right and bottom are exclusive, so pixels 1 and 2 are filled on each axis and (3, 3)
        // must stay clear.
        frame.FillRect({1, 1, 3, 3}, ColorValue(100, 100, 100, c.alpha));
        EXPECT_EQ(PixelAt(frame, 1, 1), c.expected) << c.alpha;
        EXPECT_EQ(PixelAt(frame, 0, 0), 0u) << c.alpha;
        EXPECT_EQ(PixelAt(frame, 3, 3), 0u) << c.alpha;
    }
}

// Rows long enough for the fill to copy what it has written onward, in pieces of every size.
TEST_F(FrameTest, AnOpaqueFillWritesTheColoursPixelValueInTheRectAloneAtEveryDepth) {
    constexpr std::uint8_t kUntouched = 0x5A;
    constexpr std::int32_t kWidth = 64, kHeight = 4;
    for (const std::uint32_t bits : {16u, 24u, 32u}) {
        // The three shapes are 57 pixels wide over two inner rows, one whole row from edge to
        // edge, and 7 pixels wide down to the last row. A copy that runs too far would show beside
        // the rectangle or in the row below.
        for (const IRect rect : {IRect{3, 1, 60, 3}, IRect{0, 0, kWidth, 1}, IRect{5, 2, 12, 4}}) {
            CFrame frame;
            frame.Create(kWidth, kHeight, bits);
            frame.FillBytes(kUntouched);
            ColorValue colour(200, 100, 50);
            frame.FillRect(rect, colour);
            std::uint8_t value[4] = {};
            // The expected bytes come from the same conversion that callers can use, so the loop
            // below tests where the fill writes and not how a colour is packed. Four bytes hold
            // the widest depth.
            ASSERT_TRUE(CFrame::ToPixelBytes(colour, bits, value)) << bits;
            const std::uint32_t bytes = bits / 8;
            const auto* pixels = static_cast<const std::uint8_t*>(frame.GetPixels());
            for (std::int32_t y = 0; y < kHeight; ++y) {
                for (std::int32_t x = 0; x < kWidth; ++x) {
                    const bool inside =
                        x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                    // The pitch is in pixels, so x is added before scaling to bytes. At 24 bits,
                    // pixel (3, 1) starts at (64 * 1 + 3) * 3 = 201.
                    const std::uint8_t* pixel =
                        pixels + (std::size_t{frame.GetPitch()} * y + x) * bytes;
                    for (std::uint32_t b = 0; b < bytes; ++b)
                        ASSERT_EQ(pixel[b], inside ? value[b] : kUntouched)
                            << bits << " bits, " << rect.Width() << " wide, at " << x << ", " << y
                            << " byte " << b;
                }
            }
        }
    }
}

TEST_F(FrameTest, OpaqueFillsWriteThePixelValueAtEveryDepthAndNothingBeside) {
    const ColorValue colour(0x12, 0x9a, 0xf0);
    for (const std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        // Rows of every length from one pixel to more than a few doublings, at an odd start.
        for (std::int32_t width = 1; width <= 37; width += 3) {
            // One frame is drawn pixel by pixel with SetPixel and serves as the reference for the
            // single FillRect call on the other. Both get the same background byte, so comparing
            // whole frames also catches writes outside the rectangle.
            CFrame expected, filled;
            for (CFrame* frame : {&expected, &filled}) {
                frame->Create(40, 3, bits);
                frame->FillBytes(0x5c);
            }
            for (std::int32_t px = 1; px < 1 + width; ++px)
                expected.SetPixel(px, 1, colour);
            // The widest case is 37 pixels from column 1, so it ends before column 38 and leaves
            // two columns of background on the right to check.
            filled.FillRect({1, 1, 1 + width, 2}, colour);
            for (std::int32_t py = 0; py < 3; ++py)
                for (std::int32_t px = 0; px < 40; ++px)
                    ASSERT_EQ(PixelAt(filled, px, py), PixelAt(expected, px, py))
                        << bits << " bits, width " << width << " at " << px << "," << py;
        }
        CFrame whole, expected;
        whole.Create(13, 2, bits);
        expected.Create(13, 2, bits);
        whole.Fill(colour);
        for (std::int32_t py = 0; py < 2; ++py)
            for (std::int32_t px = 0; px < 13; ++px)
                expected.SetPixel(px, py, colour);
        // Row 1 is the last row, so it matches only if the fill went beyond the first one.
        for (std::int32_t px = 0; px < 13; ++px)
            EXPECT_EQ(PixelAt(whole, px, 1), PixelAt(expected, px, 1)) << bits << " bits, " << px;
    }
}

TEST_F(FrameTest, FillsNormaliseAndClipButClearsClipOnly) {
    CFrame frame;
    frame.Create(6, 4, 8);
    frame.SetOrigin(-1, -1);
    frame.FillBytes(9);
    // Put in order, the rectangle is {-5, 1, 3, 10}. The frame covers {-1, -1, 5, 3}, so {-1, 1,
    // 3, 3} remains. Taking the origin away gives pixel columns 0 to 3 and rows 2 to 3, which is
    // why row 2 changes below column 4 and row 1 does not change.
    frame.FillRect({3, 10, -5, 1}, ColorValue(0, 0, 0));  // reversed and overlapping
    for (int px = 0; px < 6; ++px) {
        EXPECT_EQ(PixelAt(frame, px, 2), px < 4 ? 0u : 9u) << px;
        EXPECT_EQ(PixelAt(frame, px, 1), 9u) << px;
    }
    frame.FillBytes(9);
    frame.ClearRect({3, 3, -5, 1});  // reversed: nothing
    // Clipped to the frame this is {-1, 2, 0, 3}, the single pixel (0, 3). Its neighbours to the
    // right and above keep the 9.
    frame.ClearRect({-10, 2, 0, 30});
    EXPECT_EQ(PixelAt(frame, 0, 3), 0u);
    EXPECT_EQ(PixelAt(frame, 1, 3), 9u);
    EXPECT_EQ(PixelAt(frame, 0, 2), 9u);
}

TEST_F(FrameTest, DrawRectOutlineOfAReversedRectangleIsTheSameOutline) {
    CFrame a, b;
    a.Create(12, 12, 32);
    b.Create(12, 12, 32);
    a.DrawRectOutline({0, 0, 10, 10}, ColorValue(255, 255, 255));
    b.DrawRectOutline({10, 10, 0, 0}, ColorValue(255, 255, 255));
    EXPECT_EQ(0, std::memcmp(a.GetPixels(), b.GetPixels(), 12 * 12 * 4));
    // The right edge is exclusive, so the outline's last column is 9. Column 10 and the inside
    // stay clear.
    EXPECT_NE(PixelAt(a, 9, 5), 0u);
    EXPECT_EQ(PixelAt(a, 5, 5), 0u);
    EXPECT_EQ(PixelAt(a, 10, 5), 0u);

    // A bevel: top and left in the first colour, bottom and right in the second.
    CFrame bevel;
    bevel.Create(6, 6, 32);
    // Alpha 1 makes the second colour read 0x01000000, so its black edges can be told from pixels
    // that were never drawn. The rectangle covers pixels 1 to 4, and the corners (4, 1) and (1,
    // 4), where two colours meet, show the order in which the edges are drawn.
    bevel.DrawBevelRect({1, 1, 5, 5}, ColorValue(255, 255, 255), ColorValue(0, 0, 0, 1));
    EXPECT_EQ(PixelAt(bevel, 1, 1), 0xffffffffu);
    EXPECT_EQ(PixelAt(bevel, 4, 1), 0x01000000u) << "the right edge is drawn after the top";
    EXPECT_EQ(PixelAt(bevel, 1, 4), 0xffffffffu) << "the left edge is drawn after the bottom";
    EXPECT_EQ(PixelAt(bevel, 2, 2), 0u);
    EXPECT_EQ(PixelAt(bevel, 5, 5), 0u);
}

// A 32-bit sprite of w x h whose pixel (x, y) is 0xff000000 + y * 256 + x.
void MakeSprite(CFrame& sprite, std::uint32_t w, std::uint32_t h) {
    // Create resets the origin, so a caller sets the sprite's origin after this call. Each pixel
    // names its own source position, as long as x stays below 256 and does not run into the byte
    // that holds y. The high byte is 0xff, so no sprite pixel is zero, not even the one at (0, 0).
    sprite.Create(w, h, 32);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t v = 0xff000000u + y * 256 + x;
            std::memcpy(sprite.PixelAddress(x, y), &v, 4);
        }
}

TEST_F(FrameTest, BlitAtPutsTheHotSpotAtThePosition) {
    CFrame sprite, screen;
    MakeSprite(sprite, 4, 3);
    sprite.SetOrigin(-2, -1);  // hot spot at pixel (2, 1)
    screen.Create(20, 20, 32);
    screen.SetOrigin(-5, 0);
    // The sprite's rectangle is {-2, -1, 2, 2}, so at (10, 10) it covers {8, 9, 12, 12}. The
    // screen's origin adds 5 to x, which puts the sprite's first pixel at pixel (13, 9).
    screen.BlitAt(sprite, 10, 10, NormalBlitType);
    // The hot spot lands on frame point (10, 10), which is pixel (15, 10).
    EXPECT_EQ(PixelAt(screen, 15, 10), 0xff000102u);
    EXPECT_EQ(PixelAt(screen, 13, 9), 0xff000000u);
    EXPECT_EQ(PixelAt(screen, 12, 9), 0u);

    // Clipped: only the part inside the clip rectangle (frame coordinates) is drawn.
    screen.Clear();
    // The clip's left edge 9 is pixel column 14 and its top is row 10. The sprite's first column
    // and first row are cut, so the first pixel drawn is its (1, 1), worth 0xff000101.
    screen.BlitAtClipped(sprite, 10, 10, {9, 10, 30, 30}, NormalBlitType);
    EXPECT_EQ(PixelAt(screen, 13, 10), 0u);
    EXPECT_EQ(PixelAt(screen, 14, 10), 0xff000101u);
    EXPECT_EQ(PixelAt(screen, 14, 9), 0u);
    screen.Clear();
    screen.BlitAtClipped(sprite, 10, 10, {0, 0, 5, 5}, NormalBlitType);
    EXPECT_FALSE(screen.HasVisiblePixels());
}

TEST_F(FrameTest, BlitsClipBothRectanglesAndRefuseReversedOnes) {
    struct Case {
        IRect source;
        IRect destination;
        bool drawn;
        IRect changed;  // destination pixels expected to change
    };
    const Case cases[] = {
        {{0, 0, 4, 4}, {2, 2, 6, 6}, true, {2, 2, 6, 6}},
        {{-2, -2, 4, 4}, {0, 0, 6, 6}, true, {2, 2, 6, 6}},  // source cut, destination follows
        {{2, 2, 10, 10}, {0, 0, 8, 8}, true, {0, 0, 2, 2}},
        {{0, 0, 4, 4}, {6, 6, 2, 2}, false, {}},  // reversed destination
        {{4, 4, 0, 0}, {2, 2, 6, 6}, false, {}},  // reversed source
        {{5, 5, 9, 9}, {0, 0, 4, 4}, false, {}},  // wholly outside the source
    };
    // Cutting one rectangle moves the same edge of the other. Source {2, 2, 10, 10} loses six
    // pixels on the right and bottom against the 4 x 4 sprite, so destination {0, 0, 8, 8} shrinks
    // to {0, 0, 2, 2}.
    for (const Case& c : cases) {
        CFrame sprite, screen;
        MakeSprite(sprite, 4, 4);
        screen.Create(8, 8, 32);
        IRect s = c.source, d = c.destination;
        EXPECT_EQ(screen.Blit(sprite, s, d, NormalBlitType), c.drawn) << c.destination.left;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // For a refused blit the changed rectangle is empty, so no pixel counts as inside
                // and the whole screen must still be zero.
                const bool inside = x >= c.changed.left && x < c.changed.right &&
                                    y >= c.changed.top && y < c.changed.bottom;
                EXPECT_EQ(PixelAt(screen, x, y) != 0, inside) << x << "," << y;
            }
    }
}

TEST_F(FrameTest, CopyRectStartsAtZeroAndCopyFromTakesTheOrigin) {
    CFrame sprite;
    MakeSprite(sprite, 6, 5);
    sprite.SetOrigin(-3, -2);
    Palette palette;
    palette.Create(PaletteKind::kColors);
    sprite.SetPalette(palette);

    CFrame part;
    // The rectangle is in the source's frame coordinates. With the origin at (-3, -2), left -2 is
    // pixel column 1 and top -1 is pixel row 1. The part's last pixel (2, 1) is therefore the
    // sprite's (3, 2), or 0xff000203.
    part.CopyRect(sprite, {-2, -1, 1, 1});  // pixels (1, 1) to (3, 2)
    EXPECT_EQ(part.GetRect(), (IRect{0, 0, 3, 2}));
    EXPECT_EQ(PixelAt(part, 0, 0), 0xff000101u);
    EXPECT_EQ(PixelAt(part, 2, 1), 0xff000203u);
    ASSERT_NE(part.GetPalette(), nullptr);
    EXPECT_EQ(part.GetPalette()->GetKind(), PaletteKind::kColors);

    CFrame whole;
    whole.CopyFrom(sprite);
    EXPECT_EQ(whole.GetRect(), sprite.GetRect());
    EXPECT_EQ(PixelAt(whole, 5, 4), 0xff000405u);
}

// A frame copied into again keeps its pixel memory: what the source does not reach is cleared, and
// a copy that reaches everything leaves nothing of the pixels before.
TEST_F(FrameTest, CopyRectIntoAFrameOfTheSameSizeLeavesNothingOfItsPicture) {
    CFrame sprite;
    MakeSprite(sprite, 6, 5);
    CFrame copy;
    copy.Create(4, 3, 32);
    for (const IRect rect : {IRect{-1, -1, 3, 2}, IRect{1, 1, 5, 4}}) {
        // The marker byte stands for an old picture. Both rectangles are 4 x 3 like the frame, so
        // the block is reused and a pixel that the copy neither writes nor clears would still read
        // 0x77777777.
        copy.FillBytes(0x77);
        const std::uint8_t* before = copy.GetPixels();
        copy.CopyRect(sprite, rect);
        ASSERT_EQ(copy.GetPixels(), before);
        for (std::int32_t y = 0; y < 3; ++y) {
            for (std::int32_t x = 0; x < 4; ++x) {
                const std::int32_t sx = rect.left + x, sy = rect.top + y;
                // Only the left and top need a test, because both rectangles end within the 6 x 5
                // sprite. For the rectangle at (-1, -1), copy pixel (0, 0) lies outside and is 0,
                // while (1, 1) is the sprite's (0, 0).
                const std::uint32_t expected = sx < 0 || sy < 0 ? 0u : 0xff000000u | (sy << 8) | sx;
                EXPECT_EQ(PixelAt(copy, x, y), expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(FrameTest, CopyRectTakesTheAlphaPlaneOfA16BitFrame) {
    CFrame source;
    source.Create(4, 2, 16);
    auto plane = std::make_unique<std::uint8_t[]>(8);
    for (int i = 0; i < 8; ++i)
        plane[i] = static_cast<std::uint8_t>(10 * i);
    // The plane has one byte for each of the 4 x 2 pixels, and the frame takes over its memory.
    // The copied columns 1 and 2 are bytes 1 and 2 in the first row and bytes 5 and 6 in the
    // second, hence 10, 20, 50 and 60.
    source.SetBlock(FrameBlock::Fifth, std::move(plane), 8, nullptr);
    CFrame copy;
    copy.CopyRect(source, {1, 0, 3, 2});
    const std::uint8_t* copied = copy.GetBlockData(FrameBlock::Fifth);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied[0], 10);
    EXPECT_EQ(copied[1], 20);
    EXPECT_EQ(copied[2], 50);
    EXPECT_EQ(copied[3], 60);
}

TEST_F(FrameTest, MemoryUsageCountsPixelsOrRunBlocks) {
    CFrame frame;
    frame.Create(10, 10, 16);
    const std::uint32_t objectSize = CFrame::SGetClassInfo()->GetObjectSize();
    // The pixels take 10 * 10 * 2 = 200 bytes. The object's own size is read from its class
    // information, so the test holds when the class grows.
    EXPECT_EQ(frame.GetMemoryUsage(), objectSize + 200);

    fixtures::MakeRunCoded(frame, 16, kPixelStorageRunCodedRgb, 3, 2);
    fixtures::SetRunRows(frame, FrameBlock::Pixels, {{{1}, {}, {2}}, {{}, {}, {}}});
    EXPECT_EQ(frame.GetMemoryUsage(), objectSize + frame.GetBlockSize(FrameBlock::Pixels) + 8);
}

TEST_F(FrameTest, HasVisiblePixelsByDepth) {
    CFrame frame;
    frame.Create(3, 3, 32);
    frame.SetPixel(2, 2, ColorValue(255, 255, 255, 0));
    EXPECT_FALSE(frame.HasVisiblePixels()) << "alpha 0 is clear at 32 bits";
    // At 32 bits the alpha byte alone decides: white with alpha 0 was clear, while black with
    // alpha 1 counts as visible. At 24 bits there is no alpha, so a blue of 1 is enough.
    frame.SetPixel(1, 2, ColorValue(0, 0, 0, 1));
    EXPECT_TRUE(frame.HasVisiblePixels());
    frame.Create(3, 3, 24);
    frame.SetPixel(0, 1, ColorValue(0, 0, 1));
    EXPECT_TRUE(frame.HasVisiblePixels());
    frame.Create(3, 3, 16);
    frame.FillBytes(0xff);
    EXPECT_FALSE(frame.HasVisiblePixels()) << "16-bit frames never answer yes";
}

TEST_F(FrameTest, BlittingIntoARunCodedFrameIsAFatalDataError) {
    // The lambda keeps the comma between target and sprite out of the macro's arguments, as the
    // preprocessor protects commas only inside parentheses. EXPECT_EXIT runs it in a child
    // process, so the exit with code 255 does not end the test program.
    const auto blitIntoRunCoded = [] {
        CFrame target, sprite;
        fixtures::MakeRunCoded(target, 16, kPixelStorageRunCodedRgb, 4, 4);
        fixtures::SetRunRows(target, FrameBlock::Pixels,
                             std::vector<RunRow>(4, RunRow(4, RunPixel{1})));
        sprite.Create(2, 2, 16);
        target.BlitUnclipped(sprite, {0, 0, 2, 2}, {0, 0, 2, 2}, NormalBlitType);
    };
    EXPECT_EXIT(blitIntoRunCoded(), testing::ExitedWithCode(255), "Blit to a compressed frame");
}

// A blit type that adds no functions, so it brings no drawing code of its own to a blit.
class RunCodedOnlyType final : public CBlitType {
public:
    void AddFunctions() override {}
};

TEST_F(FrameTest, AWrappingTypeWarnsAboutARunCodedSourceAndDrawsNothing) {
    // Nothing here takes the registration back, so the type is static and outlives the test.
    static RunCodedOnlyType wrapping;
    RegisterWrappingBlitType(wrapping);
    std::string warning;
    const FrameWarningHandler previous =
        SetFrameWarningHandler([&](std::string_view text) { warning = text; });
    CFrame source, target;
    fixtures::MakeRunCoded(source, 16, kPixelStorageRunCodedRgb, 2, 1);
    fixtures::SetRunRows(source, FrameBlock::Pixels, {{{5}, {5}}});
    target.Create(4, 4, 16);
    // The wrapping type reads beyond its source on purpose: the source rectangle stays oversize.
    IRect s = {0, 0, 4, 4}, d = {0, 0, 4, 4};
    // The blit warns but still answers true, so the return value does not tell a caller that
    // nothing was drawn.
    EXPECT_TRUE(target.Blit(source, s, d, wrapping));
    EXPECT_EQ(s, (IRect{0, 0, 4, 4}));
    EXPECT_NE(warning.find("Blit Wrapped (tile) a compressed frame"), std::string::npos);
    EXPECT_FALSE(target.HasVisiblePixels());
    // The handler refers to the local string, so it must be replaced before the test returns, or a
    // later warning would write to a dead object.
    SetFrameWarningHandler(previous);
}

// Draws one pixel in a colour at (1, 1), or nothing.
class DotRenderable final : public CRenderableObject {
public:
    explicit DotRenderable(ColorValue colour) : m_Dot(colour) {}
    bool Render(CFrameInterface& frame) override {
        frame.SetPixel(1, 1, m_Dot);
        return true;
    }
    ColorValue m_Dot;
};

TEST_F(FrameTest, RenderablesReportTheColourTheyCover) {
    DotRenderable red(ColorValue(200, 10, 20, 255));
    ColorValue found;
    // The colour is known only to the dot's own Render, so GetPixelAt can learn it only by letting
    // the object draw.
    EXPECT_TRUE(red.GetPixelAt(1, 1, &found));
    EXPECT_EQ(found.GetRed(), 200);
    EXPECT_EQ(found.GetBlue(), 20);
    EXPECT_FALSE(found.IsMarked());
    // A null colour pointer is accepted when the caller only wants to know whether the point is
    // covered.
    EXPECT_FALSE(red.GetPixelAt(2, 1, nullptr));
    // A renderable that draws exactly the probe colour does not count as covering the point.
    DotRenderable probe(ColorValue(250, 0, 250, 0));
    EXPECT_FALSE(probe.GetPixelAt(1, 1, &found));
}

TEST_F(FrameTest, APaletteRidesOnTheFrameAsItsPaletteProperty) {
    CFrame frame;
    EXPECT_EQ(frame.GetPalette(), nullptr);
    Palette empty;
    frame.SetPalette(empty);  // an empty source changes nothing but brings the holder
    ASSERT_NE(frame.GetPalette(), nullptr);
    EXPECT_FALSE(frame.GetPalette()->HasData());

    Palette colours;
    colours.Create(PaletteKind::kColors);
    colours.SetEntry(7, 1, 2, 3);
    frame.SetPalette(colours);
    std::uint8_t r, g, b;
    frame.GetPalette()->GetEntry(7, r, g, b);
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(frame.HasDynamicProperty(GetFramePaletteProperty()));

    // Removing the palette takes the property away too, so GetPalette is null again. That differs
    // from the empty palette above, where a holder exists without data.
    frame.RemovePalette();
    EXPECT_EQ(frame.GetPalette(), nullptr);
    EXPECT_FALSE(frame.HasDynamicProperty(GetFramePaletteProperty()));
}

}  // namespace
