/*
 * Lets the user choose a colour by hue, saturation and lightness. The gradient control holds the
 * three values, and the picker reads them back from it whenever it needs the colour. A drag in the
 * gradient stores hue and saturation and notifies the picker, which updates the numbers and the
 * swatch, writes the target colour and then runs the change command. The slider only changes the
 * gradient's lightness, so swatch and target wait for the next gradient choice.
 */
#include "app/gui/color_picker.h"

#include "app/gui/command.h"
#include "app/gui/slider.h"
#include "app/gui/static_text.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "pixels/color_space.h"
#include "pixels/normal_blit_type.h"

namespace {

constexpr float kFullCircle = 360.0f;
constexpr float kChannelScale = 255.0f;
// The button's bit in the mask that OnMouseDrag receives.
constexpr std::uint32_t kLeftButtonBit = 1u << MouseButton::Left;
// Cursors of the GUI cursor table.
constexpr int kSetXYCursor = 4;
constexpr int kMovingCursor = 6;
// The window colour that outlines the gradient and the swatch.
constexpr int kOutlineColour = 3;
// The picker starts at the right edge of a screen of this width.
constexpr int kPlacementScreenWidth = 640;
constexpr const char* kSettingsSection = "ColorPickerWindow";
// Half of kLightnessSteps, which matches the lightness of 0.5 the gradient starts with. Change the
// two together.
constexpr std::uint32_t kInitialSliderPosition = 64;
constexpr int kNoGap = 0;

// Scales the channels from fractions to 0 to 255 and cuts off the rest, so 0.5 becomes 127. The
// result is opaque.
ColorValue ColourOfHLS(float hue, float saturation, float lightness) {
    float r = 0;
    float g = 0;
    float b = 0;
    HLSToRGB(hue, saturation, lightness, r, g, b);
    return ColorValue(static_cast<int>(r * kChannelScale), static_cast<int>(g * kChannelScale),
                      static_cast<int>(b * kChannelScale), 255);
}

}  // namespace

// --- The gradient -----------------------------------------------------------------------------

CHueGradientControl::CHueGradientControl(CJWindow* parent)
    : CJWindow(parent, "~CHueGradientControl"), m_Gradient(std::make_unique<CFrame>()) {
    // The frame must have its size before BuildGradient writes pixels into it.
    m_Gradient->Create(kWidth, kHeight, GetDefaultBitDepth());
    SetSize(kWidth, kHeight);
    BuildGradient();
}

CHueGradientControl::~CHueGradientControl() = default;

void CHueGradientControl::BuildGradient() {
    ++m_BuildCount;
    for (int y = 0; y < kHeight; ++y) {
        // Divides by the last row's index, not the row count, so that row 127 reaches exactly 1.
        // The hue below does the same with column 255 and 360 degrees.
        const float saturation = static_cast<float>(y) / static_cast<float>(kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            const float hue = static_cast<float>(x) / static_cast<float>(kWidth - 1) * kFullCircle;
            m_Gradient->SetPixel(x, y, ColourOfHLS(hue, saturation, m_Lightness));
        }
    }
}

// Needs no rebuild, since the picture already covers every hue and saturation. It notifies nobody,
// so the picker can call it while handling a notification.
void CHueGradientControl::SetHueSaturation(float hue, float saturation) {
    m_Hue = hue;
    m_Saturation = saturation;
}

void CHueGradientControl::SetLightness(float lightness) {
    // Spares converting all 256 * 128 = 32768 pixels again when the slider reports the position it
    // already had.
    if (lightness == m_Lightness)
        return;
    m_Lightness = lightness;
    BuildGradient();
}

void CHueGradientControl::Draw(COffsetClippedProxyFrame& frame) {
    if (m_DrawGradient)
        frame.BlitAt(*m_Gradient, 0, 0, DefaultBlitType);
    // Drawn after the gradient, which would otherwise cover it.
    frame.DrawRectOutline(IRect{0, 0, GetWidth(), GetHeight()}, GetColour(kOutlineColour));
    CJWindow::Draw(frame);
}

bool CHueGradientControl::OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                                      CSequence*& cursor) {
    // Drags without the left button or outside the visible part go to the base class. The size
    // checks keep the divisions below from dividing by zero.
    if ((buttons & kLeftButtonBit) == 0 || !IsInsideRect(GetVisibleRect(), point) ||
        GetWidth() <= 0 || GetHeight() <= 0)
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    const IRect& screen = GetScreenRect();
    // The point is in screen coordinates, so the control's corner is taken off first. In a control
    // 256 wide and 128 high, a point 64 right of and 32 below the corner gives hue 90 and
    // saturation 0.25.
    m_Hue =
        static_cast<float>(point.x - screen.left) / static_cast<float>(GetWidth()) * kFullCircle;
    m_Saturation = static_cast<float>(point.y - screen.top) / static_cast<float>(GetHeight());
    // Hue and saturation must be stored by now: the picker reads them back from this control to
    // form the colour.
    NotifyParent(NotifyCode::Changed);
    cursor = GetGuiCursor(kMovingCursor);
    return true;
}

CSequence* CHueGradientControl::GetCursor(IntPoint /*point*/) {
    return GetGuiCursor(kSetXYCursor);
}

// --- The swatch -------------------------------------------------------------------------------

CSelectedColorControl::CSelectedColorControl(CJWindow* parent)
    : CJWindow(parent, "~CSelectedColorControl") {
    SetSize(kSize, kSize);
}

