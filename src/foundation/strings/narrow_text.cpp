/*
 * Edits, searches, compares and parses zero-terminated 8-bit texts without allocating. Functions
 * that remove characters either shift the rest down or read with one pointer and write with
 * another that cannot overtake it, so the text only shrinks in place. Case-blind comparisons fold
 * through Lowered, and the trimming, skipping and comparing code shares IsSpace, which does not
 * count the terminator. The number parsers handle leading whitespace and the sign themselves
 * before reading digits.
 */
#include "foundation/strings/narrow_text.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// Going through unsigned char gives bytes above 127 the values 128 to 255 whether or not char is
// signed, so they sort after the ASCII letters.
int Lowered(char c) {
    return static_cast<unsigned char>(FoldToLower(c));
}

bool IsSpace(char c) {
    // strchr also finds the set's own terminator, so zero has to be excluded. Otherwise
    // SkipWhitespace would run past the end of the text.
    return c != 0 && std::strchr(kWhitespaceChars, c) != nullptr;
}

// The end of a text that ends at its length or at a zero character.
const char* EndOf(const char* text, size_t length) {
    const void* zero = std::memchr(text, 0, length);
    return zero != nullptr ? static_cast<const char*>(zero) : text + length;
}

const char* SkipSpaces(const char* at, const char* end) {
    while (at < end && IsSpace(*at))
        ++at;
    return at;
}

const char* TrimSpaces(const char* begin, const char* end) {
    while (end > begin && IsSpace(end[-1]))
        --end;
    return end;
}

}  // namespace

bool StripPrefixNoCase(char* text, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (CompareNoCaseTextN(text, prefix, length) != 0)
        return false;
    // Source and destination overlap, which memmove permits and memcpy does not. The + 1 brings
    // the terminator along.
    std::memmove(text, text + length, std::strlen(text + length) + 1);
    return true;
}

bool StripSuffixNoCase(char* text, const char* suffix) {
    const size_t length = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    // An empty suffix answers false, whereas an empty prefix answers true above. The length check
    // also keeps the subtraction below from wrapping around.
    if (suffixLength == 0 || length < suffixLength)
        return false;
    if (CompareNoCaseText(text + length - suffixLength, suffix) != 0)
        return false;
    text[length - suffixLength] = 0;
    return true;
}

bool IsWhitespaceChar(int c) {
    return std::strchr(kWhitespaceChars, c) != nullptr;
}

// An empty text counts as all whitespace.
bool IsAllWhitespaceText(const char* text) {
    return *SkipWhitespace(text) == 0;
}

const char* SkipWhitespace(const char* text) {
    while (IsSpace(*text))
        ++text;
    return text;
}

char* SkipWhitespace(char* text) {
    return const_cast<char*>(SkipWhitespace(static_cast<const char*>(text)));
}

const char* SkipToWhitespace(const char* text) {
    while (*text != 0 && !IsSpace(*text))
        ++text;
    return text;
}

char* SkipToWhitespace(char* text) {
    return const_cast<char*>(SkipToWhitespace(static_cast<const char*>(text)));
}

void TrimLeftText(char* text) {
    const char* first = SkipWhitespace(text);
    if (first != text)
        std::memmove(text, first, std::strlen(first) + 1);
}

void TrimRightText(char* text) {
    const size_t length = std::strlen(text);
    *const_cast<char*>(TrimSpaces(text, text + length)) = 0;
}

void TrimText(char* text) {
    // Trimming the right end first leaves fewer characters for the left trim to move.
    TrimRightText(text);
    TrimLeftText(text);
}

void KeepOnlyCharsText(char* text, const char* set) {
    char* out = text;
    for (const char* in = text; *in != 0; ++in)
        if (std::strchr(set, *in) != nullptr)
            *out++ = *in;
    *out = 0;
}

void RemoveWhitespaceText(char* text) {
    char* out = text;
    for (const char* in = text; *in != 0; ++in)
        if (!IsSpace(*in))
            *out++ = *in;
    *out = 0;
}

void ToUpperAscii(char* text) {
    for (; *text != 0; ++text)
        *text = FoldToUpper(*text);
}

void ToLowerAscii(char* text) {
    for (; *text != 0; ++text)
        *text = FoldToLower(*text);
}

