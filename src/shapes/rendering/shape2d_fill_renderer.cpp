#include "shapes/rendering/shape2d_fill_renderer.h"

#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>

#include "foundation/profiling/profile_zone.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "shapes/rendering/shape_placement.h"
#include "shapes/rendering/solid_pixel_formats.h"

PARVEL_REGISTER(CShape2DFillRenderer, 1.0f) {}

namespace {

// The drawing state every fill shares, made on first use and reused: its buffers grow to the
// largest path and then stay.
struct FillState {
    AggPathStorage storage;
    agg::rasterizer_scanline_aa<> rasterizer;  // non-zero winding, identity gamma
    agg::scanline_u8 scanline;
};

FillState& GetFillState() {
    static FillState state;
    return state;
}

template <class Mode>
void FillWith(FillState& state, AggRenderingBuffer& buffer, const CRenderableObject& renderable,
              const CFrameInterface& frame) {
    SolidPixelFormat<Mode> format(buffer);
    agg::renderer_base<SolidPixelFormat<Mode>> base(format);
    ShapePlacement::SetClipBox(base, renderable, frame);
    agg::renderer_scanline_aa_solid<agg::renderer_base<SolidPixelFormat<Mode>>> solid(base);
    solid.color(ShapePlacement::SolidColour(renderable));
    agg::render_scanlines(state.rasterizer, state.scanline, solid);
}

}  // namespace

bool CShape2DFillRenderer::Render(CFrameInterface& frame) {
    if (!m_Path || m_Path->GetCommandCount() == 0)
        return false;
    static ProfileZone zone("CShape2DFill_Render");
    zone.Begin();
    FillState& state = GetFillState();
    state.storage.remove_all();
    m_Path->AppendToAggPath(state.storage);
    agg::trans_affine transform = ShapePlacement::PositionTransform(*this);
    m_AffectedRect = ShapePlacement::MeasureBounds(state.storage, transform, *this);
    if (m_Draw && ShapePlacement::IsDrawableTarget(frame)) {
        AggRenderingBuffer& buffer = GetAggRenderingBuffer(frame).GetBuffer();
        ShapePlacement::AppendOriginShift(transform, frame);
        agg::conv_transform<AggPathStorage> placed(state.storage, transform);
        state.rasterizer.reset();
        state.rasterizer.add_path(placed);
        switch (m_Flags & (kAdditive | kKeepDestinationAlpha)) {
        case kAdditive | kKeepDestinationAlpha:
            FillWith<SolidBlending::AddKeepAlpha>(state, buffer, *this, frame);
            break;
        case kKeepDestinationAlpha:
            FillWith<SolidBlending::BlendKeepAlpha>(state, buffer, *this, frame);
            break;
        case kAdditive:
            FillWith<SolidBlending::Add>(state, buffer, *this, frame);
            break;
        default:
            FillWith<SolidBlending::Blend>(state, buffer, *this, frame);
            break;
        }
    }
    zone.End();
    return true;
}
