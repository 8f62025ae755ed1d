/*
 * Checks how a sequence player turns elapsed time into a frame position, and how props drive such
 * a player. The first group of tests advances a bare player by quarter frames and watches
 * position, passes, flags and the shown frame. The second group puts a prop in a layout and works
 * through the prop-level functions, with Update advancing the player and the prop counting
 * reported ends. Both use four-frame sequences at 15 frames per second, so the same step counts
 * apply to each.
 */
#include "props/plugins/sequence_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_layout.h"
#include "props/plugins/prop_plugins.h"
#include "props/prop.h"
#include "support/frames/frame_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

// At 15 frames per second, 1/60 of a second moves the position by 15/60 = 0.25 frames, so update n
// from a fresh start stands at n/4.
constexpr float kQuarterFrameAt15 = 1.0f / 60.0f;

class SequencePlayerTest : public fixtures::FrameTest {
protected:
    // A sequence of that many 1 x 1 frames at the rate.
    static std::unique_ptr<CSequence> MakeSequence(uint32_t frames, float framesPerSecond) {
        auto sequence = std::make_unique<CSequence>();
        // Flags and blit type are passed back as they were, so this changes just the frame rate.
        sequence->SetBuildRecord(sequence->GetFlags(), sequence->GetBlitTypeIndex(),
                                 framesPerSecond);
        for (uint32_t i = 0; i < frames; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(1, 1, 32);
            sequence->AppendFrame(std::move(frame));
        }
        return sequence;
    }

    // The numbers (from 1) of the updates among `updates` that ended the last pass.
    static std::vector<int> FinishingUpdates(CSequencePlayer& player, int updates, float dt) {
        std::vector<int> finished;
        for (int i = 1; i <= updates; ++i)
            if (player.Advance(dt))
                finished.push_back(i);
        return finished;
    }
};

TEST_F(SequencePlayerTest, OnePassEndsOnTheFourteenthQuarterFrameAndSitsOnTheLastFrame) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    player.PlaySequence(sequence.get(), 2, 1, 0);

    // Thirteen updates reach 3.25. The fourteenth reaches 3.5, half a frame short of the full
    // length of 4, and that is where a pass ends.
    for (int i = 1; i < 14; ++i)
        ASSERT_FALSE(player.Advance(kQuarterFrameAt15)) << "update " << i;
    EXPECT_EQ(player.GetCurrentFrame(), sequence->GetFrame(3));
    EXPECT_TRUE(player.Advance(kQuarterFrameAt15));
    // The position is set back from 3.5 to the start of the last frame, 3.0, so the shown frame
    // does not change at the end.
    EXPECT_FLOAT_EQ(player.GetPosition(), 3.0f);
    EXPECT_EQ(player.GetCurrentFrame(), sequence->GetFrame(3));
    // Staying at the end reports it again whenever the position reaches 3.5 again.
    EXPECT_EQ(FinishingUpdates(player, 6, kQuarterFrameAt15), (std::vector<int>{2, 4, 6}));
}

// An endless play never reports an end from Advance; it only counts passes. Each update that lands
// at 3.5 or beyond adds one, so with quarter-frame steps a single run through the frames adds
// three, at 3.5, 3.75 and 4.0. The position returns to 0 only at the full length of 4.
TEST_F(SequencePlayerTest, EndlessPlayCountsAPassPerOverrunAndWrapsAtTheFullLength) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    player.PlaySequence(sequence.get(), 0, CSequencePlayer::kEndless, 0);
    for (int i = 0; i < 13; ++i)
        ASSERT_FALSE(player.Advance(kQuarterFrameAt15));

    struct Step {
        float position;
        uint32_t passes;
    };
    // The updates that reach 3.5, 3.75 and 4.0.
    const Step expected[] = {{3.5f, 1}, {3.75f, 2}, {0.0f, 3}, {0.25f, 3}};
    for (const Step& step : expected) {
        EXPECT_FALSE(player.Advance(kQuarterFrameAt15));
        // The step is not exact in binary, so the positions are compared with a small tolerance.
        EXPECT_NEAR(player.GetPosition(), step.position, 1e-5f);
        EXPECT_EQ(player.GetPasses(), step.passes);
    }
    EXPECT_EQ(player.GetCurrentFrame(), sequence->GetFrame(0));
}

