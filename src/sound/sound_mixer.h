#pragma once

// The software mixer: it sums the playing sound buffers into blocks of 16-bit output samples,
// resampling each buffer from its own rate to the output's (linear interpolation), with each
// buffer's gain and pan. The platform's audio output pulls the blocks from its own thread; tests
// pull them straight from Mix. One mutex guards the voices; buffers outlive the mixer safely.
// The sound device owns the one mixer of the game.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "sound/sound_buffer.h"

namespace platform {
class AudioOutput;
}

class SoundMixer {
public:
    static constexpr int kOutputRate = 44'100;

    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Output rate and channel count (1 or 2) of the blocks that Mix fills.
    void SetOutputFormat(int rate, int channels);
    [[nodiscard]] int GetOutputRate() const;
    [[nodiscard]] int GetOutputChannels() const;
    // Frames per output block: the lead of the write cursor over the play cursor.
    void SetBlockFrames(int frames);

    // Starts the output in the mixer's format with Mix as its source; false when there is no
    // device, and the mixer can still be pulled by hand.
    [[nodiscard]] bool StartOutput(platform::AudioOutput& output);
    void StopOutput();
    [[nodiscard]] bool IsOutputRunning() const { return m_Output != nullptr; }

    // A stopped buffer of the given PCM format (8- or 16-bit, 1 or 2 channels) and size, rounded
    // down to whole frames, filled with silence. Null for another format or a size of 0.
    [[nodiscard]] std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format,
                                                            std::uint32_t bytes, BufferKind kind);

    // Adds the playing buffers into a block of interleaved signed 16-bit frames in the output
    // format (the block's own content is mixed with, so it should come silent).
    void Mix(std::span<std::byte> block);
    [[nodiscard]] std::uint32_t CountPlayingBuffers() const;

private:
    std::shared_ptr<SoundMixerState> m_State;
    platform::AudioOutput* m_Output = nullptr;
};
