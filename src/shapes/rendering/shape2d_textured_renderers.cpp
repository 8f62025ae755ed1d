/*
 * Paints a path with a texture, either tiled inside it or drawn as a ribbon along it. Both
 * renderers make the texture sampleable, set m_AffectedRect, and only then decide whether to
 * paint, so a call that draws nothing can still report bounds. Flags and tint pick a blender type,
 * for which the pixel loops are instantiated. The fill takes its scanlines from the rasteriser or
 * a kept coverage; the ribbon strokes a pattern built from the texture through one clip box or
 * several. Path storage, rasterisers and pattern are statics shared between calls, so each drawing
 * resets what it uses.
 */
#include "shapes/rendering/shape2d_textured_renderers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <agg_image_accessors.h>
#include <agg_pattern_filters_rgba.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_outline_aa.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_outline_image.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_pattern_rgba.h>

#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "shapes/blending/tinted_pixel_format.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/clip_boxes_base.h"
#include "shapes/rendering/coverage_scanlines.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "shapes/rendering/shape_placement.h"

PARVEL_REGISTER(CShape2DTexturedShapeRenderer, 1.0f) {}
PARVEL_REGISTER(CShape2DTexturedOutlineRenderer, 1.0f) {}

namespace {

constexpr std::uint32_t kTrueColourBits = 32;
// At exactly this thickness scale the ribbon is the texture's own height thick.
constexpr float kNaturalThickness = 1.0f;
constexpr float kHalf = 0.5f;

// Reads a 32-bit texture's pixels (blue, green, red, alpha); never blends into it.
using TextureFormat = agg::pixfmt_alpha_blend_rgba<agg::blender_rgba<agg::rgba8, agg::order_bgra>,
                                                   AggRenderingBuffer>;

// The ways a texel meets the destination, by the renderable's flags and colour.
enum class TextureBlend { AdditiveComposite, Composite, Additive, Plain, Tinted };

// The flags decide first; the tint is compared only when neither flag is set. An opaque white tint
// then gives Plain, the one choice for which Render can read texels straight from a kept
// coverage's spans.
TextureBlend ChooseBlend(const CRenderableObject& renderable) {
    // Other bits, such as kReflect, are masked off, because the tests below compare for equality.
    const std::uint32_t flags = renderable.m_Flags & (CRenderableObject::kAdditive |
                                                      CRenderableObject::kKeepDestinationAlpha);
    if (flags == (CRenderableObject::kAdditive | CRenderableObject::kKeepDestinationAlpha))
        return TextureBlend::AdditiveComposite;
    if (flags == CRenderableObject::kKeepDestinationAlpha)
        return TextureBlend::Composite;
    if (flags == CRenderableObject::kAdditive)
        return TextureBlend::Additive;
    const Bgra8 opaqueWhite{255, 255, 255, 255};
    return ShapePlacement::TintOf(renderable) == opaqueWhite ? TextureBlend::Plain
                                                             : TextureBlend::Tinted;
}

// Calls draw.template operator()<Blender>() with the blender the choice names.
template <class Draw>
void WithBlender(TextureBlend blend, Draw&& draw) {
    switch (blend) {
    case TextureBlend::AdditiveComposite:
        return draw.template operator()<BlendAdditiveComposite>();
    case TextureBlend::Composite:
        return draw.template operator()<BlendComposite>();
    case TextureBlend::Additive:
        return draw.template operator()<BlendAdditive>();
    case TextureBlend::Plain:
        return draw.template operator()<BlendPlain>();
    case TextureBlend::Tinted:
        return draw.template operator()<BlendTinted>();
    }
}

// A texture that is not a plain 32-bit frame becomes one, in place, keeping its picture and its
// origin, so that it can be sampled directly from then on. False when it cannot be sampled.
bool PrepareTexture(CFrameInterface& texture) {
    // A texture converted by an earlier call leaves here, so the conversion is paid for once.
    if (ShapePlacement::IsDrawableTarget(texture))
        return true;
    // The class test makes the downcast below valid; a texture without pixels or with an empty
    // side has nothing to convert.
    if (!texture.IsKindOf(CFrame::SGetClassInfo()) || !texture.GetPixels() ||
        texture.GetWidth() == 0 || texture.GetHeight() == 0)
        return false;
    auto& frame = static_cast<CFrame&>(texture);
    // The origin is read before CopyFrom replaces the frame's contents, and is set again
    // afterwards.
    const std::int32_t ox = frame.GetOriginX();
    const std::int32_t oy = frame.GetOriginY();
    CFrame converted;
    converted.Create(frame.GetWidth(), frame.GetHeight(), kTrueColourBits);
    converted.BlitAt(frame, -ox, -oy, NormalBlitType);
    frame.CopyFrom(converted);
    frame.SetOrigin(ox, oy);
    return ShapePlacement::IsDrawableTarget(texture);
}

// --- The filled shape ---------------------------------------------------------------------

struct TexturedFillState {
    AggPathStorage storage;
    agg::rasterizer_scanline_aa<> rasterizer;  // non-zero winding, identity gamma
    agg::scanline_u8 scanline;
    agg::span_allocator<agg::rgba8> spans;
};

// One state serves all textured fills and keeps its buffers' room between them. A fill that
// rasterises must therefore empty the storage and reset the rasteriser before adding its own path.
TexturedFillState& GetTexturedFillState() {
    static TexturedFillState state;
    return state;
}

#ifdef PARVEL_VECTOR_ROWS
// TexelsToSpanGroups writes eight colours as one 32-byte store, which is right only while a colour
// is exactly four bytes.
static_assert(sizeof(agg::rgba8) == 4);

// Texels (blue, green, red, alpha) to span colours (red, green, blue, alpha), eight at a time.
// Answers how many it converted, whole groups from the start; the caller converts the rest.
[[gnu::target("avx2")]] unsigned TexelsToSpanGroups(agg::rgba8* span, const agg::int8u* texels,
                                                    unsigned len) {
    // The byte shuffle works within each 128-bit half, so the same 16-byte order is given twice.
    // In each pixel 2, 1, 0, 3 swaps blue and red and leaves green and alpha in place.
    const __m256i toSpanOrder =
        _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                         7, 10, 9, 8, 11, 14, 13, 12, 15);
    constexpr unsigned kGroup = 8;
    unsigned i = 0;
    // A group is taken only when all eight texels lie within len, so nothing is read or written
    // past the run: for len 19 it converts 16 and answers 16, leaving 3 to the caller.
    for (; i + kGroup <= len; i += kGroup)
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(span + i),
            _mm256_shuffle_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 4 * i)), toSpanOrder));
    return i;
}
#endif

