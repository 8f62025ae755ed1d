#include "shapes/blits/transformed_blit.h"

#include <agg_basics.h>
#include <agg_conv_transform.h>
#include <agg_image_accessors.h>
#include <agg_image_filters.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "foundation/math/rounding.h"
#include "foundation/profiling/profile_zone.h"
#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "frames/properties/frame_properties.h"
#include "frames/properties/mip_map_frame_property.h"
#include "frames/rect_clipping.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_state.h"
#include "pixels/tinted_blit_types.h"
#include "pixels/transparent_mask_blit_type.h"
#include "shapes/blending/tinted_pixel_format.h"
#include "shapes/blits/bilinear_span_sampler.h"
#include "shapes/blits/filtered_span_sampler.h"
#include "shapes/rendering/agg_rendering_buffer.h"
#include "shapes/rendering/rendering_buffer_property.h"

std::uint32_t BlitXCount = 0;
std::uint32_t BlitXPixelCount = 0;
std::uint8_t SmoothBlitLayerSwitch = 0;
std::uint8_t SmoothBlitPropSwitch = 1;

PARVEL_REGISTER(CBlitXParams, 1.0f) {}

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kByteToUnit = 0.003921569f;  // 1 / 255
// Rotations up to this many degrees are drawn upright when nothing else needs the rasteriser.
constexpr float kUprightTolerance = 0.5f;
// Alpha products (colour alpha x the source's largest alpha) whose high bits stay at or below
// this draw nothing visible.
constexpr std::uint32_t kInvisibleProduct = 1024;
constexpr std::uint32_t kProductLowBits = 0xFF;
// The high-quality filter: a Blackman window reaching four source pixels.
constexpr double kFilterRadius = 4.0;
// The rectangle is closed by the rasteriser's end-of-polygon command.
constexpr unsigned kClosePath = agg::path_flags_close;

ProfileZone s_BlitZone("CFrame_BlitX");
ProfileZone s_FastZone("CFrame_BlitX_Fast");
ProfileZone s_AggZone("CFrame_BlitX_AGG");
ProfileZone s_SetupZone("CFrame_BlitX_AGG_Setup");

using SourcePixels = agg::pixfmt_alpha_blend_rgba<agg::blender_bgra32, AggRenderingBuffer>;
using SourceAccessor = agg::image_accessor_clip<SourcePixels>;
using Interpolator = agg::span_interpolator_linear<>;

// What every rasterised blit reuses: made on the first one, kept until the process ends.
struct RasterState {
    agg::path_storage path;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    agg::span_allocator<agg::rgba8> spans;
    agg::image_filter_lut filter;
    bool filterReady = false;
    bool filterInLanes = false;  // the filtered sampler computes it in vector lanes
    std::unique_ptr<FilteredSpanSampler<Interpolator>::PhaseTable> filterPhases;
};

RasterState& Raster() {
    static RasterState state;
    return state;
}

agg::image_filter_lut& HighQualityFilter() {
    RasterState& state = Raster();
    if (!state.filterReady) {
        state.filter.calculate(agg::image_filter_blackman(kFilterRadius), true);
        state.filterInLanes = FilteredSpanSampler<Interpolator>::Handles(state.filter);
        if (state.filterInLanes)
            state.filterPhases =
                std::make_unique<FilteredSpanSampler<Interpolator>::PhaseTable>(state.filter);
        state.filterReady = true;
    }
    return state.filter;
}

CBlitType32& TintBlitType() {
    static CBlitType32 type;
    return type;
}

CBlitType32Additive& AdditiveBlitType() {
    static CBlitType32Additive type;
    return type;
}

bool IsWholeNumber(float v) {
    return v == std::nearbyint(v);
}

bool IsWhite(const ColorValue& colour) {
    return colour.GetBlue() == 255 && colour.GetGreen() == 255 && colour.GetRed() == 255;
}

bool IsPlain32(const CFrameInterface& frame) {
    return frame.GetBitsPerPixel() == 32 && !frame.IsCompressed() && frame.GetPixels() &&
           frame.GetRowTable();
}

