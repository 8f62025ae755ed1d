/*
 * Exercises CFileBuf over real files and over memory streams, then the functions around it that
 * resolve paths, copy, save and report access. ReadDiskLines sends text through a file on disk,
 * while AttachMemory supplies a growing stream whose bytes Contents rewinds and reads back. The
 * data root, the access hook and profiling are shared by whatever runs next, so tests set the root
 * before resolving against it, and those that install the hook or start profiling undo that at
 * their end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/profiling/profile_zone.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "support/game_folder.h"
#include "support/platform/file_size_limit.h"

namespace {

// Opens without kOpenIntoMemory, so lines come from the disk reader, whose handling of line breaks
// differs from that of the memory reader. Failures are only EXPECTed, because ASSERT cannot be
// used in a function that returns a value.
std::vector<std::string> ReadDiskLines(std::string_view content) {
    EXPECT_TRUE(fixtures::WriteGameFile("lines.txt", content));
    CFileBuf file;
    EXPECT_TRUE(CFile_Open(file, "lines.txt", kOpenRead));
    std::vector<std::string> lines;
    DString line;
    while (file.ReadLine(line))
        lines.emplace_back(line.View());
    return lines;
}

// An ASSERT here leaves only this helper; the calling test carries on.
void AttachMemory(CFileBuf& file) {
    ASSERT_TRUE(file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite));
}

// Leaves the position at the end, so a caller that wants to read again has to seek first.
std::string Contents(CFileBuf& file) {
    std::string bytes(file.GetSize(), '\0');
    file.Seek(0);
    EXPECT_EQ(file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())), bytes.size());
    return bytes;
}

}  // namespace

// On disk a CR swallows the breaks that follow it, and an LF swallows a following CR, but two LFs
// still enclose an empty line. For CR LF LF this gives "a", "b", where a MemoryStream gives "a",
// "", "b".
TEST(DiskLines, EndAtAnyLineBreakForm) {
    // With the CR the first line takes 79 bytes, which puts the chunk boundary between CR and LF.
    // Another length would no longer test that split.
    const std::string longLine(78, 'x');
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\nb", {"a", "b"}},
        {"a\r\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"no break at the end", {"no break at the end"}},
        // The CR is the last byte of the first chunk; its LF lies in the next one.
        {longLine + "\r\nnext", {longLine, "next"}},
        {std::string(300, 'y') + "\nz", {std::string(300, 'y'), "z"}},
        {"", {}},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(ReadDiskLines(content), expected) << content.substr(0, 20);
}

TEST(DiskLines, Utf16FileReadsLinesOnlyFromMemory) {
    // The length of 8 is needed because the text contains zero bytes, at which std::string would
    // otherwise stop. The literal is split so that the "a" is not read as a further hex digit of
    // the FE escape.
    ASSERT_TRUE(fixtures::WriteGameFile("wide.txt", std::string("\xFF\xFE"
                                                                "a\0\r\0\n\0",
                                                                8)));
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "wide.txt", kOpenRead));
    EXPECT_TRUE(file.IsWideText());
    DString line;
    // The mark is recognised on disk too, but ReadLine refuses wide text there; the same file
    // yields its line once it is opened into memory.
    EXPECT_FALSE(file.ReadLine(line));
    ASSERT_TRUE(CFile_Open(file, "wide.txt", kOpenRead | kOpenIntoMemory));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "a");
}

// The tabs for a line are in the stream as soon as the previous break is written. After "x" two
// tabs are waiting, Unindent moves back over one, and "y" overwrites it. The last break leaves one
// tab behind, which is why the contents end in a tab.
TEST(FileBufText, IndentsLinesAndStepsBackOverTheLastTab) {
    CFileBuf file;
    AttachMemory(file);
    file.WriteLine("{");
    file.Indent();
    file.Indent();
    file.WriteLine("x");
    file.Unindent();
    file.WriteLine("y");
    EXPECT_EQ(Contents(file), "{\r\n\t\tx\r\n\ty\r\n\t");
    EXPECT_EQ(file.GetLineCount(), 3u);

    CFileBuf plain;
    AttachMemory(plain);
    plain.DisableIndenting();
    plain.Indent();
    plain.WriteLine("z");
    EXPECT_EQ(Contents(plain), "z\r\n");
}

TEST(FileBufText, WritesUtf16IntoWideFilesAndTransportFormIntoNarrowOnes) {
    const DString euro(u"\u20AC");
    CFileBuf narrow;
    AttachMemory(narrow);
    narrow.WriteEncodedLine(euro);
    EXPECT_EQ(Contents(narrow), std::string(euro.ToEncoded8Bit().View()) + "\r\n");

    ASSERT_TRUE(fixtures::WriteGameFile("w.txt", "\xFF\xFE"));
    CFileBuf wide;
    ASSERT_TRUE(CFile_Open(wide, "w.txt", kOpenWrite | kOpenRead));
    ASSERT_TRUE(wide.IsWideText());
    // The text must land behind the two mark bytes instead of over them.
    wide.Seek(2);
    wide.WriteText(euro);
    wide.WriteText("a");
    // U+20AC is stored low byte first as AC 20, and the narrow "a" is widened to 61 00, so with
    // the mark the file has 6 bytes.
    EXPECT_EQ(Contents(wide), std::string("\xFF\xFE\xAC\x20"
                                          "a\0",
                                          6));
}

TEST(FileBufScalars, AreLittleEndianAndKeepTheTargetOnAShortRead) {
    CFileBuf file;
    AttachMemory(file);
    file.WriteU32(0x01020304).WriteI64(-2).WriteFloat(1.5f).WriteBool(true).WriteDouble(0.25);
    EXPECT_EQ(Contents(file).substr(0, 4), "\x04\x03\x02\x01");
    file.Seek(0);
    std::uint32_t u = 0;
    std::int64_t i = 0;
    float f = 0;
    bool b = false;
    double d = 0;
    // Values carry no type in the stream, so reads have to repeat the order of the writes.
    file.ReadU32(u).ReadI64(i).ReadFloat(f).ReadBool(b).ReadDouble(d);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(d, 0.25);
    // All values have been consumed, so this read finds nothing and must leave 77 alone. Callers
    // can therefore preset a default.
    std::uint32_t past = 77;
    file.ReadU32(past);
    EXPECT_EQ(past, 77u);
}

TEST(FileBufCountedStrings, RefuseLengthsBeyondTheFileOrTheBuffer) {
    CFileBuf file;
    AttachMemory(file);
    file.WriteCountedString("hello");
    // A damaged record made by hand: the length says 10, but only 4 characters follow.
    file.WriteU32(10).Write("abcd", 4);

    char buffer[8] = "unset";
    file.Seek(0);
    ASSERT_TRUE(file.ReadCountedString(buffer));
    EXPECT_STREQ(buffer, "hello");

    // The first read stopped right behind "hello", so the next one meets the damaged record. A
    // refusal sets errno and must not touch the buffer.
    std::strcpy(buffer, "same");
    EXPECT_FALSE(file.ReadCountedString(buffer));
    EXPECT_EQ(errno, ERANGE);
    EXPECT_STREQ(buffer, "same");

    char small[4] = "abc";
    file.Seek(0);
    EXPECT_FALSE(file.ReadCountedString(small)) << "5 characters and a 0 do not fit in 4";
    EXPECT_STREQ(small, "abc");

    std::unique_ptr<char[]> allocated;
    file.Seek(0);
    ASSERT_TRUE(file.ReadCountedStringAlloc(allocated));
    EXPECT_STREQ(allocated.get(), "hello");
    // Unlike the fixed buffer, the pointer does not keep its old value on failure: the earlier
    // "hello" is released and null remains.
    EXPECT_FALSE(file.ReadCountedStringAlloc(allocated)) << "a length of 10 with 4 bytes left";
    EXPECT_EQ(allocated, nullptr);
}

// The arguments are target, source and count. A target above the source is refused, and equal
// positions succeed with nothing to move.
TEST(FileBufMoveBytes, MovesTowardsTheStartInChunks) {
    CFileBuf file;
    AttachMemory(file);
    std::vector<std::uint8_t> bytes(140000);
    // The product alone would repeat every 256 bytes; adding i / 251 makes each repeat differ, so
    // a block copied from the wrong offset shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    EXPECT_FALSE(file.MoveBytes(100, 50, 10)) << "moves towards the end are refused";
    EXPECT_TRUE(file.MoveBytes(5, 5, 10));
    ASSERT_TRUE(file.MoveBytes(0, 70000, 70000));
    const std::string moved = Contents(file);
    EXPECT_EQ(std::memcmp(moved.data(), bytes.data() + 70000, 70000), 0);
}

// Even an empty source reports 0 and 1, so a progress display both starts and finishes without a
// division by a zero size.
TEST(FileBufCopy, ReportsProgressAndComparesContents) {
    CFileBuf empty, target;
    AttachMemory(empty);
    AttachMemory(target);
    std::vector<float> steps;
    EXPECT_TRUE(empty.CopyTo(target, [&](float share) { steps.push_back(share); }));
    EXPECT_EQ(steps, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(empty.CompareContents(target));

    // 0x90000 bytes are one block of 0x80000 and a rest of 0x10000, so the only report strictly
    // between 0 and 1 is 8/9.
    ASSERT_TRUE(fixtures::WriteGameFile("Data/source.bin", std::string(0x90000, 's')));
    SetDataRoot("Data");
    steps.clear();
    ASSERT_TRUE(CopyDataFile("source.bin", 0, "Copies/copy.bin", kOpenCreateFolders,
                             [&](float share) { steps.push_back(share); }));
    EXPECT_EQ(steps, (std::vector<float>{0.0f, 0.0f, 0x80000 / float(0x90000), 1.0f}));
    CFileBuf a, b;
    ASSERT_TRUE(CFile_Open(a, "source.bin", kOpenRead));
    ASSERT_TRUE(CFile_Open(b, "Copies/copy.bin", kOpenRead));
    EXPECT_TRUE(a.CompareContents(b));
}

// New content takes the place of the old only after it has been written completely. A failed save,
// through WriteWholeFile or through Close, leaves the previous file readable.
TEST(WholeFileSave, ReplacesTheFileOnlyWhenEveryByteWasWritten) {
    ASSERT_TRUE(fixtures::WriteGameFile("save.dat", "old content"));
    ASSERT_TRUE(WriteWholeFile("save.dat", "new", 3));
    EXPECT_EQ(fixtures::ReadGameFile("save.dat"), "new");

    // Stands in for a full disk: the 100000 bytes below cannot fit under a limit of 4096.
    fixtures::FileSizeLimit fullDisk(4096);
    ASSERT_TRUE(fullDisk.IsSet());
    const std::string big(100000, 'b');
    EXPECT_FALSE(WriteWholeFile("save.dat", big.data(), static_cast<std::uint32_t>(big.size())));
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "save.dat", kOpenCreateWrite));
    file.Write(big.data(), static_cast<std::uint32_t>(big.size()));
    // Close is where a caller learns that an earlier write failed, so its result must be checked
    // after writing.
    EXPECT_FALSE(file.Close());
    fullDisk.Lift();
    EXPECT_EQ(fixtures::ReadGameFile("save.dat"), "new");
}

// A relative path is tried below the data root first and then as given. The same object is
// reopened repeatedly without a Close in between.
TEST(OpenFlags, FollowTheDataRootModesAndFolderCreation) {
    SetDataRoot("Data");
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Resources/x.txt", "in data"));
    ASSERT_TRUE(fixtures::WriteGameFile("Resources/y.txt", "beside data"));
    CFileBuf file;
    EXPECT_TRUE(CFile_Open(file, "Resources/x.txt", kOpenRead));
    EXPECT_TRUE(CFile_Open(file, "Resources/y.txt", kOpenRead)) << "then the path as given";
    // A leading "./" bypasses the data root, and the flags read back show this: kOpenAbsolutePath
    // was added to what the caller passed.
    EXPECT_TRUE(CFile_Open(file, "./Resources/y.txt", kOpenRead));
    EXPECT_EQ(file.GetOpenFlags(), kOpenRead | kOpenAbsolutePath);
    EXPECT_FALSE(CFile_Open(file, "", kOpenRead));

    EXPECT_FALSE(CFile_Open(file, "Cache/a/b/c.frm", kOpenCreateWrite)) << "no folder";
    ASSERT_TRUE(CFile_Open(file, "Cache/a/b/c.frm", kOpenCreateWrite | kOpenCreateFolders));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(DataFileExists("Cache/a/b/c.frm", 0));
    EXPECT_FALSE(CFile_Open(file, "missing.txt", kOpenWrite)) << "update needs a file";

    ASSERT_TRUE(CFile_Open(file, "Resources/x.txt", kOpenWrite | kOpenAppend));
    file.WriteText("!");
    EXPECT_TRUE(file.Close());
    // Plain kOpenWrite starts at the front and does not truncate. After the append the file holds
    // "in data!", and two bytes written over its start give "IN data!".
    ASSERT_TRUE(CFile_Open(file, "Resources/x.txt", kOpenWrite));
    file.WriteText("IN");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fixtures::ReadGameFile("Data/Resources/x.txt"), "IN data!");
    EXPECT_TRUE(DeleteDataFile("Resources/x.txt", 0));
    EXPECT_FALSE(DataFileExists("Resources/x.txt", 0));
}

// The refused open must leave the attribute in place, which the writability check right after it
// confirms.
TEST(OpenFlags, ClearReadOnlyOnlyWhenAsked) {
    SetDataRoot("Data");
    ASSERT_TRUE(fixtures::WriteGameFile("Data/locked.txt", "locked"));
    ASSERT_TRUE(platform::SetReadOnly(fixtures::GetGamePath("Data/locked.txt"), true));
    CFileBuf file;
    EXPECT_FALSE(CFile_Open(file, "locked.txt", kOpenCreateWrite));
    EXPECT_FALSE(IsDataPathWritable("locked.txt", 0));
    ASSERT_TRUE(CFile_Open(file, "locked.txt", kOpenCreateWrite | kOpenClearReadOnly));
    file.WriteText("open");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fixtures::ReadGameFile("Data/locked.txt"), "open");
}

// No archive is created here for the part before the semicolon, so the whole text serves as an
// ordinary file name.
TEST(OpenFlags, ASemicolonNamesAnArchiveEntryOnlyWhenTheArchiveExists) {
    SetDataRoot("Data");
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "Notes;draft.txt", kOpenCreateWrite | kOpenCreateFolders));
    file.WriteText("plain");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(fixtures::ReadGameFile("Data/Notes;draft.txt"), "plain");
}

TEST(FileStream, WrapsAHandleThatStaysItsOwners) {
    ASSERT_TRUE(fixtures::WriteGameFile("handle.txt", "abc"));
    platform::FileHandle handle;
    ASSERT_TRUE(handle.Open(fixtures::GetGamePath("handle.txt"), platform::FileMode::Update));
    {
        // The inner scope destroys the buffer and its wrapping stream while the handle lives on,
        // which shows that wrapping does not take ownership.
        CFileBuf file;
        ASSERT_TRUE(file.AttachStream(FileStream::WrapHandle(handle), kOpenRead));
        EXPECT_EQ(file.GetSize(), 3u);
    }
    EXPECT_TRUE(handle.IsOpen());

    FileStream owner;
    ASSERT_TRUE(owner.Open(fixtures::GetGamePath("handle.txt"), kOpenRead | kOpenPathAsGiven));
    // Releasing does transfer ownership: the stream ends up closed and the returned handle stays
    // open. A stream that never opened anything gives a closed handle.
    platform::FileHandle released = owner.ReleaseHandle();
    EXPECT_TRUE(released.IsOpen());
    EXPECT_FALSE(owner.IsOpen());
    EXPECT_FALSE(FileStream().ReleaseHandle().IsOpen());
}

// Numbers 00 and 01 are taken, so the search for a free name stops at 02. The variant that takes
// parts returns only the stem, without folder or extension.
TEST(DataPaths, FindFreeNamesAndMakeFolders) {
    SetDataRoot("Data");
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Shots/Shot 00.tga", "x"));
    ASSERT_TRUE(fixtures::WriteGameFile("Data/Shots/Shot 01.tga", "x"));
    DString name;
    MakeUniqueDataFileName(name, "Shots/Shot %02d.tga", 0);
    EXPECT_EQ(name, "Shots/Shot 02.tga");
    MakeUniqueDataFileNameParts(name, "Shots", "Shot %02d", ".tga", 0);
    EXPECT_EQ(name, "Shot 02");

    EXPECT_TRUE(DataFolderExists("Shots/", 0));
    EXPECT_FALSE(DataFolderExists("Levels", 0));
    EXPECT_TRUE(EnsureDataFolderExists("Levels/Mine/", 0));
    EXPECT_TRUE(DataFolderExists("Levels/Mine", 0));
    EXPECT_TRUE(EnsureDataFolderExists("Levels/Mine", 0)) << "an existing folder is fine";
}

namespace {
// The hook is a plain function without a context argument, so its results need a place outside the
// test.
std::vector<std::string> s_Accessed;
void RecordAccess(std::string_view path, OpenFlags) {
    s_Accessed.emplace_back(path);
}
}  // namespace

// The test creates none of these files and ignores the results, since the hook sees the attempt to
// open. Suspensions are counted: after two suspends and one resume "three.txt" still goes
// unrecorded.
TEST(FileAccessHook, SeesEveryOpenUnlessSuspended) {
    SetFileAccessHook(RecordAccess);
    CFileBuf file;
    (void)CFile_Open(file, "one.txt", kOpenRead);
    SuspendFileAccessHook("loading");
    SuspendFileAccessHook("nested");
    (void)CFile_Open(file, "two.txt", kOpenRead);
    ResumeFileAccessHook();
    (void)CFile_Open(file, "three.txt", kOpenRead);
    ResumeFileAccessHook();
    (void)CFile_Open(file, "four.txt", kOpenRead);
    SetFileAccessHook(nullptr);
    EXPECT_EQ(s_Accessed, (std::vector<std::string>{"one.txt", "four.txt"}));
}

// The profile tells opening, block reads, line reads and whole-file loads apart: one of each
// enters only its own zone.
TEST(FileProfiling, OpeningAndEachKindOfReadHaveTheirOwnZones) {
    ASSERT_TRUE(fixtures::WriteGameFile("profiled.txt", "first\r\nsecond\r\n"));
    const auto entries = [](const char* name) {
        for (const ProfileZone* zone : GetProfileZones()) {
            if (std::string_view(zone->GetName()) == name)
                return zone->GetEntriesThisFrame();
        }
        ADD_FAILURE() << "no zone " << name;
        return 0u;
    };
    // The request takes effect at the end of a frame, hence the EndFrame before the check. Entry
    // counts are per frame, so no further EndFrame may come before they are read.
    RequestProfiling(true);
    EndFrame();
    ASSERT_TRUE(IsProfiling());
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "profiled.txt", kOpenRead));
    DString line;
    EXPECT_TRUE(file.ReadLine(line));
    char bytes[4];
    EXPECT_EQ(file.Read(bytes, sizeof bytes), sizeof bytes);
    EXPECT_NE(LoadFileToMemoryStream("profiled.txt", kOpenRead), nullptr);
    // One entry is the direct open, the other the open inside LoadFileToMemoryStream.
    EXPECT_EQ(entries("CFile_Open"), 2u);
    EXPECT_EQ(entries("ReadLine"), 1u);
    EXPECT_EQ(entries("FileContentsLoading"), 1u);
    // Each opening reads the byte-order mark; then the test's block read and the whole-file load.
    EXPECT_EQ(entries("File_Read"), 4u);
    RequestProfiling(false);
    EndFrame();
}
