#pragma once
// TextEditField: the row of a text descriptor (a DString, a localised text or a C string): one
// text edit without length limit. What the user types is stored as it stands: no line block,
// transport form or localisation mark is read out of it.

#include "editor/fields/property_edit_field.h"

class CJTextEdit;

template <typename D>
class TextEditField : public PropertyEditField {
public:
    TextEditField(PropertyEditHost& host, void* object, const D& descriptor);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    CJTextEdit* GetEdit() const { return m_Edit; }

private:
    DString CurrentText() const;

    const D& m_Typed;
    CJTextEdit* m_Edit = nullptr;
    bool m_Showing = false;
};
