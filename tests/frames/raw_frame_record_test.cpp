#include <gtest/gtest.h>

#include <functional>

#include "frames/frame.h"
#include "frames/frame_cache.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_format.h"
#include "support/foundation/fatal_report_capture.h"
#include "support/frames/frame_fixtures.h"

namespace {

using fixtures::MemoryFileBuf;
using fixtures::PixelAt;

class RawFrameRecord : public fixtures::FrameTest {};

std::vector<std::uint8_t> RecordOf(const CFrame& frame) {
    MemoryFileBuf out;
    EXPECT_TRUE(frame.WriteRaw(out.File()));
    return out.Bytes();
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A 16-bit frame whose opaque runs hold red at 1..4 and whose translucent runs hold blue at 6.
void MakeRunCodedSprite(CFrame& frame) {
    fixtures::MakeRunCoded(frame, 16, kPixelStorageRunCodedRgb, 8, 2);
    RunRow opaque(8), translucent(8);
    for (int x = 1; x <= 4; ++x)
        opaque[x].value = 0xf800;
    translucent[6] = {0x001f, 100};
    fixtures::SetRunRows(frame, FrameBlock::Pixels, {opaque, RunRow(8)});
    fixtures::SetTranslucentRows(frame, {RunRow(8), translucent});
}

TEST_F(RawFrameRecord, PlainFramesComeBackWithTheirOriginAndPixels) {
    CFrame frame;
    frame.Create(10, 4, 16);
    frame.SetOrigin(-3, -7);
    frame.SetPixel(6, -4, ColorValue(255, 255, 255));
    const std::vector<std::uint8_t> record = RecordOf(frame);
    ASSERT_EQ(record.size(), 36u + 80u + 16u);
    EXPECT_EQ(record[0], kRawFrameVersion);
    EXPECT_EQ(record[1], 16);
    EXPECT_EQ(record[2], 3);
    EXPECT_EQ(record[4], 7);

    MemoryFileBuf in(record);
    CFrame copy;
    ASSERT_TRUE(copy.ReadRaw(in.File()));
    EXPECT_EQ(copy.GetRect(), frame.GetRect());
    EXPECT_EQ(copy.GetFlags(), frame.GetFlags());
    EXPECT_EQ(copy.GetPitch(), 10u);
    EXPECT_EQ(PixelAt(copy, 9, 3), 0xffffu);
    EXPECT_EQ(PixelAt(copy, 8, 3), 0u);
}

TEST_F(RawFrameRecord, RunCodedFramesComeBackBlockByBlock) {
    CFrame frame;
    MakeRunCodedSprite(frame);
    MemoryFileBuf in(RecordOf(frame));
    CFrame copy;
    ASSERT_TRUE(copy.ReadRaw(in.File()));
    ColorValue colour;
    ASSERT_TRUE(copy.GetPixelColor(3, 0, colour));
    EXPECT_EQ(colour.GetRed(), 255);
    ASSERT_TRUE(copy.GetPixelColor(6, 1, colour));
    EXPECT_EQ(colour.GetBlue(), 255);
    EXPECT_EQ(colour.GetAlpha(), 100);
    EXPECT_EQ(copy.GetBlockData(FrameBlock::Second), nullptr);
}

TEST_F(RawFrameRecord, AnotherVersionIsRefusedWithoutChangingTheFrame) {
    CFrame source;
    source.Create(2, 2, 8);
    std::vector<std::uint8_t> record = RecordOf(source);
    record[0] = 52;
    MemoryFileBuf in(record);
    CFrame frame;
    frame.Create(5, 5, 32);
    frame.SetOrigin(1, 2);
    EXPECT_FALSE(frame.ReadRaw(in.File()));
    EXPECT_EQ(frame.GetRect(), (IRect{1, 2, 6, 7}));
    EXPECT_NE(frame.GetPixels(), nullptr);
}

TEST_F(RawFrameRecord, ARecordOfASizeWithoutBlocksReadsAFrameThatDrawsNothing) {
    std::vector<std::uint8_t> record(36, 0);
    record[0] = kRawFrameVersion;
    record[1] = 16;
    record[6] = 2;  // width
    record[8] = 2;  // height
    Put32(record, 12, kPixelDepth16);
    MemoryFileBuf in(record);
    CFrame frame;
    ASSERT_TRUE(frame.ReadRaw(in.File()));
    EXPECT_EQ(frame.GetPixels(), nullptr);
    CFrame target;
    target.Create(4, 4, 16);
    target.Fill(ColorValue(0, 0, 255));
    const std::uint32_t before = target.GetPixel(1, 1);
    target.BlitAt(frame, 1, 1, *FindBlitType("Normal"));
    EXPECT_EQ(target.GetPixel(1, 1), before);
}

TEST_F(RawFrameRecord, ABlockOverTheLimitIsReportedAndRefused) {
    CFrame source;
    source.Create(2, 2, 8);
    std::vector<std::uint8_t> record = RecordOf(source);
    Put32(record, 16, kMaxRawFrameBlockSize);
    // At the limit the record is read; it is then short, and refused.
    MemoryFileBuf atLimit(record);
    CFrame frame;
    EXPECT_FALSE(frame.ReadRaw(atLimit.File()));
    Put32(record, 16, kMaxRawFrameBlockSize + 1);
    fixtures::FatalReportCapture capture;
    MemoryFileBuf in(record);
    CFrame over;
    EXPECT_FALSE(over.ReadRaw(in.File()));
    EXPECT_EQ(over.GetPixels(), nullptr);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_NE(capture.Reports()[0].text.find("FRAME_FILE_VERSION"), std::string::npos);
}

TEST_F(RawFrameRecord, RecordsWhoseBlocksDoNotHoldTogetherAreRefused) {
    CFrame plain;
    plain.Create(4, 3, 32);
    CFrame runCoded;
    MakeRunCodedSprite(runCoded);
    const std::vector<std::uint8_t> plainRecord = RecordOf(plain);
    const std::vector<std::uint8_t> runRecord = RecordOf(runCoded);
    const std::uint32_t runBlock1 = runCoded.GetBlockSize(FrameBlock::Pixels);
    // Offsets in the run-coded record: block 1 at 36, its row table after it.
    const std::size_t runRows1 = 36 + runBlock1;

    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* record;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"truncated", &plainRecord, [](auto& r) { r.resize(r.size() - 1); }},
        {"plain block of another size", &plainRecord, [](auto& r) { Put32(r, 16, 4 * 3 * 4 - 4); }},
        {"plain block beside a second block", &plainRecord, [](auto& r) { Put32(r, 20, 4); }},
        {"plain row table that skips rows", &plainRecord,
         [](auto& r) { Put32(r, 36 + 48 + 4, 8); }},
        {"no depth", &plainRecord, [](auto& r) { Put32(r, 12, 0); }},
        {"both run-coded kinds", &runRecord,
         [](auto& r) { Put32(r, 12, kPixelDepth16 | kPixelCompressedMask); }},
        {"size word that disagrees", &runRecord, [](auto& r) { Put32(r, 36, 3); }},
        {"row beyond its block", &runRecord,
         [runRows1, runBlock1](auto& r) { Put32(r, runRows1 + 4, runBlock1); }},
        {"row inside the size word", &runRecord, [runRows1](auto& r) { Put32(r, runRows1, 1); }},
        {"run past the width", &runRecord, [](auto& r) { r[40] = 0x80 | 2, r[41] = 7; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> record = *c.record;
        c.damage(record);
        MemoryFileBuf in(record);
        CFrame frame;
        EXPECT_FALSE(frame.ReadRaw(in.File())) << c.what;
        EXPECT_EQ(frame.GetPixels(), nullptr) << c.what;
        EXPECT_EQ(frame.GetBlockData(FrameBlock::Fifth), nullptr) << c.what;
    }
}

TEST_F(RawFrameRecord, APlainBlockWhoseSizeOnlyMatchesAfterOverflowIsRefused) {
    // 32768 x 32769 pixels of 4 bytes are 2^32 + 131072 bytes, which 32 bits hold as 131072.
    constexpr std::uint32_t kWidth = 32768, kHeight = 32769, kWrapped = 131072;
    std::vector<std::uint8_t> record(36 + kWrapped + 4 * kHeight, 0);
    record[0] = kRawFrameVersion;
    record[6] = kWidth & 0xff, record[7] = kWidth >> 8;
    record[8] = kHeight & 0xff, record[9] = kHeight >> 8;
    Put32(record, 12, kPixelDepth32);
    Put32(record, 16, kWrapped);
    for (std::uint32_t y = 0; y < kHeight; ++y)
        Put32(record, 36 + kWrapped + 4 * y, y * kWidth);
    MemoryFileBuf in(record);
    CFrame frame;
    EXPECT_FALSE(frame.ReadRaw(in.File()));
    EXPECT_EQ(frame.GetPixels(), nullptr);
}

TEST_F(RawFrameRecord, AlphaBytesMustCoverTheTranslucentRuns) {
    CFrame frame;
    MakeRunCodedSprite(frame);
    // Block 4 holds one alpha byte; a row table that points past it leaves none for the pixel.
    std::vector<std::uint8_t> record = RecordOf(frame);
    const std::size_t alphaAt = 36 + frame.GetBlockSize(FrameBlock::Pixels) + 2 * 4;
    const std::size_t alphaRowsAt = alphaAt + frame.GetBlockSize(FrameBlock::Fourth);
    Put32(record, alphaRowsAt + 4, frame.GetBlockSize(FrameBlock::Fourth));
    MemoryFileBuf in(record);
    CFrame copy;
    EXPECT_FALSE(copy.ReadRaw(in.File()));
}

}  // namespace
