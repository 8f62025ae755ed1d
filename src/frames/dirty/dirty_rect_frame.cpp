/*
 * Draws through the CFrame base and records where, in pixels, in tile grids that later decide what
 * is erased and what is copied to the display. A typical drawing call gives up the recorded reach,
 * finishes an erase still waiting, draws through the base class and marks the selected grids. The
 * own grid drives erasing and the dirty-only mode; the current buffer's two grids drive
 * CopyDirtyToFrame, with NextBuffer to follow once the picture is presented. Erasing calls the
 * base class directly and so marks nothing. EraseDirtyUnder puts part of an erase off, to be
 * settled before those pixels are read or blended.
 */
#include "frames/dirty/dirty_rect_frame.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/math/rounding.h"
#include "frames/rect_clipping.h"
#include "frames/renderable_object.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"

namespace {

ScreenBrightnessHooks g_DefaultScreenHooks;
// Never null: the setter swaps null for the default object, so the getter can dereference it
// unchecked.
ScreenBrightnessHooks* g_ScreenHooks = &g_DefaultScreenHooks;

// Screen brightness before any copy; a value other than this sends the whole picture once.
constexpr float kFullBrightness = 1.0f;

// Dirty runs handed to a renderable at once; a drawing over more runs renders once per run.
constexpr std::size_t kClipsAtOnce = 64;

// Clamps a 64-bit sum into 32 bits, so an edge at INT32_MAX moved by 1 stays at INT32_MAX instead
// of wrapping to a negative position.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The offsets are 64-bit so that each sum is formed without overflow before it is clamped. Edges
// clamp one by one, so a rectangle pushed against the limit gets narrower there.
IRect Moved(const IRect& rect, std::int64_t dx, std::int64_t dy) {
    return {Saturate(rect.left + dx), Saturate(rect.top + dy), Saturate(rect.right + dx),
            Saturate(rect.bottom + dy)};
}

// The pixel rectangle (0, 0, width, height) of a frame.
IRect PixelArea(const CFramePixels& frame) {
    return {0, 0, static_cast<std::int32_t>(frame.GetWidth()),
            static_cast<std::int32_t>(frame.GetHeight())};
}

}  // namespace

bool ScreenBrightnessHooks::IsScreen(const CFrameInterface&) const {
    return false;
}

float ScreenBrightnessHooks::GetEffectiveBrightness() const {
    return kFullBrightness;
}

void SetScreenBrightnessHooks(ScreenBrightnessHooks* hooks) {
    g_ScreenHooks = hooks ? hooks : &g_DefaultScreenHooks;
}

ScreenBrightnessHooks& GetScreenBrightnessHooks() {
    return *g_ScreenHooks;
}

// The buffer vectors must hold at least one entry from the start, because marking and copying
// index them by the current buffer without a check.
CDirtyRectFrame::CDirtyRectFrame() {
    SetBufferCount(kDefaultBufferCount);
}

CDirtyRectFrame::~CDirtyRectFrame() = default;

void CDirtyRectFrame::Create(std::uint32_t width, std::uint32_t height,
                             std::uint32_t bitsPerPixel) {
    // A waiting erase describes the old pixels; if it were kept, it would later be carried out on
    // the new ones.
    m_WaitingErase = IRect{};
    CFrame::Create(width, height, bitsPerPixel);
    // Comes after the base class's Create, since the grids take their size from the frame's new
    // width and height, and before the marking, which needs grids of that size.
    ResizeGrids();
    MarkWhole(kOwnAndCurrent);
}

void CDirtyRectFrame::ResizeGrids() {
    const std::uint32_t width = GetWidth();
    const std::uint32_t height = GetHeight();
    for (CDirtyTileGrid& grid : m_BufferGrids)
        grid.SetSize(width, height);
    for (CDirtyTileGrid& grid : m_CopiedGrids)
        grid.SetSize(width, height);
    m_ScratchGrid.SetSize(width, height);
    m_WaitingGrid.SetSize(width, height);
    m_OwnGrid.SetSize(width, height);
}

void CDirtyRectFrame::SetBufferCount(std::uint32_t count) {
    // A count of 0 becomes 1, which keeps index 0 valid. The three vectors get the same length, as
    // all are indexed by the current buffer.
    m_BufferCount = std::max<std::uint32_t>(count, 1);
    m_CurrentBuffer = 0;
    m_BufferGrids.assign(m_BufferCount, CDirtyTileGrid());
    m_CopiedGrids.assign(m_BufferCount, CDirtyTileGrid());
    m_CopyBrightness.assign(m_BufferCount, kFullBrightness);
    ResizeGrids();
}

