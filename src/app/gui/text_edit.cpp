/*
 * Edits one line of text that is stored as the window title, with positions counted in characters
 * from 0. OnKeyDown splits input into typed characters and control keys. An edit saves a snapshot,
 * changes the title in place and ends in Commit, which either restores the snapshot or notifies
 * the parent; pasted text takes the same path character by character. The selection lies between
 * anchor and caret in either order, so code that uses it sorts the two first. Drawing and mouse
 * hits both measure the displayed text, shifted by a shared scroll offset.
 */
#include "app/gui/text_edit.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/gui/clipboard.h"
#include "app/gui/faded_look.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/proxies/proxy_frame.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "shapes/fonts/font.h"

namespace {

// Engine key codes the edit reads.
constexpr std::uint32_t kKeyHome = 5;
constexpr std::uint32_t kKeyPageUp = 7;
constexpr std::uint32_t kKeyLeft = 11;
constexpr std::uint32_t kKeyRight = 12;
constexpr std::uint32_t kKeyEnd = 14;
constexpr std::uint32_t kKeyPageDown = 15;
constexpr std::uint32_t kKeyInsert = 16;
constexpr std::uint32_t kKeyDelete = 17;
// Page Up and Page Down move the caret this many characters.
constexpr int kPageCharacters = 20;
// The caret blinks with this bit of the millisecond tick count (a 512 ms period).
constexpr std::uint32_t kCaretBlinkBit = 1u << 8;
// Cursor table entry over an enabled text edit.
constexpr int kTextCursor = 1;
// Sample strings that size an edit without a width.
constexpr const char* kEmptySample = "XXXXXXXXXXXX";
constexpr const char* kExtraSample = "XXXX";

// Shared by all edits: pressing Insert in one changes the typing mode of the others.
bool g_InsertMode = true;

bool IsShiftDown() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(platform::scan::kLeftShift) ||
           keys.IsKeyDown(platform::scan::kRightShift);
}

bool IsCtrlDown() {
    const WindowManager& keys = WindowManager::Get();
    return keys.IsKeyDown(platform::scan::kLeftCtrl) || keys.IsKeyDown(platform::scan::kRightCtrl);
}

