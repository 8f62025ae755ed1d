#pragma once

// The sound device behind SoundManager and Sound: MixerDevice runs the software mixer over the
// platform's audio output (16-bit, 44100 Hz, mono or stereo), MixerSound keeps one sound's samples
// in a static buffer of that mixer and applies level, pan and rate to it. The streamed music makes
// its ring buffers from the same device. One device, made on first use and current from then on;
// the application starts it and shuts it down, and releases its sounds before that.

#include <cstdint>
#include <memory>

#include "sound/sound.h"
#include "sound/sound_buffer.h"
#include "sound/sound_manager.h"
#include "sound/sound_mixer.h"

namespace platform {
class AudioOutput;
}

// The rates the output is opened at: the first, else (once, unchecked) the fallback.
constexpr int kPrimaryRate = 44'100;
constexpr int kFallbackPrimaryRate = 22'100;

class MixerDevice final : public SoundManager {
public:
    MixerDevice() = default;
    ~MixerDevice() override;

    // Starts the mixer on the back end's audio output.
    [[nodiscard]] bool Init() override;
    // The base part, then the output stops and the device is gone until the next Init.
    void Shutdown() override;
    [[nodiscard]] Sound* CreateSound() override;
    bool SetStereo(bool stereo) override;

    // Tests and tools choose the output before Init; the back end's by default.
    void SetOutput(platform::AudioOutput* output) { m_OutputOverride = output; }
    // Whether Init succeeded and Shutdown has not run since.
    [[nodiscard]] bool IsStarted() const { return m_Started; }
    [[nodiscard]] SoundMixer& GetMixer() { return m_Mixer; }
    // A buffer of the mixer; null when the device is not started.
    [[nodiscard]] std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format,
                                                            std::uint32_t bytes, BufferKind kind);

private:
    // Opens the output at the given rate with the stereo flag's channel count.
    [[nodiscard]] bool StartOutputAt(int rate);

    SoundMixer m_Mixer;
    platform::AudioOutput* m_OutputOverride = nullptr;
    platform::AudioOutput* m_Output = nullptr;
    bool m_Started = false;
};

// The one device, made current on the first call.
[[nodiscard]] MixerDevice* GetMixerDevice();

class MixerSound final : public Sound {
public:
    explicit MixerSound(MixerDevice& device);
    ~MixerSound() override;

    bool Reset() override;
    bool CopyFrom(Sound* source) override;
    bool Play(std::uint32_t flags) override;
    // Levels at or below -3333 go out as -10000.
    bool SetVolume(std::int32_t level) override;
    bool SetFrequency(std::uint32_t hz) override;
    bool SetPan(std::int32_t pan) override;
    bool Stop() override;
    bool Release() override;
    [[nodiscard]] bool IsPlaying() override;
    [[nodiscard]] bool LoadFromFile(const char* path, std::uint32_t openFlags) override;

    [[nodiscard]] SoundBuffer* GetBuffer() const { return m_Buffer.get(); }
    [[nodiscard]] const WaveFormat& GetWaveFormat() const { return m_Format; }

private:
    MixerDevice& m_Device;
    std::unique_ptr<SoundBuffer> m_Buffer;
    WaveFormat m_Format;
};
