// The decoder of compressed WAVE files refuses what it cannot read and leaves nothing behind.

#include <gtest/gtest.h>

#include <string>

#include "platform/compressed_wave.h"

using namespace platform;

namespace {

std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CompressedWave, RefusesWhatIsNoWaveFile) {
    const std::string riffHeaderOnly = std::string("RIFF\x04\0\0\0WAVE", 12);
    const std::string cutFormat = std::string("RIFF\x20\0\0\0WAVEfmt \x14\0\0\0\x02\0", 22);
    for (const std::string& file :
         {std::string(), std::string("OggS and more"), riffHeaderOnly, cutFormat}) {
        DecodedWave decoded;
        decoded.rate = 5;
        EXPECT_FALSE(DecodeCompressedWave(AsBytes(file), decoded)) << file.size();
        EXPECT_EQ(decoded.rate, 0);
        EXPECT_TRUE(decoded.samples.empty());
    }
}

TEST(CompressedWave, AFileWithoutOneWholeBlockDecodesToNoSamples) {
    // IMA ADPCM in blocks of 256 bytes; the data chunk promises one block and holds 100 bytes.
    const std::string format = std::string(
        "\x11\0\x01\0\x22\x56\0\0\xa9\x2b\0\0\0\x01\x04\0"
        "\x02\0\xf9\x01",
        20);
    const std::string file = std::string("RIFF\x34\x01\0\0WAVEfmt \x14\0\0\0", 20) + format +
                             std::string("fact\x04\0\0\0\xf9\x01\0\0data\0\x01\0\0", 20) +
                             std::string(100, '\0');
    DecodedWave decoded;
    EXPECT_TRUE(DecodeCompressedWave(AsBytes(file), decoded));
    EXPECT_TRUE(decoded.samples.empty());
}

}  // namespace
