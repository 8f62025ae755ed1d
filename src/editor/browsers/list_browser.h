#pragma once
// CListBrowser: the editor's plain view of the content lists. The designer picks a registered
// list, sees its items (as folders when it has a tree), opens one in the property window, and
// makes new assets of the list's kind, empty ("New") or as a copy of the selected one
// ("Duplicate"), through the list's new-asset request and its dialog. Owned by its parent.

#include <cstdint>
#include <memory>

#include "app/gui/dialog.h"

class CJButton;
class CJComboBox;
class CJListBox;
class CNewAssetRequest;
class CObject;
class FlatListItemSource;
class VirtualArray;

class CListBrowser : public CJDialog {
public:
    static constexpr const char* kTitle = "List Browser";

    explicit CListBrowser(CJWindow* parent);
    ~CListBrowser() override;

    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;

    void ShowChosenList();
    void EditChosenItem();
    // Opens the new-asset dialog; the model (null for "New") is copied into the request.
    void CreateAsset(const CObject* model);
    // Run by the dialog once the designer saved: the list makes the asset, which is selected.
    void OnAssetCreated();

    CJComboBox* GetListChooser() const { return m_ListChooser; }
    CJListBox* GetItemList() const { return m_ItemList; }
    CJButton* GetEditButton() const { return m_EditButton; }
    CJButton* GetNewButton() const { return m_NewButton; }
    CJButton* GetDuplicateButton() const { return m_DuplicateButton; }
    CNewAssetRequest* GetRequest() const { return m_Request.get(); }
    VirtualArray* GetChosenList() const { return m_ChosenList; }

private:
    std::int32_t SelectedEntry() const;

    CJComboBox* m_ListChooser = nullptr;
    CJListBox* m_ItemList = nullptr;
    CJButton* m_EditButton = nullptr;
    CJButton* m_NewButton = nullptr;
    CJButton* m_DuplicateButton = nullptr;
    int m_MarginBelowItems = 0;
    int m_ButtonMarginBottom = 0;
    std::unique_ptr<CNewAssetRequest> m_Request;
    VirtualArray* m_ChosenList = nullptr;
    std::unique_ptr<FlatListItemSource> m_FlatSource;
};
