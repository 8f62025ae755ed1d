#pragma once

// The sound card, as a pull callback: once started, the output asks its source again and again for
// the next block of interleaved samples. On a real device it asks from a thread of its own, so the
// source must guard what it shares with the game. The back end owns the one AudioOutput; the
// game's mixer starts it and is its source.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace platform {

enum class SampleFormat : std::uint8_t {
    Signed16,  // little-endian
    Float32,   // -1.0 to 1.0
};

struct AudioFormat {
    int rate = 44'100;  // frames per second
    int channels = 2;   // interleaved; 2 is left, right
    SampleFormat sample = SampleFormat::Signed16;
    // Frames per call of the source: small enough for quick sounds, large enough not to starve.
    int framesPerBlock = 1024;

    bool operator==(const AudioFormat&) const = default;
};

[[nodiscard]] std::size_t BytesPerFrame(const AudioFormat& format);

// Fills a block of whole frames, which comes silent (zeroed).
using AudioSource = std::function<void(std::span<std::byte> block)>;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the device in the given format and starts asking the source. False when there is no
    // device, which is no error: the game then runs silently.
    [[nodiscard]] virtual bool Start(const AudioFormat& format, AudioSource source) = 0;
    // Once this returns the source is no longer called.
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // The format last started.
    virtual AudioFormat GetFormat() const = 0;
};

}  // namespace platform
