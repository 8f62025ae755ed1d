/*
 * Runs CDepthConversionStage on small frames and reads back the resulting depth, pixel bytes and
 * run-coded blocks. Plain frames go through Convert, which applies a single stage to the whole
 * frame. The run-coded cases build a CFrameFilter chain instead, where a run-length stage codes
 * the frame first and the conversion then narrows the values stored in its blocks. The default bit
 * depth is shared by the whole process, so the fixture pins it before each test and puts the
 * earlier value back afterwards.
 */
#include "frames/filters/depth_conversion_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "pixels/blit_type_list.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"

namespace {

class DepthConversion : public ::testing::Test {
protected:
    // The stages read the default depth, which other tests set: these expect the start's.
    void SetUp() override {
        BuildPixelTables();
        RegisterBlitTypes();
        // Read before the next line overwrites it; otherwise TearDown would hand the start depth
        // on to later tests.
        m_SavedDepth = GetDefaultBitDepth();
        SetDefaultBitDepth(kStartDepth);
    }
    void TearDown() override { SetDefaultBitDepth(m_SavedDepth); }

    static constexpr std::uint32_t kStartDepth = 8;
    std::uint32_t m_SavedDepth = 0;
};

// Apply is expected to succeed even where the stage leaves the frame as it was, so success alone
// does not show a change of depth: callers check GetBitsPerPixel themselves.
void Convert(CFrame& frame, std::uint32_t target, bool dither = false) {
    CDepthConversionStage stage(dither, target);
    EXPECT_TRUE(stage.Apply(frame, frame.GetRect()));
}

// Bytes lie in memory as blue, green, red, alpha. A 24-bit pixel has no fourth byte, so writing
// alpha there would land on the next pixel's blue.
void SetBgra(CFrame& frame, std::int32_t x, std::int32_t y, std::uint8_t b, std::uint8_t g,
             std::uint8_t r, std::uint8_t a) {
    std::uint8_t* p = frame.PixelAddress(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (frame.GetBitsPerPixel() == 32)
        p[3] = a;
}

}  // namespace

TEST_F(DepthConversion, PlainTrueColourBecomesSixteenBits) {
    for (std::uint32_t bits : {24u, 32u}) {
        CFrame frame;
        frame.Create(3, 2, bits);
        // Index i walks the 3x2 frame row by row: i = 4 is x 1, y 1 with blue 160 and red 214.
        // Alpha 3 is almost clear, yet the expected 16-bit value depends on the three colours
        // alone.
        for (std::int32_t i = 0; i < 6; ++i)
            SetBgra(frame, i % 3, i / 3, static_cast<std::uint8_t>(40 * i), 7,
                    static_cast<std::uint8_t>(250 - 9 * i), 3);
        Convert(frame, 16);
        EXPECT_EQ(frame.GetBitsPerPixel(), 16u);
        for (std::int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(LoadPixel16(frame.PixelAddress(i % 3, i / 3)),
                      MakeRGB16(250 - 9 * i, 7, 40 * i))
                << bits << " " << i;
    }
}

TEST_F(DepthConversion, ThirtyTwoBitsBecomeTwentyFourOnlyWhenNearlyOpaque) {
    // Every pixel its own colour, so that each is seen to keep its own bytes as they move down
    // over the alphas before them, row after row.
    constexpr std::int32_t kWidth = 37, kHeight = 5;
    // The pixel number runs from 1 to 185, so the largest colour is 0x010203 * 185 + 0x400000 =
    // 0xFA742B. It still fits in 24 bits, which is why the red byte below needs no mask.
    const auto colourOf = [](std::int32_t x, std::int32_t y) {
        return 0x010203u * static_cast<std::uint32_t>(1 + x + kWidth * y) + 0x400000u;
    };
    // One pixel decides for the whole frame: a single alpha of 249 keeps it at 32 bits, while 250
    // lets the alphas be dropped.
    for (std::uint8_t lowest : {249, 250}) {
        CFrame frame;
        frame.Create(kWidth, kHeight, 32);
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const std::uint32_t c = colourOf(x, y);
                SetBgra(frame, x, y, c & 0xFF, (c >> 8) & 0xFF, c >> 16, 255);
            }
        SetBgra(frame, 1, 1, 9, 8, 7, lowest);
        Convert(frame, 24);
        EXPECT_EQ(frame.GetBitsPerPixel(), lowest < 250 ? 32u : 24u);
        if (lowest < 250)
            continue;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x)
                EXPECT_EQ(frame.GetPixel(x, y), x == 1 && y == 1 ? 0x070809u : colourOf(x, y))
                    << x << "," << y;
    }
}

