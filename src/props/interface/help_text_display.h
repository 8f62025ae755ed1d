#pragma once
// CHelpTextDisplay is the one look of in-game help, tool tips and tutorial texts: the text on a
// translucent box with a border of eight pieces (four corners and four edges that repeat along
// the box), each the first frame of a sequence. The look is the general data object named "Help
// Text Display"; buttons, texts and tutorials print through it. The general object library owns
// it.

#include <cstdint>

#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/color_value.h"

class CFont;
class CFrameInterface;
class DString;

class CHelpTextDisplay : public CObject {
    PARVEL_CLASS(CHelpTextDisplay, CObject);

public:
    // The border pieces, in the order they are kept.
    enum Piece : std::uint32_t {
        kLeftMiddle,
        kMiddleUpper,
        kRightMiddle,
        kMiddleBottom,
        kLeftUpper,
        kLeftBottom,
        kRightBottom,
        kRightUpper,
        kPieceCount
    };
    // The width that makes the box as wide as its text.
    static constexpr std::int32_t kFitWidth = -1;
    // A narrower box than this (other than kFitWidth) is widened to kNarrowestWidth.
    static constexpr std::int32_t kNarrowWidthLimit = 41;
    static constexpr std::int32_t kNarrowestWidth = 40;
    // Space between the text and the box.
    static constexpr std::int32_t kPadding = 4;

    // Into the screen draw frame; nothing without one.
    void PrintText(CFont& font, std::int32_t x, std::int32_t y, const DString& text,
                   std::int32_t width, std::int32_t lineGap, std::uint32_t justification,
                   std::int32_t topMargin);
    void PrintTextInto(CFrameInterface& frame, CFont& font, std::int32_t x, std::int32_t y,
                       const DString& text, std::int32_t width, std::int32_t lineGap,
                       std::uint32_t justification, std::int32_t topMargin);

    void SetBackgroundColor(const ColorValue& colour) { m_BackgroundColor = colour; }
    void SetPiece(Piece piece, ListIndex sequence) { this->*PieceMember(piece) = sequence; }
    ListIndex GetPiece(Piece piece) const { return this->*PieceMember(piece); }

private:
    static ListIndex CHelpTextDisplay::*PieceMember(Piece piece);
    // The piece repeated along a span from (x, y); a span shorter than twice the piece shows
    // it once.
    void DrawEdgePiece(CFrameInterface& frame, Piece piece, std::int32_t x, std::int32_t y,
                       std::int32_t spanWidth, std::int32_t spanHeight) const;
    void DrawCorner(CFrameInterface& frame, Piece piece, std::int32_t x, std::int32_t y) const;

    ColorValue m_BackgroundColor{255, 255, 255, 128};
    ListIndex m_LeftMiddle = 0;
    ListIndex m_MiddleUpper = 0;
    ListIndex m_RightMiddle = 0;
    ListIndex m_MiddleBottom = 0;
    ListIndex m_LeftUpper = 0;
    ListIndex m_LeftBottom = 0;
    ListIndex m_RightBottom = 0;
    ListIndex m_RightUpper = 0;
};

// The general object named "Help Text Display" when it is a CHelpTextDisplay, else null. Which
// entry holds it is looked up once; a miss stays a miss for the rest of the run.
CHelpTextDisplay* GetHelpTextDisplay();
// Forgets the looked-up entry (the general library was refilled).
void ForgetHelpTextDisplay();
