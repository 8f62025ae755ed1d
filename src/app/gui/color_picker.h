#pragma once

// The colour picker: a small dialog, "Color", with a hue and saturation gradient that the user
// clicks or drags in, a lightness slider, the three values as numbers and a swatch of the
// chosen colour. Colours come from hue, lightness and saturation through HLSToRGB. The editor's
// colour rows open it on a colour and hand it a command to run after every choice. The picker
// owns its command; the colour it edits belongs to the caller, who closes the picker before the
// colour goes. The gradient owns its frame. Owned by its parent like every window.

#include <cstdint>
#include <memory>

#include "app/gui/dialog.h"

class CFrame;
class CJCommand;
class CJSlider;
class CJStaticText;

// The gradient: hue from left (0 degrees) to right (360), saturation from top (0) to bottom
// (1), at one lightness.
class CHueGradientControl : public CJWindow {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    explicit CHueGradientControl(CJWindow* parent);
    ~CHueGradientControl() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    // A left press or drag inside the gradient chooses its hue and saturation and notifies the
    // parent (NotifyCode::Changed).
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    CSequence* GetCursor(IntPoint point) override;

    void SetHueSaturation(float hue, float saturation);
    // Rebuilds the gradient only when the lightness changes.
    void SetLightness(float lightness);
    float GetHue() const { return m_Hue; }
    float GetSaturation() const { return m_Saturation; }
    float GetLightness() const { return m_Lightness; }
    // How often the gradient frame was built, for tests of the rebuilding rule.
    int GetBuildCount() const { return m_BuildCount; }
    const CFrame& GetGradientFrame() const { return *m_Gradient; }

private:
    void BuildGradient();

    std::unique_ptr<CFrame> m_Gradient;
    float m_Hue = 0;
    float m_Saturation = 0;
    float m_Lightness = 0.5f;
    bool m_DrawGradient = true;
    int m_BuildCount = 0;
};

// The swatch: its colour over its whole area, outlined.
class CSelectedColorControl : public CJWindow {
public:
    static constexpr int kSize = 20;

    explicit CSelectedColorControl(CJWindow* parent);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetColor(const ColorValue& colour) { m_Colour = colour; }
    const ColorValue& GetColor() const { return m_Colour; }

private:
    ColorValue m_Colour{255, 255, 255, 255};
};

class CColorPickerWindow : public CJDialog {
public:
    // The slider's positions run from 0 to kLightnessSteps, its position over kLightnessSteps
    // being the lightness.
    static constexpr std::uint32_t kLightnessSteps = 128;

    explicit CColorPickerWindow(CJWindow* parent);
    ~CColorPickerWindow() override;

    // A choice in the gradient shows and stores the colour and runs the command; the slider
    // changes the lightness of the next choice.
    void OnChildCommand(CJWindow* child, int code) override;

    void SetChangeCommand(std::unique_ptr<CJCommand> command);
    // Not owned; may be null. The swatch shows it at once.
    void SetTargetColor(ColorValue* colour);
    ColorValue* GetTargetColor() const { return m_Target; }
    void SetSwatchColor(const ColorValue& colour);
    void SetHueSaturation(float hue, float saturation);
    void SetLightness(float lightness);
    // The gradient's hue, saturation and lightness, opaque.
    ColorValue GetSelectedColor() const;

    CHueGradientControl* GetGradient() const { return m_Gradient; }
    CSelectedColorControl* GetSwatch() const { return m_Swatch; }
    CJSlider* GetLightnessSlider() const { return m_Slider; }
    CJStaticText* GetHueText() const { return m_HueValue; }
    CJStaticText* GetSaturationText() const { return m_SaturationValue; }
    CJStaticText* GetLightnessText() const { return m_LightnessValue; }

private:
    void OnGradientChoice();
    void OnSliderMoved();

    CJStaticText* m_HueValue = nullptr;
    CJStaticText* m_SaturationValue = nullptr;
    CJStaticText* m_LightnessValue = nullptr;
    CJSlider* m_Slider = nullptr;
    CHueGradientControl* m_Gradient = nullptr;
    CSelectedColorControl* m_Swatch = nullptr;
    ColorValue* m_Target = nullptr;
    std::unique_ptr<CJCommand> m_ChangeCommand;
};

// The name the colour rows of the property window use for the picker.
using ColorPickerWindow = CColorPickerWindow;
