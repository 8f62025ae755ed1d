#include "shapes/rendering/shape2d_outline_renderer.h"

#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include <agg_rasterizer_outline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_outline_aa.h>

#include "foundation/profiling/profile_zone.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/clip_boxes_base.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "shapes/rendering/shape_placement.h"
#include "shapes/rendering/solid_pixel_formats.h"

PARVEL_REGISTER(CShape2DOutlineRenderer, 1.0f) {}

namespace {

// The line profile all outlines share; it is rebuilt only when the width changes.
struct OutlineProfile {
    agg::line_profile_aa profile;  // minimum and smoother width 1, identity gamma
    float width = -1.0f;           // the width last given to it; none yet

    agg::line_profile_aa& For(float lineWidth) {
        if (lineWidth != width) {
            profile.width(lineWidth);
            width = lineWidth;
        }
        return profile;
    }
};

OutlineProfile& GetOutlineProfile() {
    static OutlineProfile profile;
    return profile;
}

template <class Mode>
using OutlineBase = agg::renderer_base<SolidPixelFormat<Mode>>;

// Each renderer type keeps its own path storage and outline rasteriser, made on first use. The
// rasteriser is built with the first stroke's renderer; every later stroke attaches its own.
template <class Renderer>
struct OutlinePipeline {
    AggPathStorage storage;
    std::optional<agg::rasterizer_outline_aa<Renderer>> rasterizer;

    agg::rasterizer_outline_aa<Renderer>& Rasterizer(Renderer& lines) {
        if (rasterizer)
            rasterizer->attach(lines);
        else
            rasterizer.emplace(lines);
        return *rasterizer;
    }
};

template <class Renderer>
OutlinePipeline<Renderer>& GetPipeline() {
    static OutlinePipeline<Renderer> pipeline;
    return pipeline;
}

// The path in the storage, stroked through the base (one clip box, or several).
template <class Base>
void StrokeThrough(Base& base, const CShape2DOutlineRenderer& renderer, AggPathStorage& storage,
                   const agg::trans_affine& transform) {
    using Renderer = agg::renderer_outline_aa<Base>;
    Renderer lines(base, GetOutlineProfile().For(renderer.m_Width));
    lines.color(ShapePlacement::SolidColour(renderer));
    agg::trans_affine placement = transform;
    agg::conv_transform<AggPathStorage> placed(storage, placement);
    auto& rasterizer = GetPipeline<Renderer>().Rasterizer(lines);
    rasterizer.line_join(agg::outline_miter_accurate_join);
    rasterizer.round_cap(false);
    rasterizer.add_path(placed);
}

// The path in the shared storage, whose stroke the path's own pipeline keeps.
AggPathStorage& SharedStorage() {
    static AggPathStorage storage;
    return storage;
}

template <class Mode>
void Stroke(CShape2DOutlineRenderer& renderer, CFrameInterface& frame,
            std::span<const IRect> clips) {
    AggPathStorage& storage = SharedStorage();
    storage.remove_all();
    renderer.m_Path->AppendToAggPath(storage);
    agg::trans_affine transform = ShapePlacement::PositionTransform(renderer);
    const auto widen = static_cast<std::int32_t>(std::ceil(renderer.m_Width));
    renderer.m_AffectedRect = ShapePlacement::MeasureBounds(storage, transform, renderer, widen);
    if (!renderer.m_Draw || !ShapePlacement::IsDrawableTarget(frame))
        return;
    AggRenderingBuffer& buffer = GetAggRenderingBuffer(frame).GetBuffer();
    SolidPixelFormat<Mode> format(buffer);
    ShapePlacement::AppendOriginShift(transform, frame);
    if (clips.empty()) {
        OutlineBase<Mode> base(format);
        ShapePlacement::SetClipBox(base, renderer, frame);
        StrokeThrough(base, renderer, storage, transform);
        return;
    }
    static std::vector<OutlineBase<Mode>> boxes;
    MakeClipBoxes(boxes, format, clips, frame);
    ClipBoxesBase<OutlineBase<Mode>> base(boxes);
    StrokeThrough(base, renderer, storage, transform);
}

}  // namespace

bool CShape2DOutlineRenderer::Render(CFrameInterface& frame) {
    return RenderStroke(frame, {});
}

bool CShape2DOutlineRenderer::RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) {
    if (clips.empty())
        return false;
    m_UseClipRect = 1;
    m_ClipRect = clips.back();
    (void)RenderStroke(frame, clips);
    return true;
}

bool CShape2DOutlineRenderer::RenderStroke(CFrameInterface& frame, std::span<const IRect> clips) {
    if (m_Width <= 0 || !m_Path || m_Path->GetPointCount() == 0)
        return false;
    static ProfileZone zone("CShape2DOutline_Render");
    zone.Begin();
    switch (m_Flags & (kAdditive | kKeepDestinationAlpha)) {
    case kAdditive | kKeepDestinationAlpha:
        Stroke<SolidBlending::AddKeepAlpha>(*this, frame, clips);
        break;
    case kKeepDestinationAlpha:
        Stroke<SolidBlending::BlendKeepAlpha>(*this, frame, clips);
        break;
    case kAdditive:
        Stroke<SolidBlending::Add>(*this, frame, clips);
        break;
    default:
        Stroke<SolidBlending::Blend>(*this, frame, clips);
        break;
    }
    zone.End();
    return true;
}
