// Audio descriptions: the library and its automatic audios, how a play reaches the sound, the
// modifiers, the sets, and audios that reach themselves.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "sound/audio_library.h"
#include "sound/audio_modifiers.h"
#include "sound/audio_sets.h"
#include "sound/sound_list.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

// An audio that only notes that it was played, and with what.
class CNotedAudio : public CAudio {
    PARVEL_CLASS(CNotedAudio, CAudio);

public:
    // Reads the ratios straight from params, so it must not be null here.
    void Play(const AudioPlayParams* params) override {
        Plays().push_back({m_Id, params->pitchRatio, params->volumeRatio});
    }
    struct Noted {
        int id;
        float pitch;
        float volume;
    };
    // One list serves all instances, so plays can be read after the library has taken the audios
    // over. It outlives a test, which is why SetUp clears it.
    static std::vector<Noted>& Plays() {
        static std::vector<Noted> plays;
        return plays;
    }
    int m_Id = 0;
};

PARVEL_REGISTER(CNotedAudio, 0.0f) {}

namespace {

class AudioTest : public SoundDeviceTest {
protected:
    // The order matters: the sound files must exist before LoadGameSounds counts them, and the
    // sounds must be loaded before the library is initialised, since it makes audios from them.
    // Three sounds give three audios, because the description of Boom stands in for the automatic
    // one.
    void SetUp() override {
        SoundDeviceTest::SetUp();
        ASSERT_TRUE(MakeToneFile("Sounds/Click.wav", {}));
        ASSERT_TRUE(MakeToneFile("Sounds/UI/Beep.ogg", {.coding = ToneCoding::Vorbis}));
        ASSERT_TRUE(MakeToneFile("Sounds/Boom.wav", {}));
        ASSERT_TRUE(WriteGameFile("Sounds/Boom.Audio.txt",
                                  "CAudioAdjustFrequency\r\n{\r\n\tAudio=Click\r\n\tPitch "
                                  "Ratio=0.5\r\n}\r\n"));
        ASSERT_EQ(LoadGameSounds(), 3u);
        Library().Init("Audio", "Sounds");
        CNotedAudio::Plays().clear();
    }