// The tiled texture's pattern, read straight from the texture's row where a span lies inside it
// without wrapping, which is where repeating gives each pixel the texel at its own place.
template <class Accessor>
class RepeatedTexture : public agg::span_pattern_rgba<Accessor> {
public:
    using Base = agg::span_pattern_rgba<Accessor>;
    using color_type = typename Base::color_type;

    // The accessor goes to the base for spans that wrap. The buffer is held by reference, so it
    // must outlive the pattern.
    RepeatedTexture(Accessor& accessor, const AggRenderingBuffer& texels, unsigned offsetX,
                    unsigned offsetY)
        : Base(accessor, offsetX, offsetY), m_Texels(texels) {}

    // Hides the base's generate, which is not virtual; the scanline renderer is a template on the
    // pattern's type and so calls this one.
    void generate(color_type* span, int x, int y, unsigned len) {
        // The base stores the offsets as unsigned, and the cast brings a negative one back: -3 is
        // held as 4294967293, and x 10 then gives column 7.
        const int column = x + static_cast<int>(this->offset_x());
        const int row = y + static_cast<int>(this->offset_y());
        // The sign of column is tested first, since a negative one would turn huge as unsigned.
        // With a texture 64 wide, column 60 and len 4 end exactly at 64 and are read directly; len
        // 5 would wrap, so the base generates the whole span.
        if (column < 0 || row < 0 || row >= static_cast<int>(m_Texels.height()) ||
            static_cast<unsigned>(column) + len > m_Texels.width())
            return Base::generate(span, x, y, len);
        const agg::int8u* texel = m_Texels.row_ptr(row) + 4 * column;
#ifdef PARVEL_VECTOR_ROWS
        // Span, texel and len move on by what was converted, so the loop below finishes the last
        // seven or fewer pixels. Without the vector path it converts the whole run.
        if (GetRowLevel() >= RowLevel::kAvx2) {
            const unsigned done = TexelsToSpanGroups(span, texel, len);
            span += done;
            texel += 4 * done;
            len -= done;
        }
#endif
        for (; len > 0; --len, ++span, texel += 4) {
            span->r = texel[TintedBlending::kRed];
            span->g = texel[TintedBlending::kGreen];
            span->b = texel[TintedBlending::kBlue];
            span->a = texel[TintedBlending::kAlpha];
        }
    }

private:
    const AggRenderingBuffer& m_Texels;
};