TEST_F(SequencePlayerTest, StopFreezesAndDropsFlagsChangeOfTheSameIndexResumesInPlace) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    player.PlaySequence(sequence.get(), 5, CSequencePlayer::kEndless,
                        CSequencePlayer::kBackwards | CSequencePlayer::kMirrorX);
    // Five quarter frames put the position at 1.25, away from both ends, so that a restart would
    // be noticed.
    for (int i = 0; i < 5; ++i)
        (void)player.Advance(kQuarterFrameAt15);
    const float position = player.GetPosition();

    player.Stop();
    // Equality rather than a bit test: stopping leaves kStopped alone and drops the backwards and
    // mirror flags.
    EXPECT_EQ(player.GetFlags(), CSequencePlayer::kStopped);
    EXPECT_FALSE(player.Advance(kQuarterFrameAt15));
    EXPECT_EQ(player.GetPosition(), position);

    // The index is the one already set, so the player resumes where it stood. The flags given here
    // are not taken over: kBackwards is passed, yet the flags end at 0.
    player.Change(5, 1, CSequencePlayer::kBackwards);
    EXPECT_EQ(player.GetFlags(), 0u);
    EXPECT_EQ(player.GetPosition(), position);
    EXPECT_EQ(player.GetSequence(), sequence.get());
    (void)player.Advance(kQuarterFrameAt15);
    EXPECT_GT(player.GetPosition(), position);
}

TEST_F(SequencePlayerTest, ClearKeepsTheIndexSoThatChangingToItStaysWithoutASequence) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    player.PlaySequence(sequence.get(), 3, 1, 0);
    EXPECT_TRUE(player.IsPlaying(3));
    player.Clear();
    EXPECT_FALSE(player.IsPlaying(3));
    // The index still reads 3 after Clear, so Change sees the same index and does not fetch a
    // sequence. Code that wants the sequence back after Clear cannot rely on Change with the old
    // index.
    player.Change(3, 1, 0);
    EXPECT_EQ(player.GetSequence(), nullptr);
    EXPECT_EQ(player.GetSequenceIndex(), 3u);
    EXPECT_EQ(player.GetCurrentFrame(), nullptr);
    EXPECT_EQ(player.GetFrame(0), nullptr);
    // Without a sequence there is nothing to finish, so even a full second reports no end.
    EXPECT_FALSE(player.Advance(1.0f));
}

TEST_F(SequencePlayerTest, BackwardsCountsTheShownFrameFromTheEnd) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    player.PlaySequence(sequence.get(), 0, CSequencePlayer::kEndless, CSequencePlayer::kBackwards);
    // At position 0 a backwards play shows the last frame, 3. At 3.9 the whole part is 3, and
    // counting that from the end gives 3 - 3 = 0.
    EXPECT_EQ(player.GetCurrentFrameIndex(), 3u);
    // 3.9 frames in: the first frame.
    (void)player.Advance(3.9f / 15.0f);
    EXPECT_EQ(player.GetCurrentFrameIndex(), 0u);
}

TEST_F(SequencePlayerTest, ARandomStartPicksAWholeFrameWithinTheSequence) {
    auto sequence = MakeSequence(4, 15);
    CSequencePlayer player;
    // The start is random, so it is tried twenty times; every start must be one of 0, 1, 2 or 3.
    for (int i = 0; i < 20; ++i) {
        player.PlaySequence(sequence.get(), 0, 1, CSequencePlayer::kRandomStart);
        EXPECT_EQ(player.GetPosition(), std::floor(player.GetPosition()));
        EXPECT_LT(player.GetPosition(), 4.0f);
    }
    // With no sequence there is no frame count to choose from, and the start falls back to 0.
    player.PlaySequence(nullptr, 0, 1, CSequencePlayer::kRandomStart);
    EXPECT_EQ(player.GetPosition(), 0.0f);
}

TEST_F(SequencePlayerTest, ASequenceWithoutFramesNeverLeavesTheStart) {
    auto sequence = MakeSequence(0, 15);
    CSequencePlayer endless;
    endless.PlaySequence(sequence.get(), 0, CSequencePlayer::kEndless, 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(endless.Advance(kQuarterFrameAt15));
        EXPECT_EQ(endless.GetPosition(), 0.0f);
    }
    CSequencePlayer once;
    once.PlaySequence(sequence.get(), 0, 1, 0);
    // A single pass over no frames ends on the very first update, while the endless player above
    // never reports an end.
    EXPECT_TRUE(once.Advance(kQuarterFrameAt15));
    EXPECT_EQ(once.GetPosition(), 0.0f);
    EXPECT_EQ(once.GetCurrentFrame(), nullptr);
}

TEST_F(SequencePlayerTest, AngleIsKeptInDegrees) {
    CSequencePlayer player;
    // Radians go in and degrees come out: 3.1416 becomes about 180.
    player.SetAngleRadians(3.1416f);
    EXPECT_NEAR(player.GetAngle(), 180.0f, 0.01f);
}

}  // namespace

// A prop that counts the ends its sequence player reports.
class CTestSequenceProp : public CProp {
    PARVEL_CLASS(CTestSequenceProp, CProp);

public:
    // Calls with false are let through without counting, so finishes rises only for a real end.
    void OnSequenceFinished(bool finished) override { finishes += finished ? 1 : 0; }
    int finishes = 0;
};

