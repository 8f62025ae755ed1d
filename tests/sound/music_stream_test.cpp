// The music folder's play list, the music stream that plays it, and the sound options.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/files/file_search.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_section.h"
#include "sound/file_play_list.h"
#include "sound/sound_options.h"
#include "sound/streamed_sound.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Checks three layers that build on each other: the play list that orders the files of a folder,
// the music stream that plays from that list, and the options that set volumes and channels. The
// play list tests need only file names, so their files hold no real sound. The stream tests make
// short tones and alternate Update with pulling output until the current track changes. The
// options test writes values to the ini file, has them read, and then compares both the device
// state and the file.
FileSearchSpec MusicSearch() {
    FileSearchSpec search;
    search.InitFiles(kMusicFolder, "wav");
    search.AddExtension("ogg");
    return search;
}

class PlayListTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Music/b.wav", "Music/A.ogg", "Music/!None.ogg", "Music/C.wav"})
            ASSERT_TRUE(WriteGameFile(name, "song"));
    }

    // Turns the null of an exhausted or empty list into an empty string, so that results can be
    // compared and stored as strings.
    std::string Next(const char* preferred = nullptr) {
        const char* name = m_List.GetNext(preferred);
        return name != nullptr ? name : "";
    }

    MusicPlayList m_List;
};

TEST_F(PlayListTest, NamesKeepTheirListingOrderWithTheNonePlaceholderFirst) {
    // The search finds the two wav files before the ogg files, yet the placeholder is moved to
    // index 0. The other names keep the order in which they were found.
    ASSERT_EQ(m_List.Load(MusicSearch(), PlayOrder::SortedByName, nullptr, 0), 4u);
    EXPECT_STREQ(m_List.GetName(0), "!None.ogg");
    // The search lists one extension after the other.
    EXPECT_STREQ(m_List.GetName(1), "b.wav");
    EXPECT_STREQ(m_List.GetName(2), "C.wav");
    EXPECT_STREQ(m_List.GetName(3), "A.ogg");
    EXPECT_EQ(m_List.GetName(4), nullptr);
    // The play order is sorted without regard to case.
    for (const char* expected : {"!None.ogg", "A.ogg", "b.wav", "C.wav", "!None.ogg"})
        EXPECT_EQ(Next(), expected);
    // Indices refer to the listing and not to the play order: A.ogg plays second but stays at
    // index 3. Indices outside 0 to 3 give null.
    EXPECT_STREQ(m_List.GetPathAt(3), "Music/A.ogg");
    EXPECT_EQ(m_List.GetPathAt(-1), nullptr);
    EXPECT_EQ(m_List.GetPathAt(4), nullptr);
    ASSERT_NE(m_List.GetFolderTree(), nullptr);
}

TEST_F(PlayListTest, APreferredNamePlaysNextAndTheRestOfTheOrderStays) {
    ASSERT_EQ(m_List.Load(MusicSearch(), PlayOrder::Found, nullptr, 0), 4u);
    EXPECT_EQ(Next(), "!None.ogg");
    // The found order is !None, b, C, A. Asking for A moves it behind the entry just played, which
    // gives !None, A, b, C, so b.wav follows.
    EXPECT_EQ(Next("A.wav"), "A.ogg");  // the other extension finds it
    EXPECT_STREQ(m_List.GetCurrentName(), "A.ogg");
    EXPECT_EQ(Next(), "b.wav");
    // Moving an entry that has already played turns the order into A, b, !None, C. A name that is
    // not found changes nothing, and C.wav comes next.
    EXPECT_EQ(Next("!None.ogg"), "!None.ogg");  // an earlier one plays again
    EXPECT_EQ(Next("Missing.ogg"), "C.wav");
    // The order as it now stands starts the next round.
    for (const char* expected : {"A.ogg", "b.wav", "!None.ogg", "C.wav"})
        EXPECT_EQ(Next(), expected);
    m_List.AddOldName("Old Theme.ogg", 2);
    // Find ignores case and falls back to the other extension. An old name leads to the index it
    // was added with, and an unknown name gives -1.
    const std::pair<const char*, int> finds[] = {
        {"c.WAV", 2}, {"C.ogg", 2}, {"a.WAV", 3}, {"old theme.ogg", 2}, {"D.wav", -1}};
    for (auto [name, index] : finds)
        EXPECT_EQ(m_List.Find(name), index) << name;
}

