/*
 * Keeps the singly linked list of playing sounds, works out the level each one gets, and totals
 * what is loaded. The link is a field of the sound itself, so a sound can be on one list at one
 * place only. The Sound_ functions work on the current manager set by SetSoundManager and do
 * nothing to the list without one. Ducking ties the parts together: SetDucking lowers the other
 * sounds on the list, and taking a ducking sound off the list raises them again.
 */
#include "sound/sound_manager.h"

#include <algorithm>

#include "foundation/profiling/profile_zone.h"
#include "sound/sound.h"

namespace {

ProfileZone g_RemoveZone("Sound_RemoveFromPlayingList");
ProfileZone g_AdjustZone("Sound_AdjustTempSoundVolumes");
ProfileZone g_StopAllZone("Sound_StopAllSounds");

SoundManager* g_CurrentManager = nullptr;

}  // namespace

SoundManager* GetSoundManager() {
    return g_CurrentManager;
}

void SetSoundManager(SoundManager* manager) {
    g_CurrentManager = manager;
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // Destroying an older manager must not clear a newer one that has become current in the
    // meantime.
    if (g_CurrentManager == this)
        g_CurrentManager = nullptr;
}

bool SoundManager::Init() {
    // Sounds are unlinked, not stopped. Clearing each link keeps a sound from pointing into a list
    // it has left.
    while (m_PlayingList != nullptr) {
        Sound* sound = m_PlayingList;
        m_PlayingList = sound->m_PlayingNext;
        sound->m_PlayingNext = nullptr;
    }
    return true;
}

void SoundManager::Shutdown() {
    // A callback may register another; it runs too.
    for (std::size_t i = 0; i < m_ShutdownCallbacks.size(); ++i)
        m_ShutdownCallbacks[i]();
    m_ShutdownCallbacks.clear();
    m_ShutdownCallbacks.shrink_to_fit();
}

// Duplicates are kept and would run twice. The returned index means nothing once Shutdown has
// cleared the vector.
std::uint32_t SoundManager::AddShutdownCallback(ShutdownCallback callback) {
    m_ShutdownCallbacks.push_back(callback);
    return static_cast<std::uint32_t>(m_ShutdownCallbacks.size() - 1);
}

bool SoundManager::SetStereo(bool stereo) {
    m_Stereo = stereo;
    return true;
}

bool SoundManager::SetChannelLimit(std::uint32_t limit) {
    m_ChannelLimit = limit;
    return true;
}

bool SoundManager::SetVolumeScale(float scale) {
    m_VolumeScale = scale;
    return true;
}

bool SoundManager::SetDucking(bool on) {
    m_TemporaryOffset = on ? kDuckingOffset : 0;
    Sound_AdjustTempSoundVolumes(m_TemporaryOffset);
    return true;
}

std::uint32_t SoundManager::CountPlayingSounds(std::int32_t group) {
    std::uint32_t count = 0;
    Sound* sound = m_PlayingList;
    while (sound != nullptr) {
        Sound* next = sound->m_PlayingNext;
        const bool matches = group == -1 || sound->GetGroup() == static_cast<std::uint32_t>(group);
        // A removal may change the list, so counting starts over from the head. With A playing, B
        // finished and C playing, A counts 1, B is removed, then A and C count again to give 2;
        // without the reset A would count twice. Finished sounds of other groups stay on the list.
        if (matches && !sound->IsPlaying()) {
            Sound_RemoveFromPlayingList(sound);
            count = 0;
            next = m_PlayingList;
        } else if (matches) {
            ++count;
        }
        sound = next;
    }
    return count;
}

void SoundManager::OnSoundLoaded(std::uint32_t bytes) {
    ++m_LoadedCount;
    m_LoadedBytes += bytes;
    m_PeakLoadedCount = std::max(m_PeakLoadedCount, m_LoadedCount);
    m_PeakLoadedBytes = std::max(m_PeakLoadedBytes, m_LoadedBytes);
}

// Pass the size given at loading: the totals are unsigned and would wrap if more were taken off
// than was added.
void SoundManager::OnSoundUnloaded(std::uint32_t bytes) {
    if (bytes == 0)
        return;
    --m_LoadedCount;
    m_LoadedBytes -= bytes;
}

std::int32_t SoundManager::GetEffectiveLevel(const Sound& sound,
                                             std::int32_t temporaryOffset) const {
    std::int32_t level = sound.GetOwnVolume() + m_VolumeOffset;
    if (!sound.IsDucking())
        level += temporaryOffset;
    level = std::clamp(level, -10000, 0);
    // The scale squeezes the audible range toward the device's threshold of silence.
    const float audible = static_cast<float>(level - kInaudibleLevel);
    // Own volume -500 with offset -400 gives -900, which is 2433 above -3333; scale 0.5 leaves
    // 1216.5, and the result is -2116. Scale 1 changes nothing, and scale 0 puts every level at
    // -3333.
    return static_cast<std::int32_t>(audible * m_VolumeScale + static_cast<float>(kInaudibleLevel));
}

// The sound must not be on the list yet: pushing the present head again would link it to itself
// and walks would not end.
void SoundManager::PushPlaying(Sound& sound) {
    sound.m_PlayingNext = m_PlayingList;
    m_PlayingList = &sound;
}

bool SoundManager::IsOnPlayingList(const Sound& sound) const {
    // A null link does not prove absence, since the last sound on the list has one too, so the
    // list is walked.
    for (const Sound* s = m_PlayingList; s != nullptr; s = s->m_PlayingNext) {
        if (s == &sound)
            return true;
    }
    return false;
}

bool Sound_RemoveFromPlayingList(Sound* sound) {
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr || sound == nullptr)
        return false;
    ProfileZoneScope zone(g_RemoveZone);
    // Pointing at the link rather than the sound lets the head and later sounds be unlinked the
    // same way.
    Sound** link = &manager->m_PlayingList;
    while (*link != nullptr && *link != sound)
        link = &(*link)->m_PlayingNext;
    if (*link == nullptr)
        return false;
    *link = sound->m_PlayingNext;
    sound->m_PlayingNext = nullptr;
    if (sound->IsDucking()) {
        // The field and the argument are both needed, as the adjustment uses only what it is
        // passed.
        manager->m_TemporaryOffset = 0;
        Sound_AdjustTempSoundVolumes(0);
    }
    return true;
}

void Sound_AdjustTempSoundVolumes(std::int32_t temporaryOffset) {
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;
    ProfileZoneScope zone(g_AdjustZone);
    for (Sound* sound = manager->m_PlayingList; sound != nullptr; sound = sound->GetPlayingNext()) {
        if (!sound->IsDucking())
            sound->SetVolume(manager->GetEffectiveLevel(*sound, temporaryOffset));
    }
}

bool Sound_StopAllSounds() {
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return true;
    ProfileZoneScope zone(g_StopAllZone);
    // The head is read anew each turn because a removed sound's link is cleared and could not lead
    // on to the next.
    while (Sound* sound = manager->m_PlayingList) {
        sound->Stop();
        // Stop takes it off; a sound that did not is taken off here, so the loop ends.
        if (manager->m_PlayingList == sound)
            Sound_RemoveFromPlayingList(sound);
    }
    return true;
}