// Source frame coordinates to destination frame coordinates; pivot in source pixels.
agg::trans_affine ForwardTransform(double hx, double hy, double sx, double sy, double angle,
                                   double x, double y) {
    agg::trans_affine m;
    if (hx != 0 || hy != 0)
        m *= agg::trans_affine_translation(-hx, -hy);
    if (sx != 1 || sy != 1)
        m *= agg::trans_affine_scaling(sx, sy);
    if (angle != 0)
        m *= agg::trans_affine_rotation(angle);
    if (x != 0 || y != 0)
        m *= agg::trans_affine_translation(x, y);
    return m;
}

// Floor and ceiling of the four transformed corners of the w x h source rectangle.
IRect TransformedBounds(const agg::trans_affine& m, double w, double h) {
    const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0], y = corners[i][1];
        m.transform(&x, &y);
        xs[i] = static_cast<float>(x);
        ys[i] = static_cast<float>(y);
    }
    // Inside the range of 32-bit integers the floor and the ceiling keep the order of their
    // arguments, so the extremes are rounded alone; elsewhere, or for a corner that is not a
    // number, every corner is rounded.
    constexpr float kOrderedBelow = 2147483520.0f;  // the largest float below 2^31
    bool ordered = true;
    for (int i = 0; i < 4; ++i)
        ordered = ordered && std::fabs(xs[i]) <= kOrderedBelow && std::fabs(ys[i]) <= kOrderedBelow;
    if (ordered) {
        return {FloorToInt(std::min({xs[0], xs[1], xs[2], xs[3]})),
                FloorToInt(std::min({ys[0], ys[1], ys[2], ys[3]})),
                CeilToInt(std::max({xs[0], xs[1], xs[2], xs[3]})),
                CeilToInt(std::max({ys[0], ys[1], ys[2], ys[3]}))};
    }
    IRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < 4; ++i) {
        bounds.left = std::min(bounds.left, FloorToInt(xs[i]));
        bounds.right = std::max(bounds.right, CeilToInt(xs[i]));
        bounds.top = std::min(bounds.top, FloorToInt(ys[i]));
        bounds.bottom = std::max(bounds.bottom, CeilToInt(ys[i]));
    }
    return bounds;
}

// The samplers of the rasterised form, each over the source with a transparent border.
enum class Sampler { kNearest, kBilinear, kFiltered };

// The key of what a rasterised drawing samples: the source, the transform into the destination's
// pixels and the sampler. The tint, the blend and the clip come afterwards.
struct SpanKey {
    const CFrameInterface* source = nullptr;
    const std::uint8_t* pixels = nullptr;
    std::uint32_t width = 0, height = 0, pitch = 0;
    std::array<double, 6> transform{};
    Sampler sampler = Sampler::kNearest;

    bool operator==(const SpanKey&) const = default;
};

// How the spans of one drawing come about.
struct SpanPlan {
    TransformedSpanCache::Recording* recording = nullptr;  // kept while sampled when set
    bool replay = false;                                   // blended from the recording
};

}  // namespace

struct TransformedSpanCache::Recording {
    // A run of pixels on one row; a negative length has one coverage for all its pixels.
    struct Span {
        std::int32_t x, y, length;
        std::uint32_t first;  // its first colour and coverage
    };

    void Begin(const SpanKey& newKey) {
        key = newKey;
        holds = false;
        spans.clear();
        colours.clear();
        covers.clear();
    }
    void Add(std::int32_t x, std::int32_t y, std::int32_t length, const agg::rgba8* spanColours,
             const agg::int8u* spanCovers) {
        const auto count = static_cast<std::size_t>(std::abs(length));
        spans.push_back({x, y, length, static_cast<std::uint32_t>(colours.size())});
        colours.insert(colours.end(), spanColours, spanColours + count);
        if (length < 0)
            covers.insert(covers.end(), count, *spanCovers);
        else
            covers.insert(covers.end(), spanCovers, spanCovers + count);
    }

    SpanKey key;
    bool holds = false;
    std::vector<Span> spans;
    std::vector<agg::rgba8> colours;
    std::vector<agg::int8u> covers;
};

