/*
 * Runs the adaptive music on two streams: a main one, which can blend a second mix into the
 * playing one, and one for a mixed-in song. Track changes go through SwitchToTrack, which starts,
 * crossfades, cuts over or queues. m_SecondsSinceSwitch is the crossfade clock: below the switch
 * time a crossfade runs, at or above it the mixer is free. Update moves the clock, sets the blend
 * and sends a queued track through SwitchToTrack again. m_ReturnTrack below kTrackCount means that
 * a mixed-in song still has to be followed by a return.
 */
#include "sound/music_mixer.h"

#include <cmath>

#include "objects/lists/static_table_array.h"
#include "sound/file_play_list.h"
#include "sound/sound_manager.h"
#include "sound/streamed_sound.h"

namespace {

// Read when a mixer is constructed, so a change does not move a mixer that already exists.
std::uint32_t g_StartTrack = kAmbientTrack;

std::unique_ptr<CMusicMixer>& MusicMixerSlot() {
    static std::unique_ptr<CMusicMixer> mixer;
    return mixer;
}

void DeleteMusicMixer() {
    MusicMixerSlot().reset();
}

constexpr StaticTableRecord kTrackNames[] = {
    {kFullMixTrack, "Full Mix", nullptr},
    {kMediumMixTrack, "Medium Mix", nullptr},
    {kAmbientTrack, "Ambient", nullptr},
    {0, nullptr, nullptr},
};

std::int32_t GetMusicVolume() {
    return GetMusicStream()->GetMusicVolume();
}

std::int32_t GetMasterOffset() {
    const SoundManager* manager = GetSoundManager();
    return manager != nullptr ? manager->GetVolumeOffset() : 0;
}

}  // namespace

StaticTableArray& GetMusicTrackNames() {
    static StaticTableArray names(kTrackNames);
    return names;
}

PARVEL_REGISTER(CMusicMixerData, 1.0f) {
    r.Float<&Self::m_SecondsToSwitch>("Num Seconds To Switch").Default(5);
    r.ListItem<&Self::m_FullMixSong>("Full Mix Song", GetMusicPlayList);
    r.ListItem<&Self::m_MedMixSong>("Med Mix Song", GetMusicPlayList);
    r.ListItem<&Self::m_AmbientSong>("Ambient Song", GetMusicPlayList).AlsoKnownAs("Ambiant Song");
}

// Levels other than 0 and 1 all mean the ambient song here; a caller that needs a range check
// makes its own, as SetTrackSong does.
ListIndex CMusicMixerData::GetSong(std::uint32_t level) const {
    switch (level) {
    case kFullMixTrack:
        return m_FullMixSong;
    case kMediumMixTrack:
        return m_MedMixSong;
    default:
        return m_AmbientSong;
    }
}

void CMusicMixerData::SetSong(std::uint32_t level, ListIndex song) {
    switch (level) {
    case kFullMixTrack:
        m_FullMixSong = song;
        break;
    case kMediumMixTrack:
        m_MedMixSong = song;
        break;
    default:
        m_AmbientSong = song;
        break;
    }
}

PARVEL_REGISTER(CMusicMixer, 2.0f) {
    r.Embedded<&Self::m_MixerData>("Mixer Data");
    r.Int<&Self::m_CurrentTrack>("Debug/Cur Song Index");
    r.Int<&Self::m_QueuedTrack>("Debug/Qued Song Index");
}

CMusicMixer::CMusicMixer()
    : m_CurrentTrack(static_cast<std::int32_t>(g_StartTrack)),
      m_QueuedTrack(static_cast<std::int32_t>(g_StartTrack)),
      m_MainPlayer(std::make_unique<StreamPlayer>()),
      m_MixInPlayer(std::make_unique<StreamPlayer>()),
      m_LastMasterOffset(GetMasterOffset()) {
    m_MainPlayer->Init();
    m_MixInPlayer->Init();
}

CMusicMixer::~CMusicMixer() {
    m_MainPlayer->Destroy();
    m_MixInPlayer->Destroy();
}

// The shut-down callback is added in the call that makes the mixer. If there is no sound manager
// at that moment, none is added and the mixer stays until its static slot is destroyed.
CMusicMixer& GetMusicMixer() {
    std::unique_ptr<CMusicMixer>& slot = MusicMixerSlot();
    if (!slot) {
        slot = std::make_unique<CMusicMixer>();
        if (SoundManager* manager = GetSoundManager())
            (void)manager->AddShutdownCallback(&DeleteMusicMixer);
    }
    return *slot;
}

