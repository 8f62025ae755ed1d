/*
 * Saves, updates and reads real files under the working folder through AtomicFileWriter,
 * ReplaceFileContents and FileHandle. A save runs Open, Write, Commit: until Commit succeeds the
 * target keeps its old bytes, and the folder is then listed to show that no helper file remains.
 * Several paths are opened in a different letter case from the one on disk, and must still find
 * the existing file. The tests use separate folders, which keeps those listings exact.
 */
#include "platform/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/game_folder.h"
#include "support/platform/file_size_limit.h"

using namespace platform;

namespace {

// A view without a terminator; the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// No temporary file may stay behind in the folder.
std::vector<std::string> EntriesIn(std::string_view folder) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : ListFolder(folder))
        names.push_back(entry.name);
    return names;
}

}  // namespace

TEST(AtomicFileWriter, ReplacesTheWholeFileOnCommit) {
    // Longer than the new content, so bytes left over from an overwrite in place would show.
    ASSERT_TRUE(fixtures::WriteGameFile("Player/Player.dat", "an older and longer content"));
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open("player/PLAYER.DAT"));
    EXPECT_EQ(writer.GetTargetPath(), "Player/Player.dat");
    ASSERT_TRUE(writer.Write(Bytes("new!")));
    // The file so far can be sought and patched, as format writers do with their headers.
    ASSERT_TRUE(writer.File().Seek(0));
    ASSERT_EQ(writer.File().Write("N", 1), 1u);
    EXPECT_EQ(fixtures::ReadGameFile("Player/Player.dat"), "an older and longer content");
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(fixtures::ReadGameFile("Player/Player.dat"), "New!");
    EXPECT_EQ(EntriesIn("Player"), std::vector<std::string>{"Player.dat"});
    EXPECT_FALSE(writer.Commit());  // once only
}

TEST(AtomicFileWriter, KeepsTheOldFileWhenTheSaveIsNotCommitted) {
    ASSERT_TRUE(fixtures::WriteGameFile("Keep/a.txt", "old"));
    {
        // Leaving the block destroys the writer with its save uncommitted, and the destructor has
        // to discard it.
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open("Keep/a.txt"));
        ASSERT_TRUE(writer.Write(Bytes("half of the new")));
    }
    EXPECT_EQ(fixtures::ReadGameFile("Keep/a.txt"), "old");
    EXPECT_EQ(EntriesIn("Keep"), std::vector<std::string>{"a.txt"});
}

