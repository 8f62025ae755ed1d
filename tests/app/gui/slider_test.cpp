/*
 * Tests a slider and a progress bar at the edges of their ranges. Keys and drags go straight to
 * the slider's handlers, and the root window collects the notifications, so a test can tell a real
 * change from a request that left the position as it was.
 */
#include "app/gui/slider.h"

#include <gtest/gtest.h>

#include "support/app/gui/control_fixture.h"

namespace {

constexpr std::uint32_t kLeft = 11;
constexpr std::uint32_t kRight = 12;
constexpr std::uint32_t kEnd = 14;
constexpr std::uint32_t kLeftBit = 1u << MouseButton::Left;

class SliderTest : public fixtures::ControlTest {
protected:
    CJSlider& MakeSlider(std::uint32_t count, std::uint32_t step) {
        auto* slider = new CJSlider(m_Root.get(), count, step);
        m_Root->AddChild(slider);
        return *slider;
    }
    // x counts from the slider's left edge and may lie outside it. The movement argument stays
    // empty, so the position follows from the point alone. The result is signed to compare with
    // plain literals.
    int Drag(CJSlider& slider, int x) {
        CSequence* cursor = nullptr;
        slider.OnMouseDrag({slider.GetScreenRect().left + x, 0}, {}, kLeftBit, cursor);
        return static_cast<int>(slider.GetPosition());
    }
};

TEST_F(SliderTest, StepDefaultsToATwentiethAndKeysStayInsideTheCount) {
    CJSlider& slider = MakeSlider(100, 0);
    // A step of 0 asks for the default: 100 / 20 = 5.
    EXPECT_EQ(slider.GetStep(), 5u);
    slider.OnKeyDown(kLeft);
    EXPECT_EQ(slider.GetPosition(), 0u);
    EXPECT_TRUE(m_Root->commands.empty());
    // Positions run from 0 to count - 1, so End goes to 99 and Right cannot go further. Of the
    // three keys, End alone changes something, hence the single notification.
    slider.OnKeyDown(kEnd);
    slider.OnKeyDown(kRight);
    EXPECT_EQ(slider.GetPosition(), 99u);
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 1);
}

TEST_F(SliderTest, DraggingClampsToTheEndsAndNotifiesOnlyChanges) {
    CJSlider& slider = MakeSlider(11, 1);
    EXPECT_EQ(Drag(slider, -50), 0);
    EXPECT_TRUE(m_Root->commands.empty());
    // Eleven positions make 10 the last one. The second drag goes further out but lands on 10
    // again, so it adds no notification.
    EXPECT_EQ(Drag(slider, slider.GetWidth() + 50), 10);
    EXPECT_EQ(Drag(slider, slider.GetWidth() + 90), 10);
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Changed), 1);
    EXPECT_EQ(slider.GetThumbRect().right, slider.GetWidth());
}

TEST_F(SliderTest, WithoutTravelTheThumbRestsAtTheLeft) {
    CJSlider& one = MakeSlider(1, 0);
    EXPECT_EQ(Drag(one, 30), 0);
    EXPECT_EQ(one.GetThumbRect().left, 0);
    CJSlider& narrow = MakeSlider(10, 0);
    // When the thumb fills the slider, there is no travel to scale a position by. Position 5 still
    // draws at the left, and a drag resolves to 0.
    narrow.SetWidth(narrow.GetThumbRect().Width());  // no room to travel
    narrow.SetPosition(5u, true);
    EXPECT_EQ(narrow.GetThumbRect().left, 0);
    EXPECT_EQ(Drag(narrow, 2), 0);
}

TEST_F(SliderTest, AProgressBarFormatsItsValueAndEqualLimitsGiveNoFraction) {
    auto* bar = new CJProgressBar(m_Root.get(), 0, 10);
    m_Root->AddChild(bar);
    bar->SetFormat(DString("%d of %d"));
    // One value is read three ways: the title rounds 3.6 to 4, GetValue truncates it to 3, and the
    // fraction keeps 0.36.
    bar->SetValue(3.6f);
    EXPECT_EQ(bar->GetTitle(), "4 of 10");
    EXPECT_EQ(bar->GetValue(), 3);
    EXPECT_FLOAT_EQ(bar->GetFraction(), 0.36f);
    // Equal limits would turn the fraction into 0 / 0, so it is defined as 0.
    bar->SetRange(5, 5);
    bar->SetValue(5);
    EXPECT_EQ(bar->GetFraction(), 0.0f);
}

}  // namespace
