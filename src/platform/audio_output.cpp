/*
 * Gives the size in bytes of one interleaved frame, 4 for 16-bit stereo.
 */
#include "platform/audio_output.h"

namespace platform {

std::size_t BytesPerFrame(const AudioFormat& format) {
    const std::size_t sampleBytes = format.sample == SampleFormat::Signed16 ? 2 : 4;
    return sampleBytes * static_cast<std::size_t>(format.channels);
}

}  // namespace platform
