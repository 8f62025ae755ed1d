#pragma once

// The sound output of the headless back end: no device and no thread; the caller pulls the blocks
// that a sound card would ask for, as many and as often as it likes.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio_output.h"

namespace platform {

class HeadlessAudio final : public AudioOutput {
public:
    bool Start(const AudioFormat& format, AudioSource source) override;
    void Stop() override;
    bool IsRunning() const override { return static_cast<bool>(m_Source); }
    AudioFormat GetFormat() const override { return m_Format; }

    // Fills the block from the source, or with silence while stopped; false while stopped.
    bool Pull(std::span<std::byte> block);
    // The next frames, in blocks of the format's size as a device would ask for them.
    std::vector<std::byte> PullFrames(std::size_t frames);

    // Without a device Start fails, as on a machine with no sound card.
    void SetDeviceAvailable(bool available) { m_DeviceAvailable = available; }

private:
    AudioFormat m_Format;
    AudioSource m_Source;
    bool m_DeviceAvailable = true;
};

}  // namespace platform
