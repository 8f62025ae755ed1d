/*
 * Registers the overlay classes with their editable properties and draws them onto the target of a
 * FrameOverlayContext. A Draw first turns its text into final form through Substituted, then
 * measures or fits it, and last writes to the target. Fonts and pictures are held as list indices
 * and looked up again at each draw, and an index that leads to nothing makes the overlay draw
 * nothing. Windows and buttons go through a painter shared by the whole program, which other code
 * may swap between draws. Opacity is not applied here: the design does that by handing in a fading
 * target.
 */
#include "app/overlays/frame_overlay.h"

#include <algorithm>

#include "app/overlays/frame_overlay_options.h"
#include "app/overlays/overlay_variables.h"
#include "frames/filtered_frame_library.h"
#include "frames/proxies/proxy_frame.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "pixels/transparent_mask_blit_type.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

// Abstract because Draw and DescribeDetail are pure virtual, so no object of this class alone can
// be made.
PARVEL_REGISTER(CFrameOverlayOverlay, 1.0f) {
    r.Abstract();
    r.Float<&Self::m_Opacity>("Opacity").Default(1).Range(0, 1).Step(0.5f);
}

PARVEL_REGISTER(CConditionalFrameOverlay, 1.0f) {
    r.String<&Self::m_StringToCheck>("String To Check").Default("%s[Something]");
    r.Object<&Self::m_WhenNotEmpty>("Overlay To Draw When String Is Not Empty");
    r.Object<&Self::m_WhenEmpty>("Overlay To Draw When String Is Empty");
}

PARVEL_REGISTER(CFrameOverlayJWindowOverlay, 1.0f) {
    r.ListItem<&Self::m_SkinTheme>("Skin Theme", OverlaySkinThemeList);
    r.IntPoint<&Self::m_Position>("Position");
    r.IntPoint<&Self::m_Size>("Size").Default(100, 100);
    r.String<&Self::m_Title>("Title");
}

PARVEL_REGISTER(CFrameOverlayJButtonOverlay, 1.0f) {
    r.ListItem<&Self::m_SkinTheme>("Skin Theme", OverlaySkinThemeList);
    r.IntPoint<&Self::m_Position>("Position");
    r.String<&Self::m_Title>("Title");
}

PARVEL_REGISTER(CFrameOverlayTextOverlay, 1.0f) {
    r.String<&Self::m_Text>("Text String").Default("* Some cool message to put in the slideshow!");
    r.ListItem<&Self::m_Font>("Text Font", GetFontLibrary);
    r.IntPoint<&Self::m_BoundsLeft>("Text Bounds Left")
        .SetAlternativeName("Text HotSpot Coordinates");
    r.Int<&Self::m_BoundsWidth>("Text Bounds Width")
        .Default(350)
        .SetAlternativeName("Text Wrapping Width");
    r.Int<&Self::m_PixelsBetweenLines>("Pixels Between Lines").Default(2);
    // JustificationList is called right here and the address of its list is passed, whereas the
    // font property above is given a getter function.
    r.ListItem<&Self::m_Justification>("Justification", &JustificationList())
        .Default("Justify Left");
    r.Bool<&Self::m_CenterVertically>("m_CenterVertically");
}

PARVEL_REGISTER(CFrameOverlayTextMadeOfImagesOverlay, 1.0f) {
    r.String<&Self::m_Text>("Text String").Default("* Some cool message to put in the slideshow!");
    r.ListItem<&Self::m_PictureOfA>("Picture Of An A", EngineFrameLibrary);
    r.Int<&Self::m_SpaceBetweenLetters>("Space Between Letters").Default(2).Units("Pixels");
    r.IntPoint<&Self::m_BoundsLeft>("Text Bounds Left");
    r.Int<&Self::m_BoundsWidth>("Text Bounds Width").Default(350);
    r.ListItem<&Self::m_Justification>("Justification", &JustificationList())
        .Default("Justify Left");
}