// Registration lets the layout text in the fixture below create this class by its name.
PARVEL_REGISTER(CTestSequenceProp, 1.0f) {}

namespace {

class PropSequencePlayerTest : public SequencePlayerTest {
protected:
    void SetUp() override {
        RegisterPropPlugins();
        // The library outlives a single test, so the sequence is added only when an earlier test
        // has not done so already.
        if (GetSequenceLibrary().Find(kFourFrames) < 0) {
            ASSERT_GE(GetSequenceLibrary().AddLoadedItem(MakeSequence(4, 15), kFourFrames), 0);
        }
        m_Layout = fixtures::ReadAsLayout(
            "CPlayfieldLayout\n{\nName=Players\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\n"
            "Name=Game\nSet Pieces=Array\n{\nSet Piece=CTestSequenceProp\n{\nName=Spinner\n"
            "Initial Position=10,20\n}\n}\n}\n}\n}\n");
        ASSERT_NE(m_Layout, nullptr);
        // The layout owns the prop. This pointer is valid only as long as m_Layout lives.
        m_Prop = static_cast<CTestSequenceProp*>(m_Layout->FindPropByName("Spinner"));
        ASSERT_NE(m_Prop, nullptr);
    }

    static constexpr const char* kFourFrames = "Player Tests/Four Frames";
    std::unique_ptr<CPlayfieldLayout> m_Layout;
    CTestSequenceProp* m_Prop = nullptr;
};

TEST_F(PropSequencePlayerTest, APropUpdateDrivesItsPlayerToTheEndOnTheFourteenthStep) {
    // Looking for a player does not create one; the first play call does.
    EXPECT_EQ(FindPropSequencePlayer(*m_Prop), nullptr);
    PlayPropSequenceByName(*m_Prop, kFourFrames, 1, 0);
    ASSERT_NE(FindPropSequencePlayer(*m_Prop), nullptr);
    const uint32_t index = static_cast<uint32_t>(GetSequenceLibrary().Find(kFourFrames));
    EXPECT_TRUE(IsPropSequencePlaying(*m_Prop, index));

    for (int i = 0; i < 13; ++i)
        m_Prop->Update(kQuarterFrameAt15);
    // Thirteen quarter-frame updates stop at 3.25, so the end must come with the next one, as for
    // a bare player.
    EXPECT_EQ(m_Prop->finishes, 0);
    m_Prop->Update(kQuarterFrameAt15);
    EXPECT_EQ(m_Prop->finishes, 1);
    EXPECT_EQ(GetPropSequenceCurrentFrame(*m_Prop), GetPropSequenceFrame(*m_Prop, 3));
}

TEST_F(PropSequencePlayerTest, AnUnknownNamePlaysTheFirstSequenceAndChangeKeepsTheRunningOne) {
    PlayPropSequenceByName(*m_Prop, "No Such Sequence", CSequencePlayer::kEndless, 0);
    // A name the library does not know falls back to index 0 instead of leaving the prop without a
    // sequence.
    EXPECT_TRUE(IsPropSequencePlaying(*m_Prop, 0));

    const uint32_t index = static_cast<uint32_t>(GetSequenceLibrary().Find(kFourFrames));
    ChangePropSequence(*m_Prop, index, CSequencePlayer::kEndless, 0);
    // At 15 frames per second, 2/15 of a second advances the position by two frames, so a restart
    // at 0 would show.
    m_Prop->Update(2.0f / 15.0f);
    const float position = GetPropSequencePlayer(*m_Prop).GetPosition();
    StopPropSequence(*m_Prop);
    // The name leads to the index already playing, so the stopped player resumes in place and its
    // flags return to 0.
    ChangePropSequenceByName(*m_Prop, kFourFrames, CSequencePlayer::kEndless, 0);
    EXPECT_EQ(GetPropSequencePlayer(*m_Prop).GetPosition(), position);
    EXPECT_EQ(GetPropSequencePlayer(*m_Prop).GetFlags(), 0u);

    ClearPropSequence(*m_Prop);
    EXPECT_EQ(GetPropSequenceCurrentFrame(*m_Prop), nullptr);
    // Colour, flags and angle can still be set on a cleared player; they do not depend on a
    // sequence being there.
    const ColorValue red(255, 0, 0, 128);
    EXPECT_EQ(SetPropSequenceColor(*m_Prop, red).GetAlpha(), 128);
    SetPropSequenceFlags(*m_Prop, CSequencePlayer::kMirrorY);
    EXPECT_EQ(GetPropSequencePlayer(*m_Prop).GetFlags(), CSequencePlayer::kMirrorY);
    SetPropSequenceAngle(*m_Prop, 3.1416f / 2);
    EXPECT_NEAR(GetPropSequencePlayer(*m_Prop).GetAngle(), 90.0f, 0.01f);
}

}  // namespace
