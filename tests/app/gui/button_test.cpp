/*
 * Drives the toolkit's buttons by clicks, mouse events and activation, and checks their state,
 * sounds and notifications. The buttons are children of the fixture's root window, which records
 * the notifications they send, while a second recorder collects the sounds. Both recorders add up
 * over a test, so a test that wants to see silence after earlier clicks clears them first. A
 * button with a command runs it instead of notifying the root, and takes over the command's
 * enabled state when RefreshState is called.
 */
#include "app/gui/button.h"

#include <gtest/gtest.h>

#include "app/gui/text_edit.h"
#include "support/app/gui/control_fixture.h"

namespace {

class ButtonTest : public fixtures::ControlTest {
protected:
    // Arguments are taken by value, so a string literal arrives as a const char pointer. The
    // reference returned is good until the button is destroyed.
    template <class Button, class... Arguments>
    Button& Add(Arguments... arguments) {
        auto* button = new Button(m_Root.get(), arguments...);
        m_Root->AddChild(button);
        return *button;
    }
    // The result is in screen coordinates, as the mouse handlers are given them.
    static IntPoint Centre(const CJWindow& window) {
        const IRect& r = window.GetScreenRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ButtonTest, EachKindPlaysItsSoundAndReportsOneClick) {
    auto& push = Add<CJButton>("Push");
    auto& toggle = Add<CJToggleButton>(DString("Toggle"));
    auto& check = Add<CJCheckBox>("Check");
    push.Click();
    toggle.Click();
    check.Click();
    // Three clicks give two sounds: the check box reports its click but plays nothing.
    EXPECT_EQ(m_Sounds.sounds, (std::vector<std::string>{kButtonActionSound, kButtonSwitchSound}));
    EXPECT_EQ(m_Root->CountCode(NotifyCode::Activated), 3);
    EXPECT_TRUE(push.TakeClicked());
    // Taking the click clears it, so one click is seen once.
    EXPECT_FALSE(push.TakeClicked());
    EXPECT_EQ(toggle.IsChecked(), 1);
    EXPECT_EQ(check.IsChecked(), 1);
}

// A radio button joins the ring of the member passed to it. Checking one unchecks the others and
// moves the tab stop along, so the keyboard reaches the ring at its checked member.
TEST_F(ButtonTest, ARingKeepsOneCheckedMemberAsItsOnlyTabStop) {
    auto& first = Add<CJRadioButton>("A");
    auto& second = Add<CJRadioButton>("B", &first);
    auto& third = Add<CJRadioButton>("C", &second);
    first.SetChecked(1);
    third.Click();
    EXPECT_EQ(first.IsChecked(), 0);
    EXPECT_EQ(third.IsChecked(), 1);
    EXPECT_TRUE(third.IsTabStop());
    EXPECT_FALSE(first.IsTabStop() || second.IsTabStop());

    m_Root->commands.clear();
    m_Sounds.sounds.clear();
    third.Click();  // already checked: nothing
    EXPECT_FALSE(third.Activate());
    EXPECT_TRUE(m_Root->commands.empty());
    EXPECT_TRUE(m_Sounds.sounds.empty());
}

// Taking out the middle member links its neighbours to each other. When one member is left, its
// neighbours are null and not the member itself, so code that walks a ring has to allow for null.
TEST_F(ButtonTest, ADestroyedMemberLeavesItsRingAndALoneButtonHasNoNeighbours) {
    auto& first = Add<CJRadioButton>("A");
    auto* second = new CJRadioButton(m_Root.get(), "B", &first);
    m_Root->AddChild(second);
    auto& third = Add<CJRadioButton>("C", second);
    second->Destroy();
    EXPECT_EQ(first.GetRingNext(), &third);
    EXPECT_EQ(third.GetRingNext(), &first);
    third.Destroy();
    EXPECT_EQ(first.GetRingNext(), nullptr);
    EXPECT_EQ(first.GetRingPrevious(), nullptr);
}

TEST_F(ButtonTest, AReleaseClicksOnlyOverTheButton) {
    auto& button = Add<CJButton>("OK");
    const IntPoint inside = Centre(button);
    const IntPoint outside{inside.x + 300, inside.y};
    ASSERT_TRUE(button.OnMouseDown(MouseButton::Left, inside));
    button.OnMouseUp(MouseButton::Left, outside);
    EXPECT_FALSE(button.TakeClicked());
    ASSERT_TRUE(button.OnMouseDown(MouseButton::Left, inside));
    button.OnMouseUp(MouseButton::Left, inside);
    EXPECT_TRUE(button.TakeClicked());
    // A right press without its command is left to others.
    EXPECT_FALSE(button.OnMouseDown(MouseButton::Right, inside));
}

TEST_F(ButtonTest, CommandsRunInPlaceOfTheNotificationAndGiveTheEnabledState) {
    auto& button = Add<CJButton>("Run");
    int runs = 0;
    // Captured by reference, so the query sees the change below; the button itself learns of it at
    // the next RefreshState.
    bool possible = false;
    button.SetAction(
        std::make_unique<CJMethodCommand>([&runs] { ++runs; }, [&possible] { return possible; }));
    button.RefreshState();
    EXPECT_FALSE(button.IsInputEnabled());
    EXPECT_FALSE(button.Activate());
    possible = true;
    button.RefreshState();
    EXPECT_TRUE(button.Activate());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(m_Root->commands.empty());

    // Without a query the command has no enabled state, and the flag stays as it is.
    button.SetInputEnabled(false);
    button.SetAction(std::make_unique<CJMethodCommand>([&runs] { ++runs; }));
    button.RefreshState();
    EXPECT_FALSE(button.IsInputEnabled());
}

// The byte is read for the initial state and written back on a click, here from 1 to 0. It must
// outlive the box.
TEST_F(ButtonTest, ABoundCheckBoxMirrorsItsState) {
    std::uint8_t bound = 1;
    auto& box = Add<CJCheckBox>(DString("Sound"), nullptr, &bound);
    EXPECT_EQ(box.IsChecked(), 1);
    box.Click();
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(m_Sounds.sounds.empty());
}

}  // namespace
