/*
 * Checks creating nested folders, removing empty ones and moving a file into the backup folder,
 * each by its return value and by what is on disk afterwards. Relative paths refer to the game
 * folder, so the results can be checked through the platform functions and the fixtures alike.
 */
#include "foundation/files/folder_operations.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/game_folder.h"

// True means that something was created, so a tree that already exists gives false, unlike
// EnsureDataFolderExists. Either separator works, also at the end of the path.
TEST(CreateFolderTree, CreatesTheMissingFoldersOutsideIn) {
    ASSERT_TRUE(platform::CreateFolder("a"));
    EXPECT_TRUE(CreateFolderTree("a/b/c"));
    EXPECT_TRUE(platform::IsFolder("a/b/c"));
    EXPECT_FALSE(CreateFolderTree("a/b/c"));  // nothing left to create
    EXPECT_TRUE(CreateFolderTree("x\\y\\z\\"));
    EXPECT_TRUE(platform::IsFolder("x/y/z"));
    EXPECT_TRUE(CreateFolderTree("A/B/new"));  // existing folders in another case
    EXPECT_TRUE(platform::IsFolder("a/b/new"));
    // Separators of both kinds in one path.
    EXPECT_TRUE(CreateFolderTree("a\\m/n\\o"));
    EXPECT_TRUE(platform::IsFolder("a/m/n/o"));
    EXPECT_TRUE(CreateFolderTree(fixtures::GetGamePath("abs/olute")));
    EXPECT_TRUE(platform::IsFolder("abs/olute"));
    // A file in place of a parent folder makes the creation fail.
    ASSERT_TRUE(fixtures::WriteGameFile("file", "f"));
    EXPECT_FALSE(CreateFolderTree("file/sub"));
    EXPECT_FALSE(CreateFolderTree(""));
}

TEST(RemoveEmptyFolders, RemovesEmptyFoldersFromTheInside) {
    ASSERT_TRUE(CreateFolderTree("p/q/r"));
    // The marker file does not count as content: the folder holding it is removed, and so are the
    // parents this leaves empty.
    ASSERT_TRUE(fixtures::WriteGameFile("p/q/r/vssver.scc", "marker"));
    EXPECT_TRUE(RemoveEmptyFolders("p/q/r/"));
    EXPECT_FALSE(platform::Exists("p"));

    ASSERT_TRUE(CreateFolderTree("s/t/u"));
    EXPECT_FALSE(RemoveEmptyFolders("s\\t\\u"));  // the last part is kept, so t is not empty
    EXPECT_TRUE(platform::IsFolder("s/t/u"));
    // What follows the last separator is taken as a file name and need not exist, so removal
    // starts at "u" and works outwards to "s".
    EXPECT_TRUE(RemoveEmptyFolders("s\\t/u\\deleted.txt"));
    EXPECT_FALSE(platform::Exists("s"));

    ASSERT_TRUE(CreateFolderTree("k/l"));
    ASSERT_TRUE(fixtures::WriteGameFile("k/keep.txt", "k"));
    // Removing "l" is enough for true, although "k" stays because of its file. Asking for "k"
    // itself then removes nothing and gives false.
    EXPECT_TRUE(RemoveEmptyFolders("k/l/"));
    EXPECT_FALSE(platform::Exists("k/l"));
    EXPECT_TRUE(platform::IsFile("k/keep.txt"));
    EXPECT_FALSE(RemoveEmptyFolders("k/"));
}

TEST(BackupFile, MovesTheFileIntoTheBackupFolder) {
    ASSERT_TRUE(fixtures::WriteGameFile("Levels/Mine.txt", "new"));
    // An older backup of the same name is replaced. The path given below differs in case from the
    // one on disk and still finds the file.
    ASSERT_TRUE(fixtures::WriteGameFile("Backup/Levels/Mine.txt.BAK", "older"));
    EXPECT_TRUE(BackupFile("levels/mine.txt"));
    EXPECT_FALSE(platform::Exists("Levels/Mine.txt"));
    EXPECT_EQ(fixtures::ReadGameFile("Backup/Levels/Mine.txt.BAK"), "new");

    ASSERT_TRUE(fixtures::WriteGameFile("Deep/er/File.dat", "d"));
    // The folders below Backup are created to mirror the original path.
    EXPECT_TRUE(BackupFile("Deep/er/File.dat"));
    EXPECT_TRUE(platform::IsFile("Backup/Deep/er/File.dat.BAK"));

    ASSERT_TRUE(fixtures::WriteGameFile("Locked.dat", "l"));
    // A read-only file is refused and stays where it is.
    ASSERT_TRUE(platform::SetReadOnly("Locked.dat", true));
    EXPECT_FALSE(BackupFile("Locked.dat"));
    EXPECT_TRUE(platform::IsFile("Locked.dat"));
    EXPECT_FALSE(BackupFile("Missing.dat"));

    // A backup that cannot be replaced makes the move fail, and the file stays.
    ASSERT_TRUE(fixtures::WriteGameFile("Kept.dat", "k"));
    ASSERT_TRUE(fixtures::WriteGameFile("Backup/Kept.dat.BAK", "protected"));
    ASSERT_TRUE(platform::SetReadOnly("Backup/Kept.dat.BAK", true));
    EXPECT_FALSE(BackupFile("Kept.dat"));
    EXPECT_EQ(fixtures::ReadGameFile("Kept.dat"), "k");
}
