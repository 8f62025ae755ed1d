/*
 * Estimates how long a printf-style result will be, formats into bounded buffers and words byte
 * counts for display. The estimate walks the format and the arguments together, adding one for
 * each literal character and a bound for each conversion, while a Watch notes text arguments that
 * start inside a given memory range. Estimating and formatting both work on copies of the argument
 * list, so a caller can estimate, format and format again from the same list. The estimate can be
 * short, so the length returned by the formatter decides whether the text fitted.
 */
#include "foundation/strings/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>

namespace {

// Upper bounds of one conversion's text.
constexpr size_t kIntegerBound = 32;
constexpr size_t kFloatingBound = 64;  // every single-precision value printed with "%f"
constexpr size_t kAlternateFormBound = 2;
constexpr size_t kPointerBound = 2 + 2 * sizeof(void*);  // "0x" and the digits
constexpr size_t kNullTextLength = 6;                    // the formatter prints "(null)"
constexpr size_t kMaxMultibyteUnit = 4;

enum class LengthModifier : uint8_t { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kSize };

// Takes the argument of an integer conversion by its real width, so that later ones stay in step.
void SkipInteger(va_list& arguments, LengthModifier length) {
    switch (length) {
    case LengthModifier::kLong:
        (void)va_arg(arguments, long);
        break;
    case LengthModifier::kLongLong:
        (void)va_arg(arguments, long long);
        break;
    case LengthModifier::kSize:
        (void)va_arg(arguments, size_t);
        break;
    // char and short arguments are promoted to int in a variadic call, so they are taken as int.
    default:
        (void)va_arg(arguments, int);
        break;
    }
}

// There is no case for float, because a variadic call passes it as double.
void SkipFloating(va_list& arguments, LengthModifier length) {
    if (length == LengthModifier::kLongDouble)
        (void)va_arg(arguments, long double);
    else
        (void)va_arg(arguments, double);
}

// Length modifiers change what the next conversion takes; other characters leave it alone.
LengthModifier LengthAfter(LengthModifier length, char c) {
    switch (c) {
    // Doubled letters are handled one at a time: the first "h" gives kShort and the second kChar,
    // just as "l" and "ll" give kLong and kLongLong.
    case 'h':
        return length == LengthModifier::kShort ? LengthModifier::kChar : LengthModifier::kShort;
    case 'l':
        return length == LengthModifier::kLong ? LengthModifier::kLongLong : LengthModifier::kLong;
    case 'q':
    case 'j':
        return LengthModifier::kLongLong;
    case 'z':
    case 't':
        return LengthModifier::kSize;
    case 'L':
        return LengthModifier::kLongDouble;
    default:
        return length;
    }
}

// A half-open range to look out for. Default-constructed it has no flag to set, so See does
// nothing.
struct Watch {
    const void* begin = nullptr;
    const void* end = nullptr;
    bool* touched = nullptr;

    void See(const void* pointer) const {
        // std::less gives a total order even for pointers into unrelated objects, which the
        // built-in < does not promise. The flag is only ever set here, so one hit among several
        // arguments is enough.
        if (touched != nullptr && pointer != nullptr && !std::less<const void*>()(pointer, begin) &&
            std::less<const void*>()(pointer, end))
            *touched = true;
    }
};

size_t TextLength(va_list& arguments, bool wide, const Watch& watch) {
    if (wide) {
        const auto* text = va_arg(arguments, const wchar_t*);
        // Counts four bytes for each wide character, as the narrow output may need several for
        // one.
        return text == nullptr ? kNullTextLength : std::wcslen(text) * kMaxMultibyteUnit;
    }
    const auto* text = va_arg(arguments, const char*);
    watch.See(text);
    return text == nullptr ? kNullTextLength : std::strlen(text);
}

// Reads one conversion after its "%" and answers its bound; `at` moves past its letter.
size_t EstimateConversion(const char*& at, va_list& arguments, const Watch& watch) {
    size_t count = 0;
    size_t width = 0;
    // Used for text conversions only. A numeric precision does not raise the bound, so "%.80f" is
    // still counted as 64 and the caller has to cope with a longer result.
    size_t precision = 0;
    bool afterDot = false;
    bool hasPrecision = false;
    LengthModifier length = LengthModifier::kNone;
    for (;; ++at) {
        const char c = *at;
        // The format ended inside a conversion. `at` stays on the terminator, so the loop in
        // Estimate ends as well.
        if (c == 0)
            break;
        // A "0" directly after the dot is skipped here too. "%.0s" therefore counts its text in
        // full, which only makes the estimate larger.
        if (c == ' ' || c == '+' || c == '-' || c == '0')
            continue;
        if (c == '#') {
            count += kAlternateFormBound;
            continue;
        }
        if (c == '.') {
            afterDot = true;
            continue;
        }
        if ((c >= '1' && c <= '9') || c == '*') {
            long value = 0;
            if (c == '*') {
                value = va_arg(arguments, int);
            } else {
                char* end = nullptr;
                value = std::strtol(at, &end, 10);
                // The loop's own ++at follows, so this stops on the last digit. In "%12d" it rests
                // on the "2" and the next pass sees the "d".
                at = end - 1;
            }
            if (afterDot) {
                // A negative precision counts as none.
                hasPrecision = value >= 0;
                precision = value >= 0 ? size_t(value) : 0;
            } else {
                // A negative "*" width means left alignment in the same width, so -8 reserves 8
                // characters.
                width = size_t(value < 0 ? -value : value);
            }
            continue;
        }
        const ConversionKind kind = KindOfConversion(c);
        switch (kind) {
        case ConversionKind::kPercent:
            count += 1;
            break;
        case ConversionKind::kCharacter:
            count += c == 'C' || length == LengthModifier::kLong ? kMaxMultibyteUnit : 1;
            (void)va_arg(arguments, int);
            break;
        case ConversionKind::kInteger:
            count += kIntegerBound;
            SkipInteger(arguments, length);
            break;
        case ConversionKind::kPointer:
            count += kPointerBound;
            (void)va_arg(arguments, void*);
            break;
        // Takes a pointer argument but prints nothing, so only the argument list advances.
        case ConversionKind::kCount:
            (void)va_arg(arguments, void*);
            break;
        case ConversionKind::kFloating:
            count += kFloatingBound;
            SkipFloating(arguments, length);
            break;
        case ConversionKind::kText: {
            const size_t text =
                TextLength(arguments, c == 'S' || length == LengthModifier::kLong, watch);
            // The precision caps the text: "%.3s" with "hello" counts 3.
            count += hasPrecision && text > precision ? precision : text;
            break;
        }
        case ConversionKind::kNotAConversion:
            // The letter does not end the conversion, so the scan goes on. In "%ld" the "l" is
            // remembered here and the "d" then takes a long.
            length = LengthAfter(length, c);
            break;
        }
        const bool ends = kind != ConversionKind::kNotAConversion;
        if (ends) {
            ++at;
            break;
        }
    }
    // The width is a minimum for the whole conversion: "%40d" counts 40, while "%5d" keeps the
    // integer bound of 32.
    return count < width ? width : count;
}

size_t Estimate(const char* format, va_list arguments, const Watch& watch) {
    va_list walk;
    // Walking a va_list uses it up, so the copy leaves the caller's list ready for the real
    // formatting.
    va_copy(walk, arguments);
    size_t total = 0;
    // "HP: %d" counts 4 literal characters and 32 for the integer, 36 in all.
    for (const char* at = format; *at != 0;) {
        if (*at != '%') {
            ++total;
            ++at;
            continue;
        }
        ++at;
        total += EstimateConversion(at, walk, watch);
    }
    va_end(walk);
    return total;
}

}  // namespace

