#pragma once

// "Blend Amplify Light", the blend mode of light effects: the opaque runs of a run-coded 16-bit
// source brighten what lies under them, each destination channel multiplied by up to two after
// the matching source channel; its translucent runs paint white. Other formats draw as "Normal"
// or "Transparent Mask" would, and 8-bit frames through the 256 x 256 remap table held as the
// blit type's colour table, which "Blend Black Bias" and "Blend Test Light" share.

#include <array>
#include <cstdint>

#include "pixels/blit_type.h"

class CAmplifyLightBlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

extern CAmplifyLightBlitType AmplifyLightBlitType;

// Fields of d scaled by (31 + s) / 31, rounded half up and capped at 31; red and blue are the
// 5-bit fields, green the top five bits of the 6-bit field, whose lowest bit comes out 0.
uint16_t Amplify565(uint32_t destination, uint32_t source);

// The remap table T [first * 256 + second] of the 8-bit functions: the blit type's colour table
// while they draw, when it holds the 65,536 bytes they read; they draw nothing otherwise.
extern const uint8_t* CurrentColorTable;
// Per remap pass 2 to 5, the offset into T of a source index: pass p draws T[O_p[s] + d]. Nothing
// fills them, so those passes map each covered pixel d to T[d].
using RemapOffsetTable = std::array<uint32_t, 256>;
extern std::array<RemapOffsetTable, 4> RemapPassOffsets;

// The 8-bit functions, used by all three modes: d = T[s * 256 + d] at any alpha, and the layered
// run-coded frames in five remap passes.
void RemapBlit8To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                   const CBlitType&);
void RemapBlitRle8To8(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                      const CBlitType&);
// Plain 16 bits: copied at alpha 1.0, else each row blended by the global alpha in groups of four
// through Blend565MMX and the rest through Blend565.
void BlendBlit16To16MMX(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                        const CBlitType&);
// Run-coded 16 bits: opaque runs amplified at alpha 1.0 and blended by the global alpha
// otherwise; translucent runs white.
void AmplifyBlitRle16To16(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                          const CBlitType&);
void AmplifyBlitRle16To16MMX(const CFramePixels&, const IRect&, CFramePixels&, const IRect&,
                             const CBlitType&);
