/*
 * Fills PCM format records whose block align and byte rate follow from the other fields, and
 * compares formats by their sample layout.
 */
#include "sound/wave_format.h"

WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bitsPerSample) {
    WaveFormat format;
    format.formatTag = static_cast<std::uint16_t>(WaveCoding::Pcm);
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bitsPerSample;
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
    format.blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8 * channels);
    format.averageBytesPerSecond = format.blockAlign * rate;
    format.extraSize = 0;
    return format;
}

bool HaveSameSamples(const WaveFormat& a, const WaveFormat& b) {
    return a.averageBytesPerSecond == b.averageBytesPerSecond && a.channels == b.channels &&
           a.bitsPerSample == b.bitsPerSample && a.samplesPerSecond == b.samplesPerSecond;
}
