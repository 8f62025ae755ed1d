#pragma once

// The music mixer plays the game's adaptive music: one song in three mixes of equal length (full,
// medium and ambient) that the game switches between as play grows more or less intense. A
// switch crossfades, sample-aligned, from the playing mix to the new one over a number of
// seconds, and switches asked for meanwhile wait until it is over (the last one wins). A separate
// song can be mixed in on a second stream while the ambient mix plays; when it ends or is faded
// out, the mixer returns to the track asked for meanwhile. Songs are indices into the music play
// list, and the mixer follows the music stream's volume. Scripts drive it through the music
// statements; the game updates it once per step. One mixer, made on first use and deleted by the
// sound manager's shut-down.

#include <array>
#include <cstdint>
#include <memory>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"
#include "sound/stream_player.h"

class StaticTableArray;

enum MusicTrack : std::uint32_t {
    kFullMixTrack = 0,
    kMediumMixTrack = 1,
    kAmbientTrack = 2,
    kTrackCount = 3,  // also "no track"
};

// The songs of the three mixes and the crossfade time; held by the mixer and by the statement
// that changes the music.
class CMusicMixerData : public CObject {
    PARVEL_CLASS(CMusicMixerData, CObject);

public:
    [[nodiscard]] float GetSecondsToSwitch() const { return m_SecondsToSwitch; }
    void SetSecondsToSwitch(float seconds) { m_SecondsToSwitch = seconds; }
    // The song of a track level (below kTrackCount).
    [[nodiscard]] ListIndex GetSong(std::uint32_t level) const;
    void SetSong(std::uint32_t level, ListIndex song);

private:
    float m_SecondsToSwitch = 5;
    ListIndex m_FullMixSong = 0;
    ListIndex m_MedMixSong = 0;
    ListIndex m_AmbientSong = 0;
};

class CMusicMixer : public CObject {
    PARVEL_CLASS(CMusicMixer, CObject);

public:
    CMusicMixer();
    ~CMusicMixer() override;

    // The track a new mixer starts on (ambient until changed); clears the changed flags.
    static void SetStartTrack(std::uint32_t track);
    // A new song for a level marks that level changed, so that its next switch starts the song
    // from its beginning rather than at the playing position.
    void SetTrackSong(std::uint32_t level, ListIndex song);
    // Crossfades to the track, or queues it while a crossfade runs; false when there is no music
    // or nothing to do.
    bool SwitchToTrack(std::uint32_t track);
    // Plays the song on the second stream over the ambient mix.
    void MixInSong(ListIndex song);
    // Fades the mixed-in song out over the seconds, or stops it at once for 0.
    void RevertFromMixedInSong(float fadeTime);
    // Once per update step.
    void Update(float dt);

    void SetSecondsToSwitch(float seconds) { m_MixerData.SetSecondsToSwitch(seconds); }
    [[nodiscard]] const CMusicMixerData& GetMixerData() const { return m_MixerData; }
    [[nodiscard]] std::uint32_t GetCurrentTrack() const {
        return static_cast<std::uint32_t>(m_CurrentTrack);
    }
    [[nodiscard]] std::uint32_t GetQueuedTrack() const {
        return static_cast<std::uint32_t>(m_QueuedTrack);
    }
    [[nodiscard]] std::uint32_t GetReturnTrack() const { return m_ReturnTrack; }
    [[nodiscard]] float GetSecondsSinceSwitch() const { return m_SecondsSinceSwitch; }
    [[nodiscard]] bool IsTrackChanged(std::uint32_t level) const;
    [[nodiscard]] StreamPlayer& GetMainPlayer() { return *m_MainPlayer; }
    [[nodiscard]] StreamPlayer& GetMixInPlayer() { return *m_MixInPlayer; }

private:
    // The song's file, or null for a song the music list does not hold.
    [[nodiscard]] const char* GetSongPath(ListIndex song) const;
    void SetTracks(std::uint32_t track);
    void FadeMixedInSong(float dt);
    void FollowMusicVolume();

    float m_SecondsSinceSwitch = 0;
    float m_MixInFadeDuration = 0;
    float m_MixInFadeElapsed = 0;
    CMusicMixerData m_MixerData;
    std::int32_t m_CurrentTrack = kAmbientTrack;
    std::int32_t m_QueuedTrack = kAmbientTrack;
    std::uint32_t m_ReturnTrack = kTrackCount;
    std::array<bool, kTrackCount> m_Changed{};
    std::unique_ptr<StreamPlayer> m_MainPlayer;
    ListIndex m_MixedInSong = kNoItem;
    std::unique_ptr<StreamPlayer> m_MixInPlayer;
    std::int32_t m_LastMasterOffset = 0;
};

[[nodiscard]] CMusicMixer& GetMusicMixer();
// "Full Mix", "Medium Mix" and "Ambient", by track.
[[nodiscard]] StaticTableArray& GetMusicTrackNames();
