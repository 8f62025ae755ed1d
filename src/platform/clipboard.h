#pragma once

// The clipboard, holding one piece of data under a named format at a time. Text goes through the
// system's clipboard, so that other programs can paste it and the game can paste theirs: "Text"
// is 8-bit Latin-1 text and "UnicodeText" UTF-16 text (little-endian), each with its terminator.
// Other formats (the editor's objects) stay in this process, until another program takes the
// system's clipboard. Format names compare without regard to case. The back end owns the one
// clipboard.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Puts a copy of the bytes on the clipboard as its only content.
    [[nodiscard]] bool SetData(std::string_view format, std::span<const std::byte> data);
    // A copy of what the clipboard holds in that format; nullopt when it holds nothing in it.
    [[nodiscard]] std::optional<std::vector<std::byte>> GetData(std::string_view format);

    // Told by the back end when another program took the system's clipboard.
    void OnSystemClipboardTaken();

    static constexpr std::string_view kTextFormat = "Text";
    static constexpr std::string_view kUnicodeTextFormat = "UnicodeText";

protected:
    // The system's clipboard text in UTF-8; empty text empties it.
    [[nodiscard]] virtual bool WriteSystemText(const std::string& utf8) = 0;
    // Empty when it holds no text.
    [[nodiscard]] virtual std::string ReadSystemText() = 0;

private:
    void DropHeld();

    std::string m_HeldFormat;  // empty while nothing is held here
    std::vector<std::byte> m_Held;
    std::string m_SystemTextWhenHeld;
};

}  // namespace platform
