// The catalogue of sound effects under "Sounds": listing, finding by name, copies and unloading.

#include <gtest/gtest.h>

#include "objects/libraries/list_registry.h"
#include "sound/sound_list.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Loads a sound list from a folder written to disk for every fixture test, then checks how its
// entries are listed, found, played, copied and unloaded. The device must be up before the files
// are made and the list loaded, and the tests rely on the order that load produces: 0 is A.wav, 1
// is b.wav, 2 is ScreenShot.ogg and 3 is UI/Button Switch.wav. Entries start out pending and
// decode when a play or a load needs them, which IsLoaded and the memory size make visible.
class SoundListTest : public SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        // Of these five sounds the load counts four: the one under "-Drafts" is left out, as is
        // the text file written below.
        for (const char* name : {"Sounds/UI/Button Switch.wav", "Sounds/ScreenShot.ogg",
                                 "Sounds/b.wav", "Sounds/A.wav", "Sounds/-Drafts/c.wav"}) {
            const bool ogg = std::string_view(name).ends_with(".ogg");
            ASSERT_TRUE(MakeToneFile(
                name, {.coding = ogg ? ToneCoding::Vorbis : ToneCoding::Signed16, .seconds = 0.3}));
        }
        ASSERT_TRUE(WriteGameFile("Sounds/notes.txt", "not a sound"));
        ASSERT_EQ(m_List.Load("Sounds", "Sounds", ".wav", ".ogg"), 4u);
    }

    double PeakHeard() { return MeasureTone(Pull(4'000), 2, 0, SoundMixer::kOutputRate).peak; }

    SoundList m_List;
};

TEST_F(SoundListTest, ListsTheSoundFilesSortedAndPending) {
    // The order ignores case: by character code, "ScreenShot.ogg" would come before "b.wav".
    const char* names[] = {"A.wav", "b.wav", "ScreenShot.ogg", "UI/Button Switch.wav"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(m_List.GetName(i), names[i]);
        EXPECT_FALSE(m_List.IsLoaded(i)) << names[i];
        EXPECT_EQ(m_List.GetMemorySize(i), 0u) << names[i];
    }
    EXPECT_EQ(m_List.GetName(4), nullptr);
    EXPECT_EQ(m_List.GetSound(4), nullptr);
    DString listName;
    m_List.GetListName(listName);
    EXPECT_STREQ(listName.CStr(), "Sound List");
    const ListRegistry::Record* record = GetListRegistry().FindRecord(&m_List);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name.CStr(), "Sounds");
    ASSERT_NE(m_List.GetFolderTree(), nullptr);

    // Loading again starts afresh.
    EXPECT_EQ(m_List.Load("Sounds", "Sounds", ".wav", ".ogg"), 4u);
    EXPECT_EQ(LoadGameSounds(), 4u);
    EXPECT_EQ(GetSoundList().Find("a.wav"), 0);
}

TEST_F(SoundListTest, FindsANameWithEitherExtensionInAnyCase) {
    // The two loaded extensions stand in for each other and the folder may be left out, but b.mp3
    // does not find b.wav.
    const std::pair<const char*, int> cases[] = {
        {"UI/Button Switch.wav", 3}, {"ui/button switch.WAV", 3},
        {"UI/Button Switch.ogg", 3}, {"ScreenShot.wav", 2},
        {"Button Switch.wav", 3},    {"a.wav", 0},
        {"Missing.wav", -1},         {"b.mp3", -1},
    };
    for (auto [name, index] : cases)
        EXPECT_EQ(m_List.Find(name), index) << name;
    EXPECT_EQ(m_List.GetSoundByName("Missing.wav"), nullptr);
    EXPECT_FALSE(m_List.PlayByName("Missing.wav"));
    EXPECT_FALSE(m_List.PlayByIndex(4));
}

TEST_F(SoundListTest, PlayingByNameDecodesOnFirstUse) {
    EXPECT_TRUE(m_List.PlayByName("UI/Button Switch.ogg"));
    EXPECT_TRUE(m_List.IsLoaded(3));
    // 0.3 s at 22,050 frames a second is 6,615 frames, at two bytes for each 16-bit mono sample.
    EXPECT_EQ(m_List.GetMemorySize(3), 6'615u * 2);
    EXPECT_EQ(m_List.GetUsageStats(3)->totalUses, 1u);
    EXPECT_EQ(m_List.GetSound(3)->GetListIndex(), 3);
    EXPECT_NEAR(PeakHeard(), 0.5, 0.02);
}

TEST_F(SoundListTest, ACopyOfAPendingSoundDecodesItsSourceOnFirstUse) {
    SoundPtr first = m_List.CreateSoundCopy(1);
    SoundPtr second = m_List.CreateSoundCopy(1);
    ASSERT_NE(first, nullptr);
    // Copies count from their creation, even while they still wait for the source to decode.
    EXPECT_EQ(m_List.GetCopyCount(1), 2u);
    EXPECT_TRUE(first->IsPending());
    EXPECT_FALSE(m_List.IsLoaded(1));
    first->SetLooping(true);
    EXPECT_TRUE(first->Play(0));
    EXPECT_TRUE(m_List.IsLoaded(1));
    EXPECT_TRUE(first->IsLooping());
    EXPECT_NEAR(PeakHeard(), 0.5, 0.02);
    EXPECT_TRUE(first->IsPlaying());

    // One release more than there are copies: the unsigned count must stay at 0 and not wrap
    // round.
    m_List.ReleaseSoundCopy(1);
    m_List.ReleaseSoundCopy(1);
    m_List.ReleaseSoundCopy(1);
    EXPECT_EQ(m_List.GetCopyCount(1), 0u);
    EXPECT_EQ(m_List.CreateSoundCopy(4), nullptr);
}

TEST_F(SoundListTest, UnloadingGivesTheMemoryBackAndTheNextUseDecodesAgain) {
    Sound* pending = m_List.GetSound(0);
    // Unloading an entry that is still pending keeps the same Sound object.
    m_List.Unload(0);
    EXPECT_EQ(m_List.GetSound(0), pending);

    m_List.LoadItem(0);
    ASSERT_TRUE(m_List.IsLoaded(0));
    SoundPtr copy = m_List.CreateSoundCopy(0);
    ASSERT_FALSE(copy->IsPending());
    m_List.Unload(0);
    EXPECT_FALSE(m_List.IsLoaded(0));
    EXPECT_EQ(m_List.GetMemorySize(0), 0u);
    // Unload has run twice, but only the call that found decoded samples counts.
    EXPECT_EQ(m_List.GetUsageStats(0)->unloadCount, 1u);
    EXPECT_TRUE(m_List.GetSound(0)->IsPending());

    // The copy holds on to the samples it shares.
    EXPECT_TRUE(copy->Play(0));
    EXPECT_NEAR(PeakHeard(), 0.5, 0.02);
    EXPECT_TRUE(m_List.PlayByIndex(0));
    EXPECT_TRUE(m_List.IsLoaded(0));
}

TEST_F(SoundListTest, ReadsFilesAheadIntoMemory) {
    m_List.ReadAheadAll();
    for (std::uint32_t i = 0; i < m_List.GetCount(); ++i)
        EXPECT_TRUE(m_List.GetSound(i)->HasReadAhead()) << i;
    // Preload marks the entry as referenced without decoding it.
    m_List.Preload(2);
    EXPECT_TRUE(m_List.GetUsageStats(2)->referenced);
    EXPECT_FALSE(m_List.IsLoaded(2));
}

TEST(SoundList, AMissingFolderGivesAnEmptyList) {
    SoundList list;
    EXPECT_EQ(list.Load("Sounds", "Nowhere", ".wav", ".ogg"), 0u);
    EXPECT_EQ(list.Find("a.wav"), -1);
    EXPECT_EQ(list.GetSoundByName("a.wav"), nullptr);
    EXPECT_FALSE(list.PlayByName("a.wav"));
}

// A list that registered itself and then goes leaves no record that still reaches it, so that
// asking for an object's file later never calls into freed memory.
TEST(SoundList, AListThatGoesLeavesNoRecordReachingIt) {
    const VirtualArray* gone = nullptr;
    {
        SoundList list;
        (void)list.Load("Passing Sounds", "Nowhere", ".wav", ".ogg");
        const ListRegistry::Record* record = GetListRegistry().FindRecord(&list);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->list, &list);
        // The address outlives the list, so the test uses it only as a key for the lookup and does
        // not dereference it.
        gone = &list;
    }
    EXPECT_EQ(GetListRegistry().FindRecord(gone), nullptr);
}

}  // namespace
