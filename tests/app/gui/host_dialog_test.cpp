/*
 * Checks how a dialog hosts another window, gives it back on closing or ends it too, and how keys
 * reach the dialog's buttons. A hosted panel is hidden but stays a child of the screen, while a
 * dialog that opens a sub-dialog leaves the tree until the sub-dialog closes. The tests read the
 * outcome from the screen's child list and from a WindowLink, which gives null once its window is
 * destroyed. A last test covers the picture window, which draws a frame at an offset and ignores
 * dragging.
 */
#include "app/gui/host_dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/gui/button.h"
#include "app/gui/screen_window.h"
#include "app/gui/static_text.h"
#include "app/window_manager.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "support/app/gui/control_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;

class HostDialogTest : public fixtures::ScreenControlTest {
protected:
    // A window of the screen at a known place, as the dialogs host it.
    CJWindow* AddPanel(const char* title, IRect rect) {
        auto* panel = new CJWindow(m_Screen.get(), title);
        m_Screen->AddChild(panel);
        // Set after the window has joined the screen, so this rectangle is the last word on its
        // place.
        panel->SetRect(rect);
        return panel;
    }
    // The action keeps a reference to the counter, which must still exist whenever the button is
    // triggered.
    CJButton* AddCountingButton(CJWindow& parent, const char* title, int& count) {
        auto* button = new CJButton(&parent, title);
        button->SetAction(std::make_unique<CJMethodCommand>([&count] { ++count; }));
        parent.AddChild(button, Placement::BelowPrev);
        return button;
    }
    // Queues the key with the window manager and runs an update to deliver it, so the key takes
    // the normal route through the focus.
    void TypeKey(std::uint32_t key) {
        WindowManager::Get().QueueTypedKey(key);
        Step();
    }
};

TEST_F(HostDialogTest, TheCloseBoxBringsTheHostedWindowBackAndClosingWithItEndsBoth) {
    // The first round closes through the box and gets the panel back, the second ends both
    // windows. The first destroys its panel at the end, so the second starts with an empty screen
    // and can expect no child at all.
    for (bool withHosted : {false, true}) {
        CJWindow* panel = AddPanel("Level Set", {30, 40, 130, 90});
        // Taken before hosting, so it can report the panel's fate without touching a pointer that
        // may be stale.
        const WindowLink alive(panel);
        auto* dialog = new CJHostDialog(m_Screen.get(), "Levels");
        dialog->SetSize(80, 60);
        dialog->AddCloseBox();
        m_Screen->AddChildOnTop(dialog, Placement::Centred);
        dialog->Host(panel);
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(panel->GetParent(), m_Screen.get());
        panel->SetRect({0, 0, 5, 5});  // moved while hidden: the saved rectangle wins

        if (withHosted) {
            dialog->CloseWithHostedWindow();
            EXPECT_EQ(alive.Get(), nullptr);
            EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
        } else {
            Click(Centre(*dialog->GetCloseBox()));
            // Fatal, because the lines below dereference the panel.
            ASSERT_EQ(alive.Get(), panel);
            EXPECT_EQ(m_Screen->GetFirstChild(), panel);
            EXPECT_TRUE(panel->IsShown());
            EXPECT_EQ(*panel->GetRect(), (IRect{30, 40, 130, 90}));
            panel->Destroy();
        }
    }
}

