// Input through the window tree, driven by injected mouse and key events: raising and focus,
// modality, Tab, mouse capture and Escape, auto-repeat, and windows destroyed while input is
// being dispatched.

#include <gtest/gtest.h>

#include "app/gui/scroll_bar.h"
#include "app/input_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "support/app/gui_fixture.h"

using namespace std::chrono_literals;
using fixtures::GuiTest;
using fixtures::LoggingWindow;
using Strings = std::vector<std::string>;

namespace {

using WindowRouting = GuiTest;

// A window that destroys itself from its own press handler.
class SelfDestroyingWindow : public CJWindow {
public:
    using CJWindow::CJWindow;
    bool OnMouseDown(int, IntPoint) override {
        // Control returns to the dispatch after this, so the object's memory has to last until the
        // press has been dealt with.
        Destroy();
        return true;
    }
};

}  // namespace

TEST_F(WindowRouting, PressingAWindowBehindOthersRotatesTheRingToIt) {
    const char* names[] = {"A", "B", "C", "D", "E"};
    LoggingWindow* windows[5];
    // The windows are 90 wide and 100 apart, so none overlap and the press at 245 can only hit C,
    // which spans 200 to 290.
    for (int i = 0; i < 5; ++i)
        windows[i] = AddLogged(m_Screen.get(), names[i], IRect{i * 100, 0, i * 100 + 90, 90});
    ASSERT_TRUE(windows[0]->IsActive());

    ClickAt(245, 45);
    // The whole ring turns and keeps its order. Lifting C out alone would have given C, A, B, D,
    // E.
    EXPECT_EQ(ChildTitles(*m_Screen), (Strings{"C", "D", "E", "A", "B"}));
    EXPECT_TRUE(windows[2]->IsActive());
    EXPECT_FALSE(windows[0]->IsActive());
    // The window was raised before it saw the press.
    EXPECT_EQ(m_Log, (Strings{"C down", "C up", "D up", "E up", "A up", "B up"}));
}

TEST_F(WindowRouting, WindowsBehindAModalWindowGetNothing) {
    LoggingWindow* behind = AddLogged(m_Screen.get(), "Behind", IRect{0, 0, 400, 400});
    // Willing to take keys, so a key that got past the modal window would show up in the log.
    behind->takesKeys = true;
    auto* modal = new LoggingWindow(m_Screen.get(), "Modal", &m_Log);
    modal->SetRect(IRect{500, 500, 600, 560});
    modal->takesPresses = true;
    m_Screen->OpenModal(modal, Placement::None);
    ASSERT_EQ(m_Screen->GetFirstChild(), modal);

    ClickAt(100, 100);  // over the window behind
    m_Events->MoveMouse(120, 120);
    m_Events->TurnWheel(1);
    Step();
    m_Events->TypeText("a");
    Step();
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // line begins with "Modal".
    for (const std::string& line : m_Log)
        EXPECT_EQ(line.rfind("Modal", 0), 0u) << line;
    // The loop above would also pass on an empty log, so these checks make sure the modal window
    // did receive the press and the key.
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "Modal down"), m_Log.end());
    EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "Modal key"), m_Log.end());
    EXPECT_EQ(ChildTitles(*m_Screen).front(), "Modal");
}