TEST_F(DepthConversion, LeavesWhatItCannotOrNeedNotConvert) {
    // Covers an equal depth, wider targets, and a target of 12 that the stage does not convert to.
    // In each case the frame keeps its depth and Apply still succeeds.
    const struct {
        std::uint32_t bits, target, expectedBits;
    } cases[] = {{24, 24, 24}, {24, 32, 24}, {16, 24, 16}, {8, 16, 8}, {32, 12, 32}};
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(2, 2, c.bits);
        // One value in every byte makes a rewritten buffer show up. Index 3 exists in all cases,
        // since even the 2x2 frame at 8 bits has four bytes.
        frame.FillBytes(0x5a);
        Convert(frame, c.target);
        EXPECT_EQ(frame.GetBitsPerPixel(), c.expectedBits) << c.bits << "->" << c.target;
        EXPECT_EQ(frame.GetPixels()[3], 0x5a);
    }
    // A frame without pixels still takes on the new depth, so later stages see the target format.
    CFrame empty;
    empty.Create(0, 0, 32);
    Convert(empty, 16);
    EXPECT_EQ(empty.GetBitsPerPixel(), 16u);
}

TEST_F(DepthConversion, DitheringAFlatColourBetweenLevelsMixesTwoNeighbours) {
    // 136 lies between the levels 16/31 and 17/31 (131.6 and 139.8 as bytes).
    for (bool dither : {false, true}) {
        CFrame frame;
        frame.Create(16, 8, 24);
        frame.Fill(ColorValue(136, 136, 136));
        Convert(frame, 16, dither);
        // The set keeps each distinct value once. Size 2 also demands that red, green and blue
        // step together, because channels that switched separately could give more combinations.
        std::set<std::uint16_t> values;
        for (std::int32_t y = 0; y < 8; ++y)
            for (std::int32_t x = 0; x < 16; ++x)
                values.insert(LoadPixel16(frame.PixelAddress(x, y)));
        EXPECT_EQ(values.size(), dither ? 2u : 1u) << dither;
    }
}

namespace {

// Walks one run-coded row and counts its stored values and covered pixels.
struct RowCount {
    std::uint32_t stored = 0;
    std::uint32_t pixels = 0;
};

// Starts at the byte offset `at` of the row's first control byte. A skip stores nothing, a repeat
// stores one value for its whole length, and a literal stores one value per pixel. With two-byte
// values a literal of 2 moves `at` by 4 and a repeat of 2 moves it by 2.
RowCount CountRow(const std::uint8_t* block, std::uint32_t at, std::uint32_t width,
                  std::uint32_t valueBytes) {
    RowCount count;
    // A row has no end mark, so covered pixels end the loop. A run reaching past the width leaves
    // `pixels` above it, which the caller's equality check catches.
    while (count.pixels < width) {
        const std::uint8_t control = block[at++];
        if (control & RunCode::kSkip) {
            count.pixels += control & RunCode::kSkipLengthMask;
            continue;
        }
        const std::uint32_t length = control & RunCode::kRunLengthMask;
        const std::uint32_t stored = (control & RunCode::kLiteral) ? length : 1;
        count.stored += stored;
        count.pixels += length;
        at += stored * valueBytes;
    }
    return count;
}

}  // namespace

