/*
 * Lets the user choose which item of a list a property refers to, and open, browse for, create or
 * duplicate items from the same row. The stored value is an index into the list. A choice in the
 * combo box reaches the object through OnComboChoice, and one made in the browser is first put
 * into the combo box. New and Duplicate fill the field's request, open a dialog on it and finish
 * in OnNewAssetCompleted, while the direct New button adds an entry at once. Create decides from
 * the list and the allowed features which of these buttons exist.
 */
#include "editor/fields/list_item_edit_field.h"

#include <cstring>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/gui/button.h"
#include "app/gui/combo_box.h"
#include "app/gui/command.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/new_asset_request.h"
#include "objects/lists/virtual_array.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kEditAssetFeature = "Edit Asset";
constexpr const char* kCreateAssetFeature = "Create New Asset";

// Without an application nothing is refused.
bool IsFeatureAllowed(const char* feature) {
    CGameBase* application = GetApplication();
    return application == nullptr || application->IsFeatureEnabled(feature);
}

// The folders from the tree's root down to the node, joined by "/".
DString FolderPath(const FolderTreeNode* node) {
    DString path;
    // The path grows from the inside out: for root, Trees, Oak the walk takes Oak, puts Trees in
    // front of it and stops at the root, which has no parent and adds no name. A null node or the
    // root itself gives an empty path.
    for (; node != nullptr && node->parent != nullptr; node = node->parent) {
        DString outer(node->name);
        outer.AppendWithSeparator("/", path);
        path = outer;
    }
    return path;
}

// Everything before the last "/" or "\" of the name; empty without one.
DString FolderPartOf(const char* name) {
    if (name == nullptr)
        return DString();
    const char* slash = std::strrchr(name, '/');
    const char* backslash = std::strrchr(name, '\\');
    // The later of the two separators wins: "Trees/Oak\Old" has them at 5 and 9, so the first nine
    // characters, "Trees/Oak", are the folder.
    if (backslash != nullptr && (slash == nullptr || backslash > slash))
        slash = backslash;
    return slash == nullptr ? DString() : DString(name, static_cast<int>(slash - name));
}

}  // namespace

ListItemEditField::ListItemEditField(PropertyEditHost& host, void* object,
                                     const ListItemPropertyBase& descriptor)
    : PropertyEditField(host, object, descriptor), m_Property(descriptor) {}

ListItemEditField::~ListItemEditField() = default;

VirtualArray* ListItemEditField::List() const {
    // Asked of the descriptor anew on each call, since the list is looked up for the edited
    // object; callers have to expect null.
    return m_Property.GetList(GetObject());
}

uint32_t ListItemEditField::GetCurrentIndex() const {
    return m_Property.GetValue(GetObject());
}

bool ListItemEditField::HasBrowser() const {
    VirtualArray* list = List();
    if (list == nullptr || list->GetFolderTree() == nullptr)
        return false;
    const ListRegistry::Record* record = GetListRegistry().FindRecord(list);
    // OpenBrowser reads the record without testing it again and relies on this check.
    return record != nullptr && record->itemViewFactory != nullptr;
}

void ListItemEditField::StoreIndex(uint32_t index) {
    m_Property.SetValue(GetObject(), index);
}

CJButton* ListItemEditField::AddButton(const char* label, bool enabled) {
    CJWindow* row = GetGroupWindow();
    auto* button = new CJButton(row, label);
    button->SetInputEnabled(enabled);
    AddToRow(*row, button, Placement::RightOfPrev);
    return button;
}