void CDirtyRectFrame::NextBuffer() {
    // With three buffers the index runs 0, 1, 2, 0.
    m_CurrentBuffer = m_CurrentBuffer + 1 >= m_BufferCount ? 0 : m_CurrentBuffer + 1;
}

void CDirtyRectFrame::ClearBufferGrids() {
    m_BufferGrids[m_CurrentBuffer].ClearAll();
    m_CopiedGrids[m_CurrentBuffer].ClearAll();
}

std::uint32_t CDirtyRectFrame::SetDirtyTargets(std::uint32_t mask) {
    const std::uint32_t previous = m_DirtyTargets;
    m_DirtyTargets = mask;
    return previous;
}

// A mask with both kCurrentBuffer and kEveryBuffer visits the current buffer's grid twice. That
// does no harm when marking, but GetDirtyRects then appends that grid's runs twice.
template <class GridVisitor>
void CDirtyRectFrame::ForEachSelectedGrid(std::uint32_t mask, GridVisitor&& visit) {
    if (mask & kOwnGrid)
        visit(m_OwnGrid);
    if (mask & kCurrentBuffer)
        visit(m_BufferGrids[m_CurrentBuffer]);
    if (mask & kEveryBuffer)
        for (CDirtyTileGrid& grid : m_BufferGrids)
            visit(grid);
}

template <class GridVisitor>
void CDirtyRectFrame::ForEachSelectedGrid(std::uint32_t mask, GridVisitor&& visit) const {
    if (mask & kOwnGrid)
        visit(m_OwnGrid);
    if (mask & kCurrentBuffer)
        visit(m_BufferGrids[m_CurrentBuffer]);
    if (mask & kEveryBuffer)
        for (const CDirtyTileGrid& grid : m_BufferGrids)
            visit(grid);
}

// The origin is widened before it is negated, since the negative of INT32_MIN does not fit in 32
// bits. With an origin of (-10, 0), frame x -10 becomes pixel 0.
IRect CDirtyRectFrame::ToPixels(const IRect& rect) const {
    return Moved(rect, -static_cast<std::int64_t>(GetOriginX()),
                 -static_cast<std::int64_t>(GetOriginY()));
}

IRect CDirtyRectFrame::ToFrame(const IRect& pixels) const {
    return Moved(pixels, GetOriginX(), GetOriginY());
}

IRect CDirtyRectFrame::DrawablePixels() const {
    IRect drawable = ToPixels(GetRect());
    IntersectRects(drawable, drawable, PixelArea(*this));
    return drawable;
}

void CDirtyRectFrame::MarkPixels(std::uint32_t mask, const IRect& pixels) {
    if (pixels.IsEmpty())
        return;
    ForEachSelectedGrid(mask, [&](CDirtyTileGrid& grid) { grid.AddRect(pixels); });
}

void CDirtyRectFrame::MarkWhole(std::uint32_t mask) {
    ForEachSelectedGrid(mask, [](CDirtyTileGrid& grid) { grid.MarkAllDirty(); });
}

// The rectangle is converted to pixels here, so MarkPixels must be given pixels and must not
// convert again.
void CDirtyRectFrame::MarkDirty(std::uint32_t mask, const IRect* rect) {
    if (!rect)
        MarkWhole(mask);
    else
        MarkPixels(mask, ToPixels(*rect));
}

bool CDirtyRectFrame::HasDirty(std::uint32_t mask) const {
    bool dirty = false;
    ForEachSelectedGrid(mask, [&](const CDirtyTileGrid& grid) { dirty |= grid.HasAnyDirty(); });
    return dirty;
}

void CDirtyRectFrame::GetDirtyRects(RectArray& out, std::uint32_t mask) const {
    ForEachSelectedGrid(mask, [&](const CDirtyTileGrid& grid) {
        grid.ForEachRun([&](const IRect& run) { out.Add(ToFrame(run)); });
    });
}

void CDirtyRectFrame::SetBackgroundFrame(const CFrameInterface* frame) {
    // The waiting erase still reads from the background it was put off with, so it is finished
    // before that frame is replaced; afterwards the caller may let the old frame go.
    FinishErase();
    m_BackgroundFrame = frame;
    MarkWhole(kOwnAndCurrent);
}

