/*
 * Builds a modal message window around one default button and lets callers append more. Both
 * constructors go through Build, which adds the message and the first button and, given an owner,
 * attaches and focuses the box. Later windows join m_Row, and each addition lays out the whole row
 * again. An Activated notice closes the box at once, while a command wrapped by ThenClose runs
 * first and then requests the close.
 */
#include "app/gui/message_box.h"

#include <algorithm>
#include <memory>

#include "app/gui/button.h"
#include "app/gui/static_text.h"
#include "foundation/localization/localized_string.h"
#include "shapes/fonts/font.h"

namespace {

const CLocalizedString kTextOk("OK", "", 0);
// Longer messages are wrapped to this width in pixels.
constexpr std::uint32_t kWrapWidth = 500;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;

}  // namespace

CJMessageBox::CJMessageBox(CJWindow* parent, const char* title, const char* message)
    : CJDialog(parent, title) {
    Build(DString(message), parent, nullptr, nullptr, false);
}

CJMessageBox::CJMessageBox(CJWindow* parent, const DString& title, const DString& message,
                           CJWindow* owner, const DString* label,
                           std::unique_ptr<CJCommand> callback, bool closeAfter)
    : CJDialog(parent, title) {
    Build(message, owner, label, std::move(callback), closeAfter);
}

// Expects a non-null callback. Holding it in a shared_ptr keeps the lambda copyable, which a
// captured unique_ptr would not. The lambda also holds a plain this, so the command must not run
// once the box is gone.
std::unique_ptr<CJCommand> CJMessageBox::ThenClose(std::unique_ptr<CJCommand> callback) {
    std::shared_ptr<CJCommand> shared(std::move(callback));
    return std::make_unique<CJMethodCommand>([this, shared] {
        shared->Run();
        RequestClose();
    });
}

void CJMessageBox::Build(const DString& message, CJWindow* owner, const DString* label,
                         std::unique_ptr<CJCommand> callback, bool closeAfter) {
    SetModal(true);
    DString text = message;
    // A message of exactly 500 pixels stays on its line, and without a font to measure with no
    // message is wrapped.
    if (CFont* font = GetFont(); font && font->GetTextWidth(message) > kWrapWidth)
        font->InsertLineBreaks(text, message, kWrapWidth);
    AddChild(new CJStaticText(this, text), Placement::TopLeft);

    m_DefaultButton = new CJButton(this, label ? *label : kTextOk.Get());
    if (callback)
        m_DefaultButton->SetAction(closeAfter ? ThenClose(std::move(callback))
                                              : std::move(callback));
    AddChild(m_DefaultButton, Placement::BelowCentredPrev);
    // From here on m_Row is never empty, which LayoutButtonRow needs for m_Row.front().
    m_Row.push_back(m_DefaultButton);
    m_DefaultButton->SetShortcutKey(kKeyEnter);

    // Attaching comes last, so the box is centred with its message and button already in it.
    if (owner) {
        owner->AddChild(this, Placement::Centred);
        owner->SetFocusWindow(this);
    }
}

bool CJMessageBox::OnKeyDown(std::uint32_t key) {
    if (CJDialog::OnKeyDown(key))
        return true;
    // Shortcut keys go before the fallback below, so a button that claims Enter or Escape wins
    // over the default button.
    if (HandleShortcutKey(key))
        return true;
    // Escape answers as the first button too: a box with one button has no other way out.
    if (key == kKeyEnter || key == kKeyEscape) {
        if (m_DefaultButton)
            m_DefaultButton->Activate();
        return true;
    }
    return false;
}

void CJMessageBox::OnChildCommand(CJWindow* child, int code) {
    if (code == NotifyCode::Activated) {
        Close();
        return;
    }
    CJDialog::OnChildCommand(child, code);
}

CJButton* CJMessageBox::AddButton(const DString& label, std::unique_ptr<CJCommand> callback) {
    auto* button = new CJButton(this, label);
    if (callback)
        button->SetAction(ThenClose(std::move(callback)));
    AddToButtonRow(button);
    return button;
}

void CJMessageBox::AddToButtonRow(CJWindow* window) {
    AddChild(window, Placement::TopLeft);
    m_Row.push_back(window);
    LayoutButtonRow();
}

void CJMessageBox::LayoutButtonRow() {
    // The row is laid out from its own list, not from the sibling order, which focusing rotates
    // and which also holds the message.
    int widest = 0;
    for (CJWindow* window : m_Row)
        widest = std::max(widest, window->GetWidth());
    if (m_EqualWidths) {
        for (CJWindow* window : m_Row)
            window->SetSize(widest, window->GetHeight());
    }
    const int gap = GetChildSpacing();
    int total = gap * (static_cast<int>(m_Row.size()) - 1);
    for (CJWindow* window : m_Row)
        total += window->GetWidth();
    // The box grows to hold the row within its border margins.
    if (total + 2 * GetBorderMargin() > GetWidth())
        SetWidth(total + 2 * GetBorderMargin());
    // With equal widths, buttons of 60 and 80 both become 80; a gap of 10 makes the total 170, so
    // in a box 300 wide they start at 65 and 155.
    int x = (GetWidth() - total) / 2;
    // The first button's height sets the top edge for the whole row.
    const int y = GetHeight() - m_Row.front()->GetHeight() - GetBorderMargin();
    for (CJWindow* window : m_Row) {
        window->SetRect({x, y, x + window->GetWidth(), y + window->GetHeight()});
        x += window->GetWidth() + gap;
    }
}