// A conversion letter missing from this table would leave its argument untaken, and the estimate
// would read the later arguments from the wrong places.
ConversionKind KindOfConversion(char letter) {
    switch (letter) {
    case '%':
        return ConversionKind::kPercent;
    case 'c':
    case 'C':
        return ConversionKind::kCharacter;
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return ConversionKind::kInteger;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return ConversionKind::kFloating;
    case 's':
    case 'S':
        return ConversionKind::kText;
    case 'p':
        return ConversionKind::kPointer;
    case 'n':
        return ConversionKind::kCount;
    default:
        return ConversionKind::kNotAConversion;
    }
}

size_t EstimateFormattedLength(const char* format, va_list arguments) {
    return Estimate(format, arguments, Watch{});
}

size_t EstimateFormattedLength(const char* format, va_list arguments, const void* begin,
                               const void* end, bool* textInRange) {
    *textInRange = false;
    return Estimate(format, arguments, Watch{begin, end, textInRange});
}

// Answers the length of the full text without its terminator, even when the output was cut. A
// result of `capacity` or more means it did not fit, and a negative one means an error.
int FormatBoundedV(char* dest, size_t capacity, const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(dest, capacity, format, copy);
    va_end(copy);
    return length;
}

int FormatBounded(char* dest, size_t capacity, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBoundedV(dest, capacity, format, arguments);
    va_end(arguments);
    return length;
}

const char* FormatByteSize(float bytes) {
    constexpr size_t kBufferSize = 80;
    // Shared by all calls: the next call overwrites the text, so a caller must copy what it wants
    // to keep and must not call this from two threads at once.
    static char buffer[kBufferSize];

    struct Band {
        double below;  // the first value of the next band
        double unit;
        const char* format;  // "%d" forms show the truncated value
    };
    constexpr double kK = 1024.0;
    constexpr double kNearlyAHundred = 99.0;  // below 99 units the text keeps one decimal
    // The bands must stay in ascending order, as the first one whose limit lies above the value is
    // taken. 1536 bytes give "1.5 KB", and 204800 bytes, past 99 KB, give "200 KB".
    static const Band kBands[] = {
        {kK, 1, "%d bytes"},
        {kNearlyAHundred * kK, kK, "%.1f KB"},
        {kK * kK, kK, "%d KB"},
        {kNearlyAHundred * kK * kK, kK * kK, "%.1f MB"},
        {kK * kK * kK, kK * kK, "%d MB"},
        {kNearlyAHundred * kK * kK * kK, kK * kK * kK, "%.1f GB"},
        {kK * kK * kK * kK, kK * kK * kK, "%d GB"},
        {kNearlyAHundred * kK * kK * kK * kK, kK * kK * kK * kK, "%.1f TB"},
        {HUGE_VAL, kK * kK * kK * kK, "%d TB"},
    };
    const double value = bytes;
    const Band* band = kBands;
    // The negated comparison lets a not-a-number value move on to the last band, whose HUGE_VAL
    // limit ends the loop for it and for infinity.
    while (band->below != HUGE_VAL && !(value < band->below))
        ++band;
    const double scaled = value / band->unit;
    // The argument's type must match the conversion: "%d" needs an int and "%.1f" a double.
    if (std::strstr(band->format, "%d") != nullptr) {
        // Clamped, as no float of bytes reaches 2^31 terabytes but a conversion must not overflow.
        const double whole = std::clamp(std::trunc(scaled), double(INT32_MIN), double(INT32_MAX));
        // Not-a-number passes through trunc and clamp unchanged and cannot be converted to int, so
        // it is shown as 0.
        std::snprintf(buffer, kBufferSize, band->format, int(std::isnan(whole) ? 0 : whole));
    } else {
        std::snprintf(buffer, kBufferSize, band->format, scaled);
    }
    return buffer;
}
