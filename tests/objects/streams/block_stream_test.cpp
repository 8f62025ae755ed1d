#include <gtest/gtest.h>

#include "objects/streams/block_stream.h"

TEST(CBlockStream, PacksBitsFromTheLowEndAndAlignsBytes) {
    CBlockStream stream;
    stream.WriteBits(5, 3);
    stream.WriteBits(1, 1);
    ASSERT_EQ(stream.GetSize(), 1u);
    EXPECT_EQ(stream.GetBuffer()[0], 0x0D);
    stream.WriteU16(0xBEEF);  // starts a new byte
    stream.WriteBits(0x1FFFF, 17);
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
    EXPECT_EQ(stream.ReadBits(8), CBlockStream::kFillerByte);
    uint32_t value = 77;
    EXPECT_FALSE(stream.ReadU32(value));
    EXPECT_EQ(value, 77u);

    // Rewinding drops the bits left of a partly read byte.
    stream.Rewind();
    EXPECT_EQ(stream.ReadBits(1), 1u);
    stream.Rewind();
    EXPECT_EQ(stream.ReadBits(2), 1u);
}

TEST(CBlockStream, RangesRoundTripAtTheirEdgesAndClampOnWrite) {
    const std::pair<int32_t, int32_t> ranges[] = {
        {0, 5}, {-3, 3}, {10, 11}, {0, 1000}, {INT32_MIN, INT32_MAX}, {7, 7}};
    for (auto [low, high] : ranges) {
        CBlockStream stream;
        const int32_t middle = static_cast<int32_t>((int64_t{low} + high) / 2);
        const int32_t values[] = {low, high, middle};
        for (int32_t value : values)
            stream.WriteRange(value, low, high);
        stream.WriteRange(high == INT32_MAX ? high : high + 1, low, high);
        for (int32_t value : values)
            EXPECT_EQ(stream.ReadRange(low, high), value) << low << ".." << high;
        EXPECT_EQ(stream.ReadRange(low, high), high) << low << ".." << high;
    }
    CBlockStream single;
    single.WriteRange(7, 7, 7);
    EXPECT_EQ(single.GetSize(), 0u);
}
