// The adaptive music: crossfades between the mixes of one song, queued switches, mixed-in songs.

#include <gtest/gtest.h>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "objects/lists/static_table_array.h"
#include "sound/file_play_list.h"
#include "sound/music_mixer.h"
#include "sound/streamed_sound.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Steps a CMusicMixer through time sixty times a second on a test sound device and checks which
// track, queue entry and player state each step leaves behind. The fixture makes the songs,
// assigns them to track levels and starts the ambient mix, so its tests begin with music playing
// and no fade under way. A test then asks for a switch or a mixed-in song, advances time with Run,
// and looks at the two players or the track getters. The final test uses no device and checks only
// names in the mixer's data.
constexpr float kStep = 1.0f / 60;

class MusicMixerTest : public SoundDeviceTest {
protected:
    // Order matters here: the options and the song files must be in place before the mixer is
    // made, and the files before Song first looks into the play list.
    void SetUp() override {
        SoundDeviceTest::SetUp();
        GetOptionsSection().SetFilePath(GetGamePath("Options.ini"));
        // With threading off, a stream does its work inside Update, so the effect of a step can be
        // checked right after it.
        WriteIniInt(GetGamePath("Options.ini"), "Options", "Use Threaded Stream", 0);
        // The placeholder takes index 0, so that every mix below counts as a changed song.
        ASSERT_TRUE(WriteGameFile("Music/!None.ogg", "never played"));
        for (const char* name :
             {"Music/Ambient.wav", "Music/Full.wav", "Music/Medium.wav", "Music/Interlude.wav"})
            ASSERT_TRUE(MakeToneFile(name, {.seconds = 1}));
        ASSERT_TRUE(MakeToneFile("Music/Other Rate.wav", {.rate = 44'100, .seconds = 1}));
        GetMusicStream()->SetMusicVolume(-500);
        m_Mixer = std::make_unique<CMusicMixer>();
        m_Mixer->SetTrackSong(kAmbientTrack, Song("Ambient.wav"));
        m_Mixer->SetTrackSong(kMediumMixTrack, Song("Medium.wav"));
        m_Mixer->SetTrackSong(kFullMixTrack, Song("Full.wav"));
        // The first update starts the ambient mix, the start track.
        m_Mixer->Update(0);
        ASSERT_TRUE(Main().IsPlaying());
    }
    void TearDown() override {
        // The mixer is released while the base fixture is still up, since its players use the
        // device.
        m_Mixer.reset();
        SoundDeviceTest::TearDown();
    }

    // The mixer refers to songs by their index in the music play list, so names are turned into
    // indices here.
    static ListIndex Song(const char* name) {
        return static_cast<ListIndex>(GetMusicPlayList().Find(name));
    }
    StreamPlayer& Main() { return m_Mixer->GetMainPlayer(); }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            m_Mixer->Update(kStep);
    }

    std::unique_ptr<CMusicMixer> m_Mixer;
};

TEST_F(MusicMixerTest, AFiveSecondCrossfadeTakesThreeHundredSteps) {
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kAmbientTrack);
    EXPECT_EQ(Main().GetVolume(), -500);
    ASSERT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_TRUE(Main().HasMixIn());
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kFullMixTrack);
    // Starts above the first factor, which is 1, so that the strictly falling check already holds
    // at step 1.
    float previous = 2;
    for (int step = 1; step <= 299; ++step) {
        m_Mixer->Update(kStep);
        const float factor = Main().GetMixFactor();
        EXPECT_LT(factor, previous) << step;
        // The factor trails the step count by one: step 1 still reads 1, step 151 reads 0.5, and
        // step 299 reads 1 - 298 / 300, about 0.007.
        EXPECT_NEAR(factor, 1 - (step - 1) / 300.0f, 1e-4) << step;
        EXPECT_TRUE(Main().HasMixIn()) << step;
        previous = factor;
    }
    // Step 300 completes 300 / 60 = 5 seconds. The fade ends and the main player goes on alone.
    m_Mixer->Update(kStep);
    EXPECT_FALSE(Main().HasMixIn());
    EXPECT_TRUE(Main().IsPlaying());
}

TEST_F(MusicMixerTest, SwitchesDuringACrossfadeWaitAndTheLastOneWins) {
    ASSERT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    // A switch that is only queued also returns true; the second one replaces the first in the
    // single queue slot.
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kMediumMixTrack));
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kAmbientTrack));
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kFullMixTrack);
    EXPECT_EQ(m_Mixer->GetQueuedTrack(), kAmbientTrack);
    Run(300);
    // The update that ends the fade does not yet take up the queue. The one after it does, and
    // begins a new crossfade.
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kFullMixTrack);
    Run(1);
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kAmbientTrack);
    EXPECT_TRUE(Main().HasMixIn());
}

TEST_F(MusicMixerTest, SwitchingToThePlayingTrackWithItsSongUnchangedDoesNothing) {
    ASSERT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    Run(300);
    EXPECT_FALSE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_FALSE(Main().HasMixIn());
    // A changed song is switched to, from its own beginning.
    m_Mixer->SetTrackSong(kFullMixTrack, Song("Interlude.wav"));
    // The changed mark is what lets a switch to the current track through; the switch clears it,
    // so a further request would be refused again.
    EXPECT_TRUE(m_Mixer->IsTrackChanged(kFullMixTrack));
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_TRUE(Main().HasMixIn());
    EXPECT_FALSE(m_Mixer->IsTrackChanged(kFullMixTrack));
}

