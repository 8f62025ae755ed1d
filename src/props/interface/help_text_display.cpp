/*
 * Draws help text on a padded translucent box with a tiled border, and finds the library object
 * that holds this look. PrintText picks the screen frame and hands over to PrintTextInto, which
 * measures the text, fills the box, prints the text and then lays the border over it. Measuring
 * and printing share one layout, so the box fits what is printed. The lookup keeps one library
 * entry number in a file-level variable, which has to be forgotten when the library's entries
 * change.
 */
#include "props/interface/help_text_display.h"

#include <algorithm>
#include <optional>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/libraries/object_library.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"
#include "pixels/color_property.h"
#include "props/playfield_hooks.h"
#include "shapes/blits/tile_blit_type.h"
#include "shapes/fonts/font.h"

// The colour default repeats the member initialiser in the class, so the two have to change
// together.
PARVEL_REGISTER(CHelpTextDisplay, 1.0f) {
    r.Color<&Self::m_BackgroundColor>("Background Color").Default(255, 255, 255, 128).WithAlpha();
    r.ListItem<&Self::m_LeftUpper>("Left Upper", GetSequenceLibrary);
    r.ListItem<&Self::m_MiddleUpper>("Middle Upper", GetSequenceLibrary);
    r.ListItem<&Self::m_RightUpper>("Right Upper", GetSequenceLibrary);
    r.ListItem<&Self::m_LeftMiddle>("Left Middle", GetSequenceLibrary);
    r.ListItem<&Self::m_RightMiddle>("Right Middle", GetSequenceLibrary);
    r.ListItem<&Self::m_LeftBottom>("Left Bottom", GetSequenceLibrary);
    r.ListItem<&Self::m_MiddleBottom>("Middle Bottom", GetSequenceLibrary);
    r.ListItem<&Self::m_RightBottom>("Right Bottom", GetSequenceLibrary);
}

namespace {

constexpr const char* kHelpTextDisplayName = "Help Text Display";

// Which entry of the general library holds the display; empty until looked up, -1 for none.
std::optional<int> s_DisplayEntry;

// Gives null for a missing or empty sequence; the drawing methods then leave that piece out and
// the rest of the box still appears.
CFrame* FirstFrameOf(ListIndex sequenceIndex) {
    const CSequence* sequence = GetSequenceLibrary().GetByIndex(sequenceIndex);
    if (sequence == nullptr || sequence->GetFrameCount() == 0)
        return nullptr;
    return sequence->GetFrame(0);
}

// The casts wrap negative numbers: a width of kFitWidth (-1) reaches the font as 4294967295.
TextBoxLayout BoxLayout(std::int32_t width, std::int32_t lineGap, std::uint32_t justification) {
    const auto padding = static_cast<std::uint32_t>(CHelpTextDisplay::kPadding);
    return TextBoxLayout{static_cast<std::uint32_t>(width),
                         static_cast<std::uint32_t>(lineGap),
                         justification,
                         padding,
                         padding,
                         justification,
                         padding,
                         padding};
}

// A glyph that reaches as far below its line as any: a font's glyph frames share one height.
constexpr char kDeepGlyph = 'g';

// How far below a line's top its glyphs reach. A glyph's frame hangs from the line's top by the
// font's descent, so its foot lies lower than the line height that spaces the lines.
std::int32_t LineDepth(CFont& font) {
    const std::int32_t lineHeight = font.GetLineHeight();
    const CFrame* glyph = font.GetGlyphForChar(kDeepGlyph);
    if (glyph == nullptr)
        return lineHeight;
    // With a line height of 16, a glyph frame 20 high and an origin y of 2, the depth is 18.
    // Taking the larger value keeps a shallow glyph from making the box shorter than its lines.
    return std::max(lineHeight,
                    static_cast<std::int32_t>(glyph->GetHeight()) - glyph->GetOriginY());
}

}  // namespace

// Maps a piece to the member that stores its sequence, so that GetPiece and SetPiece share one
// table. The index is not checked: the piece must be below kPieceCount.
ListIndex CHelpTextDisplay::*CHelpTextDisplay::PieceMember(Piece piece) {
    // The entries follow the order of the Piece enum, which differs from the order of
    // registration. A new piece needs its entry at the matching place.
    static constexpr ListIndex CHelpTextDisplay::*kMembers[kPieceCount] = {
        &CHelpTextDisplay::m_LeftMiddle,  &CHelpTextDisplay::m_MiddleUpper,
        &CHelpTextDisplay::m_RightMiddle, &CHelpTextDisplay::m_MiddleBottom,
        &CHelpTextDisplay::m_LeftUpper,   &CHelpTextDisplay::m_LeftBottom,
        &CHelpTextDisplay::m_RightBottom, &CHelpTextDisplay::m_RightUpper};
    return kMembers[piece];
}

CHelpTextDisplay* GetHelpTextDisplay() {
    CObjectLibrary& library = GetGeneralObjectLibrary();
    // A miss is stored as well, so a missing display is not searched for again on later calls
    // until ForgetHelpTextDisplay clears the entry.
    if (!s_DisplayEntry.has_value())
        s_DisplayEntry = library.Find(kHelpTextDisplayName);
    // The entry, not the object, is kept: the library may unload and reload its objects.
    if (*s_DisplayEntry < 0)
        return nullptr;
    CObject* object = library.GetByIndex(static_cast<uint32_t>(*s_DisplayEntry));
    // The entry was found by name alone, so the class is tested before the cast below.
    if (object == nullptr || !object->IsKindOf(CHelpTextDisplay::SGetClassInfo()))
        return nullptr;
    return static_cast<CHelpTextDisplay*>(object);
}