    static AudioLibrary& Library() { return GetAudioLibrary(); }
    // Find answers -1 for an unknown name, which the cast turns into an index far past the end of
    // the library.
    static std::uint32_t Index(const char* name) {
        return static_cast<std::uint32_t>(Library().Find(name));
    }
    static Sound& ClickSound() {
        return *GetSoundList().GetSound(
            static_cast<std::uint32_t>(GetSoundList().Find("Click.wav")));
    }
    // Hands the audio over to the library and returns its index. A test that wants to reach the
    // audio later takes a raw pointer before the move, or asks the library by index.
    template <typename A>
    static std::uint32_t Add(std::unique_ptr<A> audio, const char* name) {
        return static_cast<std::uint32_t>(Library().AddLoadedItem(std::move(audio), name));
    }
    static std::uint32_t AddNoted(int id) {
        auto audio = std::make_unique<CNotedAudio>();
        audio->m_Id = id;
        return Add(std::move(audio), ("Noted " + std::to_string(id)).c_str());
    }
    static std::vector<int> PlayedIds() {
        std::vector<int> ids;
        for (const auto& play : CNotedAudio::Plays())
            ids.push_back(play.id);
        return ids;
    }
    // Updates the device first, because a sound's audio plays once per update and a second play in
    // the same update would be dropped. The parameters are taken by value so that their address
    // can be passed on.
    void PlayInANewUpdate(std::uint32_t index, AudioPlayParams params = {}) {
        m_Device.Update();
        Library().PlayAudio(index, &params);
    }
};

TEST_F(AudioTest, EverySoundFileHasAnAudioUnlessADescriptionTakesItsName) {
    ASSERT_EQ(Library().GetCount(), 3u);
    EXPECT_STREQ(Library().GetByIndex(Index("Boom"))->GetClass()->GetClassName(),
                 "CAudioAdjustFrequency");
    auto* click = dynamic_cast<CAudioSound*>(Library().GetByIndex(Index("Click")));
    ASSERT_NE(click, nullptr);
    EXPECT_STREQ(GetSoundList().GetName(click->GetSound()), "Click.wav");
    // Case, extension and folder may be left out of the name: Beep finds UI/Beep.ogg. The
    // description of Boom holds index 0, so Click is 1 and Beep is 2.
    const std::pair<const char*, int> finds[] = {
        {"Click.wav", 1}, {"click", 1}, {"UI/Beep.ogg", 2}, {"Beep", 2}, {"Missing.wav", -1}};
    for (auto [name, index] : finds)
        EXPECT_EQ(Library().Find(name), index) << name;
    EXPECT_STREQ(Library().GetItemActionName(), "Play");
}

TEST_F(AudioTest, PitchAndVolumeRatiosReachTheSound) {
    struct Case {
        AudioPlayParams params;
        std::uint32_t hz;
        std::int32_t level;
    };
    // The pitch ratio multiplies the recorded 22,050 Hz. The volume ratio is held between 0 and 1,
    // then mapped to a level from -3333 to 0: 0.5 gives -1666, 1.5 gives 0 and -0.2 gives -3333.
    const Case cases[] = {{{2.0f, 0.5f}, 44'100, -1666},
                          {{1.0f, 1.5f}, 22'050, 0},
                          {{1.0f, -0.2f}, 22'050, -3333},
                          {{0.5f, 0.0f}, 11'025, -3333}};
    for (const Case& c : cases) {
        PlayInANewUpdate(Index("Click"), c.params);
        EXPECT_EQ(ClickSound().GetFrequency(), c.hz) << c.params.pitchRatio;
        EXPECT_EQ(ClickSound().GetOwnVolume(), c.level) << c.params.volumeRatio;
        // Stopped so that plays of different cases do not overlap; a play in a new update joins
        // one still running instead of replacing it.
        ClickSound().Stop();
    }
    // Through a description: half the pitch.
    PlayInANewUpdate(Index("Boom"));
    EXPECT_EQ(ClickSound().GetFrequency(), 11'025u);
    // Nothing for an index past the end or a name the library does not hold.
    Library().PlayAudioDefault(Library().GetCount());
    Library().PlayAudioByName("Missing.wav", nullptr);
}

TEST_F(AudioTest, AnAudioPlayedTwiceInOneUpdatePlaysOnce) {
    m_Device.Update();
    Library().PlayAudioByName("Click.wav", nullptr);
    Library().PlayAudioByName("Click.wav", nullptr);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 1u);
    PlayInANewUpdate(Index("Click"));
    // The first play is still running, so the new update brings the count to two.
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 2u);
}

TEST_F(AudioTest, ModifiersChangeTheRatiosAndNest) {
    const std::uint32_t noted = AddNoted(1);
    auto up = std::make_unique<CAudioAdjustFrequency>();
    up->Set(noted, 2.0f);
    const std::uint32_t upIndex = Add(std::move(up), "Up");
    auto down = std::make_unique<CAudioAdjustFrequency>();
    // Down plays Up, which plays the noted audio, and the ratios multiply on the way: 0.5 * 2.0 =
    // 1.0.
    down->Set(upIndex, 0.5f);
    auto louder = std::make_unique<CAudioAdjustVolume>();
    louder->Set(noted, 2.0f);
    auto randomPitch = std::make_unique<CAudioRandomFrequency>();
    // The two numbers bound the random pitch, here given with the higher one first; the results
    // must still fall between 0.5 and 1.5.
    randomPitch->Set(noted, 1.5f, 0.5f);
    auto randomVolume = std::make_unique<CAudioRandomVolume>();
    // Equal bounds leave one possible value, which makes the random volume exact enough to
    // compare.
    randomVolume->Set(noted, 0.25f, 0.25f);
    const std::uint32_t downIndex = Add(std::move(down), "Down");
    const std::uint32_t louderIndex = Add(std::move(louder), "Louder");
    const std::uint32_t randomPitchIndex = Add(std::move(randomPitch), "Random Pitch");
    const std::uint32_t randomVolumeIndex = Add(std::move(randomVolume), "Random Volume");

    // The order of these three calls fixes what plays[0] to plays[2] hold; the random pitches
    // follow from index 3.
    Library().PlayAudioDefault(downIndex);
    Library().PlayAudioDefault(louderIndex);
    Library().PlayAudioDefault(randomVolumeIndex);
    for (int i = 0; i < 100; ++i)
        Library().PlayAudioDefault(randomPitchIndex);
    const auto& plays = CNotedAudio::Plays();
    // Three single plays and 100 random ones. No device update comes between them, so the limit of
    // one play per update does not hold back a CNotedAudio.
    ASSERT_EQ(plays.size(), 103u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].volume, 2.0f);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.25f);
    for (std::size_t i = 3; i < plays.size(); ++i) {
        EXPECT_GE(plays[i].pitch, 0.5f);
        EXPECT_LE(plays[i].pitch, 1.5f);
    }
    // Twice the volume still plays the sound at its recorded level.
    auto louderClick = std::make_unique<CAudioAdjustVolume>();
    louderClick->Set(Index("Click"), 2.0f);
    PlayInANewUpdate(Add(std::move(louderClick), "Louder Click"));
    EXPECT_EQ(ClickSound().GetOwnVolume(), 0);
}

TEST_F(AudioTest, ASeriesPlaysInOrderAndSkipsTheFirstAudioOfTheLibrary) {
    const ListIndex audios[] = {AddNoted(1), AddNoted(2), 0, AddNoted(3)};
    auto series = std::make_unique<CAudioSeriesFromSet>();
    series->SetAudios(audios);
    // Deliberately past the end of the four entries; the series must still start with the first
    // audio.
    series->SetNextIndex(7);
    CAudioSeriesFromSet* held = series.get();
    const std::uint32_t index = Add(std::move(series), "Series");
    for (int i = 0; i < 6; ++i)
        Library().PlayAudioDefault(index);
    // Six calls give five plays, since one call passes without a noted play. The next index ends
    // at 2, the entry that holds 0.
    EXPECT_EQ(PlayedIds(), (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(held->GetNextIndex(), 2u);
    // The first audio of the library (Boom) takes no turn in a series, but a random pick plays it.
    auto random = std::make_unique<CAudioRandomFromSet>();
    const ListIndex first[] = {0};
    random->SetAudios(first);
    // The pick goes through Boom, which halves the pitch of Click: 22,050 becomes 11,025.
    PlayInANewUpdate(Add(std::move(random), "Random"));
    EXPECT_EQ(ClickSound().GetFrequency(), 11'025u);
}

TEST_F(AudioTest, AShuffledSetPlaysEachOncePerPass) {
    const ListIndex audios[] = {AddNoted(1), AddNoted(2), AddNoted(3)};
    auto shuffled = std::make_unique<CAudioShuffledFromSet>();
    shuffled->SetAudios(audios);
    const std::uint32_t index = Add(std::move(shuffled), "Shuffled");
    std::set<std::vector<int>> orders;
    for (int pass = 0; pass < 30; ++pass) {
        CNotedAudio::Plays().clear();
        for (int i = 0; i < 3; ++i)
            Library().PlayAudioDefault(index);
        std::vector<int> ids = PlayedIds();
        // The order is stored before sorting; afterwards all passes would look the same and the
        // count of orders would stay at 1.
        orders.insert(ids);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << pass;
    }
    // Three audios have six possible orders, so thirty passes that all agreed would mean that
    // nothing is shuffled.
    EXPECT_GT(orders.size(), 1u);
    // A random pick from an empty set plays nothing.
    CNotedAudio::Plays().clear();
    Library().PlayAudioDefault(Add(std::make_unique<CAudioRandomFromSet>(), "Empty"));
    Library().PlayAudioDefault(Add(std::make_unique<CAudioSeriesFromSet>(), "Empty Series"));
    EXPECT_TRUE(CNotedAudio::Plays().empty());
}

TEST_F(AudioTest, AudiosThatReachThemselvesEndInsteadOfRecursing) {
    auto first = std::make_unique<CAudioAdjustFrequency>();
    auto second = std::make_unique<CAudioAdjustVolume>();
    CAudioAdjustFrequency* firstHeld = first.get();
    const std::uint32_t firstIndex = Add(std::move(first), "First");
    const std::uint32_t secondIndex = Add(std::move(second), "Second");
    // Each audio needs the index of the other, so the targets are set after both are in the
    // library. Playing First then leads to Second and back to First, and the test passes if the
    // call returns.
    firstHeld->Set(secondIndex, 1.0f);
    static_cast<CAudioAdjustVolume*>(Library().GetByIndex(secondIndex))->Set(firstIndex, 1.0f);
    Library().PlayAudioDefault(firstIndex);

    // A set that holds itself: the set is added right after the audio beside it.
    const ListIndex noted = AddNoted(1);
    // The set's own index is not known before it is added, so it is foretold as the one after the
    // noted audio; the assertion below checks that guess.
    const ListIndex self[] = {noted + 1, noted};
    auto set = std::make_unique<CAudioRandomFromSet>();
    set->SetAudios(self);
    const std::uint32_t setIndex = Add(std::move(set), "Itself");
    ASSERT_EQ(setIndex, noted + 1);
    for (int i = 0; i < 20; ++i)
        Library().PlayAudioDefault(setIndex);
    // A pick of the set itself may end silently, but over 20 plays the noted audio should come up
    // at least once.
    EXPECT_FALSE(CNotedAudio::Plays().empty());
}

}  // namespace
