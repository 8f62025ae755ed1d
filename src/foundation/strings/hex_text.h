#pragma once
// Hexadecimal and printable forms of bytes, written into the caller's buffers.

#include <cstddef>
#include <cstdint>

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two upper-case digits per byte, high nibble first, then a terminator: dest holds 2n + 1 bytes.
void HexEncode(char* dest, const void* bytes, size_t count);
// Decodes min(strlen(text) / 2, maxBytes) bytes from digit pairs of either case; writes no
// terminator. Other characters are valued as the digits' formula gives, not rejected.
void HexDecode(void* dest, const char* text, size_t maxBytes);
int HexDigitValue(char c);
// As HexEncode, but nothing at all is written for no bytes.
void HexDump(char* dest, const void* bytes, size_t count);
// Copies `count` bytes, each below 32 or above 127 replaced by "?", and terminates dest there.
void PrintableCopy(char* dest, const void* source, size_t count);