// Chooses the pattern by wrap mode: the general one here, and the direct reader only for the
// repeat mode specialised below. The specialisation must name the same wrap type that Render
// passes, or the direct reader is silently not used.
template <class Accessor, class Wrap>
struct TexturePatternOf {
    using type = agg::span_pattern_rgba<Accessor>;
};
template <class Accessor>
struct TexturePatternOf<Accessor, agg::wrap_mode_repeat_auto_pow2> {
    using type = RepeatedTexture<Accessor>;
};

// The texture tiled over the frame: each pixel takes the texel at its own position plus the
// offsets, wrapped by Wrap on both axes, without interpolation. The scanlines come from the
// rasteriser or from a kept coverage.
template <class Blender, class Wrap, class Scanlines>
void FillWithTexture(Scanlines& scanlines, TexturedFillState& state,
                     AggRenderingBuffer& destination, AggRenderingBuffer& textureBuffer,
                     const CRenderableObject& renderable, const CFrameInterface& frame,
                     std::int32_t offsetX, std::int32_t offsetY) {
    using Format = TintedPixelFormat<Blender>;
    using Accessor = agg::image_accessor_wrap<TextureFormat, Wrap, Wrap>;
    // The accessor points to this format and the pattern to the accessor, so all three have to
    // live until the scanlines are rendered.
    TextureFormat texels(textureBuffer);
    Accessor accessor(texels);
    using Pattern = typename TexturePatternOf<Accessor, Wrap>::type;
    // The two pattern types take different constructor arguments; the optional lets either branch
    // fill the same variable, and only the branch that fits the type is compiled.
    std::optional<Pattern> made;
    if constexpr (std::is_same_v<Pattern, agg::span_pattern_rgba<Accessor>>)
        made.emplace(accessor, static_cast<unsigned>(offsetX), static_cast<unsigned>(offsetY));
    else
        made.emplace(accessor, textureBuffer, static_cast<unsigned>(offsetX),
                     static_cast<unsigned>(offsetY));
    Pattern& pattern = *made;
    Format format(destination, ShapePlacement::TintOf(renderable));
    agg::renderer_base<Format> base(format);
    ShapePlacement::SetClipBox(base, renderable, frame);
    // For each run of a scanline, the pattern generates that many colours into memory from
    // state.spans, and base clips and blends them with the run's coverage.
    agg::render_scanlines_aa(scanlines, state.scanline, base, state.spans, pattern);
}

