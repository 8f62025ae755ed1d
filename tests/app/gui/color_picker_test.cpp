/*
 * Drives a colour picker window through mouse clicks and setter calls and checks the colour that
 * comes out. A click on the gradient picks the hue by x and the saturation by y, the slider
 * supplies the lightness, and the result goes to the swatch and to the caller's target colour if
 * one is set. Moving the slider alone alters only the lightness that the next click uses. The
 * fixture counts runs of the change command in m_Changes.
 */
#include "app/gui/color_picker.h"

#include <gtest/gtest.h>

#include "app/gui/command.h"
#include "app/gui/slider.h"
#include "app/gui/static_text.h"
#include "support/app/gui/control_fixture.h"

namespace {

class ColorPickerTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        m_Picker = new CColorPickerWindow(m_Screen.get());
        m_Screen->AddChild(m_Picker, Placement::TopLeft);
        m_Picker->SetChangeCommand(std::make_unique<CJMethodCommand>([this] { ++m_Changes; }));
    }
    // A press at a point of the gradient, relative to its top-left corner.
    void ClickGradient(int x, int y) {
        const IRect& gradient = m_Picker->GetGradient()->GetScreenRect();
        Click(IntPoint{gradient.left + x, gradient.top + y});
    }

    CColorPickerWindow* m_Picker = nullptr;
    int m_Changes = 0;
};

TEST_F(ColorPickerTest, StartsOnTheGreyOfHalfLightness) {
    const ColorValue& swatch = m_Picker->GetSwatch()->GetColor();
    EXPECT_EQ(swatch.GetRed(), 127);
    EXPECT_EQ(swatch.GetGreen(), 127);
    EXPECT_EQ(swatch.GetBlue(), 127);
    // The slider has positions 0 to 128, so 64 stands for a lightness of 64 / 128 = 0.5, and 0.5 *
    // 255 = 127.5 is cut to the 127 of the swatch.
    EXPECT_EQ(m_Picker->GetLightnessSlider()->GetPosition(), 64u);
    EXPECT_EQ(m_Picker->GetLightnessSlider()->GetCount(), 129u);
    EXPECT_STREQ(m_Picker->GetTitleText(), "Color");
    EXPECT_EQ(m_Picker->GetGradient()->GetWidth(), 256);
    EXPECT_EQ(m_Picker->GetGradient()->GetHeight(), 128);
}

TEST_F(ColorPickerTest, GradientChoicesSetHueAndSaturationAndKeepTheTargetsAlpha) {
    ColorValue target(1, 2, 3, 100);
    m_Picker->SetTargetColor(&target);
    EXPECT_EQ(m_Picker->GetSwatch()->GetColor().GetRed(), 1);

    ClickGradient(0, 0);
    EXPECT_EQ(m_Picker->GetGradient()->GetHue(), 0.0f);
    EXPECT_EQ(m_Picker->GetGradient()->GetSaturation(), 0.0f);
    EXPECT_EQ(target.GetRed(), 127);
    EXPECT_EQ(target.GetBlue(), 127);
    EXPECT_EQ(target.GetAlpha(), 100);
    EXPECT_GE(m_Changes, 1);

    // The hue runs over the 256 columns: column 255 gives 255 * 360 / 256 = 358.6, shown as 358,
    // so the right edge never wraps to 360.
    ClickGradient(255, 127);
    EXPECT_GT(m_Picker->GetGradient()->GetHue(), 358.0f);
    EXPECT_LT(m_Picker->GetGradient()->GetHue(), 360.0f);
    EXPECT_STREQ(m_Picker->GetHueText()->GetTitleText(), "358");
    EXPECT_GT(target.GetRed(), 200) << "a saturated red";
    EXPECT_LT(target.GetGreen(), 10);

    // Without a target there is no alpha to keep, so the swatch turns opaque.
    m_Picker->SetTargetColor(nullptr);
    ClickGradient(10, 10);
    EXPECT_EQ(m_Picker->GetSwatch()->GetColor().GetAlpha(), 255);
}

TEST_F(ColorPickerTest, TheSliderChangesTheLightnessOfTheNextChoiceOnly) {
    ColorValue target(1, 2, 3, 255);
    m_Picker->SetTargetColor(&target);
    m_Picker->GetLightnessSlider()->SetPosition(128u, false);
    EXPECT_EQ(m_Picker->GetGradient()->GetLightness(), 1.0f);
    EXPECT_STREQ(m_Picker->GetLightnessText()->GetTitleText(), "255");
    EXPECT_EQ(target.GetRed(), 1) << "untouched until the next choice";
    EXPECT_EQ(m_Changes, 0);
    // At lightness 1 every hue and saturation gives white, so the clicked point does not matter.
    ClickGradient(100, 60);
    EXPECT_EQ(target.GetRed(), 255);
    EXPECT_EQ(target.GetGreen(), 255);
    EXPECT_EQ(target.GetBlue(), 255);
}

TEST_F(ColorPickerTest, TheGradientIsRebuiltOnlyWhenTheLightnessChanges) {
    CHueGradientControl& gradient = *m_Picker->GetGradient();
    const int built = gradient.GetBuildCount();
    m_Picker->SetLightness(0.25f);
    m_Picker->SetLightness(0.25f);
    EXPECT_EQ(gradient.GetBuildCount(), built + 1);
    // 0.25 * 255 = 63.75 is cut to 63.
    EXPECT_STREQ(m_Picker->GetLightnessText()->GetTitleText(), "63");
}

}  // namespace
