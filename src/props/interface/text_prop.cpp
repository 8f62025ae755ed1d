/*
 * Shows a text that is either fixed or produced by a script, and redraws it only where something
 * changed. Update compares the present text and visibility with the remembered ones and marks the
 * draw area on a difference; Draw then runs either to mark, with the remembered text, or to paint,
 * with a freshly evaluated one. Both ways go through DrawTextAt, which prepares and measures the
 * text before DrawGlyphs puts it on the screen. The measured size left behind there feeds the
 * background, the editor rectangle and the hit test, so these follow the last text that was
 * measured.
 */
#include "props/interface/text_prop.h"

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "props/interface/help_text_display.h"
#include "props/interface/text_drawing.h"
#include "props/playfield_hooks.h"
#include "script/expression.h"
#include "script/expression_value.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

PARVEL_REGISTER(CPropText, 1.0f) {
    r.Category("UI");
    r.Alias("CPropTextAlwaysDraw");
    r.String<&Self::m_DisplayText>("Display Text")
        .Help(
            "This text will be show if set.\n If not the name will be shown.\n You can use "
            "<br> to insert a line break.");
    r.ListItem<&Self::m_Font>("Font", GetFontLibrary);
    r.Object<&Self::m_ScriptedText>("Scripted Text");
    r.ListItem<&Self::m_Justification>("Text Justification", &JustificationList())
        .Default("Justify Left");
    RegisterTextWidthLimit<&Self::m_MaxTextWidth, &Self::m_AllowTextWrapping>(r);
    r.Int<&Self::m_ExtraLineHeight>("Extra Line Height").Default(2).Units("Pixels");
    r.Bool<&Self::m_PrintForHelpSystem>("Print For Help System")
        .Default(false)
        .Help("Use the printing style common to all text for the in game help.");
    r.Int<&Self::m_HelpSystemTopMargin>("Help System Top Margin").Default(0);
    r.Object<&Self::m_InvisibleIf>("Invisible If");
    r.Bool<&Self::m_DrawBackgroundPoly>("Background/Draw Background Poly").Default(false);
    r.Color<&Self::m_BackgroundPolyColor>("Background/Background Poly Color")
        .Default(80, 0, 0, 100)
        .WithAlpha();
    r.Int<&Self::m_BackgroundPolyWidth>("Background/Background Poly Width").Default(1107);
    r.Int<&Self::m_AdjustBackgroundTop>("Background/Adjust Background Top").Default(10);
    r.Int<&Self::m_AdjustBackgroundBottom>("Background/Adjust Background Bottom").Default(10);
}

namespace {

// The editor's highlight of a selected text is at least this opaque.
constexpr int kLeastHighlightAlpha = 128;
// The editor rectangle reaches this far around the measured text.
constexpr std::int32_t kEditorMargin = 4;
// A prop this far inside every screen edge is found by its text, without an icon.
constexpr std::int32_t kIconFreeInset = 8;

// Where a block of the width starts for the justification, relative to its anchor.
std::int32_t JustifiedOffset(std::uint32_t justification, std::int32_t width) {
    // For a width of 101 the centred block starts 50 pixels left of the anchor, as the division
    // drops the half, and the right-justified one 101 pixels left. Every other value starts at the
    // anchor.
    switch (justification) {
    case kAlignCenter:
        return -(width / 2);
    case kAlignRight:
        return -width;
    default:
        return 0;
    }
}

}  // namespace

CPropText::CPropText() {
    UseNameAsDefaultText();
}

CPropText::~CPropText() = default;

void CPropText::SetDisplayText(const DString& source) {
    m_DisplayText.SetSource(source);
}

void CPropText::SetScriptedText(std::unique_ptr<CExpression> expression) {
    m_ScriptedText = std::move(expression);
}

void CPropText::SetInvisibleIf(std::unique_ptr<CExpression> expression) {
    m_InvisibleIf = std::move(expression);
}

void CPropText::UseNameAsDefaultText() {
    // A script or an existing source wins over the name. Once the name has been copied the source
    // is no longer empty, so repeated calls change nothing, and a later change of name is not
    // followed.
    if (m_ScriptedText == nullptr && m_DisplayText.GetSource().IsEmpty() && GetName().IsNotEmpty())
        m_DisplayText.SetSource(GetName());
}

