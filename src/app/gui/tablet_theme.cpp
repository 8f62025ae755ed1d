/*
 * Draws buttons and dialogs in gold and lapis, using fonts and colours held by the theme object.
 * The theme makes a look for a control, and the look keeps a reference to the theme and reads it
 * at each draw, so the theme must outlive its looks. A button look checks at every call whether
 * the button qualifies for this face and otherwise hands the call to its classic look. A dialog is
 * painted in two passes, background with title band and then frame rings, which share one frame
 * width.
 */
#include "app/gui/tablet_theme.h"

#include <algorithm>
#include <initializer_list>
#include <typeinfo>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

// The fonts are stored as indices into the same library that FontAt reads. The colour defaults
// repeat the member initialisers in the header, so change both together.
PARVEL_REGISTER(CJWindowTabletTheme, 1.0f) {
    r.ListItem<&Self::m_TitleFont>("Title/Title Font", GetFontLibrary);
    r.ListItem<&Self::m_ButtonFont>("Buttons/Button Font", GetFontLibrary);
    r.ListItem<&Self::m_PressedButtonFont>("Buttons/Pressed Button Font", GetFontLibrary);
    r.ListItem<&Self::m_DisabledButtonFont>("Buttons/Disabled Button Font", GetFontLibrary);
    r.Color<&Self::m_Gold>("Colors/Gold").Default(241, 200, 75, 255);
    r.Color<&Self::m_DarkGold>("Colors/Dark Gold").Default(110, 74, 14, 255);
    r.Color<&Self::m_Lapis>("Colors/Lapis").Default(53, 99, 208, 255);
    r.Color<&Self::m_DarkLapis>("Colors/Dark Lapis").Default(27, 58, 146, 255);
}