TransformedSpanCache::TransformedSpanCache() : m_Recording(std::make_unique<Recording>()) {}
TransformedSpanCache::~TransformedSpanCache() = default;

void TransformedSpanCache::Clear() {
    m_Recording->Begin({});
}

bool TransformedSpanCache::IsEmpty() const {
    return !m_Recording->holds;
}

namespace {

// The vector library's scanline loop, with two changes. Rows and spans that the clip hides wholly
// are not sampled, as nothing of them would be drawn; a span that the clip cuts is sampled whole,
// since its sample positions are stepped from its first pixel. While a recording is made every
// span is sampled and kept with its coverage, so that later drawings may have another clip.
template <class Renderer, class SpanGenerator>
void RenderScanlines(Renderer& renderer, SpanGenerator& generator,
                     TransformedSpanCache::Recording* recording) {
    RasterState& raster = Raster();
    auto& rasterizer = raster.rasterizer;
    if (!rasterizer.rewind_scanlines())
        return;
    const int firstRow =
        recording ? rasterizer.min_y() : std::max(renderer.ymin(), rasterizer.min_y());
    const int lastRow =
        recording ? rasterizer.max_y() : std::min(renderer.ymax(), rasterizer.max_y());
    if (firstRow > lastRow || !rasterizer.navigate_scanline(firstRow))
        return;
    raster.scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    generator.prepare();
    while (rasterizer.sweep_scanline(raster.scanline)) {
        const int y = raster.scanline.y();
        if (y > lastRow)
            break;
        unsigned count = raster.scanline.num_spans();
        for (auto span = raster.scanline.begin(); count > 0; --count, ++span) {
            const int x = span->x;
            const int length = std::abs(span->len);
            if (!recording && (x > renderer.xmax() || x + length <= renderer.xmin()))
                continue;
            agg::rgba8* colours = raster.spans.allocate(static_cast<unsigned>(length));
            generator.generate(colours, x, y, static_cast<unsigned>(length));
            renderer.blend_color_hspan(x, y, length, colours,
                                       span->len < 0 ? nullptr : span->covers, *span->covers);
            if (recording)
                recording->Add(x, y, span->len, colours, span->covers);
        }
    }
    if (recording)
        recording->holds = true;
}

// The kept spans, blended as the scanline loop blended them when they were sampled.
template <class Renderer>
void ReplaySpans(Renderer& renderer, const TransformedSpanCache::Recording& recording) {
    for (const TransformedSpanCache::Recording::Span& span : recording.spans) {
        if (span.y < renderer.ymin() || span.y > renderer.ymax())
            continue;
        renderer.blend_color_hspan(span.x, span.y, std::abs(span.length),
                                   &recording.colours[span.first],
                                   span.length < 0 ? nullptr : &recording.covers[span.first],
                                   recording.covers[span.first]);
    }
}

template <class Blender>
void RenderWith(Sampler sampler, AggRenderingBuffer& target, AggRenderingBuffer& source,
                agg::trans_affine& inverse, const agg::rgba& colour, const IRect& clip,
                const SpanPlan& plan) {
    TintedPixelFormat<Blender> pixels(target, colour);
    agg::renderer_base<TintedPixelFormat<Blender>> renderer(pixels);
    renderer.clip_box(clip.left, clip.top, clip.right, clip.bottom);
    if (plan.replay)
        return ReplaySpans(renderer, *plan.recording);
    SourcePixels sourcePixels(source);
    SourceAccessor accessor(sourcePixels, agg::rgba8(0, 0, 0, 0));
    Interpolator interpolator(inverse);
    switch (sampler) {
    case Sampler::kNearest: {
        agg::span_image_filter_rgba_nn<SourceAccessor, Interpolator> generator(accessor,
                                                                               interpolator);
        RenderScanlines(renderer, generator, plan.recording);
        break;
    }
    case Sampler::kBilinear: {
        BilinearSpanSampler<Interpolator> generator(source, interpolator);
        RenderScanlines(renderer, generator, plan.recording);
        break;
    }
    case Sampler::kFiltered: {
#ifdef PARVEL_VECTOR_ROWS
        agg::image_filter_lut& filter = HighQualityFilter();
        if (GetRowLevel() >= RowLevel::kAvx2 && Raster().filterInLanes) {
            FilteredSpanSampler<Interpolator> generator(source, interpolator, filter,
                                                        *Raster().filterPhases);
            RenderScanlines(renderer, generator, plan.recording);
            break;
        }
#endif
        agg::span_image_filter_rgba<SourceAccessor, Interpolator> generator(accessor, interpolator,
                                                                            HighQualityFilter());
        RenderScanlines(renderer, generator, plan.recording);
        break;
    }
    }
}

enum class Blend { kPlain, kTinted, kAdditive, kComposite, kAdditiveComposite };

// The sampler and the blender of a rasterised blit, in the order of precedence.
void ChoosePipeline(std::uint32_t flags, const std::uint8_t colour[4], Sampler& sampler,
                    Blend& blend) {
    const bool additive = (flags & CBlitXParams::kAdditive) != 0;
    const bool composite = (flags & CBlitXParams::kComposite) != 0;
    const bool white = colour[0] == 255 && colour[1] == 255 && colour[2] == 255 && colour[3] == 255;
    if ((flags & CBlitXParams::kHighQuality) && !additive) {
        // The wide filter keeps the tint and the opacity, as the upright path does: a piece
        // drawn in its colour must not lose it only because it is turned.
        sampler = Sampler::kFiltered;
        blend = composite ? Blend::kComposite : white ? Blend::kPlain : Blend::kTinted;
        return;
    }
    if (SmoothBlitLayerSwitch || SmoothBlitPropSwitch) {
        sampler = Sampler::kBilinear;
        if (composite)
            blend = additive ? Blend::kAdditiveComposite : Blend::kComposite;
        else
            blend = additive ? Blend::kAdditive : white ? Blend::kPlain : Blend::kTinted;
        return;
    }
    sampler = Sampler::kNearest;
    blend = additive ? Blend::kAdditive : white ? Blend::kPlain : Blend::kTinted;
}

void RenderPipeline(Sampler sampler, Blend blend, AggRenderingBuffer& target,
                    AggRenderingBuffer& source, agg::trans_affine& inverse, const agg::rgba& colour,
                    const IRect& clip, const SpanPlan& plan) {
    switch (blend) {
    case Blend::kPlain:
        return RenderWith<BlendPlain>(sampler, target, source, inverse, colour, clip, plan);
    case Blend::kTinted:
        return RenderWith<BlendTinted>(sampler, target, source, inverse, colour, clip, plan);
    case Blend::kAdditive:
        return RenderWith<BlendAdditive>(sampler, target, source, inverse, colour, clip, plan);
    case Blend::kComposite:
        return RenderWith<BlendComposite>(sampler, target, source, inverse, colour, clip, plan);
    case Blend::kAdditiveComposite:
        return RenderWith<BlendAdditiveComposite>(sampler, target, source, inverse, colour, clip,
                                                  plan);
    }
}

bool BlitUpright(CBlitXParams& blit, CFrameInterface& source, CFrameInterface& destination) {
    ProfileZoneScope zone(s_FastZone);
    const std::int32_t dx = static_cast<std::int32_t>(std::lrint(blit.m_X - blit.m_HotSpotX));
    const std::int32_t dy = static_cast<std::int32_t>(std::lrint(blit.m_Y - blit.m_HotSpotY));
    BlitXPixelCount += source.GetWidth() * source.GetHeight();
    IRect sourceRect = source.GetRect();
    IRect destinationRect{sourceRect.left + dx, sourceRect.top + dy, sourceRect.right + dx,
                          sourceRect.bottom + dy};
    blit.m_AffectedRect = destinationRect;
    if (!blit.m_Draw)
        return false;
    if (blit.m_UseClipRect) {
        const bool visible = ClipBlitRects(blit.m_ClipRect, sourceRect, destinationRect);
        blit.m_AffectedRect = destinationRect;
        if (!visible)
            return false;
    }
    if (blit.m_Flags & CBlitXParams::kAdditive)
        return destination.Blit(source, sourceRect, destinationRect, AdditiveBlitType());
    if (!IsWhite(blit.m_Color))
        return destination.Blit(source, sourceRect, destinationRect, TintBlitType());
    TransparentMaskBlitType.SetAlpha(static_cast<float>(blit.m_Color.GetAlpha()) * kByteToUnit);
    const bool drawn =
        destination.Blit(source, sourceRect, destinationRect, TransparentMaskBlitType);
    TransparentMaskBlitType.SetAlpha(CBlitType::kOpaqueAlpha);
    return drawn;
}

// The source rasterised through the transform, as the rest of CFrame_BlitX has prepared it.
struct RasterBlit {
    CFrameInterface* source;
    float sx, sy;            // residual scales when a level is in use
    float originX, originY;  // the source's origin, in level pixels when a level is in use
    float levelX, levelY;    // requested over residual scale; 1 without a level
};

// The rasterised form's set-up and drawing through the forward transform m into the destination
// frame, whose transformed corners span `bounds`.
void RasteriseThrough(CFrameInterface& destination, CFrameInterface& source, agg::trans_affine m,
                      const IRect& bounds, const std::uint8_t colour[4], CBlitXParams& blit) {
    RasterState& raster = Raster();
    const double w = source.GetWidth();
    const double h = source.GetHeight();
    agg::trans_affine inverse;
    Sampler sampler;
    Blend blend;
    ChoosePipeline(blit.m_Flags, colour, sampler, blend);
    SpanPlan plan;
    {
        ProfileZoneScope zone(s_SetupZone);
        blit.m_AffectedRect = bounds;
        // Frames of other depths, and run-coded ones, are measured but not drawn into.
        if (!blit.m_Draw || !IsPlain32(destination) || !IsPlain32(source))
            return;
        const std::int32_t ox = destination.GetOriginX();
        const std::int32_t oy = destination.GetOriginY();
        if (ox != 0 || oy != 0)
            m *= agg::trans_affine_translation(-ox, -oy);
        if (blit.m_SpanCache != nullptr) {
            const SpanKey key{&source,
                              source.GetPixels(),
                              source.GetWidth(),
                              source.GetHeight(),
                              source.GetPitch(),
                              {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty},
                              sampler};
            plan.recording = &blit.m_SpanCache->GetRecording();
            plan.replay = plan.recording->holds && plan.recording->key == key;
            if (!plan.replay)
                plan.recording->Begin(key);
        }
        if (!plan.replay) {
            inverse = m;
            inverse.invert();
            raster.path.remove_all();
            raster.path.move_to(0, 0);
            raster.path.line_to(w, 0);
            raster.path.line_to(w, h);
            raster.path.line_to(0, h);
            raster.path.end_poly(kClosePath);
            agg::conv_transform<agg::path_storage> transformed(raster.path, m);
            raster.rasterizer.reset();
            raster.rasterizer.add_path(transformed, 0);
        }
    }

    AggRenderingBuffer& target = GetAggRenderingBuffer(destination).GetBuffer();
    AggRenderingBuffer& pixels = GetAggRenderingBuffer(source).GetBuffer();
    const std::int32_t ox = destination.GetOriginX();
    const std::int32_t oy = destination.GetOriginY();
    IRect clip{0, 0, static_cast<std::int32_t>(destination.GetWidth()) - 1,
               static_cast<std::int32_t>(destination.GetHeight()) - 1};
    if (blit.m_UseClipRect)
        clip = {blit.m_ClipRect.left - ox, blit.m_ClipRect.top - oy, blit.m_ClipRect.right - 1 - ox,
                blit.m_ClipRect.bottom - 1 - oy};

    const agg::rgba tint(colour[2] * kByteToUnit, colour[1] * kByteToUnit, colour[0] * kByteToUnit,
                         colour[3] * kByteToUnit);
    RenderPipeline(sampler, blend, target, pixels, inverse, tint, clip, plan);
}

bool BlitRasterised(CBlitXParams& blit, const RasterBlit& r, CFrameInterface& destination) {
    const float w = static_cast<float>(r.source->GetWidth());
    const float h = static_cast<float>(r.source->GetHeight());
    const float sx = (blit.m_Flags & CBlitXParams::kMirrorX) ? -r.sx : r.sx;
    const float sy = (blit.m_Flags & CBlitXParams::kMirrorY) ? -r.sy : r.sy;
    const float hx = blit.m_HotSpotX * r.levelX - r.originX;
    const float hy = blit.m_HotSpotY * r.levelY - r.originY;
    const float angle = blit.m_Angle * kRadiansPerDegree;

    // Drawings that land wholly outside the destination cost nothing further. The test uses
    // the transformed corners, so the hot spot and origins are taken into account.
    const agg::trans_affine forward = ForwardTransform(hx, hy, sx, sy, angle, blit.m_X, blit.m_Y);
    const IRect bounds = TransformedBounds(forward, w, h);
    IRect visible;
    if (!IntersectRects(visible, bounds, destination.GetRect())) {
        blit.m_AffectedRect = IRect{};
        return true;
    }

    ProfileZoneScope zone(s_AggZone);
    BlitXPixelCount += static_cast<std::uint32_t>(h * std::fabs(r.sy) * w * std::fabs(r.sx));
    const std::uint8_t colour[4] = {blit.m_Color.GetBlue(), blit.m_Color.GetGreen(),
                                    blit.m_Color.GetRed(), blit.m_Color.GetAlpha()};
    // The set-up's own transform and bounds would be these again.
    RasteriseThrough(destination, *r.source, forward, bounds, colour, blit);
    if (blit.m_UseClipRect &&
        !IntersectRects(blit.m_AffectedRect, blit.m_AffectedRect, blit.m_ClipRect))
        blit.m_AffectedRect = IRect{};
    return true;
}

}  // namespace

