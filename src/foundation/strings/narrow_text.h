#pragma once
// Routines on zero-terminated 8-bit texts, edited in place: whitespace, case, prefixes and
// suffixes, searching and comparison. Case folding maps A-Z to a-z and nothing else, so results
// never depend on the locale; numbers are parsed without it too. Destinations are the caller's.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

// The whitespace set, tab, space, CR and LF.
inline constexpr char kWhitespaceChars[] = "\t \r\n";

constexpr char FoldToLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
constexpr char FoldToUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// True when `text` started with `prefix` (without regard to case) and the prefix was removed.
bool StripPrefixNoCase(char* text, const char* prefix);
// True when `text` ended with `suffix` (without regard to case) and was cut before it.
bool StripSuffixNoCase(char* text, const char* suffix);
// Tab, space, CR, LF, and also the terminator.
bool IsWhitespaceChar(int c);
bool IsAllWhitespaceText(const char* text);
const char* SkipWhitespace(const char* text);
char* SkipWhitespace(char* text);
const char* SkipToWhitespace(const char* text);
char* SkipToWhitespace(char* text);
void TrimLeftText(char* text);
void TrimRightText(char* text);
void TrimText(char* text);
void RemoveWhitespaceText(char* text);
void KeepOnlyCharsText(char* text, const char* set);
void ToUpperAscii(char* text);
void ToLowerAscii(char* text);
void ReplaceCharText(char* text, char a, char b);
// The difference of the first differing pair of lower-cased characters, 0 when equal.
int CompareNoCaseText(const char* a, const char* b);
int CompareNoCaseTextN(const char* a, const char* b, size_t count);
// Null when the pattern is absent or the text is empty.
const char* StrStrNoCase(const char* text, const char* pattern);
// The first `c` among the first `count` characters before the terminator, or null.
const char* FindCharN(const char* text, size_t count, char c);

// Room for the decimal text of any 32-bit value and its terminator.
inline constexpr size_t kIntTextSize = 12;
// Writes the decimal text of value; answers the number of characters written.
int IntToText(int32_t value, char (&buffer)[kIntTextSize]);

// Case is ignored, every run of whitespace equals one space, and leading and trailing whitespace
// do not count. A text ends at its length or at a zero character, whichever comes first.
int CompareIgnoringWhitespace(const char* a, const char* b);
int CompareIgnoringWhitespaceN(const char* a, const char* b, size_t lengthA, size_t lengthB);

// The leading number of a text as atoi and atof read it (leading whitespace, a sign, then the
// longest number), but never through the locale: the decimal point is always ".".
int32_t ParseIntPrefix(const char* text);
double ParseFloatPrefix(const char* text);

// std::from_chars for a number written in decimal digits (after an optional '-'). The words for
// infinity and not-a-number, which no file of the game holds, which the classic runtime reads as
// no number and which nothing downstream could draw or count with, give invalid_argument.
template <typename N>
std::from_chars_result FromDecimalChars(const char* first, const char* last, N& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.'))
        return {first, std::errc::invalid_argument};
    return std::from_chars(first, last, value);
}
