/*
 * Checks a dialog's sizing, edge zones, dragging, close box and transparency, then fills one
 * dialog with many kinds of control and works it by mouse and keyboard. Dialogs added to the
 * screen are reached by pointer moves and presses in screen coordinates; the others are asked
 * directly. The last test lays its controls out relative to earlier ones, so the order of its
 * AddChild calls is part of the layout.
 */
#include "app/gui/dialog.h"

#include <gtest/gtest.h>

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/frame_scroll_bar.h"
#include "app/gui/image_buttons.h"
#include "app/gui/number_edit.h"
#include "app/gui/screen_window.h"
#include "app/gui/scroll_bar.h"
#include "app/gui/slider.h"
#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "app/gui/utility_windows.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui/control_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

using DialogTest = fixtures::ScreenControlTest;

TEST_F(DialogTest, ATitledDialogStartsAsWideAsItsTitleAndAGripKeepsItsMinimum) {
    CJDialog plain(m_Screen.get());
    EXPECT_EQ(plain.GetWidth(), 0);
    EXPECT_EQ(plain.GetMinWidth(), 10u);
    EXPECT_EQ(plain.GetMinHeight(), 10u);

    auto* dialog = new CJDialog(m_Screen.get(), "Properties");  // 10 box characters: 50 pixels
    m_Screen->AddChild(dialog);
    // The title's 50 pixels plus 3 make the starting width, which also becomes the minimum once
    // there is a grip.
    EXPECT_EQ(dialog->GetWidth(), 53);
    dialog->SetRect({20, 20, 25, 30});
    EXPECT_EQ(dialog->GetWidth(), 5);  // no grip: any size
    dialog->AddResizeControl();
    dialog->SetRect({20, 20, 25, 30});
    // The asked width of 5 is raised to 53, so the right side moves to 20 + 53 = 73 while the left
    // stays. The height of 10 already meets the minimum and is kept.
    EXPECT_EQ(*dialog->GetRect(), (IRect{20, 20, 73, 30}));
}

TEST_F(DialogTest, EdgeZonesAndCornersFollowTheFontUnit) {
    CJDialog dialog(m_Screen.get());
    CFont font;
    font.ResetToDefaults();
    dialog.SetFont(&font);
    dialog.SetSize(200, 100);
    const int u = dialog.GetFontUnit();
    ASSERT_GT(u, 0);
    // Near a corner a point on one edge also counts for the adjoining edge. The fixed points at 50
    // and 100 suit a 200 by 100 dialog only while the corner stays within 50 pixels, that is up to
    // a unit of 8.
    const int corner = 6 * u;  // three times the edge zone of 2 units
    using namespace DialogEdge;
    struct Case {
        IntPoint point;
        std::uint32_t edges;
    };
    // With a unit of 4, say, the corner is 24: (1, 23) is Left and Top, (177, 1) is Top and Right,
    // and (25, 1) is past the corner and so only Top.
    for (const Case& c : {Case{{1, 50}, Left}, Case{{1, corner - 1}, Left | Top},
                          Case{{100, 99}, Bottom}, Case{{200 - corner + 1, 1}, Top | Right},
                          Case{{100, 50}, 0u}, Case{{corner + 1, 1}, Top}}) {
        EXPECT_EQ(dialog.EdgeFlagsAt(c.point), c.edges) << c.point.x << "," << c.point.y;
    }
}

TEST_F(DialogTest, ThePressIsTakenInsideOnlyAndTheBodyDragsTheDialog) {
    auto* dialog = new CJDialog(m_Screen.get(), "Tools");
    m_Screen->AddChild(dialog);
    dialog->SetRect({50, 50, 150, 120});
    // (10, 10) lies outside the rectangle, so the dialog refuses the press and leaves it to
    // others.
    EXPECT_FALSE(dialog->OnMouseDown(MouseButton::Left, {10, 10}));
    // The press is in the body, away from edges and title. The dialog follows the pointer's travel
    // of (10, 5), from (50, 50) to (60, 55).
    MoveTo({100, 100});
    Press();
    MoveTo({110, 105});
    Release();
    EXPECT_EQ(dialog->GetRect()->left, 60);
    EXPECT_EQ(dialog->GetRect()->top, 55);
}

TEST_F(DialogTest, TheCloseBoxClosesAndTheToggleMakesTheSubtreeTransparent) {
    auto* dialog = new CJDialog(m_Screen.get(), "Tools");
    m_Screen->AddChild(dialog);
    dialog->SetRect({50, 50, 200, 150});
    dialog->AddCloseBox();
    dialog->AddTransparencyToggle();
    // The toggle sits to the left of the close box with a gap of 5 pixels.
    EXPECT_EQ(dialog->GetTransparencyToggle()->GetRect()->right + 5,
              dialog->GetCloseBox()->GetRect()->left);
    dialog->GetTransparencyToggle()->Click();
    EXPECT_TRUE(dialog->IsTransparent());
    EXPECT_TRUE(dialog->GetCloseBox()->IsTransparent());
    MoveTo(Centre(*dialog->GetCloseBox()));
    Press();
    Release();
    // The dialog has left the screen by now, so its pointer must not be used from here on.
    EXPECT_EQ(m_Screen->GetFirstChild(), nullptr);
}

