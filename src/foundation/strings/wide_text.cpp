#include "foundation/strings/wide_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "foundation/strings/narrow_text.h"
#include "foundation/strings/text_format.h"

namespace {

template <typename B>
int Code(B unit) {
    if constexpr (sizeof(B) == 1)
        return static_cast<unsigned char>(unit);
    else
        return unit;
}

int Same(int code) {
    return code;
}
int Upper(int code) {
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

// The difference of the first differing pair of codes within `count` units.
template <typename B, typename Fold>
int CompareUnits(const char16_t* a, const B* b, size_t count, Fold fold) {
    for (size_t i = 0; i < count; ++i) {
        const int difference = fold(Code(a[i])) - fold(Code(b[i]));
        if (difference != 0 || a[i] == 0)
            return difference;
    }
    return 0;
}

template <typename B, typename Fold>
const char16_t* FindUnits(const char16_t* text, const B* pattern, Fold fold) {
    size_t length = 0;
    while (pattern[length] != 0)
        ++length;
    for (; *text != 0; ++text)
        if (CompareUnits(text, pattern, length, fold) == 0)
            return text;
    return length == 0 ? text : nullptr;
}

constexpr size_t kAll = static_cast<size_t>(-1);

}  // namespace

size_t WideStrLen(const char16_t* text) {
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

char16_t* WideStrCopy(char16_t* dest, const char16_t* source) {
    size_t i = 0;
    do
        dest[i] = source[i];
    while (source[i++] != 0);
    return dest;
}

char16_t* WideStrNCopy(char16_t* dest, const char16_t* source, size_t count) {
    size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        dest[i] = source[i];
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

char16_t* WideStrCat(char16_t* dest, const char16_t* source) {
    WideStrCopy(dest + WideStrLen(dest), source);
    return dest;
}

char16_t* WideStrCatNarrow(char16_t* dest, const char* source) {
    char16_t* out = dest + WideStrLen(dest);
    size_t i = 0;
    do
        out[i] = char16_t(Code(source[i]));
    while (source[i++] != 0);
    return dest;
}

int WideStrCmp(const char16_t* a, const char16_t* b) {
    return CompareUnits(a, b, kAll, Same);
}
int WideStrCmpNarrow(const char16_t* a, const char* b) {
    return CompareUnits(a, b, kAll, Same);
}
int WideStrNCmp(const char16_t* a, const char16_t* b, size_t count) {
    return CompareUnits(a, b, count, Same);
}
int WideStrNCmpNarrow(const char16_t* a, const char* b, size_t count) {
    return CompareUnits(a, b, count, Same);
}
int WideStrICmp(const char16_t* a, const char16_t* b) {
    return CompareUnits(a, b, kAll, Upper);
}
int WideStrICmpNarrow(const char16_t* a, const char* b) {
    return CompareUnits(a, b, kAll, Upper);
}
int WideStrNICmp(const char16_t* a, const char16_t* b, size_t count) {
    return CompareUnits(a, b, count, Upper);
}
int WideStrNICmpNarrow(const char16_t* a, const char* b, size_t count) {
    return CompareUnits(a, b, count, Upper);
}

const char16_t* WideStrChr(const char16_t* text, char16_t c) {
    for (;; ++text) {
        if (*text == c)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

const char16_t* WideStrChrNarrow(const char16_t* text, char c) {
    return WideStrChr(text, char16_t(Code(c)));
}

const char16_t* WideStrRChr(const char16_t* text, char16_t c) {
    const char16_t* found = nullptr;
    for (;; ++text) {
        if (*text == c)
            found = text;
        if (*text == 0)
            return found;
    }
}

const char16_t* WideStrRChrNarrow(const char16_t* text, char c) {
    return WideStrRChr(text, char16_t(Code(c)));
}

const char16_t* WideStrStr(const char16_t* text, const char16_t* pattern) {
    return FindUnits(text, pattern, Same);
}
const char16_t* WideStrStrNarrow(const char16_t* text, const char* pattern) {
    return FindUnits(text, pattern, Same);
}
const char16_t* WideStrStrNoCase(const char16_t* text, const char16_t* pattern) {
    return FindUnits(text, pattern, Upper);
}
const char16_t* WideStrStrNarrowNoCase(const char16_t* text, const char* pattern) {
    return FindUnits(text, pattern, Upper);
}

bool WideIsAlpha(char16_t c) {
    return std::iswalpha(wint_t(c)) != 0;
}
bool WideIsUpper(char16_t c) {
    return std::iswupper(wint_t(c)) != 0;
}
bool WideIsSpace(char16_t c) {
    return std::iswspace(wint_t(c)) != 0;
}

int32_t WideStrToLong(const char16_t* text, const char16_t** end, int base) {
    constexpr int kNotADigit = 99;
    constexpr int kHexBase = 16;
    constexpr int kOctalBase = 8;
    constexpr int kDecimalBase = 10;
    const auto digitValue = [](char16_t c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + kDecimalBase;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + kDecimalBase;
        return kNotADigit;
    };

    const char16_t* at = text;
    while (WideIsSpace(*at))
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    if ((base == 0 || base == kHexBase) && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        base = kHexBase;
        at += 2;
    }
    if (base == 0)
        base = *at == '0' ? kOctalBase : kDecimalBase;

    // Negative numbers are built by subtracting, so the most negative value fits as well.
    int64_t value = 0;
    bool overflowed = false;
    const char16_t* first = at;
    for (int digit; (digit = digitValue(*at)) < base; ++at) {
        if (overflowed)
            continue;
        value = negative ? value * base - digit : value * base + digit;
        overflowed = value > INT32_MAX || value < INT32_MIN;
    }
    if (end != nullptr)
        *end = at == first ? text : at;
    if (overflowed)
        return negative ? INT32_MIN : INT32_MAX;
    return int32_t(value);
}

int32_t WideToInt(const char16_t* text) {
    constexpr int kDecimalBase = 10;
    return WideStrToLong(text, nullptr, kDecimalBase);
}

void WideToNarrowN(char* dest, const char16_t* source, size_t count) {
    for (size_t i = 0; i < count && source[i] != 0; ++i)
        dest[i] = char(source[i]);
}

double WideToFloat(const char16_t* text) {
    constexpr size_t kMaxUnits = 255;
    char narrow[kMaxUnits + 1] = {};
    WideToNarrowN(narrow, text, kMaxUnits);
    return ParseFloatPrefix(narrow);
}

namespace {

// Formats one conversion (its text from "%" to its letter, in `conversion`) with the next argument.
int FormatOneConversion(char* out, size_t capacity, const char* conversion, char letter,
                        bool longInteger, va_list& arguments) {
    // The wide forms "%C" and "%S" are not offered: their arguments are not UTF-16 here.
    switch (letter == 'C' || letter == 'S' ? ConversionKind::kNotAConversion
                                           : KindOfConversion(letter)) {
    case ConversionKind::kInteger:
        if (longInteger)
            return std::snprintf(out, capacity, conversion, va_arg(arguments, long long));
        return std::snprintf(out, capacity, conversion, va_arg(arguments, int));
    case ConversionKind::kFloating:
        return std::snprintf(out, capacity, conversion, va_arg(arguments, double));
    case ConversionKind::kCharacter:
        return std::snprintf(out, capacity, conversion, va_arg(arguments, int));
    case ConversionKind::kText:
        return std::snprintf(out, capacity, conversion, va_arg(arguments, const char*));
    case ConversionKind::kPointer:
        return std::snprintf(out, capacity, conversion, va_arg(arguments, void*));
    case ConversionKind::kPercent:
        return std::snprintf(out, capacity, "%%");
    case ConversionKind::kCount:
    case ConversionKind::kNotAConversion:
        break;
    }
    return -1;
}

}  // namespace

int WideSprintf(char16_t* dest, size_t capacity, const char16_t* format, ...) {
    if (capacity == 0)
        return -1;
    constexpr size_t kConversionSize = 32;
    constexpr size_t kPieceSize = 512;
    va_list arguments;
    va_start(arguments, format);
    size_t written = 0;
    const auto put = [&](char16_t unit) {
        if (written + 1 < capacity)
            dest[written++] = unit;
    };
    int result = 0;
    for (const char16_t* at = format; *at != 0 && result >= 0;) {
        if (*at != '%') {
            put(*at++);
            continue;
        }
        // Copy the conversion, with any "*" replaced by its argument, into an 8-bit conversion.
        char conversion[kConversionSize];
        size_t length = 0;
        conversion[length++] = '%';
        bool longInteger = false;
        char letter = 0;
        for (++at; *at != 0 && letter == 0 && length + kIntTextSize < kConversionSize; ++at) {
            const char16_t c = *at;
            if (c == '*') {
                char number[kIntTextSize];
                const int digits = IntToText(va_arg(arguments, int), number);
                for (int i = 0; i < digits; ++i)
                    conversion[length++] = number[i];
            } else if (c == 'l' || c == 'h' || c == 'L' || c == 'q' || c == 'j' || c == 'z' ||
                       c == 't') {
                longInteger = longInteger || c == 'l' || c == 'q' || c == 'j' || c == 'z';
            } else if (c < 128 && (std::strchr("0123456789.+- #", char(c)) != nullptr)) {
                conversion[length++] = char(c);
            } else {
                letter = c < 128 ? char(c) : '?';
                longInteger = longInteger && KindOfConversion(letter) == ConversionKind::kInteger;
                if (longInteger) {
                    // Every long form goes as long long, which has the same width here.
                    conversion[length++] = 'l';
                    conversion[length++] = 'l';
                }
                conversion[length++] = letter;
            }
        }
        conversion[length] = 0;
        char piece[kPieceSize];
        result = FormatOneConversion(piece, kPieceSize, conversion, letter, longInteger, arguments);
        for (int i = 0; i < result && size_t(i) + 1 < kPieceSize; ++i)
            put(char16_t(static_cast<unsigned char>(piece[i])));
    }
    va_end(arguments);
    dest[written] = 0;
    return result < 0 ? -1 : int(written);
}
