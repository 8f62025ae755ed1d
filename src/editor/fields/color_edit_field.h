#pragma once
// ColorEditField: the row of a colour descriptor: "R:", "G:", "B:" (and with alpha "A:"), each
// with a number edit from 0 to 255, and a swatch of the colour. A left click on the swatch opens
// the colour picker on the colour, or brings the open one to the front; every choice in it is
// stored through the descriptor and shown in the edits. Destroying the field closes the picker.
// The value's text form goes through the clipboard.

#include <array>

#include "app/gui/window.h"
#include "editor/fields/property_edit_field.h"

class CColorPickerWindow;
class CJNumberEdit;
class ColorProperty;

// The swatch: the edited colour over its whole area; a left press notifies the parent.
class CColorSpotWindow : public CJWindow {
public:
    static constexpr int kSize = 22;

    CColorSpotWindow(CJWindow* parent, const ColorProperty& descriptor, const void* object);
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;

private:
    const ColorProperty& m_Descriptor;
    const void* m_Object;
};

class ColorEditField : public PropertyEditField {
public:
    static constexpr int kChannelCount = 4;

    ColorEditField(PropertyEditHost& host, void* object, const ColorProperty& descriptor);
    ~ColorEditField() override;

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    bool AllowsClipboard() const override { return true; }
    // The edits; the alpha edit only with alpha.
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    // Red, green, blue, alpha; the last is null without alpha.
    CJNumberEdit* GetChannelEdit(int channel) const { return m_Edits[channel]; }
    CColorSpotWindow* GetSwatch() const { return m_Swatch; }
    // Null while no picker is open.
    CColorPickerWindow* GetPicker() const;

private:
    int ChannelCount() const;
    void StoreFromEdits();
    void OpenPicker();
    // The picker's choice, stored through the descriptor.
    void OnPickerChange();

    const ColorProperty& m_Typed;
    std::array<CJNumberEdit*, kChannelCount> m_Edits{};
    CColorSpotWindow* m_Swatch = nullptr;
    WindowLink m_Picker;
    // The colour the open picker edits; stored through the descriptor after every choice, so
    // that a setter sees it.
    ColorValue m_PickerColour;
    bool m_Showing = false;
};
