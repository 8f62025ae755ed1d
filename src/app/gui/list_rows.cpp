/*
 * Turns an item source into a vector of rows and keeps it in step while folders open, close and
 * get sorted. Rebuild starts the table; ExpandRow and AddChildRows then insert a folder's children
 * below it, sort them and may go on to open the last one, so the two call each other recursively.
 * The new rows name the folder's item as their parent, and collapsing relies on that. Since
 * inserting, erasing and sorting shift row numbers, the selection is carried across as an item
 * handle and looked up again. The filter is asked only as rows are inserted.
 */
#include "app/gui/list_rows.h"

#include <algorithm>
#include <string_view>

#include "objects/lists/virtual_array.h"

namespace {

// Rebuilt flat lists shorter than this open all their folders.
constexpr std::uint32_t kExpandAllBelowCount = 15;
// A node with this many shown children or fewer opens its last child at once.
constexpr int kAutoOpenChildCount = 2;

ListItem AsSourceItem(ListItemHandle item) {
    return static_cast<ListItem>(item);
}
ListItemHandle AsHandle(ListItem item) {
    return static_cast<ListItemHandle>(item);
}

void StripLeadingBlanks(DString& text) {
    int blanks = 0;
    while (blanks < text.GetLength()) {
        const char16_t c = text.GetAt(blanks);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
        ++blanks;
    }
    if (blanks > 0)
        text = text.Mid(blanks);
}

// Drops everything but digits and dots, so "12 KB" becomes "12".
void KeepNumberCharacters(DString& text) {
    constexpr std::string_view kNumberCharacters = "0123456789.";
    DString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        // The range test must come before the cast: without it U+0130 would be cut down to 0x30
        // and pass as the digit 0.
        if (c < 128 && kNumberCharacters.find(static_cast<char>(c)) != std::string_view::npos)
            kept.AppendChar(static_cast<char>(c));
    }
    text = kept;
}

}  // namespace

// Skips one tab per field, then cuts at the next tab or at the end. For "a", tab, "bc", tab, "d"
// and field 1, start becomes 2 and end 4, which gives "bc".
DString GetTextField(const DString& text, int field) {
    int start = 0;
    for (int tabs = 0; tabs < field; ++tabs) {
        const int tab = text.FindChar('\t', start);
        if (tab < 0)
            return DString();
        start = tab + 1;
    }
    const int end = text.FindChar('\t', start);
    return text.Mid(start, (end < 0 ? text.GetLength() : end) - start);
}

// The texts are taken by value because they are cut and trimmed here. A custom comparison receives
// the trimmed texts and takes precedence over the numeric key.
int CompareRowTexts(DString a, DString b, const ListSortKeys& keys, ListCompareFunction compare,
                    ItemSource* source, ListItemHandle itemA, ListItemHandle itemB) {
    if (keys.columnMode) {
        a = GetTextField(a, keys.column);
        b = GetTextField(b, keys.column);
        if (keys.numeric) {
            KeepNumberCharacters(a);
            KeepNumberCharacters(b);
        }
    }
    StripLeadingBlanks(a);
    StripLeadingBlanks(b);
    int result;
    if (compare != nullptr)
        result = compare(keys.column, a, b, source, itemA, itemB);
    else if (keys.numeric)
        result = a.ToInt() < b.ToInt() ? -1 : (a.ToInt() > b.ToInt() ? 1 : 0);
    else
        result = a.Compare(b);
    // Equal rows give 0 in both directions, so the stable sort keeps their order when descending
    // too.
    return keys.descending ? -result : result;
}

// Remembers the selected item and, when the rows have changed, selects the first row that
// still shows it, or none when it is gone.
class ListRows::SelectionKeeper {
public:
    explicit SelectionKeeper(ListRows& rows) : m_Rows(rows), m_Item(rows.GetSelectedItem()) {}
    ~SelectionKeeper() {
        // A selected row that still shows the item is left alone, even if an earlier row shows it
        // as well. With nested keepers an inner one may start from a row number that has already
        // shifted; the outermost is destroyed last, so its item decides.
        if (m_Rows.GetSelectedItem() != m_Item || m_Item == kNoListItem)
            m_Rows.m_Selected = m_Rows.FindRowOfItem(m_Item);
    }
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

private:
    ListRows& m_Rows;
    ListItemHandle m_Item;
};

