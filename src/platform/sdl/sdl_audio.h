#pragma once

// The sound card through SDL's audio device, which calls the source from its own thread.

#include <cstdint>

#include "platform/audio_output.h"

namespace platform {

class SdlAudio final : public AudioOutput {
public:
    ~SdlAudio() override;

    bool Start(const AudioFormat& format, AudioSource source) override;
    void Stop() override;
    bool IsRunning() const override { return m_Device != 0; }
    AudioFormat GetFormat() const override { return m_Format; }

private:
    static void Fill(void* self, std::uint8_t* stream, int length);

    std::uint32_t m_Device = 0;  // 0 while stopped
    AudioFormat m_Format;
    AudioSource m_Source;
};

}  // namespace platform
