/*
 * Resamples the playing voices to the output rate and adds them to blocks of 16-bit samples.
 * SoundMixer is the front, while SoundMixerState holds the voices, the output format and the lock,
 * and is shared with the output's block callback and the buffers. CreateBuffer adds a voice, and
 * each Mix call advances the playing ones and writes the clipped sum. Code that touches the state
 * takes the lock, because blocks may be requested from another thread.
 */
#include "sound/sound_mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/audio_output.h"
#include "sound/mixer_voice.h"

namespace {

// Positions are 64-bit fixed point: the upper 32 bits are the frame, the lower 32 the fraction
// between frames.
constexpr int kFractionBits = 32;
constexpr float kUnsigned8Bias = 128.0f;
constexpr float k8BitScale = 256.0f;  // 8-bit samples widened to 16-bit range
constexpr float kOutputLow = -32768.0f;
constexpr float kOutputHigh = 32767.0f;

struct StereoSample {
    float left;
    float right;
};

// The frame must be below voice.frames. CreateBuffer admits only one or two channels, so two
// values are enough.
StereoSample SampleAt(const MixerVoice& voice, std::uint32_t frame) {
    const std::byte* at = voice.samples->data() + std::size_t{frame} * voice.format.blockAlign;
    float values[2];
    const int channels = voice.format.channels;
    for (int c = 0; c < channels; ++c) {
        if (voice.format.bitsPerSample == 8) {
            // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            values[c] = (static_cast<float>(at[c]) - kUnsigned8Bias) * k8BitScale;
        } else {
            std::int16_t v;
            // Copied bytewise because the sample data is a plain byte array.
            std::memcpy(&v, at + 2 * c, sizeof v);
            values[c] = static_cast<float>(v);
        }
    }
    return channels == 1 ? StereoSample{values[0], values[0]} : StereoSample{values[0], values[1]};
}

// False once a voice that does not loop has played its last frame; it then stops at position 0.
bool WrapPosition(MixerVoice& voice) {
    // The voice needs at least one frame, or the modulo below would divide by zero; Mix skips
    // empty voices.
    const std::uint64_t end = std::uint64_t{voice.frames} << kFractionBits;
    if (voice.position < end)
        return true;
    if (voice.looping) {
        // The modulo keeps the fraction and copes with a step longer than the whole loop: with 3
        // frames, position 3.5 becomes 0.5 and 7.5 becomes 1.5.
        voice.position %= end;
        return true;
    }
    voice.playing = false;
    voice.position = 0;
    return false;
}

void MixVoice(MixerVoice& voice, std::span<float> out, int channels, int rate) {
    // Source frames per output frame: 22050 Hz into 44100 Hz gives half a frame, so every second
    // output frame lies midway between two source frames.
    const std::uint64_t step =
        (std::uint64_t{voice.frequency} << kFractionBits) / static_cast<std::uint64_t>(rate);
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < frames; ++i) {
        if (!WrapPosition(voice))
            return;
        const auto frame = static_cast<std::uint32_t>(voice.position >> kFractionBits);
        const float fraction = static_cast<float>(voice.position & 0xFFFF'FFFFu) /
                               static_cast<float>(std::uint64_t{1} << kFractionBits);
        // At the last frame a looping voice blends toward frame 0 for a smooth seam; any other
        // voice holds its last frame.
        const std::uint32_t next =
            frame + 1 < voice.frames ? frame + 1 : (voice.looping ? 0 : frame);
        const StereoSample a = SampleAt(voice, frame);
        const StereoSample b = SampleAt(voice, next);
        const float left = (a.left + (b.left - a.left) * fraction) * voice.leftGain;
        const float right = (a.right + (b.right - a.right) * fraction) * voice.rightGain;
        if (channels == 1) {
            // Mono output takes the average of both sides, after their gains.
            out[i] += 0.5f * (left + right);
        } else {
            out[2 * i] += left;
            out[2 * i + 1] += right;
        }
        voice.position += step;
    }
    // A voice that ends exactly with the block is marked stopped now rather than at the next Mix,
    // and a looping one is left with a position inside its samples.
    WrapPosition(voice);
}

}  // namespace