bool MakeBlitSource32(CFrameInterface& source) {
    if (source.GetBitsPerPixel() == 32)
        return true;
    CFrame* frame = AsFrame(source);
    if (!frame)
        return false;
    RedrawFrameInPlace(*frame, 32);
    return frame->GetBitsPerPixel() == 32;
}

CBlitXParams::CBlitXParams()
    : CBlitXParams(nullptr, 0, 0, 0, 1.0f, 1.0f, ColorValue(255, 255, 255, 255), 0, 0, 0, 1) {}

CBlitXParams::CBlitXParams(CFrameInterface* frame, float x, float y, float angle, float scaleX,
                           float scaleY, const ColorValue& colour, std::uint32_t flags,
                           float hotSpotX, float hotSpotY, std::uint8_t draw)
    : m_Frame(frame),
      m_Angle(angle),
      m_ScaleX(scaleX),
      m_ScaleY(scaleY),
      m_HotSpotX(hotSpotX),
      m_HotSpotY(hotSpotY) {
    m_Flags = flags;
    m_Color = colour;
    m_X = x;
    m_Y = y;
    m_Draw = draw;
    m_UseClipRect = 0;
}

bool CBlitXParams::Render(CFrameInterface& destination) {
    return CFrame_BlitX(*this, destination);
}

