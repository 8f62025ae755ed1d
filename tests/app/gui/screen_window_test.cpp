// The screen window's own share of the pump: double clicks, the clipboard keys and the tool tip.

#include <gtest/gtest.h>

#include "app/input_state.h"
#include "app/message_pump.h"
#include "platform/keyboard.h"
#include "support/app/gui_fixture.h"

using fixtures::GuiTest;
using fixtures::LoggingWindow;
using Strings = std::vector<std::string>;

namespace {

using ScreenWindow = GuiTest;

constexpr std::uint32_t kScanC = 0x2E, kScanD = 0x20, kScanV = 0x2F, kScanX = 0x2D;
// The extended bit tells the separate Insert and Delete keys from the keypad keys that share the
// codes 0x52 and 0x53.
constexpr std::uint32_t kScanInsert = platform::scan::kExtended | 0x52;
constexpr std::uint32_t kScanDelete = platform::scan::kExtended | 0x53;

// Takes double clicks when told to and logs the clipboard operations that reach it.
class EditingWindow : public LoggingWindow {
public:
    using LoggingWindow::LoggingWindow;
    // The return value says whether the double click was answered. alsoPress is an output that
    // asks for an ordinary press on top, so a press follows when the result is false or alsoPress
    // is true. The call is logged in both cases.
    bool OnMouseDoubleClick(int, IntPoint, bool& alsoPress) override {
        log->push_back("double");
        alsoPress = wantsPressToo;
        return takesDoubleClicks;
    }
    // These four return true to report the operation as handled and ignore their argument.
    bool Cut(bool) override { return Record("cut"); }
    bool Copy(bool) override { return Record("copy"); }
    bool Paste(bool) override { return Record("paste"); }
    bool Delete(bool) override { return Record("delete"); }

    // The handlers write through this pointer without a check, so it has to be set before the
    // window receives input.
    std::vector<std::string>* log = nullptr;
    bool takesDoubleClicks = false;
    bool wantsPressToo = false;

private:
    // Operation names are single words, while the mouse lines such as "Edit down" contain a space.
    // The clipboard test uses that to tell them apart.
    bool Record(const char* what) {
        log->push_back(what);
        return true;
    }
};

// An editing window over the screen's top left corner, logging into the test's log.
EditingWindow* AddEditingWindow(CScreenWindow& screen, std::vector<std::string>& log) {
    auto* window = new EditingWindow(&screen, "Edit", &log);
    window->log = &log;
    // Large enough to contain the point 50, 50 that the double click tests use.
    window->SetRect(IRect{0, 0, 100, 100});
    screen.AddChild(window);
    return window;
}

// Whether the window takes a double click and also wants it as a press, and the log expected.
struct DoubleClickCase {
    bool takes;
    bool alsoPress;
    Strings log;
};

}  // namespace

TEST_F(ScreenWindow, AnAnsweredDoubleClickIsNoPressAndAnUnansweredOneIs) {
    EditingWindow* window = AddEditingWindow(*m_Screen, m_Log);
    const DoubleClickCase cases[] = {
        {true, false, {"double"}},
        {false, false, {"double", "Edit down"}},
        {true, true, {"double", "Edit down"}},
    };
    for (const auto& c : cases) {
        window->takesDoubleClicks = c.takes;
        window->wantsPressToo = c.alsoPress;
        // The second press of a pair arrives as a double click, its release a step later.
        ClickAt(50, 50);
        // The click above stands for the first half of the pair. Its lines are dropped, so what
        // remains comes from the double click.
        m_Log.clear();
        m_Events->Inject({.kind = platform::EventKind::MouseDoubleClick,
                          .x = 50,
                          .y = 50,
                          .buttons = platform::kMouseLeft});
        Step();
        m_Events->ReleaseButton(platform::kMouseLeft);
        Step();
        Strings log;
        for (const std::string& line : m_Log) {
            // Whether a release is reported is left out of this comparison, which is about
            // presses. The test on an early release further down compares those lines as well.
            if (line != "Edit up")
                log.push_back(line);
        }
        EXPECT_EQ(log, c.log) << c.takes << c.alsoPress;
    }
}

