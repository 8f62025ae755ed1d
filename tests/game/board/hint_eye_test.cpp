/*
 * Drives the hint eye through its power-up phases by feeding it small time steps and checking the
 * distances, timers and frame it reports. The phase timers live with the board, not in the eye:
 * the static start call writes them, the eye's updates advance them, and the tests read them back
 * or write them directly to begin in the middle of a phase. The eye turns the phase into a
 * strength between 0 and 1, which scales the hint distances from 45 to 90 and opens the drawn eye.
 * Because starting and updating meet only in those timers, a start shows in the distances after
 * the next update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/hint_eye.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

// Counts its runs.
class CTestHintEyeStatement : public CStatement {
    // The count is static because the eye takes ownership of the statements and the tests keep no
    // pointer to them. It outlives each test, so a test that reads it must set it to zero first.
    PARVEL_CLASS(CTestHintEyeStatement, CStatement);

public:
    void Execute(ScriptContext& context) override {
        ++s_Runs;
        Finish(context);
    }
    static inline int s_Runs = 0;
};

PARVEL_REGISTER(CTestHintEyeStatement, 1.0f) {}

namespace {

using State = HintEyeTimers::State;
constexpr float kStep = 1.0f / 64;  // exact in binary, so phase ends fall on steps

// The board is declared before the eye, so the eye is destroyed first and the board it works on is
// still there.
class HintEyeTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::UsePropPlugins();
        eye.ResetToDefaults();
    }
    // Screens pushed by a test stay on the global stack until it is cleared, and would otherwise
    // be found by the next test.
    void TearDown() override { GetPlayfieldStack().Clear(); }

    State StateNow() { return board.ReadHintEyeTimers().state; }
    // The sum of steps has no rounding error for the times used here, so Run(0.125f) makes exactly
    // eight updates.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep)
            eye.Update(kStep);
    }
    // Clear frames, or opaque ones that a blit draws and marks.
    static ListIndex AddSequence(const char* name, std::uint32_t frames, bool opaque = false) {
        // The library outlives a single test, so a name already present is reused and the other
        // two arguments are then ignored. Sequences that differ in length or opacity need
        // different names.
        int index = GetSequenceLibrary().Find(name);
        if (index >= 0)
            return static_cast<ListIndex>(index);
        auto sequence = std::make_unique<CSequence>();
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(4, 4, 32);
            if (opaque)
                frame->Fill(ColorValue(200, 100, 50, 255));
            sequence->AppendFrame(std::move(frame));
        }
        return static_cast<ListIndex>(
            GetSequenceLibrary().AddLoadedItem(std::move(sequence), name));
    }

    fixtures::TestBoard board;
    CPropParvelShapeHintEye eye;
};

TEST_F(HintEyeTest, RampsUpStaysFullWithTicksAndDecays) {
    CTestHintEyeStatement::s_Runs = 0;
    // Both statements share one counter: it reaches 1 when the full phase ends and 2 when the
    // decay ends.
    eye.SetStatements(std::make_unique<CTestHintEyeStatement>(),
                      std::make_unique<CTestHintEyeStatement>());

    eye.Update(kStep);
    EXPECT_EQ(eye.GetCurrentMaxDistance(), 45.0f);
    EXPECT_EQ(eye.GetCurrentMaxTrashHintDistance(), 125.0f);
    EXPECT_EQ(eye.GetCurrentDistancePerAngleDifference(), 0.25f);

    CPropParvelShapeHintEye::StartHintPowerUp(0.25f, 20, 3);
    EXPECT_EQ(StateNow(), State::kRampUp);
    Run(0.125f);
    // The distance is worked out before the timer moves on, so it lags one step behind. After
    // eight steps it shows seven: 45 + 45 * 0.109375 / 0.25 = 64.69.
    EXPECT_NEAR(eye.GetCurrentMaxDistance(), 45.0f + 45.0f * (0.125f - kStep) / 0.25f, 0.01f);
    Run(0.125f);
    EXPECT_EQ(StateNow(), State::kFull);
    // One tick for each second of the full phase, which lasts 20 seconds here.
    EXPECT_EQ(eye.GetTickCount(), 20u);
    Run(10);
    EXPECT_EQ(eye.GetCurrentMaxDistance(), 90.0f);
    EXPECT_EQ(eye.GetCurrentMaxTrashHintDistance(), 250.0f);
    EXPECT_EQ(eye.GetCurrentDistancePerAngleDifference(), 0.5f);
    // Ten seconds left: the first ten ticks are lit.
    std::uint32_t lit = 0;
    for (std::uint32_t i = 0; i < eye.GetTickCount(); ++i)
        lit += eye.IsTickLit(i) ? 1 : 0;
    EXPECT_EQ(lit, 10u);
    EXPECT_TRUE(eye.IsTickLit(9));
    EXPECT_FALSE(eye.IsTickLit(10));
    EXPECT_EQ(CTestHintEyeStatement::s_Runs, 0);
    Run(10);
    EXPECT_EQ(StateNow(), State::kDecay);
    EXPECT_EQ(CTestHintEyeStatement::s_Runs, 1);
    Run(1.5f);
    // Half of the three second decay is left, so the distance is 45 + 45 / 2. The tolerance covers
    // the one step lag, about 0.23.
    EXPECT_NEAR(eye.GetCurrentMaxDistance(), 67.5f, 0.5f);
    Run(1.5f);
    EXPECT_EQ(StateNow(), State::kNoPowerUp);
    EXPECT_EQ(CTestHintEyeStatement::s_Runs, 2);
    // The last step of the decay still showed a little strength; one more update is needed to show
    // the resting distance.
    eye.Update(kStep);
    EXPECT_EQ(eye.GetCurrentMaxDistance(), 45.0f);
}

TEST_F(HintEyeTest, AStartDuringTheDecayRampsBackFromTheStrengthReached) {
    // Half of the decay left: the ramp resumes half done.
    board.WriteHintEyeTimers({State::kDecay, 1.5f, 0.25f, 20, 3, 1});
    CPropParvelShapeHintEye::StartHintPowerUp(0.25f, 20, 3);
    HintEyeTimers timers = board.ReadHintEyeTimers();
    EXPECT_EQ(timers.state, State::kRampUp);
    // The timer counts down, so resuming at strength 0.5 leaves (1 - 0.5) * 0.25 = 0.125 seconds
    // of the ramp.
    EXPECT_FLOAT_EQ(timers.timeRemaining, 0.125f);
    // An update of zero seconds recomputes the distances from the timers without moving them.
    eye.Update(0);
    EXPECT_FLOAT_EQ(eye.GetCurrentMaxDistance(), 67.5f);

    // A sixth of it left: the strength goes on from a sixth, not from five sixths.
    board.WriteHintEyeTimers({State::kDecay, 0.5f, 0.25f, 20, 3, 1});
    // 0.5 of 3 seconds is strength 1/6, which gives a distance of 52.5. Carrying over the elapsed
    // part of the decay instead would give 82.5, a visible jump.
    CPropParvelShapeHintEye::StartHintPowerUp(0.25f, 20, 3);
    eye.Update(0);
    EXPECT_NEAR(eye.GetCurrentMaxDistance(), 45.0f + 45.0f / 6, 0.01f);

    // A start while full begins the full phase again; one while ramping restarts the ramp.
    board.WriteHintEyeTimers({State::kFull, 2, 0.25f, 20, 3, 1});
    CPropParvelShapeHintEye::StartHintPowerUp(0.5f, 15, 3);
    timers = board.ReadHintEyeTimers();
    EXPECT_EQ(timers.state, State::kFull);
    EXPECT_EQ(timers.timeRemaining, 15.0f);
    // Only the remaining time is renewed here; the stored length of the full phase keeps its 20
    // seconds.
    EXPECT_EQ(timers.fullHintTime, 20.0f);
    board.WriteHintEyeTimers({State::kRampUp, 0.1f, 0.25f, 20, 3, 1});
    CPropParvelShapeHintEye::StartHintPowerUp(0.5f, 15, 2);
    timers = board.ReadHintEyeTimers();
    // Unlike a start from the decay, this one keeps nothing of the progress made: the whole new
    // ramp time is left, and all three lengths are replaced.
    EXPECT_EQ(timers.timeRemaining, 0.5f);
    EXPECT_EQ(timers.rampUpTime, 0.5f);
    EXPECT_EQ(timers.fullHintTime, 15.0f);
    EXPECT_EQ(timers.decayTime, 2.0f);
}

TEST_F(HintEyeTest, AForcedLevelSetsTheLeastStrength) {
    const std::pair<float, float> cases[] = {{1.0f, 90.0f}, {0.5f, 67.5f}, {0, 45.0f}};
    for (auto [forced, distance] : cases) {
        // No power-up runs, so the forced level alone decides: 0.5 gives 45 + 0.5 * 45 = 67.5.
        board.forcedShapeHintLevel = forced;
        eye.Update(kStep);
        EXPECT_FLOAT_EQ(eye.GetCurrentMaxDistance(), distance) << forced;
    }
}

TEST_F(HintEyeTest, PausesWithoutALevelAndDuringGlyphTransitions) {
    CPropParvelShapeHintEye::StartHintPowerUp(0.25f, 20, 3);
    // Each pass has only one reason to pause: first a transition with a level present, then no
    // level without a transition.
    for (bool transition : {true, false}) {
        board.glyphTransition = transition;
        board.hasLevel = transition;
        // One second is four times the ramp, so a timer that was not paused would have left this
        // phase.
        Run(1);
        EXPECT_EQ(StateNow(), State::kRampUp);
        EXPECT_EQ(board.ReadHintEyeTimers().timeRemaining, 0.25f);
    }
}

TEST_F(HintEyeTest, TheEyeOpensWithTheStrengthAndPulsesWhileActive) {
    eye.SetSequences(AddSequence("Hint Eye Tests/Eye", 10), 0, 0);
    eye.Update(kStep);
    EXPECT_EQ(eye.GetEyeFrameIndex(), 4);  // the least open frame
    board.forcedShapeHintLevel = 1;
    eye.Update(kStep);
    EXPECT_EQ(eye.GetEyeFrameIndex(), 9);
    // A least frame past the last opens the whole sequence from frame 0.
    board.tuning.shapeHint.minimumEyeFrameIndex = 20;
    board.forcedShapeHintLevel = 0;
    eye.Update(kStep);
    EXPECT_EQ(eye.GetEyeFrameIndex(), 0);

    // While a hint shows the eye pulses from the moment it was switched on.
    EXPECT_EQ(board.ReadHintEyeTimers().pulseRatio, 1.0f);
    eye.SetActive(true);
    eye.Update(0.2f);
    // The pulse turns 7.5 radians a second, so 0.2 seconds reach 1.5. The ratio stays between 0.3
    // and 1; here it is about 0.35.
    EXPECT_NEAR(board.ReadHintEyeTimers().pulseRatio, std::fabs(std::cos(1.5f)) * 0.7f + 0.3f,
                0.01f);
    // Switching on an eye that is already active must not restart the pulse: the angle goes on to
    // 3.0.
    eye.SetActive(true);
    eye.Update(0.2f);
    EXPECT_NEAR(board.ReadHintEyeTimers().pulseRatio, std::fabs(std::cos(3.0f)) * 0.7f + 0.3f,
                0.01f);
    // Going through inactive does restart it, so the same 0.2 seconds give the first value again.
    eye.SetActive(false);
    eye.SetActive(true);
    eye.Update(0.2f);
    EXPECT_NEAR(board.ReadHintEyeTimers().pulseRatio, std::fabs(std::cos(1.5f)) * 0.7f + 0.3f,
                0.01f);
}

// Its area is drawn again whenever what it shows changes, and only then: not on every update
// while it pulses, when its frame steps only now and then.
TEST_F(HintEyeTest, MarksItsAreaOnlyWhenWhatItShowsChanges) {
    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    eye.SetSequences(AddSequence("Hint Eye Tests/Opaque Eye", 10, true), 0, 0);
    eye.SetCurrentPosition({100.5f, 100.5f});
    // The marks are cleared before the update, so what is found afterwards comes from this update
    // alone.
    const auto markedBy = [&](float seconds) {
        frame.ClearOwnDirty();
        eye.Update(seconds);
        return frame.HasDirty(CDirtyRectFrame::kOwnGrid);
    };
    EXPECT_TRUE(markedBy(kStep));  // never drawn before
    EXPECT_FALSE(markedBy(kStep));
    board.forcedShapeHintLevel = 1;  // opens the eye
    EXPECT_TRUE(markedBy(kStep));
    EXPECT_FALSE(markedBy(kStep));
    eye.SetCurrentPosition({140.5f, 100.5f});
    EXPECT_TRUE(markedBy(kStep));

    eye.SetActive(true);
    int steps = 0, marks = 0;
    // Sixty steps are about 0.94 seconds, or 7 radians of the pulse, enough for the ratio to fall
    // and rise more than once.
    for (int update = 0; update < 60; ++update) {
        const std::int32_t before = eye.GetEyeFrameIndex();
        const bool marked = markedBy(kStep);
        const bool stepped = eye.GetEyeFrameIndex() != before;
        EXPECT_EQ(marked, stepped) << update;
        steps += stepped;
        marks += marked;
    }
    // Without a single step the comparison above would hold for an eye that never changes.
    EXPECT_GT(steps, 0);
    EXPECT_LT(marks, 60);
}

TEST_F(HintEyeTest, TheStatementStartsThePowerUpOnlyWhereAnEyeIs) {
    CStatementGiveShapeHintingPowerup give;
    ScriptContext context;
    fixtures::PushPlayScreen();
    give.Execute(context);
    // The fixture's own eye is not on the screen, so it does not count and no power-up starts.
    EXPECT_EQ(StateNow(), State::kNoPowerUp);
    fixtures::PushPlayScreen("Set Piece=CPropParvelShapeHintEye\n{\nName=Eye\n}\n");
    board.tuning.shapeHint.timeToRampUp = 0.75f;
    give.Execute(context);
    EXPECT_EQ(StateNow(), State::kRampUp);
    // The statement takes the ramp time from the board's tuning when it runs. No update follows,
    // so all of it is still left.
    EXPECT_EQ(board.ReadHintEyeTimers().timeRemaining, 0.75f);
}

}  // namespace