TEST_F(PlayListTest, AShuffledRoundPlaysEachOnceAndNeverStartsWithTheLastOne) {
    ASSERT_EQ(m_List.Load(MusicSearch(), PlayOrder::Shuffled, nullptr, 0), 4u);
    // Kept across rounds, because the rule being checked joins the end of one round to the start
    // of the next. It is empty at first, so round 0 passes.
    std::string last;
    for (int round = 0; round < 50; ++round) {
        std::set<std::string> played;
        for (int i = 0; i < 4; ++i) {
            const std::string name = Next();
            if (i == 0) {
                EXPECT_NE(name, last) << round;
            }
            played.insert(name);
            last = name;
        }
        // Four draws with four different names mean that no track was repeated or left out within
        // the round.
        EXPECT_EQ(played.size(), 4u) << round;
    }
}

TEST_F(PlayListTest, AnEmptyFolderHandsOutNothing) {
    FileSearchSpec search;
    search.InitFiles("Nothing/", "wav");
    EXPECT_EQ(m_List.Load(search, PlayOrder::Shuffled, nullptr, 0), 0u);
    EXPECT_EQ(m_List.GetNext(nullptr), nullptr);
    EXPECT_EQ(m_List.GetNextPath(nullptr), nullptr);
    EXPECT_EQ(m_List.GetCurrentName(), nullptr);
}

TEST(MoveElement, MovesOneValueAndShiftsThoseBetween) {
    struct Case {
        std::uint32_t destination;
        std::uint32_t source;
        std::vector<std::uint32_t> result;
    };
    // Each case gives destination, source and result. For {0, 3} the value at 3 goes to the front
    // and the others move up one; for {2, 1} only 1 and 2 trade places.
    const Case cases[] = {
        {0, 3, {3, 0, 1, 2}}, {3, 0, {1, 2, 3, 0}}, {1, 1, {0, 1, 2, 3}}, {2, 1, {0, 2, 1, 3}}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> values = {0, 1, 2, 3};
        MoveElement(values, c.destination, c.source);
        EXPECT_EQ(values, c.result) << c.destination << " " << c.source;
    }
}

class MusicStreamTest : public SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        GetOptionsSection().SetFilePath(GetGamePath("Options.ini"));
        WriteIniInt(GetGamePath("Options.ini"), "Options", "Use Threaded Stream", 0);
    }

    // Updates until the stream plays a track other than the one given, or gives up.
    std::string PlayUntilChanged(const std::string& from) {
        // The limit turns a stream that never changes track into an empty result, which fails the
        // comparison instead of hanging the test.
        for (int update = 0; update < 600; ++update) {
            m_Music->Update();
            (void)Pull(735);
            const char* current = GetMusicPlayList().GetCurrentName();
            // The list's current name alone is not enough: the stream must also be playing, or a
            // track that was picked but not started would count.
            if (m_Music->IsPlaying() && current != nullptr && from != current)
                return current;
        }
        return "";
    }

    // A borrowed pointer: the stream is obtained from GetMusicStream and is not deleted here.
    CStreamedSound* m_Music = nullptr;
};

TEST_F(MusicStreamTest, PlaysTheFolderTrackAfterTrackAndSwitchesToANamedOne) {
    ASSERT_TRUE(MakeToneFile("Music/A.wav", {.seconds = 0.1}));
    ASSERT_TRUE(MakeToneFile("Music/Theme.ogg", {.coding = ToneCoding::Vorbis, .seconds = 0.1}));
    m_Music = GetMusicStream();
    EXPECT_EQ(GetMusicStream(), m_Music);
    EXPECT_FALSE(m_Music->IsThreaded());
    m_Music->SetMusicVolume(-1112);
    // Setting a pending track only records the request; the next Update starts it. The name has
    // the wrong extension on purpose, and the play list finds Theme.ogg for it.
    m_Music->SetPendingTrack("Theme.wav");
    m_Music->Update();
    EXPECT_TRUE(m_Music->IsPlaying());
    EXPECT_STREQ(GetMusicPlayList().GetCurrentName(), "Theme.ogg");
    EXPECT_EQ(m_Music->GetVolume(), -1112);
    // The playing track asked for again goes on.
    m_Music->SetPendingTrack("Theme.ogg");
    m_Music->Update();
    EXPECT_TRUE(m_Music->IsPlaying());
    // The request is used up even though the track was already playing, so it cannot take effect
    // again later.
    EXPECT_TRUE(m_Music->GetPendingTrack().empty());
    // Tracks do not loop: the next one follows, then the list comes round again.
    EXPECT_EQ(PlayUntilChanged("Theme.ogg"), "A.wav");
    EXPECT_EQ(PlayUntilChanged("A.wav"), "Theme.ogg");
    // Music off stops it, and nothing starts until the volume rises again.
    m_Music->SetMusicVolume(-3333);
    m_Music->Update();
    EXPECT_FALSE(m_Music->IsPlaying());
    // A second update shows that the stream stays stopped and does not move on to the next track.
    m_Music->Update();
    EXPECT_FALSE(m_Music->IsPlaying());
    // The sound manager's shut-down takes the stream away.
    m_Device.Shutdown();
    // Asking again after the shut-down still yields a stream, but m_Music belongs to the time
    // before it and is not used any more.
    EXPECT_NE(GetMusicStream(), nullptr);
}