TEST_F(ScreenWindow, ClipboardKeysReachTheTree) {
    // No rectangle is set and no click is made here, so the operations do not depend on the mouse
    // having picked this window.
    auto* window = new EditingWindow(m_Screen.get(), "Edit", &m_Log);
    window->log = &m_Log;
    m_Screen->AddChild(window);
    // A modifier of 0 means the key is tapped alone, and a null operation means that nothing may
    // reach the window. Delete shows why the modifier matters: it cuts with Shift and deletes
    // without. Insert pastes with Shift, copies with Ctrl and does nothing alone.
    const struct {
        std::uint32_t modifier;
        std::uint32_t key;
        const char* operation;
    } cases[] = {
        {platform::scan::kLeftCtrl, kScanC, "copy"},
        {platform::scan::kLeftCtrl, kScanD, "copy"},
        {platform::scan::kLeftCtrl, kScanV, "paste"},
        {platform::scan::kLeftCtrl, kScanX, "cut"},
        {platform::scan::kLeftShift, kScanInsert, "paste"},
        {platform::scan::kLeftCtrl, kScanInsert, "copy"},
        {platform::scan::kLeftShift, kScanDelete, "cut"},
        {0, kScanDelete, "delete"},
        {0, kScanInsert, nullptr},
    };
    for (const auto& c : cases) {
        m_Log.clear();
        // The modifier goes down before the tap and comes up after the Step, so it still counts as
        // held when the update handles the key. Releasing it in every round keeps it out of the
        // next case.
        if (c.modifier)
            m_Events->PressKey(static_cast<platform::ScanCode>(c.modifier));
        m_Events->TapKey(static_cast<platform::ScanCode>(c.key));
        Step();
        if (c.modifier)
            m_Events->ReleaseKey(static_cast<platform::ScanCode>(c.modifier));
        Step();
        const Strings expected = c.operation ? Strings{c.operation} : Strings{};
        Strings operations;
        for (const std::string& line : m_Log) {
            // Keeps the operation names and drops lines with a space, so mouse messages cannot
            // disturb the comparison.
            if (line.find(' ') == std::string::npos)
                operations.push_back(line);
        }
        EXPECT_EQ(operations, expected) << std::hex << c.key;
    }
}

TEST_F(ScreenWindow, AToolTipStaysOnTheScreenAndAskingAgainMovesNothing) {
    auto* owner = new CJWindow(m_Screen.get(), "Owner");
    m_Screen->AddChild(owner);
    // A tip starting at 790 would run over the right edge, so it is pushed left until it ends 3
    // pixels before it.
    owner->ShowToolTipAt(false, DString("A tip near the edge"), 790, 100);
    const IRect tip = m_Screen->GetToolTipRect();
    EXPECT_EQ(tip.right, kScreenWidth - 3);
    EXPECT_GT(tip.Width(), 0);

    // The text is the same but the position is far away. An unchanged rectangle shows that a
    // repeated request leaves a visible tip where it is, so it does not chase the mouse.
    owner->ShowToolTipAt(false, DString("A tip near the edge"), 10, 10);
    EXPECT_EQ(m_Screen->GetToolTipRect(), tip);

    // A hover that reaches the root clears it.
    EXPECT_TRUE(owner->ShowToolTip(IntPoint{}));
    EXPECT_TRUE(m_Screen->GetToolTipText().IsEmpty());

    DString longText;
    // 300 characters without a line break of their own, so a newline in the wrapped text must come
    // from the wrapping.
    for (int i = 0; i < 60; ++i)
        longText += "word ";
    owner->ShowToolTipAt(false, longText, 0, 0);
    EXPECT_NE(m_Screen->GetWrappedToolTipText().FindChar(u'\n'), -1);
    EXPECT_GE(m_Screen->GetToolTipRect().left, 2);
    // Nothing is compared here. The call runs the drawing code once with a tip of several lines.
    m_Screen->DrawScreen();
}

// Here the release is already queued when the double click is handled. If the press made from an
// unanswered double click were applied after that release, the button would stay down for good.
// The expected logs therefore include "Edit up", and an answered double click without a press
// produces no release line either.
TEST_F(ScreenWindow, ADoubleClickReleasedBeforeTheUpdateLeavesNoButtonDown) {
    EditingWindow* window = AddEditingWindow(*m_Screen, m_Log);
    const DoubleClickCase cases[] = {
        {true, false, {"double"}},
        {false, false, {"double", "Edit down", "Edit up"}},
        {true, true, {"double", "Edit down", "Edit up"}},
    };
    for (const auto& c : cases) {
        window->takesDoubleClicks = c.takes;
        window->wantsPressToo = c.alsoPress;
        m_Log.clear();
        // Press, release, press as a double click, release: all before one update.
        m_Events->DoubleClick(50, 50);
        // Two updates leave room for the press and its release to be delivered one after the
        // other.
        Step();
        Step();
        EXPECT_EQ(CInputState::Get().GetMouseButtons(), 0u) << c.takes << c.alsoPress;
        EXPECT_EQ(m_Log, c.log) << c.takes << c.alsoPress;
        // The next click is an ordinary one again.
        m_Log.clear();
        ClickAt(50, 50);
        EXPECT_EQ(m_Log, (Strings{"Edit down", "Edit up"})) << c.takes << c.alsoPress;
    }
}
