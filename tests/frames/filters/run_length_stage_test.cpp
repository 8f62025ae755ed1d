/*
 * Checks run-length coding at two levels. CodeRow feeds single rows to CodeRunLengthRow and
 * compares the exact codes, while the frame tests apply CRunLengthStage and mostly decode the
 * resulting blocks back into pixels. The results depend on process-wide settings: the on/off
 * switch, the minimum run length and the default bit depth. The fixture sets the first two before
 * each test, and tests that depend on the depth set it themselves.
 */
#include "frames/filters/run_length_stage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "frames/frame.h"
#include "support/frames/image_fixtures.h"
#include "support/scoped_setting.h"

namespace {

using fixtures::Bgra;
using Bytes = std::vector<std::uint8_t>;

const IRect kAnyRect{};

// Control bytes can make a coded row longer than the plain one: 20 equal bytes written as a
// literal take 21. The buffer therefore starts with room to spare and is cut to the length the
// coder returns.
Bytes CodeRow(const Bytes& row, std::uint32_t bytesPerPixel, RunEquality equality) {
    Bytes out(row.size() * 2 + 16);
    out.resize(CodeRunLengthRow(row.data(), static_cast<std::uint32_t>(row.size() / bytesPerPixel),
                                bytesPerPixel, equality, out.data()));
    return out;
}

// The 32-bit pixels of one coded row, skipped pixels clear.
std::vector<Bgra> DecodeRow(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t y,
                            std::uint32_t width) {
    std::vector<Bgra> out;
    // Row offsets count from the start of the block, which opens with its four-byte size, so they
    // can be added to the block pointer directly.
    const std::uint8_t* code = block + rows[y];
    while (out.size() < width) {
        const std::uint8_t c = *code++;
        // The skip bit must be tested first, because a skip uses the other seven bits as its
        // length: 0xFF is a skip of 127 although the literal bit is set in it.
        if (c & RunCode::kSkip) {
            out.insert(out.end(), c & RunCode::kSkipLengthMask, Bgra{});
        } else if (c & RunCode::kLiteral) {
            for (int i = 0; i < (c & RunCode::kRunLengthMask); ++i, code += 4)
                out.push_back({code[0], code[1], code[2], code[3]});
        } else {
            // A repeat stores its pixel once, so the code pointer moves by four bytes whatever the
            // length.
            out.insert(out.end(), c & RunCode::kRunLengthMask,
                       Bgra{code[0], code[1], code[2], code[3]});
            code += 4;
        }
    }
    return out;
}

// Joins all rows into one list, so a pixel's index is x + width * y. The main block is reached
// through the frame's own pixel and row table calls, the others by their block name. The block
// must exist.
std::vector<Bgra> DecodeBlock(const CFrame& frame, FrameBlock block) {
    const std::uint8_t* data =
        block == FrameBlock::Pixels ? frame.GetPixels() : frame.GetBlockData(block);
    const std::uint32_t* rows =
        block == FrameBlock::Pixels ? frame.GetRowTable() : frame.GetBlockRowTable(block);
    std::vector<Bgra> out;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        std::vector<Bgra> row = DecodeRow(data, rows, y, frame.GetWidth());
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

class RunLengthStage : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::PrepareDrawing();
        SetRunLengthEnabled(true);
        // The expected codes rely on this value: a run has to be longer than 8 to become a repeat.
        SetMinimumRunLength(8);
    }

private:
    // Members are constructed before SetUp runs, so they meet the settings as they were before the
    // fixture changes them.
    fixtures::ScopedSetting<bool> m_Enabled{IsRunLengthEnabled, SetRunLengthEnabled};
    fixtures::ScopedSetting<std::uint32_t> m_MinimumRun{GetMinimumRunLength, SetMinimumRunLength};
};

