// Sounds and their manager: levels, channel groups, copies, pending sounds and their decode, and
// what release leaves behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "sound/sound.h"
#include "support/game_folder.h"
#include "support/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Plays tones through a sound device whose output the tests pull themselves, and checks what is
// heard and what the device still keeps track of. Set-up leaves a one-second tone and a very short
// one on disk; sounds are then made from them either decoded at once or deferred until first use.
// Playback moves on as frames are pulled, while the device's Update marks the steps that limit new
// copies. Results are read in two ways: as the level that reached a sound's buffer, and as the
// peak of the mixed output.
class SoundManagerTest : public SoundDeviceTest {
protected:
    void SetUp() override {
        SoundDeviceTest::SetUp();
        ASSERT_TRUE(MakeToneFile("long.wav", {.seconds = 1.0}));
        ASSERT_TRUE(MakeToneFile("short.wav", {.seconds = 0.02}));
    }

    SoundPtr Loaded(const char* name = "long.wav") {
        SoundPtr sound(m_Device.CreateSound());
        // The check is an EXPECT because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(sound->Load(name, false, LoadMode::Now, 0));
        return sound;
    }

    SoundPtr Pending(const char* name = "long.wav") {
        SoundPtr sound(m_Device.CreateSound());
        // A deferred load reports success before anything is decoded; the sound stays pending
        // until a call needs its samples.
        EXPECT_TRUE(sound->Load(name, false, LoadMode::Deferred, 0));
        return sound;
    }

    static std::int32_t LevelOf(const Sound& sound) {
        // The cast relies on the device making MixerSound objects. The buffer's volume is the
        // level after scale, offsets and the silence threshold, unlike GetOwnVolume.
        return static_cast<const MixerSound&>(sound).GetBuffer()->GetVolume();
    }

    double PeakHeard(std::size_t frames = 2'000) {
        return MeasureTone(Pull(frames), 2, 0, SoundMixer::kOutputRate).peak;
    }
};

TEST_F(SoundManagerTest, TheScaleSqueezesLevelsTowardSilence) {
    struct Case {
        float scale;
        std::int32_t offset;
        std::int32_t own;
        bool ducking;
        std::int32_t temporary;
        std::int32_t level;
    };
    // The scale pulls a level toward -3333: at 0.5, an own level of 0 lands halfway at -1666,
    // -3333 stays put and -10000 rises to -6666. The offset is then added, as is the temporary
    // offset unless the sound is exempt through SetDucking, and the result is held between -10000
    // and 0.
    const Case cases[] = {
        {0.5f, 0, 0, false, 0, -1666},          {0.5f, 0, -3333, false, 0, -3333},
        {0.5f, 0, -10000, false, 0, -6666},     {1.0f, 0, -500, false, 0, -500},
        {1.0f, -1000, -500, false, 0, -1500},   {1.0f, 0, 500, false, 0, 0},
        {1.0f, -9000, -5000, false, 0, -10000}, {1.0f, 0, -100, false, -400, -500},
        {1.0f, 0, -100, true, -400, -100},      {0.0f, 0, 0, false, 0, -3333},
    };
    SoundPtr sound = Loaded();
    for (const Case& c : cases) {
        m_Device.SetVolumeScale(c.scale);
        m_Device.SetVolumeOffset(c.offset);
        sound->SetDucking(c.ducking);
        sound->ApplyVolume(c.own);
        EXPECT_EQ(m_Device.GetEffectiveLevel(*sound, c.temporary), c.level)
            << c.scale << " " << c.offset << " " << c.own;
    }
    m_Device.SetVolumeScale(0.5f);
    m_Device.SetVolumeOffset(0);
    sound->ApplyVolume(-10000);
    EXPECT_EQ(LevelOf(*sound), -10000);  // -6666 is below the threshold of silence
}

TEST_F(SoundManagerTest, AFullGroupRefusesAStartUntilOneEnds) {
    m_Device.SetChannelLimit(5);
    std::vector<SoundPtr> sounds;
    for (int i = 0; i < 5; ++i) {
        // Only the first sound is short: 0.02 s is 882 output frames, so it ends within the 4,000
        // pulled below while the one-second sounds play on.
        sounds.push_back(Loaded(i == 0 ? "short.wav" : "long.wav"));
        EXPECT_TRUE(sounds.back()->Play(0));
    }
    SoundPtr sixth = Loaded();
    EXPECT_FALSE(sixth->Play(0));
    EXPECT_FALSE(sixth->IsPlaying());
    SoundPtr otherGroup = Loaded();
    // The limit holds for each group by itself, so a full group 0 does not stop a start in group
    // 1.
    otherGroup->SetGroup(1);
    EXPECT_TRUE(otherGroup->Play(0));

    Pull(4'000);  // the short sound ends
    EXPECT_EQ(m_Device.CountPlayingSounds(0), 4u);
    EXPECT_TRUE(sixth->Play(0));
    SoundPtr exempt = Loaded();
    // A sound with ducking set passes the channel limit but still counts: group 0 reaches 6 with a
    // limit of 5. A group of -1 counts all groups, which adds the one in group 1.
    exempt->SetDucking(true);
    EXPECT_TRUE(exempt->Play(0));
    EXPECT_EQ(m_Device.CountPlayingSounds(0), 6u);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 7u);
}

