/*
 * Moves blocks of bytes between callers and the platform clipboard under format names, and turns
 * text into such blocks and back. Each transfer ends in SetClipboardBytes or GetClipboardBytes,
 * which alone reach the back end. CClipboard adds the text encodings and one buffer that GetData
 * refills, so GetText too replaces what an earlier GetData pointer refers to. Format numbers stand
 * apart from this path: the transfers pass names.
 */
#include "app/gui/clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/clipboard.h"

namespace {

// The standard 8-bit text format keeps its fixed number.
constexpr std::uint32_t kTextFormatId = 1;
// Other names are numbered from here, in the order they are first asked for.
constexpr std::uint32_t kFirstNamedFormatId = 0x100;

// Folds only A to Z, whatever the locale, and reads a null name as an empty one.
std::string Lowered(const char* name) {
    std::string lowered(name ? name : "");
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

bool IsTextFormatName(const char* name) {
    return Lowered(name) == "text";
}

}  // namespace

std::uint32_t GetClipboardFormatId(const char* name) {
    if (IsTextFormatName(name))
        return kTextFormatId;
    // A name's place in this table is its number, so entries must not be removed or reordered: the
    // third new name gets 0x102 for good.
    static std::vector<std::string> names;
    const std::string key = Lowered(name);
    const auto found = std::find(names.begin(), names.end(), key);
    if (found != names.end()) {
        return kFirstNamedFormatId + static_cast<std::uint32_t>(found - names.begin());
    }
    names.push_back(key);
    return kFirstNamedFormatId + static_cast<std::uint32_t>(names.size() - 1);
}

bool SetClipboardBytes(const char* format, std::span<const std::byte> data) {
    if (!format)
        return false;
    return platform::GetBackend().GetClipboard().SetData(format, data);
}

bool GetClipboardBytes(const char* format, std::vector<std::byte>& out) {
    out.clear();
    if (!format)
        return false;
    auto data = platform::GetBackend().GetClipboard().GetData(format);
    if (!data)
        return false;
    out = std::move(*data);
    return true;
}

CClipboard& CClipboard::Get() {
    static CClipboard clipboard;
    return clipboard;
}

bool CClipboard::SetData(const char* format, const void* data, std::uint32_t size) {
    // Null is accepted with size 0 and sets an empty block; null with a size would claim bytes
    // that are not there.
    if (!data && size)
        return false;
    return SetClipboardBytes(format, {static_cast<const std::byte*>(data), size});
}

bool CClipboard::SetText(const DString& text) {
    if (text.IsWide()) {
        const std::u16string_view units = text.WideView();
        std::vector<std::byte> bytes;
        bytes.reserve(units.size() * 2 + 2);
        // The low byte goes first whatever the host's byte order, so U+20AC is stored as AC 20.
        // GetText puts the units together in the same order.
        for (char16_t unit : units) {
            bytes.push_back(static_cast<std::byte>(unit & 0xFF));
            bytes.push_back(static_cast<std::byte>(unit >> 8));
        }
        bytes.push_back(std::byte{0});
        bytes.push_back(std::byte{0});
        return SetClipboardBytes("UnicodeText", bytes);
    }
    const std::string_view chars = text.View();
    // One byte more than the text, all zero: the copy below leaves the last one as the terminator.
    std::vector<std::byte> bytes(chars.size() + 1, std::byte{0});
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return SetClipboardBytes("Text", bytes);
}

const void* CClipboard::GetData(const char* format, std::uint32_t* size) {
    m_HoldsData = GetClipboardBytes(format, m_Held);
    if (size)
        *size = m_HoldsData ? static_cast<std::uint32_t>(m_Held.size()) : 0;
    if (!m_HoldsData)
        return nullptr;
    // An empty block still answers a valid pointer: the format is present.
    static const std::byte kNothing{};
    return m_Held.empty() ? &kNothing : m_Held.data();
}

bool CClipboard::GetText(DString& out) {
    std::uint32_t size = 0;
    // An empty "UnicodeText" block still counts as present and gives an empty text; "Text" is not
    // tried then.
    if (const void* data = GetData("UnicodeText", &size)) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::u16string units;
        // Needs both bytes of a unit, so an odd last byte is left out: a block of 5 bytes gives at
        // most two units.
        for (std::uint32_t i = 0; i + 1 < size; i += 2) {
            const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
            if (!unit)
                break;
            units.push_back(unit);
        }
        // One unit above 0xFF keeps the whole text wide: U+00E9 alone is narrowed, U+00E9 with
        // U+20AC is not.
        const bool fitsEightBits =
            std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit <= 0xFF; });
        if (fitsEightBits) {
            std::string chars(units.begin(), units.end());
            out = DString(std::string_view(chars));
        } else {
            out = DString(std::u16string_view(units));
        }
        return true;
    }
    if (const void* data = GetData("Text", &size)) {
        const char* chars = static_cast<const char*>(data);
        out = DString(std::string_view(chars, strnlen(chars, size)));
        return true;
    }
    return false;
}
