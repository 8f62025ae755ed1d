#pragma once

// Decoding of compressed WAVE files (Microsoft and IMA ADPCM) into 16-bit PCM. The sound readers
// find and check the chunks themselves; they hand the whole file here only when its samples are
// not plain PCM. A "fact" chunk, when present, sets how many sample frames the file yields.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct DecodedWave {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved frames, little-endian order in memory
};

// False for a file the decoder does not take (unknown coding, broken chunks); `out` is then
// left empty.
[[nodiscard]] bool DecodeCompressedWave(std::span<const std::uint8_t> file, DecodedWave& out);

}  // namespace platform
