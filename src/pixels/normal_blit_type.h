// "Normal", the engine's default blend mode: copies a rectangle and converts between the four
// depths on the way. At an alpha of exactly 1.0 it is an opaque copy; otherwise 8 into 8, 16
// into 16 and 32 into 24 bits blend and the other pairs ignore the alpha. It has no transparent
// colour; only the skipped runs of a run-coded source leave the destination alone.
#pragma once

#include "pixels/blit_type.h"

class CNormalBlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

// The one instance, reached directly as well as through the blit-type list.
extern CNormalBlitType NormalBlitType;
inline CNormalBlitType& DefaultBlitType = NormalBlitType;

// The plain blit functions of "Normal".
void NormalBlit8To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
void NormalBlit8To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void NormalBlit8To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void NormalBlit8To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void NormalBlit16To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void NormalBlit16To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
void NormalBlit16To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
void NormalBlit24To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void NormalBlit24To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
void NormalBlit32To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
void NormalBlit32To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
void NormalBlit32To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);

// Conversions that "Normal" and "Transparent Mask" share: 16 into 32 bits (no colour key), 24
// into 24 and 24 into 32 bits (alpha byte 255). All three ignore the blit type's alpha.
void Blit16To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
void Blit24To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
void Blit24To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