void CPropText::AfterRead(PointerVisitor* fixUp) {
    CProp::AfterRead(fixUp);
    UseNameAsDefaultText();
    // The remembered text starts as the untranslated source; the first Update replaces it with the
    // evaluated text. Recording the visibility here keeps that Update from taking the initial
    // state for a change.
    m_CurrentText = m_DisplayText.GetSource();
    m_LastVisible = IsVisible();
}

CFont* CPropText::GetFont() const {
    CFontLibrary& fonts = GetFontLibrary();
    // Null only stands for an empty library here; callers check for it before they measure or
    // draw.
    return fonts.GetCount() == 0 ? nullptr : fonts.GetByIndex(m_Font);
}

std::int32_t CPropText::GetLineAdjust() const {
    // With an extra height of 2 and a font of 14 points this gives -12. Without a font the extra
    // height is returned alone.
    const CFont* font = GetFont();
    const auto pointSize = font != nullptr ? static_cast<std::int32_t>(font->GetPointSize()) : 0;
    return m_ExtraLineHeight - pointSize;
}

bool CPropText::IsVisible() const {
    if (m_InvisibleIf == nullptr)
        return true;
    CExpressionValue value;
    // The condition is evaluated anew on each call, so two calls in one frame run the script
    // twice. The cast is needed because the evaluation takes a prop that is not const.
    CExpression::EvaluateImmediately(m_InvisibleIf.get(), value, const_cast<CPropText*>(this), 0);
    return !value.IsTrue();
}

DString CPropText::EvaluateText() const {
    if (m_ScriptedText == nullptr)
        return m_DisplayText.GetText();
    CExpressionValue value;
    CExpression::EvaluateImmediately(m_ScriptedText.get(), value, const_cast<CPropText*>(this), 0);
    return value.GetString();
}

void CPropText::Activate() {
    // Clones are not read, so the name may still have to stand in for the text.
    UseNameAsDefaultText();
    MarkDrawAreaDirty();
}

void CPropText::Update(float dt) {
    CProp::Update(dt);
    if (m_ScriptedText != nullptr) {
        const DString text = EvaluateText();
        if (text.Compare(m_CurrentText) != 0) {
            // A marking Draw uses m_CurrentText, so the first mark covers the old text and the
            // second, after the assignment, the new one. Without the first, remains of a longer
            // old text would stay on the screen.
            MarkDrawAreaDirty();
            m_CurrentText = text;
            MarkDrawAreaDirty();
        }
    } else {
        m_CurrentText = m_DisplayText.GetText();
    }
    // One mark serves both appearing and disappearing, because a marking Draw ignores the
    // visibility.
    if (IsVisible() != m_LastVisible) {
        MarkDrawAreaDirty();
        m_LastVisible = IsVisible();
    }
}

void CPropText::Draw() {
    // Marking covers the background and the last text whether they show or not.
    if (IsMarkingDrawArea()) {
        DrawBackground();
        // The remembered text is used instead of a new evaluation, so that Update can mark the old
        // extent while the script already yields the new text.
        DrawTextAt(m_CurrentText);
        return;
    }
    if (!IsVisible())
        return;
    // The rectangle goes first so that the glyphs lie on top of it. Its height therefore comes
    // from the previous measuring, or is kInitialMeasure before there was one.
    if (m_DrawBackgroundPoly)
        DrawBackground();
    DrawTextAt(EvaluateText());
}

void CPropText::DrawBackground() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    FPoint position;
    GetCurrentPosition(position);
    const auto x = static_cast<std::int32_t>(position.x);
    const auto y = static_cast<std::int32_t>(position.y);
    // The rectangle is justified by its own width, not by that of the text. Centred at x 640 with
    // a width of 1107 it runs from 87 to 1194; at y 100 with both adjustments 10 and a measured
    // height of 20 it runs from 90 to 130.
    const std::int32_t left = x + JustifiedOffset(m_Justification, m_BackgroundPolyWidth);
    screen->FillRectLTRB(left, y - m_AdjustBackgroundTop, left + m_BackgroundPolyWidth,
                         y + m_AdjustBackgroundBottom + m_MeasuredHeight, m_BackgroundPolyColor);
}

