/*
 * Fills a path with one solid colour through its anti-aliased coverage. Both entry points end in
 * RenderFill, which takes the coverage from the renderer's own m_Coverage, from the shelf or
 * straight from the rasteriser. FillInMode turns the flags into a blending type, and FillWith
 * sends the spans through one or several clip boxes to the frame's rendering buffer. The working
 * state is static and shared between renderers, so one fill must end before another starts.
 */
#include "shapes/rendering/shape2d_fill_renderer.h"

#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>

#include <span>
#include <type_traits>
#include <vector>

#include "foundation/profiling/profile_zone.h"
#include "objects/reflection/class_registration.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/clip_boxes_base.h"
#include "shapes/rendering/coverage_scanlines.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "shapes/rendering/shape2d_coverage_shelf.h"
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

// Paints with the blending fixed as a template argument, so no flag is tested per span. Without
// clips there is one box, set from the renderable; otherwise there is one box per clip.
template <class Mode, class Scanlines>
void FillWith(Scanlines& scanlines, agg::scanline_u8& scanline, AggRenderingBuffer& buffer,
              const CRenderableObject& renderable, const CFrameInterface& frame,
              std::span<const IRect> clips) {
    using Base = agg::renderer_base<SolidPixelFormat<Mode>>;
    SolidPixelFormat<Mode> format(buffer);
    const agg::rgba8 colour = ShapePlacement::SolidColour(renderable);
    // Only the list's memory is carried over between calls. Each base points at the local format
    // above, so the list has to be refilled on every call before it is used.
    static std::vector<Base> boxes;
    if (clips.empty()) {
        boxes.assign(1, Base(format));
        ShapePlacement::SetClipBox(boxes[0], renderable, frame);
    } else {
        MakeClipBoxes(boxes, format, clips, frame);
    }
    // The test is made at compile time because GetCoverage, GetDx and GetDy exist on
    // CoverageScanlines but not on the rasteriser.
    if constexpr (std::is_same_v<Scanlines, CoverageScanlines>) {
        // A kept coverage's spans go to the pixels as they are, cut to each clip box.
        for (const Base& base : boxes)
            ForEachClippedSpan(
                scanlines.GetCoverage(), base,
                [&](std::int32_t x, std::int32_t y, unsigned len, const agg::int8u* covers) {
                    // This goes to the format and not to the base: ForEachClippedSpan has already
                    // cut the run to the box, and the format is given it without a second clip.
                    format.blend_solid_hspan(x, y, len, colour, covers);
                },
                scanlines.GetDx(), scanlines.GetDy());
        return;
    }
    if (boxes.size() == 1) {
        agg::renderer_scanline_aa_solid<Base> solid(boxes[0]);
        solid.color(colour);
        agg::render_scanlines(scanlines, scanline, solid);
        return;
    }
    // With several boxes the rasteriser is still swept once, as each span is offered to every box
    // in turn.
    ClipBoxesBase<Base> base(boxes);
    agg::renderer_scanline_aa_solid<ClipBoxesBase<Base>> solid(base);
    solid.color(colour);
    agg::render_scanlines(scanlines, scanline, solid);
}

// Fills from the scanlines (the rasteriser, or a kept coverage) in the mode the flags choose,
// through the renderable's own clip, or through each of the clips given.
template <class Scanlines>
void FillInMode(Scanlines& scanlines, agg::scanline_u8& scanline,
                const CRenderableObject& renderable, CFrameInterface& frame,
                std::span<const IRect> clips) {
    AggRenderingBuffer& buffer = GetAggRenderingBuffer(frame).GetBuffer();
    constexpr std::uint32_t kAdditive = CRenderableObject::kAdditive;
    constexpr std::uint32_t kKeepDestinationAlpha = CRenderableObject::kKeepDestinationAlpha;
    // Masking with both flags keeps the renderable's other flags from sending a fill to the
    // default case.
    switch (renderable.m_Flags & (kAdditive | kKeepDestinationAlpha)) {
    case kAdditive | kKeepDestinationAlpha:
        return FillWith<SolidBlending::AddKeepAlpha>(scanlines, scanline, buffer, renderable, frame,
                                                     clips);
    case kKeepDestinationAlpha:
        return FillWith<SolidBlending::BlendKeepAlpha>(scanlines, scanline, buffer, renderable,
                                                       frame, clips);
    case kAdditive:
        return FillWith<SolidBlending::Add>(scanlines, scanline, buffer, renderable, frame, clips);
    default:
        return FillWith<SolidBlending::Blend>(scanlines, scanline, buffer, renderable, frame,
                                              clips);
    }
}

