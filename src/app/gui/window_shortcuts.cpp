// Shortcut keys: read from '&' marks in titles, set by calls or assigned automatically, shown as
// an underline, and found for a typed key through the tree; plus the names of keys.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/gui/toolkit_state.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "platform/keyboard.h"

namespace {

// In a title it marks the next character as the shortcut, or opens and closes an underlined span.
constexpr char16_t kAmpersand = u'&';
// A marking character of pseudo-localisation that may follow the '&'.
constexpr char16_t kMarkCharacter = 1;
// The C library's toupper and tolower are defined just for the values of an unsigned char and for
// EOF, so larger codes have to be turned away before the call.
constexpr std::uint32_t kLastNarrowCode = 255;
// Title characters up to the blank never become shortcut letters.
constexpr std::uint32_t kLastSkippedCode = 32;

const char* const kRefusalSound = "Player Error.wav";

// Upper and lower case of the C library; characters beyond 8 bits have no shortcut form.
std::uint32_t Upper(std::uint32_t c) {
    return c <= kLastNarrowCode ? static_cast<std::uint32_t>(std::toupper(static_cast<int>(c))) : 0;
}

std::uint32_t Lower(std::uint32_t c) {
    return c <= kLastNarrowCode ? static_cast<std::uint32_t>(std::tolower(static_cast<int>(c))) : 0;
}

struct KeyNameEntry {
    std::uint32_t code;
    const char* name;
};

// Engine key codes named in titles.
constexpr KeyNameEntry kKeyNames[] = {
    {5, "Home"},       {7, "Page Up"}, {13, "Enter"}, {14, "End"},
    {15, "Page Down"}, {17, "Delete"}, {21, "F7"},    {28, "F6"},
};

// Code 17 gives "Delete" from the table, while 65 is not listed and becomes the character itself,
// "A".
DString KeyNameForCode(std::uint32_t key) {
    for (const KeyNameEntry& entry : kKeyNames) {
        if (entry.code == key)
            return DString(entry.name);
    }
    DString text;
    text.AppendWideChar(static_cast<char16_t>(key));
    return text;
}

// Code 0 is what Upper and Lower give beyond 8 bits; it counts as not found.
int FindCharacter(const DString& text, std::uint32_t c) {
    return c ? text.FindChar(static_cast<char16_t>(c), 0, true) : -1;
}

// Positions beyond the 8-bit underline fields show no underline.
std::uint8_t AsUnderlineIndex(int index) {
    return index >= 0 && index < kNoUnderline ? static_cast<std::uint8_t>(index) : kNoUnderline;
}

}  // namespace

// The three fields are reset together: a key left behind would still be matched by
// HandleShortcutKey with no underline to show it.
void CJWindow::ClearShortcut() {
    m_UnderlineStart = kNoUnderline;
    m_UnderlineLength = 0;
    m_ShortcutKey = 0;
}

// With marks parsed, "&File" becomes "File" with start 0, length 1 and key 'F', and "&Save& as"
// becomes "Save as" with 4 characters underlined and no key. Without m_ParseAmpersand the text is
// kept as it is, '&' included.
void CJWindow::SetTitle(const DString& text) {
    m_Title.Empty();
    ClearShortcut();
    if (text.IsEmpty())
        return;
    m_Title = text;
    if (!m_ParseAmpersand)
        return;
    const int start = m_Title.FindChar(kAmpersand, 0, true);
    // Without a mark there is no underline and nothing more to read.
    if (start < 0)
        return;
    m_Title.RemoveRange(start, 1);
    if (m_Title.GetAtOrZero(start) == kMarkCharacter)
        m_Title.RemoveRange(start, 1);
    m_UnderlineStart = AsUnderlineIndex(start);
    // The mark is already out of the text here, and ClearShortcut has left length and key at 0.
    if (m_UnderlineStart == kNoUnderline)
        return;
    // The first mark is gone, so a search from the same index finds the second one, and end -
    // start is the length of the span between them.
    const int end = m_Title.FindChar(kAmpersand, start, true);
    if (end >= 0) {
        // A marked span is underlined but is no shortcut.
        m_Title.RemoveRange(end, 1);
        m_UnderlineLength = static_cast<std::uint8_t>(std::min(end - start, 255));
        m_ShortcutKey = 0;
        return;
    }
    m_UnderlineLength = 1;
    m_ShortcutKey = static_cast<std::uint8_t>(Upper(m_Title.GetAtOrZero(start)));
}

void CJWindow::SetTitle(const char* title) {
    SetTitle(DString(title));
}

void CJWindow::ClearTitle() {
    SetTitle(DString());
}

void CJWindow::SetTitleChar(std::uint32_t character) {
    DString text;
    text.AppendWideChar(static_cast<char16_t>(character));
    SetTitle(text);
}

// Sets the key alone and leaves the underline to the caller; a code above 255 becomes 0, which
// means no shortcut.
void CJWindow::SetShortcutKey(std::uint32_t key) {
    m_ShortcutKey = static_cast<std::uint8_t>(Upper(key));
}