void CPropText::DrawTextAt(const DString& text) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    CFont* font = GetFont();
    if (screen == nullptr || font == nullptr)
        return;
    FPoint position;
    GetCurrentPosition(position);
    // A text that starts below the screen is neither measured nor drawn, so the measured size
    // stays as it was.
    if (static_cast<float>(screen->GetHeight()) < position.y)
        return;
    // The same text from one frame to the next is prepared and measured once.
    if (!m_ShownKnown || text.IsWide() != m_ShownSource.IsWide() ||
        text.Compare(m_ShownSource) != 0) {
        m_ShownSource = text;
        m_Shown = text;
        (void)m_Shown.ReplaceAllNoCase("<br>", DString("\n"));
        m_ShownKnown = true;
        // Clearing the font makes the check below measure the width again, since the stored width
        // belongs to the previous text.
        m_ShownWidthFont = nullptr;
    }
    const DString& shown = m_Shown;
    if (shown.IsEmpty())
        return;
    const std::int32_t limit = m_MaxTextWidth;
    const auto spacing = static_cast<std::uint32_t>(m_ExtraLineHeight);
    // Used only when wrapping. It carries the same limit, spacing and justification that
    // DrawGlyphs passes to DrawWrappedText, so a change to one must be made to the other, or the
    // measured block no longer fits the drawn one.
    const TextBoxLayout wrapLayout{
        static_cast<std::uint32_t>(limit), spacing, m_Justification, 0, 0, m_Justification, 0, 0};
    // The generation is compared as well as the font, because the same font object can get other
    // glyphs and with them other widths.
    if (m_ShownWidthFont != font || m_ShownWidthGeneration != font->GetGlyphGeneration()) {
        m_ShownWidth = static_cast<std::int32_t>(font->GetTextWidth(shown));
        m_ShownWidthFont = font;
        m_ShownWidthGeneration = font->GetGlyphGeneration();
    }
    const std::int32_t textWidth = m_ShownWidth;
    const auto pointSize = static_cast<std::int32_t>(font->GetPointSize());
    if (limit == kNoTextWidthLimit) {
        m_MeasuredWidth = textWidth;
        m_MeasuredHeight = pointSize;
    } else if (m_AllowTextWrapping) {
        m_MeasuredWidth = font->GetWrappedTextWidth(shown, wrapLayout);
        m_MeasuredHeight = font->GetWrappedTextHeight(shown, wrapLayout);
    } else {
        // With a limit of 150 a text 200 wide measures 150, and one 90 wide stays 90.
        m_MeasuredWidth = std::min(textWidth, limit);
        m_MeasuredHeight = pointSize;
    }
    const auto x = static_cast<std::int32_t>(position.x);
    const auto y = static_cast<std::int32_t>(position.y);
    if (m_PrintForHelpSystem) {
        // Without the help look the text is drawn the ordinary way.
        if (CHelpTextDisplay* help = GetHelpTextDisplay()) {
            // The measured size has been set by now, so the background and the editor rectangle
            // work for help printing as well.
            help->PrintTextInto(*screen, *font, x, y, shown, limit, m_ExtraLineHeight,
                                m_Justification, m_HelpSystemTopMargin);
            return;
        }
    }
    DrawGlyphs(*screen, *font, x, y, shown);
}

bool CPropText::ReachKey::Matches(const ReachKey& other) const {
    // Each field that decides where glyphs land has to be compared here; one left out would let
    // DrawGlyphs skip a text that has moved or changed. The text comes last, so it is compared
    // only when all the cheaper fields agree.
    return font == other.font && glyphGeneration == other.glyphGeneration &&
           pointSize == other.pointSize && lineHeight == other.lineHeight &&
           blitType == other.blitType && screen == other.screen && pixels == other.pixels &&
           screenRect == other.screenRect && x == other.x && y == other.y && limit == other.limit &&
           height == other.height && justification == other.justification &&
           wrapping == other.wrapping && text.Compare(other.text) == 0;
}

