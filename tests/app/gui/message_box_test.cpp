/*
 * Opens message boxes on a real screen window and checks how they close, when their command runs
 * and how their buttons are laid out. Input arrives either as a typed key queued in the window
 * manager or as a mouse state set in CInputState, and takes effect when Step updates the screen.
 * The boxes are not held by the tests: a new box is the screen's first child from construction, so
 * a null first child is the sign that it has closed.
 */
#include "app/gui/message_box.h"

#include <gtest/gtest.h>

#include "app/gui/button.h"
#include "app/gui/screen_window.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "frames/frame.h"
#include "support/app/gui/control_fixture.h"

namespace {

constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kLeftBit = 1u << MouseButton::Left;

class MessageBoxTest : public fixtures::ControlTest {
protected:
    void SetUp() override {
        fixtures::ControlTest::SetUp();
        m_Target.Create(640, 480, 32);
        m_Screen = std::make_unique<CScreenWindow>(&m_Target, &m_Font);
    }
    // The screen was built with the fixture's font and draws to m_Target, so it goes before the
    // base class takes its own parts down.
    void TearDown() override {
        m_Screen.reset();
        fixtures::ControlTest::TearDown();
    }
    // One update of the screen, as the main loop runs it.
    void Step() {
        m_Screen->Update(1.0f / 60);
        CInputState::Get().OnButtonsSeen();
    }
    // Press and release get an update of their own, because a press undone before the next Step
    // would never be seen as a held button. The first Step lets the screen notice the new mouse
    // position before the button goes down.
    void Click(IntPoint point) {
        CInputState& input = CInputState::Get();
        input.SetMousePosition(point.x, point.y);
        Step();
        input.PressButtons(kLeftBit);
        Step();
        input.ReleaseButtons(kLeftBit);
        Step();
    }

    CFrame m_Target;
    std::unique_ptr<CScreenWindow> m_Screen;
};

TEST_F(MessageBoxTest, EnterEscapeAndAClickOnOkEachCloseTheBox) {
    enum class Way { Enter, Escape, Click };
    for (Way way : {Way::Enter, Way::Escape, Way::Click}) {
        auto* box = new CJMessageBox(m_Screen.get(), "Level Set", "The level set was saved.");
        ASSERT_EQ(m_Screen->GetFirstChild(), box);
        EXPECT_TRUE(box->IsModal());
        EXPECT_EQ(box->GetDefaultButton()->GetShortcutKey(), kEnter);
        if (way == Way::Click) {
            // The reference points into the button, which dies with the box. Both coordinates are
            // worked out before Click runs, so it is not read afterwards.
            const IRect& ok = box->GetDefaultButton()->GetScreenRect();
            Click({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
        } else {
            WindowManager::Get().QueueTypedKey(way == Way::Enter ? kEnter : kEscape);
            Step();
        }
        EXPECT_EQ(m_Screen->GetFirstChild(), nullptr) << static_cast<int>(way);
    }
}

TEST_F(MessageBoxTest, ACallbackWithoutCloseKeepsTheBoxAndWithCloseEndsItAtTheNextUpdate) {
    int runs = 0;
    for (bool closeAfter : {false, true}) {
        // The null argument is followed by the command and by the flag that decides whether
        // running it also ends the box.
        auto* box = new CJMessageBox(
            m_Screen.get(), DString("Question"), DString("Go on?"), m_Screen.get(), nullptr,
            std::make_unique<CJMethodCommand>([&runs] { ++runs; }), closeAfter);
        WindowManager::Get().QueueTypedKey(kEnter);
        Step();
        Step();
        // The box may be gone by now, so the pointer is compared but not dereferenced. Two steps
        // have passed: one for the key, one for a close it asked for.
        EXPECT_EQ(m_Screen->GetFirstChild() == box, !closeAfter);
        // The box that stayed open is removed here, or it would still be on the screen when the
        // second round opens its own.
        if (!closeAfter)
            box->Destroy();
    }
    EXPECT_EQ(runs, 2);
}

TEST_F(MessageBoxTest, LaterButtonsJoinOneRowAtTheBottomAndTheMessageStaysAbove) {
    auto* box = new CJMessageBox(m_Screen.get(), "Save", "Save the changes?");
    // The message and the default button sit at the two ends of the child list, in either order,
    // so the message is whichever end is not the button. This has to be settled before the focus
    // call below reorders the children.
    CJWindow* message =
        box->GetLastChild() == box->GetDefaultButton() ? box->GetFirstChild() : box->GetLastChild();
    // A copy, since GetRect gives a pointer to the live rectangle and a comparison with that would
    // hold even if AddButton moved the message.
    const IRect messageRect = *message->GetRect();
    box->SetFocusWindow(box->GetDefaultButton());  // rotates the children
    CJButton* no = box->AddButton(DString("No"), nullptr);
    CJButton* cancel = box->AddButton(DString("Cancel"), nullptr);
    EXPECT_EQ(*message->GetRect(), messageRect);
    const IRect& first = *box->GetDefaultButton()->GetRect();
    const IRect& second = *no->GetRect();
    const IRect& third = *cancel->GetRect();
    EXPECT_EQ(first.top, second.top);
    EXPECT_EQ(second.top, third.top);
    // Less than left + 1 means at most left: neighbours may touch but not overlap.
    EXPECT_LT(first.right, second.left + 1);
    EXPECT_LT(second.right, third.left + 1);
    EXPECT_EQ(first.Width(), third.Width());
    // Equal margins on both sides mean a centred row. One pixel of slack covers an odd remainder,
    // such as 101 spare pixels split into 50 and 51.
    EXPECT_NEAR(first.left, box->GetWidth() - third.right, 1);
    EXPECT_GE(first.left, 0);

    // A later button without callback closes the box too.
    const IRect& at = no->GetScreenRect();
    Click({(at.left + at.right) / 2, (at.top + at.bottom) / 2});
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

}  // namespace
