#include "app/gui/tablet_theme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "support/app/gui_fixture.h"

namespace {

class TabletTheme : public fixtures::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SetDefaultBitDepth(32);
        m_Canvas.Create(200, 100, 32);
        // Made once the fixture's font is the default one.
        m_Host = std::make_unique<CJWindow>(nullptr);
        m_Host->SetTheme(&m_Theme);
    }
    // The window drawn alone at the canvas's top-left corner.
    void DrawAlone(CJWindow& window) {
        m_Canvas.FillRect(IRect{0, 0, 200, 100}, ColorValue(0, 0, 0));
        COffsetClippedProxyFrame proxy(&m_Canvas);
        window.SetUpContentProxy(proxy);
        window.Draw(proxy);
    }
    std::uint32_t Pixel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(
                   m_Canvas.GetPixels())[y * m_Canvas.GetPitch() + x] &
               0xFFFFFF;
    }
    static std::uint32_t Rgb(const ColorValue& colour) {
        return colour.GetRed() << 16 | colour.GetGreen() << 8 | colour.GetBlue();
    }

    CJWindowTabletTheme m_Theme;
    std::unique_ptr<CJWindow> m_Host;
    CFrame m_Canvas;
};

}  // namespace

// A dialog under the theme is framed in gold over a lapis line, and its title stands on a band
// below the frame; one without a title keeps the frame's width clear at the top.
TEST_F(TabletTheme, ADialogIsFramedInGoldWithItsTitleOnALapisBand) {
    CJDialog titled(m_Host.get(), "Sets");
    CJDialog plain(m_Host.get(), "");
    ASSERT_NE(dynamic_cast<CTabletDialogLook*>(titled.GetLook()), nullptr);
    const int line = titled.GetFont()->GetLineHeight();
    EXPECT_GT(titled.GetTopInset(), CJWindowTabletTheme::kFrameWidth + line);
    EXPECT_EQ(plain.GetTopInset(), CJWindowTabletTheme::kFrameWidth);

    titled.SetSize(120, 80);
    DrawAlone(titled);
    EXPECT_EQ(Pixel(0, 40), Rgb(m_Theme.GetDarkGold()));
    EXPECT_EQ(Pixel(2, 40), Rgb(m_Theme.GetGold()));
    EXPECT_EQ(Pixel(CJWindowTabletTheme::kFrameWidth - 1, 40), Rgb(m_Theme.GetDarkLapis()));
    // The band, left of the centred title.
    EXPECT_EQ(Pixel(CJWindowTabletTheme::kFrameWidth + 1, CJWindowTabletTheme::kFrameWidth + 1),
              Rgb(m_Theme.GetLapis()));
}

// The title's letters, those that reach below the line as well, stand inside the band with lapis
// above and below them, clear of the gold line that closes it.
TEST_F(TabletTheme, TheTitleStandsInsideItsBandWithRoomAboveAndBelow) {
    constexpr int kRoom = 2;  // rows of lapis at least, above and below the letters
    CJDialog titled(m_Host.get(), "Sets gy");
    titled.SetSize(160, 80);
    DrawAlone(titled);
    const int inset = CJWindowTabletTheme::kFrameWidth;
    const int goldLine = titled.GetTopInset() - 1;
    int first = -1, last = -1;
    for (int y = inset; y < 80 - inset; ++y)
        for (int x = inset; x < 160 - inset; ++x) {
            const std::uint32_t pixel = Pixel(x, y);
            const bool band = pixel == Rgb(m_Theme.GetLapis()) ||
                              pixel == Rgb(m_Theme.GetDarkLapis()) ||
                              pixel == Rgb(m_Theme.GetGold());
            if (y <= goldLine && !band) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
    ASSERT_GE(first, 0) << "no title drawn";
    EXPECT_GE(first, inset + kRoom);
    EXPECT_LT(last, goldLine - kRoom);
    for (int x = inset; x < 160 - inset; ++x)
        EXPECT_EQ(Pixel(x, goldLine), Rgb(m_Theme.GetGold())) << x;
}

// A push button is a lapis face in a gold rim; a check box keeps the classic look.
TEST_F(TabletTheme, APushButtonWearsALapisFaceAndACheckBoxItsOwnLook) {
    CJButton button(m_Host.get(), "Select");
    ASSERT_NE(dynamic_cast<CTabletButtonLook*>(button.GetLook()), nullptr);
    const int rim = CJWindowTabletTheme::kButtonRim;
    EXPECT_GE(button.GetHeight(), button.GetFont()->GetLineHeight() + 2 * rim);
    DrawAlone(button);
    EXPECT_EQ(Pixel(0, button.GetHeight() / 2), Rgb(m_Theme.GetDarkGold()));
    EXPECT_EQ(Pixel(1, button.GetHeight() / 2), Rgb(m_Theme.GetGold()));
    EXPECT_EQ(Pixel(rim, 1 + rim), Rgb(m_Theme.GetLapis()));
    EXPECT_EQ(Pixel(rim, button.GetHeight() - 1 - rim), Rgb(m_Theme.GetDarkLapis()));

    CJCheckBox box(m_Host.get(), "Tick");
    DrawAlone(box);
    EXPECT_NE(Pixel(rim, 1 + rim), Rgb(m_Theme.GetLapis()));
}
