#pragma once
// The tiling blit type: fills a destination rectangle with whole copies of a frame, drawn one by
// one with "Transparent Mask" at this type's alpha. The window toolkit paints a control's
// background frame through it over the rectangle it redraws. Its source "rectangle" only gives
// the phase: the source point that belongs at the destination rectangle's left-top corner. One
// process-wide instance, made with its functions on first use. (The wrap blit type, which repeats
// a power-of-two part of its source pixel by pixel, is a different mode.)

#include "pixels/blit_type.h"

class CTileBlitType final : public CBlitType {
public:
    CTileBlitType();
    // TileBlit for 8, 16 and 24 bits into the same depth, 32 into 32 and 24 into 32, plain
    // sources, and the run-coded 8, 16 and 24-bit sources into the same depths and 24 into 32.
    void AddFunctions() override;
};

CTileBlitType& GetTileBlitType();

// The function of every entry. A source without pixels draws nothing.
void TileBlit(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
              const IRect& destinationRect, const CBlitType& blitType);
