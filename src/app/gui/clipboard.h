#pragma once

// CClipboard: the toolkit's way to the system clipboard. Text edits copy and paste through it and
// the property window copies single values; it holds the bytes of its last fetch, which stay
// valid until the next one. The one instance is function-static (CClipboard::Get); the bytes
// travel through the platform back end's clipboard.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/strings/dstring.h"

// 1 for "Text" (any case); every other name gets a number of its own, the same for the life of
// the process.
std::uint32_t GetClipboardFormatId(const char* name);
// Puts a copy of the bytes on the clipboard as its only content; false when it refused them.
[[nodiscard]] bool SetClipboardBytes(const char* format, std::span<const std::byte> data);
// A copy of the clipboard's block in that format; false (and the buffer emptied) when absent.
[[nodiscard]] bool GetClipboardBytes(const char* format, std::vector<std::byte>& out);

class CClipboard {
public:
    static CClipboard& Get();

    [[nodiscard]] bool SetData(const char* format, const void* data, std::uint32_t size);
    // 8-bit text goes out as "Text" with its terminator, UTF-16 text as "UnicodeText" with its
    // 16-bit terminator. False when the clipboard refused it.
    [[nodiscard]] bool SetText(const DString& text);
    // The bytes of that format, held until the next fetch; null when the format is absent. The
    // size receives the block's size when given.
    const void* GetData(const char* format, std::uint32_t* size);
    // "UnicodeText" first (narrowed when every character fits 8 bits), then "Text". The text
    // ends at its terminator or at the end of the block, whichever comes first. False, and the
    // text unchanged, when the clipboard holds neither.
    [[nodiscard]] bool GetText(DString& out);

private:
    CClipboard() = default;

    std::vector<std::byte> m_Held;
    bool m_HoldsData = false;
};
