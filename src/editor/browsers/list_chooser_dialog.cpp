#include "editor/browsers/list_chooser_dialog.h"

#include <cstdio>

#include "app/gui/combo_box.h"
#include "app/gui/list_box.h"
#include "editor/property_window/property_window.h"
#include "foundation/settings/ini_file.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/object.h"

namespace {

constexpr const char* kSelectedListKey = "Selected List";
constexpr std::uint32_t kChooserWidth = 30;  // font units
constexpr int kNarrowestList = 11;
constexpr int kNarrowestChooser = 30;
constexpr std::uint32_t kEnterKey = 13;
constexpr std::uint32_t kEscapeKey = 27;
constexpr std::size_t kSettingLength = 256;

}  // namespace

CObject* ObjectOfItem(VirtualArray& list, std::int32_t index) {
    if (!list.IsObjectLibrary() || index < 0 ||
        static_cast<std::uint32_t>(index) >= list.GetCount())
        return nullptr;
    return list.GetItemObject(static_cast<std::uint32_t>(index));
}

CListChooserDialog::CListChooserDialog(CJWindow* parent, const char* title)
    : CJDialog(parent, title), m_FlatSource(std::make_unique<FlatListItemSource>()) {}

CListChooserDialog::~CListChooserDialog() {
    // The item list goes with the window tree after the flat source; it must not read it then.
    if (m_ItemList != nullptr)
        m_ItemList->RebuildRows(nullptr, nullptr, false);
}

void CListChooserDialog::AddListChooser() {
    m_ListChooser = new CJComboBox(this, &GetListRegistry(), kChooserWidth, nullptr);
    AddChild(m_ListChooser, GetLastChild() ? Placement::BelowPrev : Placement::TopLeft);
    ListRegistry& registry = GetListRegistry();
    if (registry.GetCount() == 0)
        return;
    char buffer[kSettingLength] = {};
    std::snprintf(buffer, sizeof buffer, "%s", registry.GetRecord(0).name.CStr());
    GetIniString(GetWindowSettingsFile().View(), GetTitleText(), kSelectedListKey, buffer,
                 sizeof buffer);
    int index = registry.Find(buffer);
    if (index < 0)
        index = 0;
    m_ListChooser->SelectItemByData(index, true);
}

void CListChooserDialog::AddItemList(int visibleRows) {
    m_ItemList = new CJListBox(this, static_cast<ItemSource*>(nullptr), nullptr, kChooserWidth, 0);
    m_ItemList->SetVisibleRowCount(visibleRows);
    m_ItemList->SetWidth(m_ListChooser->GetWidth());
    AddChild(m_ItemList, Placement::BelowPrev);
}

void CListChooserDialog::ShowListItems() {
    const ListItemHandle item = m_ListChooser->GetSelectedItem();
    ListRegistry& registry = GetListRegistry();
    m_ChosenList = item >= 0 && static_cast<std::uint32_t>(item) < registry.GetCount()
                       ? registry.GetRecord(static_cast<std::uint32_t>(item)).list
                       : nullptr;
    if (m_ChosenList == nullptr) {
        m_ItemList->RebuildRows(nullptr, nullptr, false);
        return;
    }
    if (FolderTree* tree = m_ChosenList->GetFolderTree()) {
        m_ItemList->RebuildRows(tree, nullptr, true);
        return;
    }
    m_FlatSource->SetList(m_ChosenList);
    m_ItemList->RebuildRows(m_FlatSource.get(), nullptr, false);
}

bool CListChooserDialog::IsListChange(CJWindow* child, int code) {
    if (child != m_ListChooser || code != NotifyCode::Changed)
        return false;
    DString text;
    m_ListChooser->GetSelectedText(text);
    WriteIniString(GetWindowSettingsFile().View(), GetTitleText(), kSelectedListKey, text.View());
    return true;
}

std::int32_t CListChooserDialog::SelectedEntry() const {
    const ListItemHandle item = m_ItemList->GetRows().GetSelectedItem();
    if (m_ChosenList == nullptr || item < 0 ||
        static_cast<std::uint64_t>(item) >= m_ChosenList->GetCount())
        return -1;
    return static_cast<std::int32_t>(item);
}

void CListChooserDialog::EditChosenItem() {
    if (m_ChosenList == nullptr)
        return;
    if (CObject* object = ObjectOfItem(*m_ChosenList, SelectedEntry()))
        (void)OpenPropertyWindow(*object, *object);
}

bool CListChooserDialog::OnKeyDown(std::uint32_t key) {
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

int CListChooserDialog::FitListsToWidth() {
    const int width = GetWidth() - GetBorderMargin() - m_ItemList->GetRect()->left;
    if (width >= kNarrowestList && width != m_ItemList->GetWidth())
        m_ItemList->SetWidth(width);
    if (width > kNarrowestChooser && width != m_ListChooser->GetWidth())
        m_ListChooser->SetWidth(width);
    return width;
}
