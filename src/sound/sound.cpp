/*
 * Holds the part of a sound that does not depend on the device: settings, deferred loading, copies
 * and its place on the playing list. A sound is pending while it has a file to decode or a source
 * to copy, and LoadingSoundAndDecompressing settles that on first use. The setters call it too, so
 * loading code must clear the pending state before using them. Copies form a chain in which each
 * sound owns the next.
 */
#include "sound/sound.h"

#include <algorithm>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/profiling/profile_zone.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_manager.h"

namespace {

ProfileZone g_CopyZone("Sound_Copy");
ProfileZone g_DecodeZone("LoadingSoundAndDecompressing");
ProfileZone g_ReadAheadZone("ReadingSoundData");
ProfileZone g_AvailableCopyZone("Sound_GetAnAvailableCopy");
ProfileZone g_PlayZone("PlaySound");
ProfileZone g_PlayCopyZone("PlaySoundCopy");

}  // namespace

bool DeleteSound(Sound* sound) {
    if (sound == nullptr)
        return false;
    // Released while the object is still whole, so that the overrides of Release and Stop run; in
    // the base destructor they no longer would.
    const bool released = sound->Release();
    delete sound;
    return released;
}

Sound::Sound() = default;

Sound::~Sound() {
    // DeleteSound has released the sound; this only guards against a plain delete.
    Sound_RemoveFromPlayingList(this);
    // Before StopWaiting, since a waiting copy may have to be passed on to m_PendingSource.
    HandOverWaitingCopies();
    StopWaiting();
}

// Writes the fields directly, because the setters would decode a pending file. The pending file,
// the pending source and the loaded path are left alone.
bool Sound::Reset() {
    Sound_RemoveFromPlayingList(this);
    DeleteCopies();
    if (SoundManager* manager = GetSoundManager())
        manager->OnSoundUnloaded(m_Size);
    m_Frequency = kDefaultSampleRate;
    m_SampleRate = kDefaultSampleRate;
    m_OwnVolume = 0;
    m_Size = 0;
    m_Group = 0;
    m_Flags &= ~(kSoundLooping | kSoundPaused | kSoundLoaded | kSoundDucking);
    m_LastStartStamp = 0;
    m_Pan = 0;
    return true;
}

void Sound::DeleteCopies() {
    m_NextCopy.reset();
}

bool Sound::Release() {
    Stop();
    if (SoundManager* manager = GetSoundManager())
        manager->OnSoundUnloaded(m_Size);
    // Zeroed once reported, so that a Reset after this does not take the same bytes off the
    // manager again.
    m_Size = 0;
    SetFlag(kSoundLoaded, false);
    // Must come before the paths are cleared and the wait is ended, as the copies are given one of
    // these.
    HandOverWaitingCopies();
    m_ReadAhead.clear();
    m_ReadAhead.shrink_to_fit();
    m_PendingFile.clear();
    m_LoadedPath.clear();
    StopWaiting();
    DeleteCopies();
    return true;
}

// Keeps both ends of the link: a waiting sound is in the list of its m_PendingSource and in no
// other. The list does not own the copies.
void Sound::WaitOn(Sound* source) {
    StopWaiting();
    m_PendingSource = source;
    source->m_WaitingCopies.push_back(this);
}

void Sound::StopWaiting() {
    if (m_PendingSource != nullptr)
        std::erase(m_PendingSource->m_WaitingCopies, this);
    m_PendingSource = nullptr;
}

// A copy still waiting on this sound would be left pointing at nothing: it is given what this
// sound was made from, so that it can still decode on its first use.
void Sound::HandOverWaitingCopies() {
    const std::vector<Sound*> waiting = std::move(m_WaitingCopies);
    m_WaitingCopies.clear();
    // The pending file comes first, as it is what this sound would decode next.
    const std::string& file = m_PendingFile.empty() ? m_LoadedPath : m_PendingFile;
    for (Sound* copy : waiting) {
        copy->m_PendingSource = nullptr;
        if (!file.empty())
            copy->m_PendingFile = file;
        else if (m_PendingSource != nullptr)
            copy->WaitOn(m_PendingSource);
    }
}

bool Sound::CopyFrom(Sound* source) {
    return Sound_Copy(source);
}

bool Sound::Sound_Copy(Sound* source) {
    ProfileZoneScope zone(g_CopyZone);
    // Copying from itself is refused, since the Release below would drop the very data to be
    // copied.
    if (source == nullptr || source == this)
        return false;
    if (source->IsPending()) {
        // False here means "not yet": CompletePendingCopy makes the copy on the first use.
        WaitOn(source);
        return false;
    }
    Release();
    Reset();
    m_Group = source->m_Group;
    m_Flags = source->m_Flags;
    m_Frequency = source->m_Frequency;
    m_SampleRate = source->m_SampleRate;
    m_Pan = source->m_Pan;
    m_ListIndex = source->m_ListIndex;
    m_OwnVolume = source->m_OwnVolume;
    m_LoadedPath = source->m_LoadedPath;
    SetFlag(kSoundPaused, false);
    ApplyVolume(m_OwnVolume);
    SetPan(0);
    SetFlag(kSoundLooping, false);
    LoadingSoundAndDecompressing();
    SetFrequency(m_SampleRate);
    return true;
}

