#include "app/gui/classic_theme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "app/gui/overlay_window_painter.h"
#include "app/gui/static_text.h"
#include "app/gui/toolkit_state.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/normal_blit_type.h"
#include "support/app/gui_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

const ColorValue kBackground(0, 0, 0);

// A theme of its own, as a library theme would be.
class OtherTheme : public CJWindowClassicTheme {};

// A button whose next drawing shows the flash of a click.
class FlashingButton : public CJButton {
public:
    using CJButton::CJButton;
    void Flash() { SetFlashAfterClick(); }
};

class ClassicTheme : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetDefaultBitDepth(32);
        m_Canvas.Create(200, 100, 32);
    }
    // The window drawn alone at the canvas's top-left corner, on black.
    CFrame& DrawAlone(CJWindow& window) {
        m_Canvas.FillRect(IRect{0, 0, 200, 100}, kBackground);
        COffsetClippedProxyFrame proxy(&m_Canvas);
        window.SetUpContentProxy(proxy);
        window.Draw(proxy);
        return m_Canvas;
    }
    std::uint32_t Pixel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(
                   m_Canvas.GetPixels())[y * m_Canvas.GetPitch() + x] &
               0xFFFFFF;
    }
    std::vector<std::uint32_t> Pixels() const {
        const auto* first = reinterpret_cast<const std::uint32_t*>(m_Canvas.GetPixels());
        return {first, first + m_Canvas.GetPitch() * m_Canvas.GetHeight()};
    }

    CFrame m_Canvas;
};

}  // namespace

TEST_F(ClassicTheme, EveryWindowWithoutAnInheritedThemeTakesTheClassicOne) {
    CJWindow top(nullptr);
    ASSERT_NE(top.GetTheme(), nullptr);
    EXPECT_EQ(top.GetTheme(), GetClassicTheme());
    EXPECT_EQ(GetDefaultSkinTheme(), GetClassicTheme());
    EXPECT_STREQ(top.GetTheme()->GetClass()->GetClassName(), "CJWindowClassicTheme");
    // The standard textures, whatever they are.
    EXPECT_EQ(top.GetWindowTexture(),
              GetStandardWindowTexture(top.IsFrameActive() ? WindowTexture::Active
                                                           : WindowTexture::Inactive));

    // A child takes its parent's theme and font; a window without parent the default font.
    OtherTheme other;
    CFont small;
    small.SetPointSize(9);
    CJWindow parent(nullptr);
    parent.SetTheme(&other);
    parent.SetFont(&small);
    CJWindow child(&parent);
    EXPECT_EQ(child.GetTheme(), &other);
    EXPECT_EQ(child.GetFont(), &small);
    EXPECT_EQ(top.GetFont(), GetDefaultGuiFont());

    // The looks belong to the controls the theme made them for.
    CJButton button(&top, "OK");
    ASSERT_NE(dynamic_cast<CClassicButtonLook*>(button.GetLook()), nullptr);
    EXPECT_EQ(&button.GetLook()->GetButton(), &button);
    EXPECT_FALSE(button.QueryLook(1));
}

TEST_F(ClassicTheme, ButtonsFitTheirTitleOrThreeLettersAndSinkWhenDown) {
    CJWindow top(nullptr);
    CJButton empty(&top, "");
    CJButton titled(&top, "i");
    const int margin = empty.GetTextMargin();
    const int line = m_Font->GetLineHeight();
    EXPECT_EQ(empty.GetWidth(), static_cast<int>(m_Font->GetTextWidthA("XXX")) + 2 + 2 * margin);
    EXPECT_EQ(titled.GetWidth(), static_cast<int>(m_Font->GetTextWidthA("i")) + 2 + 2 * margin);
    EXPECT_EQ(titled.GetHeight(), line + 2 + 2 * margin);

    FlashingButton flashing(&top, "Go");
    CJToggleButton checked(&top, DString("Go"));
    checked.SetChecked(1);
    (void)DrawAlone(flashing);
    const std::vector<std::uint32_t> raised = Pixels();
    flashing.Flash();
    (void)DrawAlone(flashing);
    const std::vector<std::uint32_t> down = Pixels();
    (void)DrawAlone(checked);
    EXPECT_EQ(Pixels(), down);  // a checked toggle looks pressed
    EXPECT_NE(down, raised);
    // Raised, the top-left edge is lit; sunken, it is darkened.
    const std::size_t corner = m_Canvas.GetPitch() + 1;
    EXPECT_GT(raised[corner] & 0xFF, down[corner] & 0xFF);
}

