#pragma once
// The textured shape renderers draw a path with a texture frame instead of a solid colour, tinted
// by the renderable's colour (opaque white: untinted), through the tinted blenders.
// CShape2DTexturedShapeRenderer fills the path with the texture tiled, unscaled and unrotated, in
// frame coordinates; CShape2DTexturedOutlineRenderer strokes it with the texture stretched along
// the line, a textured ribbon (worm bodies, transitions). Both borrow the texture and the path.
// A texture that is not 32-bit is converted to 32 bits in place on first use and stays so for
// every other user. On a destination that is not 32-bit only the bounds are reported.
//
// Flags: kAdditive adds, kKeepDestinationAlpha keeps the destination's alpha meaningful;
// kReflect (the filled shape only) mirrors the texture at its edges instead of repeating it.

#include <cstdint>

#include "frames/renderable_object.h"

class Shape2DCoverage;
class Shape2DPath;

class CShape2DTexturedShapeRenderer : public CRenderableObject {
    PARVEL_CLASS(CShape2DTexturedShapeRenderer, CRenderableObject);

public:
    static constexpr std::uint32_t kReflect = kRendererFlag4;

    // False without a texture, a path or the path's points.
    bool Render(CFrameInterface& frame) override;

    CFrameInterface* m_Texture = nullptr;
    const Shape2DPath* m_Path = nullptr;
    // Texel (0, 0) lies at frame point (-offset x, -offset y).
    std::int32_t m_TextureOffsetX = 0;
    std::int32_t m_TextureOffsetY = 0;
    // Borrowed, optional: keeps the path's coverage, so that drawing the same path at the same
    // place again blends without rasterising (see shape2d_coverage.h).
    Shape2DCoverage* m_Coverage = nullptr;
};

class CShape2DTexturedOutlineRenderer : public CRenderableObject {
    PARVEL_CLASS(CShape2DTexturedOutlineRenderer, CRenderableObject);

public:
    // False without a texture, for a thickness scale of 0 or less, without a path or its points.
    bool Render(CFrameInterface& frame) override;
    // One pass of the ribbon through all the clips.
    bool RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) override;

    // The ribbon's thickness in pixels: the texture's height at a scale of exactly 1, else half
    // of height x scale.
    float GetRibbonThickness() const;

    CFrameInterface* m_Texture = nullptr;
    const Shape2DPath* m_Path = nullptr;
    float m_StartOffset = 0;     // pixels along the line where the texture starts
    float m_LengthScale = 1.0f;  // the texture's stretch along the line
    float m_ThicknessScale = 1.0f;

private:
    // Render, through the clips when there are any, else through the renderable's own clip.
    bool RenderRibbon(CFrameInterface& frame, std::span<const IRect> clips);
};
