/*
 * Checks which files and folders a search reports, under which names, and from which root. The
 * DataFolder fixture builds a small tree and makes "Data" the root; each test then describes a
 * search in a FileSearchSpec and lets EnumerateFiles feed a NameSink. Later tests cover fixed-size
 * tables, cache paths that move to another root, and host names that would lead out of the
 * searched folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "platform/file_system.h"
#include "support/game_folder.h"

namespace {

// Names and sizes grow together, so one index addresses the same file in both as long as the names
// are not sorted.
class NameSink : public FileListSink {
public:
    std::vector<std::string> names;
    std::vector<std::uint32_t> sizes;
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(names.size()); }
    // Needs file information for each entry, because the size is read without a null check.
    void Add(std::string_view name, const FileInfo* info) override {
        names.emplace_back(name);
        sizes.push_back(info->size);
    }
    bool Contains(std::string_view name) const override {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Folder order is up to the host, so tests compare a sorted copy. Sorting goes by byte value,
    // which puts "Resources/Sub" before "Resources/a.txt".
    std::vector<std::string> Sorted() const {
        auto sorted = names;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
};

class DataFolder : public testing::Test {
protected:
    // Every file holds 5 bytes, so a size check works whichever file comes first. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        for (const char* file : {"Data/Resources/a.txt", "Data/Resources/Sub/b.txt",
                                 "Data/Resources/-Old/c.txt", "Data/Resources/.hidden.txt",
                                 "Data/Resources/d.dat", "Data/Resources/Dotted.Folder/e.txt",
                                 "Data/top.txt", "Data/Cache/x.zip", "Data/Packs/y.zip"})
            ASSERT_TRUE(fixtures::WriteGameFile(file, "12345"));
        SetDataRoot("Data");
    }
};

}  // namespace

TEST_F(DataFolder, ListsByModeBelowTheDataRoot) {
    // Folders starting with "-" are entered only by kRecursiveAll. The dot file and the files in
    // the folder with a dot in its name appear in none of the modes.
    const std::pair<SearchMode, std::vector<std::string>> cases[] = {
        {SearchMode::kRecursive, {"Resources/Sub/b.txt", "Resources/a.txt"}},
        {SearchMode::kRecursiveAll,
         {"Resources/-Old/c.txt", "Resources/Sub/b.txt", "Resources/a.txt"}},
        {SearchMode::kThisFolderOnly, {"Resources/a.txt"}},
    };
    for (const auto& [mode, expected] : cases) {
        FileSearchSpec search;
        search.InitFiles("Resources/", ".txt");
        search.SetMode(mode);
        NameSink sink;
        EXPECT_EQ(EnumerateFiles(sink, search, 0), expected.size());
        EXPECT_EQ(sink.Sorted(), expected) << static_cast<int>(mode);
    }
}

TEST_F(DataFolder, NamesFollowTheFolderUpToItsLastSeparator) {
    FileSearchSpec search;
    // Without a closing separator, "Resources" contributes no prefix: its own files are listed as
    // "a.txt". Files further down are still reported with their path from the parent, and the
    // parent's own "top.txt" stays out.
    search.InitFiles("Resources", "txt");
    NameSink sink;
    EnumerateFiles(sink, search, 0);
    EXPECT_TRUE(sink.Contains("a.txt"));
    EXPECT_TRUE(sink.Contains("Resources/Sub/b.txt")) << "the walk recurses from the parent";
    EXPECT_FALSE(sink.Contains("top.txt"));

    FileSearchSpec bare;
    bare.InitFiles("Resources/", "txt");
    // Drops the folder part even for files found deeper down, so "Resources/Sub/b.txt" becomes
    // "b.txt". Two files of the same name in different folders could then not be told apart.
    bare.SetNamesOnly(true);
    bare.AddExtension("dat");
    NameSink names;
    EnumerateFiles(names, bare, 0);
    EXPECT_EQ(names.Sorted(), (std::vector<std::string>{"a.txt", "b.txt", "d.dat"}));
    EXPECT_EQ(names.sizes[0], 5u);
}

// The search from the root meets two zip files, but the one below Cache is left out.
TEST_F(DataFolder, ZipSearchesSkipCacheFoldersAndFolderSearchesFindDashFolders) {
    FileSearchSpec zips;
    zips.InitFiles("", "zip");
    NameSink sink;
    EnumerateFiles(sink, zips, 0);
    EXPECT_EQ(sink.names, (std::vector<std::string>{"Packs/y.zip"}));

    FileSearchSpec dash;
    // With true only folders starting with "-" are reported; with false, as in the last test, they
    // appear beside the ordinary ones.
    dash.InitFolders("Resources/", true);
    dash.SetMode(SearchMode::kThisFolderOnly);
    NameSink folders;
    EnumerateFiles(folders, dash, 0);
    EXPECT_EQ(folders.names, (std::vector<std::string>{"Resources/-Old"}));
}

TEST_F(DataFolder, CountsAndFillsFixedTables) {
    FileSearchSpec search;
    search.InitFiles("Resources/", "txt");
    search.SetNamesOnly(true);
    EXPECT_EQ(CountFiles(search, 0), 2u);
    // Each row is 16 bytes wide. There is room for two rows, but the capacity passed below is 1,
    // so the second match must not be stored or counted. Which file comes first depends on the
    // host, so either name passes.
    std::vector<char> names(2 * 16);
    std::vector<std::uint8_t> sizes(2 * 16);
    EXPECT_EQ(ListFilesIntoTable(search, names, sizes.data(), 16, 1, 0), 1u) << "capacity 1";
    EXPECT_TRUE(std::string_view(names.data()) == "a.txt" ||
                std::string_view(names.data()) == "b.txt");
    EXPECT_EQ(sizes[0], 5);
}

TEST(FixedNameTable, ALongNameIsAFatalDataError) {
    std::vector<char> names(8);
    FixedNameTable table(names, nullptr, 8, 1, 7);
    // Thirteen characters cannot fit in a row of 8 bytes. The call ends the process, so
    // EXPECT_EXIT runs it in a child and checks for exit code 255.
    EXPECT_EXIT(table.Add("much too long", nullptr), testing::ExitedWithCode(255), "");
}

// PlaceCacheFolder chooses the root for caches when it is called, so it has to run again after the
// permissions change. The other data keep their root throughout.
TEST_F(DataFolder, KeepsTheCachesInTheGameFolderWhenTheDataCannotBeWritten) {
    PlaceCacheFolder();
    EXPECT_STREQ(GetRootOf("Cache/x.zip"), "Data") << "writable data keeps its caches";

    SetCacheRoot(".");
    ASSERT_TRUE(fixtures::WriteGameFile("Cache/Art/Ball.Frame", "cached"));
    // Only a first part equal to "Cache" in any case and followed by either separator is
    // redirected. "Cached/" and a bare "Cache" stay below the data root.
    const std::pair<const char*, const char*> joined[] = {
        {"Cache/Art/Ball.Frame", "./Cache/Art/Ball.Frame"},
        {"cache\\Art\\x.Frame", "./cache\\Art\\x.Frame"},
        {"Cached/a.txt", "Data/Cached/a.txt"},
        {"Cache", "Data/Cache"},
        {"Resources/a.txt", "Data/Resources/a.txt"},
    };
    for (const auto& [path, expected] : joined)
        EXPECT_EQ(JoinDataRoot(path).View(), expected) << path;

    FileSearchSpec search;
    search.InitFiles("Cache/Art/", ".Frame");
    NameSink sink;
    EnumerateFiles(sink, search, 0);
    // The file was found below the cache root, yet its name carries no "./", so it can be passed
    // back to CFile_Open like any other data path.
    EXPECT_EQ(sink.Sorted(), std::vector<std::string>{"Cache/Art/Ball.Frame"});
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "Cache/New/Box.Frame", kOpenCreateWrite | kOpenCreateFolders));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(fixtures::ReadGameFile("Cache/New/Box.Frame").has_value());
    EXPECT_FALSE(fixtures::ReadGameFile("Data/Cache/New/Box.Frame").has_value());

    // Only a user whose rights count finds the data read-only; the superuser writes anyway.
    SetCacheRoot("");
    // Data/Cache already exists, so protecting only its parent would still allow writing inside
    // it.
    ASSERT_TRUE(platform::SetReadOnly(fixtures::GetGamePath("Data"), true));
    ASSERT_TRUE(platform::SetReadOnly(fixtures::GetGamePath("Data/Cache"), true));
    PlaceCacheFolder();
    EXPECT_STREQ(GetRootOf("Cache/x.zip"), platform::CanWriteIn("Data/Cache") ? "Data" : ".");
    EXPECT_STREQ(GetRootOf("Resources/a.txt"), "Data");
    (void)platform::SetReadOnly(fixtures::GetGamePath("Data/Cache"), false);
    (void)platform::SetReadOnly(fixtures::GetGamePath("Data"), false);
}

// "\" is a separator to the game but a letter to the host, so a host name can climb out.
TEST_F(DataFolder, NamesThatWouldLeadOutOfTheirFolderAreNotListed) {
    // Made past the resolver, which would read the "\" as a separator.
    const std::string resources = fixtures::GetGamePath("Data/Resources/");
    // To the host this is a single file name. Read with "\" as a separator it enters "a" and
    // climbs three levels: out of "a", out of Resources and out of Data, ending at x.txt in the
    // game folder.
    ASSERT_TRUE(std::ofstream(resources + "a\\..\\..\\..\\x.txt") << "climbs");
    ASSERT_TRUE(std::filesystem::create_directory(resources + "Up\\..\\..\\..\\Out"));
    // Capturing spans both searches, because each is expected to log the name it left out.
    testing::internal::CaptureStderr();
    FileSearchSpec files;
    files.InitFiles("Resources/", "txt");
    NameSink listedFiles;
    EnumerateFiles(listedFiles, files, 0);
    FileSearchSpec folders;
    folders.InitFolders("Resources/", false);
    folders.SetMode(SearchMode::kThisFolderOnly);
    NameSink listedFolders;
    EnumerateFiles(listedFolders, folders, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    // The ordinary neighbours are still listed: a bad name is skipped and does not end the search.
    EXPECT_EQ(listedFiles.Sorted(),
              (std::vector<std::string>{"Resources/Sub/b.txt", "Resources/a.txt"}));
    EXPECT_EQ(
        listedFolders.Sorted(),
        (std::vector<std::string>{"Resources/-Old", "Resources/Dotted.Folder", "Resources/Sub"}));
    for (const char* name : {"a\\..\\..\\..\\x.txt", "Up\\..\\..\\..\\Out"})
        EXPECT_NE(log.find("Data/Resources/: \"" + std::string(name) + "\" was left out"),
                  std::string::npos)
            << name << "\n"
            << log;
}
