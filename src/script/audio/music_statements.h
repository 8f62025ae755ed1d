#pragma once

// The statements through which scripts drive the music mixer: switch to a track, mix a song in
// over the ambient mix, return from it, and change the songs of the three mixes.

#include "objects/properties/list_item_property.h"
#include "script/statement.h"
#include "sound/music_mixer.h"

class CSwitchMusicTrackStatement : public CStatement {
    PARVEL_CLASS(CSwitchMusicTrackStatement, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetTrack(ListIndex track) { m_Track = track; }

private:
    ListIndex m_Track = kFullMixTrack;
};

class CMixInSongAndPlayAmbientTrackStatement : public CStatement {
    PARVEL_CLASS(CMixInSongAndPlayAmbientTrackStatement, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetSong(ListIndex song) { m_SongToMixIn = song; }

private:
    ListIndex m_SongToMixIn = 0;
};

class CRevertFromMixedInSongStatement : public CStatement {
    PARVEL_CLASS(CRevertFromMixedInSongStatement, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetFadeOutTime(float seconds) { m_FadeOutTime = seconds; }

private:
    float m_FadeOutTime = 1;
};

// Completes without marking itself finished.
class CSetMusicStatement : public CStatement {
    PARVEL_CLASS(CSetMusicStatement, CStatement);

public:
    void Execute(ScriptContext& context) override;
    [[nodiscard]] CMusicMixerData& GetMixerData() { return m_MixerData; }

private:
    CMusicMixerData m_MixerData;
};
