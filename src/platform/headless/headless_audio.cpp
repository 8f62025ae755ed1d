/*
 * Runs the sound source on demand: Start stores the format and the source, and each Pull hands one
 * block to that source.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>

namespace platform {

bool HeadlessAudio::Start(const AudioFormat& format, AudioSource source) {
    Stop();
    // Kept even when the start fails, so GetFormat tells what was last asked for.
    m_Format = format;
    if (!m_DeviceAvailable)
        return false;
    m_Source = std::move(source);
    return IsRunning();
}

void HeadlessAudio::Stop() {
    m_Source = nullptr;
}

bool HeadlessAudio::Pull(std::span<std::byte> block) {
    std::fill(block.begin(), block.end(), std::byte{0});
    if (!m_Source)
        return false;
    m_Source(block);
    return true;
}

std::vector<std::byte> HeadlessAudio::PullFrames(std::size_t frames) {
    const std::size_t frameBytes = BytesPerFrame(m_Format);
    // At least one frame, or the loop below would never advance. With blocks of 512, 1000 frames
    // are pulled as 512 and 488.
    const std::size_t blockFrames = std::max(1, m_Format.framesPerBlock);
    std::vector<std::byte> out(frames * frameBytes);
    for (std::size_t done = 0; done < frames; done += blockFrames) {
        const std::size_t count = std::min(blockFrames, frames - done);
        Pull(std::span(out).subspan(done * frameBytes, count * frameBytes));
    }
    return out;
}

}  // namespace platform
