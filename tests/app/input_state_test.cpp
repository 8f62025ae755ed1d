// The mouse side of the input state: buttons (and the quick click that must not be lost), the
// wheel, double clicks, capture and the game cursor's animation.

#include <gtest/gtest.h>

#include "app/input_state.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"

namespace {

constexpr std::uint32_t kLeft = CInputState::kLeft;

}  // namespace

// A release that comes before the press has been seen is held back. OnButtonsSeen marks the end of
// an update and lets the held release through.
TEST(InputState, AClickBetweenTwoUpdatesIsSeenByTheNextOne) {
    CInputState& input = CInputState::Get();
    input.PressButtons(kLeft);
    input.ReleaseButtons(kLeft);
    EXPECT_EQ(input.GetMouseButtons(), kLeft);  // what the next update sees
    input.OnButtonsSeen();
    EXPECT_EQ(input.GetMouseButtons(), 0u);  // and the one after it
}

// The counterpart of the test above: the press has been seen, so nothing needs holding back and
// the release clears the button with no further OnButtonsSeen.
TEST(InputState, AReleaseOfASeenPressAppliesAtOnce) {
    CInputState& input = CInputState::Get();
    input.PressButtons(kLeft);
    input.OnButtonsSeen();
    input.ReleaseButtons(kLeft);
    EXPECT_EQ(input.GetMouseButtons(), 0u);
}

TEST(InputState, AMoveReportingNoButtonsHoldsBackAnUnseenPressToo) {
    CInputState& input = CInputState::Get();
    input.PressButtons(CInputState::kRight);
    // A move event carries its own button state, so zero here amounts to a release of the right
    // button and follows the same rule as ReleaseButtons.
    input.SetMoveButtons(0);
    EXPECT_EQ(input.GetMouseButtons(), CInputState::kRight);
    input.OnButtonsSeen();
    EXPECT_EQ(input.GetMouseButtons(), 0u);
}

TEST(InputState, WheelKeepsTheFractionOfANotch) {
    CInputState& input = CInputState::Get();
    input.AddWheel(1.5f);
    EXPECT_EQ(input.GetWheelNotches(), 1);
    // Getting the notches only looks, taking them removes the whole ones: of 1.5, one is taken and
    // 0.5 stays for the next turn.
    EXPECT_EQ(input.TakeWheelNotches(), 1);
    EXPECT_EQ(input.GetWheelNotches(), 0);
    input.AddWheel(-1.75f);  // toward zero: -1.25 gives -1
    EXPECT_EQ(input.TakeWheelNotches(), -1);
    // The input state is the process's own: the quarter notch left over goes back, so that a turn
    // of the wheel in a later test counts in full.
    input.AddWheel(0.25f);
    EXPECT_EQ(input.TakeWheelNotches(), 0);
}

TEST(InputState, ConsumingADoubleClickClearsItsButtons) {
    CInputState& input = CInputState::Get();
    input.DoubleClickButtons(kLeft);
    // Asking for a button that was not double clicked consumes nothing, so the next call still
    // succeeds. Its mask names two buttons, and one match is enough.
    EXPECT_FALSE(input.ConsumeDoubleClick(CInputState::kRight));
    EXPECT_TRUE(input.ConsumeDoubleClick(kLeft | CInputState::kRight));
    EXPECT_EQ(input.GetMouseButtons(), 0u);
    EXPECT_FALSE(input.ConsumeDoubleClick(kLeft));
}

TEST(InputState, CaptureAddsUpTheMotionSinceItBegan) {
    CInputState& input = CInputState::Get();
    input.SetMousePosition(100, 100);
    input.BeginCapture();
    input.SetMousePosition(110, 95);
    input.SetMousePosition(120, 90);
    IntPoint delta;
    input.GetCaptureDelta(delta);
    // The delta is measured from the position at BeginCapture, (100, 100) to (120, 90), and not
    // from the last move, which was only (10, -5).
    EXPECT_EQ(delta, (IntPoint{20, -10}));
    input.OnMouseOutsideClient();
    EXPECT_FALSE(input.IsCapturing());
}

TEST(InputState, MouseMovedAnswersOncePerChange) {
    CInputState& input = CInputState::Get();
    input.SetMousePosition(5, 6);
    // Asking clears the answer, so two callers in one update would not both see the move.
    EXPECT_TRUE(input.HasMouseMoved());
    EXPECT_FALSE(input.HasMouseMoved());
    input.SetMousePosition(5, 7);
    EXPECT_TRUE(input.HasMouseMoved());
}

TEST(GameCursor, AnimationWrapsWhenLoopingAndStopsAtTheEndOtherwise) {
    // The input state is given a bare pointer to this local sequence, so the test ends by setting
    // a null one before the sequence is destroyed.
    CSequence sequence;
    for (int i = 0; i < 4; ++i) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(2, 2, 32);
        sequence.AppendFrame(std::move(frame));
    }
    // Flags and blit type are passed back as they were; only the rate changes, to 10 frames a
    // second.
    sequence.SetBuildRecord(sequence.GetFlags(), sequence.GetBlitTypeIndex(), 10.0f);
    CInputState& input = CInputState::Get();

    struct Case {
        bool loops, reversed;
        float expected;
    };
    // In 0.45 seconds the animation runs 4.5 frames, past the end of four. Looping wraps to the
    // starting frame, 0 forwards or 3 reversed; otherwise it stops on the last one shown, 3
    // forwards or 0 reversed.
    const Case cases[] = {
        {true, false, 0.0f}, {false, false, 3.0f}, {true, true, 3.0f}, {false, true, 0.0f}};
    for (const Case& c : cases) {
        (void)input.SetCursorSequence(&sequence, c.loops, c.reversed, false);
        input.RestartCursorAnimation();
        input.AdvanceCursorAnimation(0.45f);
        EXPECT_FLOAT_EQ(input.GetCursorFramePosition(), c.expected) << c.loops << c.reversed;
        EXPECT_TRUE(input.IsCursorFinished());
    }
    (void)input.SetCursorSequence(&sequence, true, false, false);
    input.RestartCursorAnimation();
    input.AdvanceCursorAnimation(0.25f);
    // 0.25 seconds at 10 frames a second is position 2.5, which shows frame 2.
    EXPECT_EQ(input.GetCursorFrame(), sequence.GetFrame(2));
    (void)input.SetCursorSequence(nullptr, true, false, false);
}