TEST_F(MusicStreamTest, WithoutMusicTheVolumeFallsToOff) {
    m_Music = GetMusicStream();
    m_Music->SetMusicVolume(0);
    m_Music->SetPendingTrack(nullptr);
    m_Music->Update();
    EXPECT_FALSE(m_Music->IsPlaying());
    // With no track to play, the update itself lowers the volume from 0 to -3333, the value that
    // also means music off.
    EXPECT_EQ(m_Music->GetMusicVolume(), -3333);
    EXPECT_FALSE(m_Music->PlayTrack("Theme.ogg"));
}

TEST_F(MusicStreamTest, TheSoundOptionsApplyAndRepairWhatIsOutOfRange) {
    const std::string file = GetGamePath("Options.ini");
    struct Case {
        const char* effects;
        const char* channels;
        float scale;
        std::uint32_t limit;
        const char* effectsAfter;
        const char* channelsAfter;
    };
    // Effects below 0.5 are raised to it and those above 1 lowered to it; text that is no number
    // ends at 0.5. For the channels, 5 and 32 are kept, while 16 and "x" become 32.
    const Case cases[] = {{"0.2", "16", 0.5f, 32, "0.5", "32"},
                          {"1.7", "5", 1.0f, 5, "1", "5"},
                          {"0.75", "32", 0.75f, 32, "0.75", "32"},
                          {"nonsense", "x", 0.5f, 32, "0.5", "32"}};
    for (const Case& c : cases) {
        // The key has to be spelled just as ReadSoundOptions reads it, or the value would never
        // reach the device.
        WriteIniString(file, "Options", "SFx Voume", c.effects);
        WriteIniString(file, "Options", "Sounds Mixing Channels", c.channels);
        ReadSoundOptions();
        EXPECT_FLOAT_EQ(m_Device.GetVolumeScale(), c.scale) << c.effects;
        EXPECT_EQ(m_Device.GetChannelLimit(), c.limit) << c.channels;
        char text[32] = "";
        // Reading the key back shows that the repaired value is stored in the file as well as
        // applied to the device.
        GetIniString(file, "Options", "SFx Voume", text, sizeof text);
        EXPECT_STREQ(text, c.effectsAfter);
        GetIniString(file, "Options", "Sounds Mixing Channels", text, sizeof text);
        EXPECT_STREQ(text, c.channelsAfter);
    }
    // The defaults: full master level, stereo, music at -1112.
    EXPECT_EQ(m_Device.GetVolumeOffset(), 0);
    EXPECT_TRUE(m_Device.IsStereo());
    EXPECT_EQ(GetMusicStream()->GetMusicVolume(), -1112);

    WriteIniInt(file, "Options", "Master Volume", 2333);
    WriteIniInt(file, "Options", "Stereo Sounds", 0);
    ReadSoundOptions();
    // The offset is the master level less 3333, so 2333 gives -1000 and a level of 3333 gives 0.
    EXPECT_EQ(m_Device.GetVolumeOffset(), -1000);
    EXPECT_FALSE(m_Device.IsStereo());
    // A master level of any size stops at silence or at full level.
    for (auto [master, offset] : {std::pair{"-99999999999", -10000}, {"99999999999", 10000}}) {
        // Written as text because these values do not fit into a 32-bit integer.
        WriteIniString(file, "Options", "Master Volume", master);
        ReadSoundOptions();
        EXPECT_EQ(m_Device.GetVolumeOffset(), offset) << master;
    }

    WriteIniInt(file, "Options", "Master Mute", 1);
    WriteIniInt(file, "Options", "SFx Mute", 1);
    WriteIniInt(file, "Options", "Music Mute", 1);
    WriteIniInt(file, "Options", "Music Volume", -200);
    // A mute wins over its level: the master level is still the huge one from the loop and the
    // music level is -200, yet both end at their lowest. The effects scale becomes 0, below the
    // 0.5 that an unmuted level is held to.
    ReadSoundOptions();
    EXPECT_EQ(m_Device.GetVolumeOffset(), -10000);
    EXPECT_EQ(m_Device.GetVolumeScale(), 0.0f);
    EXPECT_EQ(GetMusicStream()->GetMusicVolume(), -3333);
}

}  // namespace
