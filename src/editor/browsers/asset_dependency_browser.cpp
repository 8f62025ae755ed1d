/*
 * Fills two result lists around one chosen asset by walking object properties with visitors. A
 * list change empties both results; an item change runs the scan, which visits the objects of all
 * registered object libraries to find users, then the chosen object alone to find uses. Both
 * visitors store a record and a text row per hit, and activating a row turns its record back into
 * a list and item selection, which starts the cycle again. Row texts, records and header columns
 * therefore have to keep the same order.
 */
#include "editor/browsers/asset_dependency_browser.h"

#include "app/gui/button.h"
#include "app/gui/column_header.h"
#include "app/gui/combo_box.h"
#include "app/gui/list_box.h"
#include "app/message_pump.h"
#include "editor/property_window/property_window.h"
#include "foundation/files/path_text.h"
#include "foundation/settings/ini_file.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"

namespace {

constexpr int kHeaderWidth = 500;
constexpr int kTypeWidth = 120;
constexpr int kNameWidth = 120;
constexpr int kPropertyWidth = 90;
constexpr int kPathWidth = 190;
// Zero-based, so this is the fourth column added by MakeHeader and the fourth field written by
// AddRow.
constexpr int kPathColumn = 3;
constexpr int kReferenceRows = 9;
constexpr int kItemRows = 7;
constexpr int kListHeight = 100;
constexpr int kLowestUses = 30;
constexpr int kNarrowestList = 11;

// Gives an empty name for a list that is not in the registry, so the row still gets its first
// column.
DString RegisteredName(const VirtualArray& list) {
    const int index = GetListRegistry().IndexOfList(&list);
    return index >= 0 ? GetListRegistry().GetRecord(static_cast<std::uint32_t>(index)).name
                      : DString();
}

}  // namespace

// --- Scans ------------------------------------------------------------------------------------

void AssetReferenceVisitor::Clear() {
    found.clear();
    rows.Clear();
}

void AssetReferenceVisitor::AddRow(VirtualArray& list, std::int32_t index,
                                   const Property& descriptor) {
    // One record and one row are added per call, even when the index has no name. Record n must
    // describe row n, as OnChildCommand uses the selected row as an index into found.
    found.push_back({index, &list});
    DString name;
    if (index >= 0 && static_cast<std::uint32_t>(index) < list.GetCount())
        list.GetNameString(name, static_cast<std::uint32_t>(index));
    // The tabs divide the text into the header's columns: registered list name, file name part,
    // property name, full name. An empty field keeps its tab, or the later ones would shift left.
    DString text = RegisteredName(list);
    text += "\t";
    text += DString(GetFileNamePart(name.View()));
    text += "\t";
    text += descriptor.GetName();
    text += "\t";
    text += name;
    rows.Add(text);
}

// Called for references met while visiting the object that currentList and currentIndex name. The
// row describes that holder, not the target, so an object that names the target through two
// properties gives two rows.
void AssetUsersVisitor::OnReference(uint32_t itemIndex, const Property& descriptor,
                                    CObject& object) {
    const auto* reference = dynamic_cast<const ListItemPropertyBase*>(&descriptor);
    if (reference == nullptr || currentList == nullptr)
        return;
    // The list must match as well as the index, since item 5 of one list and item 5 of another are
    // different assets.
    if (reference->GetList(&object) != targetList ||
        static_cast<std::int32_t>(itemIndex) != targetIndex)
        return;
    AddRow(*currentList, currentIndex, descriptor);
}

void AssetUsesVisitor::OnReference(uint32_t itemIndex, const Property& descriptor,
                                   CObject& object) {
    const auto* reference = dynamic_cast<const ListItemPropertyBase*>(&descriptor);
    VirtualArray* list = reference ? reference->GetList(&object) : nullptr;
    // Unregistered lists are left out, as GoTo could not select them. The index must exist as
    // well: a list of 5 items accepts 0 to 4.
    if (list == nullptr || GetListRegistry().IndexOfList(list) < 0 || itemIndex >= list->GetCount())
        return;
    // Item 0 of some lists is a placeholder ("!None") that stands for no asset.
    if (itemIndex == 0 && list->GetName(0) != nullptr && list->GetName(0)[0] == '!')
        return;
    AddRow(*list, static_cast<std::int32_t>(itemIndex), descriptor);
}

// --- The browser -------------------------------------------------------------------------------

