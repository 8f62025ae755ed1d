// What the base window draws into the screen frame: the keyboard-focus outline, glyph titles,
// faded titles that leave the blit types as they found them, and popups placed at the mouse.

#include <gtest/gtest.h>

#include "app/gui/scroll_bar.h"
#include "app/input_state.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/blit_type.h"
#include "pixels/blit_type_list.h"
#include "platform/keyboard.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

using fixtures::GuiTest;

namespace {

using WindowDrawing = GuiTest;

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed read marks the
// test as failed and carries on with the colour as it then stands.
ColorValue PixelAt(const CFrame& frame, int x, int y) {
    ColorValue colour;
    EXPECT_TRUE(frame.GetPixelColor(x, y, colour)) << x << ", " << y;
    return colour;
}

// Compares the three colour channels exactly and ignores alpha.
bool IsColour(const ColorValue& c, int r, int g, int b) {
    return c.GetRed() == r && c.GetGreen() == g && c.GetBlue() == b;
}

}  // namespace

TEST_F(WindowDrawing, TheFocusOutlineShowsAfterTabUntilTheNextPress) {
    auto* panel = new CJWindow(m_Screen.get(), "Panel");
    panel->SetRect(IRect{0, 0, 300, 100});
    // Placement::None with NoGrow keeps the panel at the rectangle set above, so the pixel
    // positions below hold.
    m_Screen->AddChild(panel, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow);
    AddLogged(panel, "X", IRect{10, 10, 30, 30})->SetTabStop(true);
    AddLogged(panel, "Y", IRect{50, 10, 70, 30})->SetTabStop(true);
    // X ends at 30 and Y starts at 50, so this column lies in the gap, where neither field's own
    // area reaches.
    const int outlineX = 49;  // one pixel left of Y

    // Each call repaints from black, so an outline left by an earlier draw cannot be mistaken for
    // a new one.
    auto drawn = [&] {
        m_Target.Fill(ColorValue(0, 0, 0));
        m_Screen->DrawScreen();
        return IsColour(PixelAt(m_Target, outlineX, 20), 96, 86, 79);
    };
    EXPECT_FALSE(drawn());
    // Tab does two things the check relies on: it moves the focus from X to Y, and it makes the
    // outline visible.
    TypeKey(platform::scan::kTab);
    EXPECT_TRUE(drawn());
    // The press lands outside the 300 by 100 panel, so it hides the outline without touching
    // either field.
    ClickAt(500, 500);
    EXPECT_FALSE(drawn());
}

TEST_F(WindowDrawing, AnOutlinedChildShowsItsOutlineAtAllTimes) {
    auto* panel = new CJWindow(m_Screen.get(), "Panel");
    panel->SetRect(IRect{0, 0, 300, 100});
    // The child's outline takes this colour, which is set on the parent and not on the child.
    panel->SetColour5RGB(200, 10, 10);
    m_Screen->AddChild(panel, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow);
    AddLogged(panel, "Boxed", IRect{10, 10, 30, 30})->SetOutlined(true);
    m_Target.Fill(ColorValue(0, 0, 0));
    m_Screen->DrawScreen();
    // The child starts at x = 10, so the outline lies just outside it. The black pixel in the
    // middle shows that it is a line, not a fill.
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 9, 20), 200, 10, 10));
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 20, 20), 0, 0, 0));
}

TEST_F(WindowDrawing, TheCrossTitleDrawsLinesAndNoText) {
    CJWindow window(nullptr, "><");
    m_Target.Fill(ColorValue(0, 0, 0));
    window.DrawTitleText(m_Target, 50, 50, 0);
    // Both points lie on one falling diagonal (y = x + 1), one on each side of the centre.
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 47, 48), 63, 154, 255));
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 51, 52), 63, 154, 255));
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 56, 50), 0, 0, 0));
}

