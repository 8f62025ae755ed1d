/*
 * Keeps a label's size in step with its text, and draws the text in the layout that it was
 * measured for. Changes of text, font, wrapping and box options run through SetTitle, which calls
 * Fit while auto-size is on. Fit picks one of three layouts, wrapped, multi-line or single line,
 * and Draw picks by the same wrap width and by the m_MultiLine flag that Fit leaves behind. The
 * tool tip code uses both as well, to tell whether a single line is cut off.
 */
#include "app/gui/static_text.h"

#include <algorithm>

#include "app/gui/skin_theme.h"
#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

namespace {

constexpr char16_t kLineBreak = 10;
constexpr const char* kEmptySample = "XXX";
// Set while a static text asks its sibling, so that a static text asked in turn says no.
bool g_AskingSibling = false;

}  // namespace

CJStaticText::CJStaticText(CJWindow* parent) : CJWindow(parent) {
    Construct(DString());
}

CJStaticText::CJStaticText(CJWindow* parent, const char* text) : CJWindow(parent) {
    Construct(DString(text));
}

CJStaticText::CJStaticText(CJWindow* parent, const DString& text) : CJWindow(parent) {
    Construct(text);
}

void CJStaticText::Construct(const DString& text) {
    if (CSkinTheme* theme = GetTheme())
        m_Look = theme->CreateStaticTextLook(*this);
    CJWindow::SetTitle(DString());
    const int line = GetFont() ? GetFont()->GetLineHeight() : 0;
    // Set before the title, because Fit leaves the size of a single line alone when it is no wider
    // than the label; the height then stays the one given here.
    SetHeight(line + 2 * GetTextMargin() + 2);
    SetTitle(text);
}

void CJStaticText::SetTitle(const DString& text) {
    if (!(text == GetTitle()))
        CJWindow::SetTitle(text);
    // Runs even when the text is unchanged. Refit depends on that: it passes the current title
    // back in to have it measured again.
    if (m_AutoSize)
        Fit();
}

void CJStaticText::Refit() {
    SetTitle(GetTitle());
}

void CJStaticText::Fit() {
    CFont* font = GetFont();
    // Without a font nothing can be measured, so the size and m_MultiLine stay as they were.
    if (!font)
        return;
    const int margin = GetTextMargin();
    const DString& text = GetTitle();
    if (m_WrapWidth >= 0) {
        TextBoxLayout layout;
        // The wrap width includes the margins and two more pixels: 200 with a margin of 3 leaves
        // 192 for the text. The limit of 0 keeps a small wrap width from going negative and
        // turning into a huge unsigned one.
        layout.width = static_cast<std::uint32_t>(std::max(0, m_WrapWidth - 2 * margin - 2));
        layout.firstJustification = static_cast<std::uint32_t>(m_BoxOptions[0]);
        layout.firstLeftMargin = static_cast<std::uint32_t>(m_BoxOptions[1]);
        layout.firstRightMargin = static_cast<std::uint32_t>(m_BoxOptions[2]);
        layout.otherJustification = static_cast<std::uint32_t>(m_BoxOptions[3]);
        layout.otherLeftMargin = static_cast<std::uint32_t>(m_BoxOptions[4]);
        SetSize(font->GetWrappedTextWidth(text, layout) + 2 * margin + 2,
                font->GetWrappedTextHeight(text, layout) + 2 * margin + 2);
    } else if (text.FindChar(kLineBreak) >= 0) {
        // Remembered for Draw and IsCutOff, which don't search the text for line breaks
        // themselves.
        m_MultiLine = true;
        const auto gap = static_cast<std::uint32_t>(2 * GetFontUnit());
        SetSize(static_cast<int>(font->GetMultiLineTextWidth(text)) + 2 * margin + 2,
                static_cast<int>(font->GetMultiLineTextHeight(text, gap)) + 2 * margin + 2);
    } else {
        m_MultiLine = false;
        const int width = static_cast<int>(text.IsEmpty() ? font->GetTextWidthA(kEmptySample)
                                                          : font->GetTextWidth(text)) +
                          2 * margin;
        // A label 80 pixels wide keeps its whole size for a text that needs 50. Only a wider text
        // changes the width, and the height along with it.
        if (width > GetWidth())
            SetSize(width, font->GetLineHeight() + 2 * margin + 2);
    }
    // Applies to all three layouts, so it comes after them. A negative limit means none.
    if (m_MaximumHeight >= 0 && GetHeight() > m_MaximumHeight)
        SetHeight(m_MaximumHeight);
}

void CJStaticText::SetFont(CFont* font) {
    // The new font has to be in place before Refit, because Fit measures with GetFont().
    CJWindow::SetFont(font);
    SetSize(0, 0);
    Refit();
}

void CJStaticText::SetWrap(int wrapWidth, int maximumHeight) {
    m_WrapWidth = wrapWidth;
    m_MaximumHeight = maximumHeight;
    Refit();
}

void CJStaticText::SetAlignmentAndFit(int alignment) {
    m_Alignment = alignment;
    Refit();
}

// The box options have an effect only with a wrap width of 0 or more; the other two layouts don't
// read them.
void CJStaticText::SetBoxOptions(int firstJustification, int firstLeftMargin) {
    m_BoxOptions[0] = firstJustification;
    m_BoxOptions[1] = firstLeftMargin;
    Refit();
}

