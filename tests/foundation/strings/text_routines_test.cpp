/*
 * Checks the narrow and wide text routines, the hex conversions and the bounded formatters against
 * fixed inputs and exact results. Most tests work on small stack arrays, and the editing ones
 * chain calls on the same array, so a later expectation depends on what the earlier calls left
 * there. The parsing tests run through tables. The estimate tests go through a small variadic
 * wrapper, because the function they check takes a va_list that is already started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>

#include "foundation/strings/hex_text.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/strings/text_format.h"
#include "foundation/strings/wide_text.h"

namespace {

// Turns a plain argument list into the va_list that EstimateFormattedLength reads, and runs va_end
// before returning. The default promotions apply, so a char arrives as int and a float as double.
size_t Estimate(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t estimate = EstimateFormattedLength(format, arguments);
    va_end(arguments);
    return estimate;
}

TEST(FormatEstimate, BoundsEachConversion) {
    // Two literal characters plus 32 for the integer conversion make 34. The estimate is an upper
    // bound, since "x=1" takes only 3.
    EXPECT_EQ(Estimate("x=%d", 1), 34u);
    EXPECT_EQ(Estimate("%5s", "ab"), 5u);
    EXPECT_EQ(Estimate("%.3s", "0123456789"), 3u);
    EXPECT_EQ(Estimate("%%"), 1u);
    EXPECT_EQ(Estimate("%-08.3f", 1.0), 64u);
    EXPECT_EQ(Estimate(""), 0u);
    // The # flag adds two to the 32 of a plain integer, which leaves room for 0x.
    EXPECT_EQ(Estimate("%#x", 255u), 34u);
    EXPECT_EQ(Estimate("%c%c", 'a', 'b'), 2u);
    // The star takes its width from the arguments, and 40 replaces the 32 of a plain integer
    // because it is larger.
    EXPECT_EQ(Estimate("%*d", 40, 1), 40u);
    EXPECT_EQ(Estimate("%.*s", 2, "abcdef"), 2u);
    EXPECT_EQ(Estimate("%s", static_cast<const char*>(nullptr)), 6u);
}

TEST(FormatEstimate, StepsOverArgumentsByTheirRealWidth) {
    // After a long double and a 64-bit integer the text argument must still be found.
    EXPECT_EQ(Estimate("%Lf %lld %s", 1.0L, 1LL, "abcd"), 64u + 1 + 32 + 1 + 4);
    // Two characters for 0x, two digits per pointer byte and two for the text: 20 where a pointer
    // has eight bytes.
    EXPECT_EQ(Estimate("%p%s", static_cast<void*>(nullptr), "ab"), 2 + 2 * sizeof(void*) + 2);
}

TEST(FormatEstimate, CoversWhatTheFormatterWrites) {
    char buffer[256];
    const float values[] = {0.0f, -3.4e38f, 3.4e38f, 1e-38f};
    for (float value : values) {
        // The longest %f text here is that of -3.4e38: a sign, 39 digits, the point and six
        // decimals make 47 characters, within the 64 allowed.
        const int length = FormatBounded(buffer, sizeof buffer, "%f|%d|%g", double(value),
                                         INT32_MIN, double(value));
        EXPECT_LE(size_t(length), Estimate("%f|%d|%g", double(value), INT32_MIN, double(value)))
            << value;
    }
}

TEST(FormatBounded, CutsToTheBufferAndReportsTheWholeLength) {
    char buffer[4];
    // The result is the uncut length, so a value not below the buffer size tells the caller that
    // text was lost. Three characters and the terminator fill the four bytes.
    EXPECT_EQ(FormatBounded(buffer, sizeof buffer, "%s", "abcdef"), 6);
    EXPECT_STREQ(buffer, "abc");
}

TEST(FormatByteSize, PicksTheUnitAndTheDecimals) {
    // The rows at 101375 and 101376 lie on either side of 99 * 1024: below it one decimal is
    // shown, from it on none. 2.0e14 bytes are about 181.9 units of 2^40 and print as 181, so the
    // form without decimals cuts and does not round.
    const std::pair<float, const char*> cases[] = {
        {1023.0f, "1023 bytes"},      {1536.0f, "1.5 KB"},    {101375.0f, "99.0 KB"},
        {101376.0f, "99 KB"},         {1048576.0f, "1.0 MB"}, {1073741824.0f, "1.0 GB"},
        {1099511627776.0f, "1.0 TB"}, {2.0e14f, "181 TB"},    {0.0f, "0 bytes"}};
    for (auto [bytes, text] : cases)
        EXPECT_STREQ(FormatByteSize(bytes), text) << bytes;
}

TEST(HexText, EncodesAndDecodesEitherCase) {
    const uint8_t bytes[] = {0x0A, 0xFF};
    char text[5] = "????";
    HexEncode(text, bytes, 2);
    EXPECT_STREQ(text, "0AFF");
    HexEncode(text, bytes, 0);
    EXPECT_STREQ(text, "");

    uint8_t decoded[3] = {0, 0, 0x11};
    HexDecode(decoded, "0aff", 3);
    EXPECT_EQ(decoded[0], 0x0A);
    EXPECT_EQ(decoded[1], 0xFF);
    EXPECT_EQ(decoded[2], 0x11);  // only whole digit pairs decode
    // Here the count is the limit: the text has two whole pairs, but one byte is asked for, so
    // decoded[1] keeps its 0xFF.
    HexDecode(decoded, "12345", 1);
    EXPECT_EQ(decoded[0], 0x12);
    EXPECT_EQ(decoded[1], 0xFF);

    char dump[5] = "keep";
    // Unlike HexEncode, a count of zero writes nothing here, not even a terminator.
    HexDump(dump, bytes, 0);
    EXPECT_STREQ(dump, "keep");
    HexDump(dump, bytes, 2);
    EXPECT_STREQ(dump, "0AFF");
}

TEST(PrintableCopy, ReplacesControlAndHighBytes) {
    char out[6];
    // The tab and 0x80 are replaced, while 0x7F passes through unchanged. Five characters and the
    // terminator fill the array.
    PrintableCopy(out, "a\tb\x7F\x80", 5);
    EXPECT_STREQ(out, "a?b\x7F?");
}

TEST(NarrowText, EditsInPlace) {
    char suffixed[] = "name.TXT";
    EXPECT_TRUE(StripSuffixNoCase(suffixed, ".txt"));
    EXPECT_STREQ(suffixed, "name");
    char longer[] = "name.TXT";
    EXPECT_FALSE(StripSuffixNoCase(longer, "name.TXTX"));
    EXPECT_FALSE(StripSuffixNoCase(longer, ""));

    char prefixed[] = "Data/file";
    EXPECT_TRUE(StripPrefixNoCase(prefixed, "DATA/"));
    EXPECT_STREQ(prefixed, "file");
    EXPECT_FALSE(StripPrefixNoCase(prefixed, "files"));

    char spaced[] = " \t a b \r\n";
    TrimText(spaced);
    EXPECT_STREQ(spaced, "a b");
    RemoveWhitespaceText(spaced);
    EXPECT_STREQ(spaced, "ab");
    char mixed[] = "MiXed-1";
    ToUpperAscii(mixed);
    EXPECT_STREQ(mixed, "MIXED-1");
    ToLowerAscii(mixed);
    EXPECT_STREQ(mixed, "mixed-1");
    // mixed-1 first becomes mixed_1, then loses each character outside the set; those kept stay in
    // their order in the text, which gives xe_.
    ReplaceCharText(mixed, '-', '_');
    KeepOnlyCharsText(mixed, "xe_");
    EXPECT_STREQ(mixed, "xe_");

    const char* text = "  word next";
    EXPECT_STREQ(SkipWhitespace(text), "word next");
    EXPECT_STREQ(SkipToWhitespace(SkipWhitespace(text)), " next");
    EXPECT_TRUE(IsAllWhitespaceText(" \r\n"));
    // The terminator counts as whitespace, so a loop that runs until this answers true also stops
    // at the end of the text.
    EXPECT_TRUE(IsWhitespaceChar(0));
    EXPECT_FALSE(IsWhitespaceChar('x'));
}

TEST(NarrowText, ComparesAndSearchesWithoutCase) {
    EXPECT_EQ(CompareNoCaseText("Hello", "hELLO"), 0);
    // Underscore (0x5F) sorts below a (0x61) but above A (0x41), so this holds only if letters are
    // folded to lower case.
    EXPECT_LT(CompareNoCaseText("_", "a"), 0);
    EXPECT_LT(CompareNoCaseText("ab", "abc"), 0);
    EXPECT_EQ(CompareNoCaseTextN("abcX", "ABCy", 3), 0);
    const char* text = "Find the NEEDLE here";
    EXPECT_EQ(StrStrNoCase(text, "needle"), text + 9);
    EXPECT_EQ(StrStrNoCase(text, "pin"), nullptr);
    EXPECT_EQ(StrStrNoCase("", ""), nullptr);
    EXPECT_EQ(FindCharN("abcdef", 3, 'd'), nullptr);
    EXPECT_STREQ(FindCharN("abc", 10, 'c'), "c");
    EXPECT_EQ(FindCharN("abc", 0, 'a'), nullptr);

    char number[kIntTextSize];
    // The most negative value has no positive counterpart in 32 bits, and its sign and ten digits
    // are the longest text an int32_t can need.
    EXPECT_EQ(IntToText(INT32_MIN, number), 11);
    EXPECT_STREQ(number, "-2147483648");
}

TEST(NarrowText, ComparesIgnoringWhitespace) {
    EXPECT_EQ(CompareIgnoringWhitespace("  Hello   World ", "hello world"), 0);
    EXPECT_LT(CompareIgnoringWhitespace("ab", "abc"), 0);
    EXPECT_GT(CompareIgnoringWhitespace("abc", "ab"), 0);
    EXPECT_LT(CompareIgnoringWhitespace("a b", "ab"), 0);  // a space sorts before letters
    EXPECT_EQ(CompareIgnoringWhitespaceN("abcXYZ", "ABC", 3, 3), 0);
    // The terminator ends the first text although its count of 4 would reach the characters behind
    // it.
    EXPECT_EQ(CompareIgnoringWhitespaceN("a\0zz", "a", 4, 1), 0);
}

TEST(NarrowText, ParsesNumbersWithoutTheLocale) {
    const std::pair<const char*, int32_t> ints[] = {{" 12ab", 12},
                                                    {"-0", 0},
                                                    {"+7", 7},
                                                    {"99999999999", INT32_MAX},
                                                    {"-2147483648", INT32_MIN}};
    for (auto [text, value] : ints)
        EXPECT_EQ(ParseIntPrefix(text), value) << text;
    const std::pair<const char*, double> floats[] = {{"2.5", 2.5},        {"\t-1e3x", -1000.0},
                                                     {"1e999", HUGE_VAL}, {"1e-999", 0.0},
                                                     {"+-1", 0.0},        {"inf", HUGE_VAL}};
    for (auto [text, value] : floats)
        EXPECT_EQ(ParseFloatPrefix(text), value) << text;
}

TEST(WideText, CopiesJoinsAndMeasures) {
    char16_t buffer[8];
    WideStrNCopy(buffer, u"ab", 5);
    EXPECT_EQ(buffer[1], u'b');
    EXPECT_EQ(buffer[4], 0);
    WideStrCat(buffer, u"\u4E2D");
    WideStrCatNarrow(buffer, "\xE9!");
    EXPECT_EQ(std::u16string(buffer), u"ab\u4E2D\u00E9!");
    EXPECT_EQ(WideStrLen(buffer), 5u);
    char16_t copy[8];
    EXPECT_EQ(std::u16string(WideStrCopy(copy, buffer)), u"ab\u4E2D\u00E9!");
    char narrow[4] = "???";
    // The copy stops at the end of the source and writes no terminator: x and y replace two
    // question marks, the third stays. The count of 5 is larger than the array, so that stop is
    // what keeps the writes inside it.
    WideToNarrowN(narrow, u"xy", 5);
    EXPECT_STREQ(narrow, "xy?");
}

TEST(WideText, ComparesWithUpperCaseFolding) {
    EXPECT_EQ(WideStrCmp(u"abc", u"abc"), 0);
    EXPECT_EQ(WideStrCmpNarrow(u"\u00E9", "\xE9"), 0);
    EXPECT_EQ(WideStrNCmp(u"abX", u"abY", 2), 0);
    EXPECT_EQ(WideStrNCmpNarrow(u"a", "b", 0), 0);
    EXPECT_EQ(WideStrICmp(u"Hello", u"hELLO"), 0);
    // Folding goes to upper case here, so a becomes A (0x41) and sorts below underscore (0x5F),
    // the reverse of CompareNoCaseText.
    EXPECT_GT(WideStrICmpNarrow(u"_", "a"), 0);
    EXPECT_EQ(WideStrNICmp(u"abcX", u"ABCY", 3), 0);
    EXPECT_LT(WideStrNICmpNarrow(u"ab", "abc", 3), 0);
}

TEST(WideText, Searches) {
    const char16_t* text = u"a/b/c";
    EXPECT_EQ(WideStrChr(text, u'/'), text + 1);
    EXPECT_EQ(WideStrRChrNarrow(text, '/'), text + 3);
    EXPECT_EQ(WideStrChrNarrow(text, 'x'), nullptr);
    EXPECT_EQ(WideStrRChr(text, 0), text + 5);
    EXPECT_EQ(WideStrStr(text, u""), text);
    EXPECT_EQ(WideStrStrNarrow(text, "b/c"), text + 2);
    const char16_t* shout = u"xHeLLo";
    EXPECT_EQ(WideStrStrNoCase(shout, u"hello"), shout + 1);
    EXPECT_EQ(WideStrStrNarrowNoCase(shout, "LLO"), shout + 3);
    EXPECT_EQ(WideStrStrNarrowNoCase(shout, "z"), nullptr);
}

TEST(WideText, ParsesNumbersLikeStrtol) {
    struct Case {
        const char16_t* text;
        int base;
        int32_t value;
        int consumed;
    };
    // Base 0 reads the base from the prefix: 0x means 16 and a leading 0 means 8, so 012 is 10.
    // The consumed count includes whitespace and sign, 2 + 1 + 4 = 7 in the first row, but is 0
    // when no digit is found.
    const Case cases[] = {{u"  -0x1A", 0, -26, 7}, {u"012", 0, 10, 3},    {u"42", 10, 42, 2},
                          {u"ff", 16, 255, 2},     {u"0XfF", 16, 255, 4}, {u"z", 36, 35, 1},
                          {u"  x", 10, 0, 0},      {u"19a", 8, 1, 1}};
    for (const Case& c : cases) {
        const char16_t* end = nullptr;
        EXPECT_EQ(WideStrToLong(c.text, &end, c.base), c.value) << c.base;
        EXPECT_EQ(end - c.text, c.consumed) << c.base;
    }
    const char16_t* end = nullptr;
    // All digits of an overflowing number are consumed, so the end pointer stands at the space
    // behind them.
    WideStrToLong(u"99999999999 rest", &end, 10);
    EXPECT_EQ(std::u16string(end), u" rest");
    EXPECT_EQ(WideToInt(u" 77"), 77);
    EXPECT_DOUBLE_EQ(WideToFloat(u"2.75"), 2.75);
}

TEST(WideText, ClassifiesAsciiLetters) {
    EXPECT_TRUE(WideIsAlpha(u'q'));
    EXPECT_FALSE(WideIsAlpha(u'3'));
    EXPECT_TRUE(WideIsUpper(u'Q'));
    EXPECT_FALSE(WideIsUpper(u'q'));
    EXPECT_TRUE(WideIsSpace(u'\t'));
    EXPECT_FALSE(WideIsSpace(u'_'));
}

TEST(WideSprintf, FormatsIntoABoundedWideBuffer) {
    char16_t buffer[32];
    EXPECT_EQ(WideSprintf(buffer, 32, u"\u263A %d-%s %5.2f%%", 42, "ab", 1.5), 14);
    EXPECT_EQ(std::u16string(buffer), u"\u263A 42-ab  1.50%");
    // 1L << 40 needs a long of 64 bits. Four columns for the 7, the bar and 13 digits add up to
    // 18.
    EXPECT_EQ(WideSprintf(buffer, 32, u"%*d|%ld", 4, 7, 1L << 40), 18);
    EXPECT_EQ(std::u16string(buffer), u"   7|1099511627776");

    char16_t small[4];
    WideSprintf(small, 4, u"%s", "abcdef");
    EXPECT_EQ(std::u16string(small), u"abc");
    EXPECT_EQ(WideSprintf(buffer, 32, u"bad %"), -1);
}

}  // namespace
