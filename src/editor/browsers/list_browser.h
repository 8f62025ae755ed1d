#pragma once
// CListBrowser: the editor's plain view of the content lists. The designer picks a registered
// list, sees its items (as folders when it has a tree), opens one in the property window, and
// makes new assets of the list's kind, empty ("New") or as a copy of the selected one
// ("Duplicate"), through the list's new-asset request and its dialog. Owned by its parent.

#include <cstdint>
#include <memory>

#include "editor/browsers/list_chooser_dialog.h"

class CJButton;
class CNewAssetRequest;
class CObject;

class CListBrowser : public CListChooserDialog {
public:
    static constexpr const char* kTitle = "List Browser";

    explicit CListBrowser(CJWindow* parent);
    ~CListBrowser() override;

    void OnChildCommand(CJWindow* child, int code) override;
    void SetRect(const IRect& rect) override;

    void ShowChosenList();
    // Opens the new-asset dialog; the model (null for "New") is copied into the request.
    void CreateAsset(const CObject* model);
    // Run by the dialog once the designer saved: the list makes the asset, which is selected.
    void OnAssetCreated();

    CJButton* GetEditButton() const { return m_EditButton; }
    CJButton* GetNewButton() const { return m_NewButton; }
    CJButton* GetDuplicateButton() const { return m_DuplicateButton; }
    CNewAssetRequest* GetRequest() const { return m_Request.get(); }

private:
    CJButton* m_EditButton = nullptr;
    CJButton* m_NewButton = nullptr;
    CJButton* m_DuplicateButton = nullptr;
    int m_MarginBelowItems = 0;
    int m_ButtonMarginBottom = 0;
    std::unique_ptr<CNewAssetRequest> m_Request;
};
