/*
 * Checks the sources that present a list of named items as a tree, and a list filled by a file
 * search. FolderTree splits names at slashes into folders, while FlatListItemSource leaves them
 * whole. In both, an entry's handle is its index in the list, so removing an item shifts the
 * entries after it. Folder handles instead stay fixed while the list changes and the tree rebuilds
 * itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/files/file_open.h"
#include "objects/files/file_list.h"
#include "objects/files/folder_tree.h"
#include "objects/lists/dynamic_virtual_array.h"
#include "support/game_folder.h"

namespace {

std::string NameOf(ListItemSource& source, ListItem item) {
    DString name;
    source.GetName(name, item);
    return std::string(name.View());
}

std::string PathOf(ListItemSource& source, ListItem item) {
    DString path;
    source.GetPath(path, item);
    return std::string(path.View());
}

}  // namespace

TEST(FolderTree, PutsEntriesBeforeFoldersAndNamesThemByTheirLastPart) {
    DynamicVirtualArray list;
    list.Add("a/x");
    list.Add("A/b/y");
    list.Add("z");
    list.SetItemEnabled(2, false);
    // The indices are 0 for a/x, 1 for A/b/y and 2 for z. The root lists entry 2 first although it
    // was added last, then the one folder that holds x and b.
    FolderTree tree(list);

    const ListItem root = tree.GetRoot();
    ASSERT_EQ(tree.GetChildCount(root), 2u);
    const ListItem z = tree.GetChild(root, 0);
    const ListItem a = tree.GetChild(root, 1);
    EXPECT_EQ(z, 2u);
    EXPECT_EQ(NameOf(tree, z), "z");
    EXPECT_FALSE(tree.IsItemEnabled(z));
    EXPECT_EQ(NameOf(tree, a), "a") << "folders match without regard to case";
    ASSERT_EQ(tree.GetChildCount(a), 2u);
    EXPECT_EQ(NameOf(tree, tree.GetChild(a, 0)), "x");
    const ListItem b = tree.GetChild(a, 1);
    EXPECT_EQ(NameOf(tree, b), "b");
    EXPECT_EQ(tree.GetChild(b, 0), 1u);
    EXPECT_EQ(tree.GetParent(1), b);
    EXPECT_EQ(tree.GetParent(b), a);
    // The folder took its spelling from a/x, which came first, so the entry added as A/b/y reads
    // a/b/y.
    EXPECT_EQ(PathOf(tree, 1), "a/b/y");
    EXPECT_EQ(PathOf(tree, root), "");
    EXPECT_EQ(tree.GetChildCount(1), 0u);

    list.Remove(0);
    tree.Rebuild(list);
    EXPECT_EQ(tree.GetChildCount(tree.GetRoot()), 2u);
    // With a/x gone, z has moved from index 2 to 1, so it is fetched by position and not through
    // the old handle.
    EXPECT_EQ(NameOf(tree, tree.GetChild(tree.GetRoot(), 0)), "z");
}

TEST(FolderTree, FollowsItsListAndKeepsEveryFolderHandleAlive) {
    DynamicVirtualArray list;
    list.Add("a/x");
    list.Add("b/y");
    FolderTree tree(list);
    const ListItem root = tree.GetRoot();
    const ListItem a = tree.GetChild(root, 0);
    const ListItem b = tree.GetChild(root, 1);
    const std::uint32_t revision = tree.GetRevision();

    // The list grows behind the tree's back: the tree builds itself again on the next question.
    list.Add("a/z");
    EXPECT_EQ(tree.GetChildCount(a), 2u);
    EXPECT_EQ(tree.GetParent(2), a);
    EXPECT_NE(tree.GetRevision(), revision);

    // A folder that loses its last entry is hidden, but its handle still answers.
    list.Remove(1);
    ASSERT_EQ(tree.GetChildCount(root), 1u);
    EXPECT_EQ(tree.GetChild(root, 0), a);
    EXPECT_EQ(NameOf(tree, b), "b");
    EXPECT_EQ(tree.GetParent(b), root);
    // An index the list no longer has is an entry without a name, at the root.
    EXPECT_TRUE(tree.IsEntry(2));
    EXPECT_EQ(tree.GetParent(2), root);
    EXPECT_EQ(NameOf(tree, 2), "");
    EXPECT_FALSE(tree.IsItemEnabled(2));

    // The folder comes back with its old handle.
    list.Add("B/w");
    tree.Rebuild(list);
    ASSERT_EQ(tree.GetChildCount(root), 2u);
    // B/w matches the hidden folder b without regard to case and takes its handle again, instead
    // of creating a second folder.
    EXPECT_EQ(tree.GetChild(root, 1), b);
    EXPECT_EQ(tree.GetParent(2), b);
}

TEST(FlatListItemSource, ShowsTheListBelowARootOfAllOnes) {
    DynamicVirtualArray list;
    list.Add("first/one");
    list.Add("second");
    FlatListItemSource flat(&list);
    // Index 0 is a real entry, so the root needs a value outside the list's indices.
    EXPECT_EQ(flat.GetRoot(), FlatListItemSource::kRoot);
    EXPECT_EQ(flat.GetChildCount(flat.GetRoot()), 2u);
    EXPECT_EQ(flat.GetChild(flat.GetRoot(), 1), 1u);
    EXPECT_EQ(flat.GetChildCount(0), 0u);
    EXPECT_EQ(NameOf(flat, 0), "first/one");
    EXPECT_EQ(PathOf(flat, 1), "second");
}

TEST(FileList, FillsFromASearchAndTrimsItsNames) {
    for (const char* file : {"Data/Levels/b.lvl", "Data/Levels/A.lvl", "Data/Levels/c.txt"})
        ASSERT_TRUE(fixtures::WriteGameFile(file, "123"));
    // The data root is process-wide: the tests that follow expect it back as it was.
    const std::string savedRoot = GetDataRoot();
    // Keep to EXPECT checks from here on: a failed ASSERT returns at once and would skip the call
    // that puts the old root back.
    SetDataRoot("Data");
    FileSearchSpec search;
    search.InitFiles("Levels/", "lvl");
    FileNameList files;
    EXPECT_EQ(files.Fill(search, 0), 2u);
    files.Sort();
    EXPECT_STREQ(files.GetItemName(0), "Levels/A.lvl");
    EXPECT_EQ(files.GetItemSize(1), 3u);
    EXPECT_TRUE(files.ContainsFile("levels/b.LVL"));
    // The search tells both steps what to cut: Levels/b.lvl becomes b.lvl, then b.
    files.StripFolder(search);
    files.StripExtensions(search);
    DString name;
    files.GetItem(name, 1);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(files.Find("A"), 0);

    DeleteFilesInFolder(DString(fixtures::GetGamePath("Data/Levels").c_str()), true);
    EXPECT_EQ(files.Fill(search, 0), 0u);
    EXPECT_FALSE(fixtures::ReadGameFile("Data/Levels/c.txt").has_value());
    SetDataRoot(savedRoot);
}
