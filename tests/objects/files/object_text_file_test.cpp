/*
 * Drives the text form of objects both ways: WriteAscii turns an object into lines, and ReadAscii
 * fills one from them. The fixture registers the test classes before each test, because a class
 * line in the text has to be resolved by its name. Reading is tried on accepted shapes, refused
 * ones, deep nesting and a UTF-16 file on disk. A part's defaults, Width 4 and Height 2, run
 * through the checks, since they show which properties a text has set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/files/memory_stream.h"
#include "foundation/system/app_exiting.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/read_policy.h"
#include "support/game_folder.h"
#include "support/objects/memory_object_file.h"
#include "support/objects/object_file_classes.h"

namespace {

class ObjectTextFile : public testing::Test {
protected:
    void SetUp() override { fixtures::RegisterObjectFileClasses(); }

    // Leaves WriteAscii's last argument at its default, which gives the class line and braces; the
    // exit test passes false and gets bare property lines.
    static std::string Written(const CObject& object) {
        fixtures::MemoryObjectFile file;
        WriteAscii(object, file.File());
        return file.Text();
    }
};

}  // namespace

TEST_F(ObjectTextFile, WritesClassBracesAndOnlyValuesThatDifferFromTheirDefaults) {
    CFilePart part;
    part.ResetToDefaults();
    part.m_Height = 7;
    EXPECT_EQ(Written(part), "CFilePart\r\n{\r\n\tHeight=7\r\n}\r\n");

    // Nested blocks indent one tab further; the class name follows the property's "=".
    CFileNode node;
    node.ResetToDefaults();
    node.m_Child = std::make_unique<CFilePart>();
    // The child is reset before its Width is set, as a later reset would overwrite the 9.
    node.m_Child->ResetToDefaults();
    static_cast<CFilePart&>(*node.m_Child).m_Width = 9;
    EXPECT_EQ(Written(node),
              "CFileNode\r\n{\r\n\tChild=CFilePart\r\n\t{\r\n\t\tWidth=9\r\n\t}\r\n}\r\n");
}

// The exit flag is never cleared, so it is set in a child process, which answers through its
// exit code and shows both texts on stderr.
TEST_F(ObjectTextFile, WhileExitingWritesDefaultsOnlyOfPropertiesThatAreNotForced) {
    auto writeWhileExiting = [] {
        SetAppExiting();
        CFilePart part;
        part.ResetToDefaults();
        fixtures::MemoryObjectFile plain;
        WriteAscii(part, plain.File(), false);
        // Object IDs and the write-defaults flag force properties, which keeps defaults out.
        fixtures::MemoryObjectFile forced;
        // The same untouched part goes into both files, so this flag alone makes the difference
        // between them.
        forced.File().SetWritesDefaults(true);
        WriteAscii(part, forced.File(), false);
        std::fprintf(stderr, "plain: [%s] forced: [%s]\n", plain.Text().c_str(),
                     forced.Text().c_str());
        const bool expected = plain.Text() == "Width=4\r\nHeight=2\r\n" && forced.Text().empty();
        // _Exit skips static destructors and exit handlers, so the comparison alone decides the
        // exit code.
        std::_Exit(expected ? EXIT_SUCCESS : EXIT_FAILURE);
    };
    // The empty pattern matches whatever the child prints, so only the exit code counts.
    EXPECT_EXIT(writeWhileExiting(), testing::ExitedWithCode(EXIT_SUCCESS), "");
    // The flag was set in the child process alone; the tests that follow in this one still write
    // as usual.
    EXPECT_FALSE(IsAppExiting());
}

TEST_F(ObjectTextFile, ReadsHandWrittenFilesInEveryAcceptedShape) {
    const char* cases[] = {
        "CFilePart\r\n{\r\n\tWidth=7\r\n}\r\n",
        "CFilePart\n{\nWidth=7\n}\n",               // LF line ends
        "  CFilePart\n\n  {\n\n   Width=7\n\n  }",  // blank lines, indents, no last end
        "FilePart\n{\nWidth=7\n}\n",                // the class without its "C"
        "CObject\n{\nWidth=7\n}\n",                 // an ancestor of the object's class
        "{\nWidth=7\n}\n",                          // no class line at all
        "CFilePart\n{\n----------Size\nWidth=7\nnot a property\n}\n",  // separators, stray text
        "CFilePart\n{\nwidth=7\n}\n",                                  // names match without case
        "CFilePart\n{\nWidth=7\nHeight =5\n}\n",  // "Height " names no property
    };
    for (const char* text : cases) {
        fixtures::MemoryObjectFile file(text);
        CFilePart part;
        ASSERT_TRUE(ReadAscii(part, file.File())) << text;
        EXPECT_EQ(part.m_Width, 7) << text;
        // Height has to stay at 2 in every case: in the last one "Height =5" is passed over and
        // does not fail the read.
        EXPECT_EQ(part.m_Height, 2) << text;
    }
}

TEST_F(ObjectTextFile, RefusesBlocksThatDoNotBelongToTheObjectOrDoNotClose) {
    // A missing class line is accepted, a missing opening brace is not, so the third text fails
    // although it names the right class.
    const char* cases[] = {
        "CFileNode\n{\nWidth=7\n}\n",  // another class
        "CNoSuchClass\n{\n}\n",
        "CFilePart\nWidth=7\n}\n",  // no opening brace
        "CFilePart\n{\nWidth=7\n",  // no closing brace
        "CFilePart\n{\nWidth=7\n}}\n", "",
    };
    for (const char* text : cases) {
        fixtures::MemoryObjectFile file(text);
        CFilePart part;
        EXPECT_FALSE(ReadAscii(part, file.File())) << text;
    }
}

TEST_F(ObjectTextFile, ReadsNestedObjectsAndTakesAnIdOnlyFromTheFirstLine) {
    // The ID line comes after the child's closing brace, so it is met in the middle of the node's
    // block, and the read still has to succeed.
    fixtures::MemoryObjectFile file(
        "CFileNode\n{\nValue=3\nChild=CFilePart\n{\nHeight=8\n}\nObject ID=0x5\n}\n");
    CFileNode node;
    ASSERT_TRUE(ReadAscii(node, file.File()));
    EXPECT_EQ(node.m_Value, 3);
    ASSERT_NE(node.m_Child, nullptr);
    EXPECT_EQ(static_cast<CFilePart&>(*node.m_Child).m_Height, 8);
}

TEST_F(ObjectTextFile, AnUnexpectedBraceFailsTheReadOrIsSkippedUnderALenientPolicy) {
    for (auto onFault : {ReadPolicy::OnFault::kFailRead, ReadPolicy::OnFault::kUseDefault}) {
        ReadPolicy lenient(onFault);
        // The policy is in force until the end of this round of the loop, so each round records
        // its faults in a policy of its own.
        ReadPolicyScope scope(lenient);
        fixtures::MemoryObjectFile file(
            "CFilePart\n{\nWidth=7\n{\n{\nHeight=1\n}\n}\nHeight=3\n}\n");
        CFilePart part;
        bool skips = onFault == ReadPolicy::OnFault::kUseDefault;
        EXPECT_EQ(ReadAscii(part, file.File()), skips);
        // A failing read stops after Width=7 and leaves Height at its default 2. A lenient one
        // skips both nested levels, with the Height=1 inside them, and goes on to Height=3.
        EXPECT_EQ(part.m_Height, skips ? 3 : 2);
        // The fault is recorded under both policies, so a skipped block still leaves a trace.
        EXPECT_NE(lenient.GetFirstFault().View().find("Found unexpected '{' while parsing class "
                                                      "\"CFilePart\""),
                  std::string_view::npos);
    }
}

TEST_F(ObjectTextFile, RefusesNestingDeeperThanTheLimitWithoutExhaustingTheStack) {
    // The depth counts the outermost block: nested(1) is one empty node, nested(3) has two Child
    // lines and three closing braces.
    auto nested = [](uint32_t depth) {
        std::string text = "CFileNode\n{\n";
        for (uint32_t i = 1; i < depth; ++i)
            text += "Child=CFileNode\n{\n";
        for (uint32_t i = 0; i < depth; ++i)
            text += "}\n";
        return text;
    };
    const std::pair<uint32_t, bool> cases[] = {{50, true},
                                               {CObjectFileBuf::kMaxNestingDepth, true},
                                               {CObjectFileBuf::kMaxNestingDepth + 1, false},
                                               {100000, false}};
    for (auto [depth, readable] : cases) {
        fixtures::MemoryObjectFile file(nested(depth));
        CFileNode node;
        EXPECT_EQ(ReadAscii(node, file.File()), readable) << depth;
        // A refused read has to give back every level it entered, or the count would stay above 0.
        EXPECT_EQ(file.File().GetNestingDepth(), 0u);
    }
}

TEST_F(ObjectTextFile, ReadsUtf16FilesThroughTheSameReader) {
    std::u16string text =
        u"\xFEFF"
        u"CFilePart\r\n{\r\n\tWidth=7\r\n\tTitle=\x4E2D!\r\n}\r\n";
    std::string bytes;
    // Each unit is stored low byte first, so the mark U+FEFF becomes FF FE and U+4E2D becomes 2D
    // 4E.
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    ASSERT_TRUE(fixtures::WriteGameFile("wide.txt", bytes));
    CFilePart part;
    ASSERT_TRUE(LoadFromFile(part, "wide.txt", 0));
    EXPECT_EQ(part.m_Width, 7);

    // A value beyond 8 bits reaches its descriptor in the 8-bit transport form.
    CObjectFileBuf file;
    ASSERT_TRUE(file.Open("wide.txt", kOpenRead | kOpenIntoMemory, ObjectIdMode::kNoIds));
    DString line;
    const char* lineText = nullptr;
    // The fourth line is the Title, after the class, the brace and Width; its text comes back
    // without the tab.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(file.ReadObjectLine(line, lineText));
    // The hex digits follow the byte order of the file: 4E2D gives 2D4E, and "!", which is 0021,
    // gives 2100.
    EXPECT_STREQ(lineText, "Title=UNICODE-HEX<2D4E2100>");
}

TEST_F(ObjectTextFile, CallsTheReadHookForEveryObjectRead) {
    // A static needs no capture in the hook's lambda, but it keeps its value when the test is
    // repeated, hence the reset below.
    static int calls = 0;
    calls = 0;
    SetObjectReadHook([] { ++calls; });
    fixtures::MemoryObjectFile file("CFileNode\n{\nChild=CFilePart\n{\n}\n}\n");
    CFileNode node;
    EXPECT_TRUE(ReadAscii(node, file.File()));
    // The hook is taken out again so that reads in later tests do not call it.
    SetObjectReadHook(nullptr);
    EXPECT_EQ(calls, 2);
}
