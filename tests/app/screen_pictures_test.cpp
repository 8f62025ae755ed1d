// Pictures of the screen for a person to look at: the splash with a design of overlays drawn on
// it, and the loading text drawn straight onto the screen. The checks make sure that each part
// landed where it was placed.

#include <gtest/gtest.h>

#include <cstring>

#include "app/overlays/frame_overlay_options.h"
#include "app/overlays/overlay_variables.h"
#include "app/screen_frame.h"
#include "app/screen_installation.h"
#include "app/start_info.h"
#include "foundation/system/debug_overlay_text.h"
#include "platform/headless/headless_window.h"
#include "shapes/fonts/font_library.h"
#include "support/app/shell_fixture.h"
#include "support/shapes/picture_files.h"

using fixtures::ShellTest;

namespace {

class ScreenPictures : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetDefaultBitDepth(24);
        InstallScreenFrame();
        ASSERT_TRUE(CScreenFrame::Get().SetMode(false));
        RegisterFontLibrary();
    }
    // The window's last present as a frame.
    std::unique_ptr<CFrame> Presented() {
        auto& window = static_cast<platform::HeadlessWindow&>(*m_Backend->GetWindow());
        auto frame = std::make_unique<CFrame>();
        frame->Create(800, 600, 32);
        // One straight copy is right only while both pictures have 800 x 600 pixels of four bytes
        // and rows without gaps.
        std::memcpy(frame->GetPixels(), window.GetPresentedFrame().data(), 800 * 600 * 4);
        return frame;
    }
    static std::unique_ptr<CFrame> Gradient(std::uint32_t width, std::uint32_t height) {
        auto frame = std::make_unique<CFrame>();
        frame->Create(width, height, 24);
        // Red grows to the right and blue downwards, while green stays at 60. The checks read
        // green, so the picture can be told from the black screen (0), the window's panel (192)
        // and the caption (above 200).
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                frame->SetPixel(static_cast<int>(x), static_cast<int>(y),
                                ColorValue(static_cast<int>(x * 255 / width), 60,
                                           static_cast<int>(y * 255 / height)));
        return frame;
    }
};

TEST_F(ScreenPictures, SplashWithItsOverlays) {
    const int font = GetFontLibrary().CreateNewItem("Fonts/Caption");
    // The index is checked before it is used as a ListIndex below; a negative one means that the
    // item was not made.
    ASSERT_GE(font, 0);
    auto* caption = dynamic_cast<CFont*>(GetFontLibrary().GetByIndex(static_cast<ListIndex>(font)));
    ASSERT_NE(caption, nullptr);
    caption->SetPointSize(20);

    CFrameOverlayOptions options;
    options.m_TextFont = static_cast<ListIndex>(font);
    auto text = std::make_unique<CFrameOverlayTextOverlay>();
    // The placeholder is filled from the variable of the same name, %s[Name], that is added to the
    // list below.
    text->m_Text.SetSource(DString("Welcome back, %s[Name]!"));
    text->m_BoundsLeft = {20, 20};
    // 20 from the left and 360 wide leave 20 free at the right of the 400 wide picture; on the
    // screen the line spans x 220 to 580, the range scanned below.
    text->m_BoundsWidth = 360;
    text->m_Justification = kAlignCenter;
    options.AddOverlay(std::move(text));
    auto window = std::make_unique<CFrameOverlayJWindowOverlay>();
    window->m_Position = {40, 120};
    window->m_Size = {150, 100};
    options.AddOverlay(std::move(window));
    auto button = std::make_unique<CFrameOverlayJButtonOverlay>();
    button->m_Position = {260, 200};
    button->SetOpacity(0.5f);
    options.AddOverlay(std::move(button));
    OverlayVariableList variables;
    variables.AddText("%s[Name]", DString("Ada"));

    StartInfo start;
    // Without a display time, End has only the fade out left to run.
    start.SetDisplayTime(0);
    // Show gets plain pointers to options and variables. Both are declared before start, so they
    // are destroyed after it. Show returns after the fade in, so the last present is the finished
    // picture.
    start.Show(std::make_unique<FrameHolder>(Gradient(400, 300)), &options, &variables);
    std::unique_ptr<CFrame> presented = Presented();
    const CFrame& screen = *presented;
    (void)fixtures::WritePicture(screen, "splash_with_overlays");

    // The picture is centred: (200, 150) to (600, 450); the window's panel at (240, 270).
    ColorValue colour;
    // One pixel left of the picture: green must be 0, where the gradient would give 60.
    ASSERT_TRUE(screen.GetPixelColor(199, 300, colour));
    EXPECT_EQ(colour.GetGreen(), 0);
    // The panel covers (240, 270) to (390, 370), so this point lies on it; 192 is the panel's
    // green, as the bare gradient has 60.
    ASSERT_TRUE(screen.GetPixelColor(300, 320, colour));
    EXPECT_EQ(colour.GetGreen(), 192);
    // The caption inks something between its bounds.
    int inked = 0;
    for (int y = 170; y < 200; ++y)
        for (int x = 220; x < 580; ++x)
            if (screen.GetPixelColor(x, y, colour) && colour.GetGreen() > 200)
                ++inked;
    EXPECT_GT(inked, 20);
    start.End();
}

TEST_F(ScreenPictures, LoadingTextOnTheScreen) {
    DebugOverlayText& overlay = GetDebugOverlayText();
    overlay.SetArea(800, 600);
    overlay.SetLoadingMessagesOption(true);
    overlay.Enable();
    EXPECT_GT(overlay.Print("Loading frames", true, 0), 0);
    overlay.Indent();
    EXPECT_GT(overlay.Print("Resources/Interface/Splash", true, 0), 0);
    // No Flip is called here: the printed lines must have reached the window through Print itself.
    std::unique_ptr<CFrame> presented = Presented();
    const CFrame& screen = *presented;
    (void)fixtures::WritePicture(screen, "loading_text");
    int inked = 0;
    ColorValue colour;
    // The test draws nothing else, so bright red values in this corner can only come from the
    // text.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (screen.GetPixelColor(x, y, colour) && colour.GetRed() > 128)
                ++inked;
    EXPECT_GT(inked, 20);
    // The overlay is the process's one: later screens show no loading lines.
    overlay.Unindent();
    overlay.Disable();
    overlay.SetLoadingMessagesOption(false);
}

}  // namespace
