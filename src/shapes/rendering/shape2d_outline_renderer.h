#pragma once
// CShape2DOutlineRenderer: strokes a path into a 32-bit frame as an anti-aliased line of a given
// width in one solid colour, with the fill renderer's blend modes. Used by the shape props, the
// frames' smooth line on 32-bit frames and the shape editor. Each contour is stroked as an open
// line from its move to its last point (a closed contour's two ends meet without a join). The
// path is borrowed; on a frame of another depth only the bounds are reported.

#include "frames/renderable_object.h"

class Shape2DPath;
class Shape2DStrokeShelf;

class CShape2DOutlineRenderer : public CRenderableObject {
    PARVEL_CLASS(CShape2DOutlineRenderer, CRenderableObject);

public:
    // False for a width of 0 or less, without a path or with a path of no points.
    bool Render(CFrameInterface& frame) override;
    // Strokes the path once and blends it through every clip.
    bool RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) override;

    const Shape2DPath* m_Path = nullptr;
    float m_Width = 1.0f;  // pixels
    // Borrowed, optional: the spans of single lines stroked before, blended again wherever the
    // same line lands at the same place within a pixel (see shape2d_stroke_shelf.h).
    Shape2DStrokeShelf* m_StrokeShelf = nullptr;

private:
    // Strokes through the renderable's own clip (no clips given) or through each clip given.
    bool RenderStroke(CFrameInterface& frame, std::span<const IRect> clips);
};
