/*
 * Checks the image button, image check box and framed scroll bar by drawing the screen and reading
 * single pixels. The test frames are plain colours that differ in their red part, so one red value
 * tells which frame was drawn, and 0 means that nothing was. Pointer moves and presses change the
 * state between readings, and missing frames show what each control falls back to.
 */
#include <gtest/gtest.h>

#include "app/gui/frame_scroll_bar.h"
#include "app/gui/image_buttons.h"
#include "app/gui/screen_window.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "support/app/gui/control_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

class ImageControlTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        SetDefaultBitDepth(32);
        // Turned off before the frames are made, so they are created and filled without run-length
        // encoding.
        SetRunLengthEnabled(false);
    }
    // A frame of one colour.
    static void MakeFrame(CFrame& frame, int width, int height, const ColorValue& colour) {
        frame.Create(width, height, 32);
        frame.Fill(colour);
    }
    // Clears the target to black and draws the whole screen afresh, so an earlier state cannot
    // leak into the reading. The check is non-fatal because GoogleTest's fatal assertions need a
    // function returning void.
    std::uint8_t RedAt(IntPoint point) {
        m_Target.Fill(ColorValue(0, 0, 0));
        m_Screen->DrawScreen();
        ColorValue colour;
        EXPECT_TRUE(m_Target.GetPixelColor(point.x, point.y, colour));
        return colour.GetRed();
    }
};

TEST_F(ImageControlTest, AnImageButtonShowsTheFrameOfItsStateCentred) {
    CFrame normal, hover, down, disabled;
    MakeFrame(normal, 20, 10, ColorValue(10, 0, 0));
    MakeFrame(hover, 30, 14, ColorValue(20, 0, 0));
    MakeFrame(down, 30, 14, ColorValue(30, 0, 0));
    MakeFrame(disabled, 20, 10, ColorValue(40, 0, 0));
    auto* button = new CJImageButton(m_Screen.get(), DString("Play"));
    EXPECT_EQ(button->GetWidth(), 0);
    EXPECT_EQ(button->GetHeight(), 0);
    EXPECT_EQ(button->GetState(), CJImageButton::Normal);
    button->SetNormalFrame(&normal);
    button->SetHoverFrame(&hover);
    // The button takes the larger size of its frames: 30 from 20 and 30, and 14 from 10 and 14.
    EXPECT_EQ(button->GetWidth(), 30);
    EXPECT_EQ(button->GetHeight(), 14);
    m_Screen->AddChild(button, Placement::TopLeft);
    const IntPoint centre = Centre(*button);
    // A 20 by 10 frame centred in 30 by 14 starts at (5, 2), so this corner stays black until a
    // frame of full size is drawn.
    const IntPoint corner{button->GetScreenRect().left, button->GetScreenRect().top};

    EXPECT_EQ(RedAt(centre), 10);
    EXPECT_EQ(RedAt(corner), 0);  // the smaller normal frame is centred
    MoveTo(centre);
    EXPECT_EQ(RedAt(corner), 20);
    EXPECT_EQ(button->GetState(), CJImageButton::Hover);
    Press();
    EXPECT_EQ(RedAt(centre), 10);  // no down frame: the normal one
    EXPECT_EQ(button->GetState(), CJImageButton::Down);
    // Given while the button is held, so the next drawing must pick it up without a new press.
    button->SetDownFrame(&down);
    EXPECT_EQ(RedAt(centre), 30);
    Release();
    button->SetDisabledFrame(&disabled);
    button->SetInputEnabled(false);
    EXPECT_EQ(RedAt(centre), 40);
    button->SetInputEnabled(true);
    // The pointer leaves first, so that what shows next comes from the checked state and not from
    // hovering.
    MoveTo({399, 319});
    button->SetChecked(1);
    EXPECT_EQ(RedAt(centre), 30);
}

