#pragma once
// CShape2DFillRenderer: fills a path into a 32-bit frame with anti-aliased edges in one solid
// colour. A caller sets the path (borrowed), colour, position, flags and clip on a short-lived
// renderer, usually on the stack, and hands it to the frame's DrawRenderable. Flags: kAdditive
// adds the colour, kKeepDestinationAlpha keeps the frame's alpha meaningful; both may be set.
// Every path is filled with the non-zero rule. On a frame of another depth nothing is drawn, but
// the bounds are still reported.

#include "frames/renderable_object.h"

class Shape2DCoverage;
class Shape2DCoverageShelf;
class Shape2DPath;

class CShape2DFillRenderer : public CRenderableObject {
    PARVEL_CLASS(CShape2DFillRenderer, CRenderableObject);

public:
    // False without a path or with a path of no commands; true otherwise, also with m_Draw 0.
    bool Render(CFrameInterface& frame) override;
    // Rasterises the path once and blends it through every clip.
    bool RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) override;

    const Shape2DPath* m_Path = nullptr;
    // Borrowed, optional: keeps the path's coverage, so that drawing the same path at the same
    // place again blends without rasterising (see shape2d_coverage.h).
    Shape2DCoverage* m_Coverage = nullptr;
    // Borrowed, optional, for paths drawn without m_Coverage: the coverages of shapes drawn
    // before, painted again wherever the same shape lands at the same place within a pixel (see
    // shape2d_coverage_shelf.h).
    Shape2DCoverageShelf* m_CoverageShelf = nullptr;

private:
    // Render through the renderable's own clip (no clips given) or through each clip given.
    bool RenderFill(CFrameInterface& frame, std::span<const IRect> clips);
};