// The plain rule from a kept coverage, where every covered pixel takes the texel at its own
// position plus the offsets without wrapping: the same pixels as the general fill, each covered
// pixel meeting its texel read straight from the texture's row. False, with nothing drawn, where
// some covered pixel would take a wrapped texel.
bool FillPlainFromCoverage(const Shape2DCoverage& coverage, AggRenderingBuffer& destination,
                           const AggRenderingBuffer& texels, const CRenderableObject& renderable,
                           const CFrameInterface& frame, std::int32_t offsetX,
                           std::int32_t offsetY) {
    // No spans means nothing to paint, which counts as done; front() and back() below also need at
    // least one span.
    const std::span<const Shape2DCoverage::Span> spans = coverage.GetSpans();
    if (spans.empty())
        return true;
    // The spans run from the top row down.
    const std::int64_t left = std::int64_t{coverage.GetLeft()} + offsetX;
    // The right edge is the last covered column, not one past it: with a texture 64 wide, right 60
    // and offset 3 give 63, which fits, while offset 4 gives 64 and is refused. The sums are
    // 64-bit so that a large offset cannot overflow.
    const std::int64_t right = std::int64_t{coverage.GetRight()} + offsetX;
    const std::int64_t top = std::int64_t{spans.front().y} + offsetY;
    const std::int64_t bottom = std::int64_t{spans.back().y} + offsetY;
    // The whole coverage is tested, not just the part inside the clip. A shape that would wrap
    // only outside the clip is thus left to the general fill.
    if (left < 0 || top < 0 || right >= std::int64_t{texels.width()} ||
        bottom >= std::int64_t{texels.height()})
        return false;
    using Format = TintedPixelFormat<BlendPlain>;
    Format format(destination, ShapePlacement::TintOf(renderable));
    // The base is here for its clip box; the lambda below writes the pixels into the destination
    // rows itself.
    agg::renderer_base<Format> base(format);
    ShapePlacement::SetClipBox(base, renderable, frame);
    constexpr std::int32_t kPixel = BgraPixelFormatBase::pix_width;
    ForEachClippedSpan(
        coverage, base,
        [&](std::int32_t x, std::int32_t y, unsigned len, const agg::int8u* covers) {
            std::uint8_t* p = destination.row_ptr(y) + static_cast<std::ptrdiff_t>(x) * kPixel;
            // The range test above keeps this row and column inside the texture, so no wrapping is
            // needed here.
            const std::uint8_t* texel =
                texels.row_ptr(y + offsetY) + static_cast<std::ptrdiff_t>(x + offsetX) * kPixel;
#ifdef PARVEL_VECTOR_ROWS
            if (GetRowLevel() >= RowLevel::kAvx2)
                return BlendPlainTexelRunAvx2(p, len, texel, covers);
#endif
            for (; len > 0; --len, p += kPixel, texel += kPixel, ++covers)
                BlendPlain::BlendCovered(p, Bgra8{texel[0], texel[1], texel[2], texel[3]}, Bgra8{},
                                         *covers);
        });
    return true;
}

// --- The textured outline -----------------------------------------------------------------

using RibbonFilter = agg::pattern_filter_bilinear_rgba8;
using RibbonPattern = agg::line_image_pattern<RibbonFilter>;

// The pattern keeps a pointer to the filter, so the filter is declared first and is constructed
// before it. A copied state would have a pattern still pointing to the first one's filter.
struct TexturedOutlineState {
    AggPathStorage storage;
    RibbonFilter filter;
    RibbonPattern pattern{filter};
};

// All blend modes share this state. RenderRibbon refills the storage and rebuilds the pattern for
// each ribbon it draws, so nothing carries over from the texture used before.
TexturedOutlineState& GetTexturedOutlineState() {
    static TexturedOutlineState state;
    return state;
}

template <class Blender>
using RibbonBase = agg::renderer_base<TintedPixelFormat<Blender>>;

// Each renderer type keeps its own outline rasteriser, built with the first ribbon's renderer.
template <class Renderer>
agg::rasterizer_outline_aa<Renderer>& RibbonRasterizer(Renderer& renderer) {
    // The rasteriser keeps a pointer to the renderer it is given, which lives on RasteriseRibbon's
    // stack. The current renderer must therefore be attached before each path is added.
    static std::optional<agg::rasterizer_outline_aa<Renderer>> rasterizer;
    if (rasterizer)
        rasterizer->attach(renderer);
    else
        rasterizer.emplace(renderer);
    return *rasterizer;
}

// Expects a lengthScale above 0 and a start from 0 up to the texture's width; RenderRibbon sees to
// both.
template <class Base>
void RasteriseRibbon(Base& base, RibbonPattern& pattern, float lengthScale, float start,
                     agg::conv_transform<AggPathStorage>& placed) {
    agg::renderer_outline_image<Base, RibbonPattern> ribbon(base, pattern);
    ribbon.scale_x(lengthScale);
    ribbon.start_x(start);
    auto& rasterizer = RibbonRasterizer(ribbon);
    rasterizer.line_join(agg::outline_miter_accurate_join);
    rasterizer.round_cap(false);
    // The adding also draws: when add_path returns, the last line has been blended into the base.
    rasterizer.add_path(placed);
}

}  // namespace

