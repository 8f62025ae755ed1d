#include "editor/browsers/list_browser.h"

#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "app/gui/list_box.h"
#include "editor/browsers/asset_dependency_browser.h"
#include "editor/dialogs/new_asset_dialog.h"
#include "editor/property_window/property_window.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/reflection/object.h"

namespace {

constexpr int kItemRows = 15;
constexpr std::uint32_t kChooserWidth = 30;  // font units
constexpr int kNarrowestList = 11;
constexpr int kNarrowestChooser = 30;
constexpr int kLowestList = 30;
constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kEscapeKey = 27;

}  // namespace

CListBrowser::CListBrowser(CJWindow* parent)
    : CJDialog(parent, kTitle), m_FlatSource(std::make_unique<FlatListItemSource>()) {
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    m_ListChooser = new CJComboBox(this, &GetListRegistry(), kChooserWidth, nullptr);
    AddChild(m_ListChooser, Placement::TopLeft);
    SelectRememberedList(*m_ListChooser, kTitle);
    m_ItemList = new CJListBox(this, static_cast<ItemSource*>(nullptr), nullptr, kChooserWidth, 0);
    m_ItemList->SetVisibleRowCount(kItemRows);
    m_ItemList->SetWidth(m_ListChooser->GetWidth());
    AddChild(m_ItemList, Placement::BelowPrev);
    m_EditButton = new CJButton(this, "Edit");
    AddChild(m_EditButton, Placement::BelowCentredPrev);
    m_NewButton = new CJButton(this, "New");
    AddChild(m_NewButton, Placement::RightOfPrev);
    m_DuplicateButton = new CJButton(this, "Duplicate");
    AddChild(m_DuplicateButton, Placement::RightOfPrev);
    m_ButtonMarginBottom = GetHeight() - m_EditButton->GetRect()->top;
    m_MarginBelowItems = GetHeight() - m_ItemList->GetRect()->bottom;
    LayoutRowCentered(m_EditButton, m_DuplicateButton, 0, false, true, kDefaultGap);
    ShowChosenList();
    SetFocusWindow(m_ItemList);
    LoadSettings(kTitle, true);
}

CListBrowser::~CListBrowser() {
    m_Request.reset();
    SaveSettings(kTitle, true);
}

void CListBrowser::ShowChosenList() {
    m_ChosenList = ChosenRegisteredList(*m_ListChooser);
    if (m_ChosenList != nullptr) {
        ListItemSource* source = ItemSourceOf(*m_ChosenList, *m_FlatSource);
        m_ItemList->RebuildRows(source, nullptr, source != m_FlatSource.get());
    } else {
        m_ItemList->RebuildRows(nullptr, nullptr, false);
    }
    m_Request.reset(m_ChosenList ? m_ChosenList->CreateNewItemRequest() : nullptr);
    m_EditButton->SetInputEnabled(m_ChosenList != nullptr && m_ChosenList->IsObjectLibrary());
    m_NewButton->SetInputEnabled(m_Request != nullptr);
    m_DuplicateButton->SetInputEnabled(m_Request != nullptr);
}

std::int32_t CListBrowser::SelectedEntry() const {
    const ListItemHandle item = m_ItemList->GetRows().GetSelectedItem();
    if (m_ChosenList == nullptr || item < 0 ||
        static_cast<std::uint64_t>(item) >= m_ChosenList->GetCount())
        return -1;
    return static_cast<std::int32_t>(item);
}

void CListBrowser::EditChosenItem() {
    if (m_ChosenList == nullptr)
        return;
    if (CObject* object = ObjectOfItem(*m_ChosenList, SelectedEntry()))
        (void)OpenPropertyWindow(*object, *object);
}

void CListBrowser::CreateAsset(const CObject* model) {
    if (!m_Request || m_ChosenList == nullptr)
        return;
    const ListItemHandle item = m_ItemList->GetRows().GetSelectedItem();
    if (item != kNoListItem) {
        FolderTree* tree = m_ChosenList->GetFolderTree();
        DString path;
        if (tree != nullptr && !tree->IsEntry(static_cast<ListItem>(item))) {
            tree->GetPath(path, static_cast<ListItem>(item));
            m_Request->subFolder = path;
        } else if (SelectedEntry() >= 0) {
            DString name;
            DString folder;
            m_ChosenList->GetNameString(name, static_cast<std::uint32_t>(SelectedEntry()));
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
    if (!m_Request || m_ChosenList == nullptr)
        return;
    const int index = m_ChosenList->AddNewItem(*m_Request);
    // The dialog's request is replaced here; the dialog only closes after its command.
    ShowChosenList();
    if (index >= 0)
        m_ItemList->SelectItemByData(index, false);
}

void CListBrowser::OnChildCommand(CJWindow* child, int code) {
    if (child == m_ListChooser && code == NotifyCode::Changed) {
        RememberChosenList(*m_ListChooser, kTitle);
        ShowChosenList();
        return;
    }
    if ((child == m_EditButton || child == m_ItemList) && code == NotifyCode::Activated) {
        EditChosenItem();
        return;
    }
    if (child == m_NewButton && code == NotifyCode::Activated) {
        CreateAsset(nullptr);
        return;
    }
    if (child == m_DuplicateButton && code == NotifyCode::Activated) {
        if (m_ChosenList != nullptr) {
            if (CObject* object = ObjectOfItem(*m_ChosenList, SelectedEntry()))
                CreateAsset(object);
        }
    }
    CJDialog::OnChildCommand(child, code);
}

bool CListBrowser::OnKeyDown(std::uint32_t key) {
    if (CJDialog::OnKeyDown(key))
        return true;
    if (key == kEnterKey) {
        EditChosenItem();
        return true;
    }
    if (key == kEscapeKey) {
        RequestClose();
        return true;
    }
    return false;
}

void CListBrowser::SetRect(const IRect& rect) {
    CJDialog::SetRect(rect);
    if (m_ButtonMarginBottom == 0)
        return;
    const int width = GetWidth() - GetBorderMargin() - m_ItemList->GetRect()->left;
    if (width >= kNarrowestList && width != m_ItemList->GetWidth())
        m_ItemList->SetWidth(width);
    const int height = GetHeight() - m_ItemList->GetRect()->top - m_MarginBelowItems;
    if (height >= kLowestList && height != m_ItemList->GetHeight())
        m_ItemList->SetHeight(height);
    if (width > kNarrowestChooser && width != m_ListChooser->GetWidth())
        m_ListChooser->SetWidth(width);
    LayoutRowCentered(m_EditButton, m_DuplicateButton, 0, false, true, kDefaultGap);
}
