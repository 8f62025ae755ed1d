#pragma once
// PointEditField: the row of a point descriptor (float or whole-number coordinates): "X:", a
// number edit, "Y:" and a second number edit. A change of either stores both. The value's text
// form goes through the clipboard.

#include "editor/fields/property_edit_field.h"

class CJNumberEdit;

template <typename D>
class PointEditField : public PropertyEditField {
public:
    PointEditField(PropertyEditHost& host, void* object, const D& descriptor);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    bool AllowsClipboard() const override { return true; }
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    CJNumberEdit* GetXEdit() const { return m_X; }
    CJNumberEdit* GetYEdit() const { return m_Y; }

private:
    const D& m_Typed;
    CJNumberEdit* m_X = nullptr;
    CJNumberEdit* m_Y = nullptr;
    bool m_Showing = false;
};