void CBlitXParams::DestinationToSource(const float destination[2], float source[2]) const {
    const float px = destination[0] - m_X;
    const float py = destination[1] - m_Y;
    float sine = 0, cosine = 1;
    FastSinCos(m_Angle * kRadiansPerDegree, &sine, &cosine);
    float x = px * cosine + py * sine;
    float y = -px * sine + py * cosine;
    if (m_Flags & kMirrorX)
        x = -x;
    if (m_Flags & kMirrorY)
        y = -y;
    source[0] = x / m_ScaleX + m_HotSpotX;
    source[1] = y / m_ScaleY + m_HotSpotY;
}

bool CBlitXParams::GetPixelAt(std::int32_t x, std::int32_t y, ColorValue* out) {
    const float destination[2] = {static_cast<float>(x), static_cast<float>(y)};
    float source[2];
    DestinationToSource(destination, source);
    ColorValue colour(0, 0, 0, 0);
    if (m_Frame)
        m_Frame->GetPixelColor(static_cast<std::int32_t>(std::lrint(source[0])),
                               static_cast<std::int32_t>(std::lrint(source[1])), colour);
    if (out)
        *out = colour;
    return colour.GetAlpha() != 0;
}

bool PrepareForTransformedBlits(CFrameInterface& source) {
    const bool measured = CMaxAlphaFrameProperty::Descriptor().IsOnObject(source);
    const bool deep = source.GetBitsPerPixel() == 32;
    (void)GetMaxAlphaFrameProperty(source);
    // A source that cannot be made 32-bit is left to its blits, as they leave it.
    const bool converted = !deep && MakeBlitSource32(source);
    return !measured || converted;
}