bool IsNumberCharacter(std::uint32_t c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The leading number of the text, 0 when there is none; never depends on the locale.
float ParseNumber(const DString& text) {
    std::string chars;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t unit = text.GetAt(i);
        // Without this test a wide character could narrow into a digit: U+0131 would become 0x31,
        // which is '1'. The '?' ends the number instead.
        chars.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    // std::from_chars does not skip leading spaces itself.
    const auto start = chars.find_first_not_of(' ');
    if (start == std::string::npos)
        return 0;
    float value = 0;
    // Parsing stops at the first character that does not fit, so "12abc" gives 12, while a lone
    // "-" is an error and gives 0.
    const auto result = std::from_chars(chars.data() + start, chars.data() + chars.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Narrows the proxy's clip for the life of the scope.
class ClipScope {
public:
    ClipScope(COffsetClippedProxyFrame& frame, const IRect& clip)
        : m_Frame(frame), m_Saved(frame.GetRect()) {
        IRect narrowed{std::max(clip.left, m_Saved.left), std::max(clip.top, m_Saved.top),
                       std::min(clip.right, m_Saved.right), std::min(clip.bottom, m_Saved.bottom)};
        // Rectangles that do not meet come out inverted, so they are collapsed to zero size: a
        // clip of 50 to 60 inside 0 to 40 gives 50 to 40, which becomes 50 to 50.
        if (narrowed.IsEmpty())
            narrowed = {narrowed.left, narrowed.top, narrowed.left, narrowed.top};
        m_Frame.SetClipRect(narrowed);
    }
    ~ClipScope() { m_Frame.SetClipRect(m_Saved); }
    // A copy would put the saved clip back a second time, at the end of its own life.
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    COffsetClippedProxyFrame& m_Frame;
    IRect m_Saved;
};

}  // namespace

void PlayInterfaceSound(const char* name) {
    CPlaySoundMessage message(name);
    CMessageListenerList::Get().Broadcast(message);
}

CJTextEdit::CJTextEdit(CJWindow* parent) : CJWindow(parent) {
    Construct();
}

CJTextEdit::CJTextEdit(CJWindow* parent, const DString& text) : CJWindow(parent) {
    // Needed here as well as in Construct, because the title is set before Construct runs. The
    // title has to come first, since Construct measures and selects it.
    SetParseAmpersand(false);
    CJWindow::SetTitle(text);
    Construct();
}

void CJTextEdit::Construct() {
    SetParseAmpersand(false);
    SetTabStop(true);
    SetOutlined(true);
    CFont* font = GetFont();
    // A width that is already set is kept, but the height is replaced whenever there is a font:
    // line height 16 and text margin 2 give 16 + 4 + 2 = 22.
    if (font && GetWidth() == 0) {
        const int width = TextLength()
                              ? static_cast<int>(font->GetTextWidth(GetTitle())) + GetTextMargin() +
                                    1 + static_cast<int>(font->GetTextWidthA(kExtraSample))
                              : static_cast<int>(font->GetTextWidthA(kEmptySample));
        SetWidth(width);
    }
    if (font)
        SetHeight(font->GetLineHeight() + 2 * GetTextMargin() + 2);
    SetSelection(0, TextLength());
}

std::uint32_t CJTextEdit::TextLength() const {
    return static_cast<std::uint32_t>(const_cast<CJTextEdit*>(this)->GetTitle().GetLength());
}

DString CJTextEdit::DisplayedText() const {
    DString& title = const_cast<CJTextEdit*>(this)->GetTitle();
    // One asterisk per character keeps caret and selection positions valid for both the real and
    // the displayed text.
    return m_Password ? DString(u'*', title.GetLength()) : title;
}

int CJTextEdit::DisplayedWidth(std::uint32_t characters) {
    CFont* font = GetFont();
    if (!font || characters == 0)
        return 0;
    // Caret, selection, scrolling and mouse hits all use this width, so they agree with the
    // asterisks of a password too.
    return static_cast<int>(font->GetTextWidth(DisplayedText(), static_cast<int>(characters)));
}

void CJTextEdit::SetSelection(std::uint32_t anchor, std::uint32_t caret) {
    // Clamping keeps both positions within the text: with 3 characters, (0, 10) becomes (0, 3).
    const std::uint32_t length = TextLength();
    m_Anchor = std::min(anchor, length);
    m_Caret = std::min(caret, length);
    m_SelectionEnd = m_Caret;
}

bool CJTextEdit::IsInsertMode() {
    return g_InsertMode;
}

void CJTextEdit::SetInsertMode(bool insert) {
    g_InsertMode = insert;
}

void CJTextEdit::SetRange(float minimum, float maximum) {
    m_RangeMinimum = minimum;
    m_RangeMaximum = maximum;
}

bool CJTextEdit::Validate(const DString& text) {
    if ((m_RangeMinimum == 0 && m_RangeMaximum == 0) || text.IsEmpty())
        return true;
    // Both ends of the range are allowed. With a range of -5 to 5 a first "-" counts as 0 and
    // passes, so "-3" can be typed.
    const float value = ParseNumber(text);
    if (m_RangeMinimum <= value && value <= m_RangeMaximum)
        return true;
    PlayInterfaceSound(kRefusedInputSound);
    return false;
}

CJTextEdit::Snapshot CJTextEdit::Save() const {
    return {const_cast<CJTextEdit*>(this)->GetTitle(), m_Caret, m_Anchor, m_SelectionEnd};
}

void CJTextEdit::Restore(const Snapshot& snapshot) {
    // Written through the reference, because SetTitle would reset the scroll and select
    // everything. The saved positions belong to this text and need no clamping.
    GetTitle() = snapshot.text;
    m_Caret = snapshot.caret;
    m_Anchor = snapshot.anchor;
    m_SelectionEnd = snapshot.end;
}

void CJTextEdit::Commit(const Snapshot& before) {
    if (!Validate(GetTitle())) {
        Restore(before);
        return;
    }
    NotifyParent(NotifyCode::Changed);
}

bool CJTextEdit::IsRefused(std::uint32_t character) const {
    if (m_Forbidden.FindChar(static_cast<char16_t>(character)) >= 0)
        return true;
    return m_NumericOnly && !IsNumberCharacter(character);
}

bool CJTextEdit::OnKeyDown(std::uint32_t key) {
    // The control key codes handled here all lie below FirstCharacter, so one comparison separates
    // them from text.
    if (key >= EditKey::FirstCharacter)
        return TypeCharacter(key);
    return HandleControlKey(key);
}

bool CJTextEdit::TypeCharacter(std::uint32_t character) {
    if (!m_Editable)
        return true;
    // Done before the refusal test, so forbidden characters are compared in upper case. Only a to
    // z change: 'b' is 98 and becomes 66, 'B'.
    if (m_UpperCase && character >= 'a' && character <= 'z')
        character -= 'a' - 'A';
    if (IsRefused(character)) {
        PlayInterfaceSound(kRefusedInputSound);
        return false;
    }
    const Snapshot before = Save();
    DString candidate = GetTitle();
    const std::uint32_t start = std::min(m_Anchor, m_Caret);
    const std::uint32_t end = std::max(m_Anchor, m_Caret);
    const auto unit = static_cast<char16_t>(character);
    // With "abcd", typing X over the selection 1 to 3 gives "aXd". Without a selection and with
    // the caret at 1, overwriting gives "aXcd" and inserting "aXbcd". At the end of the text
    // overwrite mode has nothing to replace and inserts.
    if (start != end) {
        candidate.RemoveRange(static_cast<int>(start), static_cast<int>(end - start));
        candidate.InsertCharAt(static_cast<int>(start), unit);
    } else if (!g_InsertMode && m_Caret < TextLength()) {
        candidate.SetAt(static_cast<int>(m_Caret), unit);
    } else {
        candidate.InsertCharAt(static_cast<int>(m_Caret), unit);
    }
    // A maximum of 0 means no limit. The limits are tested on the finished candidate, so a full
    // edit still accepts a character that replaces a selection.
    const bool tooLong = m_MaxLength && candidate.GetLength() > m_MaxLength;
    const bool tooWide =
        m_FitWidth && GetFont() &&
        static_cast<int>(GetFont()->GetTextWidth(candidate)) > GetWidth() - 2 - 2 * m_SideMargin;
    if (tooLong || tooWide) {
        PlayInterfaceSound(kRefusedInputSound);
    } else {
        GetTitle() = candidate;
        SetSelection(start + 1, start + 1);
    }
    Commit(before);
    return true;
}

void CJTextEdit::MoveCaret(std::uint32_t position) {
    position = std::min(position, TextLength());
    // With Shift the anchor stays put, so the selection grows or shrinks: from 5, one step left
    // gives anchor 5 and caret 4.
    if (IsShiftDown()) {
        m_Caret = position;
        m_SelectionEnd = position;
    } else {
        SetSelection(position, position);
    }
}

bool CJTextEdit::HandleControlKey(std::uint32_t key) {
    switch (key) {
    case EditKey::SelectAll:
        SetSelection(0, TextLength());
        return true;
    case kKeyHome:
        MoveCaret(0);
        return true;
    case kKeyEnd:
        MoveCaret(TextLength());
        return true;
    case kKeyLeft:
        // The caret is unsigned: 0 - 1 would wrap to a huge value, which MoveCaret would clamp to
        // the end of the text.
        MoveCaret(m_Caret ? m_Caret - 1 : 0);
        return true;
    case kKeyRight:
        MoveCaret(m_Caret + 1);
        return true;
    case kKeyPageUp:
        for (int i = 0; i < kPageCharacters; ++i)
            HandleControlKey(kKeyLeft);
        return true;
    case kKeyPageDown:
        for (int i = 0; i < kPageCharacters; ++i)
            HandleControlKey(kKeyRight);
        return true;
    case EditKey::Backspace:
        if (m_Caret == 0 && !HasSelection())
            return true;
        // Backspace selects the character before the caret and lets Delete remove it: in "abc"
        // with the caret at 2, the range 1 to 2 goes and "ac" remains with the caret at 1.
        if (!HasSelection())
            m_Anchor = m_Caret, m_Caret = m_Caret - 1, m_SelectionEnd = m_Caret;
        return Delete(true);
    case kKeyDelete:
        return Delete(true);
    case kKeyInsert:
        if (IsShiftDown())
            return !m_Editable;  // editable: the screen window pastes
        if (IsCtrlDown())
            return false;  // the screen window copies
        g_InsertMode = !g_InsertMode;
        return true;
    default:
        return false;
    }
}

bool CJTextEdit::RemoveSelectionOrNext() {
    const std::uint32_t start = std::min(m_Anchor, m_Caret);
    const std::uint32_t end = std::max(m_Anchor, m_Caret);
    if (start != end) {
        if (m_Editable)
            GetTitle().RemoveRange(static_cast<int>(start), static_cast<int>(end - start));
        // The anchor or caret may now lie past the shortened text, so both move to the start of
        // the removed range.
        SetSelection(start, start);
        return true;
    }
    if (m_Caret < TextLength() && m_Editable) {
        GetTitle().RemoveRange(static_cast<int>(m_Caret), 1);
        SetSelection(m_Caret, m_Caret);
        return true;
    }
    return false;
}

bool CJTextEdit::Delete(bool flag) {
    if (!flag)
        return true;
    const Snapshot before = Save();
    // Delete at the end of the text with no selection removes nothing and therefore sends no
    // notification.
    if (RemoveSelectionOrNext())
        Commit(before);
    return true;
}

bool CJTextEdit::Copy(bool flag) {
    if (!m_ClipboardAllowed || !HasSelection())
        return false;
    // A false flag only asks whether the action is possible and changes nothing; Cut and Paste
    // follow the same rule.
    if (!flag)
        return true;
    const std::uint32_t start = std::min(m_Anchor, m_Caret);
    const std::uint32_t end = std::max(m_Anchor, m_Caret);
    return CClipboard::Get().SetText(
        GetTitle().Mid(static_cast<int>(start), static_cast<int>(end - start)));
}

bool CJTextEdit::Cut(bool flag) {
    // The copy comes first, so the text stays when the clipboard refuses it.
    if (!m_ClipboardAllowed || !Copy(flag))
        return false;
    if (flag)
        Delete(true);
    return true;
}

bool CJTextEdit::Paste(bool flag) {
    if (!m_ClipboardAllowed)
        return false;
    DString text;
    if (!CClipboard::Get().GetText(text))
        return false;
    if (!flag)
        return true;
    DString typed;
    for (int i = 0; i < text.GetLength(); ++i) {
        // OnKeyDown would run lower codes as commands; an 8 in the text, for example, would act as
        // Backspace.
        if (text.GetAt(i) >= EditKey::FirstCharacter)
            typed.AppendWideChar(text.GetAt(i));
    }
    if (HasSelection())
        Delete(true);
    // Each character meets the filters and limits by itself, so a paste can be taken in part:
    // "abcdef" into an empty edit with a maximum of 4 leaves "abcd".
    InsertText(typed);
    return true;
}

void CJTextEdit::InsertText(const DString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        OnKeyDown(text.GetAt(i));
}

std::uint32_t CJTextEdit::CharacterAt(int x) {
    if (x < 0 || x >= GetWidth())
        return 0;
    x += m_Scroll - m_SideMargin;
    // Finds the longest run of characters whose width less 2 lies left of x. With characters 10
    // pixels wide, x = 19 gives 2 (18 < 19) and x = 18 gives 1.
    for (std::uint32_t n = TextLength(); n >= 1; --n) {
        if (DisplayedWidth(n) - 2 < x)
            return n;
    }
    return 0;
}

bool CJTextEdit::OnMouseDown(int button, IntPoint point) {
    CJWindow::OnMouseDown(button, point);
    if (button != MouseButton::Left)
        return true;
    const std::uint32_t position = CharacterAt(point.x - GetScreenRect().left);
    if (IsShiftDown()) {
        m_Caret = position;
        m_SelectionEnd = position;
    } else {
        SetSelection(position, position);
    }
    return true;
}

bool CJTextEdit::OnMouseDrag(IntPoint point, IntPoint /*movement*/, std::uint32_t buttons,
                             CSequence*& /*cursor*/) {
    if (!(buttons & (1u << MouseButton::Left)))
        return false;
    // The anchor stays where the button went down, so the drag stretches the selection from there.
    m_Caret = CharacterAt(point.x - GetScreenRect().left);
    m_SelectionEnd = m_Caret;
    return true;
}

void CJTextEdit::SetActive(bool active) {
    // With everything selected, the first typed character replaces the old text.
    if (active)
        SetSelection(0, TextLength());
    CJWindow::SetActive(active);
}

void CJTextEdit::SetTitle(const DString& text) {
    CJWindow::SetTitle(text);
    m_Scroll = 0;
    SetSelection(0, TextLength());
}

CSequence* CJTextEdit::GetCursor(IntPoint point) {
    return IsEnabled() ? GetGuiCursor(kTextCursor) : CJWindow::GetCursor(point);
}

// The order matters: first close a gap left at the right by shortened text, then bring in the
// caret's left and right edges, and last drop the scroll if the text fits. With 100 visible
// pixels, scroll 0, text width 150 and a caret from 150 to 151, the scroll becomes 52 and the
// caret lands at 98.
void CJTextEdit::KeepCaretVisible(int caretLeft, int caretRight, int visibleWidth) {
    const int textWidth = DisplayedWidth(TextLength());
    const int rightmost = std::max(caretRight, textWidth);
    if (m_Scroll != 0 && rightmost - m_Scroll < visibleWidth)
        m_Scroll = rightmost - visibleWidth;
    if (caretLeft < m_Scroll)
        m_Scroll = caretLeft;
    if (caretRight - m_Scroll >= visibleWidth)
        m_Scroll = caretRight - visibleWidth + 1;
    if (textWidth < visibleWidth)
        m_Scroll = 0;
}

void CJTextEdit::DrawSelection(CFrameInterface& frame, const IRect& inner) {
    const std::uint32_t start = std::min(m_Anchor, m_Caret);
    const std::uint32_t end = std::max(m_Anchor, m_Caret);
    const IRect fill{inner.left + DisplayedWidth(start) - m_Scroll, inner.top,
                     inner.left + DisplayedWidth(end) - m_Scroll, inner.bottom};
    frame.FillRect(fill, GetColour(4));
}

void CJTextEdit::DrawCaret(CFrameInterface& frame, const IRect& inner) {
    const int left = DisplayedWidth(m_Caret);
    const bool block = !g_InsertMode;
    const DString shown = DisplayedText();
    // The block caret covers a character, and at the end of the text there is none for GetAt to
    // read.
    if (block && m_Caret >= TextLength())
        return;
    const int right = block && GetFont() ? left + static_cast<int>(GetFont()->GetCharWidth(
                                                      shown.GetAt(static_cast<int>(m_Caret))))
                                         : left + 1;
    KeepCaretVisible(left, right, inner.Width());
    frame.FillRect(
        {inner.left + left - m_Scroll, inner.top, inner.left + right - m_Scroll, inner.bottom},
        GetColour(2));
}

void CJTextEdit::Draw(COffsetClippedProxyFrame& frame) {
    const bool enabled = IsEnabled();
    const FadedLook faded(!enabled, false);
    if (m_DrawFrame) {
        DrawBevel(GetFont(), frame, {0, 0, GetWidth(), GetHeight()}, GetColour(2), GetColour(3),
                  false, BevelSide::All, true);
    }
    IRect inner;
    if (GetClientRectInView(1, 1, inner)) {
        inner.left += m_SideMargin;
        inner.right -= m_SideMargin;
        // Keeps scrolled text out of the side margins. The old clip returns when this block ends,
        // before the base class draws.
        ClipScope clip(frame, inner);
        const bool showing = IsActive() && enabled && m_ShowSelection;
        // Highlight, text and caret are drawn in this order so that the highlight does not cover
        // the letters.
        if (showing && HasSelection())
            DrawSelection(frame, inner);
        if (CFont* font = GetFont()) {
            font->DrawText(frame, inner.left - m_Scroll, inner.top + GetTextMargin(),
                           DisplayedText());
        }
        // The bit is set for 256 ms and clear for the next 256: tick 300 shows the caret, tick 600
        // hides it.
        if (showing && (platform::Clock::GetTicks() & kCaretBlinkBit))
            DrawCaret(frame, inner);
    }
    CJWindow::Draw(frame);
}