TEST_F(WindowRouting, TabMovesTheFocusAndTheNextPressHidesItsOutline) {
    auto* panel = new CJWindow(m_Screen.get(), "Panel");
    panel->SetRect(IRect{0, 0, 300, 100});
    m_Screen->AddChild(panel, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    for (const char* name : {"X", "Y", "Z"}) {
        LoggingWindow* field = AddLogged(panel, name, IRect{0, 0, 10, 10});
        field->SetTabStop(true);
    }
    ASSERT_TRUE(panel->GetFirstChild()->IsActive());

    TypeKey(platform::scan::kTab);
    // Tab moves the focus by turning the ring one place, so X goes to the back.
    EXPECT_EQ(ChildTitles(*panel), (Strings{"Y", "Z", "X"}));
    EXPECT_TRUE(IsKeyboardFocusVisible());

    // Shift has to be down while Tab is typed; it turns the ring the other way and brings X to the
    // front again.
    m_Events->PressKey(platform::scan::kLeftShift);
    TypeKey(platform::scan::kTab);
    m_Events->ReleaseKey(platform::scan::kLeftShift);
    Step();
    EXPECT_EQ(std::string(panel->GetFirstChild()->GetTitleText()), "X");

    // Lies outside the panel: a press anywhere hides the outline, not just one on a field.
    ClickAt(700, 500);
    EXPECT_FALSE(IsKeyboardFocusVisible());
}

TEST_F(WindowRouting, TabWithOneChildMovesNothing) {
    auto* panel = new CJWindow(m_Screen.get(), "Panel");
    m_Screen->AddChild(panel);
    AddLogged(panel, "Only", IRect{0, 0, 10, 10})->SetTabStop(true);
    // The flag is shared by all windows and an earlier test may have left it on, so it is cleared
    // first.
    SetKeyboardFocusVisible(false);
    // Code 9 is Tab. With nowhere to go the key is left unhandled and the outline stays hidden.
    EXPECT_FALSE(panel->OnKeyDown(9));
    EXPECT_FALSE(IsKeyboardFocusVisible());
}

TEST_F(WindowRouting, EscapeDuringADragPutsThePointerBackAndEndsIt) {
    LoggingWindow* canvas = AddLogged(m_Screen.get(), "Canvas", IRect{0, 0, 400, 400});
    canvas->dragsOnPress = true;
    m_Events->MoveMouse(100, 100);
    m_Events->PressButton(platform::kMouseLeft);
    Step();
    // Confirms that the drag has really begun; without it the checks after Escape would prove
    // nothing.
    ASSERT_EQ(canvas->GetCapturedButtons(), 1u);
    m_Events->MoveMouse(150, 160);
    Step();

    TypeKey(platform::scan::kEscape);
    EXPECT_EQ(canvas->GetCapturedButtons(), 0u);
    // The pointer returns to where the button went down, not to the last place it was dragged to.
    EXPECT_EQ(CInputState::Get().GetMousePosition(), (IntPoint{100, 100}));
    // Escape ended the capture while the button was still held, so it is let go here to leave no
    // pressed button behind.
    m_Events->ReleaseButton(platform::kMouseLeft);
    Step();
}

TEST_F(WindowRouting, APressThatOpensAPopupCapturesNothing) {
    struct PopupOpener : LoggingWindow {
        using LoggingWindow::LoggingWindow;
        bool OnMouseDrag(IntPoint, IntPoint, std::uint32_t, CSequence*&) override {
            // The handler opens a popup and still returns true, but the opener must not hold the
            // mouse, or the popup could not get it.
            OpenPopup(new CJWindow(GetParent(), "Popup"), Placement::None);
            return true;
        }
    };
    auto* opener = new PopupOpener(m_Screen.get(), "Opener", &m_Log);
    opener->SetRect(IRect{0, 0, 100, 100});
    m_Screen->AddChild(opener);
    ClickAt(50, 50);
    EXPECT_EQ(opener->GetCapturedButtons(), 0u);
    EXPECT_EQ(std::string(m_Screen->GetFirstChild()->GetTitleText()), "Popup");
}

TEST_F(WindowRouting, HoldingAScrollArrowRepeatsAfterTheDelayAndStopsWhenTheBarGoes) {
    auto* bar = new CJScrollBar(m_Screen.get(), CJScrollBar::Orientation::Vertical);
    bar->SetRect(IRect{0, 0, 15, 200});
    m_Screen->AddChild(bar);
    bar->SetRange(0, 100);
    // Starts mid-range, so none of the steps below is cut off at the limit of 100.
    bar->SetValue(50, true);

    m_Events->MoveMouse(7, 195);  // the down arrow
    m_Events->PressButton(platform::kMouseLeft);
    Step();
    // The first step comes with the press itself; the clock matters only for the repeats.
    EXPECT_EQ(bar->GetValue(), 51.0f);
    platform::Clock::Advance(400ms);
    Step();
    EXPECT_EQ(bar->GetValue(), 51.0f);  // still within the keyboard's delay
    // 550 ms have now passed, which is beyond the first delay and gives one repeat. The next one
    // needs just 34 ms more.
    platform::Clock::Advance(150ms);
    Step();
    EXPECT_EQ(bar->GetValue(), 52.0f);
    platform::Clock::Advance(34ms);
    Step();
    EXPECT_EQ(bar->GetValue(), 53.0f);

    // The record of a destroyed window is cleared: the next repeat reaches nothing.
    bar->Destroy();
    platform::Clock::Advance(100ms);
    Step();
    // The button was still held when the bar went, so this release also has to cope with the
    // missing window.
    m_Events->ReleaseButton(platform::kMouseLeft);
    Step();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(WindowRouting, AWindowDestroyedByItsOwnHandlerIsFreedAfterTheDispatch) {
    auto* doomed = new SelfDestroyingWindow(m_Screen.get(), "Doomed");
    doomed->SetRect(IRect{0, 0, 100, 100});
    m_Screen->AddChild(doomed);
    AddLogged(m_Screen.get(), "Other", IRect{200, 0, 300, 100});
    ClickAt(50, 50);
    // The destroyed window has left the tree by the time the click is over, and the focus has
    // passed to the remaining one.
    EXPECT_EQ(ChildTitles(*m_Screen), (Strings{"Other"}));
    EXPECT_TRUE(m_Screen->GetFirstChild()->IsActive());
}

TEST_F(WindowRouting, ACloseRequestedFromAHandlerHappensAtTheNextUpdate) {
    struct Closer : LoggingWindow {
        using LoggingWindow::LoggingWindow;
        bool OnMouseDown(int, IntPoint) override {
            // Only asks for the close, so unlike Destroy the window is still in the tree when the
            // handler returns.
            RequestClose();
            return true;
        }
    };
    auto* closer = new Closer(m_Screen.get(), "Closer", &m_Log);
    closer->SetRect(IRect{0, 0, 50, 50});
    m_Screen->AddChild(closer);
    m_Events->MoveMouse(10, 10);
    m_Events->PressButton(platform::kMouseLeft);
    // One step both delivers the press and runs the update that carries out the close.
    Step();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
    // The release arrives after the window that took the press is gone, and must not reach it.
    m_Events->ReleaseButton(platform::kMouseLeft);
    Step();
}
