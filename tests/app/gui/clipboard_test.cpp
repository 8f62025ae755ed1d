/*
 * Checks how text and named data pass through the clipboard, including text copied by another
 * program. The headless back end stands in for the system's clipboard and is installed anew for
 * each fixture test, so nothing is carried over between them. CClipboard is a single shared object
 * that the fixture merely refers to.
 */
#include "app/gui/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { backend = &platform::InstallHeadlessBackend(); }
    void TearDown() override { platform::CloseBackend(); }

    platform::HeadlessBackend* backend = nullptr;
    CClipboard& clipboard = CClipboard::Get();
};

TEST_F(ClipboardTest, TextGoesOutWithItsTerminatorUnderItsFormat) {
    ASSERT_TRUE(clipboard.SetText(DString("abc")));
    std::uint32_t size = 0;
    const auto* text = static_cast<const char*>(clipboard.GetData("Text", &size));
    ASSERT_NE(text, nullptr);
    // Three characters and the terminator; the wide text below takes 4 x 2 = 8 bytes.
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(text, "abc");

    ASSERT_TRUE(clipboard.SetText(DString(u"abc")));
    ASSERT_NE(clipboard.GetData("UnicodeText", &size), nullptr);
    EXPECT_EQ(size, 8u);
}

TEST_F(ClipboardTest, WideTextNarrowsOnlyWhenEveryCharacterFitsEightBits) {
    struct Case {
        const char* utf8;
        bool wide;
        int length;
    };
    // The accented letter is U+00E9 and fits eight bits, so five UTF-8 bytes become four narrow
    // characters. The triangle is U+25B2, which doesn't fit, and it keeps the whole text wide, the
    // plain letter included.
    for (const Case& c : {Case{"caf\xc3\xa9", false, 4}, Case{"a\xe2\x96\xb2", true, 2}}) {
        backend->GetHeadlessClipboard().CopyFromOtherProgram(c.utf8);
        DString text("unchanged");
        ASSERT_TRUE(clipboard.GetText(text)) << c.utf8;
        EXPECT_EQ(text.IsWide(), c.wide) << c.utf8;
        EXPECT_EQ(text.GetLength(), c.length) << c.utf8;
    }
}

TEST_F(ClipboardTest, AbsentFormatAnswersNullAndEmptyClipboardLeavesTheTextAlone) {
    const char bytes[] = {1, 2, 3};
    ASSERT_TRUE(clipboard.SetData("Level Piece", bytes, sizeof bytes));
    std::uint32_t size = 0;
    const void* held = clipboard.GetData("Level Piece", &size);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(held, bytes, 3), 0);

    EXPECT_EQ(clipboard.GetData("Other Piece", &size), nullptr);
    // The size must be reset along with the null answer; it still held 3 from the call before.
    EXPECT_EQ(size, 0u);

    backend->GetHeadlessClipboard().CopyFromOtherProgram("");
    DString text("kept");
    EXPECT_FALSE(clipboard.GetText(text));
    EXPECT_EQ(text, "kept");
}

TEST(ClipboardFormatIdTest, TextInAnyCaseIsTheStandardFormatAndOtherNamesKeepTheirNumber) {
    for (const char* name : {"Text", "text", "TEXT"})
        EXPECT_EQ(GetClipboardFormatId(name), 1u);
    const std::uint32_t unicode = GetClipboardFormatId("UnicodeText");
    EXPECT_NE(unicode, 1u);
    EXPECT_EQ(GetClipboardFormatId("unicodetext"), unicode);
    EXPECT_NE(GetClipboardFormatId("CObject"), unicode);
}

}  // namespace