// The rasteriser's view of a placed path, as a shelf's key: for each command it adds (a move, a
// line, a close) the command and the vertex in sub-pixel steps, relative to the pixel of the
// first vertex, which goes to (x, y). False for a path too long to shelve or too far out for its
// steps to be moved by whole pixels exactly.
bool ShelfKey(agg::conv_transform<AggPathStorage>& placed, std::vector<std::int32_t>& key,
              std::int32_t& x, std::int32_t& y) {
    enum Command : std::int32_t { kMove, kLine, kClose };
    constexpr std::int32_t kFarthest = 1 << 28;  // sub-pixel steps
    key.clear();
    double vx = 0;
    double vy = 0;
    bool first = true;
    placed.rewind(0);
    for (unsigned command; !agg::is_stop(command = placed.vertex(&vx, &vy));) {
        // Each command takes three words, so 32 commands fill the 96 allowed and a 33rd gives up.
        // The key is then left partly filled and must not be used.
        if (key.size() + 3 > Shape2DCoverageShelf::kMaxKeyWords)
            return false;
        if (agg::is_close(command)) {
            // A close has no vertex of its own; the zeros keep every command three words long.
            key.insert(key.end(), {kClose, 0, 0});
            continue;
        }
        if (!agg::is_vertex(command))
            continue;
        // The key is built from rounded steps, not from the floating-point vertices, so paths that
        // round to the same steps share one coverage.
        const int sx = agg::ras_conv_int::upscale(vx);
        const int sy = agg::ras_conv_int::upscale(vy);
        if (sx <= -kFarthest || sx >= kFarthest || sy <= -kFarthest || sy >= kFarthest)
            return false;
        if (first) {
            // The shift rounds down, also below zero, so the first vertex keeps a remainder of 0
            // to 255. With 256 steps to a pixel, 10.25 is 2624 steps, giving pixel 10 and
            // remainder 64; the same path at 15.25 gives pixel 15 and again 64, hence the same
            // key.
            x = sx >> agg::poly_subpixel_shift;
            y = sy >> agg::poly_subpixel_shift;
            first = false;
        }
        key.insert(key.end(),
                   {agg::is_move_to(command) ? kMove : kLine, sx - (x << agg::poly_subpixel_shift),
                    sy - (y << agg::poly_subpixel_shift)});
    }
    // Without a vertex x and y were never set, so there is no pixel to place a coverage by.
    return !first;
}

}  // namespace

bool CShape2DFillRenderer::Render(CFrameInterface& frame) {
    return RenderFill(frame, {});
}

bool CShape2DFillRenderer::RenderInClips(CFrameInterface& frame, std::span<const IRect> clips) {
    // An empty list is turned away before RenderFill is reached, where it would mean the
    // renderer's own clip.
    return RenderThroughClipBoxes(
        *this, clips, [&](std::span<const IRect> boxes) { return RenderFill(frame, boxes); });
}

bool CShape2DFillRenderer::RenderFill(CFrameInterface& frame, std::span<const IRect> clips) {
    if (!m_Path || m_Path->GetCommandCount() == 0)
        return false;
    static ProfileZone zone("CShape2DFill_Render");
    zone.Begin();
    FillState& state = GetFillState();
    // When nothing can be drawn, the call still works out m_AffectedRect and returns true.
    const bool drawable = m_Draw && ShapePlacement::IsDrawableTarget(frame);
    const Shape2DCoverage::Placement placement = ShapePlacement::CoveragePlacement(*this, frame);
    // A match needs exactly the same position and origin, as a move by part of a pixel changes the
    // coverage. The path itself is not compared.
    if (m_Coverage != nullptr && m_Coverage->IsFor(placement)) {
        m_AffectedRect = ShapePlacement::ClippedToRenderable(m_Coverage->GetBounds(), *this);
        if (drawable) {
            CoverageScanlines kept(*m_Coverage);
            FillInMode(kept, state.scanline, *this, frame, clips);
        }
        zone.End();
        return true;
    }
    // The shared storage still holds the path of the previous fill, and the next call appends to
    // it.
    state.storage.remove_all();
    m_Path->AppendToAggPath(state.storage);
    agg::trans_affine transform = ShapePlacement::PositionTransform(*this);
    // The bounds are measured before the origin shift is added below, because they are in frame
    // coordinates while the rasteriser works in buffer pixels.
    const IRect bounds = ShapePlacement::MeasurePathBounds(state.storage, transform);
    m_AffectedRect = ShapePlacement::ClippedToRenderable(bounds, *this);
    if (drawable) {
        ShapePlacement::AppendOriginShift(transform, frame);
        agg::conv_transform<AggPathStorage> placed(state.storage, transform);
        static std::vector<std::int32_t> key;
        std::int32_t x = 0;
        std::int32_t y = 0;
        // A renderer's own coverage takes precedence; the shelf is tried only without one, and a
        // path that gets no key is rasterised below.
        if (m_Coverage == nullptr && m_CoverageShelf != nullptr && ShelfKey(placed, key, x, y)) {
            const Shape2DCoverageShelf::Shelved* shelved = m_CoverageShelf->Find(key);
            if (shelved == nullptr) {
                state.rasterizer.reset();
                state.rasterizer.add_path(placed);
                Shape2DCoverageShelf::Shelved& added = m_CoverageShelf->Add(key);
                // The placement and bounds recorded here are not read on a later shelf hit: the
                // key finds the entry, and m_AffectedRect comes from the bounds of the path being
                // drawn.
                RecordCoverage(added.coverage, placement, bounds, state.rasterizer, state.scanline);
                added.x = x;
                added.y = y;
                shelved = &added;
            }
            // The kept spans move by the whole pixels between the two first vertices: recorded at
            // 10 and drawn at 15, they move by 5. An entry just added moves by 0.
            CoverageScanlines kept(shelved->coverage, x - shelved->x, y - shelved->y);
            FillInMode(kept, state.scanline, *this, frame, clips);
            zone.End();
            return true;
        }
        state.rasterizer.reset();
        state.rasterizer.add_path(placed);
        if (m_Coverage != nullptr) {
            // The whole path is recorded before any clip box is applied, so a later draw at this
            // placement can use other clips.
            RecordCoverage(*m_Coverage, placement, bounds, state.rasterizer, state.scanline);
            CoverageScanlines kept(*m_Coverage);
            FillInMode(kept, state.scanline, *this, frame, clips);
        } else {
            FillInMode(state.rasterizer, state.scanline, *this, frame, clips);
        }
    }
    zone.End();
    return true;
}
