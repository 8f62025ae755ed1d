/*
 * Converts text one code point at a time: NextCodePoint decodes UTF-8 strictly, AppendUtf8 encodes
 * it, and the public functions join these to Latin-1 bytes or UTF-16 units. Bad input does not
 * stop a conversion; it is dropped or replaced and the work goes on at the next byte or unit.
 */
#include "platform/text_encoding.h"

#include <cstdint>
#include <optional>

namespace platform {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800, kSurrogateLast = 0xDFFF;
constexpr char32_t kLowSurrogateFirst = 0xDC00;

// Reads one code point at `at` and moves past it; nullopt (having skipped one byte) for bytes
// that are not well-formed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    // The caller must keep `at` below the text's size. Only the lead byte is passed here; the rest
    // is passed at the end, once the whole sequence has proved valid, so a failure resumes at the
    // very next byte.
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        // Here length counts the bytes after the lead, which contributes its low bits to the
        // value.
        length = 1, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size())
        return std::nullopt;
    for (int i = 0; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each following byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) |
        // 0x29, which is 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms would let one character be spelled several ways.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by length. C0 80 decodes to 0 with length 1, below the shortest allowed
    // 0x80, and is refused. Surrogates are UTF-16 halves and no characters of their own.
    if (value < kShortest[length] || value > kMaxCodePoint ||
        (value >= kSurrogateFirst && value <= kSurrogateLast))
        return std::nullopt;
    at += length;
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // 0xE9 splits into 0x03 and 0x29, giving C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Latin1FromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        // Replacement works per failed read: a character above 255 gives one, but a three-byte
        // sequence cut off after two bytes gives two, as its second byte fails again on its own.
        if (c && *c <= 0xFF)
            out += static_cast<char>(*c);
        else if (replacement != 0)
            out += replacement;
    }
    return out;
}

std::string Utf8FromLatin1(std::string_view latin1) {
    std::string out;
    // The unsigned cast keeps bytes from 0x80 up as 128 to 255; a signed char would widen to a
    // huge code point.
    for (char c : latin1)
        AppendUtf8(out, static_cast<std::uint8_t>(c));
    return out;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, at);
        if (!c)
            continue;
        if (*c < 0x10000) {
            out += static_cast<char16_t>(*c);
        } else {
            // U+1F600 leaves offset 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
            // 0x200, give DE00.
            const char32_t offset = *c - 0x10000;
            out += static_cast<char16_t>(kSurrogateFirst + (offset >> 10));
            out += static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit < kSurrogateFirst || unit > kSurrogateLast) {
            AppendUtf8(out, unit);
            continue;
        }
        const bool high = unit < kLowSurrogateFirst;
        // The bound is tested before the next unit is read. A high half without a partner, or a
        // low half on its own, falls through and adds nothing.
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= kLowSurrogateFirst &&
            utf16[i + 1] <= kSurrogateLast) {
            // Advancing i here consumes the low half, so the loop does not meet it again as an
            // unpaired one.
            const char32_t low = utf16[++i];
            AppendUtf8(out,
                       0x10000 + ((unit - kSurrogateFirst) << 10) + (low - kLowSurrogateFirst));
        }
    }
    return out;
}

}  // namespace platform
