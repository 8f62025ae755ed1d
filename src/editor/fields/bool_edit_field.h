#pragma once
// BoolEditField: the row of a yes/no descriptor (a byte, or bits of a flags word): one check box
// without a label of its own, beside the row's label, which it enables and disables with itself.

#include "editor/fields/property_edit_field.h"

class CJCheckBox;

template <typename D>
class BoolEditField : public PropertyEditField {
public:
    BoolEditField(PropertyEditHost& host, void* object, const D& descriptor);

    void Create(bool enabled) override;
    // A click stores the box's state; when the value then reads otherwise (a setter changed or
    // refused it) the window is told.
    bool HandleEvent(CJWindow* control, int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    CJCheckBox* GetCheckBox() const { return m_Box; }

private:
    bool Value() const;

    const D& m_Typed;
    CJCheckBox* m_Box = nullptr;
};
