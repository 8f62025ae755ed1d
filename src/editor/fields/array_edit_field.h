#pragma once
// The rows of an array descriptor: with an editable count, a count row ("<label> Count": the
// count and the buttons "&Del&ete Slot" and "&Ins& Slot Before", which act on the element whose
// row holds the focus) first and an append row ("<new <element> slot>") last; between them one
// row per element, each made by the element descriptor. Changing the count moves the elements,
// so each change rebuilds the property window's rows and focuses the element it left in place.

#include <cstdint>

#include "editor/fields/property_edit_field.h"

class ArrayProperty;
class CJButton;
class CJStaticText;

class ArrayCountField : public PropertyEditField {
public:
    ArrayCountField(PropertyEditHost& host, void* object, const ArrayProperty& descriptor);

    // The count row, the element rows and the append row of the array in the object.
    static void AddRows(PropertyEditHost& host, void* object, const ArrayProperty& descriptor,
                        const char* label);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    // Remembers the element whose row became current, if it is one of this array's.
    void OnCurrentFieldChanged(PropertyEditField* current) override;

    // The remembered element, -1 for none.
    int GetRememberedIndex() const { return m_Remembered; }
    void SetRememberedIndex(int index) { m_Remembered = index; }
    // A new defaulted element at the end; the new element becomes the remembered one.
    void AppendElement();
    void DeleteRemembered();
    void InsertBeforeRemembered();

    CJStaticText* GetCountText() const { return m_CountText; }
    CJButton* GetDeleteButton() const { return m_DeleteButton; }
    CJButton* GetInsertButton() const { return m_InsertButton; }

private:
    uint32_t Count() const;
    void RefreshButtons();
    // The count text, the window, and the focus on the remembered element.
    void AfterCountChange();

    const ArrayProperty& m_Array;
    CJStaticText* m_CountText = nullptr;
    CJButton* m_DeleteButton = nullptr;
    CJButton* m_InsertButton = nullptr;
    int m_Remembered = -1;
    bool m_Enabled = true;
};

class ArrayAppendField : public PropertyEditField {
public:
    // The count field, when there is one, does the appending and keeps its count up to date.
    ArrayAppendField(PropertyEditHost& host, void* object, const ArrayProperty& descriptor,
                     ArrayCountField* countField);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override {}
    // The row's own descriptor is the array's, and it edits no value of its own.
    bool Edits(const void*, const Property&) const override { return false; }

    CJButton* GetAppendButton() const { return m_Button; }

private:
    const ArrayProperty& m_Array;
    ArrayCountField* m_CountField;
    CJButton* m_Button = nullptr;
};
