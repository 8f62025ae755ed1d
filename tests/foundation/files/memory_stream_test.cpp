/*
 * Tests MemoryStream by itself, as the storage behind a CFileBuf, and through the special names
 * that let CFile_Open find a live stream. A stream is filled, rewound and then handed over, either
 * directly with AttachStream or by a name from MakeMemoryFileName. Once a CFileBuf has opened it,
 * that buffer owns the stream, and closing the buffer invalidates the name.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"

namespace {

std::vector<std::string> ReadLines(CFileBuf& file) {
    std::vector<std::string> lines;
    DString line;
    while (file.ReadLine(line))
        lines.emplace_back(line.View());
    return lines;
}

// Writing leaves the position behind the text, so without the Seek the first ReadLine would find
// nothing.
CFileBuf& OpenOverText(CFileBuf& file, std::string_view text) {
    auto stream = std::make_unique<MemoryStream>();
    stream->Write(text.data(), static_cast<std::uint32_t>(text.size()));
    stream->Seek(0);
    EXPECT_TRUE(file.AttachStream(std::move(stream), kOpenRead));
    return file;
}

}  // namespace

TEST(MemoryStream, GrowsToTheFurthestWriteAndKeepsItsBytes) {
    MemoryStream stream;
    // Seeking past the end is allowed, and the next write extends the stream: 10 skipped bytes and
    // 5 written ones give a size of 15.
    stream.Seek(10);
    EXPECT_EQ(stream.Write("abcde", 5), 5u);
    EXPECT_EQ(stream.GetSize(), 15u);
    EXPECT_EQ(stream.GetCapacity(), 15u);

    stream.Seek(0);
    stream.Write("0123456789", 10);
    // A write at the very end forces the buffer to grow to 16 bytes, and the 15 earlier ones must
    // survive that.
    stream.Seek(15);
    stream.Write("!", 1);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(stream.GetData()), 16),
              "0123456789abcde!");
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0u) << "reads at the end give nothing";
    stream.Seek(0);
    EXPECT_EQ(stream.Read(nullptr, 0), 0u) << "an empty read needs no buffer";
    EXPECT_EQ(stream.Tell(), 0u);

    stream.Seek(12);
    // Gives a pointer into the stream's own storage and advances from 12 to 16, with no copy made.
    // The refused request after it leaves the position at 16.
    EXPECT_EQ(stream.MapBytes(4), stream.GetData() + 12);
    EXPECT_EQ(stream.MapBytes(1), nullptr) << "past the end";
    EXPECT_EQ(stream.Tell(), 16u);
}

TEST(MemoryStream, CutsAWritePastTheEndOfABorrowedBuffer) {
    std::uint8_t borrowed[4] = {1, 2, 3, 4};
    MemoryStream stream(borrowed, sizeof borrowed, false);
    stream.Seek(2);
    // Only two bytes remain from offset 2, so "x" and "y" are stored and "z" is dropped. A
    // borrowed buffer is never enlarged.
    EXPECT_EQ(stream.Write("xyz", 3), 2u);
    EXPECT_EQ(stream.GetCapacity(), 4u);
    EXPECT_EQ(borrowed[3], 'y');
    EXPECT_FALSE(stream.Close()) << "a cut write is reported when the stream closes";
}

// Each LF ends a line here, so CR LF LF gives an empty line that the disk reader would swallow. A
// break at the very end adds no empty line.
TEST(MemoryStream, ReadsLinesWithEitherLineEnd) {
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"last line\r\n", {"last line"}},
    };
    for (const auto& [text, expected] : cases) {
        CFileBuf file;
        EXPECT_EQ(ReadLines(OpenOverText(file, text)), expected) << text;
        EXPECT_EQ(file.GetLineCount(), expected.size());
    }
}

TEST(MemoryStream, ReadsUtf16LinesWhenOpenedIntoMemory) {
    // FF FE, then "a", CR, LF, then U+20AC.
    const std::uint8_t bytes[] = {0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0xAC, 0x20};
    // No smart pointer is needed, because the CFileBuf that opens the stream by name takes it
    // over.
    auto* stream = new MemoryStream;
    stream->Write(bytes, sizeof bytes);
    stream->Seek(0);
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, MakeMemoryFileName(stream, "wide.txt").View(), kOpenRead));
    EXPECT_TRUE(file.IsWideText());
    DString line;
    ASSERT_TRUE(file.ReadLine(line));
    // Width is decided line by line: the same file gives a narrow "a" and then a wide line, since
    // U+20AC does not fit in 8 bits.
    EXPECT_FALSE(line.IsWide()) << "a line that fits in 8 bits is narrowed";
    EXPECT_EQ(line, "a");
    ASSERT_TRUE(file.ReadLine(line));
    ASSERT_TRUE(line.IsWide());
    EXPECT_EQ(line.GetAt(0), u'\u20AC');
    EXPECT_FALSE(file.ReadLine(line));
}

TEST(MemoryFileName, NamesALiveStreamByHandle) {
    auto* stream = new MemoryStream;
    stream->Write("hello", 5);
    const DString name = MakeMemoryFileName(stream, "Sounds/Hello.wav");
    EXPECT_TRUE(name.View().starts_with("~CFileBuf 0x"));
    EXPECT_TRUE(name.View().ends_with("/Sounds/Hello.wav"));
    // The prefix has 12 characters, the handle 8 digits and the slash with the given name 17,
    // which makes 37.
    EXPECT_EQ(name.GetLength(), static_cast<int>(std::strlen("~CFileBuf 0x") + 8 + 17));
    EXPECT_EQ(ParseMemoryFileName(name.View()), stream);

    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, name.View(), kOpenRead));
    char text[6] = {};
    file.Seek(0);
    EXPECT_EQ(file.Read(text, 5), 5u);
    EXPECT_STREQ(text, "hello");
    CFileBuf second;
    // Parsing the name only looks the stream up, but opening claims it, so a second open must
    // fail.
    EXPECT_FALSE(CFile_Open(second, name.View(), kOpenRead)) << "one file owns the stream";
    file.Close();
    EXPECT_EQ(ParseMemoryFileName(name.View()), nullptr);
}

TEST(MemoryFileName, RefusesNamesThatNameNoStream) {
    // In turn: too few digits, digits that are not hexadecimal, a handle without a stream, and a
    // prefix in the wrong case.
    const char* cases[] = {"~CFileBuf 0x1234", "~CFileBuf 0xZZ000000/x", "~CFileBuf 0xFFFFFFFF/x",
                           "~cfilebuf 0x01000000/x"};
    // A live stream is registered during the checks, so the names are not refused merely because
    // there is nothing to find.
    auto* stream = new MemoryStream;
    (void)MakeMemoryFileName(stream, "x");
    for (const char* name : cases)
        EXPECT_EQ(ParseMemoryFileName(name), nullptr) << name;
    // No CFileBuf ever took this stream over, so it has to be deleted by its name.
    DeleteMemoryFile(MakeMemoryFileName(stream, "x").View());
    EXPECT_EQ(ParseMemoryFileName(MakeMemoryFileName(nullptr, "x").View()), nullptr);
}