TEST_F(WindowDrawing, ADisabledTitleFadesAndRestoresTheBlitTypes) {
    CBlitType* mask = FindBlitType("Transparent Mask");
    CBlitType* bias = FindBlitType("Blend Black Bias");
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(bias, nullptr);
    // Values other than 1 tell a true restore from a reset to full alpha. The exact comparisons
    // below work because the old value is put back, not calculated again.
    mask->SetAlpha(0.9f);
    bias->SetAlpha(0.8f);
    auto* window = new CJWindow(m_Screen.get(), "&Disabled");
    m_Screen->AddChild(window);
    window->SetInputEnabled(false);
    window->DrawTitleText(m_Target, 10, 10, 1);
    EXPECT_EQ(mask->GetAlpha(), 0.9f);
    EXPECT_EQ(bias->GetAlpha(), 0.8f);
    // Blit types are looked up by name and shared, so later tests would otherwise draw with these
    // alphas.
    mask->SetAlpha(1.0f);
    bias->SetAlpha(1.0f);
}

TEST_F(WindowDrawing, APopupAtTheMouseStaysOnTheScreenAndTakesThePointerAlong) {
    m_Events->MoveMouse(780, 20);
    // The input state has to take in the move before the popup is placed by the pointer's
    // position.
    Step();
    auto* popup = new CJWindow(m_Screen.get(), "Popup");
    // Opened to the right, a popup 100 wide would run from 780 to 880.
    popup->SetSize(100, 50);
    m_Screen->OpenPopup(popup, Placement::AtMouse);
    // It opens to the left of the pointer, where it fits; the pointer does not move.
    EXPECT_EQ(*popup->GetRect(), (IRect{680, 21, 780, 71}));
    EXPECT_EQ(CInputState::Get().GetMousePosition(), (IntPoint{780, 20}));
}

TEST_F(WindowDrawing, TheTextMarginOfOneWindowBecomesTheDefaultOfLaterOnes) {
    CJWindow first(nullptr);
    first.SetTextMargin(3);
    CJWindow later(nullptr);
    // The margin is set in font units but read back multiplied by the font unit.
    EXPECT_EQ(later.GetTextMargin(), 3 * later.GetFontUnit());
    // The default outlives this window, so it is set again to keep the 3 from reaching windows
    // made by later tests.
    first.SetTextMargin(2);
}

TEST_F(WindowDrawing, AScrolledWindowDrawsItsBarsAtItsEdges) {
    struct Paper : CJWindow {
        using CJWindow::CJWindow;
        void Draw(COffsetClippedProxyFrame& frame) override {
            // Fills the whole content area, not just the visible part, so paper shows wherever the
            // window is scrolled.
            frame.FillRect(IRect{0, 0, GetContentWidth(), GetContentHeight()},
                           ColorValue(230, 230, 230));
            DrawTitleText(frame, 10, 10, 0);
            // Comes last, after the paper has been filled, so that the fill does not cover what
            // the base class draws.
            CJWindow::Draw(frame);
        }
    };
    auto* paper = new Paper(m_Screen.get(), "&Scrolled paper");
    paper->SetRect(IRect{100, 100, 300, 260});
    m_Screen->AddChild(paper, Placement::None, nullptr, 0, 0, PlaceFlag::NoGrow);
    paper->EnableScrollBars(true);
    // The content is larger than the 200 by 160 window both ways, so both bars appear.
    paper->SetScrollExtent(400, 600);
    paper->SetScrollY(100);
    m_Target.Fill(ColorValue(40, 40, 60));
    m_Screen->DrawScreen();
    (void)fixtures::WritePicture(m_Target, "scrolled-window");

    // The vertical track lies along the right edge, darker than the paper; the content moved.
    const ColorValue track = PixelAt(m_Target, 292, 200);  // below the thumb
    EXPECT_LT(track.GetRed(), 230);
    EXPECT_TRUE(IsColour(PixelAt(m_Target, 150, 150), 230, 230, 230));
    ASSERT_NE(paper->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(paper->GetVerticalScrollBar()->GetValue(), 100.0f);
    // The bar is 15 wide and stops at 245, not 260, because the bottom 15 rows belong to the
    // horizontal bar.
    EXPECT_EQ(paper->GetVerticalScrollBar()->GetScreenRect(), (IRect{285, 100, 300, 245}));
}
