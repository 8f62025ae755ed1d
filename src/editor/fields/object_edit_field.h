#pragma once
// ObjectEditField: the row of a held-object descriptor (a script, a sound description, an
// expression). With nothing held, or with the held object's fields shown inline below it, the row
// is a combo box of the classes the field may hold (and "(none)" when it may be empty): choosing
// one makes a new object of that class. Otherwise it shows a button with the held object's
// description, which opens a property window on it, "Delete", the object's comment and the
// conversions that apply. A descriptor with a short list of classes adds "more" / "less".
// The held object goes through the object clipboard.

#include <cstdint>
#include <vector>

#include "editor/fields/property_edit_field.h"
#include "objects/lists/dynamic_virtual_array.h"

class CJButton;
class CJComboBox;
class CJStaticText;
class FolderTree;
class ObjectConverter;
class ObjectProperty;

class ObjectEditField : public PropertyEditField {
public:
    static constexpr uint32_t kComboWidthUnits = 75;

    ObjectEditField(PropertyEditHost& host, void* object, const ObjectProperty& descriptor);
    ~ObjectEditField() override;

    // The field's row and, when the held object is shown inline, one row per shown field of it.
    static void AddRows(PropertyEditHost& host, void* object, const ObjectProperty& descriptor,
                        const char* label);
    // Whether the descriptor shows the object's held object inline.
    static bool ShowsInline(const ObjectProperty& descriptor, const void* object);

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    bool Cut(bool testOnly) override;
    bool Copy(bool testOnly) override;
    bool Paste(bool testOnly) override;
    bool Delete(bool testOnly) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    // The class choices: display names (with notes) and, in parallel, class names.
    const DynamicVirtualArray& GetDisplayNames() const { return m_DisplayNames; }
    const DynamicVirtualArray& GetClassNames() const { return m_ClassNames; }
    int GetChosenIndex() const { return m_Chosen; }
    bool IsWidened() const { return m_Widened; }

    CJComboBox* GetClassCombo() const { return m_ClassCombo; }
    CJButton* GetDescriptionButton() const { return m_DescriptionButton; }
    CJButton* GetDeleteButton() const { return m_DeleteButton; }
    CJStaticText* GetCommentText() const { return m_CommentText; }
    CJComboBox* GetConversionCombo() const { return m_ConversionCombo; }
    CJButton* GetMoreButton() const { return m_MoreButton; }

private:
    CObject* Held() const;
    bool IsInline() const;
    void BuildLists();
    void BuildControls(bool enabled);
    void DestroyControls();
    // Stores a new held object (null empties), then rebuilds the rows and notifies.
    void Replace(std::unique_ptr<CObject> held);
    void AfterChange();
    void OnClassChosen();
    void OnConversionChosen();
    void ToggleWidened();
    // The converters that apply to the held object, in the order of the conversion list.
    std::vector<const ObjectConverter*> ApplicableConverters() const;

    const ObjectProperty& m_Typed;
    DynamicVirtualArray m_DisplayNames;
    DynamicVirtualArray m_ClassNames;
    std::unique_ptr<FolderTree> m_Tree;
    DynamicVirtualArray m_Conversions;
    std::vector<const ObjectConverter*> m_Converters;
    CJComboBox* m_ClassCombo = nullptr;
    CJButton* m_DescriptionButton = nullptr;
    CJButton* m_DeleteButton = nullptr;
    CJStaticText* m_CommentText = nullptr;
    CJComboBox* m_ConversionCombo = nullptr;
    CJButton* m_MoreButton = nullptr;
    bool m_Widened = false;
    int m_Chosen = -1;
    bool m_MayBeEmpty;
    bool m_Editable;
    bool m_Enabled = true;
};
