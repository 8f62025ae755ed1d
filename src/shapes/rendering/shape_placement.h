#pragma once
// What every shape renderer does the same way around its own drawing: the translation that puts
// a path at the renderable's position, the drawn bounds measured from the transformed vertices,
// the clip box in buffer pixels, and the move from frame coordinates to buffer pixels by the
// frame's origin. Only code in shapes/ includes this header.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_conv_transform.h>
#include <agg_trans_affine.h>

#include "frames/frame_interface.h"
#include "frames/rect_clipping.h"
#include "frames/renderable_object.h"
#include "shapes/blending/tinted_blenders.h"
#include "shapes/paths/agg_path_storage.h"
#include "shapes/rendering/agg_rendering_buffer.h"
#include "shapes/rendering/shape2d_coverage.h"

namespace ShapePlacement {

// The renderable's position as a translation (the identity at (0, 0)).
inline agg::trans_affine PositionTransform(const CRenderableObject& renderable) {
    agg::trans_affine transform;
    if (renderable.m_X != 0 || renderable.m_Y != 0)
        transform *= agg::trans_affine_translation(renderable.m_X, renderable.m_Y);
    return transform;
}

// Frame coordinates to buffer pixels, appended to the transform.
inline void AppendOriginShift(agg::trans_affine& transform, const CFrameInterface& frame) {
    const std::int32_t ox = frame.GetOriginX();
    const std::int32_t oy = frame.GetOriginY();
    if (ox != 0 || oy != 0)
        transform *= agg::trans_affine_translation(-ox, -oy);
}

// Floor of the least and ceiling of the greatest transformed vertex, widened on every side;
// an empty rectangle at (0, 0) for a path without vertices.
inline IRect MeasurePathBounds(AggPathStorage& storage, const agg::trans_affine& transform,
                               std::int32_t widen = 0) {
    agg::trans_affine placement = transform;
    agg::conv_transform<AggPathStorage> placed(storage, placement);
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    double x = 0;
    double y = 0;
    bool any = false;
    placed.rewind(0);
    for (unsigned command; !agg::is_stop(command = placed.vertex(&x, &y));) {
        if (!agg::is_vertex(command))
            continue;
        any = true;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    IRect bounds;
    if (any) {
        bounds = {static_cast<std::int32_t>(std::floor(left)) - widen,
                  static_cast<std::int32_t>(std::floor(top)) - widen,
                  static_cast<std::int32_t>(std::ceil(right)) + widen,
                  static_cast<std::int32_t>(std::ceil(bottom)) + widen};
    }
    return bounds;
}

// The bounds cut by the renderable's clip rectangle when its clip switch is on.
inline IRect ClippedToRenderable(IRect bounds, const CRenderableObject& renderable) {
    if (renderable.m_UseClipRect)
        ClipRectToBounds(renderable.m_ClipRect, bounds);
    return bounds;
}

// The path's bounds as MeasurePathBounds gives them, cut by the renderable's clip.
inline IRect MeasureBounds(AggPathStorage& storage, const agg::trans_affine& transform,
                           const CRenderableObject& renderable, std::int32_t widen = 0) {
    return ClippedToRenderable(MeasurePathBounds(storage, transform, widen), renderable);
}

// What puts a path on a frame's pixels: the renderable's position and the frame's origin.
inline Shape2DCoverage::Placement CoveragePlacement(const CRenderableObject& renderable,
                                                    const CFrameInterface& frame) {
    return {renderable.m_X, renderable.m_Y, frame.GetOriginX(), frame.GetOriginY()};
}

// Whether the renderers can draw into the frame: plain 32-bit pixels. Other frames get bounds
// only.
inline bool IsDrawableTarget(const CFrameInterface& frame) {
    return frame.GetBitsPerPixel() == 32 && frame.GetPixels() && !frame.IsCompressed();
}

// The clip box of a renderer base: the whole buffer, or the clip rectangle in buffer pixels
// (inclusive edges), which the base cuts to the buffer.
template <class RendererBase>
void SetClipBox(RendererBase& base, const CRenderableObject& renderable,
                const CFrameInterface& frame) {
    if (!renderable.m_UseClipRect)
        return;
    const IRect& clip = renderable.m_ClipRect;
    const std::int32_t ox = frame.GetOriginX();
    const std::int32_t oy = frame.GetOriginY();
    base.clip_box(clip.left - ox, clip.top - oy, clip.right - ox - 1, clip.bottom - oy - 1);
}

// The renderable's colour as the library's 8-bit colour.
inline agg::rgba8 SolidColour(const CRenderableObject& renderable) {
    const ColorValue& c = renderable.m_Color;
    return agg::rgba8(c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha());
}

// The renderable's colour as a tint: frame byte order.
inline Bgra8 TintOf(const CRenderableObject& renderable) {
    const ColorValue& c = renderable.m_Color;
    return Bgra8{c.GetBlue(), c.GetGreen(), c.GetRed(), c.GetAlpha()};
}

}  // namespace ShapePlacement