void CJStaticText::SetBoxOption3(int firstRightMargin) {
    m_BoxOptions[2] = firstRightMargin;
    Refit();
}

void CJStaticText::SetBoxOptions45(int otherJustification, int otherLeftMargin) {
    m_BoxOptions[3] = otherJustification;
    m_BoxOptions[4] = otherLeftMargin;
    Refit();
}

void CJStaticText::SetToolTip(const DString& text, int option, int tipOverText) {
    m_ToolTip = text;
    m_ToolTipOption = option;
    m_TipOverText = tipOverText;
}

// Gives the point that the text is aligned to, not always its left edge. With a width of 100 and a
// margin of 4 it is 4 for alignment 0, 50 for 1 and 95 for 2. Draw hands the alignment on together
// with this point.
int CJStaticText::AlignedX() const {
    if (m_Alignment == 1)
        return GetWidth() / 2;
    if (m_Alignment == 2)
        return GetWidth() - GetTextMargin() - 1;
    return GetTextMargin();
}

void CJStaticText::Draw(COffsetClippedProxyFrame& frame) {
    CFont* font = GetFont();
    const int margin = GetTextMargin();
    if (font && m_WrapWidth >= 0) {
        TextBoxLayout layout;
        // Must stay the same as the layout in Fit, or the lines would break elsewhere than where
        // the size was measured.
        layout.width = static_cast<std::uint32_t>(std::max(0, m_WrapWidth - 2 * margin - 2));
        layout.firstJustification = static_cast<std::uint32_t>(m_BoxOptions[0]);
        layout.firstLeftMargin = static_cast<std::uint32_t>(m_BoxOptions[1]);
        layout.firstRightMargin = static_cast<std::uint32_t>(m_BoxOptions[2]);
        layout.otherJustification = static_cast<std::uint32_t>(m_BoxOptions[3]);
        layout.otherLeftMargin = static_cast<std::uint32_t>(m_BoxOptions[4]);
        font->DrawTextInBox(&frame, margin, margin + 1, GetTitle(), layout);
    } else if (font && m_MultiLine) {
        font->DrawMultiLineText(frame, AlignedX(), margin + 1, GetTitle(),
                                static_cast<std::uint32_t>(margin),
                                static_cast<std::uint32_t>(m_Alignment));
    } else {
        DrawTitleText(frame, AlignedX(), margin + 1, m_Alignment);
    }
    CJWindow::Draw(frame);
}

// Compares the bare text width with the full width of the label, margins left out: a text of 100
// pixels in a label of 100 is not cut off. Wrapped and multi-line texts never count as cut off.
bool CJStaticText::IsCutOff() {
    CFont* font = GetFont();
    return font && !GetTitle().IsEmpty() && !m_MultiLine && m_WrapWidth < 0 &&
           static_cast<int>(font->GetTextWidth(GetTitle())) > GetWidth();
}

bool CJStaticText::ShowToolTip(IntPoint point) {
    const bool cutOff = IsCutOff();
    DString tip;
    if (cutOff)
        tip = GetTitle();
    // The label's own tip goes on a new line below the full text when both are shown.
    if (!m_ToolTip.IsEmpty()) {
        if (!tip.IsEmpty())
            tip.AppendChar('\n');
        tip.Append(m_ToolTip);
    }
    if (tip.IsEmpty())
        return CJWindow::ShowToolTip(point);
    // A tip that repeats a cut-off text goes on to be placed over the label, in line with the text
    // it completes. Any other tip does so only when m_TipOverText is 1.
    if (!cutOff && m_TipOverText != 1) {
        ShowToolTipAt(m_ToolTipOption != 0, tip, -1, -1);
        return true;
    }
    const IRect& screen = GetScreenRect();
    const int margin = GetTextMargin();
    // Measured as multi-line, because the tip may hold the line break added above.
    const int tipWidth = GetFont() ? static_cast<int>(GetFont()->GetMultiLineTextWidth(tip)) : 0;
    int x = screen.left + margin;
    // Centres the tip on the label, so a wider tip sticks out on both sides: a label from 100 to
    // 200 with a tip of 160 gives 150 - 80 = 70.
    if (m_Alignment == 1)
        x = (screen.left + screen.right) / 2 - tipWidth / 2;
    // Ends the tip at the label's right margin, but never starts it left of the label: in the same
    // label with a margin of 4, 200 - 4 - 160 - 1 = 35 becomes 100.
    if (m_Alignment == 2)
        x = std::max(screen.left, screen.right - margin - tipWidth - 1);
    ShowToolTipAt(m_ToolTipOption != 0, tip, x, screen.top + margin + 1);
    return true;
}

bool CJStaticText::WantsShortcutLetter() const {
    if (g_AskingSibling)
        return false;
    const CJWindow* next = GetNextSibling();
    if (!next || !next->IsTabStop())
        return false;
    // Set for the length of this one call. A static text asked as the sibling returns false at
    // once, so the question doesn't travel on along a row of them.
    g_AskingSibling = true;
    const bool siblingWants = next->WantsShortcutLetter();
    g_AskingSibling = false;
    return !siblingWants;
}
