#include "sound/stream_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <span>

#include "foundation/files/file_open.h"
#include "sound/mixer_device.h"
#include "sound/sound_manager.h"
#include "sound/sound_options.h"

namespace {

// The started mixer device, or null: streams play only there.
MixerDevice* GetStartedDevice() {
    auto* device = dynamic_cast<MixerDevice*>(GetSoundManager());
    return device != nullptr && device->IsStarted() ? device : nullptr;
}

std::int32_t GetMasterOffset() {
    const SoundManager* manager = GetSoundManager();
    return manager != nullptr ? manager->GetVolumeOffset() : 0;
}

// What the ring buffer gets for a stream level: music follows the master offset only.
std::int32_t GetBufferLevel(std::int32_t level) {
    if (level <= kInaudibleLevel)
        return kSilentLevel;
    return std::clamp(GetMasterOffset() + level, kSilentLevel, kFullLevel);
}

std::span<std::byte> AsSpan(const BufferRegion& region) {
    return {region.data, region.bytes};
}

std::byte SilenceOf(const WaveFormat& format) {
    return std::byte{format.bitsPerSample == 8 ? std::uint8_t{0x80} : std::uint8_t{0}};
}

void FillSilence(const BufferRegion& region, std::uint32_t from, const WaveFormat& format) {
    if (from < region.bytes)
        std::memset(region.data + from, static_cast<int>(SilenceOf(format)), region.bytes - from);
}

// The bytes written into a locked stretch become visible to the mixer's thread once the mixer's
// lock has been taken after them; asking for the cursors takes it.
void PublishWrittenBytes(const SoundBuffer& buffer) {
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    (void)buffer.GetPositions(play, write);
}

// The leading `bytes` of the two stretches.
std::pair<std::span<std::byte>, std::span<std::byte>> Leading(const BufferRegion& first,
                                                              const BufferRegion& second,
                                                              std::uint32_t bytes) {
    const std::uint32_t inFirst = std::min(bytes, first.bytes);
    const std::uint32_t inSecond = std::min(bytes - inFirst, second.bytes);
    return {AsSpan(first).first(inFirst), AsSpan(second).first(inSecond)};
}

// The first fill of a fresh ring. A looping file shorter than the ring is read again from its
// start until the ring is full, so that it plays without a gap of silence after the first pass.
std::uint32_t FillFirstRegion(SoundStream& stream, const BufferRegion& region) {
    SoundFileReader& reader = *stream.reader;
    std::uint32_t written = 0;
    std::uint32_t readThisPass = 0;
    while (written < region.bytes) {
        const std::uint32_t wanted = std::min(region.bytes - written, stream.bytesLeft);
        const std::uint32_t got = reader.Read(region.data + written, wanted);
        stream.bytesLeft -= std::min(got, stream.bytesLeft);
        written += got;
        readThisPass += got;
        if (stream.bytesLeft != 0 && got != 0)
            continue;
        // A pass that read nothing would read nothing again.
        if (!stream.looping || readThisPass == 0 || !reader.Seek(0)) {
            stream.endReached = true;
            stream.tail = static_cast<std::int32_t>(written);
            FillSilence(region, written, stream.format);
            return region.bytes;
        }
        stream.bytesLeft = stream.dataLength;
        readThisPass = 0;
    }
    return written;
}

void PerformStop(SoundStream& stream) {
    (void)stream.buffer->Stop();
    (void)stream.buffer->SetPosition(0);
    stream.playing = false;
    stream.writePosition = 0;
    stream.endReached = false;
}

// The rewind of a looping stream, or the stop of one whose last bytes have been heard.
void HandleEnd(SoundStream& stream) {
    if (!stream.endReached || stream.stopRequested)
        return;
    if (!stream.looping) {
        if (stream.tail <= 0)
            stream.stopRequested = true;
        return;
    }
    stream.endReached = false;
    stream.bytesLeft = stream.dataLength;
    (void)stream.reader->Seek(0);
    if (stream.mixInReader && !stream.mixInIndependent)
        (void)stream.mixInReader->Seek(0);
}

// Reads the main file into the stretches and blends the mix-in file into what was read; answers
// the bytes read from the main file.
std::uint32_t ReadAndBlend(SoundStream& stream, const BufferRegion& first,
                           const BufferRegion& second) {
    const std::uint32_t position = stream.reader->Tell();
    const std::uint32_t got = stream.reader->ReadSplit(AsSpan(first), AsSpan(second));
    if (stream.mixInReader) {
        if (!stream.mixInAligned && !stream.mixInIndependent)
            (void)stream.mixInReader->Seek(position);
        stream.mixInAligned = true;
        // Only what the main file filled is kept, so only that is blended: the mix-in file
        // then advances exactly as far as the main one.
        auto [a, b] = Leading(first, second, got);
        (void)stream.mixInReader->MixInto(a, b, stream.mixFactor);
    }
    return got;
}

void RefillLocked(SoundStream& stream) {
    if (!stream.playing || !stream.buffer)
        return;
    SoundBuffer& buffer = *stream.buffer;
    const std::uint32_t ring = buffer.GetSize();
    std::uint32_t play = 0;
    std::uint32_t writeCursor = 0;
    if (!buffer.GetPositions(play, writeCursor))
        return;
    if (stream.tail > 0) {
        const std::int64_t heard = play >= stream.lastPlayPosition
                                       ? play - stream.lastPlayPosition
                                       : play + ring - stream.lastPlayPosition;
        stream.tail -= static_cast<std::int32_t>(heard);
    }
    stream.lastPlayPosition = play;
    HandleEnd(stream);
    if (stream.stopRequested) {
        PerformStop(stream);
        return;
    }
    // Near the end of the ring the device's write cursor has wrapped; the next step writes.
    if (play >= writeCursor)
        return;
    const std::uint32_t free = play >= stream.writePosition ? play - stream.writePosition
                                                            : play + ring - stream.writePosition;
    if (free < kMinRefillBytes)
        return;
    BufferRegion first;
    BufferRegion second;
    if (!buffer.Lock(stream.writePosition, free, first, second))
        return;
    const std::uint32_t got = ReadAndBlend(stream, first, second);
    stream.bytesLeft -= std::min(got, stream.bytesLeft);
    std::uint32_t written = got;
    if (stream.bytesLeft == 0 || got == 0) {
        if (!stream.endReached) {
            stream.endReached = true;
            stream.tail = static_cast<std::int32_t>(got) - static_cast<std::int32_t>(free) +
                          static_cast<std::int32_t>(ring);
        }
        // A looping file continues right after this data once the next step has rewound it.
        if (!stream.looping) {
            FillSilence(first, std::min(got, first.bytes), stream.format);
            FillSilence(second, got > first.bytes ? got - first.bytes : 0, stream.format);
            written = free;
        }
    }
    PublishWrittenBytes(buffer);
    stream.writePosition = (stream.writePosition + written) % ring;
}

}  // namespace

