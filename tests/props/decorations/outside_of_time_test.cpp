/*
 * Checks a prop that fades at its own rate and keeps its own time while the playfield is slowed
 * down. The tests start from a prop reset to its defaults and call its Update and clock methods
 * directly, with no layout or stack around it. The slow-down is read from script text and becomes
 * the current speed change, which is shared state, so it is dropped again after each test. The
 * last test adds a screen and a real frame to see which updates mark the prop's place dirty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "pixels/color_value.h"
#include "props/decorations/outside_of_time_sequence.h"
#include "props/timing/speed_change.h"
#include "script/statement.h"
#include "support/props/prop_fixtures.h"

namespace {

class OutsideOfTimeTest : public testing::Test {
protected:
    void SetUp() override { m_Prop.ResetToDefaults(); }
    void TearDown() override { SetCurrentSpeedChange(nullptr); }

    // A long slow-down: everything at half speed, exempt objects at twice the real speed.
    static const CSpeedChange& StartSlowDown() {
        std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
            "CStatementSetCurrentSpeedChange\n{\nSpeed Change=CSpeedChange\n{\nMoving Objects "
            "Exempt=1\n"
            "Check Point List=Array\n{\nCheck Point=CSpeedChangeCheckPoint\n{\n"
            "Time in CheckPoint=1000\nGeneral Multiplier=0.5\nExempt Multiplier=2\n}\n}\n}\n}\n");
        // Executing the statement makes its speed change the current one, and the tiny advance
        // moves it 0.001 into a check point at 1000 so that its multipliers can be read. The
        // returned reference is to that current object, so it must not be used once TearDown has
        // cleared it.
        CStatement::ExecuteImmediately(static_cast<CStatement*>(read.get()), nullptr, 0);
        (void)AdvanceCurrentSpeedChange(0.001f);
        return *GetCurrentSpeedChange();
    }

    CPropOutsideOfTimeFrameSequence m_Prop;
};

// The rate is alpha per second: 2.0 over 0.25 s takes off 0.5, so the alpha runs 1, 0.5, 0. The
// third update must stay at the target instead of going on to -0.5.
TEST_F(OutsideOfTimeTest, FadesTowardItsTargetAtItsRate) {
    m_Prop.SetFade(0, 2.0f);
    m_Prop.Update(0.25f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0.5f);
    m_Prop.Update(0.25f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0);
    m_Prop.Update(0.25f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0);

    m_Prop.SetFade(1, 0);
    m_Prop.Update(1.0f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0) << "a rate of 0 freezes the alpha";
}

TEST_F(OutsideOfTimeTest, ItsClockUndoesOrReplacesTheSlowDown) {
    EXPECT_FLOAT_EQ(m_Prop.ClockDt(0.1f), 0.1f) << "no speed change: the step as it is";
    const CSpeedChange& change = StartSlowDown();
    const float general = change.GetGeneralMultiplier();
    // The multiplier need not be exactly 0.5, so the expectations below are built from the value
    // read here.
    ASSERT_NEAR(general, 0.5f, 1e-3f);

    // The playfield's step is the real one times the general multiplier.
    const float real = 0.1f;
    // A real step of 0.1 reaches the prop as about 0.05. The clock a reset prop starts with
    // divides by the general multiplier and gets 0.1 back; the other one multiplies the slowed
    // step by the exempt multiplier instead.
    EXPECT_FLOAT_EQ(m_Prop.ClockDt(real * general), real);
    m_Prop.SetClock(OutsideOfTimeClock::kBrellTime);
    EXPECT_FLOAT_EQ(m_Prop.ClockDt(real * general), real * general * change.GetExemptMultiplier());

    // Particles of exempt moving objects: real time under the game clock, the step as it is
    // under the other.
    EXPECT_FLOAT_EQ(m_Prop.ParticleDt(0.1f), 0.1f);
    m_Prop.SetClock(OutsideOfTimeClock::kGameTime);
    // Dividing by the product of both multipliers, here about 0.5 * 2, turns an exempt object's
    // step back into real time.
    EXPECT_FLOAT_EQ(m_Prop.ParticleDt(0.1f), 0.1f / (general * change.GetExemptMultiplier()));
}

TEST_F(OutsideOfTimeTest, TheFadeStatementActsOnlyOnItsOwnKind) {
    CStatementFadeThisOutsideOfTimeProp statement;
    statement.ResetToDefaults();
    statement.SetFade(0.25f, 1.0f);
    CTestLogProp other;
    // On a prop of another kind there is nothing to fade, yet the statement must still count as
    // finished.
    CStatement::ExecuteImmediately(&statement, &other, 0);
    EXPECT_TRUE(statement.IsFinished());

    CStatement::ExecuteImmediately(&statement, &m_Prop, 0);
    // From 1 the alpha falls to 0.5, then stops at the target 0.25 although the rate would carry
    // it to 0.
    m_Prop.Update(0.5f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0.5f);
    m_Prop.Update(0.5f);
    EXPECT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0.25f);
}

// A still frame fading out: the screen must redraw its place at every step of the fade, and not
// once the fade is done; and fading in again from wholly clear, at its first step too.
TEST_F(OutsideOfTimeTest, AFadeMarksItsPlaceToBeDrawnAgain) {
    const char* name = "Outside Of Time Tests/Still";
    // The library outlives the test, so the sequence is added only when it is not there yet.
    if (GetSequenceLibrary().Find(name) < 0) {
        auto sequence = std::make_unique<CSequence>();
        sequence->ResetToDefaults();
        auto frame = std::make_unique<CFrame>();
        frame->Create(4, 4, 32);
        frame->FillRectLTRB(0, 0, 4, 4, ColorValue(255, 0, 0));
        sequence->AppendFrame(std::move(frame));
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name), 0);
    }
    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    m_Prop.SetFrameSequence(static_cast<ListIndex>(GetSequenceLibrary().Find(name)));
    m_Prop.SetPositionInt({100, 100});
    m_Prop.SetFade(0, 2.0f);
    // The alpha goes from 1 to 0.5, then from 0.5 to 0. The second step ends wholly clear but must
    // still mark the place, because the half-faded picture has to be wiped. Clearing the marks
    // first ties what is seen to this one update.
    for (int step = 0; step < 2; ++step) {
        frame.ClearOwnDirty();
        m_Prop.Update(0.25f);
        EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kOwnGrid)) << step;
    }
    frame.ClearOwnDirty();
    m_Prop.Update(0.25f);
    EXPECT_FALSE(frame.HasDirty(CDirtyRectFrame::kOwnGrid));
    ASSERT_FLOAT_EQ(m_Prop.GetCurrentAlpha(), 0);
    m_Prop.SetFade(1, 2.0f);
    // The alpha is still 0 when this update begins, so a visibility check made before the fade
    // step would miss the change to 0.5.
    m_Prop.Update(0.25f);
    EXPECT_TRUE(frame.HasDirty(CDirtyRectFrame::kOwnGrid)) << "fading in from clear";
}

}  // namespace
