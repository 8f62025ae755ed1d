#pragma once

// Conversions between the host's UTF-8 and the 8-bit Latin-1 and UTF-16 texts of the game, for the
// text that crosses the platform layer (typed text, the clipboard).

#include <string>
#include <string_view>

namespace platform {

// Characters above 255 become `replacement`, or are left out when it is 0; so are malformed bytes.
[[nodiscard]] std::string Latin1FromUtf8(std::string_view utf8, char replacement);
[[nodiscard]] std::string Utf8FromLatin1(std::string_view latin1);
// Malformed bytes and unpaired surrogates are left out.
[[nodiscard]] std::u16string Utf16FromUtf8(std::string_view utf8);
[[nodiscard]] std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace platform