void ListItemEditField::Create(bool enabled) {
    VirtualArray* list = List();
    CJWindow* row = GetGroupWindow();
    // Without a list the row stays empty and m_Combo null, which is why SetEnabled and Refresh
    // test it.
    if (list == nullptr)
        return;
    // With a folder tree the combo box also has folder rows, whose handles are nodes and not
    // indexes. Code that reads the selected item must tell the two apart.
    if (FolderTree* tree = list->GetFolderTree())
        m_Combo = new CJComboBox(row, tree, kComboWidthUnits, nullptr);
    else
        m_Combo = new CJComboBox(row, list, kComboWidthUnits, nullptr);
    m_Combo->SelectItemByData(GetCurrentIndex(), true);
    m_Combo->SetInputEnabled(enabled);
    if (m_CommitOnEnter)
        m_Combo->SetEnterNotifies(true);
    AddToRow(*row, m_Combo, Placement::RightOfPrev);

    // Edit stays active in a disabled row: it opens the chosen asset and does not change which one
    // is referred to.
    if (list->IsObjectLibrary() && m_AllowEdit && IsFeatureAllowed(kEditAssetFeature))
        m_EditButton = AddButton("Edit", true);
    if (list->HasItemAction())
        m_CustomButton = AddButton(list->GetItemActionName(), true);
    if (HasBrowser())
        m_BrowseButton = AddButton("Browse", enabled);

    // The field owns the request, because the dialog works on it by reference and
    // OnNewAssetCompleted reads it afterwards. A null request means no New or Duplicate button.
    m_NewAssetRequest.reset(list->CreateNewItemRequest());
    if (m_NewAssetRequest && m_AllowCreate && IsFeatureAllowed(kCreateAssetFeature)) {
        m_NewButton = AddButton("New", enabled);
        m_DuplicateButton = AddButton("Duplicate", enabled);
    }
    // The answer decides whether the button exists, the flag whether it can be pressed. A flag
    // left untouched gives a disabled button.
    bool creationEnabled = false;
    if (list->CreatesEntriesDirectly(creationEnabled) && IsFeatureAllowed(kCreateAssetFeature))
        m_DirectNewButton = AddButton("New", enabled && creationEnabled);
}

void ListItemEditField::SetEnabled(bool enabled) {
    if (m_Combo)
        m_Combo->SetInputEnabled(enabled);
    if (m_BrowseButton)
        m_BrowseButton->SetInputEnabled(enabled);
}

void ListItemEditField::Refresh() {
    if (m_Combo)
        m_Combo->SelectItemByData(GetCurrentIndex(), true);
}

bool ListItemEditField::HandleEvent(CJWindow* control, int code) {
    if (control == nullptr)
        return false;
    VirtualArray* list = List();
    if (control == m_Combo) {
        if (code == NotifyCode::Changed)
            OnComboChoice();
        else if (code == NotifyCode::Activated && m_CommitOnEnter)
            NotifyChanged();
        return true;
    }
    // With another code or no list nothing is done, but notices from the row's own buttons are
    // still claimed. Buttons that were not made are null and cannot match, as control is not null
    // here.
    if (code != NotifyCode::Activated || list == nullptr) {
        return control == m_EditButton || control == m_CustomButton || control == m_BrowseButton ||
               control == m_NewButton || control == m_DuplicateButton ||
               control == m_DirectNewButton;
    }
    if (control == m_EditButton) {
        if (CObject* asset = list->GetItemObjectForEditing(GetCurrentIndex()))
            GetHost().OpenPropertyWindow(*asset, nullptr);
    } else if (control == m_BrowseButton) {
        OpenBrowser();
    } else if (control == m_CustomButton) {
        list->DoItemAction(GetCurrentIndex());
    } else if (control == m_NewButton || control == m_DuplicateButton) {
        StartNewAsset(control == m_DuplicateButton);
    } else if (control == m_DirectNewButton) {
        CreateDirectly();
    } else {
        return false;
    }
    return true;
}

void ListItemEditField::OnComboChoice() {
    VirtualArray* list = List();
    const ListItemHandle item = m_Combo->GetSelectedItem();
    // A folder row, no row at all or a row left from an older list chooses nothing.
    if (list == nullptr || item < 0 || static_cast<uintptr_t>(item) >= list->GetCount())
        return;
    const auto index = static_cast<uint32_t>(item);
    // Choosing the present item again neither stores it nor runs the list's action.
    if (index == GetCurrentIndex())
        return;
    // Stored before the action runs, so the object already refers to the new item by then.
    StoreIndex(index);
    list->DoItemAction2(index);
}

