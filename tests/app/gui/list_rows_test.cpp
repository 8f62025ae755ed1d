#include "app/gui/list_rows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "objects/lists/dynamic_virtual_array.h"
#include "support/app/gui/list_fixture.h"

namespace {

using fixtures::RowTexts;

// A named list and the two ways a list box reads it.
struct Names {
    DynamicVirtualArray list;
    Names(std::initializer_list<const char*> names) : Names(std::vector<const char*>(names)) {}
    explicit Names(const std::vector<const char*>& names) {
        for (const char* name : names)
            list.Add(name);
    }
};

ListSortKeys ColumnKeys(int column, bool numeric, bool descending) {
    return {column, true, numeric, descending};
}

// Accepts the entries whose names start with "keep".
class KeepFilter : public ItemFilter {
public:
    bool AcceptItem(VirtualArray& list, std::uint32_t index) override {
        return std::string(list.GetName(index)).starts_with("keep");
    }
    bool AcceptFolder(const DString&) override { return true; }
};

}  // namespace

TEST(ListRowSorting, NumericColumnComparesOnlyDigitsAndReverses) {
    const std::pair<ListSortKeys, std::vector<std::string>> table[] = {
        {ColumnKeys(0, true, false), {"x2", "9", "10"}},
        {ColumnKeys(0, true, true), {"10", "9", "x2"}},
        {ColumnKeys(0, false, false), {"10", "9", "x2"}},
        {ColumnKeys(0, false, true), {"x2", "9", "10"}},
    };
    for (const auto& [keys, expected] : table) {
        Names names{"9", "x2", "10"};
        VirtualArrayItemSource source(&names.list);
        ListRows rows(ListRows::kSorted);
        rows.SetSortKeysProvider([k = keys] { return k; });
        rows.Rebuild(&source, nullptr, false);
        EXPECT_EQ(RowTexts(rows), expected) << keys.numeric << keys.descending;
    }
}

TEST(ListRowSorting, ColumnFieldsAndSortableModes) {
    const std::pair<const char*, int> fields[] = {{"a\tb\tc", 1}, {"a", 2}, {"a\t\tc", 1}};
    const char* expected[] = {"b", "", ""};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(GetTextField(DString(fields[i].first), fields[i].second).View()),
                  expected[i]);

    // A row with fewer fields than the sort column sorts as an empty field: first.
    Names names{"b\t2", "a", "c\t1"};
    VirtualArrayItemSource source(&names.list);
    ListRows rows(ListRows::kSorted);
    rows.SetSortKeysProvider([] { return ColumnKeys(1, false, false); });
    rows.Rebuild(&source, nullptr, false);
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"a", "c\t1", "b\t2"}));

    for (int sortable : {0, 2}) {
        ListRows unsorted(sortable);
        unsorted.Rebuild(&source, nullptr, false);
        EXPECT_EQ(RowTexts(unsorted), (std::vector<std::string>{"b\t2", "a", "c\t1"}));
    }
}

TEST(ListRowTree, ShortFlatListsOpenEveryFolderAndLoneChildrenOpen) {
    std::vector<std::string> names;
    for (char folder : {'A', 'B'})
        for (int i = 0; i < 7; ++i)
            names.push_back(std::string(1, folder) + "/" + std::to_string(i));
    DynamicVirtualArray list;
    for (const auto& name : names)
        list.Add(name.c_str());
    {
        FolderTree tree(list);
        ListRows rows;
        rows.Rebuild(&tree, nullptr, false);
        EXPECT_EQ(rows.GetRowCount(), 16);  // 14 entries: both folders open
    }
    list.Add("C/0");
    {
        FolderTree tree(list);
        ListRows rows;
        rows.Rebuild(&tree, nullptr, false);
        EXPECT_EQ(rows.GetRowCount(), 3);  // only the three top folders
        // A folder of one entry opens its entry (a leaf: nothing more), of seven it does not.
        rows.ExpandRow(2);
        EXPECT_EQ(rows.GetRowCount(), 4);
    }
    {
        DynamicVirtualArray two;
        two.Add("P/Q/x");
        two.Add("P/R/y");
        FolderTree tree(two);
        ListRows rows;
        rows.Rebuild(&tree, nullptr, true);
        // Root, P; P's two folders Q and R, the last of which opens at once.
        ASSERT_EQ(rows.GetRowCount(), 5);
        EXPECT_TRUE(rows.GetRow(0).expanded);
        EXPECT_EQ(rows.GetRow(0).depth, 0u);
        EXPECT_TRUE(rows.GetRow(2).folder && !rows.GetRow(2).expanded);
        EXPECT_TRUE(rows.GetRow(3).expanded);
        // Collapsing the top folder removes every descendant, opened or not.
        rows.CollapseRow(1);
        EXPECT_EQ(rows.GetRowCount(), 2);
    }
    {
        DynamicVirtualArray empty;
        FolderTree tree(empty);
        ListRows rows;
        rows.Rebuild(&tree, nullptr, true);
        ASSERT_EQ(rows.GetRowCount(), 1);
        EXPECT_TRUE(rows.GetRow(0).folder);
        EXPECT_TRUE(rows.GetRow(0).expanded);
    }
}