void CSelectedColorControl::Draw(COffsetClippedProxyFrame& frame) {
    const IRect area{0, 0, GetWidth(), GetHeight()};
    frame.FillRect(area, m_Colour);
    frame.DrawRectOutline(area, GetColour(kOutlineColour));
    CJWindow::Draw(frame);
}

// --- The picker -------------------------------------------------------------------------------

CColorPickerWindow::CColorPickerWindow(CJWindow* parent) : CJDialog(parent, "Color") {
    AddCloseBox();
    auto label = [this](const char* text) {
        AddChild(new CJStaticText(this, text), Placement::RightOfPrev);
    };
    auto value = [this] {
        auto* text = new CJStaticText(this, "??");
        AddChild(text, Placement::RightOfPrev, nullptr, kNoGap, kNoGap);
        return text;
    };
    // Most children are placed relative to the one added before, so the order of these calls is
    // the layout. Inserting a child moves what follows it.
    AddChild(new CJStaticText(this, "H:"), Placement::TopLeft);
    m_HueValue = value();
    label("S:");
    m_SaturationValue = value();
    label("V:");
    m_LightnessValue = value();

    // Placed below the hue number by reference, because the previous child is now the last number
    // of the row.
    m_Gradient = new CHueGradientControl(this);
    AddChild(m_Gradient, Placement::BelowRef, m_HueValue);
    // One position more than the steps, so that both ends of the lightness can be chosen.
    m_Slider = new CJSlider(this, kLightnessSteps + 1, 0);
    m_Slider->SetSize(CHueGradientControl::kWidth, m_Slider->GetHeight());
    m_Slider->SetPosition(kInitialSliderPosition, false);
    AddChild(m_Slider, Placement::BelowPrev);
    m_Swatch = new CSelectedColorControl(this);
    AddChild(m_Swatch, Placement::RightOfRef, m_Gradient);
    AddChild(new CJStaticText(this, "Drag "), Placement::BelowRef, m_Slider);

    // Shows the starting colour, a mid grey, as hue and saturation are 0 and lightness is 0.5.
    m_Swatch->SetColor(GetSelectedColor());
    m_HueValue->SetAlignment(0);
    SetPosition(kPlacementScreenWidth - GetWidth(), 0);
    // Comes after the default placement, so that whatever it applies is not overwritten by it.
    LoadSettings(kSettingsSection, true);
}

CColorPickerWindow::~CColorPickerWindow() = default;

void CColorPickerWindow::SetChangeCommand(std::unique_ptr<CJCommand> command) {
    m_ChangeCommand = std::move(command);
}

// Only the swatch takes over the target's colour. Gradient, slider and numbers stay as they are,
// so the next choice starts from their values. Null detaches the target and leaves the swatch
// alone.
void CColorPickerWindow::SetTargetColor(ColorValue* colour) {
    m_Target = colour;
    if (m_Target)
        m_Swatch->SetColor(*m_Target);
}

void CColorPickerWindow::SetSwatchColor(const ColorValue& colour) {
    m_Swatch->SetColor(colour);
}

// Hue is shown in whole degrees and saturation on a scale of 0 to 255, so 0.25 reads 63. Swatch,
// target and command are not touched.
void CColorPickerWindow::SetHueSaturation(float hue, float saturation) {
    m_HueValue->SetTitleInt(static_cast<int>(hue));
    m_SaturationValue->SetTitleInt(static_cast<int>(saturation * kChannelScale));
    m_Gradient->SetHueSaturation(hue, saturation);
}

void CColorPickerWindow::SetLightness(float lightness) {
    m_Gradient->SetLightness(lightness);
    m_LightnessValue->SetTitleInt(static_cast<int>(lightness * kChannelScale));
}

ColorValue CColorPickerWindow::GetSelectedColor() const {
    return ColourOfHLS(m_Gradient->GetHue(), m_Gradient->GetSaturation(),
                       m_Gradient->GetLightness());
}

void CColorPickerWindow::OnGradientChoice() {
    SetHueSaturation(m_Gradient->GetHue(), m_Gradient->GetSaturation());
    ColorValue colour = GetSelectedColor();
    // The chosen colour is opaque, so the target's own alpha is put back: editing a
    // half-transparent colour keeps it half transparent. This has to happen before the target is
    // overwritten.
    if (m_Target)
        colour.Set(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), m_Target->GetAlpha());
    m_Swatch->SetColor(colour);
    if (m_Target)
        *m_Target = colour;
    // Runs last, so that the command finds the new colour already in the target.
    if (m_ChangeCommand)
        m_ChangeCommand->Run();
}

void CColorPickerWindow::OnSliderMoved() {
    // Position 32 of 128 gives 0.25; positions 0 and 128 give exactly 0 and 1.
    const float lightness =
        static_cast<float>(m_Slider->GetPosition()) * (1.0f / static_cast<float>(kLightnessSteps));
    m_Gradient->SetLightness(lightness);
    m_LightnessValue->SetTitleInt(static_cast<int>(lightness * kChannelScale));
}

void CColorPickerWindow::OnChildCommand(CJWindow* child, int code) {
    if (code == NotifyCode::Changed) {
        if (child == m_Gradient)
            OnGradientChoice();
        else if (child == m_Slider)
            OnSliderMoved();
    }
    // The base class hears of every command, those handled above included.
    CJDialog::OnChildCommand(child, code);
}
