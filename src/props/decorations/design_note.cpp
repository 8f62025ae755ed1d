/*
 * Draws up to four lines of text over a translucent box, and only in the level editor. Each draw
 * measures the lines first and stores the size, which the box and the editor's hit test then use.
 * The font is looked up by name on first need and remembered.
 */
#include "props/decorations/design_note.h"

#include <algorithm>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_hooks.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

PARVEL_REGISTER(CPropDesignNote, 1.0f) {
    r.Category("Editor");
    r.String<&Self::m_Line1>("Note Line 1");
    r.String<&Self::m_Line2>("Note Line 2");
    r.String<&Self::m_Line3>("Note Line 3");
    r.String<&Self::m_Line4>("Note Line 4");
}

namespace {

constexpr int kNoteRed = 217, kNoteGreen = 201, kNoteBlue = 23;
// One above the pulse threshold below, so a selected note never gets fainter than an unselected
// one.
constexpr int kNoteAlpha = 40;
// A selected note shows the editor's pulse once it is brighter than the plain box.
constexpr int kPulseShownAbove = 39;
constexpr std::int32_t kEditorEdgeMargin = 8;

}  // namespace

CPropDesignNote::CPropDesignNote() = default;

void CPropDesignNote::Update(float /*dt*/) {}

CFont* CPropDesignNote::GetFont() {
    // The flag, not the pointer, records the lookup, so a missing font is not searched for again
    // on every draw.
    if (!m_FontLookedUp) {
        m_FontLookedUp = true;
        CFontLibrary& library = GetFontLibrary();
        const int index = library.Find(kFontName);
        m_Font = index >= 0 ? library.GetByIndex(static_cast<std::uint32_t>(index)) : nullptr;
    }
    return m_Font;
}

void CPropDesignNote::Measure() {
    CFont* font = GetFont();
    m_Width = kMinimumSize;
    if (font != nullptr) {
        for (const DString* line : Lines())
            m_Width = std::max(m_Width, static_cast<std::int32_t>(font->GetTextWidth(*line)));
    }
    m_Height = kMinimumSize;
    for (std::int32_t line = kLineCount - 1; line > 0 && Lines()[line]->IsEmpty(); --line)
        m_Height -= kLineSpacing;
}

void CPropDesignNote::Draw() {
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    CFrame* screen = hooks.GetScreenDrawFrame();
    if (!hooks.IsLevelEditorOpen() || screen == nullptr)
        return;
    Measure();
    const IPoint at = *GetPositionInt();
    int alpha = kNoteAlpha;
    if (IsSelected() && GetEditorSelectionPulse() > kPulseShownAbove)
        alpha = GetEditorSelectionPulse();
    // The box is filled first so that the text lies on top of it.
    screen->FillRect(
        IRect{at.x - kMargin, at.y - kMargin, at.x + m_Width + kMargin, at.y + m_Height + kMargin},
        ColorValue(kNoteRed, kNoteGreen, kNoteBlue, alpha));
    if (CFont* font = GetFont()) {
        for (std::int32_t line = 0; line < kLineCount; ++line)
            font->DrawText(*screen, at.x, at.y + line * kLineSpacing, *Lines()[line]);
    }
}

void CPropDesignNote::DrawEditor() {
    Draw();
    if (IsNearScreenEdge(kEditorEdgeMargin))
        CProp::DrawEditor();
}

// Uses the size from the last Measure, or 64 by 64 before the first one. The margin counts as part
// of the note, and all four edges are included.
bool CPropDesignNote::HitTestEditorPoint(const IPoint& point) const {
    const IPoint at = *GetPositionInt();
    return point.x >= at.x - kMargin && point.x <= at.x + m_Width + kMargin &&
           point.y >= at.y - kMargin && point.y <= at.y + m_Height + kMargin;
}