void ListItemEditField::OpenBrowser() {
    VirtualArray* list = List();
    if (list == nullptr || !HasBrowser())
        return;
    const ListRegistry::Record* record = GetListRegistry().FindRecord(list);
    DString title;
    title.Format("%s Browser", record->name.CStr());
    CJWindow* root = GetGroupWindow()->GetRootWindow();
    CJWindow* browser = GetHost().OpenListBrowser(
        *list, title, GetCurrentIndex(),
        std::make_unique<CJMethodCommand>(this, &ListItemEditField::OnBrowserSelection), *root);
    m_Browser = browser;
}

void ListItemEditField::OnBrowserSelection() {
    CJWindow* browser = m_Browser.Get();
    if (browser == nullptr || m_Combo == nullptr)
        return;
    // Nothing is stored here: the index reaches the object when the combo box reports Changed and
    // HandleEvent calls OnComboChoice.
    m_Combo->SelectItemByData(GetHost().GetBrowserSelection(*browser), false);
    // With the link dropped, later notices from this browser are ignored until OpenBrowser sets it
    // again.
    m_Browser = nullptr;
}

void ListItemEditField::StartNewAsset(bool duplicate) {
    VirtualArray* list = List();
    if (list == nullptr || !m_NewAssetRequest)
        return;
    CNewAssetRequest& request = *m_NewAssetRequest;
    const ListItemHandle item = m_Combo->GetSelectedItem();
    FolderTree* tree = list->GetFolderTree();
    // The new asset is offered the folder of the selection: a folder row gives its own path, an
    // item "Trees/Oak" gives "Trees", and no selection gives an empty one. The folder test comes
    // first because a node handle is not an index. The request is used again for every dialog, so
    // each branch sets the folder.
    if (tree != nullptr && item >= 0 && !tree->IsEntry(item)) {
        request.subFolder = FolderPath(FolderTree::AsNode(item));
    } else if (item >= 0 && static_cast<uintptr_t>(item) < list->GetCount()) {
        request.subFolder = FolderPartOf(list->GetName(static_cast<uint32_t>(item)));
    } else {
        request.subFolder.Empty();
    }
    std::unique_ptr<CObject> model;
    if (duplicate) {
        // Duplicate works on a clone, so the current asset is not handed to the request. If the
        // item has no object, the template stays null, as it does for New.
        if (CObject* current = list->GetItemObject(GetCurrentIndex()))
            model = current->Clone();
    }
    // Also called with null, so that New does not start from the template of an earlier Duplicate.
    request.SetTemplate(std::move(model));
    request.title = "Create new ";
    request.title += request.typeName;
    (void)GetHost().OpenNewAssetDialog(
        request, *GetGroupWindow(),
        std::make_unique<CJMethodCommand>(this, &ListItemEditField::OnNewAssetCompleted));
}

void ListItemEditField::OnNewAssetCompleted() {
    VirtualArray* list = List();
    if (list == nullptr || !m_NewAssetRequest)
        return;
    const int created = list->AddNewItem(*m_NewAssetRequest);
    // A creation that failed leaves the reference as it was.
    if (created < 0)
        return;
    const auto index = static_cast<uint32_t>(created);
    // The combo box has no row for the new item until its rows are rebuilt, so this must come
    // before the selection.
    m_Combo->RebuildRows(m_Combo->GetItemSource(), nullptr);
    m_Combo->SelectItemByData(index, true);
    StoreIndex(index);
    if (list->IsObjectLibrary()) {
        if (CObject* asset = list->GetItemObjectForEditing(index))
            GetHost().OpenPropertyWindow(*asset, nullptr);
    }
}

void ListItemEditField::CreateDirectly() {
    VirtualArray* list = List();
    // A missing list is treated like a failed creation. Index 0 is a valid result, so the test
    // below refuses negative numbers alone.
    const int created = list != nullptr ? list->AddDirectEntry() : -1;
    // A creation that failed leaves the reference as it was.
    if (created < 0)
        return;
    const auto index = static_cast<uint32_t>(created);
    StoreIndex(index);
    if (m_Combo) {
        m_Combo->RebuildRows(m_Combo->GetItemSource(), nullptr);
        m_Combo->SelectItemByData(index, true);
    }
    // Unlike OnNewAssetCompleted, this does not ask whether the list is an object library; having
    // an object to edit is enough.
    if (CObject* asset = list->GetItemObjectForEditing(index))
        GetHost().OpenPropertyWindow(*asset, nullptr);
}
