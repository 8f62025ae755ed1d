// "Transparent Mask", the sprite blend mode: draws a source over a destination and leaves the
// destination where the source is transparent (index 0 of 8 bits, value 0 of 16 bits, a low
// alpha byte of 32 bits, the skipped runs of run-coded frames). The default blit type of
// sequences, fonts and overlays.
#pragma once

#include "pixels/blit_type.h"

class CTransparentMaskBlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

extern CTransparentMaskBlitType TransparentMaskBlitType;

void MaskBlit8To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&, const CBlitType&);
void MaskBlit8To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
void MaskBlit8To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
void MaskBlit8To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
void MaskBlit16To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
void MaskBlit16To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
void MaskBlit32To24(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
// Per pixel e = the source alpha, or floor(alpha * alpha byte / 256) on the alpha path: below 4
// unchanged, from 251 all four bytes copied, else each byte d + floor((s - d) (e >> 1) / 128).
void MaskBlit32To32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
// Every pixel through Blend32To565 with level 255; the blit type's alpha takes no part.
void MaskBlit32To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                    const CBlitType&);
