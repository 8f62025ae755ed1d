/*
 * Turns objects and text into clipboard blocks and back. Copy chooses one format by the object's
 * class; Paste tries the object format first and falls back to text only when asked. The class
 * queries read the same object block that Paste would. Without a system clipboard they all fail
 * quietly.
 */
#include "objects/clipboard/object_clipboard.h"

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "objects/files/object_file_access.h"
#include "objects/lists/referrer_name.h"
#include "objects/properties/property_kinds.h"
#include "objects/reflection/class_registration.h"
#include "platform/clipboard.h"

PARVEL_REGISTER(CStringWrappedInAnObject, 1.0f) {
    r.String<&Self::m_String>("String");
}

namespace {

// Narrow "Hi" becomes the bytes 48 69 00. Wide text takes two bytes per unit, low byte first, so
// 0x20AC becomes AC 20, with two zero bytes at the end.
std::vector<std::byte> TextBlock(const DString& text) {
    std::vector<std::byte> block;
    if (!text.IsWide()) {
        std::string_view narrow = text.View();
        block.resize(narrow.size() + 1);  // the terminator stays 0
        std::memcpy(block.data(), narrow.data(), narrow.size());
        return block;
    }
    for (char16_t unit : text.WideView()) {
        block.push_back(static_cast<std::byte>(unit & 0xFF));
        block.push_back(static_cast<std::byte>(unit >> 8));
    }
    block.insert(block.end(), 2, std::byte{0});
    return block;
}

// The clipboard's text: UTF-16 first, then 8-bit; false when it holds none.
bool ReadText(platform::Clipboard& clipboard, DString& out) {
    if (auto wide = clipboard.GetData(platform::Clipboard::kUnicodeTextFormat)) {
        std::u16string units;
        // Testing i + 1 drops an odd last byte instead of reading past the block: 5 bytes give two
        // units.
        for (size_t i = 0; i + 1 < wide->size(); i += 2) {
            auto unit = static_cast<char16_t>(std::to_integer<unsigned>((*wide)[i]) |
                                              std::to_integer<unsigned>((*wide)[i + 1]) << 8);
            if (unit == 0)
                break;
            units.push_back(unit);
        }
        out = DString(std::u16string_view(units));
        // Copy picks its format by IsWide, so narrowing here also decides how this text is offered
        // if it is copied again.
        if (out.FitsIn8Bit())
            out.Narrow();
        // An empty UTF-16 block still counts as text, so the 8-bit format is not consulted.
        return true;
    }
    if (auto narrow = clipboard.GetData(platform::Clipboard::kTextFormat)) {
        std::string_view text(reinterpret_cast<const char*>(narrow->data()), narrow->size());
        // Without a terminator find gives npos, and substr then keeps the whole block.
        out = DString(text.substr(0, text.find('\0')));
        return true;
    }
    return false;
}

}  // namespace

bool CObjectClipboard::Copy(const CObject& object) {
    if (m_System == nullptr)
        return false;
    if (object.IsKindOf(CStringWrappedInAnObject::SGetClassInfo())) {
        const DString& text = static_cast<const CStringWrappedInAnObject&>(object).GetString();
        std::vector<std::byte> block = TextBlock(text);
        return m_System->SetData(text.IsWide() ? platform::Clipboard::kUnicodeTextFormat
                                               : platform::Clipboard::kTextFormat,
                                 block);
    }
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = WriteAsciiToMemory(object, &size);
    if (!bytes)
        return false;
    return m_System->SetData(kObjectFormat,
                             std::span(reinterpret_cast<const std::byte*>(bytes.get()), size));
}

std::unique_ptr<CObject> CObjectClipboard::Paste(bool wrapText) {
    if (m_System == nullptr)
        return nullptr;
    // Once the object format is present it decides the result: a block that does not read gives
    // null, even if wrapText is set and text is held too.
    if (auto data = m_System->GetData(kObjectFormat)) {
        // The scope must outlast the read below, since it supplies the name reported meanwhile.
        ReferrerNameScope referrer{DString(kReferrerName)};
        return CreateObjectFromMemory(data->data(), static_cast<uint32_t>(data->size()));
    }
    DString text;
    if (wrapText && ReadText(*m_System, text))
        return std::make_unique<CStringWrappedInAnObject>(text);
    return nullptr;
}

ClassInfo* CObjectClipboard::GetObjectClass() {
    if (m_System == nullptr)
        return nullptr;
    auto data = m_System->GetData(kObjectFormat);
    if (!data)
        return nullptr;
    ReferrerNameScope referrer{DString(kReferrerName)};
    return GetClassOfMemoryObject(data->data(), static_cast<uint32_t>(data->size()));
}

bool CObjectClipboard::ContainsKindOf(const ClassInfo* cls) {
    ClassInfo* held = GetObjectClass();
    return held != nullptr && held->IsKindOf(cls);
}

CObjectClipboard& GetClipboard() {
    static CObjectClipboard clipboard;
    return clipboard;
}
