#pragma once

// The description of a block of PCM samples that every sound reader reports and every sound
// buffer is made with: coding, channels, rate and the sizes that follow from them. Its stored form
// is the 18-byte record at the head of a WAVE file's "fmt " chunk.

#include <cstdint>

enum class WaveCoding : std::uint16_t {
    Pcm = 1,
    MsAdpcm = 2,
    ImaAdpcm = 0x11,
};

struct WaveFormat {
    std::uint16_t formatTag = static_cast<std::uint16_t>(WaveCoding::Pcm);
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    bool operator==(const WaveFormat&) const = default;
};

// A PCM format with block align and byte rate worked out.
[[nodiscard]] WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t rate,
                                       std::uint16_t bitsPerSample);
// Whether two formats carry the same samples: rate, channels, bits and byte rate.
[[nodiscard]] bool HaveSameSamples(const WaveFormat& a, const WaveFormat& b);