PARVEL_REGISTER(CFrameOverlayFrameOverlay, 1.0f) {
    r.ListItem<&Self::m_Image>("Image", EngineFrameLibrary);
    r.IntPoint<&Self::m_Position>("Position");
}

PARVEL_REGISTER(CFrameOverlayPositionMarker, 1.0f) {
    r.String<&Self::m_ID>("ID");
    r.String<&Self::m_Title>("Title");
    r.IntPoint<&Self::m_Position>("Position").Default(300, 300);
    r.IntPoint<&Self::m_Size>("Size").Default(10, 10);
}

namespace {

const ColorValue kGuideColour(255, 255, 255, 255);
const ColorValue kMarkerColour(127, 127, 127, 255);
// The stand-in window: a grey panel with a light and a dark edge.
const ColorValue kPanelColour(192, 192, 192, 255);
const ColorValue kPanelLight(255, 255, 255, 255);
const ColorValue kPanelDark(64, 64, 64, 255);
constexpr IntPoint kStandInButtonSize{80, 24};
constexpr std::uint32_t kLetterCount = 26;

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
OverlayWindowPainter& StandInPainter() {
    static OverlayWindowPainter painter;
    return painter;
}
OverlayWindowPainter* g_Painter = nullptr;
VirtualArray* g_SkinThemes = nullptr;

// Asked again at each draw, so a newly installed painter takes effect with the next one.
OverlayWindowPainter& Painter() {
    return g_Painter ? *g_Painter : StandInPainter();
}

// The bevel ends one pixel before the fill: for a size of 80 by 24 the fill goes to (80, 24) and
// the bevel to (79, 23), the panel's last column and row.
void DrawPanel(CFrameInterface& target, IntPoint size) {
    const IRect rect{0, 0, size.x, size.y};
    target.FillRect(rect, kPanelColour);
    target.DrawBevelRect({0, 0, size.x - 1, size.y - 1}, kPanelLight, kPanelDark);
}

// Null when the index lies past the end of the library or the item is not a CFont; callers then
// leave out the text.
CFont* FontAt(ListIndex index) {
    CFontLibrary& fonts = GetFontLibrary();
    if (index >= fonts.GetCount())
        return nullptr;
    return dynamic_cast<CFont*>(fonts.GetByIndex(index));
}

// The same rule for pictures: null for an index past the end or an item that is not a CFrame.
// Letter lookups lean on this, since they add up to 25 to a stored index.
CFrame* FrameAt(ListIndex index) {
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    if (index >= frames.GetCount())
        return nullptr;
    return dynamic_cast<CFrame*>(frames.GetByIndex(index));
}

// Draws the window, drawing in its own coordinates, at the position on the target.
template <class Drawing>
void DrawAtPosition(CFrameInterface& target, IntPoint position, Drawing&& drawing) {
    // The proxy moves coordinates by minus its offset.
    COffsetClippedProxyFrame proxy(&target);
    // For a position of (30, 20) the offset is (-30, -20), so what is drawn at (0, 0) lands on
    // (30, 20) of the target.
    proxy.SetOffset(-position.x, -position.y);
    // The proxy dies when this function returns, so the drawing must not keep the reference.
    drawing(static_cast<CFrameInterface&>(proxy));
}

}  // namespace

// --- Seams of the toolkit --------------------------------------------------------------------

void OverlayWindowPainter::DrawDialog(CFrameInterface& target, ListIndex, const DString&,
                                      IntPoint size) {
    DrawPanel(target, size);
}

IntPoint OverlayWindowPainter::GetButtonSize(ListIndex, const DString&) {
    return kStandInButtonSize;
}

void OverlayWindowPainter::DrawButton(CFrameInterface& target, ListIndex skinTheme,
                                      const DString& title) {
    // GetButtonSize is virtual, so a painter that overrides just the size still gets a panel of
    // that size here.
    DrawPanel(target, GetButtonSize(skinTheme, title));
}

void SetOverlayWindowPainter(OverlayWindowPainter* painter) {
    g_Painter = painter;
}

void SetOverlaySkinThemeList(VirtualArray* list) {
    g_SkinThemes = list;
}