void CDirtyRectFrame::SetBackgroundColour(int red, int green, int blue, int alpha) {
    m_BackgroundColour.Set(red, green, blue, alpha);
}

IRect CDirtyRectFrame::GetRect() const {
    const IRect own = CFrame::GetRect();
    if (!m_BoundsOverride)
        return own;
    // Cut to the frame, so that nothing clipped against the bounds can leave the pixel block.
    IRect bounds;
    // Without an overlap the answer has zero width and height, because right repeats left and
    // bottom repeats top.
    if (!IntersectRects(bounds, *m_BoundsOverride, own))
        return {bounds.left, bounds.top, bounds.left, bounds.top};
    return bounds;
}

// Run and drawable are in pixels. The calls name CFrame explicitly: the overrides of this class
// would mark grids and could enter FinishErase again. The base blit takes pixels, while FillRect
// and ClearRect take frame coordinates, hence ToFrame in those two branches only.
void CDirtyRectFrame::EraseRun(const IRect& run, const IRect& drawable,
                               const CFrameInterface* background) {
    IRect destination = run;
    if (!IntersectRects(destination, destination, drawable))
        return;
    if (background) {
        IRect source = destination;
        // The background may be smaller than this frame, so the source is held to its pixels; a
        // run wholly outside it is left as it is.
        if (ClipSourceRects(PixelArea(*background), source, destination))
            CFrame::BlitUnclipped(*background, source, destination, NormalBlitType);
    } else if (m_BackgroundColour.GetAlpha() != 0) {
        CFrame::FillRect(ToFrame(destination), m_BackgroundColour);
    } else {
        CFrame::ClearRect(ToFrame(destination));
    }
}

void CDirtyRectFrame::EraseWith(const CFrameInterface* background) {
    // An older waiting erase has its own grid and background, so it is settled first; done later,
    // it would overwrite what this erase restores.
    FinishErase();
    if (!GetPixels())
        return;
    const IRect drawable = DrawablePixels();
    m_OwnGrid.ForEachRun([&](const IRect& run) { EraseRun(run, drawable, background); });
}

void CDirtyRectFrame::EraseDirty() {
    EraseWith(m_BackgroundFrame);
}

// Cuts each run into four strips around the left-out part, which do not overlap. A run (0, 0, 10,
// 10) with (4, 4, 8, 8) left out gives (0, 0, 10, 4) above, (0, 8, 10, 10) below, (0, 4, 4, 8)
// left and (8, 4, 10, 8) right.
void CDirtyRectFrame::EraseOutside(const IRect& drawable, const IRect& leftOut,
                                   const CFrameInterface* background) {
    m_OwnGrid.ForEachRun([&](const IRect& run) {
        IRect inside;
        if (!IntersectRects(inside, run, leftOut)) {
            EraseRun(run, drawable, background);
            return;
        }
        // What lies above, below, left and right of the left-out part.
        EraseRun({run.left, run.top, run.right, inside.top}, drawable, background);
        EraseRun({run.left, inside.bottom, run.right, run.bottom}, drawable, background);
        EraseRun({run.left, inside.top, inside.left, inside.bottom}, drawable, background);
        EraseRun({inside.right, inside.top, run.right, inside.bottom}, drawable, background);
    });
}

void CDirtyRectFrame::EraseDirtyUnder(const IRect& area) {
    // Only one area can wait at a time, so an earlier one is finished before its rectangle, grid
    // and background are replaced.
    FinishErase();
    if (!GetPixels())
        return;
    const IRect drawable = DrawablePixels();
    IRect waiting = ToPixels(area);
    // When the area misses the drawable pixels there is nothing to put off, and the whole erase
    // happens now.
    if (!IntersectRects(waiting, waiting, drawable)) {
        EraseWith(m_BackgroundFrame);
        return;
    }
    EraseOutside(drawable, waiting, m_BackgroundFrame);
    // The grid and background are copied because both can change before the erase is carried out.
    // A non-empty m_WaitingErase is what tells the other methods that an erase waits.
    m_WaitingGrid.CopyFrom(m_OwnGrid);
    m_WaitingErase = waiting;
    m_WaitingBackground = m_BackgroundFrame;
}

