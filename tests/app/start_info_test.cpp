// The start-up pictures: the display time between pictures, what ends the wait early, the fades
// in and out, and the centring on the screen.

#include <gtest/gtest.h>

#include "app/screen_frame.h"
#include "app/start_info.h"
#include "platform/clock.h"
#include "platform/headless/headless_window.h"
#include "support/app/shell_fixture.h"

using fixtures::ShellTest;

namespace {

// The holder owns the frame here; BorrowedFrameStaysWithItsOwner passes false to keep the
// ownership.
std::unique_ptr<FrameHolder> Picture(std::uint32_t width, std::uint32_t height, ColorValue colour) {
    auto frame = std::make_unique<CFrame>();
    frame->Create(width, height, 24);
    frame->Fill(colour);
    return std::make_unique<FrameHolder>(std::move(frame));
}

class StartPictures : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetDefaultBitDepth(24);
        ASSERT_TRUE(CScreenFrame::Get().SetMode(false));
    }
    std::uint32_t Now() const { return platform::Clock::GetTicks(); }
    std::uint32_t PresentedAt(int x, int y) {
        auto& window = static_cast<platform::HeadlessWindow&>(*m_Backend->GetWindow());
        return window.GetPresentedFrame()[y * 800 + x] & 0xFFFFFF;
    }
};

TEST_F(StartPictures, FadesInCentredAndOutOverHalfASecondEach) {
    StartInfo start;
    std::uint32_t before = Now();
    start.Show(Picture(200, 100, ColorValue(255, 0, 0)));
    EXPECT_NEAR(static_cast<double>(Now() - before), 500.0, 30.0);
    // (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250 give the upper left corner; the size is
    // added for the other.
    EXPECT_EQ(start.GetDestination(), (IRect{300, 250, 500, 350}));
    EXPECT_EQ(PresentedAt(300, 250), 0xFF0000u);
    EXPECT_EQ(PresentedAt(299, 250), 0u);

    // Set to zero so that the time measured below is the fade out alone.
    start.SetDisplayTime(0);
    before = Now();
    start.End();
    EXPECT_NEAR(static_cast<double>(Now() - before), 500.0, 30.0);
    EXPECT_EQ(PresentedAt(300, 250), 0u);
    EXPECT_EQ(start.GetFrame(), nullptr);
}

TEST_F(StartPictures, NextPictureWaitsForTheDisplayTime) {
    StartInfo start;
    start.SetDisplayTime(3.0f);
    // The first picture starts the display time before it fades in.
    const std::uint32_t shown = Now();
    start.Show(Picture(10, 10, ColorValue(0, 255, 0)));
    // The first Show used 0.5 of the 3 seconds for its fade in, so this one waits 2.5 more, then
    // fades out and in: 0.5 + 2.5 + 0.5 + 0.5 = 4 seconds in all.
    start.Show(Picture(10, 10, ColorValue(0, 0, 255)));
    // The display time, then half a second out and half a second in.
    EXPECT_GE(Now() - shown, 3000u + 1000u);
    EXPECT_LT(Now() - shown, 3000u + 1100u);
    EXPECT_EQ(PresentedAt(395, 295), 0x0000FFu);
}

TEST_F(StartPictures, ButtonHeldFromBeforeDoesNotEndTheWait) {
    StartInfo start;
    start.SetDisplayTime(2.0f);
    start.Show(Picture(10, 10, ColorValue(0, 255, 0)));
    // Pressed before End starts to wait, and not released. Of the 2 seconds, 1.5 are left after
    // the fade in; with the fade out that makes the 2000 expected. A wait cut short would leave
    // about 500.
    m_Events->PressButton(platform::kMouseLeft);
    const std::uint32_t before = Now();
    start.End();
    EXPECT_GE(Now() - before, 2000u);
}

TEST_F(StartPictures, PictureWithoutPixelsIsDropped) {
    StartInfo start;
    const std::uint32_t before = Now();
    start.Show(std::make_unique<FrameHolder>(std::make_unique<CFrame>()));
    start.Show(nullptr);
    EXPECT_EQ(start.GetFrame(), nullptr);
    // Equal ticks mean that neither call faded or waited.
    EXPECT_EQ(Now(), before);
}

TEST_F(StartPictures, BorrowedFrameStaysWithItsOwner) {
    CFrame frame;
    frame.Create(4, 4, 24);
    frame.Fill(ColorValue(9, 9, 9));
    {
        // The end of this block destroys start, so the width read after it shows that the frame
        // outlived it.
        StartInfo start;
        start.SetDisplayTime(0);
        start.Show(std::make_unique<FrameHolder>(&frame, false));
        EXPECT_EQ(start.GetFrame(), &frame);
    }
    EXPECT_EQ(frame.GetWidth(), 4u);
}

}  // namespace

namespace {

TEST_F(StartPictures, PalettePictureFadesThroughItsPaletteInFullScreen) {
    ASSERT_TRUE(CScreenFrame::Get().SetMode(true));
    auto frame = std::make_unique<CFrame>();
    // At 8 bits a pixel is an index into the palette: FillBytes(1) makes the whole picture entry
    // 1, green 200. The checks can thus follow the fade in the screen's palette without looking at
    // pixels.
    frame->Create(8, 8, 8);
    Palette palette;
    palette.Create(PaletteKind::kColors);
    palette.SetEntry(1, 0, 200, 0);
    frame->SetPalette(palette);
    frame->FillBytes(1);
    StartInfo start;
    start.SetDisplayTime(0);
    // The first picture fades the palette from black after the empty start's fade to black.
    std::uint32_t before = Now();
    start.Show(std::make_unique<FrameHolder>(std::move(frame)));
    EXPECT_GE(Now() - before, 1000u);
    EXPECT_LT(Now() - before, 1100u);
    std::uint8_t r, g, b;
    // The screen's palette is read here, as that is where the fade takes place.
    CScreenFrame::Get().GetPalette()->GetEntry(1, r, g, b);
    EXPECT_EQ(g, 200);
    before = Now();
    start.End();
    EXPECT_GE(Now() - before, 500u);
    CScreenFrame::Get().GetPalette()->GetEntry(1, r, g, b);
    EXPECT_EQ(g, 0);
    CScreenFrame::Get().GetPalette()->GetEntry(255, r, g, b);
    EXPECT_EQ(r, 255) << "the last entry stays white";
}

}  // namespace