// Returns a reference in both cases, so callers need no null test. An installed list is borrowed
// just as the painter is.
VirtualArray& OverlaySkinThemeList() {
    static constexpr StaticTableRecord kNoThemes[] = {{0, nullptr, nullptr}};
    static StaticTableArray none(kNoThemes);
    return g_SkinThemes ? *g_SkinThemes : none;
}

// --- Base ------------------------------------------------------------------------------------

void CFrameOverlayOverlay::GetDescription(DString& out, const char* wordToRemove) const {
    // A marker with the ID "Logo" and no title comes out as the friendly class name, a space and
    // "Logo".
    GetClass()->GetFriendlyName(out, wordToRemove);
    out += " ";
    DescribeDetail(out);
}

// The variables pointer is handed on untested, and it is null when a design draws its preview.
DString CFrameOverlayOverlay::Substituted(const FrameOverlayContext& context, const DString& text) {
    DString out;
    SubstituteOverlayVariables(context.variables, out, text);
    return out;
}

// A null object gives null, so searches through a design's list can pass empty slots straight in.
CFrameOverlayPositionMarker* AsFrameOverlayPositionMarker(CObject* object) {
    return dynamic_cast<CFrameOverlayPositionMarker*>(object);
}

// --- Conditional -----------------------------------------------------------------------------

void CConditionalFrameOverlay::Draw(const FrameOverlayContext& context) {
    const DString text = Substituted(context, m_StringToCheck);
    // The test looks at the text after substitution, so a variable whose value is "0" counts as
    // empty. The comparison is exact: "00" or "0.0" counts as not empty.
    const bool notEmpty = !text.IsEmpty() && text != DString("0");
    CFrameOverlayOverlay* chosen = notEmpty ? m_WhenNotEmpty.get() : m_WhenEmpty.get();
    // Either branch may be unset, and then nothing is drawn. The chosen overlay gets the same
    // context, so a fade set up for this overlay covers it too.
    if (chosen)
        chosen->Draw(context);
}

// --- Window and button -----------------------------------------------------------------------

void CFrameOverlayJWindowOverlay::Draw(const FrameOverlayContext& context) {
    // Drawing uses GetText, while the descriptions use GetSource, so an overlay's description does
    // not have variables filled in.
    const DString title = Substituted(context, m_Title.GetText());
    DrawAtPosition(*context.target, m_Position, [&](CFrameInterface& window) {
        Painter().DrawDialog(window, m_SkinTheme, title, m_Size);
    });
}

void CFrameOverlayJButtonOverlay::Draw(const FrameOverlayContext& context) {
    const DString title = Substituted(context, m_Title.GetText());
    DrawAtPosition(*context.target, m_Position, [&](CFrameInterface& window) {
        // A button has no size property; the painter derives the size from the theme and the
        // title.
        Painter().DrawButton(window, m_SkinTheme, title);
    });
}

// --- Text ------------------------------------------------------------------------------------