TEST_F(MusicMixerTest, WithoutACrossfadeTimeTheNewMixTakesOverAtOnce) {
    m_Mixer->SetSecondsToSwitch(0);
    ASSERT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_FALSE(Main().HasMixIn());
    EXPECT_TRUE(Main().IsPlaying());
    // No fade is under way after an immediate switch, so this one takes effect at once instead of
    // being queued.
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kMediumMixTrack));
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kMediumMixTrack);
    EXPECT_FALSE(Main().HasMixIn());
}

TEST_F(MusicMixerTest, ALevelWithoutASongPlaysNothing) {
    m_Mixer->SetTrackSong(kMediumMixTrack, kNoItem);
    // The refused switch still has an effect: it stops the ambient mix that was playing, and later
    // updates do not restart it.
    EXPECT_FALSE(m_Mixer->SwitchToTrack(kMediumMixTrack));
    EXPECT_FALSE(Main().IsPlaying());
    Run(3);
    EXPECT_FALSE(Main().IsPlaying());
    EXPECT_FALSE(m_Mixer->SwitchToTrack(7));
}

TEST_F(MusicMixerTest, AMixOfAnotherFormatIsCutOverTo) {
    m_Mixer->SetTrackSong(kFullMixTrack, Song("Other Rate.wav"));
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_FALSE(Main().HasMixIn());
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kFullMixTrack);
    // The cut leaves the timer at the full five seconds, so the switch counts as finished and the
    // next one need not wait.
    EXPECT_FLOAT_EQ(m_Mixer->GetSecondsSinceSwitch(), 5);
}

TEST_F(MusicMixerTest, AMixedInSongKeepsTheAmbientMixAndReturnsToTheTrackAskedFor) {
    m_Mixer->MixInSong(Song("Interlude.wav"));
    StreamPlayer& mixIn = m_Mixer->GetMixInPlayer();
    EXPECT_TRUE(mixIn.IsPlaying());
    EXPECT_EQ(mixIn.GetVolume(), -500);
    // While a song is mixed in, the requested track is stored as the return track and the queue
    // stays on ambient.
    EXPECT_TRUE(m_Mixer->SwitchToTrack(kFullMixTrack));
    EXPECT_EQ(m_Mixer->GetQueuedTrack(), kAmbientTrack);
    EXPECT_EQ(m_Mixer->GetReturnTrack(), kFullMixTrack);
    m_Mixer->RevertFromMixedInSong(0);
    EXPECT_FALSE(mixIn.IsPlaying());
    Run(1);
    EXPECT_EQ(m_Mixer->GetQueuedTrack(), kFullMixTrack);
    // kTrackCount stands for "no return track": the request has moved to the queue and is taken up
    // by a following update.
    EXPECT_EQ(m_Mixer->GetReturnTrack(), kTrackCount);
    Run(300);
    EXPECT_EQ(m_Mixer->GetCurrentTrack(), kFullMixTrack);
}

TEST_F(MusicMixerTest, AMixedInSongFadesOutOverTheTimeGiven) {
    m_Mixer->MixInSong(Song("Interlude.wav"));
    StreamPlayer& mixIn = m_Mixer->GetMixInPlayer();
    m_Mixer->RevertFromMixedInSong(2);
    Run(60);
    // Two seconds are 120 steps, so 60 steps cover half of the way from -500 to -3333: -500 - 1416
    // = -1916, give or take rounding.
    EXPECT_NEAR(mixIn.GetVolume(), -500 - (3333 - 500) / 2, 2);
    EXPECT_TRUE(mixIn.IsPlaying());
    Run(61);
    EXPECT_FALSE(mixIn.IsPlaying());
    // A mixed-in song that ends by itself returns as well.
    m_Mixer->MixInSong(Song("Interlude.wav"));
    EXPECT_TRUE(mixIn.IsPlaying());
    // The limit of 200 steps, a little over three seconds for a one-second song, ends the loop
    // even if the song never stops.
    for (int i = 0; i < 200 && mixIn.IsPlaying(); ++i) {
        m_Mixer->Update(kStep);
        (void)Pull(735);
    }
    EXPECT_FALSE(mixIn.IsPlaying());
    EXPECT_EQ(m_Mixer->GetReturnTrack(), kTrackCount);
}

TEST_F(MusicMixerTest, BothStreamsFollowTheMusicVolume) {
    GetMusicStream()->SetMusicVolume(-800);
    Run(1);
    EXPECT_EQ(Main().GetVolume(), -800);
    EXPECT_EQ(m_Mixer->GetMixInPlayer().GetVolume(), -800);
    m_Device.SetVolumeOffset(-1000);
    Run(1);
    // The device offset is added only at the buffer: -800 - 1000 = -1800, while the player's own
    // volume stays -800.
    EXPECT_EQ(Main().GetBuffer()->GetVolume(), -1800);
}

TEST(MusicMixerData, ReadsTheOlderNameOfTheAmbientSong) {
    // The lookup accepts the older spelling but returns the property under its present name, so
    // data saved with either one can be read.
    const Property* ambient = CMusicMixerData::SGetClassInfo()->FindProperty("Ambiant Song");
    ASSERT_NE(ambient, nullptr);
    EXPECT_STREQ(ambient->GetName(), "Ambient Song");
    EXPECT_EQ(GetMusicTrackNames().Find("Medium Mix"), 1);
}

}  // namespace