TEST_F(DepthConversion, AlphaFormKeepsItsRunsAndTurnsBlockFourIntoAlphaBytes) {
    // Row 0: opaque, translucent, clear, translucent; row 1 the reverse order.
    CFrame frame;
    frame.Create(4, 2, 32);
    // Each row holds two translucent alphas, 128 and 60, which never touch. No repeat can merge
    // them although all pixels are the same red, so each row stores exactly two values.
    const std::uint8_t alphas[2][4] = {{255, 128, 0, 60}, {60, 0, 128, 255}};
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            SetBgra(frame, x, y, 0, 0, 255, alphas[y][x]);
    CFrameFilter chain;
    // Held as the base type because InsertStage takes a reference to a base pointer. Coding has to
    // run before conversion, so that the conversion meets run-coded blocks and not plain pixels.
    std::unique_ptr<CFrameFilter> coding =
        std::make_unique<CRunLengthStage>(CRunLengthStage::Form::kAlpha);
    std::unique_ptr<CFrameFilter> conversion = std::make_unique<CDepthConversionStage>(false, 16);
    ASSERT_TRUE(chain.InsertStage(coding));
    ASSERT_TRUE(chain.InsertStage(conversion));
    EXPECT_TRUE(chain.ApplyAll(frame));
    ASSERT_EQ(frame.GetFlags() & (kPixelDepthMask | kPixelStorageMask),
              kPixelDepth16 | kPixelStorageRunCodedRgb);

    const std::uint8_t* colours = frame.GetBlockData(FrameBlock::Fifth);
    const std::uint8_t* alphaBytes = frame.GetBlockData(FrameBlock::Fourth);
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(alphaBytes, nullptr);
    std::uint32_t storedTotal = 0;
    for (std::uint32_t y = 0; y < 2; ++y) {
        const RowCount row = CountRow(colours, frame.GetBlockRowTable(FrameBlock::Fifth)[y], 4, 2);
        EXPECT_EQ(row.pixels, 4u);
        EXPECT_EQ(row.stored, 2u) << y;
        storedTotal += row.stored;
    }
    // The block opens with a four-byte size that counts itself, here 4 + 4 = 8. Nothing is left
    // for control bytes: the alphas follow the codes of block five, one byte per stored value. The
    // copy avoids reading an integer through a byte pointer.
    std::uint32_t alphaSize = 0;
    std::memcpy(&alphaSize, alphaBytes, 4);
    EXPECT_EQ(alphaSize, 4 + storedTotal);

    // Read back through the frame: colour from block 5, alpha from block 4.
    ColorValue colour;
    ASSERT_TRUE(frame.GetPixelColor(1, 0, colour));
    EXPECT_EQ(colour.GetRed(), 255);
    EXPECT_EQ(colour.GetAlpha(), 128);
    ASSERT_TRUE(frame.GetPixelColor(0, 1, colour));
    EXPECT_EQ(colour.GetAlpha(), 60);
    // An opaque pixel has no entry in the alpha block and must read as 255.
    ASSERT_TRUE(frame.GetPixelColor(3, 1, colour));
    EXPECT_EQ(colour.GetAlpha(), 255);
    EXPECT_FALSE(frame.IsPixelSet(2, 0));
}

TEST_F(DepthConversion, BandedFormTurnsEveryBandIntoPaletteIndices) {
    // The 5:5:5 table of the 8-bit search; Create fills it with the identity, so index =
    // MakeRGB15 & 255.
    IndexTable15.Create(PaletteKind::kInverse555);
    CFrame frame;
    frame.Create(3, 1, 32);
    SetBgra(frame, 0, 0, 10, 200, 30, 255);
    // Alphas 255 and 40 fall into different bands, so more than one block has to be converted. The
    // third pixel is never written and must come out as skipped.
    SetBgra(frame, 1, 0, 90, 20, 250, 40);
    CFrameFilter chain;
    std::unique_ptr<CFrameFilter> coding =
        std::make_unique<CRunLengthStage>(CRunLengthStage::Form::kBanded);
    std::unique_ptr<CFrameFilter> conversion = std::make_unique<CDepthConversionStage>(false, 8);
    ASSERT_TRUE(chain.InsertStage(coding));
    ASSERT_TRUE(chain.InsertStage(conversion));
    EXPECT_TRUE(chain.ApplyAll(frame));
    EXPECT_EQ(frame.GetBitsPerPixel(), 8u);
    EXPECT_TRUE(frame.IsCompressed());
    EXPECT_TRUE(frame.IsPixelSet(0, 0));
    EXPECT_TRUE(frame.IsPixelSet(1, 0));
    EXPECT_FALSE(frame.IsPixelSet(2, 0));
    // Each band's one stored value became one index byte: block sizes are 4 + control + index.
    std::uint32_t sizes = 0;
    // Blocks without data are left out of the sum. The first block, for example, takes 4 bytes of
    // size, a control byte, one index and a skip of two pixels: 7 bytes.
    for (FrameBlock block : {FrameBlock::Pixels, FrameBlock::Second, FrameBlock::Third,
                             FrameBlock::Fourth, FrameBlock::Fifth})
        if (frame.GetBlockData(block))
            sizes += frame.GetBlockSize(block);
    EXPECT_LT(sizes, 40u);
    // The table is shared beyond this test, so it is released once the indices have been checked.
    IndexTable15.Free();
}