void CFrameOverlayTextOverlay::Draw(const FrameOverlayContext& context) {
    // A font of 0 falls back to the design's font. If that is 0 as well, item 0 of the library is
    // looked up like any other index.
    CFont* font = FontAt(m_Font != 0 ? m_Font : context.options->GetTextFont());
    if (!font)
        return;
    CFrameInterface& target = *context.target;
    const std::int32_t x = m_BoundsLeft.x, y = m_BoundsLeft.y;
    // The guides mark the point and width as they were set, before vertical centring moves the
    // text. The right edge is one text line tall.
    if (context.guides) {
        target.SetPixel(x, y, kGuideColour);
        target.DrawLine(x + m_BoundsWidth, y, x + m_BoundsWidth, y + font->GetLineHeight(),
                        kGuideColour);
    }
    // Clamped before the cast, because a negative width would turn into a huge unsigned one: -1
    // would become 4294967295.
    const std::uint32_t width = static_cast<std::uint32_t>(std::max(m_BoundsWidth, 0));
    DString wrapped;
    // Lines are broken after substitution, since the variables' values change the length of the
    // text.
    font->InsertLineBreaks(wrapped, Substituted(context, m_Text.GetText()), width);
    TextBoxLayout layout;
    layout.width = width;
    layout.spacing = static_cast<std::uint32_t>(std::max(m_PixelsBetweenLines, 0));
    layout.firstJustification = layout.otherJustification = m_Justification;
    std::int32_t top = y;
    if (m_CenterVertically) {
        // Measured with the same width and spacing as the drawing below; if the two differed, the
        // text would sit off centre.
        TextBoxLayout measure;
        measure.width = width;
        measure.spacing = layout.spacing;
        const auto height =
            static_cast<std::uint32_t>(font->GetWrappedTextHeightA(wrapped.CStr(), measure));
        // The set y becomes the middle of the text block: with y 200 and a height of 60 the text
        // starts at 170. Halving rounds down, so a height of 61 gives 170 too.
        top = y - static_cast<std::int32_t>(height / 2);
    }
    font->DrawTextInBox(&target, x, top, wrapped, layout);
}

// --- Letter pictures -------------------------------------------------------------------------

std::int32_t CFrameOverlayTextMadeOfImagesOverlay::FitSpacing(std::int32_t letters,
                                                              std::int32_t letterWidth,
                                                              std::int32_t spacing,
                                                              std::int32_t boundsWidth) {
    // Without letters there is nothing to fit, and the spacing comes back unchanged.
    if (letters <= 0)
        return spacing;
    // Five letters of width 20 with spacing 2 take 4 * 2 + 5 * 20 = 108. For bounds of 100 the
    // loop goes to 104 and then 100, and the result is 0.
    std::int32_t total = (letters - 1) * spacing + letters * letterWidth;
    // The spacing may turn negative, which makes the letters overlap. The second condition stops
    // it at minus the letter width, where all letters share one spot. It also ends the loop for a
    // single letter, whose total has no gaps and so does not shrink.
    while (total > boundsWidth && letterWidth + spacing > 0) {
        --spacing;
        total -= letters - 1;
    }
    return spacing;
}

void CFrameOverlayTextMadeOfImagesOverlay::Draw(const FrameOverlayContext& context) {
    // Without the picture of A there is no letter width, so neither the guides nor the text can be
    // drawn.
    const CFrame* pictureOfA = FrameAt(m_PictureOfA);
    if (!pictureOfA)
        return;
    CFrameInterface& target = *context.target;
    // This width is used for each letter, so the letters stand at an even pitch even if their
    // pictures differ in width.
    const std::int32_t w = static_cast<std::int32_t>(pictureOfA->GetWidth());
    const std::int32_t x = m_BoundsLeft.x, y = m_BoundsLeft.y;
    if (context.guides) {
        const std::int32_t bottom = y + static_cast<std::int32_t>(pictureOfA->GetHeight());
        target.DrawLine(x, y, x, bottom, kGuideColour);
        target.DrawLine(x + m_BoundsWidth, y, x + m_BoundsWidth, bottom, kGuideColour);
    }
    const DString text = Substituted(context, m_Text.GetText());
    const std::int32_t n = text.GetLength();
    const std::int32_t spacing = FitSpacing(n, w, m_SpaceBetweenLetters, m_BoundsWidth);
    // Worked out again with the fitted spacing. An empty text gives minus the spacing, but then
    // the loop below does not run.
    const std::int32_t total = (n - 1) * spacing + n * w;
    // Other justifications start at the left edge. With bounds of 350 and a total of 108, centred
    // text starts at x + 121 and right-aligned text at x + 242.
    std::int32_t cursor = x;
    if (m_Justification == kAlignCenter)
        cursor = x + (m_BoundsWidth - total) / 2;
    else if (m_Justification == kAlignRight)
        cursor = x + m_BoundsWidth - total;
    for (std::int32_t i = 0; i < n; ++i) {
        char16_t c = text.GetAt(i);
        // Just the plain letters a to z are raised to capitals; an accented letter stays as it is
        // and gets no picture.
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c >= u'A' && c <= u'Z') {
            // The pictures must follow one another in the library from A on: with A at index 40, a
            // C is looked up at 42. A letter whose picture is missing leaves a gap.
            if (CFrame* letter = FrameAt(m_PictureOfA + static_cast<ListIndex>(c - u'A')))
                target.BlitAt(*letter, cursor, y, TransparentMaskBlitType);
            // The letter pictures draw "QU" as one: the character after a 'Q' is skipped.
            if (c == u'Q')
                ++i;
        }
        // Characters without a picture, such as spaces and digits, still move the cursor on by one
        // letter. With width 20 and spacing 2 the letters start at x, x + 22 and x + 44.
        cursor += w + spacing;
    }
    static_assert(kLetterCount == 'Z' - 'A' + 1);
}