void SoundMixerState::Mix(std::span<std::byte> block) {
    // Held for the whole block, so no voice is added and the format does not change halfway.
    std::lock_guard guard(lock);
    const std::size_t samples = block.size() / sizeof(std::int16_t);
    const std::size_t frames = samples / static_cast<std::size_t>(channels);
    // Remembers the largest block seen, which StartOutput then asks for as its block size.
    leadFrames = std::max(leadFrames, static_cast<std::uint32_t>(frames));
    // Summing in float lets voices exceed the 16-bit range together and be clipped once, at the
    // end.
    accumulator.assign(frames * static_cast<std::size_t>(channels), 0.0f);
    for (const auto& voice : voices) {
        if (voice->playing && voice->frames > 0)
            MixVoice(*voice, accumulator, channels, rate);
    }
    for (std::size_t i = 0; i < accumulator.size(); ++i) {
        std::int16_t present;
        std::memcpy(&present, block.data() + 2 * i, sizeof present);
        // The mix is added to what the block already holds: 30000 present plus 5000 mixed gives
        // 35000, clipped to 32767. Clipping must precede the cast, as converting an out-of-range
        // float is undefined.
        const float sum =
            std::clamp(static_cast<float>(present) + accumulator[i], kOutputLow, kOutputHigh);
        const auto value = static_cast<std::int16_t>(sum);
        std::memcpy(block.data() + 2 * i, &value, sizeof value);
    }
}

SoundMixer::SoundMixer() : m_State(std::make_shared<SoundMixerState>()) {}

SoundMixer::~SoundMixer() {
    StopOutput();
}

// Set this before StartOutput, which hands the format to the device once, whereas Mix reads it for
// each block. The minimum of 1 keeps both values usable as divisors.
void SoundMixer::SetOutputFormat(int rate, int channels) {
    std::lock_guard lock(m_State->lock);
    m_State->rate = std::max(1, rate);
    m_State->channels = std::clamp(channels, 1, 2);
}

int SoundMixer::GetOutputRate() const {
    std::lock_guard lock(m_State->lock);
    return m_State->rate;
}

int SoundMixer::GetOutputChannels() const {
    std::lock_guard lock(m_State->lock);
    return m_State->channels;
}

void SoundMixer::SetBlockFrames(int frames) {
    std::lock_guard lock(m_State->lock);
    m_State->leadFrames = static_cast<std::uint32_t>(std::max(1, frames));
}

// The output is not owned and must stay alive until StopOutput or the mixer's destruction.
bool SoundMixer::StartOutput(platform::AudioOutput& output) {
    StopOutput();
    platform::AudioFormat format;
    {
        // The lock is given up before Start, so a block requested during the start can take it.
        std::lock_guard lock(m_State->lock);
        format.rate = m_State->rate;
        format.channels = m_State->channels;
        format.framesPerBlock = static_cast<int>(m_State->leadFrames);
    }
    format.sample = platform::SampleFormat::Signed16;
    // The source holds the state, so a late block after the mixer is gone mixes nothing harmful.
    if (!output.Start(format, [state = m_State](std::span<std::byte> block) { state->Mix(block); }))
        return false;
    m_Output = &output;
    return true;
}

void SoundMixer::StopOutput() {
    if (m_Output != nullptr)
        m_Output->Stop();
    // Makes a repeated stop harmless, such as the destructor's after an explicit one.
    m_Output = nullptr;
}

std::unique_ptr<SoundBuffer> SoundMixer::CreateBuffer(const WaveFormat& format, std::uint32_t bytes,
                                                      BufferKind kind) {
    const bool playable = format.formatTag == static_cast<std::uint16_t>(WaveCoding::Pcm) &&
                          (format.channels == 1 || format.channels == 2) &&
                          (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                          format.samplesPerSecond > 0;
    if (!playable)
        return nullptr;
    auto voice = std::make_shared<MixerVoice>();
    voice->format = MakePcmFormat(format.channels, format.samplesPerSecond, format.bitsPerSample);
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, make 2
    // frames.
    voice->frames = bytes / voice->format.blockAlign;
    if (voice->frames == 0)
        return nullptr;
    // The 8-bit midpoint is 0x80; zero bytes would play as the lowest level instead of silence.
    const std::byte silence{format.bitsPerSample == 8 ? std::uint8_t{0x80} : std::uint8_t{0}};
    voice->samples = std::make_shared<std::vector<std::byte>>(
        std::size_t{voice->frames} * voice->format.blockAlign, silence);
    voice->kind = kind;
    voice->frequency = format.samplesPerSecond;
    {
        std::lock_guard lock(m_State->lock);
        // The voice joins the list only when fully set up, since the next block may already read
        // it.
        m_State->voices.push_back(voice);
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(m_State, std::move(voice)));
}

void SoundMixer::Mix(std::span<std::byte> block) {
    m_State->Mix(block);
}

// A voice that runs out is marked stopped by Mix, so without further blocks it goes on being
// counted.
std::uint32_t SoundMixer::CountPlayingBuffers() const {
    std::lock_guard lock(m_State->lock);
    return static_cast<std::uint32_t>(std::count_if(m_State->voices.begin(), m_State->voices.end(),
                                                    [](const auto& v) { return v->playing; }));
}
