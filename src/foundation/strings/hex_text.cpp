/*
 * Turns bytes into hexadecimal digit pairs and back, and copies bytes as printable text. The
 * caller provides every buffer and must size it, since only decoding takes a limit.
 */
#include "foundation/strings/hex_text.h"

#include <cstring>

namespace {

void WriteHexPair(char* dest, uint8_t byte) {
    constexpr int kNibbleBits = 4;
    constexpr uint8_t kNibbleMask = 0x0F;
    dest[0] = kHexDigits[byte >> kNibbleBits];
    dest[1] = kHexDigits[byte & kNibbleMask];
}

}  // namespace

void HexEncode(char* dest, const void* bytes, size_t count) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        WriteHexPair(dest + 2 * i, in[i]);
    dest[2 * count] = 0;
}

int HexDigitValue(char c) {
    // Letters of either case decode; other characters are not rejected.
    constexpr int kUpperLetterBase = 'A' - 10;
    // The base makes the first letter worth 10: 'a' - 10 is 87, so 'f' (102) gives 15.
    constexpr int kLowerLetterBase = 'a' - 10;
    if (c < 'A')
        return c - '0';
    return c < 'a' ? c - kUpperLetterBase : c - kLowerLetterBase;
}

void HexDecode(void* dest, const char* text, size_t maxBytes) {
    constexpr int kNibble = 16;
    auto* out = static_cast<uint8_t*>(dest);
    // The division drops an odd last digit, so "ABC" decodes to one byte.
    size_t count = std::strlen(text) / 2;
    if (count > maxBytes)
        count = maxBytes;
    // The first digit is the high nibble: "7F" gives 7 * 16 + 15 = 127.
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(HexDigitValue(text[2 * i]) * kNibble + HexDigitValue(text[2 * i + 1]));
}

void HexDump(char* dest, const void* bytes, size_t count) {
    if (count != 0)
        HexEncode(dest, bytes, count);
}

void PrintableCopy(char* dest, const void* source, size_t count) {
    constexpr uint8_t kFirstPrintable = 32;
    constexpr uint8_t kLastKept = 127;
    const auto* in = static_cast<const uint8_t*>(source);
    for (size_t i = 0; i < count; ++i)
        dest[i] = in[i] < kFirstPrintable || in[i] > kLastKept ? '?' : char(in[i]);
    dest[count] = 0;
}