void CDirtyRectFrame::FinishErase() {
    if (m_WaitingErase.IsEmpty())
        return;
    // Emptied before any pixel is restored, so a nested FinishErase would return at once. The
    // rectangle was already cut to the drawable pixels, so it serves as the limit here even if the
    // bounds override has changed since.
    const IRect waiting = std::exchange(m_WaitingErase, IRect{});
    if (!GetPixels())
        return;
    m_WaitingGrid.ForEachRun(
        [&](const IRect& run) { EraseRun(run, waiting, m_WaitingBackground); });
}

bool CDirtyRectFrame::TouchesWaitingErase(const IRect& pixels) const {
    IRect common;
    return !m_WaitingErase.IsEmpty() && IntersectRects(common, pixels, m_WaitingErase);
}

void CDirtyRectFrame::FinishEraseIfTouched(const IRect& pixels) {
    if (TouchesWaitingErase(pixels))
        FinishErase();
}

// The blit function is compared by address: only the plain 32-bit copy replaces pixels without
// mixing in what lies below. The drawn rectangle must also hold the whole waiting area, and equal
// edges count. For a waiting (10, 10, 20, 20), a blit to (0, 0, 20, 20) covers it, and one
// starting at x 11 does not.
bool CDirtyRectFrame::CoversWaitingErase(const CFrameInterface& source, const IRect& drawn,
                                         const CBlitType& blitType) const {
    if (m_DrawMode == DrawMode::kMarkOnly || source.IsCompressed() ||
        blitType.GetFunction(source, *this) != &NormalBlit32To32)
        return false;
    return drawn.left <= m_WaitingErase.left && drawn.top <= m_WaitingErase.top &&
           m_WaitingErase.right <= drawn.right && m_WaitingErase.bottom <= drawn.bottom;
}

// The erase has to come before ClearAll, because the own grid's runs are what tell it where to
// erase.
void CDirtyRectFrame::EraseDirtyAndClear() {
    EraseDirty();
    m_OwnGrid.ClearAll();
}

void CDirtyRectFrame::Clear() {
    EraseDirtyAndClear();
}

// Afterwards, drawing that honours the mode leaves the pixels alone and only gathers marks in the
// own grid. ResetModesAndErase ends this state and erases the runs gathered meanwhile.
void CDirtyRectFrame::EraseFrom(const CFrameInterface& frame) {
    EraseWith(&frame);
    m_OwnGrid.ClearAll();
    m_DrawMode = DrawMode::kMarkOnly;
    m_DirtyTargets = kOwnGrid;
}

void CDirtyRectFrame::ResetModesAndErase() {
    m_DrawMode = DrawMode::kDrawAndMark;
    m_DirtyTargets = kOwnAndCurrent;
    EraseDirty();
}

void CDirtyRectFrame::CopyDirtyToFrame(CFrameInterface& destination, const CBlitType& blitType) {
    // The copy reads this frame's pixels, so anything still waiting to be erased would otherwise
    // be sent to the display.
    FinishErase();
    const ScreenBrightnessHooks& hooks = GetScreenBrightnessHooks();
    if (hooks.IsScreen(destination)) {
        const float brightness = hooks.GetEffectiveBrightness();
        // Brightness is remembered per buffer, so after a change each buffer gets one whole copy
        // when its own turn comes.
        if (brightness != m_CopyBrightness[m_CurrentBuffer]) {
            m_BufferGrids[m_CurrentBuffer].MarkAllDirty();
            m_CopyBrightness[m_CurrentBuffer] = brightness;
        }
    }
    m_ScratchGrid.CopyFrom(m_BufferGrids[m_CurrentBuffer]);
    // Erasing marks no buffer grid, so a tile sent last time may have been erased since while the
    // buffer still shows the old content. If something moved from tile A to tile B, this copy
    // sends both: B with the new picture and A with its background.
    m_ScratchGrid.UnionWith(m_CopiedGrids[m_CurrentBuffer]);
    const IRect frame = PixelArea(*this);
    m_ScratchGrid.ForEachRun([&](const IRect& run) {
        IRect pixels;
        if (!IntersectRects(pixels, run, frame))
            return;
        IRect source = ToFrame(pixels);
        IRect target = source;
        destination.Blit(*this, source, target, blitType);
    });
    // Records the new marks alone, not the union; otherwise a tile once sent would be sent again
    // at every later copy. It must precede ClearAll, which empties the grid being copied.
    m_CopiedGrids[m_CurrentBuffer].CopyFrom(m_BufferGrids[m_CurrentBuffer]);
    m_BufferGrids[m_CurrentBuffer].ClearAll();
}