void CPropText::DrawGlyphs(CFrame& screen, CFont& font, std::int32_t x, std::int32_t y,
                           const DString& shown) {
    // The cast gives null for a screen that does not track dirty areas; the text is then drawn on
    // every call.
    CDirtyRectFrame* dirty = CastToDirtyRectFrame(&screen);
    // Underlines are drawn as lines, and blinking text changes what shows from one moment to
    // the next: neither is held by a reach of blits.
    const bool recordable = dirty != nullptr && !font.IsUnderlined() && !IsTextMarkingActive();
    ReachKey key;
    bool sameReach = false;
    if (recordable) {
        // The values are matched to ReachKey's fields by position, so they must keep the order of
        // the declaration. Several neighbours share a type, and swapping them would still compile.
        key = {shown,
               &font,
               font.GetGlyphGeneration(),
               font.GetPointSize(),
               font.GetLineHeight(),
               font.GetBlitType(),
               &screen,
               screen.GetPixels(),
               screen.GetRect(),
               x,
               y,
               m_MaxTextWidth,
               m_MeasuredHeight,
               m_Justification,
               m_AllowTextWrapping};
        sameReach = m_ReachKnown && key.Matches(m_ReachKey);
        if (sameReach && dirty->BlitsChangeNothingIn(m_Reach))
            return;
    }
    // There are three outcomes: an unchanged key over an untouched area has returned above, an
    // unchanged key over a dirty area draws and keeps the stored reach, and a new key draws while
    // its reach is recorded.
    const bool record = recordable && !sameReach;
    // Recording has to be stopped again below, so nothing between the two may return early.
    if (record)
        dirty->StartRecordingReach();
    const std::int32_t limit = m_MaxTextWidth;
    const auto spacing = static_cast<std::uint32_t>(m_ExtraLineHeight);
    if (limit == kNoTextWidthLimit) {
        // Lines split by the tag are spaced as wrapped ones are.
        (void)font.DrawMultiLineText(screen, x, y, shown, spacing, m_Justification);
    } else if (m_AllowTextWrapping) {
        (void)font.DrawWrappedText(&screen, x, y, shown, static_cast<std::uint32_t>(limit), spacing,
                                   m_Justification);
    } else {
        DrawClippedLine(screen, font, x, y, shown, limit, m_Justification, m_MeasuredHeight);
    }
    if (record) {
        // If the frame could not give a reach, the key is stored all the same, but m_ReachKnown
        // keeps it from being used.
        m_ReachKnown = dirty->StopRecordingReach(m_Reach);
        m_ReachKey = std::move(key);
    } else if (!recordable) {
        // This drawing was not recorded, so an older reach must not be matched again later.
        m_ReachKnown = false;
    }
}

void CPropText::GetBounds(IRect& out) const {
    const IPoint* own = GetPositionInt();
    // Centred at 100, 50 with a measured size of 64 by 64, the offset is -32 and the rectangle
    // runs from 64, 46 to 136, 118.
    const std::int32_t offset = JustifiedOffset(m_Justification, m_MeasuredWidth);
    out = {own->x + offset - kEditorMargin, own->y - kEditorMargin,
           own->x + offset + m_MeasuredWidth + kEditorMargin,
           own->y + m_MeasuredHeight + kEditorMargin};
}

bool CPropText::HitTestEditorPoint(const IPoint& point) const {
    IRect bounds;
    GetBounds(bounds);
    // The right and bottom edges lie outside, so a rectangle from 64 to 136 is hit at 64 but not
    // at 136.
    return point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
           point.y < bounds.bottom;
}

void CPropText::DrawEditor() {
    // Drawing first brings the measured size up to date for the highlight, which is then laid over
    // the text.
    Draw();
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const int pulse = GetEditorSelectionPulse();
    if (IsSelected() && pulse != 0) {
        IRect bounds;
        GetBounds(bounds);
        // A pulse of 40 is raised to 128 and one of 200 is kept; a pulse of 0 shows no highlight
        // at all.
        screen->FillRect(bounds, ColorValue(255, 255, 255, std::max(pulse, kLeastHighlightAlpha)));
    }
    const IPoint* own = GetPositionInt();
    const auto width = static_cast<std::int32_t>(screen->GetWidth());
    const auto height = static_cast<std::int32_t>(screen->GetHeight());
    // Both limits count as inside: on a screen 800 wide, x may be 8 to 792.
    const bool wellInside = own->x >= kIconFreeInset && own->y >= kIconFreeInset &&
                            own->x <= width - kIconFreeInset && own->y <= height - kIconFreeInset;
    // A prop that is hidden, nameless or close to an edge may have no text to click on, so it gets
    // the ordinary editor drawing too.
    if (!wellInside || !IsVisible() || GetName().IsEmpty())
        CProp::DrawEditor();
}
