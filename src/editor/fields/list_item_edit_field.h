#pragma once
// ListItemEditField: the row of a list-item property, with which the user picks the referenced
// asset in a combo box over the list's items and, as the list and the application allow, opens
// it ("Edit"), runs the list's own command (such as "Play"), browses for it ("Browse"), or
// creates a new asset, empty ("New") or copied from the referenced one ("Duplicate"). The
// property window owns the field; the controls belong to the row window.

#include <cstdint>
#include <memory>

#include "app/gui/window.h"
#include "editor/fields/property_edit_field.h"

class CJButton;
class CJComboBox;
class ListItemPropertyBase;

class ListItemEditField : public PropertyEditField {
public:
    // Width of the combo box, in font units.
    static constexpr uint32_t kComboWidthUnits = 75;

    ListItemEditField(PropertyEditHost& host, void* object, const ListItemPropertyBase& descriptor);
    ~ListItemEditField() override;

    void Create(bool enabled) override;
    bool HandleEvent(CJWindow* control, int code) override;
    // The combo box and the browse button.
    void SetEnabled(bool enabled) override;
    // Selects the item of the current index.
    void Refresh() override;
    bool AllowsClipboard() const override { return true; }

    // Enter in the combo box reports the value as changed.
    void SetCommitOnEnter(bool commit) { m_CommitOnEnter = commit; }
    void SetAllowEdit(bool allow) { m_AllowEdit = allow; }
    void SetAllowCreate(bool allow) { m_AllowCreate = allow; }
    uint32_t GetCurrentIndex() const;

    // The "Select" command of an open browser.
    void OnBrowserSelection();
    // The completion command of a new-asset request.
    void OnNewAssetCompleted();

    CJComboBox* GetCombo() const { return m_Combo; }
    CJButton* GetEditButton() const { return m_EditButton; }
    CJButton* GetCustomButton() const { return m_CustomButton; }
    CJButton* GetDirectNewButton() const { return m_DirectNewButton; }
    CJButton* GetNewButton() const { return m_NewButton; }
    CJButton* GetDuplicateButton() const { return m_DuplicateButton; }
    CJButton* GetBrowseButton() const { return m_BrowseButton; }
    CJWindow* GetOpenBrowser() const { return m_Browser.Get(); }
    CNewAssetRequest* GetNewAssetRequest() const { return m_NewAssetRequest.get(); }

private:
    VirtualArray* List() const;
    bool HasBrowser() const;
    void StoreIndex(uint32_t index);
    CJButton* AddButton(const char* label, bool enabled);
    void OnComboChoice();
    void OpenBrowser();
    void StartNewAsset(bool duplicate);
    void CreateDirectly();

    const ListItemPropertyBase& m_Property;
    CJComboBox* m_Combo = nullptr;
    CJButton* m_EditButton = nullptr;
    CJButton* m_CustomButton = nullptr;
    CJButton* m_DirectNewButton = nullptr;
    CJButton* m_NewButton = nullptr;
    CJButton* m_DuplicateButton = nullptr;
    CJButton* m_BrowseButton = nullptr;
    WindowLink m_Browser;
    bool m_CommitOnEnter = false;
    bool m_AllowEdit = true;
    bool m_AllowCreate = true;
    std::unique_ptr<CNewAssetRequest> m_NewAssetRequest;
};
