#include "shapes/rendering/shape2d_outline_renderer.h"

#include <cmath>
#include <optional>

#include <agg_rasterizer_outline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_outline_aa.h>

#include "foundation/profiling/profile_zone.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path.h"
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
template <class Mode>
using OutlineRenderer = agg::renderer_outline_aa<OutlineBase<Mode>>;

// Each blend mode keeps its own path storage and outline rasteriser, made on first use. The
// rasteriser is built with the first stroke's renderer; every later stroke attaches its own.
template <class Mode>
struct OutlinePipeline {
    AggPathStorage storage;
    std::optional<agg::rasterizer_outline_aa<OutlineRenderer<Mode>>> rasterizer;

    agg::rasterizer_outline_aa<OutlineRenderer<Mode>>& Rasterizer(OutlineRenderer<Mode>& lines) {
        if (rasterizer)
            rasterizer->attach(lines);
        else
            rasterizer.emplace(lines);
        return *rasterizer;
    }
};

template <class Mode>
OutlinePipeline<Mode>& GetPipeline() {
    static OutlinePipeline<Mode> pipeline;
    return pipeline;
}

template <class Mode>
void Stroke(CShape2DOutlineRenderer& renderer, CFrameInterface& frame) {
    OutlinePipeline<Mode>& pipeline = GetPipeline<Mode>();
    pipeline.storage.remove_all();
    renderer.m_Path->AppendToAggPath(pipeline.storage);
    agg::trans_affine transform = ShapePlacement::PositionTransform(renderer);
    const auto widen = static_cast<std::int32_t>(std::ceil(renderer.m_Width));
    renderer.m_AffectedRect =
        ShapePlacement::MeasureBounds(pipeline.storage, transform, renderer, widen);
    if (!renderer.m_Draw || !ShapePlacement::IsDrawableTarget(frame))
        return;
    AggRenderingBuffer& buffer = GetAggRenderingBuffer(frame).GetBuffer();
    SolidPixelFormat<Mode> format(buffer);
    OutlineBase<Mode> base(format);
    ShapePlacement::SetClipBox(base, renderer, frame);
    OutlineRenderer<Mode> lines(base, GetOutlineProfile().For(renderer.m_Width));
    lines.color(ShapePlacement::SolidColour(renderer));
    ShapePlacement::AppendOriginShift(transform, frame);
    agg::conv_transform<AggPathStorage> placed(pipeline.storage, transform);
    auto& rasterizer = pipeline.Rasterizer(lines);
    rasterizer.line_join(agg::outline_miter_accurate_join);
    rasterizer.round_cap(false);
    rasterizer.add_path(placed);
}

}  // namespace

bool CShape2DOutlineRenderer::Render(CFrameInterface& frame) {
    if (m_Width <= 0 || !m_Path || m_Path->GetPointCount() == 0)
        return false;
    static ProfileZone zone("CShape2DOutline_Render");
    zone.Begin();
    switch (m_Flags & (kAdditive | kKeepDestinationAlpha)) {
    case kAdditive | kKeepDestinationAlpha:
        Stroke<SolidBlending::AddKeepAlpha>(*this, frame);
        break;
    case kKeepDestinationAlpha:
        Stroke<SolidBlending::BlendKeepAlpha>(*this, frame);
        break;
    case kAdditive:
        Stroke<SolidBlending::Add>(*this, frame);
        break;
    default:
        Stroke<SolidBlending::Blend>(*this, frame);
        break;
    }
    zone.End();
    return true;
}