void StreamRefill(SoundStream& stream) {
    std::lock_guard lock(stream.lock);
    RefillLocked(stream);
}

StreamRefillThread::StreamRefillThread(SoundStream& stream)
    : m_Thread([this, &stream] { Run(stream); }) {}

StreamRefillThread::~StreamRefillThread() {
    {
        std::lock_guard lock(m_WakeLock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void StreamRefillThread::Run(SoundStream& stream) {
    std::unique_lock lock(m_WakeLock);
    while (!m_Wake.wait_for(lock, std::chrono::milliseconds(kRefillPeriodMs),
                            [this] { return m_Quit; })) {
        lock.unlock();
        StreamRefill(stream);
        lock.lock();
    }
}

void StreamPlayer::Init() {
    m_Threaded = ReadSoundOption(options::kUseThreadedStream) != 0;
    if (GetStartedDevice() != nullptr && !m_Stream)
        m_Stream = std::make_unique<SoundStream>();
}

bool StreamPlayer::Start(const char* path, std::uint32_t startOffset, bool looping) {
    if (!m_Stream || path == nullptr || *path == '\0')
        return false;
    Stop();
    SoundStream& stream = *m_Stream;
    std::lock_guard lock(stream.lock);
    stream.stopRequested = false;
    MixerDevice* device = GetStartedDevice();
    if (device == nullptr) {
        stream.stopRequested = true;
        return false;
    }
    stream.reader.reset();
    stream.mixInReader.reset();
    SuspendFileAccessHook("Stream sound");
    stream.reader = CreateSoundFileReader(path, kStreamOpenFlags);
    ResumeFileAccessHook();
    if (!stream.reader) {
        stream.stopRequested = true;
        return false;
    }
    stream.format = stream.reader->GetFormat();
    stream.dataLength = stream.reader->GetDataLength();
    stream.tail = 0;
    stream.lastPlayPosition = 0;
    stream.endReached = false;
    stream.bytesLeft = startOffset < stream.dataLength ? stream.dataLength - startOffset : 0;
    stream.looping = looping;
    stream.buffer.reset();
    stream.buffer = device->CreateBuffer(stream.format, kStreamRingBytes, BufferKind::Ring);
    if (!stream.buffer) {
        stream.stopRequested = true;
        return false;
    }
    BufferRegion first;
    BufferRegion second;
    if (!stream.buffer->Lock(0, stream.buffer->GetSize(), first, second)) {
        stream.reader.reset();
        stream.stopRequested = true;
        return false;
    }
    if (startOffset != 0)
        (void)stream.reader->Seek(startOffset);
    const std::uint32_t written = FillFirstRegion(stream, first);
    PublishWrittenBytes(*stream.buffer);
    stream.writePosition = written % stream.buffer->GetSize();
    if (m_Threaded && !m_RefillThread)
        m_RefillThread = std::make_unique<StreamRefillThread>(stream);
    (void)stream.buffer->SetVolume(GetBufferLevel(stream.volume));
    (void)stream.buffer->Play(true);
    stream.playing = true;
    return true;
}

void StreamPlayer::Stop() {
    if (!m_Stream)
        return;
    {
        std::lock_guard lock(m_Stream->lock);
        if (!m_Stream->playing)
            return;
        m_Stream->stopRequested = true;
    }
    Service();
}

void StreamPlayer::Service() {
    if (!m_Stream)
        return;
    SoundStream& stream = *m_Stream;
    if (!m_Threaded)
        StreamRefill(stream);
    {
        std::lock_guard lock(stream.lock);
        if (!stream.stopRequested || !stream.reader)
            return;
        RefillLocked(stream);
    }
    // The thread may be waiting for the lock, so it is ended without holding it.
    StopRefillThread();
    std::lock_guard lock(stream.lock);
    stream.reader.reset();
    stream.mixInReader.reset();
}

bool StreamPlayer::IsPlaying() const {
    if (!m_Stream)
        return false;
    std::lock_guard lock(m_Stream->lock);
    return m_Stream->playing;
}

void StreamPlayer::SetVolume(std::int32_t level) {
    if (!m_Stream)
        return;
    std::lock_guard lock(m_Stream->lock);
    m_Stream->volume = level;
    if (m_Stream->buffer)
        (void)m_Stream->buffer->SetVolume(GetBufferLevel(level));
}

std::int32_t StreamPlayer::GetVolume() const {
    if (!m_Stream)
        return 0;
    std::lock_guard lock(m_Stream->lock);
    return m_Stream->volume;
}

bool StreamPlayer::StartMixIn(const char* path, float factor, bool independent) {
    (void)PromoteMixIn();
    if (!m_Stream || path == nullptr || *path == '\0')
        return false;
    {
        std::lock_guard lock(m_Stream->lock);
        m_Stream->mixFactor = factor;
    }
    // Opened outside the lock, so that a slow open never holds up the refill.
    SuspendFileAccessHook("Stream sound");
    std::unique_ptr<SoundFileReader> reader = CreateSoundFileReader(path, kStreamOpenFlags);
    ResumeFileAccessHook();
    if (!reader)
        return false;
    std::lock_guard lock(m_Stream->lock);
    // The blend works on 16-bit samples; other files cannot be blended and are cut over to.
    const WaveFormat& format = reader->GetFormat();
    if (!m_Stream->reader || !HaveSameSamples(format, m_Stream->format) ||
        format.bitsPerSample != 16)
        return false;
    m_Stream->mixInReader = std::move(reader);
    m_Stream->mixInIndependent = independent;
    m_Stream->mixInAligned = false;
    return true;
}

void StreamPlayer::SetMixFactor(float factor) {
    if (!m_Stream)
        return;
    std::lock_guard lock(m_Stream->lock);
    m_Stream->mixFactor = factor;
}

float StreamPlayer::GetMixFactor() const {
    if (!m_Stream)
        return 1;
    std::lock_guard lock(m_Stream->lock);
    return m_Stream->mixFactor;
}

bool StreamPlayer::PromoteMixIn() {
    if (!m_Stream)
        return false;
    SoundStream& stream = *m_Stream;
    std::lock_guard lock(stream.lock);
    if (!stream.mixInReader)
        return true;
    stream.reader = std::move(stream.mixInReader);
    stream.format = stream.reader->GetFormat();
    // The promoted file may differ in length (a changed song started from its beginning): the
    // rest of the stream is measured on it.
    stream.dataLength = stream.reader->GetDataLength();
    const std::uint32_t position = std::min(stream.reader->Tell(), stream.dataLength);
    stream.bytesLeft = stream.dataLength - position;
    if (stream.bytesLeft != 0)
        stream.endReached = false;
    return true;
}

bool StreamPlayer::HasMixIn() const {
    if (!m_Stream)
        return false;
    std::lock_guard lock(m_Stream->lock);
    return m_Stream->mixInReader != nullptr;
}

SoundBuffer* StreamPlayer::GetBuffer() const {
    if (!m_Stream)
        return nullptr;
    std::lock_guard lock(m_Stream->lock);
    return m_Stream->buffer.get();
}

void StreamPlayer::StopRefillThread() {
    m_RefillThread.reset();
}

void StreamPlayer::Destroy() {
    if (!m_Stream)
        return;
    Stop();
    StopRefillThread();
    m_Stream.reset();
}
