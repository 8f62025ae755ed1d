#pragma once
// The length estimate that sizes printf-style formatting, bounded formatting into fixed buffers,
// and the byte-size text of memory reports.

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// An upper bound for the characters (terminator not counted) that the format writes with these
// arguments for the conversions the program uses: "%d" 32, "%f" and the other floating forms 64,
// "%s" the text's length. Formatting through DString or FormatBounded is bounded, so a conversion
// that writes more than its estimate (a huge double) costs a second pass, never an overrun.
size_t EstimateFormattedLength(const char* format, va_list arguments);
// The same estimate, telling also whether a "%s" argument points into [begin, end), where a
// formatter must not write while it reads.
size_t EstimateFormattedLength(const char* format, va_list arguments, const void* begin,
                               const void* end, bool* textInRange);

// What a printf conversion letter takes, for the code that walks formats; length modifiers and
// flags are not conversions.
enum class ConversionKind : uint8_t {
    kNotAConversion,
    kPercent,
    kCharacter,
    kInteger,
    kFloating,
    kText,
    kPointer,
    kCount,
};
ConversionKind KindOfConversion(char letter);

// vsnprintf into `capacity` bytes; answers the length the whole text needs, which the written
// text is cut to fit when it is capacity or more. A negative answer is a bad format.
int FormatBounded(char* dest, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int FormatBoundedV(char* dest, size_t capacity, const char* format, va_list arguments);

// "%d bytes", "%.1f KB", "%d KB", ... "%d TB" of a byte count, in one static buffer that the next
// call overwrites.
const char* FormatByteSize(float bytes);
