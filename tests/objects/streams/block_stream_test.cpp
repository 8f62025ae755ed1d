/*
 * Checks how CBlockStream codes single values: loose bits, whole words, ranged integers and text.
 * Each test writes to a stream and reads it back in the same order. The reader supplies the same
 * widths and ranges as the writer, because the bits of a ranged value do not say how long they
 * are.
 */
#include <gtest/gtest.h>

#include "objects/streams/block_stream.h"

#include <utility>

TEST(CBlockStream, PacksBitsFromTheLowEndAndAlignsBytes) {
    CBlockStream stream;
    stream.WriteBits(5, 3);
    stream.WriteBits(1, 1);
    ASSERT_EQ(stream.GetSize(), 1u);
    // 5 fills bits 0 to 2 as 101 and the 1 lands in bit 3, giving 1101.
    EXPECT_EQ(stream.GetBuffer()[0], 0x0D);
    stream.WriteU16(0xBEEF);  // starts a new byte
    stream.WriteBits(0x1FFFF, 17);
    // One byte of loose bits, two for the word and three for the 17 bits. The word's low byte
    // comes first.
    ASSERT_EQ(stream.GetSize(), 6u);
    EXPECT_EQ(stream.GetBuffer()[1], 0xEF);

    EXPECT_EQ(stream.ReadBits(3), 5u);
    EXPECT_EQ(stream.ReadBits(1), 1u);
    uint16_t word = 0;
    EXPECT_TRUE(stream.ReadU16(word));
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(stream.ReadBits(17), 0x1FFFFu);
}

TEST(CBlockStream, ReadsFillerPastTheEndAndRefusesShortWords) {
    CBlockStream stream;
    stream.WriteBits(1, 2);
    EXPECT_EQ(stream.ReadBits(2), 1u);
    EXPECT_EQ(stream.ReadBits(6), 0u);  // the rest of the written byte
    // The two written bits took up a whole byte, so after 2 + 6 bits the data is used up and
    // filler follows.
    EXPECT_EQ(stream.ReadBits(8), CBlockStream::kFillerByte);
    uint32_t value = 77;
    EXPECT_FALSE(stream.ReadU32(value));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(value, 77u);

    // Rewinding drops the bits left of a partly read byte.
    stream.Rewind();
    EXPECT_EQ(stream.ReadBits(1), 1u);
    // Were the other seven bits kept, the next read would give 0, as they are all zero.
    stream.Rewind();
    EXPECT_EQ(stream.ReadBits(2), 1u);
}

TEST(CBlockStream, RangesRoundTripAtTheirEdgesAndClampOnWrite) {
    const std::pair<int32_t, int32_t> ranges[] = {
        {0, 5}, {-3, 3}, {10, 11}, {0, 1000}, {INT32_MIN, INT32_MAX}, {7, 7}};
    for (auto [low, high] : ranges) {
        CBlockStream stream;
        // Added in 64 bits so that the sum cannot overflow; for the full 32-bit range the middle
        // is -1 / 2 = 0.
        const int32_t middle = static_cast<int32_t>((int64_t{low} + high) / 2);
        const int32_t values[] = {low, high, middle};
        for (int32_t value : values)
            stream.WriteRange(value, low, high);
        // One past the top must come back as the top. INT32_MAX has no next value, so it is
        // written as it is.
        stream.WriteRange(high == INT32_MAX ? high : high + 1, low, high);
        for (int32_t value : values)
            EXPECT_EQ(stream.ReadRange(low, high), value) << low << ".." << high;
        EXPECT_EQ(stream.ReadRange(low, high), high) << low << ".." << high;
    }
    CBlockStream single;
    single.WriteRange(7, 7, 7);
    // A range of one value needs no bits at all.
    EXPECT_EQ(single.GetSize(), 0u);
}

TEST(CBlockStream, TruncatedCodeSpendsTheShortWordOnTheMiddleValues) {
    // Over 0..5, two values fit in 2 bits and the other four need 3.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 3}, {5, 3}};
    for (auto [value, bits] : cases) {
        CBlockStream stream;
        stream.WriteRange(value, 0, 5);
        stream.WriteBits(1, 1);  // a marker right after the code shows its length
        // The code and its marker take at most four bits, so both lie in the first byte and the
        // marker sits at the bit numbered by the code's length.
        EXPECT_EQ((stream.GetBuffer()[0] >> bits) & 1, 1) << value;
        EXPECT_EQ(stream.ReadRange(0, 5), value);
    }
}

TEST(CBlockStream, TextAndWordsRoundTripAndShortDataIsRefused) {
    CBlockStream stream;
    stream.WriteString("Ghost");
    // A null pointer is written as an empty string, which keeps the reads below in step.
    stream.WriteString(nullptr);
    stream.WriteDString(DString(u"\u4E2D!"));
    stream.WriteDString(DString("narrow"));
    stream.WriteDouble(-2.5);
    stream.WriteU32Pair(7, 9);
    stream.WriteRangedPoint({3.4f, 1000.0f}, 0, 10, 0, 0);  // y takes the x range and clamps

    EXPECT_STREQ(stream.ReadString(), "Ghost");
    EXPECT_STREQ(stream.ReadString(), "");
    DString wide;
    stream.ReadDString(wide);
    EXPECT_TRUE(wide.IsWide());
    EXPECT_EQ(wide.WideView(), u"\u4E2D!");
    DString narrow;
    stream.ReadDString(narrow);
    EXPECT_EQ(narrow, "narrow");
    double real = 0;
    EXPECT_TRUE(stream.ReadDouble(real));
    EXPECT_EQ(real, -2.5);
    uint32_t first = 0, second = 0;
    EXPECT_TRUE(stream.ReadU32Pair(first, second));
    EXPECT_EQ(first + second, 16u);
    FloatPoint point = stream.ReadRangedPoint(0, 10, 0, 0);
    EXPECT_EQ(point.x, 3.0f);
    // 1000 is held to 10, the top of the x range, even though 0 and 0 are passed for y; x goes
    // from 3.4 to 3.
    EXPECT_EQ(point.y, 10.0f);

    // All the data has been read by now, so even one more byte is refused.
    EXPECT_EQ(stream.MapBytes(1), nullptr);
    EXPECT_FALSE(stream.Skip(1));
    CBlockStream unterminated;
    unterminated.WriteBytes("abc", 3);
    // Without a terminator the three letters are not returned as text.
    EXPECT_STREQ(unterminated.ReadString(), "");
}

TEST(CBlockStream, WideTextWhereNarrowIsExpectedIsAProgrammingFault) {
    CBlockStream stream;
    stream.WriteDString(DString(u"wide"));
    // The exit happens in a child process, so the test program itself carries on.
    EXPECT_EXIT(stream.ReadString(), testing::ExitedWithCode(255), "");
}
