/*
 * Connects the sound manager's interface to a software mixer and the platform's audio output. The
 * device must be started by Init before it creates buffers, and a MixerSound pairs the base
 * class's settings with one mixer buffer that LoadFromFile or CopyFrom supplies. Most sound
 * methods run the base part first and then pass the value on to the buffer, if there is one. A
 * device that is not started makes loading, copying and playing fail rather than crash.
 */
#include "sound/mixer_device.h"

#include "foundation/profiling/profile_zone.h"
#include "platform/backend.h"
#include "sound/sound_file_reader.h"

namespace {

ProfileZone g_LoadZone("SoundLaod");

// The device exists from process start, so that the game can configure it before starting it.
[[maybe_unused]] const bool g_DeviceMade = GetMixerDevice() != nullptr;

}  // namespace

MixerDevice* GetMixerDevice() {
    static MixerDevice device;
    // The initialiser of this static registers the device exactly once, on the first call.
    static const bool made = (SetSoundManager(&device), true);
    (void)made;
    return &device;
}

MixerDevice::~MixerDevice() {
    // The output belongs to the back end, which may be gone by now: Shutdown stops it.
    m_Output = nullptr;
}

bool MixerDevice::Init() {
    (void)SoundManager::Init();
    // A repeated call keeps the output that is already running.
    if (m_Started)
        return true;
    // An override, when set, takes the place of the platform's own output.
    m_Output = m_OutputOverride != nullptr ? m_OutputOverride : &platform::GetBackend().GetAudio();
    // A device that refuses the full rate is given the lower one once.
    if (!StartOutputAt(kPrimaryRate) && !StartOutputAt(kFallbackPrimaryRate)) {
        m_Output = nullptr;
        return false;
    }
    m_Started = true;
    return true;
}

bool MixerDevice::StartOutputAt(int rate) {
    // The mixer gets its format before the output starts. The channel count is read here, so a
    // stereo setting made earlier takes effect at the start.
    m_Mixer.SetOutputFormat(rate, IsStereo() ? 2 : 1);
    return m_Mixer.StartOutput(*m_Output);
}

void MixerDevice::Shutdown() {
    SoundManager::Shutdown();
    if (!m_Started)
        return;
    m_Mixer.StopOutput();
    m_Output = nullptr;
    m_Started = false;
}

Sound* MixerDevice::CreateSound() {
    return new MixerSound(*this);
}

bool MixerDevice::SetStereo(bool stereo) {
    SoundManager::SetStereo(stereo);
    if (!m_Started)
        return false;
    // The full rate is tried first again, even if the device was running at the fallback. If both
    // fail the device counts as stopped, and CreateBuffer answers null.
    m_Started = StartOutputAt(kPrimaryRate) || StartOutputAt(kFallbackPrimaryRate);
    return m_Started;
}

std::unique_ptr<SoundBuffer> MixerDevice::CreateBuffer(const WaveFormat& format,
                                                       std::uint32_t bytes, BufferKind kind) {
    if (!m_Started)
        return nullptr;
    return m_Mixer.CreateBuffer(format, bytes, kind);
}

MixerSound::MixerSound(MixerDevice& device) : m_Device(device) {
    MixerSound::Reset();
}

MixerSound::~MixerSound() = default;

bool MixerSound::Reset() {
    Sound::Reset();
    m_Format = WaveFormat{};
    return true;
}

bool MixerSound::CopyFrom(Sound* source) {
    if (!m_Device.IsStarted() || !Sound::CopyFrom(source))
        return false;
    // The cast is unchecked: the source must be a MixerSound.
    const auto* from = static_cast<const MixerSound*>(source);
    m_Format = from->m_Format;
    // A source that has no buffer, not loaded or already released, makes the copy fail, although
    // the base settings have been taken over by then.
    m_Buffer = from->m_Buffer ? from->m_Buffer->Duplicate() : nullptr;
    if (!m_Buffer)
        return false;
    // The base part set these before there was a buffer to take them.
    m_Buffer->SetFrequency(GetFrequency());
    m_Buffer->SetPan(GetPan());
    ApplyVolume(GetOwnVolume());
    return true;
}

bool MixerSound::Play(std::uint32_t flags) {
    if (!m_Device.IsStarted() || !Sound::Play(flags) || !m_Buffer)
        return false;
    // Rewinding first makes each play start at the beginning, also when the last one was stopped
    // midway.
    m_Buffer->SetPosition(0);
    m_Buffer->Play(IsLooping());
    return true;
}

bool MixerSound::SetVolume(std::int32_t level) {
    if (!m_Buffer)
        return false;
    // Levels at or below kInaudibleLevel are sent as kSilentLevel.
    m_Buffer->SetVolume(level > kInaudibleLevel ? level : kSilentLevel);
    return true;
}

bool MixerSound::SetFrequency(std::uint32_t hz) {
    if (!Sound::SetFrequency(hz) || !m_Buffer)
        return false;
    // A rate outside the limits is accepted but not applied: the buffer and the stored frequency
    // keep their values. The limits themselves are applied.
    if (hz < kMinFrequency || hz > kMaxFrequency)
        return true;
    m_Buffer->SetFrequency(hz);
    SetFrequencyField(hz);
    return true;
}

bool MixerSound::SetPan(std::int32_t pan) {
    if (!Sound::SetPan(pan))
        return false;
    // Without a buffer the call still succeeds; CopyFrom passes the stored pan on once it has made
    // one.
    if (m_Buffer)
        m_Buffer->SetPan(pan);
    return true;
}

bool MixerSound::Stop() {
    if (!Sound::Stop())
        return false;
    if (m_Buffer)
        m_Buffer->Stop();
    return true;
}

bool MixerSound::Release() {
    Sound::Release();
    m_Buffer.reset();
    return true;
}

bool MixerSound::IsPlaying() {
    return m_Buffer && m_Buffer->IsPlaying();
}

bool MixerSound::LoadFromFile(const char* path, std::uint32_t openFlags) {
    ProfileZoneScope zone(g_LoadZone);
    if (!m_Device.IsStarted())
        return false;
    // The old buffer goes first, so a failed load leaves the sound empty instead of playing its
    // previous file.
    m_Buffer.reset();
    std::unique_ptr<SoundFileReader> reader = OpenReader(path, openFlags);
    if (!reader)
        return false;
    const std::uint32_t bytes = reader->GetDataLength();
    const WaveFormat& format = reader->GetFormat();
    m_Buffer = m_Device.CreateBuffer(format, bytes, BufferKind::Static);
    if (!m_Buffer)
        return false;
    BufferRegion first;
    BufferRegion second;
    // The lock starts at 0 and covers the whole buffer, so nothing wraps round into the second
    // region and only the first is filled.
    if (!m_Buffer->Lock(0, m_Buffer->GetSize(), first, second)) {
        m_Buffer.reset();
        return false;
    }
    // What a short file does not yield stays silent.
    reader->Read(first.data, first.bytes);
    m_Format = format;
    SetDecodedData(m_Buffer->GetSize(), format.channels, format.bitsPerSample,
                   format.samplesPerSecond);
    // Set on the buffer directly, so the recorded rate does not pass through the limits of
    // SetFrequency.
    m_Buffer->SetFrequency(format.samplesPerSecond);
    m_Buffer->SetVolume(kFullLevel);
    m_Buffer->SetPan(0);
    SetFrequencyField(format.samplesPerSecond);
    return true;
}