bool Sound::Play(std::uint32_t flags) {
    return PlaySound(flags);
}

// Decides whether a start goes ahead and keeps the playing list in step; true is returned only
// when the sound was put on that list.
bool Sound::PlaySound(std::uint32_t flags) {
    ProfileZoneScope zone(g_PlayZone);
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return false;
    // Off the list first, so that the sound does not count against its own group: at a limit of 8
    // with 8 playing, this one included, it can still restart.
    Sound_RemoveFromPlayingList(this);
    if (IsPaused())
        return false;
    // A full group refuses the start; nothing is stopped to make room.
    if (!IsDucking() && manager->CountPlayingSounds(static_cast<std::int32_t>(m_Group)) >=
                            manager->GetChannelLimit())
        return KeepListedWhilePlaying(*manager);
    // Decoded after the checks, so a refused start costs no decoding.
    LoadingSoundAndDecompressing();
    if ((flags & kPlayAllowCopy) != 0) {
        if (IsPlaying()) {
            {
                ProfileZoneScope copyZone(g_PlayCopyZone);
                // This may return the sound itself. A nested PlaySound then gets null here,
                // because the frame stamp is already taken, and goes no deeper.
                if (Sound* copy = Sound_GetAnAvailableCopy())
                    copy->Play(flags);
            }
            return KeepListedWhilePlaying(*manager);
        }
        Sound_RemoveFromPlayingList(this);
    }
    // A loop that is playing goes on undisturbed; a sound that does not loop falls through and is
    // started again.
    if (IsLooping()) {
        if (IsPlaying())
            return KeepListedWhilePlaying(*manager);
        Sound_RemoveFromPlayingList(this);
    }
    // Worked out anew at each start, as the manager's offsets may have changed since the last one.
    ApplyVolume(m_OwnVolume);
    manager->PushPlaying(*this);
    return true;
}

// A sound that is not restarted but still plays stays where stopping all sounds and the channel
// count can find it.
bool Sound::KeepListedWhilePlaying(SoundManager& manager) {
    if (IsPlaying() && !manager.IsOnPlayingList(*this))
        manager.PushPlaying(*this);
    return false;
}

bool Sound::SetFrequency(std::uint32_t hz) {
    LoadingSoundAndDecompressing();
    return hz != m_Frequency;
}

bool Sound::SetPan(std::int32_t pan) {
    LoadingSoundAndDecompressing();
    if (pan == m_Pan)
        return false;
    m_Pan = pan;
    return true;
}

bool Sound::Stop() {
    const bool wasPlaying = IsPlaying();
    Sound_RemoveFromPlayingList(this);
    return wasPlaying;
}

// Pausing stops the sound; ending the pause just lets Play work again and starts nothing.
void Sound::SetPaused(bool paused) {
    if (paused == IsPaused())
        return;
    if (paused)
        Stop();
    SetFlag(kSoundPaused, paused);
}

void Sound::ApplyVolume(std::int32_t level) {
    // Stored before the decode, which keeps and restores it: for -500 on a pending sound, Load
    // sets 0 and RestoreSettings brings back -500.
    m_OwnVolume = level;
    LoadingSoundAndDecompressing();
    if (SoundManager* manager = GetSoundManager())
        SetVolume(manager->GetEffectiveLevel(*this, manager->GetTemporaryOffset()));
}

std::uint32_t Sound::GetSampleRate() {
    LoadingSoundAndDecompressing();
    return m_SampleRate;
}

bool Sound::Load(const char* path, bool looping, LoadMode mode, std::uint32_t openFlags) {
    // The path may be this sound's own pending file, which the steps below replace.
    const std::string file = path != nullptr ? path : "";
    Stop();
    Reset();
    if (mode == LoadMode::Deferred) {
        // Bytes read ahead are kept if the same file is named again.
        if (file != m_PendingFile) {
            m_ReadAhead.clear();
            m_PendingFile = file;
        }
        SetLooping(looping);
        return true;
    }
    // On failure a pending file stays pending, so the next use tries again.
    if (!LoadFromFile(file.c_str(), openFlags))
        return false;
    SetFlag(kSoundLoaded, true);
    SetLooping(looping);
    if (SoundManager* manager = GetSoundManager())
        manager->OnSoundLoaded(m_Size);
    // Cleared before ApplyVolume and SetPan, which would otherwise find the file still pending and
    // decode it again without end. StopWaiting below likewise keeps them from copying an old
    // source over the new data.
    m_PendingFile.clear();
    m_ReadAhead.clear();
    m_ReadAhead.shrink_to_fit();
    m_LoadedPath = file;
    StopWaiting();
    ApplyVolume(0);
    SetPan(0);
    LoadingSoundAndDecompressing();
    SetFrequency(m_SampleRate);
    return true;
}

void Sound::Prepare(bool decode) {
    if (decode)
        LoadingSoundAndDecompressing();
    else
        ReadingSoundData();
}