void CDirtyRectFrame::ClearRectDirty(const IRect& rect) {
    LoseReach();
    FinishErase();
    // Marks these two grids whatever the draw mode and dirty targets are.
    MarkPixels(kOwnAndCurrent, ToPixels(rect));
    CFrame::ClearRect(rect);
}

// Hands out runs that may reach beyond the rectangle, so callers that draw must cut them. A grid
// without columns is turned away first, as GetColumns() - 1 would wrap to a huge unsigned number.
// Negative edges count as tile 0. With a shift of 5, a right edge of 64 picks tile 2 although the
// last pixel, 63, lies in tile 1.
template <class Draw>
void CDirtyRectFrame::ForEachDirtyRunOver(const IRect& pixels, Draw&& draw) const {
    if (pixels.IsEmpty() || m_OwnGrid.GetColumns() == 0)
        return;
    const auto tileOf = [](std::int32_t edge, std::uint32_t shift) {
        return static_cast<std::uint32_t>(std::max(edge, 0)) >> shift;
    };
    // The right and bottom edges themselves pick the last tile, so the range may hold one tile
    // more than the rectangle touches; the runs are cut to the rectangle anyway.
    const std::uint32_t lastColumn =
        std::min(tileOf(pixels.right, m_OwnGrid.GetShiftX()), m_OwnGrid.GetColumns() - 1);
    m_OwnGrid.ForEachRun(tileOf(pixels.left, m_OwnGrid.GetShiftX()), lastColumn,
                         tileOf(pixels.top, m_OwnGrid.GetShiftY()),
                         tileOf(pixels.bottom, m_OwnGrid.GetShiftY()), lastColumn, draw);
}

void CDirtyRectFrame::BlitUnclipped(const CFrameInterface& source, const IRect& sourceRect,
                                    const IRect& destinationRect, const CBlitType& blitType) {
    // The bounds may be cut to the frame already; make sure of it for direct callers too.
    IRect drawnSource = sourceRect;
    IRect drawn = destinationRect;
    if (!ClipBlitRects(PixelArea(*this), drawnSource, drawn))
        return;
    // The reach is the bounding box of the blits, recorded in every draw mode. The first blit
    // replaces the empty box, which would otherwise pull in (0, 0). After (10, 10, 20, 20), a blit
    // to (30, 5, 40, 15) gives (10, 5, 40, 20).
    if (m_RecordingReach) {
        IRect grown = drawn;
        if (!m_Reach.IsEmpty())
            grown = {std::min(m_Reach.left, drawn.left), std::min(m_Reach.top, drawn.top),
                     std::max(m_Reach.right, drawn.right), std::max(m_Reach.bottom, drawn.bottom)};
        m_Reach = grown;
    }
    // In mark-only mode no pixel changes, so the erase may go on waiting.
    if (TouchesWaitingErase(drawn)) {
        // In both drawing modes the copy replaces every pixel of the waiting area that is dirty.
        if (CoversWaitingErase(source, drawn, blitType))
            m_WaitingErase = IRect{};
        else if (m_DrawMode != DrawMode::kMarkOnly)
            FinishErase();
    }
    if (m_DrawMode == DrawMode::kDrawAndMark) {
        CFrame::BlitUnclipped(source, drawnSource, drawn, blitType);
    } else if (m_DrawMode == DrawMode::kDirtyOnly) {
        ForEachDirtyRunOver(drawn, [&](const IRect& run) {
            // Clipping shortens both rectangles together, so each run starts again from the full
            // pair.
            IRect partSource = drawnSource;
            IRect part = drawn;
            if (ClipBlitRects(run, partSource, part))
                CFrame::BlitUnclipped(source, partSource, part, blitType);
        });
    }
    // Marking comes after the drawing, so this blit's own marks cannot widen the dirty runs it was
    // limited to. The whole clipped rectangle is marked, even where dirty-only mode skipped
    // pixels.
    MarkPixels(m_DirtyTargets, drawn);
}

void CDirtyRectFrame::StartRecordingReach() {
    m_RecordingReach = true;
    // Other drawing clears this flag even when nothing is being recorded, so each recording has to
    // set it anew.
    m_ReachKnown = true;
    m_Reach = IRect{};
}

bool CDirtyRectFrame::StopRecordingReach(IRect& reach) {
    m_RecordingReach = false;
    reach = m_Reach;
    return m_ReachKnown;
}

