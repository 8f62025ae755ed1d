#pragma once
// CBlitXParams: the engine's one way to draw a frame rotated, scaled, mirrored, tinted, faded or
// added onto another frame. Callers build one on the stack with the source frame and the
// transform and hand it to the destination's DrawRenderable. An upright, unscaled sprite on whole
// pixels costs one clipped span blit; everything else is rasterised as a transformed rectangle
// filled with spans sampled from the source. Either way Render reports the destination area it
// touches, also with drawing switched off, so that a dirty-rectangle frame can learn it first.
// The source is borrowed, never owned; a source that is not 32-bit is converted in place on its
// first transformed blit.
//
// The forward transform of a source-frame point s: subtract the hot spot, scale, mirror, rotate
// by the angle (clockwise on screen for positive degrees), add the position.

#include <cstdint>
#include <memory>

#include "frames/renderable_object.h"

// What a rasterised blit sampled from its source, kept for a caller that draws the same frame
// through the same transform again and again: a piece placed on the board is redrawn whenever the
// board beneath it changes, and its wide filter costs dozens of source reads per pixel. A blit
// handed this cache (CBlitXParams::m_SpanCache) with the source and transform it holds blends the
// kept colours and coverage instead of sampling again, so the picture is the same to the byte;
// the tint, the opacity, the blend and the clip are applied at each drawing, so a fading piece
// keeps its spans. A blit with another source, transform or sampling replaces what it holds. The
// source is known by its address and pixel memory: a caller that changes a source's pixels in
// place clears the cache. The caller owns it.
class TransformedSpanCache {
public:
    TransformedSpanCache();
    ~TransformedSpanCache();
    TransformedSpanCache(const TransformedSpanCache&) = delete;
    TransformedSpanCache& operator=(const TransformedSpanCache&) = delete;

    // Forgets the spans; the next blit samples its source again.
    void Clear();
    bool IsEmpty() const;

    struct Recording;
    Recording& GetRecording() { return *m_Recording; }

private:
    std::unique_ptr<Recording> m_Recording;
};

class CBlitXParams : public CRenderableObject {
    PARVEL_CLASS(CBlitXParams, CRenderableObject);

public:
    enum Flag : std::uint32_t {
        kAdditive = CRenderableObject::kAdditive,
        kComposite = CRenderableObject::kKeepDestinationAlpha,  // onto the destination's alpha
        kMirrorX = CRenderableObject::kRendererFlag4,
        kMirrorY = CRenderableObject::kRendererFlag8,
        kHighQuality = CRenderableObject::kRendererFlag16,  // a wide windowed filter
    };

    // No frame, at (0, 0), upright, unscaled, opaque white, drawing.
    CBlitXParams();
    // Clipping is off: callers that clip set m_ClipRect and m_UseClipRect afterwards.
    CBlitXParams(CFrameInterface* frame, float x, float y, float angle, float scaleX, float scaleY,
                 const ColorValue& colour, std::uint32_t flags, float hotSpotX, float hotSpotY,
                 std::uint8_t draw = 1);

    // False when the source is the destination, a scale is not above 0, there is no source, or
    // an upright blit draws nothing; true when the drawing is invisible or off the destination
    // and whenever the rasterised form runs.
    bool Render(CFrameInterface& destination) override;
    // The source pixel under the destination point; false (and transparent black) where the
    // source does not cover it.
    bool GetPixelAt(std::int32_t x, std::int32_t y, ColorValue* out) override;
    // The inverse of the forward transform.
    void DestinationToSource(const float destination[2], float source[2]) const;

    CFrameInterface* m_Frame = nullptr;  // the source; borrowed
    float m_Angle = 0;                   // degrees
    float m_ScaleX = 1.0f;               // both above 0
    float m_ScaleY = 1.0f;
    float m_HotSpotX = 0;  // the pivot, in the source frame's coordinates (its origin included)
    float m_HotSpotY = 0;
    // Borrowed: where a rasterised drawing keeps what it sampled, for the same drawing again.
    TransformedSpanCache* m_SpanCache = nullptr;
};

// A source of another depth becomes 32-bit for good, keeping its size, origin and picture, as
// its first drawing here makes it; false when it cannot. Reading ahead does it before.
bool MakeBlitSource32(CFrameInterface& source);
// The body of Render.
bool CFrame_BlitX(CBlitXParams& blit, CFrameInterface& destination);
// Readies a source as its first transformed blit would, so that a picture read ahead of its
// use is drawn the first time without the work: its largest alpha is found and a source of
// another depth is made 32-bit. True when there was anything to do.
bool PrepareForTransformedBlits(CFrameInterface& source);
// The rasterised form's set-up and drawing: pivot (hx, hy) in source pixels, scales already
// mirrored, angle in radians, colour as blue, green, red, alpha. Writes blit.m_AffectedRect.
void CFrame_BlitX_AGG_Setup(CFrameInterface& destination, CFrameInterface& source, float x, float y,
                            float hx, float hy, float sx, float sy, float angle,
                            const std::uint8_t colour[4], CBlitXParams& blit);

// Transformed blits asked for, and the source pixels they drew; the performance display reads
// and resets them once per drawn frame.
extern std::uint32_t BlitXCount;
extern std::uint32_t BlitXPixelCount;
// While either is non-zero the rasterised form samples bilinearly, else the nearest pixel. Props
// set the second before they blit a sequence frame; a background layer sets the first while it
// draws what it flattens; particles clear both while they draw.
extern std::uint8_t SmoothBlitLayerSwitch;
extern std::uint8_t SmoothBlitPropSwitch;
