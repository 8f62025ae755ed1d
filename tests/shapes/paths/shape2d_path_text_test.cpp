/*
 * Checks that a path survives being written as text and read back, and that a container carries
 * its path through text and binary object records. Two helpers turn a path into text and text into
 * a path, so a case can compare strings, commands or points. The container test depends on its
 * order: build the class records, write, rewind, read, then compare with the original path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "objects/files/object_binary_form.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_container.h"
#include "shapes/paths/shape2d_path.h"

namespace {

std::string TextOf(const Shape2DPath& path) {
    DString text;
    path.FormatText(text);
    return text.CStr();
}

// The earlier MoveTo gives the count checks their force: text such as ":X" must yield 0 commands,
// which fails if ReadText appends to the old path.
Shape2DPath Read(const char* text) {
    Shape2DPath path;
    path.MoveTo(99, 99);  // reading replaces whatever was there
    path.ReadText(text);
    return path;
}

}  // namespace

TEST(Shape2DPathText, RoundTripsCurvesInTheirLetters) {
    const char* line = "[ ] :M 50, -50 :C 0, 0, 50, 50 :L 50, -50";
    const Shape2DPath path = Read(line);
    ASSERT_EQ(path.GetCommandCount(), 3u);
    // The letter C stands for a quadratic curve and Q for a cubic one. Points are numbered apart
    // from commands: point 0 is the move, 1 the curve's control point and 2 its end.
    EXPECT_EQ(path.GetCommand(1), Shape2DCommand::Quadratic);
    EXPECT_EQ(path.GetPoint(1), (FloatPoint{0, 0}));
    EXPECT_EQ(TextOf(path), line);

    Shape2DPath cubic;
    cubic.MoveTo(0.5f, 1e7f);
    cubic.CubicCurveTo(-0.25f, 123456789.0f, 1.0f / 3, 0, 2, 3);
    // Numbers keep six significant digits, so 123456789 becomes 1.23457e+08 and 1/3 becomes
    // 0.333333. Text like this cannot restore the exact floats.
    EXPECT_EQ(TextOf(cubic), "[ ] :M 0.5, 1e+07 :Q -0.25, 1.23457e+08, 0.333333, 0, 2, 3");
    EXPECT_EQ(Read(TextOf(cubic).c_str()).GetCommand(1), Shape2DCommand::Cubic);
}

TEST(Shape2DPathText, KeepsTheFillRuleWord) {
    // The rule is even-odd when the bracket contains EVEN_ODD, even inside a longer word; a blank
    // or absent bracket means non-zero.
    const struct {
        const char* text;
        Shape2DFillRule rule;
    } cases[] = {{"[EVEN_ODD] :M 1, 2", Shape2DFillRule::EvenOdd},
                 {"[ ] :M 1, 2", Shape2DFillRule::NonZero},
                 {":M 1, 2", Shape2DFillRule::NonZero},
                 {"[  MY_EVEN_ODD_RULE ]", Shape2DFillRule::EvenOdd}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).GetFillRule(), c.rule) << c.text;

    Shape2DPath evenOdd(Shape2DFillRule::EvenOdd);
    EXPECT_EQ(TextOf(evenOdd), "[EVEN_ODD]");
    EXPECT_EQ(TextOf(Shape2DPath()), "[ ]");
}

TEST(Shape2DPathText, SkipsTokensThatDoNotScan) {
    const Shape2DPath path = Read(" :M 1.5, 2 :Z 3, 4 :L 5, 6");
    ASSERT_EQ(path.GetCommandCount(), 2u);
    EXPECT_EQ(path.GetPoint(1), (FloatPoint{5, 6}));

    // A command needs its full set of numbers, and a space before the comma breaks the scan: "5,6"
    // counts, "5 , 6" does not. X adds a command only after a point exists, hence 2 against 0.
    const struct {
        const char* text;
        std::uint32_t commands;
    } cases[] = {{":L 5", 0},
                 {":L 5 , 6", 0},
                 {":L 5,6", 1},
                 {":L +5, -6e1", 1},
                 {":L nan, 1 :L 1, 1", 1},
                 {":C 1, 2, 3", 0},
                 {":M 1, 2 :X", 2},
                 {":X", 0},
                 {":", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).GetCommandCount(), c.commands) << c.text;
    EXPECT_EQ(Read(":L +5, -6e1").GetPoint(0), (FloatPoint{5, -60}));
}

TEST(Shape2DContainer, StoresItsPathInTextAndBinaryRecords) {
    BuildClassRecords();
    CShape2DContainer original;
    original.GetPath().MoveTo(50, -50);
    original.GetPath().QuadCurveTo(0, 0, 50, 50);
    // Closing appears in the text as a line back to the start, ":L 50, -50".
    original.GetPath().ClosePolygon();

    CObjectFileBuf file;
    ASSERT_TRUE(file.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                                ObjectIdMode::kNoIds));
    WriteAscii(original, file);
    file.Seek(0);
    const std::string text(file.GetSize(), '\0');
    ASSERT_EQ(file.Read(const_cast<char*>(text.data()), file.GetSize()), file.GetSize());
    EXPECT_NE(text.find("Shape=[ ] :M 50, -50 :C 0, 0, 50, 50 :L 50, -50\r\n"), std::string::npos)
        << text;

    file.Seek(0);
    CObjectFileBuf reading;
    ASSERT_TRUE(
        reading.OpenMemory(MemoryStream::FromOpenFile(file), kOpenRead, ObjectIdMode::kNoIds));
    std::unique_ptr<CObject> read = CreateObjectFromStream(reading);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsKindOf(CShape2DContainer::SGetClassInfo()));
    EXPECT_TRUE(static_cast<CShape2DContainer&>(*read).GetPath() == original.GetPath());

    // A binary record carries the path as well.
    CObjectFileBuf binary;
    ASSERT_TRUE(binary.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                                  ObjectIdMode::kNoIds));
    WriteBin(original, binary);
    binary.Seek(0);
    // The text record had its object created from the stream; the binary record is read into a
    // container that already exists.
    CShape2DContainer fromBinary;
    EXPECT_TRUE(CObject_ReadBin(fromBinary, binary));
    EXPECT_TRUE(fromBinary.GetPath() == original.GetPath());
}