TEST_F(SoundManagerTest, ABusySoundStartsAtMostOneCopyPerUpdate) {
    SoundPtr sound = Loaded();
    // The first call starts the sound itself. Of the three that follow, one starts a copy and the
    // others are turned down until the next Update.
    sound->Play(kPlayAllowCopy);
    for (int i = 0; i < 3; ++i)
        sound->Play(kPlayAllowCopy);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 2u);
    ASSERT_NE(sound->GetNextCopy(), nullptr);
    EXPECT_EQ(sound->GetNextCopy()->GetNextCopy(), nullptr);
    // A copy reports no size of its own.
    EXPECT_EQ(sound->GetNextCopy()->GetSize(), 0u);

    m_Device.Update();
    sound->Play(kPlayAllowCopy);
    sound->Play(kPlayAllowCopy);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 3u);
    EXPECT_NE(sound->GetNextCopy()->GetNextCopy(), nullptr);

    m_Device.Update();
    // The sound and both its copies are busy, so this call has to add a third copy. That uses up
    // the update's single copy, and the next call gets null.
    Sound* available = sound->Sound_GetAnAvailableCopy();  // a new copy at the chain's end
    EXPECT_EQ(available, sound->GetNextCopy()->GetNextCopy()->GetNextCopy());
    EXPECT_EQ(sound->Sound_GetAnAvailableCopy(), nullptr);
}

TEST_F(SoundManagerTest, ALoopingSoundThatPlaysIgnoresPlay) {
    SoundPtr sound = Loaded("short.wav");
    sound->SetLooping(true);
    EXPECT_TRUE(sound->Play(0));
    Pull(3'000);  // longer than the sound: it has looped
    EXPECT_TRUE(sound->IsPlaying());
    std::uint32_t before = 0;
    std::uint32_t write = 0;
    static_cast<MixerSound&>(*sound).GetBuffer()->GetPositions(before, write);
    // No frames are pulled between the two position reads, so an equal position shows that the
    // refused Play did not rewind the sound.
    EXPECT_FALSE(sound->Play(0));
    std::uint32_t after = 0;
    static_cast<MixerSound&>(*sound).GetBuffer()->GetPositions(after, write);
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 1u);
    Sound_StopAllSounds();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundManagerTest, APausedSoundRefusesToPlayUntilResumed) {
    SoundPtr sound = Loaded();
    sound->Play(0);
    sound->SetPaused(true);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Play(0));
    // Clearing the pause does not resume playback; it only lets the next Play through.
    sound->SetPaused(false);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(sound->Play(0));
}