TEST_F(RunLengthStage, CodesRowsInSkipLiteralAndRepeatCodes) {
    struct Case {
        const char* name;
        Bytes row;
        Bytes codes;
    };
    auto repeat = [](std::size_t n, std::uint8_t v) { return Bytes(n, v); };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A skip is 0x80 plus up to 127, a literal 0x40 plus up to 63, and a repeat just its length up
    // to 63. So 300 zeros become skips of 127, 127 and 46. Of 70 fours, 63 fill one repeat, and
    // the remaining 7 are too few for another, so they follow as literal 0x47.
    const Case cases[] = {
        {"skip then repeat", join(repeat(10, 0), repeat(12, 7)), {0x8A, 0x0C, 7}},
        {"eight equal stay literal", join(join({0}, repeat(8, 5)), {0}),
         join(join({0x81, 0x48}, repeat(8, 5)), {0x81})},
        {"nine equal repeat", join(join({0}, repeat(9, 5)), {0}), {0x81, 0x09, 5, 0x81}},
        {"long skip", repeat(300, 0), {0xFF, 0xFF, 0xAE}},
        {"literal stops before a run", join({1, 2}, repeat(9, 3)), {0x42, 1, 2, 0x09, 3}},
        {"long repeat splits at 63", repeat(70, 4), {0x3F, 4, 0x47, 4, 4, 4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeRow(c.row, 1, RunEquality::kSameBytes), c.codes) << c.name;
}

TEST_F(RunLengthStage, LongMinimumRunWritesLiteralsOnly) {
    // No repeat code can hold more than 63, so this minimum rules repeats out, and 20 nines become
    // one literal with control 0x40 + 20 = 0x54.
    SetMinimumRunLength(64);
    const Bytes row(20, 9);
    Bytes expected{0x54};
    expected.insert(expected.end(), 20, 9);
    EXPECT_EQ(CodeRow(row, 1, RunEquality::kSameBytes), expected);
    SetMinimumRunLength(0);
    EXPECT_EQ(GetMinimumRunLength(), 1u) << "zero would never advance a row";
}

TEST_F(RunLengthStage, TranslucentRowsOfEightBitTargetsHaveNoRepeats) {
    Bytes row;
    for (int i = 0; i < 70; ++i)
        row.insert(row.end(), {1, 2, 3, 100});
    // All 70 pixels are identical, but with kNeverEqual they are still written one by one. The
    // literal limit of 63 splits them into 63 and 7, hence two control bytes and 280 pixel bytes.
    const Bytes codes = CodeRow(row, 4, RunEquality::kNeverEqual);
    ASSERT_EQ(codes.size(), 2 + 70 * 4u);
    EXPECT_EQ(codes[0], 0x40 + 63);
    EXPECT_EQ(codes[1 + 63 * 4], 0x40 + 7);
}

TEST_F(RunLengthStage, BandedFormSplitsAlphaIntoFiveBlocks) {
    SetDefaultBitDepth(8);
    CFrame frame;
    std::vector<Bgra> pixels;
    // Blue repeats the alpha, which makes every pixel distinct and shows in which block it ended
    // up.
    for (std::uint8_t a : {255, 200, 150, 100, 50, 20})
        pixels.push_back({a, 1, 2, a});
    fixtures::MakeFrame32(frame, 6, 1, pixels);
    frame.SetOrigin(-3, -1);
    CRunLengthStage stage(CRunLengthStage::Form::kBanded);
    ASSERT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(frame.GetFlags() & kPixelCompressedMask, kPixelStorageRunCoded8);
    EXPECT_EQ(frame.GetOriginX(), -3);
    // Bands go by falling alpha: 255 in the main block, then 200, 150, 100 and 50 from the fifth
    // block down to the second. Alpha 20 is expected in none of them, so such faint pixels are
    // dropped.
    const std::pair<FrameBlock, int> holders[] = {{FrameBlock::Pixels, 0},
                                                  {FrameBlock::Fifth, 1},
                                                  {FrameBlock::Fourth, 2},
                                                  {FrameBlock::Third, 3},
                                                  {FrameBlock::Second, 4}};
    for (auto [block, index] : holders) {
        std::vector<Bgra> expected(6);
        // Each block covers the full width and holds just its own pixel; every other position must
        // decode as skipped.
        expected[index] = pixels[index];
        EXPECT_EQ(DecodeBlock(frame, block), expected) << index;
    }
}

TEST_F(RunLengthStage, AlphaFormKeepsTranslucentPixelsTwice) {
    SetDefaultBitDepth(16);
    CFrame frame;
    // The alphas sit on the limits: 251 still counts as opaque, 250 down to 6 as translucent, and
    // 5 or less is dropped.
    const std::vector<Bgra> pixels = {{1, 2, 3, 255}, {4, 5, 6, 251}, {7, 8, 9, 250},
                                      {1, 1, 1, 6},   {2, 2, 2, 5},   {0, 0, 0, 0}};
    fixtures::MakeFrame32(frame, 3, 2, pixels);
    CRunLengthStage stage(CRunLengthStage::Form::kAlpha);
    ASSERT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(frame.GetFlags() & kPixelCompressedMask, kPixelStorageRunCodedRgb);
    EXPECT_EQ(DecodeBlock(frame, FrameBlock::Pixels),
              (std::vector<Bgra>{pixels[0], pixels[1], {}, {}, {}, {}}));
    // Both blocks hold the same full pixels at this point. Depth conversion later turns the fourth
    // into plain alpha bytes and keeps the colours in the fifth.
    const std::vector<Bgra> translucent = {{}, {}, pixels[2], pixels[3], {}, {}};
    EXPECT_EQ(DecodeBlock(frame, FrameBlock::Fifth), translucent);
    EXPECT_EQ(DecodeBlock(frame, FrameBlock::Fourth), translucent);
    EXPECT_EQ(frame.GetBlockData(FrameBlock::Second), nullptr);
    EXPECT_EQ(frame.GetBlockData(FrameBlock::Third), nullptr);

    // Without translucent pixels only the main block is made, so readers must expect null for the
    // others.
    CFrame opaque;
    fixtures::MakeFrame32(opaque, 2, 1, {{1, 2, 3, 255}, {1, 2, 3, 255}});
    ASSERT_TRUE(stage.Apply(opaque, kAnyRect));
    for (FrameBlock block :
         {FrameBlock::Second, FrameBlock::Third, FrameBlock::Fourth, FrameBlock::Fifth})
        EXPECT_EQ(opaque.GetBlockData(block), nullptr);
}

TEST_F(RunLengthStage, LeavesFramesItCannotCode) {
    // With coding switched off the stage reports success and leaves the frame plain, unlike the
    // refusals below, which answer false.
    SetRunLengthEnabled(false);
    CFrame frame;
    fixtures::MakeFrame32(frame, 1, 1, {{1, 2, 3, 255}});
    CRunLengthStage stage(CRunLengthStage::Form::kAlpha);
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_FALSE(frame.IsCompressed()) << "switched off, as in the game";

    SetRunLengthEnabled(true);
    SetDefaultBitDepth(24);
    EXPECT_FALSE(stage.Apply(frame, kAnyRect)) << "no alpha form for 24-bit targets";
    EXPECT_FALSE(frame.IsCompressed());

    // The change to 32 bits comes before the refusal, so a false answer does not mean that the
    // frame is untouched.
    CFrame trueColour;
    trueColour.Create(2, 2, 24);
    EXPECT_FALSE(stage.Apply(trueColour, kAnyRect));
    EXPECT_EQ(trueColour.GetBitsPerPixel(), 32u) << "left converted";

    SetDefaultBitDepth(16);
    ASSERT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_FALSE(stage.Apply(frame, kAnyRect)) << "already coded";
}

TEST_F(RunLengthStage, CodesEightAndSixteenBitFramesWhole) {
    SetDefaultBitDepth(16);
    CFrame frame;
    frame.Create(12, 1, 16);
    // Only the low byte of each 16-bit pixel is set, so ten pixels hold 0x0021 and the first two
    // stay zero.
    for (std::uint32_t x = 2; x < 12; ++x)
        frame.GetPixels()[2 * x] = 0x21;
    CRunLengthStage stage(CRunLengthStage::Form::kAlpha);
    ASSERT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(frame.GetFlags() & kPixelCompressedMask, kPixelStorageRunCodedRgb);
    const std::uint8_t* block = frame.GetPixels();
    // The two low bytes of the size field are enough for this small block. It takes 4 bytes of
    // size, skip 0x82 for two pixels, repeat 0x0A for ten, and one two-byte value: 8 in all.
    const std::uint32_t size = block[0] | block[1] << 8;
    EXPECT_EQ(size, 4 + 1 + 1 + 2u);
    const std::uint8_t codes[] = {0x82, 0x0A, 0x21, 0x00};
    EXPECT_EQ(std::memcmp(block + 4, codes, sizeof codes), 0);
}

}  // namespace
