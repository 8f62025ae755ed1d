/*
 * Runs the object clipboard against a headless system clipboard, so that both ends can be
 * examined. A text object crosses as plain text, which other programs can also supply, while
 * another object is stored as object text under a format of its own and built anew when pasted.
 * Data that does not read and a clipboard with no system behind it are covered too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>

#include "objects/clipboard/object_clipboard.h"
#include "platform/headless/headless_clipboard.h"
#include "support/objects/object_file_classes.h"

namespace {

class ObjectClipboardTest : public testing::Test {
protected:
    ObjectClipboardTest() {
        fixtures::RegisterObjectFileClasses();
        clipboard.SetSystemClipboard(&system);
    }

    // Stores hand-written object text without going through Copy, so that malformed input can
    // reach Paste. strlen leaves the terminating zero out of the data.
    bool PutObjectText(const char* text) {
        return system.SetData(CObjectClipboard::kObjectFormat,
                              std::as_bytes(std::span(text, std::strlen(text))));
    }

    // Declared before clipboard, which is given its address: members are destroyed in reverse
    // order, so system outlives the object that points to it.
    platform::HeadlessClipboard system;
    CObjectClipboard clipboard;
};

}  // namespace

TEST_F(ObjectClipboardTest, TextTravelsAsPlainTextAndComesBackWrappedOnlyWhenAskedFor) {
    for (const DString& text : {DString("Hello there"), DString(u"\u4E2D\u6587")}) {
        ASSERT_TRUE(clipboard.Copy(CStringWrappedInAnObject(text)));
        EXPECT_EQ(clipboard.Paste(false), nullptr);
        EXPECT_EQ(clipboard.GetObjectClass(), nullptr);
        std::unique_ptr<CObject> pasted = clipboard.Paste(true);
        ASSERT_NE(pasted, nullptr);
        ASSERT_TRUE(pasted->IsKindOf(CStringWrappedInAnObject::SGetClassInfo()));
        DString back;
        static_cast<CStringWrappedInAnObject&>(*pasted).GetString(back);
        EXPECT_EQ(back, text);
    }
    system.CopyFromOtherProgram("from elsewhere");
    std::unique_ptr<CObject> pasted = clipboard.Paste(true);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(static_cast<CStringWrappedInAnObject&>(*pasted).GetString(), "from elsewhere");
}

TEST_F(ObjectClipboardTest, AnObjectComesBackAsANewEqualObjectOfItsClass) {
    CFilePart part;
    part.ResetToDefaults();
    part.m_Width = 31;
    ASSERT_TRUE(clipboard.Copy(part));
    EXPECT_TRUE(system.GetSystemText().empty());  // no stale text for other programs
    EXPECT_EQ(clipboard.GetObjectClass(), CFilePart::SGetClassInfo());
    EXPECT_TRUE(clipboard.ContainsKindOf(CObject::SGetClassInfo()));
    EXPECT_FALSE(clipboard.ContainsKindOf(CFileNode::SGetClassInfo()));
    // The second round shows that pasting does not use up the clipboard's contents.
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CObject> pasted = clipboard.Paste(true);
        ASSERT_NE(pasted, nullptr);
        EXPECT_NE(pasted.get(), &part);
        EXPECT_EQ(pasted->GetClass(), CFilePart::SGetClassInfo());
        EXPECT_TRUE(pasted->IsEqualTo(part));
    }
}

TEST_F(ObjectClipboardTest, DataThatDoesNotReadPastesNothingAndAnUnknownClassIsFatal) {
    // The closing brace is absent, so the read yields null rather than a part with Width 3.
    ASSERT_TRUE(PutObjectText("CFilePart\r\n{\r\n\tWidth=3\r\n"));
    EXPECT_EQ(clipboard.Paste(true), nullptr);
    ASSERT_TRUE(PutObjectText("CNoSuchClassAnywhere\r\n{\r\n}\r\n"));
    // EXPECT_EXIT runs the paste in a child process, so the exit does not end the test run.
    EXPECT_EXIT(clipboard.Paste(true), testing::ExitedWithCode(255), "");

    CObjectClipboard unconnected;
    EXPECT_FALSE(unconnected.Copy(CFilePart()));
    EXPECT_EQ(unconnected.Paste(true), nullptr);
    EXPECT_FALSE(unconnected.ContainsKindOf(nullptr));
}
