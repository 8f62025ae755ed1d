// The statements that drive the music mixer from scripts.

#include <gtest/gtest.h>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "script/audio/music_statements.h"
#include "sound/file_play_list.h"
#include "sound/streamed_sound.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Each test starts from a game folder holding three half-second tones. The options and files are
// written before GetMusicStream() runs; its result is dropped, so it is called for its side
// effects alone. "!None.ogg" holds plain text rather than sound.
class MusicStatementsTest : public SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        GetOptionsSection().SetFilePath(GetGamePath("Options.ini"));
        WriteIniInt(GetGamePath("Options.ini"), "Options", "Use Threaded Stream", 0);
        ASSERT_TRUE(WriteGameFile("Music/!None.ogg", "never played"));
        for (const char* name : {"Music/Calm.wav", "Music/Busy.wav", "Music/Fanfare.wav"})
            ASSERT_TRUE(MakeToneFile(name, {.seconds = 0.5}));
        (void)GetMusicStream();
    }

    // Takes the bare file name, without the "Music/" folder that SetUp writes to.
    static ListIndex Song(const char* name) {
        return static_cast<ListIndex>(GetMusicPlayList().Find(name));
    }
};

// The steps build on one shared mixer, so their order matters: the switch needs the songs set
// first, and the revert needs a song mixed in.
TEST_F(MusicStatementsTest, ScriptsSetTheSongsSwitchTracksAndMixSongsIn) {
    CSetMusicStatement set;
    set.GetMixerData().SetSecondsToSwitch(1);
    set.GetMixerData().SetSong(kAmbientTrack, Song("Calm.wav"));
    set.GetMixerData().SetSong(kFullMixTrack, Song("Busy.wav"));
    CStatement::ExecuteImmediately(&set, nullptr, 0);
    // One execution hands the data to the mixer but leaves this statement unfinished, unlike the
    // three that follow.
    EXPECT_FALSE(set.IsFinished());
    CMusicMixer& mixer = GetMusicMixer();
    EXPECT_FLOAT_EQ(mixer.GetMixerData().GetSecondsToSwitch(), 1);
    EXPECT_TRUE(mixer.IsTrackChanged(kAmbientTrack));
    // Only the ambient and full mix tracks were given songs, so the medium one must not count as
    // changed.
    EXPECT_FALSE(mixer.IsTrackChanged(kMediumMixTrack));
    mixer.Update(0);
    EXPECT_TRUE(mixer.GetMainPlayer().IsPlaying());

    CSwitchMusicTrackStatement toFull;
    toFull.SetTrack(kFullMixTrack);
    CStatement::ExecuteImmediately(&toFull, nullptr, 0);
    EXPECT_TRUE(toFull.IsFinished());
    EXPECT_EQ(mixer.GetCurrentTrack(), kFullMixTrack);
    EXPECT_TRUE(mixer.GetMainPlayer().HasMixIn());

    CMixInSongAndPlayAmbientTrackStatement mixIn;
    mixIn.SetSong(Song("Fanfare.wav"));
    CStatement::ExecuteImmediately(&mixIn, nullptr, 0);
    EXPECT_TRUE(mixIn.IsFinished());
    EXPECT_TRUE(mixer.GetMixInPlayer().IsPlaying());

    CRevertFromMixedInSongStatement revert;
    // With no fade, the mix-in player is silent as soon as the statement returns, without a mixer
    // update in between.
    revert.SetFadeOutTime(0);
    CStatement::ExecuteImmediately(&revert, nullptr, 0);
    EXPECT_TRUE(revert.IsFinished());
    EXPECT_FALSE(mixer.GetMixInPlayer().IsPlaying());
}

}  // namespace