namespace {

// Room round the title inside its band: above its capitals, and below its deepest letters,
// which a title without them leaves to the band as well.
constexpr int kTitleGapAbove = 4;  // pixels
constexpr int kTitleGapBelow = 2;  // pixels
// Letters that reach as far below the line as any.
constexpr const char* kDeepLetters = "gjpqy";

// Index 0 means no font, and an index at or past the count is treated alike, so callers get null
// and fall back. With 5 entries, only 1 to 4 can yield a font.
CFont* FontAt(ListIndex index) {
    CFontLibrary& fonts = GetFontLibrary();
    return index != 0 && index < fonts.GetCount() ? fonts.GetByIndex(index) : nullptr;
}

// How far below a line's top its letters reach: a glyph hangs from the line's top by the
// font's descent, so the foot of a deep letter lies lower than the line height.
int LineDepth(CFont* font) {
    if (font == nullptr)
        return 0;
    // The 1 turns the lowest ink row into a height: a line height of 20 with ink down to row 22
    // needs 23 pixels.
    return std::max(font->GetLineHeight(), font->GetInkBottom(kDeepLetters) + 1);
}

// Rings round the inside of the rectangle, outermost first, one pixel each.
void DrawRings(CFrameInterface& frame, IRect rect, std::initializer_list<ColorValue> rings) {
    for (const ColorValue& colour : rings) {
        // Tested before each ring because the rectangle shrinks by 2 each way: a 5 by 5 area gets
        // rings of 5 and 3 pixels, then stops at 1.
        if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
            return;
        frame.DrawRectOutline(rect, colour);
        rect = IRect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
}

}  // namespace

// --- Theme ----------------------------------------------------------------------------------

std::unique_ptr<CButtonLook> CJWindowTabletTheme::CreateButtonLook(CJButton& button) {
    return std::make_unique<CTabletButtonLook>(*this, button);
}

std::unique_ptr<CDialogLook> CJWindowTabletTheme::CreateDialogLook(CJDialog& dialog) {
    return std::make_unique<CTabletDialogLook>(*this, dialog);
}

CFont* CJWindowTabletTheme::GetTitleFont() const {
    return FontAt(m_TitleFont);
}

CFont* CJWindowTabletTheme::GetButtonFont(ButtonState state) const {
    CFont* pressed = FontAt(m_PressedButtonFont);
    CFont* disabled = FontAt(m_DisabledButtonFont);
    // A state without a font of its own falls through to the general button font, which may itself
    // be null.
    if (state == ButtonState::kDown && pressed != nullptr)
        return pressed;
    if (state == ButtonState::kDisabled && disabled != nullptr)
        return disabled;
    return FontAt(m_ButtonFont);
}

// --- Buttons --------------------------------------------------------------------------------

bool CTabletButtonLook::WearsTheFace() const {
    const CJButton& button = GetButton();
    // typeid compares the exact dynamic type, so classes derived from CJButton fail here; a
    // dynamic_cast would let them in.
    return typeid(button) == typeid(CJButton) && !button.GetArt() && !button.GetPressedArt() &&
           !button.IsTransparent();
}

CFont* CTabletButtonLook::LabelFont(CJWindowTabletTheme::ButtonState state) const {
    CFont* font = m_Theme.GetButtonFont(state);
    return font != nullptr ? font : GetButton().GetFont();
}

void CTabletButtonLook::FitToText() {
    CJButton& button = GetButton();
    // Measured in the font of the up state, whatever state the button is in, so the size does not
    // depend on the state.
    CFont* font = LabelFont(CJWindowTabletTheme::ButtonState::kUp);
    if (!WearsTheFace() || font == nullptr) {
        m_Classic.FitToText();
        return;
    }
    const int room = 2 * (button.GetTextMargin() + CJWindowTabletTheme::kButtonRim);
    const int width = static_cast<int>(font->GetTextWidth(button.GetTitle()));
    // The extra line height adds half a line at each end. With margin 3, rim 2, text width 60 and
    // line height 16, room is 10 and the size 86 by 26.
    button.SetSize(width + room + font->GetLineHeight(), font->GetLineHeight() + room);
}

void CTabletButtonLook::Draw(COffsetClippedProxyFrame& frame) {
    if (!WearsTheFace()) {
        m_Classic.Draw(frame);
        return;
    }
    CJButton& button = GetButton();
    const bool down =
        (button.IsPressed() && button.IsHover()) || button.IsFlashing() || button.IsChecked() != 0;
    using State = CJWindowTabletTheme::ButtonState;
    // Disabled wins over down, so a checked button that is disabled shows the disabled face.
    const State state = !button.IsEnabled() ? State::kDisabled : down ? State::kDown : State::kUp;
    const int width = button.GetContentWidth();
    const int height = button.GetContentHeight();
    // The face: lapis, lit from above while up and from below while pressed.
    const int middle = height / 2;
    const ColorValue& light = state == State::kDown ? m_Theme.GetDarkLapis() : m_Theme.GetLapis();
    const ColorValue& dark = state == State::kDown ? m_Theme.GetLapis() : m_Theme.GetDarkLapis();
    frame.FillRectLTRB(0, 0, width, middle, state == State::kDisabled ? dark : light);
    frame.FillRectLTRB(0, middle, width, height, dark);
    // The number of rings must equal kButtonRim, which FitToText reserves on each side.
    DrawRings(frame, IRect{0, 0, width, height},
              {m_Theme.GetDarkGold(),
               state == State::kDisabled ? m_Theme.GetDarkGold() : m_Theme.GetGold()});
    if (CFont* font = LabelFont(state)) {
        const int shift = state == State::kDown ? 1 : 0;
        font->DrawText(frame, width / 2 + shift, (height - font->GetLineHeight()) / 2 + shift,
                       button.GetTitle(), kAlignCenter, 0);
    }
}

// --- Dialogs --------------------------------------------------------------------------------

CFont* CTabletDialogLook::GetFont() {
    CFont* title = m_Theme.GetTitleFont();
    return title != nullptr ? title : GetDialog().GetFont();
}

int CTabletDialogLook::GetTitleBarHeight() {
    const int frame = CJWindowTabletTheme::kFrameWidth;
    if (GetDialog().GetTitle().IsEmpty())
        return frame;
    // The last 1 is the gold line under the band. A line depth of 23 gives 6 + 4 + 23 + 2 + 1 =
    // 36.
    return frame + kTitleGapAbove + LineDepth(GetFont()) + kTitleGapBelow + 1;
}

void CTabletDialogLook::DrawBackground(COffsetClippedProxyFrame& frame) {
    CJDialog& dialog = GetDialog();
    const int width = dialog.GetContentWidth();
    dialog.FillWithWindowTexture(frame, IRect{0, 0, width, dialog.GetContentHeight()});
    if (dialog.GetTitle().IsEmpty())
        return;
    const int inset = CJWindowTabletTheme::kFrameWidth;
    // With a title bar height of 36 the gold line is row 35, and the lapis fills rows 6 to 34,
    // turning dark at row 20.
    const int bottom = GetTitleBarHeight() - 1;
    frame.FillRectLTRB(inset, inset, width - inset, bottom, m_Theme.GetLapis());
    frame.FillRectLTRB(inset, (inset + bottom) / 2, width - inset, bottom, m_Theme.GetDarkLapis());
    // A gold line closes the band.
    frame.FillRectLTRB(inset, bottom, width - inset, bottom + 1, m_Theme.GetGold());
    if (CFont* font = GetFont())
        font->DrawText(frame, width / 2, inset + kTitleGapAbove, dialog.GetTitle(), kAlignCenter,
                       0);
}

void CTabletDialogLook::DrawForeground(COffsetClippedProxyFrame& frame) {
    CJDialog& dialog = GetDialog();
    const ColorValue& gold = m_Theme.GetGold();
    // One ring for each pixel of kFrameWidth; another number would leave a gap before the title
    // band or cover part of it.
    DrawRings(
        frame, IRect{0, 0, dialog.GetContentWidth(), dialog.GetContentHeight()},
        {m_Theme.GetDarkGold(), gold, gold, gold, m_Theme.GetDarkGold(), m_Theme.GetDarkLapis()});
}