// False means only that the texture, the path or its points are missing. A texture that cannot be
// sampled, an unsuitable frame or m_Draw 0 gives true with the bounds set and nothing painted.
bool CShape2DTexturedShapeRenderer::Render(CFrameInterface& frame) {
    if (!m_Texture || !m_Path || m_Path->GetPointCount() == 0)
        return false;
    const bool sampleable = PrepareTexture(*m_Texture);
    TexturedFillState& state = GetTexturedFillState();
    const bool drawable = m_Draw && sampleable && ShapePlacement::IsDrawableTarget(frame);
    const Shape2DCoverage::Placement placement = ShapePlacement::CoveragePlacement(*this, frame);
    // A coverage recorded for this same placement spares building and rasterising the path. In any
    // other case the path is built anew below.
    const bool kept = m_Coverage != nullptr && m_Coverage->IsFor(placement);
    agg::trans_affine transform = ShapePlacement::PositionTransform(*this);
    if (kept) {
        // The coverage holds the bounds from before clipping, so the renderable's present clip is
        // applied here, as it is on the first drawing.
        m_AffectedRect = ShapePlacement::ClippedToRenderable(m_Coverage->GetBounds(), *this);
    } else {
        state.storage.remove_all();
        m_Path->AppendToAggPath(state.storage);
        // Measured before AppendOriginShift changes the transform, so that the bounds do not
        // include the frame's origin shift.
        const IRect bounds = ShapePlacement::MeasurePathBounds(state.storage, transform);
        m_AffectedRect = ShapePlacement::ClippedToRenderable(bounds, *this);
        // Leaving here means a call that only measures records nothing into the coverage.
        if (!drawable)
            return true;
        ShapePlacement::AppendOriginShift(transform, frame);
        agg::conv_transform<AggPathStorage> placed(state.storage, transform);
        // Cells left from the previous shape would otherwise be filled along with this one.
        state.rasterizer.reset();
        state.rasterizer.add_path(placed);
        // After this the coverage describes the current placement, so the first drawing is also
        // painted from it, the same way as later ones.
        if (m_Coverage != nullptr)
            RecordCoverage(*m_Coverage, placement, bounds, state.rasterizer, state.scanline);
    }
    // Needed for the kept branch, which sets the bounds without looking at drawable.
    if (!drawable)
        return true;
    AggRenderingBuffer& destination = GetAggRenderingBuffer(frame).GetBuffer();
    AggRenderingBuffer& texels = GetAggRenderingBuffer(*m_Texture).GetBuffer();
    // Scanline positions count from the buffer's corner, so the frame's origin is added to tie the
    // texture to the frame's coordinates. At buffer column 10, with texture offset 5 and origin
    // 20, the texel is 35, which repeats to 3 in a texture 32 wide.
    const std::int32_t offsetX = m_TextureOffsetX + frame.GetOriginX();
    const std::int32_t offsetY = m_TextureOffsetY + frame.GetOriginY();
    const bool reflect = (m_Flags & kReflect) != 0;
    // The wrap mode is a template argument, so the run-time flag has to choose between two
    // instantiations for each blender.
    auto fill = [&]<class Blender>(auto& scanlines) {
        if (reflect)
            FillWithTexture<Blender, agg::wrap_mode_reflect_auto_pow2>(
                scanlines, state, destination, texels, *this, frame, offsetX, offsetY);
        else
            FillWithTexture<Blender, agg::wrap_mode_repeat_auto_pow2>(
                scanlines, state, destination, texels, *this, frame, offsetX, offsetY);
    };
    const TextureBlend blend = ChooseBlend(*this);
    // When the short path answers false it has drawn nothing, so falling through to the general
    // fill cannot blend a pixel twice.
    if (m_Coverage != nullptr && blend == TextureBlend::Plain && !reflect &&
        FillPlainFromCoverage(*m_Coverage, destination, texels, *this, frame, offsetX, offsetY))
        return true;
    WithBlender(blend, [&]<class Blender>() {
        // Either source is ready by now: a coverage was found or recorded for this placement
        // above, and without one the rasteriser was filled in this call.
        if (m_Coverage != nullptr) {
            CoverageScanlines recorded(*m_Coverage);
            fill.template operator()<Blender>(recorded);
        } else {
            fill.template operator()<Blender>(state.rasterizer);
        }
    });
    return true;
}

float CShape2DTexturedOutlineRenderer::GetRibbonThickness() const {
    const auto height = static_cast<float>(m_Texture ? m_Texture->GetHeight() : 0);
    return m_ThicknessScale == kNaturalThickness ? height : height * m_ThicknessScale * kHalf;
}

