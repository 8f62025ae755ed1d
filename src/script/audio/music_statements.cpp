/*
 * Script statements that pass their edited values to the mixer returned by GetMusicMixer. Each
 * registers its fields under the "Music" category, and its Execute hands them over in one go,
 * keeping no state of its own between runs.
 */
#include "script/audio/music_statements.h"

#include "objects/lists/static_table_array.h"
#include "sound/file_play_list.h"

namespace {

// A fade-out is edited in seconds, up to ten.
constexpr float kLongestFadeOut = 10;

}  // namespace

PARVEL_REGISTER(CSwitchMusicTrackStatement, 1.0f) {
    r.Category("Music");
    r.ListItem<&Self::m_Track>("Track", GetMusicTrackNames);
}

// The result of the switch is discarded, so the script moves on whatever the mixer answers.
void CSwitchMusicTrackStatement::Execute(ScriptContext& context) {
    (void)GetMusicMixer().SwitchToTrack(m_Track);
    Finish(context);
}

PARVEL_REGISTER(CMixInSongAndPlayAmbientTrackStatement, 1.0f) {
    r.Category("Music");
    r.ListItem<&Self::m_SongToMixIn>("Song To Mix In", GetMusicPlayList);
}

void CMixInSongAndPlayAmbientTrackStatement::Execute(ScriptContext& context) {
    GetMusicMixer().MixInSong(m_SongToMixIn);
    Finish(context);
}

PARVEL_REGISTER(CRevertFromMixedInSongStatement, 1.0f) {
    r.Category("Music");
    r.Float<&Self::m_FadeOutTime>("Fade Out Time")
        .Default(1)
        .Range(0, kLongestFadeOut)
        .Units("sec");
}

void CRevertFromMixedInSongStatement::Execute(ScriptContext& context) {
    // Nothing here waits for the fade: the statement finishes right after the call, even with a
    // fade of ten seconds.
    GetMusicMixer().RevertFromMixedInSong(m_FadeOutTime);
    Finish(context);
}

PARVEL_REGISTER(CSetMusicStatement, 1.0f) {
    r.Category("Music");
    r.Embedded<&Self::m_MixerData>("Mixer Data");
}

void CSetMusicStatement::Execute(ScriptContext&) {
    CMusicMixer& mixer = GetMusicMixer();
    mixer.SetSecondsToSwitch(m_MixerData.GetSecondsToSwitch());
    // All three levels are written unconditionally, replacing what the mixer held for each.
    for (std::uint32_t level : {kAmbientTrack, kMediumMixTrack, kFullMixTrack})
        mixer.SetTrackSong(level, m_MixerData.GetSong(level));
}