void Sound::ReadingSoundData() {
    if (m_PendingFile.empty() || HasReadAhead())
        return;
    ProfileZoneScope zone(g_ReadAheadZone);
    CFileBuf file;
    if (!CFile_Open(file, m_PendingFile, kOpenRead))
        return;
    // A file that cannot be read whole is read again at the decode.
    std::vector<std::uint8_t> bytes(file.GetSize());
    if (file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size())
        m_ReadAhead = std::move(bytes);
}

std::unique_ptr<SoundFileReader> Sound::OpenReader(const char* path,
                                                   std::uint32_t openFlags) const {
    // The bytes belong to the pending file, so another path is opened from disk. The span does not
    // own them; Load clears them after LoadFromFile has returned.
    if (HasReadAhead() && path != nullptr && m_PendingFile == path)
        return CreateSoundFileReader(std::span<const std::uint8_t>(m_ReadAhead));
    return CreateSoundFileReader(path, openFlags);
}

// What was set on the sound while it was pending, saved because loading and copying reset it.
Sound::KeptSettings Sound::KeepSettings() const {
    return {m_Flags, m_Group, m_OwnVolume, m_Pan, m_LastStartStamp};
}

void Sound::RestoreSettings(const KeptSettings& kept, bool toDevice) {
    SetFlag(kSoundLooping, (kept.flags & kSoundLooping) != 0);
    SetFlag(kSoundDucking, (kept.flags & kSoundDucking) != 0);
    m_Group = kept.group;
    m_LastStartStamp = kept.lastStartStamp;
    const bool paused = (kept.flags & kSoundPaused) != 0;
    // Without decoded data just the fields are set. ApplyVolume and SetPan would try the failed
    // decode again and come back here.
    if (!toDevice) {
        m_OwnVolume = kept.ownVolume;
        m_Pan = kept.pan;
        SetFlag(kSoundPaused, paused);
        return;
    }
    ApplyVolume(kept.ownVolume);
    if (paused) {
        Stop();
        SetFlag(kSoundPaused, true);
    }
    SetPan(kept.pan);
}

void Sound::DecodePendingFile() {
    ProfileZoneScope zone(g_DecodeZone);
    const KeptSettings kept = KeepSettings();
    const std::string file = m_PendingFile;
    const bool loaded = Load(file.c_str(), IsLooping(), LoadMode::Now, 0);
    RestoreSettings(kept, loaded);
}

void Sound::CompletePendingCopy() {
    Sound* source = m_PendingSource;
    source->LoadingSoundAndDecompressing();
    // A source that could not be decoded leaves this copy waiting for a later use.
    if (source->IsPending())
        return;
    KeptSettings kept = KeepSettings();
    // The link is cut before copying, so that the setters used by the copy do not start this
    // completion again.
    StopWaiting();
    CopyFrom(source);
    // A copy plays in its source's group.
    kept.group = m_Group;
    RestoreSettings(kept, !IsPending());
}

// Does nothing once the sound is settled, which is why any method may call it first.
void Sound::LoadingSoundAndDecompressing() {
    if (!m_PendingFile.empty())
        DecodePendingFile();
    else if (m_PendingSource != nullptr)
        CompletePendingCopy();
}

bool Sound::UpdatePlayingState() {
    if (IsPlaying())
        return true;
    Sound_RemoveFromPlayingList(this);
    return false;
}

// Walks the chain for a sound that is free to start. If the sound and its first copy both play, a
// second copy is made from the first and returned.
Sound* Sound::Sound_GetAnAvailableCopy() {
    ProfileZoneScope zone(g_AvailableCopyZone);
    SoundManager* manager = GetSoundManager();
    // Each sound gives one start per frame stamp; a further request with the same stamp gets null.
    if (manager == nullptr || m_LastStartStamp >= manager->GetFrameStamp())
        return nullptr;
    m_LastStartStamp = manager->GetFrameStamp();
    if (manager->CountPlayingSounds(static_cast<std::int32_t>(m_Group)) >=
        manager->GetChannelLimit())
        return this;
    if (!IsPaused() && !IsPlaying()) {
        Sound_RemoveFromPlayingList(this);
        return this;
    }
    if (!m_NextCopy) {
        m_NextCopy.reset(manager->CreateSound());
        if (!m_NextCopy || !m_NextCopy->CopyFrom(this)) {
            m_NextCopy.reset();
            return this;
        }
    }
    return m_NextCopy->Sound_GetAnAvailableCopy();
}

// LoadFromFile has to get these values set before it returns, since Load then reports m_Size and
// plays at m_SampleRate. A sample width other than 8 or 16 leaves the 16-bit flag as it was.
void Sound::SetDecodedData(std::uint32_t bytes, std::uint32_t channels, std::uint32_t bits,
                           std::uint32_t rate) {
    m_Size = bytes;
    SetFlag(kSoundStereo, channels > 1);
    if (bits == 16)
        SetFlag(kSound16Bit, true);
    else if (bits == 8)
        SetFlag(kSound16Bit, false);
    m_SampleRate = rate;
}