void ListRows::Rebuild(ItemSource* source, ItemFilter* filter, bool tree) {
    const ListItemHandle remembered = GetSelectedItem();
    m_Filter = filter;
    m_Source = source;
    m_Tree = tree;
    // Cleared before the rows are filled, or the keepers inside ExpandRow and SortRows would apply
    // an old row number to the new table.
    m_Selected = -1;
    m_Rows.clear();
    if (source != nullptr) {
        const ListItemHandle root = AsHandle(source->GetRoot());
        if (tree) {
            // The root row counts as the last of its group at depth 0, hence mask 1, and its
            // children start at depth 1. In a flat list the root gets no row and its children
            // stand at depth 0.
            m_Rows.push_back({root, false, true, 0, root, 1});
            ExpandRow(0);
        } else {
            AddChildRows(root, 0, 0, 0);
            const VirtualArray* list = source->GetList();
            if (list != nullptr && list->GetCount() < kExpandAllBelowCount)
                ExpandAll();
        }
    }
    if (remembered >= 0 && remembered < GetRowCount())
        SelectItem(remembered);
    else
        m_Selected = -1;
    m_SourceRevision = source != nullptr ? source->GetRevision() : 0;
}

bool ListRows::IsBehindSource() const {
    return m_Source != nullptr && m_Source->GetRevision() != m_SourceRevision;
}

void ListRows::Refresh() {
    // Handles are collected rather than row numbers because Rebuild numbers the rows anew. A
    // folder that is gone yields row -1, which ExpandRow ignores, as it does a folder that Rebuild
    // has already opened.
    std::vector<ListItemHandle> opened;
    for (const ListRow& row : m_Rows)
        if (row.expanded)
            opened.push_back(row.item);
    const ListItemHandle selected = GetSelectedItem();
    Rebuild(m_Source, m_Filter, m_Tree);
    // Parents come before their children, so each folder has its row by the time it is met.
    for (const ListItemHandle item : opened)
        ExpandRow(FindRowOfItem(item));
    SelectItem(selected);
}

// Handles from 0 up to the list's count are indexes into the array; the filter code treats the
// others as folders.
bool ListRows::IsListEntry(ListItemHandle item) const {
    const VirtualArray* list = m_Source->GetList();
    return list != nullptr && item >= 0 && item < static_cast<ListItemHandle>(list->GetCount());
}

bool ListRows::PassesFilter(ListItemHandle child) {
    VirtualArray* list = m_Source->GetList();
    if (list == nullptr || m_Filter == nullptr)
        return true;
    if (IsListEntry(child)) {
        const auto index = static_cast<std::uint32_t>(child);
        // The "none" entry that many lists start with stays choosable whatever the filter says.
        if (index == 0) {
            DString name;
            list->GetNameString(name, 0);
            if (name.FindNoCase("none") >= 0)
                return true;
        }
        return m_Filter->AcceptItem(*list, index);
    }
    if (m_Filter->TestsFolderContents())
        return FolderHasAcceptedItems(child);
    DString path;
    m_Source->GetPath(path, AsSourceItem(child));
    return m_Filter->AcceptFolder(path);
}

// Searches depth first and stops at the first accepted entry. A hidden item is skipped together
// with whatever lies below it.
bool ListRows::FolderHasAcceptedItems(ListItemHandle node) {
    VirtualArray* list = m_Source->GetList();
    const std::uint32_t count = m_Source->GetChildCount(AsSourceItem(node));
    if (list == nullptr || m_Filter == nullptr)
        return count > 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const ListItem child = m_Source->GetChild(AsSourceItem(node), i);
        if (!m_Source->IsItemShown(child))
            continue;
        const ListItemHandle handle = AsHandle(child);
        const bool counts = IsListEntry(handle)
                                ? m_Filter->AcceptItem(*list, static_cast<std::uint32_t>(handle))
                                : FolderHasAcceptedItems(handle);
        if (counts)
            return true;
    }
    return false;
}

// The mask carries the bits of the ancestors and is copied into each new row.
void ListRows::AddChildRows(ListItemHandle parent, std::uint32_t depth, int position,
                            std::uint32_t mask) {
    const std::uint32_t count = m_Source->GetChildCount(AsSourceItem(parent));
    int inserted = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const ListItem child = m_Source->GetChild(AsSourceItem(parent), i);
        if (!m_Source->IsItemShown(child) || !PassesFilter(AsHandle(child)))
            continue;
        const ListRow row{AsHandle(child), false, m_Source->IsFolder(child), depth, parent, mask};
        m_Rows.insert(m_Rows.begin() + position + inserted, row);
        ++inserted;
    }
    // Sorting comes before the marking below, since the last row is known only in display order.
    // The new rows are all still closed at this point, so no open folder can be parted from its
    // children.
    SortRows(position, inserted);
    if (inserted == 0)
        return;
    const int last = position + inserted - 1;
    // Under a parent with mask 1 at depth 0, the last child gets 1 | 2 = 3 while its siblings keep
    // 1. From depth 32 on the mask has no bit left and the shift would be undefined.
    if (depth < 32)
        m_Rows[last].lastChildMask |= 1u << depth;
    // This can open several levels in one call, until a group has more than two rows or its last
    // row cannot be opened.
    if (inserted <= kAutoOpenChildCount)
        ExpandRow(last);
}