// May answer false for a rectangle that merely borders a dirty tile, since the tile range can
// include one tile too many. That costs a needless blit but does not lose one.
bool CDirtyRectFrame::BlitsChangeNothingIn(const IRect& pixels) const {
    if (m_DrawMode != DrawMode::kDirtyOnly || m_DirtyTargets != 0 || TouchesWaitingErase(pixels))
        return false;
    bool reached = false;
    ForEachDirtyRunOver(pixels, [&](const IRect&) { reached = true; });
    return !reached;
}

void CDirtyRectFrame::FillRect(const IRect& rect, ColorValue colour) {
    LoseReach();
    // Ordered corners are needed before the rectangle is tested, cut and marked.
    const IRect normalized = NormalizedRect(rect);
    if (m_DrawMode != DrawMode::kMarkOnly)
        FinishEraseIfTouched(ToPixels(normalized));
    if (m_DrawMode == DrawMode::kDrawAndMark) {
        CFrame::FillRect(normalized, colour);
    } else if (m_DrawMode == DrawMode::kDirtyOnly) {
        IRect pixels = ToPixels(normalized);
        if (IntersectRects(pixels, pixels, DrawablePixels()))
            ForEachDirtyRunOver(pixels, [&](const IRect& run) {
                IRect part;
                if (IntersectRects(part, run, pixels))
                    CFrame::FillRect(ToFrame(part), colour);
            });
    }
    MarkPixels(m_DirtyTargets, ToPixels(normalized));
}

// Works in two stages: a pass with m_Draw at 0 makes the renderable report its affected area
// without drawing, then the real drawing is limited to the dirty runs inside that area. Draw flag,
// clip rectangle and clip flag all return to the caller's values.
bool CDirtyRectFrame::DrawRenderableInDirtyRuns(CRenderableObject& renderable) {
    const std::uint8_t draw = renderable.m_Draw;
    renderable.m_Draw = 0;
    CFrame::DrawRenderable(renderable);
    renderable.m_Draw = draw;

    // The early returns below come before the clip fields are changed, so they have nothing to
    // restore.
    IRect area = GetRect();
    if (renderable.m_UseClipRect && !IntersectRects(area, area, renderable.m_ClipRect))
        return false;
    IRect bounds;
    if (!IntersectRects(bounds, renderable.m_AffectedRect, area))
        return false;

    const IRect savedClip = renderable.m_ClipRect;
    const std::uint8_t savedUseClip = renderable.m_UseClipRect;
    renderable.m_UseClipRect = 1;
    // The runs' clips go to the renderer together, which lets one that can draw once for all.
    std::array<IRect, kClipsAtOnce> clips;
    std::size_t count = 0;
    bool more = false;
    auto eachClip = [&](auto&& use) {
        // Uses the saved clip and flag, because the renderable's own fields are overwritten while
        // the runs are drawn.
        ForEachDirtyRunOver(ToPixels(bounds), [&](const IRect& run) {
            IRect clip = ToFrame(run);
            if (savedUseClip && !IntersectRects(clip, clip, savedClip))
                return;
            use(clip);
        });
    };
    eachClip([&](const IRect& clip) {
        // Every clip is erased before the first rendering, so that nothing is drawn over stale
        // pixels or wiped by a later erase.
        FinishEraseIfTouched(ToPixels(clip));
        if (count < clips.size())
            clips[count++] = clip;
        else
            more = true;
    });
    // An incomplete list is not offered to RenderInClips, as the runs left out would stay undrawn.
    // With 70 clips, 64 are stored, more is set, and the second walk renders all 70 one at a time.
    // The same walk serves a renderable that answers false.
    if (count > 0 && (more || !renderable.RenderInClips(*this, {clips.data(), count}))) {
        eachClip([&](const IRect& clip) {
            renderable.m_ClipRect = clip;
            CFrame::DrawRenderable(renderable);
        });
    }
    renderable.m_ClipRect = savedClip;
    renderable.m_UseClipRect = savedUseClip;
    return true;
}