TEST_F(HostDialogTest, WithoutAParentTheDialogDestroysItsHostedWindowAndAGoneWindowIsForgotten) {
    CJWindow* panel = AddPanel("Panel", {0, 0, 50, 50});
    const WindowLink alive(panel);
    {
        // Lives on the stack and is not added to the screen, so leaving the scope runs its
        // destructor with the panel still hosted.
        CJHostDialog detached(m_Screen.get());
        detached.Host(panel);
    }
    EXPECT_EQ(alive.Get(), nullptr);

    panel = AddPanel("Panel", {0, 0, 50, 50});
    auto* dialog = new CJHostDialog(m_Screen.get());
    m_Screen->AddChildOnTop(dialog);
    dialog->Host(panel);
    // Destroying the panel behind the dialog's back must clear the dialog's reference, or Close
    // would try to restore a dead window.
    panel->Destroy();
    EXPECT_EQ(dialog->GetHostedWindow(), nullptr);
    dialog->Close();
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(HostDialogTest, EnterActsOnTheFocusedChildOrTheDefaultButtonAndEscapeNeedsACancelButton) {
    auto* dialog = new CJHostDialog(m_Screen.get(), "Options");
    int applied = 0;
    int fallback = 0;
    auto* label = new CJStaticText(dialog, "Speed");
    dialog->AddChild(label, Placement::TopLeft);
    CJButton* apply = AddCountingButton(*dialog, "Apply", applied);
    CJButton* done = AddCountingButton(*dialog, "Done", fallback);
    dialog->SetDefaultButton(done);
    m_Screen->AddChildOnTop(dialog, Placement::Centred);

    // With a button focused Enter triggers that button, and the default button's counter stays at
    // zero.
    dialog->SetFocusWindow(apply);
    TypeKey(kEnter);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(fallback, 0);
    // A label does nothing with Enter, so the key falls through to the default button.
    dialog->SetFocusWindow(label);
    TypeKey(kEnter);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(fallback, 1);

    // Called directly to see the return value: false means the key was not used, as no cancel
    // button is set yet.
    EXPECT_FALSE(dialog->OnKeyDown(kEscape));
    dialog->SetCancelButton(apply);
    EXPECT_TRUE(dialog->OnKeyDown(kEscape));
    EXPECT_EQ(applied, 2);
    // Key code 250 triggers the default button as Enter does, taking its counter from 1 to 2.
    EXPECT_TRUE(dialog->OnKeyDown(250));
    EXPECT_EQ(fallback, 2);
}

TEST_F(HostDialogTest, ASubDialogTakesTheModalityAndClosingItBringsTheFirstDialogBack) {
    auto* first = new CJHostDialog(m_Screen.get(), "First");
    first->SetModal(true);
    first->AddCloseBox();
    m_Screen->AddChildOnTop(first);
    first->SetRect({20, 20, 120, 80});
    auto* second = new CJHostDialog(m_Screen.get(), "Second");
    second->SetSize(80, 60);
    second->AddCloseBox();

    // Opened from a click inside the first dialog, which leaves the tree in its own handler.
    auto* more = new CJButton(first, "More");
    // The button belongs to the dialog that is taken out of the tree while this action runs, so
    // the first dialog has to survive its own removal.
    more->SetAction(
        std::make_unique<CJMethodCommand>([first, second] { first->OpenSubDialog(second, true); }));
    first->AddChild(more, Placement::TopLeft);
    Click(Centre(*more));
    EXPECT_TRUE(second->IsModal());
    EXPECT_EQ(m_Screen->GetFirstChild(), second);
    // Unlike a hosted panel, the first dialog has no parent while the second holds it.
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetHostedWindow(), first);

    Click(Centre(*second->GetCloseBox()));
    EXPECT_EQ(m_Screen->GetFirstChild(), first);
    EXPECT_TRUE(first->IsShown());
    EXPECT_EQ(*first->GetRect(), (IRect{20, 20, 120, 80}));
}

TEST_F(HostDialogTest, HandingOverPassesTheHostedWindowAndReplacingDestroysIt) {
    CJWindow* panel = AddPanel("Panel", {10, 10, 60, 60});
    const WindowLink alive(panel);
    auto* first = new CJHostDialog(m_Screen.get(), "First");
    m_Screen->AddChildOnTop(first);
    first->Host(panel);
    auto* second = new CJHostDialog(m_Screen.get(), "Second");
    // The second dialog was not added to the screen beforehand; handing over puts it there in
    // place of the first, together with the panel.
    first->HandOverToAtOnce(second, false);
    EXPECT_EQ(second->GetHostedWindow(), panel);
    EXPECT_EQ(m_Screen->GetFirstChild(), second);

    auto* replacement = new CJWindow(m_Screen.get(), "Replacement");
    second->ReplaceWith(replacement, true);
    // The panel is gone as soon as the call returns, while the replacement is looked for after one
    // more update.
    EXPECT_EQ(alive.Get(), nullptr);
    Step();
    EXPECT_EQ(m_Screen->GetFirstChild(), replacement);
    EXPECT_EQ(replacement->GetNextSibling(), nullptr);
}

TEST_F(HostDialogTest, APictureWindowShowsItsFrameAtItsPointAndDoesNotMove) {
    // Without a frame the window has no size, and building it must cope with the null pointer.
    CJPictureWindow empty(m_Screen.get(), nullptr, 0, 0);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);

    SetDefaultBitDepth(32);
    SetRunLengthEnabled(false);
    CFrame picture;
    picture.Create(60, 40, 32);
    picture.Fill(ColorValue(40, 120, 200));
    picture.FillRect({20, 10, 40, 30}, ColorValue(250, 240, 80));
    auto* window = new CJPictureWindow(m_Screen.get(), &picture, 0, 0);
    EXPECT_EQ(window->GetWidth(), 60);
    EXPECT_EQ(window->GetHeight(), 40);
    m_Screen->AddChildOnTop(window);
    window->SetPosition(100, 100);
    // The offset shifts the drawing inside the window; the width stays that of the frame, 60.
    window->SetFrame(&picture, 10, 5);
    EXPECT_EQ(window->GetWidth(), 60);

    MoveTo({110, 110});
    Press();
    MoveTo({150, 150});
    Release();
    EXPECT_EQ(window->GetRect()->left, 100);

    m_Target.Fill(ColorValue(0, 0, 0));
    m_Screen->DrawScreen();
    ColorValue colour;
    // Window position, offset and frame pixel add up to (135, 120). Frame pixel (25, 15) lies in
    // the bright patch, which covers x 20 to 39 and y 10 to 29.
    ASSERT_TRUE(m_Target.GetPixelColor(100 + 10 + 25, 100 + 5 + 15, colour));
    EXPECT_EQ(colour.GetRed(), 250);
    ASSERT_TRUE(m_Target.GetPixelColor(105, 102, colour));
    EXPECT_EQ(colour.GetRed(), 0);  // left of the shifted frame: nothing drawn
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "picture_window").empty());
}

}  // namespace
