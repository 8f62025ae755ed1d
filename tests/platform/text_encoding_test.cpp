// The text conversions at the edge of the platform layer.

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

using namespace platform;

TEST(TextEncoding, KeepsLatinOneAndReplacesOrDropsTheRest) {
    struct Case {
        std::string_view utf8;
        std::string_view replaced;
        std::string_view dropped;
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF", "caf\xE9 \xFF"},
        {"1\xE2\x82\xAC", "1?", "1"},      // the euro sign is not Latin-1
        {"\xF0\x9F\x98\x80!", "?!", "!"},  // four bytes
        {"a\xC3", "a?", "a"},              // cut short
        {"\xC0\xAF", "??", ""},            // an overlong "/"
        {"\xED\xA0\x80x", "???x", "x"},    // a surrogate spelled in UTF-8
        {"\x80z", "?z", "z"},              // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Latin1FromUtf8(c.utf8, '?'), c.replaced) << c.utf8;
        EXPECT_EQ(Latin1FromUtf8(c.utf8, 0), c.dropped) << c.utf8;
    }
    EXPECT_EQ(Utf8FromLatin1("caf\xE9\xFF"), "caf\xC3\xA9\xC3\xBF");
}

TEST(TextEncoding, RoundTripsUtf16WithSurrogatePairs) {
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string utf16 = Utf16FromUtf8(utf8);
    EXPECT_EQ(utf16, (std::u16string{u'A', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8FromUtf16(utf16), utf8);
    // Halves of a pair on their own mean nothing and are left out.
    EXPECT_EQ(Utf8FromUtf16(std::u16string{u'a', 0xD83D, u'b', 0xDE00}), "ab");
}