bool CDirtyRectFrame::DrawRenderable(CRenderableObject& renderable) {
    LoseReach();
    switch (m_DrawMode) {
    case DrawMode::kMarkOnly: {
        const std::uint8_t draw = renderable.m_Draw;
        renderable.m_Draw = 0;
        CFrame::DrawRenderable(renderable);
        renderable.m_Draw = draw;
        break;
    }
    case DrawMode::kDrawAndMark:
        // The affected area is read only after drawing, so the waiting erase is finished in full
        // rather than tested for a touch.
        FinishErase();
        CFrame::DrawRenderable(renderable);
        break;
    case DrawMode::kDirtyOnly:
        DrawRenderableInDirtyRuns(renderable);
        break;
    }
    return MarkAffectedArea(renderable.m_AffectedRect);
}

// The right and bottom edges are exclusive, so with an origin of 0 an area whose right is 0 ends
// at x -1 and is rejected. Areas beyond the far edges still answer true.
bool CDirtyRectFrame::MarkAffectedArea(const IRect& affected) {
    // An area wholly left of or above the frame's first pixel counts as nothing drawn.
    if (affected.right <= GetOriginX() || affected.bottom <= GetOriginY())
        return false;
    MarkPixels(m_DirtyTargets, ToPixels(affected));
    return true;
}

void CDirtyRectFrame::Fill(ColorValue colour) {
    LoseReach();
    // Left waiting, the erase would later put background over the fill.
    FinishErase();
    CFrame::Fill(colour);
    MarkWhole(kOwnAndCurrent);
}

void CDirtyRectFrame::FillBytes(std::uint8_t value) {
    LoseReach();
    FinishErase();
    CFrame::FillBytes(value);
}

// Leaves the grids as they are; ClearRectDirty is the variant that also marks.
void CDirtyRectFrame::ClearRect(const IRect& rect) {
    LoseReach();
    FinishErase();
    CFrame::ClearRect(rect);
}

// Answers the start of the frame's pixels, not the rectangle's first pixel. The rectangle only
// says what to mark, and it is marked in advance because writes through the pointer go unnoticed
// here; writes outside it stay unmarked.
std::uint8_t* CDirtyRectFrame::GetPixelsForWrite(const IRect& rect) {
    LoseReach();
    FinishErase();
    MarkPixels(m_DirtyTargets, ToPixels(rect));
    return GetPixels();
}

void CDirtyRectFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               ColorValue colour) {
    LoseReach();
    FinishErase();
    CFrame::DrawLine(x1, y1, x2, y2, colour);
    // The end pixel belongs to the line but right and bottom are exclusive, so x from 3 to 7 marks
    // 3 to 8. The 1 is added in 64 bits to avoid overflow at INT32_MAX.
    const IRect box{std::min(x1, x2), std::min(y1, y2),
                    Saturate(static_cast<std::int64_t>(std::max(x1, x2)) + 1),
                    Saturate(static_cast<std::int64_t>(std::max(y1, y2)) + 1)};
    MarkPixels(kOwnAndCurrent, ToPixels(box));
}

void CDirtyRectFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                     float width) {
    LoseReach();
    if (m_DrawMode != DrawMode::kMarkOnly) {
        FinishErase();
        CFrame::DrawSmoothLine(x1, y1, x2, y2, colour, width);
    }
    // A pixel of margin on every side holds the anti-aliased fringe; the width does not widen it.
    const IRect box{FloorToInt(std::min(x1, x2)) - 1, FloorToInt(std::min(y1, y2)) - 1,
                    CeilToInt(std::max(x1, x2) + 1) + 1, CeilToInt(std::max(y1, y2) + 1) + 1};
    MarkPixels(m_DirtyTargets, ToPixels(box));
}

void CDirtyRectFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    LoseReach();
    FinishErase();
    CFrame::SetPixel(x, y, colour);
    const IRect pixel{x, y, Saturate(static_cast<std::int64_t>(x) + 1),
                      Saturate(static_cast<std::int64_t>(y) + 1)};
    MarkPixels(m_DirtyTargets, ToPixels(pixel));
}

void CDirtyRectFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    LoseReach();
    // An erase finished after the remap would put unmapped background back over the result.
    FinishErase();
    CFrame::ApplyRemapTable(rect, table);
    MarkPixels(kOwnAndCurrent, ToPixels(rect));
}

CDirtyRectFrame* CastToDirtyRectFrame(CFrameInterface* frame) {
    // The class check is what makes the static_cast below valid; a null frame answers null.
    if (!frame || !frame->IsKindOf(CDirtyRectFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CDirtyRectFrame*>(frame);
}

PARVEL_REGISTER(CDirtyRectFrame, 0.0f) {}
