#pragma once

// The mixer's side of a sound buffer, shared between the buffer (main thread) and the mixer
// (audio thread); every field after construction is read and written under the mixer's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "sound/sound_buffer.h"
#include "sound/wave_format.h"

struct MixerVoice {
    std::shared_ptr<std::vector<std::byte>> samples;  // shared by duplicates
    WaveFormat format;
    BufferKind kind = BufferKind::Static;
    std::uint32_t frames = 0;
    // In frames, with 32 bits of fraction, so that resampling never drifts.
    std::uint64_t position = 0;
    std::uint32_t frequency = 0;
    std::int32_t level = kFullLevel;
    std::int32_t pan = 0;
    float leftGain = 1;
    float rightGain = 1;
    bool playing = false;
    bool looping = false;

    void UpdateGains();
};

struct SoundMixerState {
    std::mutex lock;
    std::vector<std::shared_ptr<MixerVoice>> voices;
    int rate = 44'100;
    int channels = 2;
    // The frames of the largest block asked for so far: how far ahead of the play cursor the
    // mixer may read at its next block.
    std::uint32_t leadFrames = 1024;
    std::vector<float> accumulator;

    void Mix(std::span<std::byte> block);
};
