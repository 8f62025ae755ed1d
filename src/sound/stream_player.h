#pragma once

// A StreamPlayer plays one long sound file (music) without decoding it whole: the file streams
// through a looping ring buffer of the mixer, and a refill keeps decoding into the part of the
// ring that has already been heard. The refill runs once per update from Service, or every 50 ms
// on a thread of the player's own when the option "Use Threaded Stream" is on (the default). A
// second file of the same format can be blended into the first with a mix factor and then take
// its place, which is how the music mixer crossfades between mixes of one song. One mutex guards
// the stream between that thread and the caller's. The music stream and the music mixer own
// their players.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/files/open_flags.h"
#include "sound/sound_buffer.h"
#include "sound/sound_file_reader.h"
#include "sound/wave_format.h"

// About half a second of 44.1 kHz 16-bit stereo.
constexpr std::uint32_t kStreamRingBytes = 100'000;
// A refill waits until at least this much of the ring has been heard, so that decoding happens
// in a few large pieces rather than many small ones.
constexpr std::uint32_t kMinRefillBytes = 40'000;
constexpr std::uint32_t kRefillPeriodMs = 50;
// Each stream opens its own archive handle, so that the refill thread never shares a file
// position with the main thread.
constexpr OpenFlags kStreamOpenFlags = kOpenPrivateArchiveHandle | kOpenArchiveFile;

// The state of one stream; every field is read and written under `lock`.
struct SoundStream {
    std::mutex lock;
    std::int32_t volume = 0;
    bool playing = false;
    std::unique_ptr<SoundFileReader> reader;
    std::unique_ptr<SoundFileReader> mixInReader;
    bool mixInIndependent = false;  // neither aligned to the main reader nor rewound with it
    bool mixInAligned = false;
    float mixFactor = 1;  // weight of the main reader's samples: 1 main only, 0 mix-in only
    std::uint32_t dataLength = 0;
    std::uint32_t bytesLeft = 0;  // still to be read from the main reader before its end
    WaveFormat format;
    std::unique_ptr<SoundBuffer> buffer;
    std::uint32_t writePosition = 0;  // the next byte of the ring to fill
    std::uint32_t lastPlayPosition = 0;
    std::int32_t tail = 0;  // after the end of the data: the bytes still to be heard
    bool stopRequested = false;
    bool endReached = false;
    bool looping = false;
};

// The periodic refill of one stream, on a thread of its own.
class StreamRefillThread {
public:
    explicit StreamRefillThread(SoundStream& stream);
    // Returns once the thread has ended: no refill runs afterwards.
    ~StreamRefillThread();
    StreamRefillThread(const StreamRefillThread&) = delete;
    StreamRefillThread& operator=(const StreamRefillThread&) = delete;

private:
    void Run(SoundStream& stream);

    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    bool m_Quit = false;
    std::thread m_Thread;
};

class StreamPlayer {
public:
    StreamPlayer() = default;
    ~StreamPlayer() { Destroy(); }
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // Reads "Use Threaded Stream" and makes the stream when the sound device is started; a
    // player made before that never plays.
    void Init();
    // Plays the file from the decoded byte offset; false (nothing plays) without a device, for an
    // empty path, an unreadable file or a buffer that cannot be made.
    [[nodiscard]] bool Start(const char* path, std::uint32_t startOffset, bool looping);
    // Returns when the stream has stopped and its readers are gone.
    void Stop();
    // Once per update: the refill when not threaded, and the clean-up of a stream that stopped.
    void Service();
    [[nodiscard]] bool IsPlaying() const;
    // Levels at or below -3333 silence the stream; others get the master offset, not the effects
    // scale.
    void SetVolume(std::int32_t level);
    [[nodiscard]] std::int32_t GetVolume() const;
    // Opens a second file of the same format to blend in from the next refill; an earlier one
    // takes the main place first. An independent one starts from its own beginning. False for a
    // file of another format, which leaves the stream as it was.
    [[nodiscard]] bool StartMixIn(const char* path, float factor, bool independent);
    void SetMixFactor(float factor);
    [[nodiscard]] float GetMixFactor() const;
    // The blended file becomes the main one and continues from where it is.
    bool PromoteMixIn();
    [[nodiscard]] bool HasMixIn() const;
    // Stops, ends the refill thread and frees the stream.
    void Destroy();

    [[nodiscard]] bool HasStream() const { return m_Stream != nullptr; }
    [[nodiscard]] bool IsThreaded() const { return m_Threaded; }
    // Tests and tools choose where refills run before the first Start.
    void SetThreaded(bool threaded) { m_Threaded = threaded; }
    // The ring buffer (null until a start); the mixer reads it.
    [[nodiscard]] SoundBuffer* GetBuffer() const;

private:
    void StopRefillThread();

    std::unique_ptr<SoundStream> m_Stream;
    std::unique_ptr<StreamRefillThread> m_RefillThread;
    bool m_Threaded = false;
};

// One refill step of the stream (see the .cpp); takes the stream's lock.
void StreamRefill(SoundStream& stream);