CAssetDependencyBrowser::CAssetDependencyBrowser(CJWindow* parent)
    : CListChooserDialog(parent, kTitle) {
    AddCloseBox();
    AddTransparencyToggle();
    AddResizeControl();
    // The Prev placements depend on the child added before, so the order of these calls is the
    // order down the window: users, list chooser, items, uses, button.
    m_UsersHeader = MakeHeader();
    AddChild(m_UsersHeader, Placement::TopLeft);
    m_UsersList = new CJListBox(this, static_cast<ItemSource*>(nullptr), nullptr, 0, 0);
    m_UsersList->AttachHeader(m_UsersHeader);
    m_UsersList->SetSize(kHeaderWidth, kListHeight);
    m_UsersList->SetVisibleRowCount(kReferenceRows);
    AddChild(m_UsersList, Placement::BelowPrev);
    AddListChooser();
    AddItemList(kItemRows);
    m_UsesHeader = MakeHeader();
    AddChild(m_UsesHeader, Placement::BelowPrev);
    m_UsesList = new CJListBox(this, static_cast<ItemSource*>(nullptr), nullptr, 0, 0);
    m_UsesList->AttachHeader(m_UsesHeader);
    m_UsesList->SetVisibleRowCount(kReferenceRows);
    m_UsesList->SetWidth(kHeaderWidth);
    AddChild(m_UsesList, Placement::BelowPrev);
    m_EditButton = new CJButton(this, "Edit");
    AddChild(m_EditButton, Placement::BelowCentredPrev);
    // Measured once the children have their first places. SetRect also takes a zero here as a sign
    // that the children are not ready, so this must be set before any resize is to be laid out.
    m_ButtonMarginBottom = GetHeight() - m_EditButton->GetRect()->top;
    // The space SetRect keeps free under the lower list. With a window height of 600 and a list
    // bottom at 540 it is 60.
    m_MarginBelowUses = GetHeight() - m_UsesList->GetRect()->bottom;
    LayoutRowCentered(m_EditButton, m_EditButton, 0, false, false, kDefaultRowGap);
    ShowChosenList();
    SetFocusWindow(GetItemList());
    // Comes after the margins are measured, so that a size change during loading passes the test
    // in SetRect.
    LoadSettings(kTitle, true);
    m_UsersHeader->LoadColumnWidths();
    m_UsesHeader->LoadColumnWidths();
}

CAssetDependencyBrowser::~CAssetDependencyBrowser() {
    m_UsersHeader->SaveColumnWidths();
    SaveSettings(kTitle, true);
}

// Both result lists use this one layout, as both visitors write their rows with the same AddRow.
// The header gets the dialog as its parent, which owns it.
CJHeader* CAssetDependencyBrowser::MakeHeader() {
    auto* header = new CJHeader(this);
    header->SetWidth(kHeaderWidth);
    header->AddColumn("Type", kTypeWidth, nullptr, 0, 0, 0);
    header->AddColumn("Name", kNameWidth, nullptr, 0, 0, 0);
    header->AddColumn("Property", kPropertyWidth, nullptr, 0, 0, 0);
    header->AddColumn("Path", kPathWidth, nullptr, 0, 0, 0);
    header->SetTotalWidth(kHeaderWidth);
    header->LayoutColumns();
    header->SetColumnFlag(kPathColumn, false);
    return header;
}

// The list has to be chosen first: its change refills the item list, and an item index means
// something only within its own list.
void CAssetDependencyBrowser::SetTarget(std::uint32_t listIndex, std::uint32_t itemIndex) {
    GetListChooser()->SelectItemByData(static_cast<ListItemHandle>(listIndex), false);
    GetItemList()->SelectItemByData(static_cast<ListItemHandle>(itemIndex), false);
}

void CAssetDependencyBrowser::ShowChosenList() {
    ShowListItems();
    VirtualArray* list = GetChosenList();
    // Editing opens an object, and only object libraries have them.
    m_EditButton->SetInputEnabled(list != nullptr && list->IsObjectLibrary());
    // The old rows belong to an item of the former list. Both results stay empty until an item
    // change calls ScanChosenItem.
    m_UsersScan.Clear();
    m_UsesScan.Clear();
    m_UsersList->RebuildRows(nullptr, nullptr, false);
    m_UsesList->RebuildRows(nullptr, nullptr, false);
}

