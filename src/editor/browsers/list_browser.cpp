#include "editor/browsers/list_browser.h"

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/list_box.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/property_window/property_window.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/object.h"

namespace {

constexpr int kItemRows = 15;
constexpr int kLowestList = 30;

}  // namespace

CListBrowser::CListBrowser(CJWindow* parent) : CListChooserDialog(parent, kTitle) {
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    AddListChooser();
    AddItemList(kItemRows);
    m_EditButton = new CJButton(this, "Edit");
    AddChild(m_EditButton, Placement::BelowCentredPrev);
    m_NewButton = new CJButton(this, "New");
    AddChild(m_NewButton, Placement::RightOfPrev);
    m_DuplicateButton = new CJButton(this, "Duplicate");
    AddChild(m_DuplicateButton, Placement::RightOfPrev);
    // The row of equal buttons may be wider than the list: the dialog grows around it first.
    m_EditButton->MatchWidths(m_DuplicateButton, 0);
    m_NewButton->SetX(m_EditButton->GetRect()->right + GetChildSpacing());
    m_DuplicateButton->SetX(m_NewButton->GetRect()->right + GetChildSpacing());
    GrowToFitChild(m_DuplicateButton, kDefaultGap);
    m_ButtonMarginBottom = GetHeight() - m_EditButton->GetRect()->top;
    m_MarginBelowItems = GetHeight() - GetItemList()->GetRect()->bottom;
    LayoutRowCentered(m_EditButton, m_DuplicateButton, 0, false, false, kDefaultRowGap);
    ShowChosenList();
    SetFocusWindow(GetItemList());
    LoadSettings(kTitle, true);
}

CListBrowser::~CListBrowser() {
    m_Request.reset();
    SaveSettings(kTitle, true);
}

void CListBrowser::ShowChosenList() {
    ShowListItems();
    VirtualArray* list = GetChosenList();
    m_Request.reset(list ? list->CreateNewItemRequest() : nullptr);
    m_EditButton->SetInputEnabled(list != nullptr && list->IsObjectLibrary());
    m_NewButton->SetInputEnabled(m_Request != nullptr);
    m_DuplicateButton->SetInputEnabled(m_Request != nullptr);
}

void CListBrowser::CreateAsset(const CObject* model) {
    VirtualArray* list = GetChosenList();
    if (!m_Request || list == nullptr)
        return;
    const ListItemHandle item = GetItemList()->GetRows().GetSelectedItem();
    if (item != kNoListItem) {
        FolderTree* tree = list->GetFolderTree();
        DString path;
        if (tree != nullptr && !tree->IsEntry(static_cast<ListItem>(item))) {
            tree->GetPath(path, static_cast<ListItem>(item));
            m_Request->subFolder = path;
        } else if (SelectedEntry() >= 0) {
            DString name;
            DString folder;
            list->GetNameString(name, static_cast<std::uint32_t>(SelectedEntry()));
            name.SplitPath(&folder, nullptr);
            m_Request->subFolder = folder;
        }
    }
    m_Request->SetTemplate(model ? model->Clone() : nullptr);
    m_Request->title = DString("Create new ");
    m_Request->title += m_Request->typeName;
    m_Request->itemName = DString();
    CFileNameDialog* dialog = CreateNewAssetDialog(
        this, *m_Request, std::make_unique<CJMethodCommand>([this] { OnAssetCreated(); }));
    OpenModal(dialog, Placement::Centred);
}

void CListBrowser::OnAssetCreated() {
    VirtualArray* list = GetChosenList();
    if (!m_Request || list == nullptr)
        return;
    const int index = AddNewAssetAndSave(*list, *m_Request, *this);
    // The dialog's request is replaced here; the dialog only closes after its command.
    ShowChosenList();
    if (index >= 0)
        GetItemList()->SelectItemByData(index, false);
}

void CListBrowser::OnChildCommand(CJWindow* child, int code) {
    if (IsListChange(child, code)) {
        ShowChosenList();
        return;
    }
    if ((child == m_EditButton || child == GetItemList()) && code == NotifyCode::Activated) {
        EditChosenItem();
        return;
    }
    if (child == m_NewButton && code == NotifyCode::Activated) {
        CreateAsset(nullptr);
        return;
    }
    if (child == m_DuplicateButton && code == NotifyCode::Activated) {
        if (GetChosenList() != nullptr) {
            if (CObject* object = ObjectOfItem(*GetChosenList(), SelectedEntry()))
                CreateAsset(object);
        }
    }
    CJDialog::OnChildCommand(child, code);
}

void CListBrowser::SetRect(const IRect& rect) {
    CJDialog::SetRect(rect);
    if (m_ButtonMarginBottom == 0)
        return;
    (void)FitListsToWidth();
    CJListBox* items = GetItemList();
    const int height = GetHeight() - items->GetRect()->top - m_MarginBelowItems;
    if (height >= kLowestList && height != items->GetHeight())
        items->SetHeight(height);
    LayoutRowCentered(m_EditButton, m_DuplicateButton, 0, false, false, kDefaultRowGap);
}
