/*
 * Drives a number edit, which joins a text edit with an up and a down button, through keys, wheel,
 * typing and a right drag. The handlers are called directly, with no screen update in between.
 * Results show up in three places: the value, the runs of the attached command and the Changed
 * notifications collected by the root window.
 */
#include "app/gui/number_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/gui/button.h"
#include "app/gui/text_edit.h"
#include "support/app/gui/control_fixture.h"

namespace {

constexpr std::uint32_t kUp = 6;
constexpr std::uint32_t kDown = 10;

class NumberEditTest : public fixtures::ControlTest {
protected:
    // Building and adding the edit may already notify the root, so its list is cleared last and
    // the counts in a test start at zero. The command counts into m_Runs, which edits made in the
    // same test share.
    CJNumberEdit& MakeEdit(const char* value) {
        auto* edit = new CJNumberEdit(m_Root.get(), value, "19999");
        m_Root->AddChild(edit);
        edit->SetAction(std::make_unique<CJMethodCommand>([this] { ++m_Runs; }));
        m_Root->commands.clear();
        return *edit;
    }
    int m_Runs = 0;
};

TEST_F(NumberEditTest, ArrowsSitRightOfTheEditOneAboveTheOther) {
    CJNumberEdit& edit = MakeEdit("1");
    const IRect& text = edit.GetEdit()->GetScreenRect();
    const IRect& up = edit.GetUpButton()->GetScreenRect();
    const IRect& down = edit.GetDownButton()->GetScreenRect();
    EXPECT_EQ(up.left, text.right);
    EXPECT_EQ(up.top, text.top);
    EXPECT_EQ(down.left, up.left);
    EXPECT_EQ(down.top, up.bottom);
    // Integer arithmetic: a height of 21 gives 63 / 4 = 15.
    EXPECT_EQ(up.Width(), 3 * edit.GetEdit()->GetHeight() / 4);
    // The outlined window holds just those three, with no empty strip below or beside them.
    const IRect& whole = edit.GetScreenRect();
    EXPECT_EQ(whole.right, up.right);
    EXPECT_EQ(whole.bottom, std::max(text.bottom, down.bottom));
}

TEST_F(NumberEditTest, SteppingPastTheMaximumShowsItWithTheErrorAndStillRunsTheCommand) {
    CJNumberEdit& edit = MakeEdit("99");
    // With a step of 5, going up from 99 would give 104, which is cut to the maximum of 100. The
    // value did change, so the command and the notification still follow, together with the
    // refusal sound.
    edit.SetRange(0, 100, 5);
    edit.OnKeyDown(kUp);
    EXPECT_EQ(edit.GetValue(), 100.0f);
    EXPECT_EQ(m_Runs, 1);
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 1);
    EXPECT_EQ(m_Sounds.sounds.back(), kRefusedInputSound);
    // A negative wheel value steps down: 100 - 5 = 95.
    edit.OnMouseWheel(-1, {});
    EXPECT_EQ(edit.GetValue(), 95.0f);
}

TEST_F(NumberEditTest, FloatRangesStepByFractionsAndNoRangeTakesAnyValue) {
    CJNumberEdit& edit = MakeEdit("0.5");
    edit.SetRange(0.0f, 1.0f, 0.25f);
    edit.OnKeyDown(kUp);
    // 0.5 + 0.25 + 0.25 lands exactly on the maximum, so the third key press has nowhere left to
    // go.
    edit.OnKeyDown(kUp);
    EXPECT_FLOAT_EQ(edit.GetValue(), 1.0f);
    edit.OnKeyDown(kUp);
    EXPECT_FLOAT_EQ(edit.GetValue(), 1.0f);

    // Without SetRange the step is 1 and nothing stops the value at zero, so three steps down give
    // -3.
    CJNumberEdit& free = MakeEdit("0");
    for (int i = 0; i < 3; ++i)
        free.OnKeyDown(kDown);
    EXPECT_EQ(free.GetValue(), -3.0f);
}

TEST_F(NumberEditTest, TypingIntoTheEditRunsTheCommandOnceAndARightDragSteps) {
    CJNumberEdit& edit = MakeEdit("1");
    edit.SetRange(0, 100, 1);
    // An empty selection at 1 puts the caret behind the "1", so the typed digit makes "12" and not
    // "21".
    edit.GetEdit()->SetSelection(1, 1);
    edit.GetEdit()->OnKeyDown('2');
    EXPECT_EQ(edit.GetTitle(), "12");
    EXPECT_EQ(m_Runs, 1);
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 1);

    CSequence* cursor = nullptr;
    // Moving up by three pixels adds three steps of 1 to the typed 12.
    EXPECT_TRUE(edit.OnMouseDrag({}, {0, -3}, 1u << MouseButton::Right, cursor));
    EXPECT_EQ(edit.GetValue(), 15.0f);
}

}  // namespace