TEST(ListRowTree, FilterKeepsTheNoneEntryOnlyAtIndexZero) {
    const std::pair<std::vector<const char*>, std::vector<std::string>> table[] = {
        {{"(None selected)", "keep 1", "drop"}, {"(None selected)", "keep 1"}},
        {{"Empty", "keep 1", "drop"}, {"keep 1"}},
        {{"keep 0", "NONE", "keep 2"}, {"keep 0", "keep 2"}},
    };
    for (const auto& [entries, expected] : table) {
        Names names(entries);
        VirtualArrayItemSource source(&names.list);
        KeepFilter filter;
        ListRows rows;
        rows.Rebuild(&source, &filter, false);
        EXPECT_EQ(RowTexts(rows), expected);
    }
}

TEST(ListRowSelection, StaysOnItsItemThroughSortCollapseAndRebuild) {
    DynamicVirtualArray list;
    for (const char* name : {"F/b", "F/a", "G/c", "G/d", "G/e", "H"})
        list.Add(name);
    FolderTree tree(list);
    ListRows rows(ListRows::kSorted);
    rows.Rebuild(&tree, nullptr, false);
    // Short list: everything open, each group sorted: F, a, b, G, c, d, e, H.
    rows.SelectItem(3);  // "G/d"
    EXPECT_EQ(rows.GetSelectedRow(), 5);

    // Collapsing a folder above the selection moves its row, not its item.
    rows.CollapseRow(rows.FindRowOfItem(rows.GetRow(rows.FindRowOfItem(0)).parent));
    EXPECT_EQ(rows.GetSelectedItem(), 3);
    EXPECT_EQ(rows.GetSelectedRow(), 3);

    // Collapsing the selected entry's own folder removes its row: nothing stays selected.
    rows.CollapseRow(rows.FindRowOfItem(rows.GetRow(rows.GetSelectedRow()).parent));
    EXPECT_EQ(rows.GetSelectedRow(), -1);

    // Selecting a hidden item reveals it.
    rows.SelectItem(4);
    EXPECT_EQ(rows.GetSelectedItem(), 4);

    // A sort moves the selected row with its item.
    Names letters{"b", "a", "c"};
    VirtualArrayItemSource letterSource(&letters.list);
    ListRows sorted(ListRows::kSorted);
    bool descending = false;
    sorted.SetSortKeysProvider([&] { return ListSortKeys{0, false, false, descending}; });
    sorted.Rebuild(&letterSource, nullptr, false);
    sorted.SetSelectedRow(0);  // "a"
    descending = true;
    sorted.SortAll();
    EXPECT_EQ(sorted.GetSelectedItem(), 1);
    EXPECT_EQ(sorted.GetSelectedRow(), 2);

    // A rebuild selects the remembered item again when its handle is below the row count.
    Names flat{"x", "y", "z"};
    VirtualArrayItemSource source(&flat.list);
    ListRows plain;
    plain.Rebuild(&source, nullptr, false);
    plain.SetSelectedRow(2);
    plain.Rebuild(&source, nullptr, false);
    EXPECT_EQ(plain.GetSelectedItem(), 2);
    flat.list.Remove(2);
    flat.list.Remove(1);
    plain.Rebuild(&source, nullptr, false);
    EXPECT_EQ(plain.GetSelectedRow(), -1);
}

TEST(ListRowTree, RowsFollowATreeWhoseListChangedKeepingOpenFoldersAndTheSelection) {
    DynamicVirtualArray list;
    for (const char* name : {"P/a", "P/b", "P/c", "S/d", "S/e", "S/f"})
        list.Add(name);
    FolderTree tree(list);
    ListRows rows;
    rows.Rebuild(&tree, nullptr, true);
    // Root, P, and S, which opens as the last of two folders.
    ASSERT_EQ(rows.GetRowCount(), 6);
    rows.ExpandRow(1);
    rows.CollapseRow(rows.FindRowOfItem(tree.GetParent(3)));
    rows.SelectItem(1);  // "P/b"
    EXPECT_FALSE(rows.IsBehindSource());

    list.Add("T/g");
    ASSERT_TRUE(rows.IsBehindSource());
    rows.Refresh();
    EXPECT_FALSE(rows.IsBehindSource());
    // Root, P with its three entries, S still closed, and the new folder T.
    EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"", "P", "a", "b", "c", "S", "T"}));
    EXPECT_EQ(rows.GetSelectedItem(), 1);
}
