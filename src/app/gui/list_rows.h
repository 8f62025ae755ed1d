#pragma once

// ListRows: the row table of a list box. It reads an item source (flat, or a tree whose folder
// rows open and close), keeps one row per shown item in display order with the data the tree
// lines are drawn from, keeps the selected row, and sorts the rows by the text of one column.
// The list box owns one and adds the window around it: fonts, scrolling, input and drawing. The
// source and the filter belong to the list box's owner.

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/files/folder_tree.h"

class VirtualArray;

// The list box's names for the object layer's item sources.
using ItemSource = ListItemSource;
using CJListTreeSource = ListItemSource;
using VirtualArrayItemSource = FlatListItemSource;

// An item as the list box sees it; only the source interprets it.
using ListItemHandle = std::intptr_t;
constexpr ListItemHandle kNoListItem = -1;

// Decides which children of the source become rows. Neither owned nor deleted by the list.
class ItemFilter {
public:
    virtual ~ItemFilter() = default;
    [[nodiscard]] virtual bool AcceptItem(VirtualArray& list, std::uint32_t index) = 0;
    [[nodiscard]] virtual bool AcceptFolder(const DString& path) = 0;
    // When true a folder passes when some entry below it passes, and AcceptFolder is not asked.
    [[nodiscard]] virtual bool TestsFolderContents() { return false; }
};

struct ListRow {
    ListItemHandle item = kNoListItem;
    bool expanded = false;
    bool folder = false;  // had children when the row was made
    std::uint32_t depth = 0;
    ListItemHandle parent = kNoListItem;  // the item whose expansion produced the row
    // Bit d: at depth d this row, or its ancestor there, is the last row of its group.
    std::uint32_t lastChildMask = 0;
};

// A custom comparison of two rows' (column) texts; negative, 0 or positive.
using ListCompareFunction = int (*)(int column, const DString& a, const DString& b,
                                    ItemSource* source, ListItemHandle itemA, ListItemHandle itemB);

// How the rows are ordered, read afresh whenever rows are sorted.
struct ListSortKeys {
    int column = 0;
    bool columnMode = false;  // compare only the tab-separated field of the column
    bool numeric = false;     // compare the field's digits and dots as a number
    bool descending = false;
};

// The field-th tab-separated field of the text; empty when the text has fewer fields.
DString GetTextField(const DString& text, int field);
// The comparison of two row texts under the keys, as the list sorts them.
int CompareRowTexts(DString a, DString b, const ListSortKeys& keys, ListCompareFunction compare,
                    ItemSource* source, ListItemHandle itemA, ListItemHandle itemB);

class ListRows {
public:
    // Only this mode sorts; other values keep the source's order.
    static constexpr int kSorted = 1;

    explicit ListRows(int sortable = 0) : m_Sortable(sortable) {}

    // Rebuilds every row; the selected item is selected again when its handle is below the
    // new row count, else nothing is selected.
    void Rebuild(ItemSource* source, ItemFilter* filter, bool tree);
    // Whether the source's items changed since the rows were built (see GetRevision).
    [[nodiscard]] bool IsBehindSource() const;
    // Builds the rows again as they were built, opening again the folders that were open; the
    // selected item stays selected while it has a row.
    void Refresh();
    void ExpandRow(int row);
    void CollapseRow(int row);
    void ExpandAll();
    void CollapseAll();
    // Expands the ancestors of the item until it has a row, when it can; each ancestor's row is
    // opened through the given expansion (the list box's own), else through ExpandRow.
    void RevealItem(ListItemHandle item, const std::function<void(int row)>& expand = {});
    void SortRows(int first, int count);
    void SortAll() { SortRows(0, GetRowCount()); }

    // Reveals the item first; an item that gets no row selects nothing.
    void SelectItem(ListItemHandle item);
    // Out of range selects nothing.
    void SetSelectedRow(int row);
    [[nodiscard]] int GetSelectedRow() const { return m_Selected; }
    [[nodiscard]] ListItemHandle GetSelectedItem() const { return GetRowItem(m_Selected); }

    [[nodiscard]] int FindRowOfItem(ListItemHandle item) const;
    [[nodiscard]] ListItemHandle GetRowItem(int row) const;
    // The source's display text of the row's item; empty for a row out of range.
    void GetRowText(DString& out, int row) const;
    [[nodiscard]] int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    [[nodiscard]] const ListRow& GetRow(int row) const { return m_Rows[row]; }
    [[nodiscard]] bool HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
    [[nodiscard]] bool HasFolders() const;

    [[nodiscard]] ItemSource* GetSource() const { return m_Source; }
    [[nodiscard]] ItemFilter* GetFilter() const { return m_Filter; }
    void SetFilter(ItemFilter* filter) { m_Filter = filter; }
    [[nodiscard]] int GetSortable() const { return m_Sortable; }
    void SetSortable(int sortable) { m_Sortable = sortable; }
    void SetCompareFunction(ListCompareFunction compare) { m_Compare = compare; }
    [[nodiscard]] ListCompareFunction GetCompareFunction() const { return m_Compare; }
    // Asked each time rows are sorted (the list box reads its column header).
    void SetSortKeysProvider(std::function<ListSortKeys()> provider) {
        m_SortKeys = std::move(provider);
    }

private:
    // Keeps the selection on its item across a change of the rows, or clears it.
    class SelectionKeeper;

    void AddChildRows(ListItemHandle parent, std::uint32_t depth, int position, std::uint32_t mask);
    [[nodiscard]] bool PassesFilter(ListItemHandle child);
    [[nodiscard]] bool FolderHasAcceptedItems(ListItemHandle node);
    [[nodiscard]] bool IsListEntry(ListItemHandle item) const;
    void CollapseRowKeepingSelection(int row);

    std::vector<ListRow> m_Rows;
    int m_Selected = -1;
    int m_Sortable;
    ItemSource* m_Source = nullptr;
    ItemFilter* m_Filter = nullptr;
    bool m_Tree = false;
    std::uint32_t m_SourceRevision = 0;
    ListCompareFunction m_Compare = nullptr;
    std::function<ListSortKeys()> m_SortKeys;
};
