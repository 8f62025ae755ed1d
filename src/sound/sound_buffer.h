#pragma once

// A SoundBuffer is one voice of the software mixer: a block of PCM samples with its own play
// position, level, pan and playback rate. A static buffer holds a whole decoded sound, plays it
// once or looping, and can be duplicated so that copies of a sound share its samples. A ring
// buffer always loops; its owner keeps writing fresh samples behind the play cursor while it
// plays (streamed music). The owner of a sound or a stream owns its buffer; the mixer only reads
// it, from the audio thread, under the mixer's lock.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/wave_format.h"

struct SoundMixerState;
struct MixerVoice;

enum class BufferKind : std::uint8_t { Static, Ring };

// Levels are hundredths of a decibel, 0 full and -10000 silent; pans -10000 (left) .. 10000.
constexpr std::int32_t kSilentLevel = -10000;
constexpr std::int32_t kFullLevel = 0;
constexpr std::int32_t kPanLeft = -10000;
constexpr std::int32_t kPanRight = 10000;
// Playback rates the buffers take; others are ignored.
constexpr std::uint32_t kMinFrequency = 100;
constexpr std::uint32_t kMaxFrequency = 100'000;

// A writable stretch of a buffer's samples.
struct BufferRegion {
    std::byte* data = nullptr;
    std::uint32_t bytes = 0;
};

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    [[nodiscard]] const WaveFormat& GetFormat() const { return m_Format; }
    [[nodiscard]] std::uint32_t GetSize() const { return m_Size; }
    [[nodiscard]] BufferKind GetKind() const { return m_Kind; }

    // The bytes from offset on, wrapping at the end: `first` up to the end of the buffer, `second`
    // from its start (empty when the range does not wrap). False for an offset past the end or a
    // length beyond the size. The regions stay writable while the buffer lives; the mixer does
    // not read a ring buffer between its write cursor and its play cursor.
    [[nodiscard]] bool Lock(std::uint32_t offset, std::uint32_t bytes, BufferRegion& first,
                            BufferRegion& second);

    // Starts from the current position; a static buffer that is not looping stops at its end and
    // returns to position 0. A ring buffer always loops.
    bool Play(bool looping);
    bool Stop();
    [[nodiscard]] bool IsPlaying() const;
    // A byte offset, rounded down to whole frames; false past the end.
    bool SetPosition(std::uint32_t byteOffset);
    // The play cursor: the next byte the mixer reads. The write cursor: the first byte that may
    // be written, one mixing block ahead of the play cursor (wrapped at the end).
    bool GetPositions(std::uint32_t& play, std::uint32_t& write) const;

    // Level in hundredths of a decibel, clamped to -10000..0; the gain is 10^(level/2000).
    bool SetVolume(std::int32_t level);
    // -10000 (left only) .. 10000 (right only): the far side is attenuated by the pan's value.
    bool SetPan(std::int32_t pan);
    // Samples per second to play at; false, changing nothing, outside 100..100000.
    bool SetFrequency(std::uint32_t hz);
    [[nodiscard]] std::int32_t GetVolume() const;
    [[nodiscard]] std::int32_t GetPan() const;
    [[nodiscard]] std::uint32_t GetFrequency() const;

    // A new static buffer over the same samples, stopped at position 0, at full level, centred
    // and at the format's own rate. Null for a ring buffer.
    [[nodiscard]] std::unique_ptr<SoundBuffer> Duplicate() const;

private:
    friend class SoundMixer;
    SoundBuffer(std::shared_ptr<SoundMixerState> mixer, std::shared_ptr<MixerVoice> voice);

    std::shared_ptr<SoundMixerState> m_Mixer;
    std::shared_ptr<MixerVoice> m_Voice;
    WaveFormat m_Format;
    std::uint32_t m_Size = 0;
    BufferKind m_Kind = BufferKind::Static;
};
