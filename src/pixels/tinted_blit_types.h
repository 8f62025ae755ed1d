#pragma once

// Two small blend modes that draw a 32-bit source with per-pixel alpha into a 32-bit frame, with
// the source's colour and alpha scaled by the tint BlitColor: CBlitType32 blends the tinted
// source over the destination, CBlitType32Additive adds it. They have no name; their users (the
// transformed blits, the floating score) make their own instances and set BlitColor first.

#include "pixels/blit_type.h"

class CBlitType32 final : public CBlitType {
public:
    CBlitType32() { AddFunctions(); }
    void AddFunctions() override;
};

class CBlitType32Additive final : public CBlitType {
public:
    CBlitType32Additive() { AddFunctions(); }
    void AddFunctions() override;
};

// Per pixel ta = (source alpha * tint alpha) >> 8 and c = (channel * tint channel) >> 8; below
// ta 4 the pixel stays. The blend: from 252 the pixel becomes c with a fourth byte 0, else each
// channel (c ta + d (256 - ta)) >> 8 with the fourth byte kept. The additive form: each channel
// min(255, d + ((c ta) >> 8)), the fourth byte kept.
void BlitTintBlend32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                     const CBlitType&);
void BlitTintAdd32(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);

// The rows of the two, in the widest vector form the row level allows (row_kernels.h); every form
// gives the scalar rule's bytes.
void TintBlendRow32(uint8_t* destination, const uint8_t* source, int count);
void TintAddRow32(uint8_t* destination, const uint8_t* source, int count);
