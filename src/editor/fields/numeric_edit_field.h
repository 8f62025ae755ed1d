#pragma once
// NumericEditField: the row of a number descriptor (whole numbers, enumerations, floats,
// doubles, 64-bit numbers). A number edit shows the value in the descriptor's units, within its
// shown range and by its step; a units text follows it. A descriptor with named values adds a
// check box for "any other value" (labelled with the units) and one box per named value, of
// which exactly one is checked: a named value empties the number edit.

#include <vector>

#include "editor/fields/property_edit_field.h"

class CJCheckBox;
class CJNumberEdit;
class CJStaticText;

template <typename D>
class NumericEditField : public PropertyEditField {
public:
    using Value = typename D::Value;

    NumericEditField(PropertyEditHost& host, void* object, const D& descriptor);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    // The number edit's limits, stepping by a tenth.
    void SetRange(float minimum, float maximum);

    CJNumberEdit* GetNumberEdit() const { return m_Edit; }
    CJCheckBox* GetOtherValueBox() const { return m_OtherBox; }
    const std::vector<CJCheckBox*>& GetNamedBoxes() const { return m_NamedBoxes; }
    CJStaticText* GetUnitsText() const { return m_UnitsText; }

private:
    bool HasNames() const;
    void CreateNumberEdit(CJWindow& row);
    void CreateBoxes(CJWindow& row, bool otherFirst);
    void ShowNumber(Value stored);
    void OnEditChanged();
    void OnOtherValueClicked();
    void OnNamedClicked(uint32_t nameIndex);
    void CheckOnly(CJCheckBox* box);

    const D& m_Typed;
    CJNumberEdit* m_Edit = nullptr;
    CJCheckBox* m_OtherBox = nullptr;
    std::vector<CJCheckBox*> m_NamedBoxes;
    CJStaticText* m_UnitsText = nullptr;
    // Set while the field itself writes into the edit, whose change it must not store again.
    bool m_Showing = false;
};