void CMusicMixer::SetStartTrack(std::uint32_t track) {
    // Set before GetMusicMixer, which may construct the mixer and read it.
    g_StartTrack = track;
    GetMusicMixer().m_Changed.fill(false);
}

void CMusicMixer::SetTrackSong(std::uint32_t level, ListIndex song) {
    if (level >= kTrackCount)
        return;
    m_Changed[level] = song != m_MixerData.GetSong(level);
    if (m_Changed[level])
        m_MixerData.SetSong(level, song);
}

bool CMusicMixer::IsTrackChanged(std::uint32_t level) const {
    return level < kTrackCount && m_Changed[level];
}

// Null for an index past the end of the list: SwitchToTrack takes that as a level without a song,
// MixInSong as a reason to stop the second stream.
const char* CMusicMixer::GetSongPath(ListIndex song) const {
    MusicPlayList& list = GetMusicPlayList();
    if (song >= list.GetCount())
        return nullptr;
    return list.GetPathAt(static_cast<std::int32_t>(song));
}

// Makes both tracks equal, which tells Update that no switch is waiting.
void CMusicMixer::SetTracks(std::uint32_t track) {
    m_CurrentTrack = static_cast<std::int32_t>(track);
    m_QueuedTrack = static_cast<std::int32_t>(track);
}

bool CMusicMixer::SwitchToTrack(std::uint32_t track) {
    if (GetMusicPlayList().GetCount() == 0 || track >= kTrackCount)
        return false;
    // The ambient mix stays while a mixed-in song plays.
    if (m_MixInPlayer->IsPlaying() && track != kAmbientTrack) {
        // The request is kept: FadeMixedInSong switches to this track once the second stream has
        // stopped playing.
        m_ReturnTrack = track;
        track = kAmbientTrack;
    }
    const float secondsToSwitch = m_MixerData.GetSecondsToSwitch();
    // One crossfade at a time. With 5 seconds to switch and 2 gone, the track is just noted,
    // replacing one noted earlier, and Update asks for it again when the 5 seconds are over.
    if (m_SecondsSinceSwitch < secondsToSwitch) {
        m_QueuedTrack = static_cast<std::int32_t>(track);
        return true;
    }
    const ListIndex song = m_MixerData.GetSong(track);
    m_MainPlayer->SetVolume(GetMusicVolume());
    const char* path = GetSongPath(song);
    // A level without a song plays nothing.
    if (path == nullptr) {
        m_MainPlayer->Stop();
        SetTracks(track);
        // A clock at the full time means no crossfade, so the next request is acted on at once.
        // The other paths that do not blend set it likewise.
        m_SecondsSinceSwitch = secondsToSwitch;
        return false;
    }
    if (!m_MainPlayer->IsPlaying()) {
        (void)m_MainPlayer->Start(path, 0, true);
        m_SecondsSinceSwitch = secondsToSwitch;
        SetTracks(track);
        return true;
    }
    // If the wanted level has the playing song and no changed mark, there is nothing to blend and
    // the stream runs on untouched.
    if (song == m_MixerData.GetSong(static_cast<std::uint32_t>(m_CurrentTrack)) &&
        !m_Changed[track]) {
        if (m_QueuedTrack == m_CurrentTrack)
            return false;
        SetTracks(track);
        return true;
    }
    // The new mix joins at factor 1, not yet heard, at the playing position unless its song
    // changed, which starts from its beginning.
    if (m_MainPlayer->StartMixIn(path, 1.0f, m_Changed[track])) {
        m_Changed[track] = false;
        SetTracks(track);
        // Starts the crossfade clock; Update moves the mix factor from here on.
        m_SecondsSinceSwitch = 0;
        // Without a crossfade time the new mix takes over at once.
        if (secondsToSwitch <= 0) {
            (void)m_MainPlayer->PromoteMixIn();
            m_SecondsSinceSwitch = secondsToSwitch;
        }
        return true;
    }
    // A mix of another format cannot be blended: cut over to it.
    m_MainPlayer->Stop();
    (void)m_MainPlayer->Start(path, 0, true);
    SetTracks(track);
    m_SecondsSinceSwitch = secondsToSwitch;
    return true;
}

