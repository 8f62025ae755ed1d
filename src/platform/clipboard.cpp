/*
 * Sends the two text formats to the system's clipboard through the back end's virtual calls and
 * keeps a block in another format inside the object. Both directions first classify the format
 * name with TextKindOf, and text is converted between a terminated block and UTF-8. A held block
 * counts only while the system's text equals the snapshot taken when it was stored. SetData
 * therefore drops the old block first, and GetData compares before it answers.
 */
#include "platform/clipboard.h"

#include <algorithm>
#include <cstring>

#include "platform/text_encoding.h"

namespace platform {
namespace {

enum class TextKind { None, Latin1, Utf16 };

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

TextKind TextKindOf(std::string_view format) {
    if (SameName(format, Clipboard::kTextFormat))
        return TextKind::Latin1;
    if (SameName(format, Clipboard::kUnicodeTextFormat))
        return TextKind::Utf16;
    return TextKind::None;
}

// The text up to its terminator (or the whole block when it has none).
std::string Utf8FromBlock(TextKind kind, std::span<const std::byte> data) {
    if (kind == TextKind::Latin1) {
        std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
        return Utf8FromLatin1(text.substr(0, text.find('\0')));
    }
    std::u16string text;
    // Units are put together from bytes, low byte first, so neither the block's alignment nor the
    // host's byte order matters: 41 00 gives 0x0041. The bound leaves out an odd last byte.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit = static_cast<char16_t>(std::to_integer<unsigned>(data[i]) |
                                                std::to_integer<unsigned>(data[i + 1]) << 8);
        if (unit == 0)
            break;
        text += unit;
    }
    return Utf8FromUtf16(text);
}

std::vector<std::byte> BlockFromUtf8(TextKind kind, std::string_view utf8) {
    std::vector<std::byte> block;
    if (kind == TextKind::Latin1) {
        const std::string text = Latin1FromUtf8(utf8, '?');
        block.resize(text.size() + 1);  // the terminator stays 0
        std::memcpy(block.data(), text.data(), text.size());
        return block;
    }
    for (char16_t unit : Utf16FromUtf8(utf8)) {
        block.push_back(static_cast<std::byte>(unit & 0xFF));
        block.push_back(static_cast<std::byte>(unit >> 8));
    }
    // Two zero bytes make one UTF-16 terminator, so "A" becomes 41 00 00 00.
    block.insert(block.end(), 2, std::byte{0});
    return block;
}

}  // namespace

bool Clipboard::SetData(std::string_view format, std::span<const std::byte> data) {
    DropHeld();
    const TextKind kind = TextKindOf(format);
    if (kind != TextKind::None)
        return WriteSystemText(Utf8FromBlock(kind, data));
    // Emptying the system's clipboard keeps other programs from pasting what was there before.
    if (format.empty() || !WriteSystemText(""))
        return false;
    // Reached only once the system's clipboard has been emptied. When that fails nothing is held,
    // since the old block is already dropped.
    m_HeldFormat = format;
    m_Held.assign(data.begin(), data.end());
    m_SystemTextWhenHeld = ReadSystemText();
    return true;
}

std::optional<std::vector<std::byte>> Clipboard::GetData(std::string_view format) {
    const TextKind kind = TextKindOf(format);
    if (kind != TextKind::None) {
        const std::string text = ReadSystemText();
        // Empty text counts as no text, so a stored empty string reads back as nullopt and not as
        // a lone terminator.
        if (text.empty())
            return std::nullopt;
        return BlockFromUtf8(kind, text);
    }
    // Catches a change of the system's text that OnSystemClipboardTaken did not report.
    if (!m_HeldFormat.empty() && ReadSystemText() != m_SystemTextWhenHeld)
        DropHeld();
    if (m_HeldFormat.empty() || !SameName(format, m_HeldFormat))
        return std::nullopt;
    return m_Held;
}

void Clipboard::OnSystemClipboardTaken() {
    DropHeld();
}

void Clipboard::DropHeld() {
    m_HeldFormat.clear();
    m_Held.clear();
    m_SystemTextWhenHeld.clear();
}

}  // namespace platform
