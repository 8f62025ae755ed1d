#pragma once
// CRenderableObject: the base of objects that draw themselves into a frame (transformed blits,
// the shape renderers). The caller builds one, sets its fields and hands it to a frame's
// DrawRenderable; the frame borrows it for the call. A frame that must learn the area first (the
// dirty-rectangle frame) renders it once with m_Draw 0.

#include <cstdint>
#include <span>

#include "objects/reflection/object.h"
#include "pixels/color_value.h"
#include "pixels/frame_pixels.h"

class CFrameInterface;

class CRenderableObject : public CObject {
    PARVEL_CLASS(CRenderableObject, CObject);

public:
    // Drawing flags; each renderer gives the higher ones its meaning.
    enum Flag : std::uint32_t {
        kAdditive = 1,
        kKeepDestinationAlpha = 2,
        kRendererFlag4 = 4,   // the textured fill and the transformed blit
        kRendererFlag8 = 8,   // the transformed blit only
        kRendererFlag16 = 16  // the transformed blit only
    };

    CRenderableObject();

    // Draws into the frame (or, with m_Draw 0, only computes m_AffectedRect); false when
    // nothing was or would be drawn.
    virtual bool Render(CFrameInterface& frame) = 0;
    // Draws into the frame as one Render with each clip rectangle (frame coordinates, not
    // overlapping) as m_ClipRect would, one after another, and leaves the clip and m_AffectedRect
    // as the last of them leaves them; a renderer that can does it in one pass. False when the
    // renderer cannot: the caller then renders once per rectangle.
    virtual bool RenderInClips(CFrameInterface& frame, std::span<const IRect> clips);
    // Whether the object covers the frame point (x, y): renders into a 1 x 1 probe filled with a
    // colour it is unlikely to draw. The colour found goes to *out when given.
    virtual bool GetPixelAt(std::int32_t x, std::int32_t y, ColorValue* out);

    std::uint32_t m_Flags = 0;
    ColorValue m_Color;  // tint and opacity; opaque white
    float m_X = 0;       // position in destination coordinates
    float m_Y = 0;
    std::uint8_t m_Draw = 1;         // 0: Render computes m_AffectedRect only
    std::uint8_t m_UseClipRect = 0;  // 1: drawing is limited to m_ClipRect
    IRect m_ClipRect;                // destination frame coordinates
    IRect m_AffectedRect;            // written by every Render: the area drawn
};
