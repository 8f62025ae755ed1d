#include "shapes/rendering/shape2d_outline_renderer.h"

#include <array>
#include <bit>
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
#include "shapes/rendering/shape2d_stroke_shelf.h"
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

// A base that keeps the spans a stroke blends, in their order, instead of blending them.
class RecordingBase {
public:
    using color_type = agg::rgba8;

    explicit RecordingBase(ShelvedStroke& stroke) : m_Stroke(stroke) {}

    void blend_solid_hspan(int x, int y, int len, const color_type&,
                           const agg::cover_type* covers) {
        Add(false, x, y, len, covers);
    }
    void blend_solid_vspan(int x, int y, int len, const color_type&,
                           const agg::cover_type* covers) {
        Add(true, x, y, len, covers);
    }

private:
    void Add(bool vertical, int x, int y, int len, const agg::cover_type* covers) {
        if (len <= 0)
            return;
        m_Stroke.spans.push_back(
            {vertical, x, y, len, static_cast<std::uint32_t>(m_Stroke.covers.size())});
        m_Stroke.covers.insert(m_Stroke.covers.end(), covers, covers + len);
    }

    ShelvedStroke& m_Stroke;
};

// The outline rasteriser's view of a placed single line (one move, one line), as a shelf's key:
// both ends in sub-pixel steps relative to the pixel of the first, which goes to (x, y), and the
// width. False for any other path, or one too far out for its steps to move by whole pixels.
bool StrokeKey(agg::conv_transform<AggPathStorage>& placed, float width,
               std::array<std::int32_t, 5>& key, std::int32_t& x, std::int32_t& y) {
    constexpr std::int32_t kFarthest = 1 << 28;  // sub-pixel steps
    std::array<int, 4> ends{};
    double vx = 0;
    double vy = 0;
    placed.rewind(0);
    for (std::size_t i = 0; i < 2; ++i) {
        const unsigned command = placed.vertex(&vx, &vy);
        if (i == 0 ? !agg::is_move_to(command) : !agg::is_line_to(command))
            return false;
        ends[2 * i] = agg::line_coord::conv(vx);
        ends[2 * i + 1] = agg::line_coord::conv(vy);
    }
    if (!agg::is_stop(placed.vertex(&vx, &vy)))
        return false;
    for (const int end : ends)
        if (end <= -kFarthest || end >= kFarthest)
            return false;
    x = ends[0] >> agg::line_subpixel_shift;
    y = ends[1] >> agg::line_subpixel_shift;
    key = {ends[0] - (x << agg::line_subpixel_shift), ends[1] - (y << agg::line_subpixel_shift),
           ends[2] - (x << agg::line_subpixel_shift), ends[3] - (y << agg::line_subpixel_shift),
           std::bit_cast<std::int32_t>(width)};
    return true;
}

// The shelved spans, moved by (dx, dy), blended through the base in their order.
template <class Base>
void BlendShelved(Base& base, const ShelvedStroke& stroke, const agg::rgba8& colour,
                  std::int32_t dx, std::int32_t dy) {
    for (const ShelvedStroke::Span& span : stroke.spans) {
        const agg::cover_type* covers = stroke.covers.data() + span.firstCover;
        if (span.vertical)
            base.blend_solid_vspan(span.x + dx, span.y + dy, span.length, colour, covers);
        else
            base.blend_solid_hspan(span.x + dx, span.y + dy, span.length, colour, covers);
    }
}

// The line's spans from the shelf, recorded there first when it is not yet on it; null when the
// path is not a single line the shelf can hold. (dx, dy) goes from the kept spans to the line.
const ShelvedStroke* ShelvedLine(Shape2DStrokeShelf& shelf, const CShape2DOutlineRenderer& renderer,
                                 AggPathStorage& storage, const agg::trans_affine& transform,
                                 std::int32_t& dx, std::int32_t& dy) {
    agg::trans_affine placement = transform;
    agg::conv_transform<AggPathStorage> placed(storage, placement);
    std::array<std::int32_t, 5> key{};
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!StrokeKey(placed, renderer.m_Width, key, x, y))
        return nullptr;
    const ShelvedStroke* stroke = shelf.Find(key);
    if (stroke == nullptr) {
        ShelvedStroke& added = shelf.Add(key);
        RecordingBase recording(added);
        StrokeThrough(recording, renderer, storage, transform);
        added.x = x;
        added.y = y;
        stroke = &added;
    }
    dx = x - stroke->x;
    dy = y - stroke->y;
    return stroke;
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
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    const ShelvedStroke* shelved =
        renderer.m_StrokeShelf != nullptr
            ? ShelvedLine(*renderer.m_StrokeShelf, renderer, storage, transform, dx, dy)
            : nullptr;
    auto strokeThrough = [&](auto& base) {
        if (shelved != nullptr)
            BlendShelved(base, *shelved, ShapePlacement::SolidColour(renderer), dx, dy);
        else
            StrokeThrough(base, renderer, storage, transform);
    };
    if (clips.empty()) {
        OutlineBase<Mode> base(format);
        ShapePlacement::SetClipBox(base, renderer, frame);
        strokeThrough(base);
        return;
    }
    static std::vector<OutlineBase<Mode>> boxes;
    MakeClipBoxes(boxes, format, clips, frame);
    ClipBoxesBase<OutlineBase<Mode>> base(boxes);
    strokeThrough(base);
}

}  // namespace

bool CShape2DOutlineRenderer::Render(CFrameInterface& frame) {
    return RenderStroke(frame, {});
}

bool CShape2DOutlineRenderer::RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) {
    return RenderThroughClipBoxes(
        *this, clips, [&](std::span<const IRect> boxes) { return RenderStroke(frame, boxes); });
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