TEST_F(SoundManagerTest, WhatIsSetOnAPendingSoundOutlivesItsDecode) {
    SoundPtr sound = Pending();
    EXPECT_TRUE(sound->IsPending());
    sound->SetGroup(3);
    sound->SetDucking(true);
    sound->SetLooping(true);
    sound->ApplyVolume(-500);  // the first use: it decodes
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_FALSE(sound->IsPending());
    EXPECT_EQ(sound->GetGroup(), 3u);
    EXPECT_TRUE(sound->IsDucking());
    EXPECT_TRUE(sound->IsLooping());
    EXPECT_EQ(sound->GetOwnVolume(), -500);
    EXPECT_EQ(LevelOf(*sound), -500);

    SoundPtr paused = Pending();
    paused->SetPaused(true);
    // Pan is the first use here, and the pause set before it must survive the decode it brings on.
    paused->SetPan(2'000);
    EXPECT_TRUE(paused->IsLoaded());
    EXPECT_TRUE(paused->IsPaused());
    EXPECT_EQ(paused->GetPan(), 2'000);
}

TEST_F(SoundManagerTest, APendingCopyKeepsItsOwnSettingsWhenItCompletes) {
    SoundPtr source = Pending();
    source->SetGroup(2);
    SoundPtr copy(m_Device.CreateSound());
    // False means the copy has no samples yet, not that it is lost: it remembers the source and
    // completes later.
    EXPECT_FALSE(copy->CopyFrom(source.get()));
    EXPECT_EQ(copy->GetPendingSource(), source.get());
    copy->SetLooping(true);
    copy->SetDucking(true);
    copy->SetPaused(true);
    // Setting the level on the copy decodes the source first and then completes the copy. The
    // group comes from the source, while looping, ducking and pause stay as set on the copy.
    copy->ApplyVolume(-700);
    EXPECT_TRUE(source->IsLoaded());
    EXPECT_FALSE(copy->IsPending());
    EXPECT_TRUE(copy->IsLooping());
    EXPECT_TRUE(copy->IsDucking());
    EXPECT_TRUE(copy->IsPaused());
    EXPECT_EQ(copy->GetGroup(), 2u);
    EXPECT_EQ(LevelOf(*copy), -700);
    copy->SetPaused(false);
    EXPECT_TRUE(copy->Play(0));
    // -700 is 7 dB down, a gain of 10^(-7/20) or about 0.447, applied to a tone that peaks at 0.5.
    EXPECT_NEAR(PeakHeard(), 0.5 * 0.447, 0.02);
}

TEST_F(SoundManagerTest, AReleasedSoundLeavesNothingBehind) {
    SoundPtr a = Loaded();
    // Held as a plain pointer because the test deletes it by hand below; a SoundPtr would release
    // it a second time.
    Sound* b = m_Device.CreateSound();
    ASSERT_TRUE(b->Load("long.wav", false, LoadMode::Now, 0));
    a->Play(0);
    b->Play(kPlayAllowCopy);
    m_Device.Update();
    b->Play(kPlayAllowCopy);  // b and a copy of it play
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 3u);
    // Deleting b also takes its playing copy off the list, which leaves a as the only entry.
    EXPECT_TRUE(DeleteSound(b));
    EXPECT_EQ(m_Device.GetFirstPlaying(), a.get());
    EXPECT_EQ(a->GetPlayingNext(), nullptr);
    EXPECT_EQ(m_Device.CountPlayingSounds(-1), 1u);
    EXPECT_EQ(m_Device.GetLoadedCount(), 1u);
    // The peak is a and b; the copy of b is not counted as loaded.
    EXPECT_EQ(m_Device.GetPeakLoadedCount(), 2u);

    // A copy waiting on a source that goes still finds the source's file.
    SoundPtr source = Pending();
    SoundPtr copy(m_Device.CreateSound());
    EXPECT_FALSE(copy->CopyFrom(source.get()));
    source.reset();
    EXPECT_EQ(copy->GetPendingSource(), nullptr);
    EXPECT_TRUE(copy->IsPending());
    // With a silent, the peak measured below comes from the copy alone.
    a->Stop();
    EXPECT_TRUE(copy->Play(0));
    EXPECT_TRUE(copy->IsLoaded());
    EXPECT_NEAR(PeakHeard(), 0.5, 0.02);
}

TEST_F(SoundManagerTest, ASoundReadAheadOwnsItsBytesThroughAFailedDecode) {
    SoundPtr sound = Pending();
    sound->Prepare(false);
    EXPECT_TRUE(sound->HasReadAhead());
    // With the file gone, the later decode can only succeed from the bytes already read ahead.
    std::filesystem::remove(GetGamePath("long.wav"));
    m_Device.Shutdown();  // no device: the decode fails and is tried again later
    sound->Prepare(true);
    EXPECT_TRUE(sound->IsPending());
    // The failed decode must keep the bytes, as the retry needs them; they are let go once a
    // decode succeeds.
    EXPECT_TRUE(sound->HasReadAhead());
    ASSERT_TRUE(m_Device.Init());
    sound->Prepare(true);
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_FALSE(sound->HasReadAhead());
    sound->Play(0);
    EXPECT_NEAR(PeakHeard(), 0.5, 0.02);
}

TEST_F(SoundManagerTest, DuckingLowersEverySoundButTheExempt) {
    SoundPtr music = Loaded();
    SoundPtr voice = Loaded();
    voice->SetDucking(true);
    music->Play(0);
    voice->Play(0);
    // The device lowers playing sounds by 400, or 4 dB, while the flag on a sound itself marks it
    // as exempt.
    m_Device.SetDucking(true);
    EXPECT_EQ(LevelOf(*music), -400);
    EXPECT_EQ(LevelOf(*voice), 0);
    voice->Stop();  // the exempt sound leaves: ducking ends
    EXPECT_EQ(m_Device.GetTemporaryOffset(), 0);
    EXPECT_EQ(LevelOf(*music), 0);
}

TEST_F(SoundManagerTest, StopAllEmptiesThePlayingList) {
    // Stopping succeeds even when nothing plays.
    EXPECT_TRUE(Sound_StopAllSounds());
    SoundPtr a = Loaded();
    SoundPtr b = Loaded();
    a->Play(0);
    b->Play(0);
    EXPECT_TRUE(Sound_StopAllSounds());
    EXPECT_EQ(m_Device.GetFirstPlaying(), nullptr);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
}

// The callbacks capture nothing, so they reach the shared record through this function.
std::vector<int>& CallbackOrder() {
    static std::vector<int> order;
    return order;
}

TEST_F(SoundManagerTest, ShutdownRunsTheCallbacksInTheirOrderOnce) {
    EXPECT_EQ(m_Device.AddShutdownCallback([] { CallbackOrder().push_back(1); }), 0u);
    EXPECT_EQ(m_Device.AddShutdownCallback([] { CallbackOrder().push_back(2); }), 1u);
    m_Device.Shutdown();
    // The first shutdown empties the callback list, so a second one adds nothing to the order.
    m_Device.Shutdown();
    EXPECT_EQ(CallbackOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_Device.GetShutdownCallbackCount(), 0u);
    EXPECT_FALSE(m_Device.IsStarted());
}

}  // namespace