void ListRows::ExpandRow(int row) {
    if (!HasRow(row) || m_Rows[row].expanded || !m_Rows[row].folder)
        return;
    const SelectionKeeper keep(*this);
    m_Rows[row].expanded = true;
    // A copy, because the insertions in AddChildRows may reallocate the vector and leave a
    // reference dangling.
    const ListRow parent = m_Rows[row];
    AddChildRows(parent.item, parent.depth + 1, row + 1, parent.lastChildMask);
}

// Leaves m_Selected alone; CollapseRow holds one keeper around the whole recursion.
void ListRows::CollapseRowKeepingSelection(int row) {
    if (!m_Rows[row].expanded)
        return;
    m_Rows[row].expanded = false;
    const ListItemHandle item = m_Rows[row].item;
    // Each child is collapsed before it is erased, so its own rows are gone and the next child
    // moves up to row + 1.
    while (HasRow(row + 1) && m_Rows[row + 1].parent == item) {
        CollapseRowKeepingSelection(row + 1);
        m_Rows.erase(m_Rows.begin() + row + 1);
    }
}

void ListRows::CollapseRow(int row) {
    if (!HasRow(row))
        return;
    const SelectionKeeper keep(*this);
    CollapseRowKeepingSelection(row);
}

void ListRows::ExpandAll() {
    // Rows that appear while expanding come after the row and are met by the same walk.
    for (int row = 0; row < GetRowCount(); ++row)
        ExpandRow(row);
}

void ListRows::CollapseAll() {
    // Going from the bottom up, erasing touches only rows below the current one, so the row
    // numbers still to be visited stay valid.
    for (int row = GetRowCount() - 1; row >= 0; --row)
        CollapseRow(row);
}

// Climbs until a parent has a row, then opens folders downwards as the recursion returns. The item
// may still lack a row afterwards, for instance when the filter rejects it, so SelectItem looks it
// up again.
void ListRows::RevealItem(ListItemHandle item, const std::function<void(int row)>& expand) {
    if (m_Source == nullptr || item == kNoListItem)
        return;
    const ListItem root = m_Source->GetRoot();
    if (AsSourceItem(item) != root && m_Source->GetChildCount(root) == 0)
        return;
    const ListItemHandle parent = AsHandle(m_Source->GetParent(AsSourceItem(item)));
    if (parent == kNoListItem || parent == item)
        return;
    if (FindRowOfItem(parent) < 0) {
        // Without a row for the root there is no folder to open above a top-level item.
        if (AsSourceItem(parent) == root)
            return;
        RevealItem(parent, expand);
    }
    // Looked up again because the recursion may have inserted rows.
    const int parentRow = FindRowOfItem(parent);
    if (parentRow < 0)
        return;
    if (expand)
        expand(parentRow);
    else
        ExpandRow(parentRow);
}

void ListRows::SortRows(int first, int count) {
    if (m_Sortable != kSorted || count <= 0 || m_Source == nullptr)
        return;
    const SelectionKeeper keep(*this);
    const ListSortKeys keys = m_SortKeys ? m_SortKeys() : ListSortKeys{};
    // Each row's text is read once; equal rows keep their order.
    struct Keyed {
        DString text;
        ListRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(count));
    for (int i = first; i < first + count; ++i) {
        keyed.push_back({DString(), m_Rows[i]});
        m_Source->GetText(keyed.back().text, AsSourceItem(m_Rows[i].item));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return CompareRowTexts(a.text, b.text, keys, m_Compare, m_Source, a.row.item, b.row.item) <
               0;
    });
    for (int i = 0; i < count; ++i)
        m_Rows[first + i] = keyed[i].row;
}

void ListRows::SelectItem(ListItemHandle item) {
    if (item == kNoListItem) {
        m_Selected = -1;
        return;
    }
    if (FindRowOfItem(item) < 0)
        RevealItem(item);
    m_Selected = FindRowOfItem(item);
}

void ListRows::SetSelectedRow(int row) {
    m_Selected = HasRow(row) ? row : -1;
}

int ListRows::FindRowOfItem(ListItemHandle item) const {
    if (item == kNoListItem)
        return -1;
    for (int row = 0; row < GetRowCount(); ++row)
        if (m_Rows[row].item == item)
            return row;
    return -1;
}

ListItemHandle ListRows::GetRowItem(int row) const {
    return HasRow(row) ? m_Rows[row].item : kNoListItem;
}

void ListRows::GetRowText(DString& out, int row) const {
    if (!HasRow(row) || m_Source == nullptr) {
        out.Empty();
        return;
    }
    m_Source->GetText(out, AsSourceItem(m_Rows[row].item));
}

bool ListRows::HasFolders() const {
    return std::any_of(m_Rows.begin(), m_Rows.end(), [](const ListRow& row) { return row.folder; });
}