TEST_F(ImageControlTest, AnImageCheckBoxFitsToItsFramesAndFallsBackWithoutThem) {
    CFrame box, mark, background;
    MakeFrame(box, 12, 16, ColorValue(50, 0, 0));
    MakeFrame(mark, 8, 8, ColorValue(60, 0, 0));
    MakeFrame(background, 40, 16, ColorValue(70, 0, 0));
    auto* check = new CJImageCheckBox(m_Screen.get(), DString("Music"));
    // Measured before any frame is set, as the reference for the width check below.
    const int plainWidth = check->GetWidth();
    check->SetBoxFrame(&box);
    check->SetCheckMarkFrame(&mark);
    check->SetBackgroundFrame(&background);
    EXPECT_EQ(check->GetBoxSize(), 12);
    EXPECT_EQ(check->GetHeight(), 16);
    // The plain box is as wide as the font is high plus 2, and the 12 pixel frame takes its place.
    // With a font 14 high the control would shrink by 4 pixels.
    EXPECT_EQ(check->GetWidth(), plainWidth - (m_Font.GetHeight() + 2) + 12);
    m_Screen->AddChild(check, Placement::TopLeft);
    // The first point lies inside the 12 by 16 box; the second is to its right, in the bottom row
    // of the 16 pixel high background.
    const IntPoint inBox{check->GetScreenRect().left + 10, check->GetScreenRect().top + 10};
    const IntPoint onLabel{check->GetScreenRect().left + 30, check->GetScreenRect().top + 15};

    EXPECT_EQ(RedAt(inBox), 50);
    EXPECT_EQ(RedAt(onLabel), 70);
    MoveTo({399, 319});
    Click(inBox);
    MoveTo({399, 319});
    EXPECT_EQ(check->IsChecked(), 1);
    // Checked: no pressed-box frame, so the plain pressed box, then the mark frame.
    EXPECT_EQ(RedAt({inBox.x - 6, inBox.y - 6}), 60);
}

TEST_F(ImageControlTest, AFrameScrollBarSizesItsArrowsToTheFramesAndShowsThePressedOne) {
    CFrame up, upPressed, downArrow, thumb;
    MakeFrame(up, 15, 20, ColorValue(80, 0, 0));
    MakeFrame(upPressed, 15, 20, ColorValue(90, 0, 0));
    MakeFrame(downArrow, 15, 24, ColorValue(100, 0, 0));
    MakeFrame(thumb, 15, 4, ColorValue(110, 0, 0));
    auto* bar = new CJFrameScrollBar(m_Screen.get(), CJScrollBar::Orientation::Vertical);
    bar->SetSize(15, 200);
    bar->SetFirstArrowFrames(&up, &upPressed);
    EXPECT_EQ(bar->GetFirstArrowRect(), (IRect{0, 0, 15, 15}));  // one frame: plain layout
    // With both arrows given the layout follows the frames: 20 pixels at the top, 24 at the bottom
    // from 200 - 24 = 176, and a track of 156 between them.
    bar->SetSecondArrowFrames(&downArrow, nullptr);
    EXPECT_EQ(bar->GetFirstArrowRect(), (IRect{0, 0, 15, 20}));
    EXPECT_EQ(bar->GetSecondArrowRect(), (IRect{0, 176, 15, 200}));
    EXPECT_EQ(bar->GetTrackRect(), (IRect{0, 20, 15, 176}));
    bar->SetThumbFrame(&thumb);
    bar->SetOutline(ColorValue(120, 0, 0));
    bar->SetRange(0, 100);
    m_Screen->AddChild(bar, Placement::TopLeft);
    const IRect& at = bar->GetScreenRect();

    EXPECT_EQ(RedAt({at.left + 7, at.top + 10}), 80);
    EXPECT_EQ(RedAt({at.left + 7, at.bottom - 2}), 100);
    // The value is at the start of the range, so the 4 pixel thumb covers rows 20 to 23 and row 22
    // falls inside it.
    EXPECT_EQ(RedAt({at.left + 7, at.top + 20 + 2}), 110);  // the thumb at the track's start
    EXPECT_EQ(RedAt({at.left, at.top + 150}), 120);         // the outline
    EXPECT_EQ(RedAt({at.left + 7, at.top + 150}), 0);       // inside it nothing
    MoveTo({at.left + 7, at.top + 10});
    Press();
    EXPECT_EQ(RedAt({at.left + 7, at.top + 10}), 90);
    Release();
    MoveTo({at.left + 7, at.bottom - 2});
    Press();
    // The second arrow was given no pressed frame and keeps its normal one while held.
    EXPECT_EQ(RedAt({at.left + 7, at.bottom - 2}), 100);
    Release();
    // The target still holds the last reading, drawn while the lower arrow was held.
    EXPECT_FALSE(fixtures::WritePicture(m_Target, "frame_scroll_bar").empty());
}

}  // namespace
