// The clipboard: text through the system's, other formats held here.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_clipboard.h"

using namespace platform;

namespace {

// withTerminator counts the zero bytes added at the end; the vector starts zeroed, so copying the
// text is enough.
std::vector<std::byte> Bytes(std::string_view text, std::size_t withTerminator = 1) {
    std::vector<std::byte> bytes(text.size() + withTerminator);
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Low byte first, with a two-byte zero at the end: U+20AC followed by 5 becomes AC 20 35 00 00 00.
std::vector<std::byte> Utf16Bytes(std::u16string_view text) {
    std::vector<std::byte> bytes;
    for (char16_t unit : text) {
        bytes.push_back(std::byte(unit & 0xFF));
        bytes.push_back(std::byte(unit >> 8));
    }
    bytes.insert(bytes.end(), 2, std::byte{0});
    return bytes;
}

}  // namespace

TEST(Clipboard, SendsTextToTheSystemWithItsTerminatorBack) {
    HeadlessClipboard clipboard;
    // The single byte E9 becomes the UTF-8 pair C3 A9 for the system and is turned back on
    // reading. Format names match in any letter case.
    ASSERT_TRUE(clipboard.SetData("Text", Bytes("caf\xE9")));
    EXPECT_EQ(clipboard.GetSystemText(), "caf\xC3\xA9");
    EXPECT_EQ(clipboard.GetData("Text"), Bytes("caf\xE9"));
    EXPECT_EQ(clipboard.GetData("TEXT"), Bytes("caf\xE9"));
    EXPECT_EQ(clipboard.GetData("UnicodeText"), Utf16Bytes(u"caf\u00E9"));
    EXPECT_EQ(clipboard.GetData("Text")->size(), 5u);

    ASSERT_TRUE(clipboard.SetData("unicodetext", Utf16Bytes(u"\u20AC5")));
    // The literal is split because the 5 would otherwise be read as part of the hex escape.
    EXPECT_EQ(clipboard.GetSystemText(),
              "\xE2\x82\xAC"
              "5");
    EXPECT_EQ(clipboard.GetData("UnicodeText")->size(), 6u);
    // The euro sign has no place in the one-byte text, so it reads back as a question mark.
    EXPECT_EQ(clipboard.GetData("Text"), Bytes("?5"));
}

TEST(Clipboard, ReadsWhatAnotherProgramCopied) {
    HeadlessClipboard clipboard;
    EXPECT_EQ(clipboard.GetData("Text"), std::nullopt);
    clipboard.CopyFromOtherProgram(
        "\xC3\xBC"
        "ber");
    EXPECT_EQ(clipboard.GetData("Text"), Bytes("\xFC"
                                               "ber"));
}

TEST(Clipboard, HoldsOtherFormatsUntilAnotherProgramCopies) {
    HeadlessClipboard clipboard;
    ASSERT_TRUE(clipboard.SetData("Text", Bytes("old")));
    // The length is given because the bytes hold a zero, where a plain conversion would stop after
    // 10 of the 13.
    const std::vector<std::byte> object = Bytes(std::string_view("CPropTorch\0\x01\x02", 13), 0);
    ASSERT_TRUE(clipboard.SetData("Parvel Object", object));
    // It is the only content: the text before is gone, here and for other programs.
    EXPECT_EQ(clipboard.GetData("Text"), std::nullopt);
    EXPECT_EQ(clipboard.GetSystemText(), "");
    EXPECT_EQ(clipboard.GetData("parvel object"), object);
    EXPECT_EQ(clipboard.GetData("Other Format"), std::nullopt);

    clipboard.CopyFromOtherProgram("new");
    EXPECT_EQ(clipboard.GetData("Parvel Object"), std::nullopt);
    EXPECT_EQ(clipboard.GetData("Text"), Bytes("new"));

    // Before the game hears of the other program's copy, the changed text gives it away.
    ASSERT_TRUE(clipboard.SetData("Parvel Object", object));
    // Storing the object emptied the system text, so finding any there is the sign.
    clipboard.CopyFromOtherProgram("newer", false);
    EXPECT_EQ(clipboard.GetData("Parvel Object"), std::nullopt);

    // The program's own text copy drops the object just as another program's does.
    ASSERT_TRUE(clipboard.SetData("Parvel Object", object));
    ASSERT_TRUE(clipboard.SetData("Text", Bytes("replaced")));
    EXPECT_EQ(clipboard.GetData("Parvel Object"), std::nullopt);
}