TEST_F(DialogTest, ADialogOfEveryControlDrawsAfterMouseAndKeyInput) {
    // Glyphs as plain 32-bit frames, as the picture's target is.
    SetDefaultBitDepth(32);
    SetRunLengthEnabled(false);
    CFont font;
    font.ResetToDefaults();
    SetDefaultGuiFont(&font);
    m_Screen->SetFont(&font);
    auto* dialog = new CJDialog(m_Screen.get(), "Every Control");
    dialog->SetColour1RGB(20, 20, 20);
    dialog->SetColour2(ColorValue(230, 230, 230));
    dialog->SetColour4RGB(60, 90, 200);
    dialog->SetColour5RGB(120, 120, 120);
    auto* name = new CJStaticText(dialog, "Name:");
    dialog->AddChild(name, Placement::TopLeft);
    auto* edit = new CJTextEdit(dialog, DString("Parvel"));
    dialog->AddChild(edit, Placement::RightOfPrev);
    auto* number = new CJNumberEdit(dialog, "7", "19999");
    number->SetRange(0, 10, 1);
    dialog->AddChild(number, Placement::BelowPrev);
    // Placed under the "Name:" label rather than the previous child. The check box that follows
    // goes below this separator, because BelowPrev refers to the child added last.
    dialog->AddChild(new CJSeparator(dialog, 0, 1), Placement::BelowRef, name);
    auto* check = new CJCheckBox(dialog, "Sound");
    dialog->AddChild(check, Placement::BelowPrev);
    auto* easy = new CJRadioButton(dialog, "Easy");
    dialog->AddChild(easy, Placement::BelowPrev);
    // Passing the first radio button puts both into one group, which is why picking "Hard" later
    // clears "Easy".
    auto* hard = new CJRadioButton(dialog, "Hard", easy);
    dialog->AddChild(hard, Placement::RightOfPrev);
    easy->SetChecked(1);
    auto* toggle = new CJToggleButton(dialog, DString("Grid"));
    dialog->AddChild(toggle, Placement::RightOfPrev);
    auto* slider = new CJSlider(dialog, 11, 1);
    dialog->AddChild(slider, Placement::BelowRef, easy);
    // The range of 0 to 10 matches the slider's 11 positions, so its position can be shown here
    // unscaled.
    auto* progress = new CJProgressBar(dialog, 0, 10);
    progress->SetFormat(DString("%d of %d"));
    dialog->AddChild(progress, Placement::RightOfPrev);
    auto* bar = new CJScrollBar(dialog, CJScrollBar::Orientation::Horizontal);
    bar->SetSize(200, kScrollBarThickness);
    dialog->AddChild(bar, Placement::BelowRef, slider);
    DynamicVirtualArray worlds;
    for (const char* world : {"Forest", "Desert", "Glacier"})
        worlds.Add(world);
    auto* combo = new CJComboBox(dialog, static_cast<VirtualArray*>(&worlds), 40, nullptr);
    combo->SelectItemByData(1, true);
    dialog->AddChild(combo, Placement::BelowPrev);
    CFrame star;
    star.Create(16, 16, 32);
    star.Fill(ColorValue(250, 200, 40));
    auto* picture = new CJImageButton(dialog);
    picture->SetNormalFrame(&star);
    dialog->AddChild(picture, Placement::RightOfPrev);
    auto* framed = new CJFrameScrollBar(dialog, CJScrollBar::Orientation::Horizontal);
    framed->SetSize(120, kScrollBarThickness);
    framed->SetThumbFrame(&star);
    framed->SetOutline(ColorValue(250, 200, 40));
    dialog->AddChild(framed, Placement::RightOfPrev);
    auto* ok = new CJButton(dialog, "OK");
    dialog->AddChild(ok, Placement::BelowCentredRef, combo);
    dialog->AddCloseBox();
    dialog->AddTransparencyToggle();
    dialog->AddResizeControl();
    // The dialog goes onto the screen only after all its controls are in it. The clicks below take
    // their points from screen rectangles, so they have to come after this.
    m_Screen->AddChild(dialog, Placement::Centred);

    // The mouse ticks the box, picks "Hard" and drags the slider; the keys edit the text.
    MoveTo(Centre(*check));
    Press();
    Release();
    MoveTo(Centre(*hard));
    Press();
    Release();
    // The drag starts 2 pixels inside the left end and stops 20 short of the right one, which must
    // carry the position past the middle value of 5.
    MoveTo({slider->GetScreenRect().left + 2, Centre(*slider).y});
    Press();
    MoveTo({slider->GetScreenRect().right - 20, Centre(*slider).y});
    Release();
    MoveTo(Centre(*edit));
    Press();
    Release();
    // Both keys are queued before a single Step, and their order matters: the click went to the
    // middle of the field, yet "!" is expected behind the last letter.
    for (std::uint32_t key : {14u, std::uint32_t{'!'}})
        WindowManager::Get().QueueTypedKey(key);
    Step();
    progress->SetValue(static_cast<float>(slider->GetPosition()));

    EXPECT_EQ(check->IsChecked(), 1);
    EXPECT_EQ(hard->IsChecked(), 1);
    EXPECT_EQ(easy->IsChecked(), 0);
    EXPECT_GT(slider->GetPosition(), 5u);
    EXPECT_EQ(edit->GetTitle(), "Parvel!");

    m_Target.FillRect({0, 0, 400, 320}, ColorValue(90, 100, 110));
    m_Screen->DrawScreen();
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "dialog_of_every_control").empty());
    // The controls were given the addresses of the local font, frame and list, so they are closed
    // before those go out of scope. The default font is then set back to the fixture's, which
    // outlives this test body.
    m_Screen->CloseChildren();
    SetDefaultGuiFont(&m_Font);
}

}  // namespace