void ForgetHelpTextDisplay() {
    s_DisplayEntry.reset();
}

void CHelpTextDisplay::PrintText(CFont& font, std::int32_t x, std::int32_t y, const DString& text,
                                 std::int32_t width, std::int32_t lineGap,
                                 std::uint32_t justification, std::int32_t topMargin) {
    if (CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame())
        PrintTextInto(*screen, font, x, y, text, width, lineGap, justification, topMargin);
}

void CHelpTextDisplay::PrintTextInto(CFrameInterface& frame, CFont& font, std::int32_t x,
                                     std::int32_t y, const DString& text, std::int32_t width,
                                     std::int32_t lineGap, std::uint32_t justification,
                                     std::int32_t topMargin) {
    // Widths of 0, 12 or -5 all become 40, while 41 and more stay as given. This has to come
    // before the layout is built, because the font wraps the text by the layout's width.
    if (width != kFitWidth && width < kNarrowWidthLimit)
        width = kNarrowestWidth;
    const TextBoxLayout layout = BoxLayout(width, lineGap, justification);
    // The lines' height spaces them; the box reaches the foot of the last line's glyphs.
    std::int32_t height = font.GetWrappedTextHeight(text, layout);
    // Text that measures to no height has no last line to reach below, so its box keeps just the
    // padding and the top margin.
    if (height > 0)
        height += LineDepth(font) - font.GetLineHeight();
    // A given width includes the padding, a fitted one has it added. With x 100 and width 120 the
    // box runs from 96 to 216; with kFitWidth and text 60 wide it runs from 96 to 164. The top
    // margin raises the box's top without moving the text.
    const std::int32_t left = x - kPadding;
    const std::int32_t top = y - topMargin - kPadding;
    const std::int32_t bottom = y + height + kPadding;
    const std::int32_t right = width == kFitWidth
                                   ? x + font.GetWrappedTextWidth(text, layout) + kPadding
                                   : x - kPadding + width;
    // The order is the stacking: the background goes under the text, and the border comes last.
    frame.FillRectLTRB(left, top, right, bottom, m_BackgroundColor);
    (void)font.DrawTextInBox(&frame, x, y, text, layout);
    // The zero span tells DrawEdgePiece which way the edge runs: no width for the sides, no height
    // for top and bottom.
    DrawEdgePiece(frame, kLeftMiddle, left, top, 0, bottom - top);
    DrawEdgePiece(frame, kMiddleUpper, left, top, right - left, 0);
    DrawEdgePiece(frame, kRightMiddle, right, top, 0, bottom - top);
    DrawEdgePiece(frame, kMiddleBottom, left, bottom, right - left, 0);
    DrawCorner(frame, kLeftUpper, left, top);
    DrawCorner(frame, kLeftBottom, left, bottom);
    DrawCorner(frame, kRightBottom, right, bottom);
    DrawCorner(frame, kRightUpper, right, top);
}

void CHelpTextDisplay::DrawEdgePiece(CFrameInterface& frame, Piece piece, std::int32_t x,
                                     std::int32_t y, std::int32_t spanWidth,
                                     std::int32_t spanHeight) const {
    const CFrame* piece0 = FirstFrameOf(GetPiece(piece));
    if (piece0 == nullptr)
        return;
    const auto width = static_cast<std::int32_t>(piece0->GetWidth());
    const auto height = static_cast<std::int32_t>(piece0->GetHeight());
    // For a span of 120 and a piece 16 wide whose rectangle starts at 0, the extra is 88. The
    // source becomes 104 wide and is drawn from x + 16 to x + 120, leaving the first 16 pixels to
    // the corner. The clamp at 0 keeps a short span from shrinking the piece.
    const std::int32_t extraWidth = std::max(0, spanWidth - 2 * width);
    const std::int32_t extraHeight = std::max(0, spanHeight - 2 * height);
    IRect source = piece0->GetRect();
    source.right += extraWidth;
    source.bottom += extraHeight;
    // A horizontal edge starts one piece in from its corner, a vertical one one piece down.
    const IntPoint shift = extraWidth > 0 ? IntPoint{width + x, y} : IntPoint{x, height + y};
    // Source and destination have the same size, so the piece is repeated over the widened source
    // and not stretched.
    IRect destination{source.left + shift.x, source.top + shift.y, source.right + shift.x,
                      source.bottom + shift.y};
    (void)frame.Blit(*piece0, source, destination, GetTileBlitType());
}

void CHelpTextDisplay::DrawCorner(CFrameInterface& frame, Piece piece, std::int32_t x,
                                  std::int32_t y) const {
    // A corner needs both its frame and the default blit type; if either is missing, the corner is
    // left out.
    const CFrame* corner = FirstFrameOf(GetPiece(piece));
    const CBlitType* mask = FindBlitType(kDefaultBlitTypeName);
    if (corner != nullptr && mask != nullptr)
        frame.BlitAt(*corner, x, y, *mask);
}
