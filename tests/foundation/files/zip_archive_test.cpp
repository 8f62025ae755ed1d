/*
 * Builds small uncompressed archives in the game folder and reads, rewrites, extends and searches
 * them, either mounted through OpenDataArchives or opened directly as a ZipArchive. Mounted
 * entries are reached through the same CFile_Open calls as loose files, so the tests also settle
 * which of the two wins. Results are checked byte by byte or with unzip, a reader independent of
 * the code under test. The set of mounted archives is shared by the process, so each test that
 * opens it must also close it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/files/archive_tree.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/files/zip_archive.h"
#include "support/foundation/fatal_report_capture.h"
#include "support/foundation/zip_tool.h"
#include "support/game_folder.h"
#include "support/stored_zip.h"

namespace {

// Returns the whole content, from an archive or the disk as the flags allow. A failed open gives a
// marker that no test stores as content, so it shows up as an ordinary mismatch.
std::string ReadAll(std::string_view path, OpenFlags flags = kOpenRead) {
    CFileBuf file;
    if (!CFile_Open(file, path, flags))
        return "<missing>";
    std::string bytes(file.GetSize(), '\0');
    file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// The result is that of Close, so a failure while the file is being finished counts as well. Extra
// flags are added to those for creating and writing.
bool Rewrite(std::string_view path, std::string_view content, OpenFlags more = 0) {
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenCreateWrite | more))
        return false;
    file.Write(content.data(), static_cast<std::uint32_t>(content.size()));
    return file.Close();
}

// The end record of a zip without a comment is its last 22 bytes and begins with the signature.
// The copy by memcpy avoids reading an unaligned integer.
std::uint32_t EndSignatureOf(std::string_view archive) {
    const std::string bytes = *fixtures::ReadGameFile(archive);
    std::uint32_t signature = 0;
    std::memcpy(&signature, bytes.data() + bytes.size() - 22, 4);
    return signature;
}

// Changes just the four signature bytes and leaves the rest of the archive alone. The assertion
// inside returns from this helper only; the calling test carries on.
void PatchEndSignature(std::string_view archive, std::uint32_t signature) {
    std::string bytes = *fixtures::ReadGameFile(archive);
    std::memcpy(bytes.data() + bytes.size() - 22, &signature, 4);
    ASSERT_TRUE(fixtures::WriteGameFile(archive, bytes));
}

// Gives each test a mounted Data/Foo.zip with three entries. The archive has to exist before
// OpenDataArchives runs, and it is closed again even when SetUp stopped at an assertion.
class FolderZip : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::MakeStoredZip("Data/Foo.zip", "src",
                                            {{"Images/a.tga", "first entry"},
                                             {"Images/b.tga", "second entry, longer"},
                                             {"c.txt", "third"}}));
        // Takes in the zips of the data folder; the last argument, on for the .RED test below, is
        // off.
        OpenDataArchives("Data", 0, true, false);
        ASSERT_TRUE(AreArchivesOn());
    }
    void TearDown() override { CloseAllArchives(); }
};

}  // namespace

// The archive's base name acts as a folder, so Images/a.tga is found as Foo/Images/a.tga and not
// without the prefix. Letter case and the kind of separator make no difference to the lookup.
TEST_F(FolderZip, MountsUnderTheFolderNamedAfterIt) {
    EXPECT_EQ(ReadAll("Foo/Images/a.tga"), "first entry");
    EXPECT_EQ(ReadAll("Foo/Images/A.TGA"), "first entry");
    EXPECT_EQ(ReadAll("foo\\images\\b.tga"), "second entry, longer");
    EXPECT_EQ(ReadAll("Images/a.tga"), "<missing>");
    EXPECT_TRUE(FileExistsInArchives("Foo/c.txt", 0));
    EXPECT_TRUE(DataFileExists("Foo/c.txt", 0));
    EXPECT_FALSE(FileExistsInArchives("Foo/d.txt", 0));
    // A path taken as given is not looked up in the archives, and no such file lies on the disk.
    EXPECT_EQ(ReadAll("Foo/c.txt", kOpenRead | kOpenPathAsGiven), "<missing>");

    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "Foo/Images/b.tga", kOpenRead | kOpenPrivateArchiveHandle));
    // Positions count from the start of the entry: offset 7 of "second entry, longer" is the "e"
    // of "entry".
    EXPECT_TRUE(file.Seek(7));
    // The fifth byte stays zero and ends the string for the comparison below.
    char word[5] = {};
    EXPECT_EQ(file.Read(word, 4), 4u);
    EXPECT_STREQ(word, "entr");
    // The entry holds 20 bytes. The archive file itself goes on well beyond that point, so the
    // limit has to be the entry's size and not the file's.
    EXPECT_FALSE(file.Seek(100));
    EXPECT_GT(GetDataFileTime("Foo/c.txt", 0, 4), 0u);
    // An entry resolves to the archive that holds it, and a name found nowhere to the loose path
    // it would have on the disk.
    EXPECT_EQ(ResolveDataPath("Foo/c.txt", 0), "Data/Foo.zip");
    EXPECT_EQ(ResolveDataPath("Foo/d.txt", 0), "Data/Foo/d.txt");
    EXPECT_TRUE(IsDataPathWritable("Foo/c.txt", 0));
    EXPECT_TRUE(IsNewer("Foo/c.txt", 0, "missing.frm", 0)) << "the archive's own time counts";
    // An entry carries the time of its archive, so both sides are the same time and neither is
    // newer.
    EXPECT_FALSE(IsNewer("Foo/c.txt", 0, "Foo.zip", 0));
}

TEST_F(FolderZip, RewritesAnEntryAtTheEndSoThatUnzipAcceptsTheArchive) {
    const std::string before = *fixtures::ReadGameFile("Data/Foo.zip");
    // 33 bytes replace 11, so writing in place would run over b.tga. The two reads of the other
    // entries show that their offsets still fit after the move.
    ASSERT_TRUE(Rewrite("Foo/Images/a.tga", "rewritten, and longer than before"));
    EXPECT_EQ(ReadAll("Foo/Images/a.tga"), "rewritten, and longer than before");
    EXPECT_EQ(ReadAll("Foo/Images/b.tga"), "second entry, longer");
    EXPECT_EQ(ReadAll("Foo/c.txt"), "third");

    // A wrong CRC or offset could go unnoticed when the same code writes and reads it, so unzip
    // checks the result too.
    EXPECT_TRUE(fixtures::UnzipTestPasses("Data/Foo.zip"));
    EXPECT_EQ(fixtures::UnzipEntry("Data/Foo.zip", "Images/a.tga"),
              "rewritten, and longer than before");
    EXPECT_EQ(fixtures::UnzipEntry("Data/Foo.zip", "c.txt"), "third");
    EXPECT_EQ(EndSignatureOf("Data/Foo.zip"), kZipEndSignature);

    // Now 5 bytes replace 33, in an entry that already lies last. Nothing of the longer content
    // may remain in the way of the directory.
    ASSERT_TRUE(Rewrite("Foo/Images/a.tga", "short"));
    EXPECT_TRUE(fixtures::UnzipTestPasses("Data/Foo.zip"));
    EXPECT_EQ(fixtures::UnzipEntry("Data/Foo.zip", "Images/a.tga"), "short");
}

TEST_F(FolderZip, AppendsANewEntryWithItsCrc) {
    CFileBuf file;
    // The semicolon separates the archive's path from the name of the entry inside it.
    ASSERT_TRUE(
        CFile_Open(file, fixtures::GetGamePath("Data/Foo.zip;Added/new.txt"), kOpenCreateWrite));
    file.WriteText("appended");
    EXPECT_TRUE(file.Close());
    // Adding an entry writes the variant end signature, whereas a rewrite leaves the signature as
    // it found it.
    EXPECT_EQ(EndSignatureOf("Data/Foo.zip"), kZipEndSignatureVariant);

    // The usual signature is put back first so that unzip can find the end record and check the
    // entry's CRC.
    PatchEndSignature("Data/Foo.zip", kZipEndSignature);
    EXPECT_TRUE(fixtures::UnzipTestPasses("Data/Foo.zip"));
    EXPECT_EQ(fixtures::UnzipEntry("Data/Foo.zip", "Added/new.txt"), "appended");
    EXPECT_EQ(fixtures::UnzipEntry("Data/Foo.zip", "Images/b.tga"), "second entry, longer");
}

TEST(ZipArchive, KeepsTheVariantSignatureThroughARewrite) {
    ASSERT_TRUE(fixtures::MakeStoredZip("Data/Var.zip", "src", {{"x.txt", "x"}, {"y.txt", "y"}}));
    // Patched before the archives are opened, so that the variant is what the mount reads and the
    // rewrite has to keep.
    PatchEndSignature("Data/Var.zip", kZipEndSignatureVariant);
    OpenDataArchives("Data", 0, true, false);
    EXPECT_EQ(ReadAll("Var/y.txt"), "y");
    ASSERT_TRUE(Rewrite("Var/x.txt", "xx"));
    EXPECT_EQ(EndSignatureOf("Data/Var.zip"), kZipEndSignatureVariant);
    EXPECT_EQ(ReadAll("Var/x.txt"), "xx");
    CloseAllArchives();
}

// The rewritten entry goes to the end and the others close the gap, so the order one, two, three
// becomes two, three, one. Entries are opened with the mount prefix "Three/", while StoredName
// gives the name without it.
TEST(ZipArchive, RewritingTheFirstOfThreeMovesTheOthersDown) {
    ASSERT_TRUE(fixtures::MakeStoredZip(
        "Three.zip", "src", {{"one.txt", "1111"}, {"two.txt", "22"}, {"three.txt", "3"}}));
    ZipArchive archive;
    ASSERT_TRUE(
        archive.Init(fixtures::GetGamePath("Three.zip"), true, "Three/", true, kOpenPathAsGiven));
    {
        // The inner block ends the file, and with it its use of the entry's stream, before the
        // archive is examined.
        CFileBuf file;
        ASSERT_TRUE(file.AttachStream(archive.OpenEntry("Three/one.txt", kOpenCreateWrite),
                                      kOpenCreateWrite));
        file.WriteText("one again");
        EXPECT_TRUE(file.Close());
    }
    ASSERT_EQ(archive.GetEntryCount(), 3u);
    EXPECT_EQ(archive.GetEntry(0).StoredName(), "two.txt");
    EXPECT_EQ(archive.GetEntry(1).StoredName(), "three.txt");
    EXPECT_EQ(archive.GetEntry(2).StoredName(), "one.txt");

    const std::string bytes = *fixtures::ReadGameFile("Three.zip");
    std::uint32_t directorySize = 0, directoryOffset = 0;
    // In the 22-byte end record the directory's size is at byte 12 and its offset at byte 16,
    // which is 10 and 6 bytes before the end of the file.
    std::memcpy(&directorySize, bytes.data() + bytes.size() - 10, 4);
    std::memcpy(&directoryOffset, bytes.data() + bytes.size() - 6, 4);
    // The sum only matches when the directory directly precedes the end record and no old bytes
    // trail behind it.
    EXPECT_EQ(directoryOffset + directorySize + 22, bytes.size()) << "nothing after the end";
    EXPECT_TRUE(fixtures::UnzipTestPasses("Three.zip"));
    EXPECT_EQ(fixtures::UnzipEntry("Three.zip", "one.txt"), "one again");
}

TEST(ZipArchive, RefusesDamagedArchivesAndRewritesOfReadOnlyOnes) {
    ASSERT_TRUE(fixtures::MakeStoredZip("Good.zip", "src", {{"a.txt", "a"}}));
    const std::string good = *fixtures::ReadGameFile("Good.zip");
    std::string badOffset = good;
    // Changes the lowest byte of the directory offset, which is stored little-endian; in an
    // archive this small that is enough to point past the end.
    badOffset[good.size() - 6] = '\x7F';
    // The first case shows that the end record must be the very last 22 bytes, so an archive with
    // a trailing comment is refused. The last case is shorter than the record itself.
    const std::pair<const char*, std::string> cases[] = {
        {"comment after the end record", good + "comment"},
        {"directory offset beyond the file", badOffset},
        {"too short", good.substr(0, 10)},
    };
    for (const auto& [what, bytes] : cases) {
        ASSERT_TRUE(fixtures::WriteGameFile("Bad.zip", bytes));
        ZipArchive archive;
        EXPECT_FALSE(
            archive.Init(fixtures::GetGamePath("Bad.zip"), false, "/", false, kOpenPathAsGiven))
            << what;
    }

    ZipArchive readOnly;
    ASSERT_TRUE(
        readOnly.Init(fixtures::GetGamePath("Good.zip"), false, "/", false, kOpenPathAsGiven));
    // A read-only archive answers a request to write with null, just as it does for an entry it
    // lacks, and goes on serving reads.
    EXPECT_EQ(readOnly.OpenEntry("a.txt", kOpenCreateWrite), nullptr);
    EXPECT_NE(readOnly.OpenEntry("a.txt", kOpenRead), nullptr);
    EXPECT_EQ(readOnly.OpenEntry("b.txt", kOpenRead), nullptr);
}

TEST(ZipArchive, ACompressedEntryIsReportedAndTheArchiveRefused) {
    ASSERT_TRUE(fixtures::MakeStoredZip("Packed.zip", "src", {{"a.txt", "a"}}));
    std::string bytes = *fixtures::ReadGameFile("Packed.zip");
    constexpr char kDeflated = 8;
    // Byte 10 of a central directory header holds the compression method, and 8 means deflate. The
    // local header and the data stay as stored, so it is the directory that Init judges by.
    bytes[bytes.find("PK\x01\x02") + 10] = kDeflated;
    ASSERT_TRUE(fixtures::WriteGameFile("Packed.zip", bytes));
    // Has to exist before Init: while it lives, fatal reports are collected and the test can go on
    // after them.
    fixtures::FatalReportCapture capture;
    ZipArchive archive;
    EXPECT_FALSE(
        archive.Init(fixtures::GetGamePath("Packed.zip"), false, "/", false, kOpenPathAsGiven));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].title, "Compressed Zip File Found");
}

// These archives mount at the root, so their entries need no folder prefix. B.RED takes precedence
// for same.txt, but a name it lacks is still looked for in A.RED.
TEST(RootArchives, TheLaterRedFileWinsAndEveryArchiveIsAsked) {
    ASSERT_TRUE(
        fixtures::MakeStoredZip("A.RED", "a", {{"same.txt", "from A"}, {"onlyA.txt", "A"}}));
    ASSERT_TRUE(fixtures::MakeStoredZip("B.RED", "b", {{"same.txt", "from B"}}));
    OpenDataArchives("Data", 0, false, true);
    ASSERT_TRUE(AreArchivesOn());
    EXPECT_STREQ(GetDataRoot(), "Data");
    EXPECT_EQ(ReadAll("same.txt"), "from B");
    EXPECT_TRUE(FileExistsInArchives("onlyA.txt", 0));
    EXPECT_EQ(ReadAll("onlyA.txt"), "A");
    CloseAllArchives();
    EXPECT_FALSE(AreArchivesOn());
}

TEST_F(FolderZip, ListedEntriesWinOverTheDiskAndUnlistedOnesLose) {
    FileCounter counter;
    FileSearchSpec search;
    search.InitFiles("Foo/Images/", "tga");
    EXPECT_EQ(EnumerateFiles(counter, search, 0), 2u);

    // Keeps the names in the order they arrive, so that the order of the listing can be compared
    // as well.
    class Names : public FileListSink {
    public:
        std::vector<std::string> names;
        std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(names.size()); }
        void Add(std::string_view name, const FileInfo*) override { names.emplace_back(name); }
        bool Contains(std::string_view name) const override {
            return std::find(names.begin(), names.end(), name) != names.end();
        }
    } listed;
    EnumerateFiles(listed, search, 0);
    EXPECT_EQ(listed.names, (std::vector<std::string>{"Foo/Images/a.tga", "Foo/Images/b.tga"}));

    // The loose files appear only after the listing. The search covered the tga files of
    // Foo/Images, so a.tga stays with the archive, while c.txt, which no search returned, now
    // comes from the disk.
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Foo/Images/a.tga", "disk a"));
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Foo/c.txt", "disk c"));
    EXPECT_EQ(ReadAll("Foo/Images/a.tga"), "first entry") << "listed from the archive";
    EXPECT_EQ(ReadAll("Foo/c.txt"), "disk c") << "never listed";
}

// A name that climbs out of the archive's folder never becomes an entry: the log names the archive
// and the entry, the other entries read as before, and the archive is no longer rewritten, so
// that its bytes stay as they were.
TEST(ZipArchive, LeavesOutEntriesWhoseNamesLeadOutOfItsFolder) {
    // The name with the NUL needs its explicit length of 21, since a string made from the literal
    // alone would stop after the 12 characters of "Images/c.tga" and be a harmless name.
    const std::string bytes = fixtures::MakeStoredZipBytes({
        {"Images/../../../../elsewhere/x.tga", "climbs"},
        {"Images/a.tga", "kept"},
        {"..\\x.txt", "climbs with the other separator"},
        {"/tmp/x.txt", "rooted"},
        {"C:x.txt", "a drive"},
        {"./x.txt", "as given"},
        {std::string("Images/c.tga\0/../../x", 21), "cut short by the host"},
        {"Images/b.tga", "kept too"},
    });
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Foo.zip", bytes));
    // Started before the mount, because the messages about left-out entries are written while the
    // archive is opened.
    testing::internal::CaptureStderr();
    OpenDataArchives("Data", 0, true, false);
    FileSearchSpec search;
    search.InitFiles("Foo/", "");
    // Recursion lets a search from Foo/ reach the entries in Images/.
    search.SetMode(SearchMode::kRecursiveAll);
    class Names : public FileListSink {
    public:
        std::vector<std::string> names;
        std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(names.size()); }
        void Add(std::string_view name, const FileInfo*) override { names.emplace_back(name); }
        bool Contains(std::string_view) const override { return false; }
    } listed;
    EnumerateFiles(listed, search, 0);
    EXPECT_EQ(listed.names, (std::vector<std::string>{"Foo/Images/a.tga", "Foo/Images/b.tga"}));
    EXPECT_EQ(ReadAll("Foo/Images/b.tga"), "kept too");
    EXPECT_FALSE(FileExistsInArchives("Foo/..\\x.txt", 0));
    EXPECT_FALSE(FileExistsInArchives("Foo/C:x.txt", 0));
    const std::string log = testing::internal::GetCapturedStderr();
    // Each refused name must appear in the log in full; the NUL is shown there as a question mark.
    for (const char* entry : {"Images/../../../../elsewhere/x.tga", "..\\x.txt", "/tmp/x.txt",
                              "C:x.txt", "./x.txt", "Images/c.tga?/../../x"})
        EXPECT_NE(log.find("Foo.zip: the entry \"" + std::string(entry) + "\" was left out"),
                  std::string::npos)
            << entry << "\n"
            << log;

    // The write succeeds but lands in a loose file below Data/Foo, whose folders may first have to
    // be created, hence the extra flag.
    EXPECT_TRUE(Rewrite("Foo/Images/a.tga", "new", kOpenCreateFolders));
    CloseAllArchives();
    // Compared after closing, so a change made as late as the close would be caught too.
    EXPECT_EQ(*fixtures::ReadGameFile("Data/Foo.zip"), bytes);
    EXPECT_EQ(*fixtures::ReadGameFile("Data/Foo/Images/a.tga"), "new") << "written beside it";
}