void ReplaceCharText(char* text, char a, char b) {
    for (; *text != 0; ++text)
        if (*text == a)
            *text = b;
}

int CompareNoCaseText(const char* a, const char* b) {
    // The largest size_t serves as no limit, so the terminator ends the comparison.
    return CompareNoCaseTextN(a, b, static_cast<size_t>(-1));
}

int CompareNoCaseTextN(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int difference = Lowered(a[i]) - Lowered(b[i]);
        // An equal pair of zeros ends both texts, and nothing behind them is read. "ab" against
        // "abc" gives 0 - 'c' = -99.
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

const char* StrStrNoCase(const char* text, const char* pattern) {
    const size_t length = std::strlen(pattern);
    for (; *text != 0; ++text)
        if (CompareNoCaseTextN(text, pattern, length) == 0)
            return text;
    return nullptr;
}

const char* FindCharN(const char* text, size_t count, char c) {
    for (size_t i = 0; i < count && text[i] != 0; ++i)
        if (text[i] == c)
            return text + i;
    return nullptr;
}

int IntToText(int32_t value, char (&buffer)[kIntTextSize]) {
    // to_chars writes no terminator, so one byte is held back for it. The longest text,
    // "-2147483648", has 11 characters and just fits.
    const auto result = std::to_chars(buffer, buffer + kIntTextSize - 1, value);
    *result.ptr = 0;
    return int(result.ptr - buffer);
}

int CompareIgnoringWhitespace(const char* a, const char* b) {
    return CompareIgnoringWhitespaceN(a, b, std::strlen(a), std::strlen(b));
}

int CompareIgnoringWhitespaceN(const char* a, const char* b, size_t lengthA, size_t lengthB) {
    constexpr int kSpace = ' ';  // a run of whitespace counts as one space
    const char* endA = EndOf(a, lengthA);
    const char* endB = EndOf(b, lengthB);
    a = SkipSpaces(a, endA);
    b = SkipSpaces(b, endB);
    while (a < endA && b < endB) {
        const bool spaceA = IsSpace(*a);
        const bool spaceB = IsSpace(*b);
        // Both runs are skipped whole, so "a \t b" equals "a b".
        if (spaceA && spaceB) {
            a = SkipSpaces(a, endA);
            b = SkipSpaces(b, endB);
        } else if (spaceA) {
            // Whitespace against another character compares as a space: "a b" against "ab" gives
            // 32 - 98 = -66.
            return kSpace - Lowered(*b);
        } else if (spaceB) {
            return Lowered(*a) - kSpace;
        } else {
            const int difference = Lowered(*a) - Lowered(*b);
            if (difference != 0)
                return difference;
            ++a;
            ++b;
        }
    }
    // Trailing whitespace does not count.
    a = SkipSpaces(a, endA);
    b = SkipSpaces(b, endB);
    // Anything left here is not whitespace, so the longer text sorts after the shorter one.
    if (a < endA)
        return 1;
    return b < endB ? -1 : 0;
}

int32_t ParseIntPrefix(const char* text) {
    text = SkipWhitespace(text);
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // Accumulate as a negative number, which holds the most negative value too.
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 - (*text - '0');
        // Stopping once the value is out of range keeps a long run of digits from overflowing 64
        // bits. "99999999999" stops after ten digits and is clamped to 2147483647 below.
        if (value < int64_t(INT32_MIN) - 1)
            break;
    }
    if (!negative)
        value = -value;
    return int32_t(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

double ParseFloatPrefix(const char* text) {
    text = SkipWhitespace(text);
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    double value = 0;
    // A second sign makes the text no number. Without this test from_chars would accept the minus
    // in "+-5".
    if (*text == '-' || *text == '+')
        return 0;
    // from_chars does not accept a leading '+', which is why the sign was consumed above.
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    // Out of range: from_chars leaves the value alone, atof would give infinity or zero.
    if (result.ec == std::errc::result_out_of_range) {
        const char* exponent = std::strpbrk(text, "eE");
        // The exponent counts only if it lies within the number just read, not in later text.
        // "1e-999" gives 0 and "1e999" gives infinity.
        const bool tiny = exponent != nullptr && exponent < result.ptr && exponent[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}