// Rebuilds both results for the selected item. The cost grows with the whole registry and not with
// the number of hits, because a user can be found only by visiting its object. An asset that
// refers to itself is listed among its own users.
void CAssetDependencyBrowser::ScanChosenItem() {
    const std::int32_t index = SelectedEntry();
    m_UsersScan.Clear();
    m_UsesScan.Clear();
    if (index >= 0 && !m_Scanning) {
        // The scan loads every object of every library; the message queue is taken in between
        // so that the program stays alive. Taking it only records input and a request to quit:
        // windows see them at the next update, after the scan.
        m_Scanning = true;
        m_UsersScan.targetIndex = index;
        m_UsersScan.targetList = GetChosenList();
        ListRegistry& registry = GetListRegistry();
        for (std::uint32_t r = 0; r < registry.GetCount(); ++r) {
            // Once per registered list, also for those skipped below, and not between the items of
            // one library.
            ProcessSystemEvents();
            VirtualArray* list = registry.GetRecord(r).list;
            if (list == nullptr || !list->IsObjectLibrary())
                continue;
            m_UsersScan.currentList = list;
            for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
                m_UsersScan.currentIndex = static_cast<std::int32_t>(i);
                // An item without an object is passed over and simply has no references to report.
                if (CObject* object = list->GetItemObject(i))
                    object->Visit(m_UsersScan);
            }
        }
        // Without a current list OnReference ignores what it is given, so no row can be added
        // under a stale holder.
        m_UsersScan.currentList = nullptr;
        m_UsersScan.currentIndex = -1;
        // Uses need a single visit, since the chosen object holds its own references.
        if (CObject* object = ObjectOfItem(*GetChosenList(), index))
            object->Visit(m_UsesScan);
        m_Scanning = false;
    }
    // Done even when no item is selected, so that the cleared results replace the old rows on
    // screen.
    m_UsersList->SetDataSource(&m_UsersScan.rows, nullptr);
    m_UsesList->SetDataSource(&m_UsesScan.rows, nullptr);
}

// Follows the order of SetTarget. The first selection leads to ShowChosenList, which clears both
// scans, and the second starts the scan for the new asset. A list no longer registered leaves the
// selection as it is.
void CAssetDependencyBrowser::GoTo(const AssetReference& record) {
    const int listIndex = GetListRegistry().IndexOfList(record.list);
    if (listIndex < 0)
        return;
    GetListChooser()->SelectItemByData(listIndex, false);
    GetItemList()->SelectItemByData(record.itemIndex, false);
}

void CAssetDependencyBrowser::OnChildCommand(CJWindow* child, int code) {
    if (IsListChange(child, code)) {
        ShowChosenList();
        return;
    }
    if (child == GetItemList() && code == NotifyCode::Changed) {
        ScanChosenItem();
        return;
    }
    if ((child == m_EditButton || child == GetItemList()) && code == NotifyCode::Activated) {
        EditChosenItem();
        return;
    }
    if ((child == m_UsersList || child == m_UsesList) && code == NotifyCode::Activated) {
        const auto& found = child == m_UsersList ? m_UsersScan.found : m_UsesScan.found;
        const int row = static_cast<CJListBox*>(child)->GetRows().GetSelectedRow();
        // Rejects a negative row as well as one beyond the records.
        if (row >= 0 && static_cast<std::size_t>(row) < found.size()) {
            // The record is copied: the scans start again while the browser moves.
            const AssetReference record = found[static_cast<std::size_t>(row)];
            GoTo(record);
        }
        return;
    }
    CJDialog::OnChildCommand(child, code);
}

void CAssetDependencyBrowser::SetRect(const IRect& rect) {
    CJDialog::SetRect(rect);
    // Still zero while the constructor builds the window, when the pointers used below may be
    // null.
    if (m_ButtonMarginBottom == 0)
        return;
    const int width = FitListsToWidth();
    // Below the limit the lists keep their last width. Headers and lists are set together, so that
    // the columns stay over their fields.
    if (width >= kNarrowestList && width != m_UsersList->GetWidth()) {
        for (CJHeader* header : {m_UsersHeader, m_UsesHeader}) {
            header->SetWidth(width);
            header->SetTotalWidth(width);
            header->LayoutColumns();
        }
        m_UsersList->SetWidth(width);
        m_UsesList->SetWidth(width);
    }
    // Only the lower list takes up a change in height. With its top at 400, a margin of 60 and a
    // window height of 700 it becomes 240 high; a result under 30 is ignored.
    const int height = GetHeight() - m_UsesList->GetRect()->top - m_MarginBelowUses;
    if (height >= kLowestUses && height != m_UsesList->GetHeight())
        m_UsesList->SetHeight(height);
    LayoutRowCentered(m_EditButton, m_EditButton, 0, false, false, kDefaultRowGap);
}