TEST_F(ClassicTheme, DisabledArtShowsAtFortyPercentAndTheAlphaComesBack) {
    CFrame art;
    art.Create(8, 8, 32);
    art.FillRect(IRect{0, 0, 8, 8}, ColorValue(255, 255, 255));
    CJWindow top(nullptr);
    CJButton button(&top, "");
    button.SetArt(&art, false, false);
    button.SetInputEnabled(false);
    // Art blends by its alpha into a 24-bit screen.
    m_Canvas.Create(200, 100, 24);
    (void)DrawAlone(button);
    const int margin = button.GetTextMargin();
    ColorValue lit;
    ASSERT_TRUE(m_Canvas.GetPixelColor(margin + 3, margin + 3, lit));
    EXPECT_NEAR(lit.GetRed(), 102, 3);
    EXPECT_FLOAT_EQ(DefaultBlitType.GetAlpha(), 1.0f);
    m_Canvas.Create(200, 100, 32);

    // Pressed art that is not down draws neither art nor bevel.
    CJButton pressedOnly(&top, "");
    pressedOnly.SetArtFrames(nullptr, &art, nullptr, false, 0, 0);
    pressedOnly.SetSize(20, 20);
    (void)DrawAlone(pressedOnly);
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(ClassicTheme, ADialogTitleBarIsThereOnlyWithATitle) {
    CJWindow top(nullptr);
    CJDialog plain(&top);
    CJDialog titled(&top, "Options");
    const int height = static_cast<int>(m_Font->GetHeight());
    EXPECT_EQ(plain.GetTopInset(), 0);
    EXPECT_EQ(titled.GetTopInset(), height + 4 * (height / 5) + 2);
    if (height == 15) {
        EXPECT_EQ(titled.GetTopInset(), 29);
    }

    // Without a title tile: the title and the etched line, no bar.
    titled.SetSize(180, 90);
    plain.SetSize(180, 90);
    const int etched = height + 4 * (height / 5) + 1;
    (void)DrawAlone(titled);
    const std::uint32_t line = Pixel(90, etched + 1);
    (void)DrawAlone(plain);
    EXPECT_NE(line, Pixel(90, etched + 1));
    EXPECT_EQ(Pixel(90, etched + 1), 0u);
}

TEST_F(ClassicTheme, TheTitleTileRepeatsAcrossAWideTitleBar) {
    // A tile much smaller than the bar, each pixel telling where in the tile it lies.
    constexpr int kTileWidth = 16;
    constexpr int kTileHeight = 8;
    CFrame tile;
    tile.Create(kTileWidth, kTileHeight, 32);
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x)
            tile.SetPixel(x, y, ColorValue(10 * x + 5, 20 * y + 5, 200));
    auto tilePixel = [](int x, int y) {
        return static_cast<std::uint32_t>(((10 * x + 5) << 16) | ((20 * y + 5) << 8) | 200);
    };
    ToolkitState& state = GetToolkitState();
    const auto saved = state.textures;
    state.textures[static_cast<std::size_t>(WindowTexture::ActiveTitle)] = &tile;
    state.textures[static_cast<std::size_t>(WindowTexture::InactiveTitle)] = &tile;

    CJWindow top(nullptr);
    CJDialog dialog(&top, "Options");
    dialog.SetSize(200, 100);
    (void)DrawAlone(dialog);
    state.textures = saved;

    const int height = static_cast<int>(m_Font->GetHeight());
    const int barBottom = height + 4 * (height / 5);
    constexpr int kBarLeft = 3;
    ASSERT_GT(barBottom - kBarLeft, kTileHeight);
    // Away from the centred title: the first copy, a later one across, one further down, and
    // the clipped copy at the bar's right end.
    for (const int x :
         {kBarLeft + 2, kBarLeft + kTileWidth + 5, kBarLeft + 2 * kTileWidth + 11, 196})
        for (const int y : {kBarLeft + 1, kBarLeft + kTileHeight + 3, barBottom - 1})
            EXPECT_EQ(Pixel(x, y),
                      tilePixel((x - kBarLeft) % kTileWidth, (y - kBarLeft) % kTileHeight))
                << x << ", " << y;
}

TEST_F(ClassicTheme, TheOverlayPainterDrawsToolkitDialogsAndButtons) {
    ToolkitOverlayPainter painter;
    const IntPoint size = painter.GetButtonSize(kNoItem, DString("Play"));
    const CJButton reference(nullptr, "Play");
    EXPECT_EQ(size, (IntPoint{reference.GetWidth(), reference.GetHeight()}));

    // Through the overlays, once the toolkit has installed its painter: the dialog lands at its
    // position, its raised frame lights its top-left edge and nothing is drawn past its size.
    InstallOverlayWindowPainter();
    CFrameOverlayJWindowOverlay window;
    window.m_Position = {20, 10};
    window.m_Size = {150, 80};
    window.m_Title.SetSource(DString("Hello"));
    CFrameOverlayJButtonOverlay button;
    button.m_Position = {30, 50};
    button.m_Title.SetSource(DString("Play"));
    FrameOverlayContext context;
    context.target = &m_Canvas;
    m_Canvas.FillRect(IRect{0, 0, 200, 100}, kBackground);
    window.Draw(context);
    button.Draw(context);
    EXPECT_EQ(Pixel(19, 9), 0u);
    EXPECT_NE(Pixel(20, 10), 0u);
    EXPECT_EQ(Pixel(175, 40), 0u);
    EXPECT_NE(Pixel(30, 50), Pixel(29, 50));  // the button's bevel
    (void)fixtures::WritePicture(m_Canvas, "overlay_dialog_and_button");

    // Before the GUI is set up the stand-in draws, and no window is made.
    SetDefaultGuiFont(nullptr);
    EXPECT_EQ(painter.GetButtonSize(kNoItem, DString("Play")),
              OverlayWindowPainter().GetButtonSize(kNoItem, DString("Play")));
    SetDefaultGuiFont(m_Font.get());
    SetOverlayWindowPainter(nullptr);
}