// An underline already present wins. The upper-case form is looked for first, then the lower-case
// one; if neither is within reach of the underline fields, the window is left unchanged.
void CJWindow::SetShortcutLetter(std::uint32_t letter) {
    if (HasUnderline())
        return;
    int index = FindCharacter(m_Title, Upper(letter));
    if (index < 0)
        index = FindCharacter(m_Title, Lower(letter));
    if (index < 0 || AsUnderlineIndex(index) == kNoUnderline)
        return;
    m_UnderlineStart = static_cast<std::uint8_t>(index);
    m_UnderlineLength = 1;
    m_ShortcutKey = static_cast<std::uint8_t>(Upper(letter));
}

// Where no character of the title fits, the key's name is appended: "Open" with key 13 becomes
// "Open (Enter)", underlined from index 6 for 5 characters. An underline already present stays
// where it is, cut to one character.
void CJWindow::SetShortcutKeyNamed(std::uint32_t key) {
    // Codes above 255 are kept for the search in the title, as Upper would turn them into 0; the
    // key stored at the end is 0 for them.
    const std::uint32_t upper = key <= kLastNarrowCode ? Upper(key) : key;
    if (HasUnderline()) {
        m_UnderlineLength = 1;
    } else {
        int index = FindCharacter(m_Title, upper);
        if (index < 0)
            index = FindCharacter(m_Title, Lower(upper));
        if (index >= 0 && AsUnderlineIndex(index) != kNoUnderline) {
            m_UnderlineStart = static_cast<std::uint8_t>(index);
            m_UnderlineLength = 1;
        } else {
            const DString name = KeyNameForCode(key);
            // A copy is extended because SetTitle empties m_Title before it reads its argument.
            DString title = m_Title;
            title += " (";
            const int nameStart = title.GetLength();
            title += name;
            title += ")";
            SetTitle(title);
            // Has to follow SetTitle, which clears the underline.
            m_UnderlineStart = AsUnderlineIndex(nameStart);
            m_UnderlineLength = m_UnderlineStart == kNoUnderline
                                    ? 0
                                    : static_cast<std::uint8_t>(std::min(name.GetLength(), 255));
        }
    }
    m_ShortcutKey = static_cast<std::uint8_t>(upper <= kLastNarrowCode ? upper : 0);
}

// Children are served in list order and take their first free character: "Save" gets S, then
// "Search" finds S taken and gets E. A child whose characters are all taken stays without a key.
void CJWindow::AssignShortcutLetters() {
    // Reads the keys as they stand now, so letters given out earlier in the loop and keys set
    // beforehand on later siblings both count.
    auto isTaken = [this](std::uint32_t upper) {
        for (CJWindow* sibling = m_FirstChild; sibling; sibling = sibling->m_NextSibling) {
            if (sibling->GetShortcutKey() == upper)
                return true;
        }
        return false;
    };
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        if (child->GetShortcutKey() != 0 || !child->WantsShortcutLetter())
            continue;
        const DString& title = child->m_Title;
        // Stopping at kNoUnderline keeps the index apart from the value that means no underline.
        for (int i = 0; i < title.GetLength() && i < kNoUnderline; ++i) {
            const std::uint32_t c = title.GetAt(i);
            if (c <= kLastSkippedCode)
                continue;
            const std::uint32_t upper = Upper(c);
            if (upper == 0 || isTaken(upper))
                continue;
            child->SetShortcutKey(c);
            child->m_UnderlineStart = static_cast<std::uint8_t>(i);
            child->m_UnderlineLength = 1;
            break;
        }
    }
}

// True means that the key is used up, which ends the search in the calling ancestors too; a
// refusal counts as used up.
bool CJWindow::HandleShortcutKey(std::uint32_t key) {
    const std::uint32_t upper = Upper(key);
    bool matched = false;
    for (CJWindow* child = m_FirstChild; child; child = child->m_NextSibling) {
        // Windows deeper in the tree act before their ancestors.
        if (child->HandleShortcutKey(key))
            return true;
        if (upper != 0 && child->GetShortcutKey() == upper) {
            CJWindow* target = child;
            // A label hands its shortcut to the control that follows it.
            if (!child->m_TabStop && !child->m_ShortcutActivatesItself) {
                if (CJWindow* next = child->GetNextTabStop())
                    target = next;
            }
            // Noted before the enabled check: after a disabled match the loop goes on to look for
            // another child with the same key, and the sound is played if none takes it.
            matched = true;
            if (target->IsEnabled()) {
                // Focus moves if the window holding the children is visible; activation happens
                // either way.
                if (IsVisible())
                    SetFocusWindow(target);
                target->Activate();
                return true;
            }
        }
        // Siblings after a modal child are not offered the key.
        if (child->m_Modal)
            break;
    }
    if (!matched)
        return false;
    CPlaySoundMessage refusal(kRefusalSound);
    CMessageListenerList::Get().Broadcast(refusal);
    return true;
}

// Gives null for a key without a name. The next call that finds a name overwrites the text, so a
// caller that keeps one has to copy it.
const char* GetKeyNameForScanCode(std::uint32_t scanCode) {
    // One buffer for all calls, as the callers expect.
    static char s_Name[256];
    const std::string_view name = platform::KeyName(static_cast<platform::ScanCode>(scanCode));
    if (name.empty())
        return nullptr;
    // One byte is kept for the terminator, so a name is cut at 255 bytes.
    const std::size_t length = std::min(name.size(), sizeof s_Name - 1);
    std::memcpy(s_Name, name.data(), length);
    s_Name[length] = '\0';
    return s_Name;
}
