#pragma once
// Line-end rules shared by the disk and memory line readers of the file streams.

#include <cstdint>
#include <string_view>

#include "foundation/strings/dstring.h"

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// The bytes that end a line whose end character is c, given the two bytes after it (0 when
// absent): CR CR LF and CR LF LF end one line in 3 bytes, CR LF and LF CR in 2, the rest in 1.
[[nodiscard]] inline std::uint32_t LineEndLength(char c, char next, char afterNext) {
    const char other = c == kCarriageReturn ? kLineFeed : kCarriageReturn;
    if (c == kCarriageReturn && (next == kCarriageReturn || next == kLineFeed) &&
        afterNext == kLineFeed)
        return 3;
    return next == other ? 2 : 1;
}

inline void AssignText(DString& out, std::string_view text) {
    out = DString(text);
}