bool CShape2DTexturedOutlineRenderer::Render(CFrameInterface& frame) {
    // RenderRibbon takes an empty list to mean the renderable's own clip.
    return RenderRibbon(frame, {});
}

bool CShape2DTexturedOutlineRenderer::RenderInClips(CFrameInterface& frame,
                                                    std::span<const IRect> clips) {
    return RenderThroughClipBoxes(
        *this, clips, [&](std::span<const IRect> boxes) { return RenderRibbon(frame, boxes); });
}

bool CShape2DTexturedOutlineRenderer::RenderRibbon(CFrameInterface& frame,
                                                   std::span<const IRect> clips) {
    // A thickness scale of 0 or less is refused here with no bounds set, whereas a length scale of
    // 0 or less still reports bounds and returns true further down.
    if (!m_Texture || m_ThicknessScale <= 0 || !m_Path || m_Path->GetPointCount() == 0)
        return false;
    const bool sampleable = PrepareTexture(*m_Texture);
    TexturedOutlineState& state = GetTexturedOutlineState();
    state.storage.remove_all();
    m_Path->AppendToAggPath(state.storage);
    agg::trans_affine transform = ShapePlacement::PositionTransform(*this);
    // Half of height x scale: at scale 1 half the ribbon, at other scales the whole of it.
    const float halfScaled = static_cast<float>(m_Texture->GetHeight()) * m_ThicknessScale * kHalf;
    // Rounded up so that a partly covered outer pixel counts: a texture 15 high at scale 1 gives
    // 7.5 and widens by 8.
    const auto widen = static_cast<std::int32_t>(std::ceil(halfScaled));
    m_AffectedRect = ShapePlacement::MeasureBounds(state.storage, transform, *this, widen);
    // A stretch along the line of 0 or less has no pattern to step through.
    if (!m_Draw || m_Color.GetAlpha() == 0 || !sampleable || m_LengthScale <= 0 ||
        !ShapePlacement::IsDrawableTarget(frame))
        return true;
    AggRenderingBuffer& destination = GetAggRenderingBuffer(frame).GetBuffer();
    TextureFormat texels(GetAggRenderingBuffer(*m_Texture).GetBuffer());
    // create copies the texels into the pattern's own memory, so the pattern has to be rebuilt for
    // a new texture, thickness or picture.
    if (m_ThicknessScale == kNaturalThickness) {
        state.pattern.create(texels);
    } else {
        // Presents the texture halfScaled pixels high and at its own width: 32 high at scale 0.5
        // becomes 8, the value GetRibbonThickness gives, and the repeat length stays the texture's
        // width.
        agg::line_image_scale<TextureFormat> resampled(texels, halfScaled);
        state.pattern.create(resampled);
    }
    // The pattern repeats every texture width; a start within one period keeps every pattern
    // position the renderer computes at or above 0.
    const auto period = static_cast<float>(m_Texture->GetWidth());
    // fmod keeps the sign of the offset, so a negative remainder is moved up by one period: with a
    // width of 64, 130 gives 2, and -70 gives -6 and then 58.
    float start = std::fmod(m_StartOffset, period);
    if (start < 0)
        start += period;
    // Done only after the bounds were measured; from here on the transform leads to buffer pixels.
    ShapePlacement::AppendOriginShift(transform, frame);
    agg::conv_transform<AggPathStorage> placed(state.storage, transform);
    WithBlender(ChooseBlend(*this), [&]<class Blender>() {
        TintedPixelFormat<Blender> format(destination, ShapePlacement::TintOf(*this));
        if (clips.empty()) {
            RibbonBase<Blender> base(format);
            ShapePlacement::SetClipBox(base, *this, frame);
            RasteriseRibbon(base, state.pattern, m_LengthScale, start, placed);
            return;
        }
        // Each blender has its own list, which keeps its room between calls. The boxes refer to
        // the local format above, so they must be made again every time.
        static std::vector<RibbonBase<Blender>> boxes;
        MakeClipBoxes(boxes, format, clips, frame);
        ClipBoxesBase<RibbonBase<Blender>> base(boxes);
        RasteriseRibbon(base, state.pattern, m_LengthScale, start, placed);
    });
    return true;
}
