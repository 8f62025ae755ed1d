#pragma once
// ClipBoxesBase: a renderer base for the vector library's renderers that hands every span to
// each of several clip boxes in turn. A shape's pixels do not depend on its clip, so one pass
// through boxes that do not overlap blends every pixel as one render per box would, at the cost
// of rasterising the shape once. Only code in shapes/ includes this header.

#include <cstdint>
#include <span>
#include <vector>

#include <agg_basics.h>

#include "frames/frame_interface.h"
#include "frames/renderable_object.h"
#include "pixels/frame_pixels.h"

// The body of RenderInClips for a renderer that draws through several clip boxes in one pass
// (draw, given the boxes): the last box is left as the renderer's clip, as one render per box
// would leave it. False when there is no box.
template <class Draw>
bool RenderThroughClipBoxes(CRenderableObject& renderer, std::span<const IRect> clips, Draw draw) {
    if (clips.empty())
        return false;
    renderer.m_UseClipRect = 1;
    renderer.m_ClipRect = clips.back();
    (void)draw(clips);
    return true;
}

template <class Base>
class ClipBoxesBase {
public:
    using color_type = typename Base::color_type;
    using cover_type = agg::cover_type;

    explicit ClipBoxesBase(std::span<Base> boxes) : m_Boxes(boxes) {}

    void blend_color_hspan(int x, int y, int len, const color_type* colors,
                           const cover_type* covers, cover_type cover = agg::cover_full) {
        for (Base& box : m_Boxes)
            box.blend_color_hspan(x, y, len, colors, covers, cover);
    }
    void blend_color_vspan(int x, int y, int len, const color_type* colors,
                           const cover_type* covers, cover_type cover = agg::cover_full) {
        for (Base& box : m_Boxes)
            box.blend_color_vspan(x, y, len, colors, covers, cover);
    }
    void blend_solid_hspan(int x, int y, int len, const color_type& c, const cover_type* covers) {
        for (Base& box : m_Boxes)
            box.blend_solid_hspan(x, y, len, c, covers);
    }
    void blend_solid_vspan(int x, int y, int len, const color_type& c, const cover_type* covers) {
        for (Base& box : m_Boxes)
            box.blend_solid_vspan(x, y, len, c, covers);
    }
    void blend_hline(int x1, int y, int x2, const color_type& c, cover_type cover) {
        for (Base& box : m_Boxes)
            box.blend_hline(x1, y, x2, c, cover);
    }

private:
    std::span<Base> m_Boxes;
};

// One base over the pixel format per clip (frame coordinates, right and bottom exclusive), each
// boxed to its clip in buffer pixels; the list is the caller's to keep between calls.
template <class Base, class Format>
void MakeClipBoxes(std::vector<Base>& boxes, Format& format, std::span<const IRect> clips,
                   const CFrameInterface& frame) {
    boxes.assign(clips.size(), Base(format));
    const std::int32_t ox = frame.GetOriginX();
    const std::int32_t oy = frame.GetOriginY();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const IRect& clip = clips[i];
        boxes[i].clip_box(clip.left - ox, clip.top - oy, clip.right - ox - 1, clip.bottom - oy - 1);
    }
}
