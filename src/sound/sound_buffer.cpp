/*
 * Passes the controls of one buffer on to a voice shared with the mixer. What changes during
 * playback lives in that voice and is handled under the mixer's lock, while format, size and kind
 * are copied at construction and read without it. Level and pan become two linear gains whenever
 * either is set. Lock hands out sample memory without taking the mixer's lock, so the owner of a
 * ring buffer relies on GetPositions to learn where it may write.
 */
#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>

#include "sound/mixer_voice.h"

namespace {

// Levels are hundredths of a decibel: 20 dB per factor of ten in amplitude.
constexpr float kLevelsPerDecade = 2000.0f;
// Samples beyond the mixer's block that interpolation may touch.
constexpr std::uint32_t kInterpolationFrames = 2;

// A level of -2000 gives 0.1. The silent level gives exactly 0, where the formula would still
// leave 0.00001.
float GainOf(std::int32_t level) {
    return level <= kSilentLevel ? 0.0f
                                 : std::pow(10.0f, static_cast<float>(level) / kLevelsPerDecade);
}

}  // namespace

// Callers hold the mixer's lock. Pan 2000 leaves the right gain alone and scales the left by 0.1.
void MixerVoice::UpdateGains() {
    const float gain = GainOf(level);
    leftGain = gain * (pan > 0 ? GainOf(-pan) : 1.0f);
    rightGain = gain * (pan < 0 ? GainOf(pan) : 1.0f);
}

// The later initialisers read m_Voice because the parameter is empty after the move, so m_Voice
// must stay declared before them.
SoundBuffer::SoundBuffer(std::shared_ptr<SoundMixerState> mixer, std::shared_ptr<MixerVoice> voice)
    : m_Mixer(std::move(mixer)),
      m_Voice(std::move(voice)),
      m_Format(m_Voice->format),
      m_Size(m_Voice->frames * m_Voice->format.blockAlign),
      m_Kind(m_Voice->kind) {}

SoundBuffer::~SoundBuffer() {
    std::lock_guard lock(m_Mixer->lock);
    std::erase(m_Mixer->voices, m_Voice);
}

bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, BufferRegion& first,
                       BufferRegion& second) {
    first = {};
    second = {};
    if (offset >= m_Size || bytes > m_Size)
        return false;
    std::byte* base = m_Voice->samples->data();
    // With a size of 1000, offset 900 and 300 bytes give 100 bytes at 900 and 200 at the start.
    first = {base + offset, std::min(bytes, m_Size - offset)};
    if (first.bytes < bytes)
        second = {base, bytes - first.bytes};
    return true;
}

bool SoundBuffer::Play(bool looping) {
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->looping = looping || m_Kind == BufferKind::Ring;
    m_Voice->playing = true;
    return true;
}

bool SoundBuffer::Stop() {
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->playing = false;
    return true;
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(m_Mixer->lock);
    return m_Voice->playing;
}

bool SoundBuffer::SetPosition(std::uint32_t byteOffset) {
    if (byteOffset > m_Size)
        return false;
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->position = std::uint64_t{byteOffset / m_Format.blockAlign} << 32;
    return true;
}

bool SoundBuffer::GetPositions(std::uint32_t& play, std::uint32_t& write) const {
    std::lock_guard lock(m_Mixer->lock);
    // The position keeps whole frames in its upper 32 bits.
    const std::uint32_t frame = static_cast<std::uint32_t>(m_Voice->position >> 32);
    // The lead counts output frames, so it is scaled to this voice's rate: 512 at 44100 Hz become
    // 256 at 22050 Hz, plus 2.
    const std::uint64_t ahead = std::uint64_t{m_Mixer->leadFrames} * m_Voice->frequency /
                                    static_cast<std::uint64_t>(m_Mixer->rate) +
                                kInterpolationFrames;
    play = frame * m_Format.blockAlign;
    write = static_cast<std::uint32_t>((frame + ahead) % m_Voice->frames) * m_Format.blockAlign;
    return true;
}

bool SoundBuffer::SetVolume(std::int32_t level) {
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->level = std::clamp(level, kSilentLevel, kFullLevel);
    m_Voice->UpdateGains();
    return true;
}

bool SoundBuffer::SetPan(std::int32_t pan) {
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->pan = std::clamp(pan, kPanLeft, kPanRight);
    m_Voice->UpdateGains();
    return true;
}

bool SoundBuffer::SetFrequency(std::uint32_t hz) {
    if (hz < kMinFrequency || hz > kMaxFrequency)
        return false;
    std::lock_guard lock(m_Mixer->lock);
    m_Voice->frequency = hz;
    return true;
}

std::int32_t SoundBuffer::GetVolume() const {
    std::lock_guard lock(m_Mixer->lock);
    return m_Voice->level;
}

std::int32_t SoundBuffer::GetPan() const {
    std::lock_guard lock(m_Mixer->lock);
    return m_Voice->pan;
}

std::uint32_t SoundBuffer::GetFrequency() const {
    std::lock_guard lock(m_Mixer->lock);
    return m_Voice->frequency;
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
    if (m_Kind != BufferKind::Static)
        return nullptr;
    auto voice = std::make_shared<MixerVoice>();
    voice->samples = m_Voice->samples;
    voice->format = m_Format;
    voice->frames = m_Voice->frames;
    voice->frequency = m_Format.samplesPerSecond;
    {
        // The voice is filled in before it joins the list, where the audio thread can find it.
        std::lock_guard lock(m_Mixer->lock);
        m_Mixer->voices.push_back(voice);
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(m_Mixer, std::move(voice)));
}