TEST(AtomicFileWriter, KeepsTheOldFileWhenAWriteFails) {
    ASSERT_TRUE(fixtures::WriteGameFile("Full/a.bin", "old content"));
    fixtures::FileSizeLimit fullDisk(1000);
    // Without the limit the 100,000 bytes would fit and the test would prove nothing.
    ASSERT_TRUE(fullDisk.IsSet());
    const std::string big(100'000, 'x');
    const bool replaced = ReplaceFileContents("full/A.BIN", Bytes(big));
    // Lifted before the checks, so that they and any failure report run without the limit.
    fullDisk.Lift();

    EXPECT_FALSE(replaced);
    EXPECT_EQ(fixtures::ReadGameFile("Full/a.bin"), "old content");
    EXPECT_EQ(EntriesIn("Full"), std::vector<std::string>{"a.bin"});
}

TEST(AtomicFileWriter, RefusesReadOnlyTargetsFoldersAndMissingFolders) {
    ASSERT_TRUE(fixtures::WriteGameFile("Locked/a.txt", "kept"));
    ASSERT_TRUE(SetReadOnly("Locked/a.txt", true));
    EXPECT_FALSE(ReplaceFileContents("locked/a.txt", Bytes("lost")));
    EXPECT_EQ(fixtures::ReadGameFile("Locked/a.txt"), "kept");

    // A target that becomes read-only during the save is not replaced either.
    ASSERT_TRUE(SetReadOnly("Locked/a.txt", false));
    AtomicFileWriter writer;
    // The target is writable at this point, so Commit has to test it again.
    ASSERT_TRUE(writer.Open("Locked/a.txt"));
    ASSERT_TRUE(writer.Write(Bytes("lost")));
    ASSERT_TRUE(SetReadOnly("Locked/a.txt", true));
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(fixtures::ReadGameFile("Locked/a.txt"), "kept");
    // The writer is still in scope, so the failed Commit itself must have left nothing behind.
    EXPECT_EQ(EntriesIn("Locked"), std::vector<std::string>{"a.txt"});

    EXPECT_FALSE(ReplaceFileContents("Locked", Bytes("x")));
    EXPECT_FALSE(ReplaceFileContents("No/Such/Folder/a.txt", Bytes("x")));
}

TEST(AtomicFileWriter, KeepsPermissionsAndReplacesALinksTarget) {
    ASSERT_TRUE(fixtures::WriteGameFile("Target/options.ini", "a=1"));
    ASSERT_EQ(chmod("Target/options.ini", 0640), 0);
    ASSERT_EQ(symlink("Target/options.ini", "options.ini"), 0);
    ASSERT_TRUE(ReplaceFileContents("OPTIONS.INI", Bytes("a=2")));
    struct stat info;
    // lstat looks at the link itself: a rename onto options.ini would have put a plain file in its
    // place.
    ASSERT_EQ(lstat("options.ini", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(fixtures::ReadGameFile("Target/options.ini"), "a=2");
    // The replaced target must keep 0640; a fresh file under the common umask 022 would have 0644.
    ASSERT_EQ(stat("Target/options.ini", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileHandle, UpdatesInPlaceAppendsAndTruncates) {
    ASSERT_TRUE(fixtures::WriteGameFile("Log/run.log", "0123456789"));
    FileHandle file;
    ASSERT_TRUE(file.Open("log/RUN.LOG", FileMode::Update));
    char read[4] = {};
    EXPECT_EQ(file.Read(read, 3), 3u);
    EXPECT_EQ(std::string(read), "012");
    // C streams need a seek between a read and a write; callers of FileHandle do not. From
    // position 3 the write gives 012ab56789 and ends at 5.
    EXPECT_EQ(file.Write("ab", 2), 2u);  // a write right after a read lands at the position
    EXPECT_EQ(file.Tell(), 5);
    ASSERT_TRUE(file.SeekRelative(-1));
    EXPECT_EQ(file.Read(read, 1), 1u);
    EXPECT_EQ(read[0], 'b');
    EXPECT_EQ(file.GetSize(), 10);
    ASSERT_TRUE(file.Truncate(7));
    EXPECT_EQ(file.GetSize(), 7);
    ASSERT_TRUE(file.SeekToEnd());
    EXPECT_EQ(file.Tell(), 7);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fixtures::ReadGameFile("Log/run.log"), "012ab56");

    ASSERT_TRUE(file.Open("Log/run.log", FileMode::Append));
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(file.Write("!", 1), 1u);  // appends go to the end wherever the position is
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fixtures::ReadGameFile("Log/run.log"), "012ab56!");

    // Append creates a missing file, whereas Update refuses one in the next test.
    ASSERT_TRUE(file.Open("Log/new.log", FileMode::Append));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(IsFile("Log/new.log"));
}

TEST(FileHandle, RefusesWhatItMustNotOpen) {
    ASSERT_TRUE(fixtures::WriteGameFile("Ro/a.txt", "x"));
    ASSERT_TRUE(SetReadOnly("Ro/a.txt", true));
    FileHandle file;
    EXPECT_TRUE(file.Open("Ro/a.txt", FileMode::Read));
    // The handle is open from the line above; after these refusals it must be closed, not still on
    // the old file.
    EXPECT_FALSE(file.Open("Ro/a.txt", FileMode::Update));
    EXPECT_FALSE(file.Open("Ro/a.txt", FileMode::Append));
    EXPECT_FALSE(file.Open("Ro/missing.txt", FileMode::Update));
    EXPECT_FALSE(file.Open("Ro", FileMode::Read));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.GetSize(), 0);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0u);
}