// --- Image -----------------------------------------------------------------------------------

void CFrameOverlayFrameOverlay::Draw(const FrameOverlayContext& context) {
    if (CFrame* image = FrameAt(m_Image))
        context.target->BlitAt(*image, m_Position.x, m_Position.y, TransparentMaskBlitType);
}

void CFrameOverlayFrameOverlay::DescribeDetail(DString& out) const {
    FilteredFrameLibrary& frames = EngineFrameLibrary();
    // Adds nothing for an index past the end, so the description is then just the class name and
    // the space.
    if (m_Image >= frames.GetCount())
        return;
    DString name;
    frames.GetNameString(name, m_Image);
    // Ends up just after the last slash of either kind, so "Buttons/Play" gives "Play"; a name
    // without a slash is kept whole.
    int start = 0;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name.GetAt(i) == u'/' || name.GetAt(i) == u'\\')
            start = i + 1;
    out += name.Mid(start);
}

// --- Position marker -------------------------------------------------------------------------

bool CFrameOverlayPositionMarker::Contains(IntPoint point) const {
    // The right and bottom edges are outside: a marker at 300 with size 10 covers 300 to 309. A
    // size of zero contains no point.
    return point.x >= m_Position.x && point.x < m_Position.x + m_Size.x &&
           point.y >= m_Position.y && point.y < m_Position.y + m_Size.y;
}

DString CFrameOverlayPositionMarker::GetLabel() const {
    DString label = m_ID;
    if (!m_Title.GetSource().IsEmpty()) {
        label += ": ";
        // The title is cut to its first kTitleCharsShown characters: the ID "Logo" and the title
        // "Welcome back" give "Logo: Welcome ba".
        label += m_Title.GetSource().Left(kTitleCharsShown);
    }
    return label;
}

void CFrameOverlayPositionMarker::Draw(const FrameOverlayContext& context) {
    // ShowFrameWithOverlays draws without guides, so markers do not appear in the frames it
    // returns.
    if (!context.guides)
        return;
    CFrameInterface& target = *context.target;
    target.FillRect({m_Position.x, m_Position.y, m_Position.x + m_Size.x, m_Position.y + m_Size.y},
                    kMarkerColour);
    const ListIndex fontIndex = context.options->GetTextFont();
    // Here 0 means no label, unlike in the text overlay, where a design font of 0 is still looked
    // up. The box itself has been drawn by now.
    CFont* font = fontIndex != 0 ? FontAt(fontIndex) : nullptr;
    if (!font)
        return;
    DString label = m_ID;
    if (!m_ID.IsEmpty() && !m_Title.GetSource().IsEmpty()) {
        label += ": ";
        label += m_Title.GetSource().Left(kTitleCharsShown);
    }
    // The point size stands in for the text height. A box at y 300 with height 10 and a point size
    // of 12 puts the text at 300 + (10 - 12) / 2 = 299.
    const std::int32_t pointSize = static_cast<std::int32_t>(font->GetPointSize());
    font->DrawText(target, m_Position.x + m_Size.x / 2, m_Position.y + (m_Size.y - pointSize) / 2,
                   label, kAlignCenter);
}