void CMusicMixer::MixInSong(ListIndex song) {
    // Asking again for the song that is playing neither restarts it nor alters its fade.
    if (song == m_MixedInSong && m_MixInPlayer->IsPlaying())
        return;
    // Taken before the switch to ambient, which can overwrite m_QueuedTrack: with the full mix
    // playing, 0 is kept here while the queue goes to 2.
    m_ReturnTrack = static_cast<std::uint32_t>(m_QueuedTrack);
    (void)SwitchToTrack(kAmbientTrack);
    m_MixInPlayer->SetVolume(GetMusicVolume());
    if (const char* path = GetSongPath(song))
        (void)m_MixInPlayer->Start(path, 0, false);
    else
        m_MixInPlayer->Stop();
    m_MixedInSong = song;
    // Zero means no fade. A duration left from an earlier song would make FadeMixedInSong fade or
    // stop the new one.
    m_MixInFadeDuration = 0;
}

// Either way the return to the other track is left to FadeMixedInSong, which sees in a later
// Update that the second stream no longer plays.
void CMusicMixer::RevertFromMixedInSong(float fadeTime) {
    if (fadeTime > 0) {
        m_MixInFadeDuration = fadeTime;
        m_MixInFadeElapsed = 0;
    } else {
        m_MixInPlayer->Stop();
    }
}

void CMusicMixer::FadeMixedInSong(float dt) {
    if (!m_MixInPlayer->IsPlaying()) {
        (void)SwitchToTrack(m_ReturnTrack);
        // Back to "no track", so Update stops calling this method.
        m_ReturnTrack = kTrackCount;
        return;
    }
    if (m_MixInFadeDuration <= 0)
        return;
    m_MixInFadeElapsed += dt;
    if (m_MixInFadeElapsed > m_MixInFadeDuration) {
        m_MixInPlayer->Stop();
        return;
    }
    // A straight fade from the music volume down to silence.
    const float from = static_cast<float>(GetMusicVolume());
    // The duration is above zero here. One second into a four-second fade the share is 0.25, a
    // quarter of the way from the music volume to kInaudibleLevel.
    const float share = m_MixInFadeElapsed / m_MixInFadeDuration;
    m_MixInPlayer->SetVolume(
        static_cast<std::int32_t>(std::lround(from - (from - kInaudibleLevel) * share)));
}

void CMusicMixer::FollowMusicVolume() {
    const std::int32_t volume = GetMusicVolume();
    const std::int32_t offset = GetMasterOffset();
    // The main player alone is compared, because the second one has a level of its own during a
    // fade. A changed master offset counts as well, even when the music volume is the same.
    if (volume == m_MainPlayer->GetVolume() && offset == m_LastMasterOffset)
        return;
    m_LastMasterOffset = offset;
    m_MainPlayer->SetVolume(volume);
    m_MixInPlayer->SetVolume(volume);
}

void CMusicMixer::Update(float dt) {
    m_MainPlayer->Service();
    m_MixInPlayer->Service();
    if (m_ReturnTrack < kTrackCount)
        FadeMixedInSong(dt);
    if (GetMusicPlayList().GetCount() != 0) {
        const float secondsToSwitch = m_MixerData.GetSecondsToSwitch();
        const float old = m_SecondsSinceSwitch;
        m_SecondsSinceSwitch += dt;
        // The factor comes from the time before this step: 1.25 seconds into a 5 second crossfade
        // it is 0.75, and it falls towards 0. A queued track waits for a step that begins with no
        // crossfade running.
        if (old < secondsToSwitch) {
            // The old mix fades out as the new one fades in.
            m_MainPlayer->SetMixFactor(1 - old / secondsToSwitch);
            if (m_SecondsSinceSwitch >= secondsToSwitch)
                (void)m_MainPlayer->PromoteMixIn();
        } else if (m_QueuedTrack != m_CurrentTrack) {
            (void)SwitchToTrack(static_cast<std::uint32_t>(m_QueuedTrack));
        }
        // Starts the music on the first update and again whenever the main stream has stopped. The
        // clock is set to the full time first, since SwitchToTrack would otherwise just queue the
        // track.
        if (!m_MainPlayer->IsPlaying()) {
            m_SecondsSinceSwitch = secondsToSwitch;
            (void)SwitchToTrack(static_cast<std::uint32_t>(m_CurrentTrack));
        }
    }
    FollowMusicVolume();
}