bool CFrame_BlitX(CBlitXParams& blit, CFrameInterface& destination) {
    ProfileZoneScope zone(s_BlitZone);
    ++BlitXCount;
    if (!blit.m_Frame)
        return false;
    CFrameInterface& requested = *blit.m_Frame;

    const CMaxAlphaFrameProperty* maxAlpha = GetMaxAlphaFrameProperty(requested);
    const std::uint32_t largestAlpha =
        maxAlpha ? maxAlpha->m_MaxAlpha : CMaxAlphaFrameProperty::kOpaqueAlpha;
    if (((blit.m_Color.GetAlpha() * largestAlpha) & ~kProductLowBits) <= kInvisibleProduct)
        return true;
    if (requested.GetFrame() == destination.GetFrame() || !(blit.m_ScaleX > 0) ||
        !(blit.m_ScaleY > 0))
        return false;
    if (!MakeBlitSource32(requested))
        return false;
    CurrentBlitColor = {blit.m_Color.GetBlue(), blit.m_Color.GetGreen(), blit.m_Color.GetRed(),
                        blit.m_Color.GetAlpha()};

    const bool scaled =
        std::bit_cast<std::uint32_t>(blit.m_ScaleX) != std::bit_cast<std::uint32_t>(1.0f) ||
        std::bit_cast<std::uint32_t>(blit.m_ScaleY) != std::bit_cast<std::uint32_t>(1.0f);
    const bool rotated = std::fabs(blit.m_Angle) > kUprightTolerance;

    RasterBlit raster{&requested, blit.m_ScaleX, blit.m_ScaleY, 0, 0, 1.0f, 1.0f};
    if (scaled) {
        // The chain is built on the first scaled blit, and building it crops the source: its
        // origin is read only afterwards.
        if (const CMipMapFrameProperty* levels = GetMipMapFrameProperty(requested)) {
            CFrameInterface* level = levels->ChooseLevel(raster.sx, raster.sy);
            if (level && level != &requested) {
                raster.source = level;
                raster.levelX = blit.m_ScaleX / raster.sx;
                raster.levelY = blit.m_ScaleY / raster.sy;
            }
        }
    }
    raster.originX = static_cast<float>(requested.GetOriginX()) * raster.levelX;
    raster.originY = static_cast<float>(requested.GetOriginY()) * raster.levelY;

    const bool mirrored = (blit.m_Flags & (CBlitXParams::kMirrorX | CBlitXParams::kMirrorY)) != 0;
    if (!scaled && !rotated && !mirrored && IsWholeNumber(blit.m_X) && IsWholeNumber(blit.m_Y) &&
        !(blit.m_Flags & CBlitXParams::kComposite))
        return BlitUpright(blit, requested, destination);
    return BlitRasterised(blit, raster, destination);
}

void CFrame_BlitX_AGG_Setup(CFrameInterface& destination, CFrameInterface& source, float x, float y,
                            float hx, float hy, float sx, float sy, float angle,
                            const std::uint8_t colour[4], CBlitXParams& blit) {
    const agg::trans_affine m = ForwardTransform(hx, hy, sx, sy, angle, x, y);
    RasteriseThrough(destination, source, m,
                     TransformedBounds(m, source.GetWidth(), source.GetHeight()), colour, blit);
}
