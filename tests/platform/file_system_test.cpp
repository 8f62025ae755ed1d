/*
 * Exercises path resolution and the file operations built on it, against real files in the test's
 * game folder. Names given in another case or with backslashes are mapped to the host's spelling,
 * and the listing, searching, copying, moving and deleting calls accept such names too. Several
 * tests change the disk with raw POSIX calls, which bypass the resolver, to set up states that it
 * would otherwise prevent or to check that its cached folder listings notice outside changes.
 * Relative paths count from the game folder, so raw calls and library calls meet at the same
 * files.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/game_folder.h"

using namespace platform;

namespace {

// Keeps the order of the entries, so comparing the result checks the sorting as well as the names.
std::vector<std::string> NamesOf(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

}  // namespace

TEST(ResolvePath, FindsTheHostSpellingWithEitherSeparatorAndAnyCase) {
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Images/Title.TGA", "x"));
    const std::pair<const char*, const char*> cases[] = {
        {"data/images/title.tga", "Data/Images/Title.TGA"},
        {"DATA\\IMAGES\\TITLE.tga", "Data/Images/Title.TGA"},
        {"Data//images\\\\Title.tga", "Data/Images/Title.TGA"},
        {"data/Images/", "Data/Images/"},
        // What does not exist keeps its spelling, so new files can be named.
        {"data/images/New/File.txt", "Data/Images/New/File.txt"},
        {"data\\missing\\Deeper", "Data/missing/Deeper"},
        {"./data/../Data/images", "./Data/../Data/Images"},
    };
    // Matching goes part by part. In "data\missing\Deeper" the first part becomes "Data", the
    // second is not found, and from there on the given spelling stays while backslashes still turn
    // into slashes. Doubled separators shrink to one, a trailing one survives, and "." and ".."
    // are kept, not folded away.
    for (auto [given, expected] : cases)
        EXPECT_EQ(ResolvePath(given), expected) << given;
    EXPECT_EQ(ResolvePath(fixtures::GetGamePath("DATA/images/title.tga")),
              fixtures::GetGamePath("Data/Images/Title.TGA"));
}

TEST(ResolvePath, PrefersTheExactSpellingAndFollowsLinks) {
    // Through the resolver a second spelling names the first file...
    ASSERT_TRUE(fixtures::WriteGameFile("Both/name.txt", "lower"));
    ASSERT_TRUE(fixtures::WriteGameFile("Both/NAME.txt", "replaced"));
    // The second write landed in name.txt, so the folder still holds one entry.
    EXPECT_EQ(ListFolder("Both").size(), 1u);
    EXPECT_EQ(fixtures::ReadGameFile("Both/name.txt"), "replaced");
    // ...but where the host holds both spellings, each is found as written.
    const int descriptor = creat("Both/NAME.txt", 0644);
    // creat takes the spelling literally, which is how a second file that differs only in case
    // comes to exist. The host file system must distinguish case for this.
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    // The folder part still matches without regard to case, while the exact spelling wins for the
    // last part.
    EXPECT_EQ(ResolvePath("both/NAME.txt"), "Both/NAME.txt");
    EXPECT_EQ(ResolvePath("both/name.txt"), "Both/name.txt");

    ASSERT_TRUE(fixtures::WriteGameFile("Real/Sounds/Click.wav", "wave"));
    // The target is relative to the link's own folder, so "Linked" leads to its neighbour "Real".
    ASSERT_EQ(symlink("Real", "Linked"), 0);
    // The result keeps the link's name and does not swap in the target's.
    EXPECT_EQ(ResolvePath("LINKED/sounds/CLICK.WAV"), "Linked/Sounds/Click.wav");
    EXPECT_EQ(fixtures::ReadGameFile(ResolvePath("linked\\SOUNDS\\click.wav")), "wave");
    EXPECT_TRUE(IsFolder("linked"));
}

TEST(ResolvePath, ReadsAFolderAgainWhenANameIsMissingFromItsCachedListing) {
    ASSERT_TRUE(CreateFolder("Cache"));
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/First.bin", "1"));
    EXPECT_EQ(ResolvePath("cache/first.bin"), "Cache/First.bin");  // the listing is now cached

    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Second.bin", "2"));
    EXPECT_EQ(ResolvePath("cache/SECOND.BIN"), "Cache/Second.bin");

    // A cached name that went away is a miss too: the new spelling is found.
    ASSERT_EQ(unlink("Cache/First.bin"), 0);
    // The old file has to be gone first: while First.bin exists, a write to FIRST.bin through the
    // resolver would land in it.
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/FIRST.bin", "again"));
    EXPECT_EQ(ResolvePath("cache/first.BIN"), "Cache/FIRST.bin");
}

TEST(ResolvePath, SeesChangesToAFolderThatWasLongUnchanged) {
    // An old folder's listing is trusted until the folder's modification time moves.
    ASSERT_TRUE(fixtures::WriteGameFile("Old/Level.txt", "1"));
    // File times count nanoseconds, so the seconds are multiplied by a billion.
    constexpr FileTime kLongAgo = 1'500'000'000LL * 1'000'000'000LL;
    // The access time comes first, then the write time. Moving the folder's write time back is
    // what makes its listing count as old; a folder just written to would not reach this case.
    ASSERT_TRUE(SetFileTimes("Old", kLongAgo, kLongAgo));
    EXPECT_EQ(ResolvePath("old/level.TXT"), "Old/Level.txt");
    EXPECT_EQ(ResolvePath("old/NEW.txt"), "Old/NEW.txt");  // a miss answered from the listing

    ASSERT_TRUE(fixtures::WriteGameFile("Old/New.txt", "2"));
    // Creating New.txt moved the folder's modification time to the present, so the listing that
    // answered the miss above no longer counts, and the same question now finds the file.
    EXPECT_EQ(ResolvePath("old/NEW.txt"), "Old/New.txt");
    // A rename inside the folder also moves its modification time, although the number of entries
    // stays the same.
    ASSERT_EQ(rename("Old/New.txt", "Old/Renamed.txt"), 0);
    EXPECT_EQ(ResolvePath("OLD/renamed.TXT"), "Old/Renamed.txt");
}

TEST(ListFolder, SortsWithoutRegardToCaseAndDescribesEntries) {
    for (const char* name : {"b.txt", "C.txt", "a.TXT", "B2.txt"})
        ASSERT_TRUE(fixtures::WriteGameFile(std::string("List/") + name, "12345"));
    ASSERT_TRUE(CreateFolder("list/Alpha"));
    const std::vector<FolderEntry> entries = ListFolder("LIST");
    // The dot sorts before letters and digits: "a.TXT" precedes "Alpha" and "b.txt" precedes
    // "B2.txt". Folders are sorted in among the files.
    EXPECT_EQ(NamesOf(entries),
              (std::vector<std::string>{"a.TXT", "Alpha", "b.txt", "B2.txt", "C.txt"}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_GT(entries[0].writeTime, 0);
    // A missing folder gives an empty list, the same answer as for a folder without entries.
    EXPECT_TRUE(ListFolder("no such folder").empty());
}

TEST(MatchesWildcard, FollowsTheFileSearchConventions) {
    const struct {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Level.TXT", "*.txt", true},
        {"Level.txt.bak", "*.txt", false},
        {"Readme", "*.*", true},
        {"Readme", "*.", true},
        {"Read.me", "*.", false},
        {"Shot 07.tga", "Shot ??.TGA", true},
        {"Shot 7.tga", "Shot ??.tga", false},
        {"-Hidden", "-*", true},
        {"abc", "a*b*c", true},
        {"abd", "a*b*c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(FindEntries, ListsMatchesOfThePatternsFolder) {
    for (const char* name : {"One.ogg", "two.OGG", "three.wav"})
        ASSERT_TRUE(fixtures::WriteGameFile(std::string("Music/") + name, "m"));
    EXPECT_EQ(NamesOf(FindEntries("music/*.ogg")),
              (std::vector<std::string>{"One.ogg", "two.OGG"}));
    // A pattern without wildcards works as a lookup by name, and the entry comes back in the
    // host's spelling.
    EXPECT_EQ(NamesOf(FindEntries("MUSIC\\THREE.WAV")), (std::vector<std::string>{"three.wav"}));
    EXPECT_TRUE(FindEntries("music/four.wav").empty());
}

TEST(FileAttributes, ReadOnlyFlagTimesAndSizes) {
    ASSERT_TRUE(fixtures::WriteGameFile("Attr/file.bin", "abc"));
    EXPECT_FALSE(IsReadOnly("attr/FILE.bin"));
    ASSERT_TRUE(SetReadOnly("attr/FILE.bin", true));
    EXPECT_TRUE(IsReadOnly("Attr/file.bin"));
    // On POSIX, unlink asks for write permission on the folder, not on the file, so the refusal
    // has to come from DeleteFile itself.
    EXPECT_FALSE(DeleteFile("Attr/file.bin"));  // the flag protects the file
    ASSERT_TRUE(SetReadOnly("Attr/file.bin", false));
    EXPECT_FALSE(IsReadOnly("Attr/file.bin"));
    EXPECT_FALSE(IsReadOnly("Attr/missing.bin"));
    EXPECT_FALSE(SetReadOnly("Attr/missing.bin", true));

    EXPECT_EQ(GetFileSize("attr/file.bin"), 3u);
    EXPECT_FALSE(GetFileSize("Attr").has_value());
    constexpr FileTime kWrite = 1'234'567'890'123'456'789;
    constexpr FileTime kAccess = 1'000'000'000'000'000'000;
    ASSERT_TRUE(SetFileTimes("ATTR/file.bin", kAccess, kWrite));
    const std::optional<FileTimes> times = GetFileTimes("attr/file.bin");
    ASSERT_TRUE(times.has_value());
    // The value has to survive to the last nanosecond, which needs a file system that stores times
    // that finely.
    EXPECT_EQ(times->write, kWrite);
    EXPECT_EQ(times->access, kAccess);
    EXPECT_GT(times->creation, 0);
    // The empty access time means "leave it as it is"; only the write time is given a new value
    // here.
    ASSERT_TRUE(SetFileTimes("attr/file.bin", std::nullopt, kAccess));
    EXPECT_EQ(GetFileTimes("attr/file.bin")->access, kAccess);
    EXPECT_FALSE(GetFileTimes("attr/none").has_value());

    // Neither the folder nor the file in this path exists, yet the call has to answer, so space
    // can be asked about before anything is created.
    const std::optional<std::uint64_t> free = GetFreeSpace("attr/not yet/there.txt");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
}

TEST(FolderOperations, CreateRemoveCopyMoveAndDelete) {
    EXPECT_TRUE(CreateFolder("Saves"));
    EXPECT_FALSE(CreateFolder("saves"));      // exists already
    EXPECT_FALSE(CreateFolder("Nope/Deep"));  // parent missing
    ASSERT_TRUE(fixtures::WriteGameFile("Saves/a.sav", "first"));
    EXPECT_FALSE(RemoveFolder("SAVES"));  // not empty

    EXPECT_TRUE(CopyFile("saves/A.SAV", "Saves/b.sav", CopyMode::FailIfExists));
    EXPECT_EQ(fixtures::ReadGameFile("Saves/b.sav"), "first");
    ASSERT_TRUE(fixtures::WriteGameFile("Saves/a.sav", "second"));
    // "saves/B.sav" resolves to the existing Saves/b.sav, so a difference in case does not get
    // round FailIfExists.
    EXPECT_FALSE(CopyFile("Saves/a.sav", "saves/B.sav", CopyMode::FailIfExists));
    EXPECT_TRUE(CopyFile("Saves/a.sav", "saves/B.sav", CopyMode::Overwrite));
    EXPECT_EQ(fixtures::ReadGameFile("Saves/b.sav"), "second");
    EXPECT_FALSE(CopyFile("Saves/none", "Saves/c.sav", CopyMode::Overwrite));

    // POSIX rename would silently replace the target; MoveEntry has to refuse, and the next move
    // of the same source shows that it was left in place.
    EXPECT_FALSE(MoveEntry("Saves/a.sav", "SAVES/B.SAV"));  // never replaces
    EXPECT_TRUE(MoveEntry("saves/A.sav", "Saves/c.sav"));
    EXPECT_FALSE(Exists("Saves/a.sav"));
    EXPECT_TRUE(IsFile("Saves/c.sav"));

    EXPECT_TRUE(DeleteFile("saves/B.SAV"));
    EXPECT_TRUE(DeleteFile("Saves/c.sav"));
    EXPECT_FALSE(DeleteFile("Saves/c.sav"));
    EXPECT_FALSE(DeleteFile("Saves"));  // folders are removed, not deleted
    EXPECT_TRUE(RemoveFolder("SAVES"));
    EXPECT_EQ(GetEntryKind("Saves"), EntryKind::Missing);
}

TEST(TemporaryFiles, AreNewAndEmpty) {
    const std::string first = MakeTemporaryFile("parvel/x");
    const std::string second = MakeTemporaryFile("parvel/x");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(GetTemporaryFolder(), 0), 0u);
    // The slash in the prefix must not end up in the file name. The search begins right after the
    // temporary folder's text, so that text has to end with its own slash, or the separator would
    // be found here.
    EXPECT_EQ(first.find('/', GetTemporaryFolder().size()), std::string::npos);
    EXPECT_EQ(GetFileSize(first), 0u);
    EXPECT_TRUE(DeleteFile(first));
    EXPECT_TRUE(DeleteFile(second));
}
