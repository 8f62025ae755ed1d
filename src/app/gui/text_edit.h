#pragma once

// CJTextEdit: the one-line text entry of the toolkit. Its text is the window title; it keeps a
// caret and a selection, types in insert or overwrite mode, moves by keyboard and mouse, cuts,
// copies and pastes through the clipboard, and filters what is typed (numbers only, upper case,
// forbidden characters, a length or width limit, a numeric range); a password edit shows "*".
// Every change that passes the filters is told to the parent once, with NotifyCode::Changed.
// Owned by its parent like every window.

#include <cstdint>

#include "app/gui/window.h"

// Toolkit sounds.
inline constexpr const char* kButtonActionSound = "UI/Button Action.wav";
inline constexpr const char* kButtonSwitchSound = "UI/Button Switch.wav";
inline constexpr const char* kRefusedInputSound = "Player Error.wav";
// Broadcasts the sound's name to the message listeners; the application plays it.
void PlayInterfaceSound(const char* name);

// Engine codes of the control keys that the edits read (Ctrl+A and Backspace come as their
// characters).
namespace EditKey {
constexpr std::uint32_t SelectAll = 1;
constexpr std::uint32_t Backspace = 8;
constexpr std::uint32_t FirstCharacter = 32;
}  // namespace EditKey

class CJTextEdit : public CJWindow {
public:
    explicit CJTextEdit(CJWindow* parent);
    CJTextEdit(CJWindow* parent, const DString& text);

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnMouseDown(int button, IntPoint point) override;
    bool OnMouseDrag(IntPoint point, IntPoint movement, std::uint32_t buttons,
                     CSequence*& cursor) override;
    bool OnKeyDown(std::uint32_t key) override;
    // Activating selects the whole text.
    void SetActive(bool active) override;
    bool Cut(bool flag) override;
    // False when there was nothing to copy or the clipboard refused it.
    bool Copy(bool flag) override;
    // Control codes in the clipboard text are dropped, not typed.
    bool Paste(bool flag) override;
    bool Delete(bool flag) override;
    // Scrolls to the start and selects the whole new text.
    void SetTitle(const DString& text) override;
    using CJWindow::SetTitle;
    CSequence* GetCursor(IntPoint point) override;
    // True without a range or for empty text; otherwise the number must lie in the range, and a
    // refusal plays the error sound.
    virtual bool Validate(const DString& text);

    void SetNumericOnly(bool numeric) { m_NumericOnly = numeric; }
    void SetForbiddenCharacters(const char* characters) { m_Forbidden = DString(characters); }
    // Both 0: no range.
    void SetRange(float minimum, float maximum);
    bool IsEditable() const { return m_Editable; }
    void SetEditable(bool editable) { m_Editable = editable; }
    void SetClipboardAllowed(bool allowed) { m_ClipboardAllowed = allowed; }
    void SetMaxLength(int length) { m_MaxLength = static_cast<std::uint8_t>(length); }
    void SetFitWidth(bool fit) { m_FitWidth = fit; }
    // Room in pixels between the frame and the text at the left and the right; none by default.
    // The text then fits in the width less this room on both sides.
    void SetSideMargin(int pixels) { m_SideMargin = pixels > 0 ? pixels : 0; }
    int GetSideMargin() const { return m_SideMargin; }
    void SetUpperCase(bool upper) { m_UpperCase = upper; }
    void SetShowSelection(bool show) { m_ShowSelection = show; }
    void SetDrawFrame(bool draw) { m_DrawFrame = draw; }
    void SetPassword(bool password) { m_Password = password; }
    bool IsPassword() const { return m_Password; }
    // Types each character through OnKeyDown.
    void InsertText(const DString& text);

    std::uint32_t GetCaret() const { return m_Caret; }
    std::uint32_t GetSelectionAnchor() const { return m_Anchor; }
    std::uint32_t GetSelectionEnd() const { return m_SelectionEnd; }
    int GetTextScroll() const { return m_Scroll; }
    bool HasSelection() const { return m_Anchor != m_Caret; }
    // Anchor and caret; anchor 0 and caret at the end select all.
    void SetSelection(std::uint32_t anchor, std::uint32_t caret);
    // The toolkit-wide insert mode (true: insert, false: overwrite).
    static bool IsInsertMode();
    static void SetInsertMode(bool insert);
    // The character index nearest to x, relative to the control's left edge.
    std::uint32_t CharacterAt(int x);

private:
    struct Snapshot {
        DString text;
        std::uint32_t caret, anchor, end;
    };

    void Construct();
    std::uint32_t TextLength() const;
    DString DisplayedText() const;
    int DisplayedWidth(std::uint32_t characters);
    Snapshot Save() const;
    void Restore(const Snapshot& snapshot);
    bool IsRefused(std::uint32_t character) const;
    bool TypeCharacter(std::uint32_t character);
    void MoveCaret(std::uint32_t position);
    bool HandleControlKey(std::uint32_t key);
    // Removes the selection, or the character after the caret; false when nothing happened.
    bool RemoveSelectionOrNext();
    // Validates after a change: restores the snapshot on refusal, else notifies once.
    void Commit(const Snapshot& before);
    void KeepCaretVisible(int caretLeft, int caretRight, int visibleWidth);
    void DrawSelection(CFrameInterface& frame, const IRect& inner);
    void DrawCaret(CFrameInterface& frame, const IRect& inner);

    std::uint32_t m_Caret = 0;
    std::uint32_t m_Anchor = 0;
    std::uint32_t m_SelectionEnd = 0;
    int m_Scroll = 0;
    bool m_NumericOnly = false;
    DString m_Forbidden;
    std::uint8_t m_MaxLength = 0;
    bool m_FitWidth = false;
    int m_SideMargin = 0;
    float m_RangeMinimum = 0;
    float m_RangeMaximum = 0;
    bool m_UpperCase = false;
    bool m_ClipboardAllowed = true;
    bool m_Editable = true;
    bool m_ShowSelection = true;
    bool m_DrawFrame = true;
    bool m_Password = false;
};
