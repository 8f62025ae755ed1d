// How the level draws the board: from a cached frame that holds the glyph in play and the next
// one, redrawn only where something changed, with the board transitions drawn into it.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "foundation/profiling/profile_zone.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "frames/proxies/proxy_frame.h"
#include "frames/rect_clipping.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/rules/game_manager.h"
#include "game/rules/parvel_game_app.h"
#include "game/rules/worms/parvel_worm.h"
#include "pixels/blit_type_list.h"
#include "pixels/row_kernels.h"
#include "player/level_in_progress.h"
#include "props/decorations/decal.h"
#include "props/particles/particle_plugin.h"
#include "props/particles/particle_system.h"
#include "props/paths/move_path.h"
#include "props/playfield_hooks.h"
#include "props/transitions/ab_transition.h"
#include "shapes/polygons/polygon2d.h"

namespace {

ProfileZone s_UpdateCachedFrameZone("ParvelLevel_UpdateCachedFrame");
ProfileZone s_DrawZone("ParvelLevel_Draw");
ProfileZone s_TransitionZone("ParvelLevelDraw_Transition");
ProfileZone s_FromCachedFrameZone("ParvelLevelDraw_FromCachedFrame");

const ColorValue kUnpaintedBoard{250, 0, 250, 255};
const ColorValue kDebugOutlineColour{255, 255, 255, 255};
constexpr std::uint32_t kOwnAndEveryBuffer = CDirtyRectFrame::kOwnAndEveryBuffer;
constexpr std::uint32_t kNoTargets = 0;
constexpr std::int32_t kInsideBoardMargin = 7;  // pixels
// The rows of the cached board below the board's window drawn in each pass, beside what shows.
constexpr std::int32_t kHiddenRowsPerPass = 64;
// How far beyond its outline an open cell's fill and outline may reach.
constexpr float kCellDrawingMargin = 8;  // pixels

using DrawMode = CDirtyRectFrame::DrawMode;

// While it lives, props and pieces that draw onto the screen draw frame draw into the frame.
class PlayfieldHooksDrawingInto : public PlayfieldHooks {
public:
    PlayfieldHooksDrawingInto(PlayfieldHooks& outer, CFrame& frame)
        : m_Outer(outer), m_Frame(frame) {}
    bool IsPlayMode() override { return m_Outer.IsPlayMode(); }
    bool IsLevelEditorOpen() override { return m_Outer.IsLevelEditorOpen(); }
    bool IsEditorOverlayHeld() override { return m_Outer.IsEditorOverlayHeld(); }
    bool WasEditorHideKeyPressed() override { return m_Outer.WasEditorHideKeyPressed(); }
    bool IsGhostPlayingInPlaceOfGameplay() override {
        return m_Outer.IsGhostPlayingInPlaceOfGameplay();
    }
    bool IsGhostRecording() override { return m_Outer.IsGhostRecording(); }
    void RecordSequenceBlit(const RecordedSequenceBlit& blit) override {
        m_Outer.RecordSequenceBlit(blit);
    }
    CFrame* GetScreenDrawFrame() override { return &m_Frame; }

private:
    PlayfieldHooks& m_Outer;
    CFrame& m_Frame;
};

class DrawingInto {
public:
    DrawingInto(CDirtyRectFrame& frame, DrawMode mode, std::uint32_t targets)
        : m_Frame(frame), m_Mode(frame.GetDrawMode()), m_Targets(frame.GetDirtyTargets()) {
        frame.SetDrawMode(mode);
        frame.SetDirtyTargets(targets);
        PlayfieldHooks& outer = GetPlayfieldHooks();
        m_Outer = SetPlayfieldHooks(std::make_unique<PlayfieldHooksDrawingInto>(outer, frame));
    }
    ~DrawingInto() {
        (void)SetPlayfieldHooks(std::move(m_Outer));
        m_Frame.SetDrawMode(m_Mode);
        m_Frame.SetDirtyTargets(m_Targets);
    }
    DrawingInto(const DrawingInto&) = delete;
    DrawingInto& operator=(const DrawingInto&) = delete;

private:
    CDirtyRectFrame& m_Frame;
    DrawMode m_Mode;
    std::uint32_t m_Targets;
    std::unique_ptr<PlayfieldHooks> m_Outer;
};

// Moves the frame's origin for a while.
class OriginAt {
public:
    OriginAt(CFrame& frame, std::int32_t x, std::int32_t y)
        : m_Frame(frame), m_X(frame.GetOriginX()), m_Y(frame.GetOriginY()) {
        frame.SetOrigin(x, y);
    }
    ~OriginAt() { m_Frame.SetOrigin(m_X, m_Y); }
    OriginAt(const OriginAt&) = delete;
    OriginAt& operator=(const OriginAt&) = delete;

private:
    CFrame& m_Frame;
    std::int32_t m_X;
    std::int32_t m_Y;
};

CDirtyRectFrame* DirtyScreen() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    return screen != nullptr && screen->IsKindOf(CDirtyRectFrame::SGetClassInfo())
               ? static_cast<CDirtyRectFrame*>(screen)
               : nullptr;
}

void MakeOpaque(CFrame& frame) {
    std::uint8_t* pixels = frame.GetPixels();
    if (pixels == nullptr || frame.GetBitsPerPixel() != 32)
        return;
    const auto rowBytes = static_cast<std::size_t>(frame.RowBytes());
    const auto width = static_cast<int>(frame.GetWidth());
    for (std::uint32_t y = 0, height = frame.GetHeight(); y < height; ++y) {
        std::uint8_t* row = pixels + y * rowBytes;
        CopyRow32Opaque(row, row, width);
    }
}

// The top rows of a 32-bit frame of the same width copied into another, each pixel's alpha set:
// what a plain copy followed by MakeOpaque gives, in one pass over the pixels. False, with
// nothing copied, where the frames are not two such frames.
bool CopyOpaque(const CFrame& from, CFrame& to) {
    const std::uint8_t* source = from.GetPixels();
    std::uint8_t* destination = to.GetPixels();
    if (source == nullptr || destination == nullptr || from.GetBitsPerPixel() != 32 ||
        to.GetBitsPerPixel() != 32 || from.IsCompressed() || to.IsCompressed() ||
        from.GetWidth() != to.GetWidth() || from.GetHeight() < to.GetHeight())
        return false;
    const auto sourceRowBytes = static_cast<std::size_t>(from.RowBytes());
    const auto rowBytes = static_cast<std::size_t>(to.RowBytes());
    const auto width = static_cast<int>(to.GetWidth());
    for (std::uint32_t y = 0, height = to.GetHeight(); y < height; ++y)
        CopyRow32Opaque(destination + y * rowBytes, source + y * sourceRowBytes, width);
    return true;
}

const CBlitType* NormalBlit() {
    static const CBlitType* normal = FindBlitType("Normal");
    return normal;
}

// The cached board that a level let go of last, kept for the next one. Entering a level makes
// its cached board in its first pass; into a new frame, that first faults in and zeroes a picture
// of the board's width and two glyphs' height. The frame is kept for the whole program and never
// destroyed, as the screens are not.
std::unique_ptr<CDirtyRectFrame>& SpareBoardFrame() {
    static auto* spare = new std::unique_ptr<CDirtyRectFrame>();
    return *spare;
}

// A frame for a cached board of the width: the spare one, made as a new one would be, when it
// has the size; its pixels are undefined until filled.
std::unique_ptr<CDirtyRectFrame> TakeBoardFrame(std::uint32_t width, std::uint32_t height) {
    std::unique_ptr<CDirtyRectFrame> frame = std::move(SpareBoardFrame());
    if (frame == nullptr || frame->GetWidth() != width || frame->GetHeight() != height ||
        frame->GetBitsPerPixel() != 32 || frame->GetPalette() != nullptr)
        frame = std::make_unique<CDirtyRectFrame>();
    frame->SetBufferCount(CDirtyRectFrame::kDefaultBufferCount);
    frame->SetDrawMode(DrawMode::kDrawAndMark);
    (void)frame->SetDirtyTargets(CDirtyRectFrame::kOwnAndCurrent);
    frame->Create(width, height, 32);
    return frame;
}

CSequence* BoardSequence(ListIndex index) {
    CSequenceLibrary& library = GetSequenceLibrary();
    return index != 0 && index < library.GetCount() ? library.GetByIndex(index) : nullptr;
}

std::int32_t GlyphTop(std::uint32_t glyph) {
    const CGlyphStatus* status = GetGlyphStatus(glyph);
    return GetLevelInProgress().verticalScroll + (status != nullptr ? status->GetPosition().y : 0);
}

CPropParvelGlyphStyleSheet* GlyphSheet(std::uint32_t glyph) {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    return level != nullptr ? level->GetGlyph(static_cast<std::int32_t>(glyph)) : nullptr;
}

// A placed piece as the board shows it: white, or in its kind's colour when lightning made it.
void DrawPlacedShape(CPropParvelShape& shape) {
    shape.DrawOnBoard();
}

// The rows the primitive's outline spans, on the board.
std::pair<float, float> OutlineRows(CParvelPrimitive& primitive) {
    const Polygon2D& outline = primitive.GetOutline();
    float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
    for (const FloatPoint& point : outline.GetPoints()) {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    const float y = primitive.GetPosition()->y;
    return {top + y, bottom + y};
}

// Whether no glyph's picture is being revealed or scrolled, which read the whole cached board.
bool AllGlyphsInPlayOrDone() {
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        const CGlyphStatus* status = GetGlyphStatus(g);
        if (status != nullptr && !status->IsBeingPlayed() &&
            status->GetState() != GlyphState::kComplete)
            return false;
    }
    return true;
}

// The cached board holds the glyph in play and the one below it, which only the scroll after a
// completed glyph brings into the board's window. The dirty rows below the window's bottom edge
// (shown), but for the first band of them (bandRows, none in the pass that enters the level),
// move from now to later: they are drawn a band a pass after the rows the player sees, so that
// entering a level draws only what shows of its first glyph, and a completed glyph redraws
// whatever still waits before its picture is taken. False when none wait.
bool PutOffHiddenRows(std::int32_t shown, std::int32_t bandRows, RectArray& now, RectArray& later) {
    std::int32_t hiddenTop = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t i = 0; i < now.GetCount(); ++i)
        if (now[i].bottom > shown)
            hiddenTop = std::min(hiddenTop, std::max(now[i].top, shown));
    if (hiddenTop == std::numeric_limits<std::int32_t>::max())
        return false;
    const std::int32_t limit = hiddenTop + bandRows;
    RectArray drawn;
    for (std::uint32_t i = 0; i < now.GetCount(); ++i) {
        IRect above = now[i], below = now[i];
        above.bottom = std::min(above.bottom, limit);
        below.top = std::max(below.top, limit);
        if (!above.IsEmpty())
            drawn.Add(above);
        if (!below.IsEmpty())
            later.Add(below);
    }
    if (later.GetCount() == 0)
        return false;
    now.Clear();
    for (std::uint32_t i = 0; i < drawn.GetCount(); ++i)
        now.Add(drawn[i]);
    return true;
}

}  // namespace

// --- Geometry ------------------------------------------------------------------------------------

IntPoint CPropParvelLevel::GetBoardSize() const {
    const CSequence* sequence = BoardSequence(m_BoardSequence);
    const CFrame* first =
        sequence != nullptr && sequence->GetFrameCount() > 0 ? sequence->GetFrame(0) : nullptr;
    if (first == nullptr)
        return {};
    return {static_cast<std::int32_t>(first->GetWidth()),
            static_cast<std::int32_t>(first->GetHeight() * sequence->GetFrameCount())};
}

IRect CPropParvelLevel::GetBoardRect() const {
    FPoint at;
    GetCurrentPosition(at);
    const IntPoint size = GetBoardSize();
    const auto x = static_cast<std::int32_t>(at.x);
    const auto y = static_cast<std::int32_t>(at.y);
    return {x, y, x + size.x, y + size.y};
}

bool CPropParvelLevel::IsPointInBoardRect(const IntPoint& point) const {
    const IRect rect = GetBoardRect();
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y &&
           point.y < rect.bottom;
}

bool CPropParvelLevel::IsPrimitiveInsideBoard(const CParvelPrimitive& primitive) const {
    const IRect rect = GetBoardRect();
    const auto x = static_cast<std::int32_t>(primitive.GetPosition()->x);
    const auto y = static_cast<std::int32_t>(primitive.GetPosition()->y);
    return rect.left + kInsideBoardMargin <= x && x < rect.right - kInsideBoardMargin &&
           rect.top + kInsideBoardMargin <= y && y < rect.bottom - kInsideBoardMargin;
}

// --- Frames --------------------------------------------------------------------------------------

void CPropParvelLevel::DrawBoardSequence(CFrameInterface& frame) const {
    const CSequence* sequence = BoardSequence(m_BoardSequence);
    const CBlitType* normal = NormalBlit();
    if (sequence == nullptr || normal == nullptr || sequence->GetFrameCount() == 0)
        return;
    const std::uint32_t count = sequence->GetFrameCount();
    std::uint32_t y = 0;
    for (std::uint32_t i = 0; y < static_cast<std::uint32_t>(kGlyphSpacing); ++i) {
        const CFrame* tile = sequence->GetFrame(i % count);
        const std::uint32_t height = tile != nullptr ? tile->GetHeight() : 0;
        // A cycle of frames without height would never cover the glyph.
        if (i % count == 0 && i > 0 && y == 0)
            return;
        if (tile != nullptr)
            frame.BlitAt(*tile, 0, static_cast<std::int32_t>(y), *normal);
        y += height;
    }
}

void CPropParvelLevel::DrawGlyphBackground(std::uint32_t glyph) {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const IRect board = GetBoardRect();
    const std::int32_t top = GlyphTop(glyph);
    COffsetClippedProxyFrame proxy(screen);
    proxy.SetOffset(-board.left, -top);
    proxy.SetClipRect(
        {0, board.top - top, board.right - board.left, 2 * board.bottom - board.top - top});
    DrawBoardSequence(proxy);
}

bool CPropParvelLevel::ReadAheadShare() const {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (m_BoardSequence == 0 || m_BoardSequence >= library.GetCount())
        return false;
    if (!library.IsReadWhole(m_BoardSequence)) {
        (void)library.ReadWholeInPieces(m_BoardSequence);
        return true;
    }
    // The cached board a level in play makes in its first pass: made ahead as the spare one,
    // its pixels in memory, when none of the size is kept.
    const auto width = static_cast<std::uint32_t>(GetBoardSize().x);
    const std::unique_ptr<CDirtyRectFrame>& spare = SpareBoardFrame();
    if (!m_IsPlayMode || width == 0 ||
        (spare != nullptr && spare->GetWidth() == width &&
         spare->GetHeight() == static_cast<std::uint32_t>(kCachedFrameHeight)))
        return false;
    SpareBoardFrame() = TakeBoardFrame(width, static_cast<std::uint32_t>(kCachedFrameHeight));
    return true;
}

IRect CPropParvelLevel::GetCachedBoardArea() const {
    IRect area;
    if (!m_IsPlayMode || m_CachedFrame == nullptr ||
        !IntersectRects(area, GetBoardRect(), m_CachedFrame->GetRect()))
        return {};
    return area;
}

CDirtyRectFrame* CPropParvelLevel::GetCachedBoardFrame() {
    if (m_CachedFrame == nullptr) {
        m_CachedFrame = TakeBoardFrame(static_cast<std::uint32_t>(GetBoardSize().x),
                                       static_cast<std::uint32_t>(kCachedFrameHeight));
        m_CachedFrameUndrawn = true;
        m_CachedFrame->Fill(kUnpaintedBoard);
        m_CachedFrame->MarkDirty(kOwnAndEveryBuffer, nullptr);
        m_CachedFrame->SetOrigin(GetPositionInt()->x, GetPositionInt()->y + m_CachedFrameOffset);
    }
    return m_CachedFrame.get();
}

void CPropParvelLevel::LetGoOfCachedFrame() {
    if (m_CachedFrame != nullptr)
        SpareBoardFrame() = std::move(m_CachedFrame);
}

CDirtyRectFrame* CPropParvelLevel::GetSecondBoardFrame() {
    if (m_SecondFrame == nullptr) {
        m_SecondFrame = std::make_unique<CDirtyRectFrame>();
        m_SecondFrame->Create(static_cast<std::uint32_t>(GetBoardSize().x), kGlyphSpacing, 32);
        m_SecondFrame->Fill(kUnpaintedBoard);
        m_SecondFrame->MarkDirty(kOwnAndEveryBuffer, nullptr);
    }
    return m_SecondFrame.get();
}

bool CPropParvelLevel::HasSnapshotFrame() const {
    return m_SnapshotFrame != nullptr && m_SnapshotFrame->GetClass() == CFrame::SGetClassInfo() &&
           m_SnapshotFrame->GetWidth() == static_cast<std::uint32_t>(GetBoardSize().x) &&
           m_SnapshotFrame->GetHeight() == static_cast<std::uint32_t>(kGlyphSpacing) &&
           m_SnapshotFrame->GetBitsPerPixel() == 32;
}

CFrame& CPropParvelLevel::SnapshotFrame() {
    // Every snapshot covers the whole picture, so one of the same size is drawn over rather than
    // made again: a board-sized frame costs a moment to allocate and clear.
    if (!HasSnapshotFrame()) {
        m_SnapshotFrame = std::make_unique<CFrame>();
        m_SnapshotFrame->Create(static_cast<std::uint32_t>(GetBoardSize().x), kGlyphSpacing, 32);
    }
    return *m_SnapshotFrame;
}

bool CPropParvelLevel::MakeCompletionFramesAhead(std::uint32_t glyph) {
    if (m_SecondFrame == nullptr) {
        (void)GetSecondBoardFrame();
        return true;
    }
    if (!HasSnapshotFrame()) {
        (void)SnapshotFrame();
        return true;
    }
    // The reveal runs from the snapshot to the second frame, whose size it works at.
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    CABTransition* reveal = sheet != nullptr ? sheet->GetRevealTransition() : nullptr;
    return reveal != nullptr &&
           reveal->MakeWorkingMemoryAhead(m_SecondFrame->GetWidth(), m_SecondFrame->GetHeight());
}

CFrame* CPropParvelLevel::MakeSnapshot(bool opaque) {
    CFrame& snapshot = SnapshotFrame();
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    if (opaque && CopyOpaque(cached, snapshot))
        return &snapshot;
    if (const CBlitType* normal = NormalBlit()) {
        OriginAt origin(cached, 0, 0);
        m_SnapshotFrame->BlitAt(cached, 0, 0, *normal);
    }
    if (opaque)
        MakeOpaque(*m_SnapshotFrame);
    return m_SnapshotFrame.get();
}

void CPropParvelLevel::MarkShapeDirty(const CPropParvelShape& shape) {
    CDirtyRectFrame* cached = GetCachedBoardFrame();
    DrawingInto into(*cached, DrawMode::kMarkOnly, kOwnAndEveryBuffer);
    DrawPlacedShape(const_cast<CPropParvelShape&>(shape));
}

void CPropParvelLevel::MarkPrimitiveDirty(CParvelPrimitive& primitive) {
    CDirtyRectFrame* cached = GetCachedBoardFrame();
    DrawingInto into(*cached, DrawMode::kMarkOnly, kOwnAndEveryBuffer);
    primitive.Draw();
}

void CPropParvelLevel::RedrawCachedFrame() {
    RedrawCachedFrameRows(std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max());
}

void CPropParvelLevel::RedrawCachedFrameRows(std::int32_t dirtyTop, std::int32_t dirtyBottom) {
    if (GetCurrentLevelStyleSheet() == nullptr)
        return;
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    m_CachedFrameUndrawn = false;
    DrawingInto into(cached, DrawMode::kDirtyOnly, kNoTargets);
    const std::int32_t frameTop = cached.GetOriginY();
    const std::uint32_t glyphs = GetLevelInProgressGlyphCount();
    auto shown = [&](std::uint32_t g) {
        return GetGlyphStatus(g)->IsBeingPlayed() && GlyphTop(g) - frameTop < kCachedFrameHeight;
    };
    // An open cell wholly outside the dirty rows draws nothing there, and is passed over.
    auto touchesDirtyRows = [&](float top, float bottom) {
        return top < static_cast<float>(dirtyBottom) && bottom > static_cast<float>(dirtyTop);
    };
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        if (!shown(g))
            continue;
        DrawGlyphBackground(g);
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(g)) {
            // The props stand relative to the glyph's top left corner, as in the editor.
            OriginAt origin(cached, 0, frameTop - GlyphTop(g));
            for (std::uint32_t i = 0;
                 i < sheet->GetPropCount(CPropParvelGlyphStyleSheet::kGameBoardProps); ++i)
                if (CProp* prop = sheet->GetProp(CPropParvelGlyphStyleSheet::kGameBoardProps, i))
                    prop->Draw();
        }
    }
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        if (!shown(g))
            continue;
        for (const auto& primitive : GetOpenRecord(g)->Primitives()) {
            // An open cell draws its fill and its outline, within a pixel or two of the outline.
            if (primitive->GetPrimitiveType() == PrimitiveKind::kBoardOpen) {
                const auto [top, bottom] = OutlineRows(*primitive);
                if (!touchesDirtyRows(top - kCellDrawingMargin, bottom + kCellDrawingMargin))
                    continue;
            }
            primitive->Draw();
        }
        for (const auto& shape : GetPlacedRecord(g)->Shapes())
            DrawPlacedShape(*shape);
    }
}

void CPropParvelLevel::ResetCachedFrame() {
    m_CachedFrameOffset = 0;
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    cached.MarkDirty(CDirtyRectFrame::kOwnGrid, nullptr);
    cached.SetOrigin(GetPositionInt()->x, GetPositionInt()->y);
}

void CPropParvelLevel::CopySecondFrameIntoCachedFrame() {
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    CDirtyRectFrame& second = *GetSecondBoardFrame();
    const CBlitType* normal = NormalBlit();
    if (normal == nullptr)
        return;
    const DrawMode mode = cached.GetDrawMode();
    const std::uint32_t targets = cached.SetDirtyTargets(CDirtyRectFrame::kOwnGrid);
    cached.SetDrawMode(DrawMode::kDrawAndMark);
    second.SetOrigin(0, 0);
    cached.BlitAt(second, GetPositionInt()->x, GetPositionInt()->y, *normal);
    cached.SetDrawMode(mode);
    cached.SetDirtyTargets(targets);
}

void CPropParvelLevel::PrepareNextGlyphFrame() {
    m_RevealedPictureAhead = {};
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    CDirtyRectFrame& second = *GetSecondBoardFrame();
    const CBlitType* normal = NormalBlit();
    if (normal == nullptr)
        return;
    {
        OriginAt origin(cached, 0, 0);
        const DrawMode mode = second.GetDrawMode();
        const std::uint32_t targets = second.SetDirtyTargets(CDirtyRectFrame::kOwnGrid);
        second.SetDrawMode(DrawMode::kDrawAndMark);
        second.SetOrigin(0, 0);
        second.BlitAt(cached, 0, -kGlyphSpacing, *normal);
        second.SetDrawMode(mode);
        second.SetDirtyTargets(targets);
    }
    MakeOpaque(second);
}

void CPropParvelLevel::PrepareRevealedPicture(std::uint32_t glyph) {
    m_RevealedPictureAhead = {};
    CDirtyRectFrame& second = *GetSecondBoardFrame();
    {
        DrawingInto into(second, DrawMode::kDrawAndMark, kNoTargets);
        second.SetOrigin(GetPositionInt()->x, GetPositionInt()->y + m_CachedFrameOffset);
        DrawGlyphBackground(glyph);
        second.SetOrigin(0, 0);
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph))
            for (std::uint32_t i = 0;
                 i < sheet->GetPropCount(CPropParvelGlyphStyleSheet::kRevealedProps); ++i)
                if (CProp* prop = sheet->GetProp(CPropParvelGlyphStyleSheet::kRevealedProps, i))
                    prop->Draw();
    }
    MakeOpaque(second);
}

CPropParvelLevel::RevealedPictureAhead CPropParvelLevel::RevealedPictureFor(
    std::uint32_t glyph) const {
    return {glyph, GetLevelInProgress().verticalScroll, m_CachedFrameOffset, *GetPositionInt()};
}

bool CPropParvelLevel::SecondFrameServesATransition() const {
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        switch (GetGlyphStatus(g)->GetState()) {
        case GlyphState::kTransition:
        case GlyphState::kRevealWords:
        case GlyphState::kStartScroll:
        case GlyphState::kForceScroll:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool CPropParvelLevel::PrepareRevealedPictureAhead(std::uint32_t glyph) {
    // A recording ghost records the revealed props' blits in the pass that draws them.
    if (SecondFrameServesATransition() || GetPlayfieldHooks().IsGhostRecording())
        return false;
    PrepareRevealedPicture(glyph);
    m_RevealedPictureAhead = RevealedPictureFor(glyph);
    return true;
}

bool CPropParvelLevel::TakeRevealedPictureAhead(std::uint32_t glyph) {
    const bool held = m_SecondFrame != nullptr &&
                      m_RevealedPictureAhead == RevealedPictureFor(glyph) &&
                      !GetPlayfieldHooks().IsGhostRecording();
    m_RevealedPictureAhead = {};
    return held;
}

// --- Drawing -------------------------------------------------------------------------------------

void CPropParvelLevel::UpdateCachedFrame(float /*dt*/) {
    CDirtyRectFrame* screen = DirtyScreen();
    if (!m_IsPlayMode) {
        if (CParvelGameManager::Get().IsGlobalPlayFlagOn() && screen != nullptr) {
            const IRect board = GetBoardRect();
            screen->MarkDirty(kOwnAndEveryBuffer, &board);
        }
        return;
    }
    // The frame is made here at the latest, so that the first frame of an attempt shows the
    // board and not the unpainted frame.
    if (!GetCachedBoardFrame()->HasDirty(CDirtyRectFrame::kOwnGrid))
        return;
    ProfileZoneScope zone(s_UpdateCachedFrameZone);
    static RectArray dirty, later;
    dirty.Clear();
    later.Clear();
    m_CachedFrame->GetDirtyRects(dirty, CDirtyRectFrame::kOwnGrid);
    // The pass that makes the frame draws the level's first screen whole beside it, so it leaves
    // every hidden row to the passes after it.
    const std::int32_t bandRows = m_CachedFrameUndrawn ? 0 : kHiddenRowsPerPass;
    m_CachedFrameUndrawn = false;
    if (AllGlyphsInPlayOrDone() &&
        PutOffHiddenRows(GetBoardRect().bottom, bandRows, dirty, later)) {
        m_CachedFrame->ClearOwnDirty();
        for (std::uint32_t i = 0; i < dirty.GetCount(); ++i)
            m_CachedFrame->MarkDirty(CDirtyRectFrame::kOwnGrid, dirty[i]);
    }
    std::int32_t dirtyTop = std::numeric_limits<std::int32_t>::max();
    std::int32_t dirtyBottom = std::numeric_limits<std::int32_t>::min();
    for (std::uint32_t i = 0; i < dirty.GetCount(); ++i) {
        dirtyTop = std::min(dirtyTop, dirty[i].top);
        dirtyBottom = std::max(dirtyBottom, dirty[i].bottom);
    }
    RedrawCachedFrameRows(dirtyTop, dirtyBottom);
    if (screen != nullptr)
        for (std::uint32_t i = 0; i < dirty.GetCount(); ++i)
            screen->MarkDirty(kOwnAndEveryBuffer, &dirty[i]);
    m_CachedFrame->ClearOwnDirty();
    for (std::uint32_t i = 0; i < later.GetCount(); ++i)
        m_CachedFrame->MarkDirty(CDirtyRectFrame::kOwnGrid, later[i]);
}

void CPropParvelLevel::Draw() {
    if (!m_IsPlayMode) {
        if (m_PreviewRunning)
            DrawEditorPreview();
        else
            DrawEditorView();
        return;
    }
    ProfileZoneScope zone(s_DrawZone);
    DrawPlay();
    const CParvelGameApp* app = GetParvelGameApp();
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (app != nullptr && app->IsDebugDrawOn() && screen != nullptr)
        screen->DrawRectOutline(GetBoardRect(), kDebugOutlineColour);
}

void CPropParvelLevel::DrawGlyphParticleMarkers(std::uint32_t glyph) {
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    if (sheet == nullptr)
        return;
    for (std::uint32_t i = 0; i < sheet->GetParticleMarkerCount(); ++i)
        if (CParticleSystem* particles = GetPropParticleSystem(sheet->GetParticleMarker(i)))
            particles->Draw();
}

void CPropParvelLevel::MarkBoardOnScreen() {
    CDirtyRectFrame* screen = DirtyScreen();
    if (screen == nullptr || !CParvelGameManager::Get().IsGlobalPlayFlagOn())
        return;
    const IRect board = GetBoardRect();
    screen->MarkDirty(kOwnAndEveryBuffer, &board);
}

CABTransition* CPropParvelLevel::GetRunningTransition(std::uint32_t glyph) const {
    const GlyphState state = GetGlyphStatus(glyph)->GetState();
    if (state != GlyphState::kTransition && state != GlyphState::kForceScroll)
        return nullptr;
    CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph);
    if (sheet == nullptr)
        return nullptr;
    return state == GlyphState::kTransition ? sheet->GetRevealTransition()
                                            : sheet->GetNextGlyphTransition();
}

void CPropParvelLevel::DrawTransitions(CDirtyRectFrame* screen) {
    const IRect board = GetBoardRect();
    for (std::uint32_t g = 0; g < GetLevelInProgressGlyphCount(); ++g) {
        CABTransition* transition = GetRunningTransition(g);
        if (transition == nullptr)
            continue;
        ProfileZoneScope transitionZone(s_TransitionZone);
        CDirtyRectFrame& cached = *GetCachedBoardFrame();
        // The cached board is never copied to a display, so its current buffer's grid is free
        // to gather what the transition draws.
        const bool marks = screen != nullptr && transition->MarksWhatItChanges();
        if (marks)
            cached.ClearBufferGrids();
        {
            OriginAt origin(cached, 0, 0);
            const DrawMode mode = cached.GetDrawMode();
            const std::uint32_t targets =
                cached.SetDirtyTargets(marks ? CDirtyRectFrame::kCurrentBuffer : kNoTargets);
            cached.SetDrawMode(DrawMode::kDrawAndMark);
            transition->Draw(cached);
            cached.SetDrawMode(mode);
            cached.SetDirtyTargets(targets);
        }
        if (!marks)
            continue;
        // In the cached board's own place, which is the screen's.
        static RectArray changed;
        changed.Clear();
        cached.GetDirtyRects(changed, CDirtyRectFrame::kCurrentBuffer);
        cached.ClearBufferGrids();
        for (std::uint32_t i = 0; i < changed.GetCount(); ++i) {
            IRect onBoard;
            if (IntersectRects(onBoard, changed[i], board))
                screen->MarkDirty(kOwnAndEveryBuffer, &onBoard);
        }
    }
}

void CPropParvelLevel::DrawTransitionsBeforeScreen() {
    m_TransitionsDrawnAhead = false;
    // Under a screen that hides the level, the level is neither updated nor drawn, and its
    // transitions wait.
    const bool shown = std::exchange(m_UpdatedSinceDraw, false);
    CDirtyRectFrame* screen = DirtyScreen();
    // Only the screen of play, which redraws only what is marked, needs the marks before its
    // erase; with the level editor open it draws everything.
    if (!shown || !m_IsPlayMode || screen == nullptr ||
        screen->GetDrawMode() == DrawMode::kMarkOnly ||
        !CParvelGameManager::Get().IsGlobalPlayFlagOn() || GetPlayfieldHooks().IsLevelEditorOpen())
        return;
    DrawTransitions(screen);
    m_TransitionsDrawnAhead = true;
}

void CPropParvelLevel::DrawPlay() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    CDirtyRectFrame* dirtyScreen = DirtyScreen();
    const bool realDraw =
        dirtyScreen == nullptr || dirtyScreen->GetDrawMode() != DrawMode::kMarkOnly;
    const std::uint32_t glyphs = GetLevelInProgressGlyphCount();
    if (realDraw) {
        // Drawn now, what a transition changed is marked after the screen's erase, which serves
        // a screen that draws everything; the screen that redraws only what is marked has them
        // drawn before its erase.
        if (m_TransitionsDrawnAhead)
            m_TransitionsDrawnAhead = false;
        else
            DrawTransitions(CParvelGameManager::Get().IsGlobalPlayFlagOn() ? dirtyScreen : nullptr);
    }
    const IRect board = GetBoardRect();
    {
        ProfileZoneScope blitZone(s_FromCachedFrameZone);
        if (const CBlitType* normal = NormalBlit())
            screen->BlitAtClipped(*GetCachedBoardFrame(), 0, 0, board, *normal);
    }
    // The marks and flashes of the pieces change every frame, so they stay out of the cached
    // board.
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        const GlyphState state = GetGlyphStatus(g)->GetState();
        if (GetGlyphStatus(g)->IsBeingPlayed())
            for (const auto& shape : GetPlacedRecord(g)->Shapes())
                shape->DrawOverlays();
        else if (state == GlyphState::kRevealWords || state == GlyphState::kStartScroll ||
                 state == GlyphState::kForceScroll)
            DrawGlyphParticleMarkers(g);
    }
    CLevelInProgress& live = GetLevelInProgress();
    for (std::uint32_t i = 0; i < live.worms.Count(); ++i)
        if (!live.worms[i]->IsMarkedForDeletion())
            live.worms[i]->Draw();
    for (const auto& powerUp : live.boardPowerUps)
        if (!powerUp->IsMarkedForDeletion())
            powerUp->Draw();
}

void CPropParvelLevel::DrawEditorView() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (screen == nullptr || level == nullptr)
        return;
    m_CachedFrameOffset = 0;
    CPropParvelGlyphStyleSheet* sheet =
        level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph);
    if (sheet == nullptr)
        return;
    CParvelGameManager& manager = CParvelGameManager::Get();
    const std::uint32_t propLayer = manager.GetPropLayer();
    const IntPoint origin = *GetPositionInt();
    const std::uint32_t list = propLayer == 0 ? CPropParvelGlyphStyleSheet::kRevealedProps
                                              : CPropParvelGlyphStyleSheet::kGameBoardProps;
    // The layer that shows the primitives alone draws no props.
    if (propLayer <= 1) {
        for (std::uint32_t i = 0; i < sheet->GetPropCount(list); ++i) {
            CProp* prop = sheet->GetProp(list, i);
            if (prop == nullptr || (!manager.ShowsDecals() && dynamic_cast<CPropDecal*>(prop)))
                continue;
            FPoint kept;
            prop->GetCurrentPosition(kept);
            const IntPoint own = *prop->GetPositionInt();
            prop->SetCurrentPosition(
                {static_cast<float>(origin.x + own.x), static_cast<float>(origin.y + own.y)});
            prop->Draw();
            prop->SetCurrentPosition(kept);
        }
    }
    const std::uint32_t glyph = static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph());
    if (propLayer == 0 && manager.ShowsParticles())
        DrawGlyphParticleMarkers(glyph);
    if (propLayer != 0 && manager.ShowsShapes())
        if (CGameBoardOpenPrimitives* open = GetOpenRecord(glyph))
            for (const auto& primitive : open->Primitives())
                primitive->Draw();
}

// --- The transition preview of the glyph editor -------------------------------------------------

void CPropParvelLevel::DrawGlyphAsPlayed(CDirtyRectFrame& frame, std::uint32_t glyph) {
    const IntPoint at = *GetPositionInt();
    {
        DrawingInto into(frame, DrawMode::kDrawAndMark, kNoTargets);
        frame.SetOrigin(at.x, at.y);
        DrawGlyphBackground(glyph);
        frame.SetOrigin(0, 0);
        if (CPropParvelGlyphStyleSheet* sheet = GlyphSheet(glyph))
            for (std::uint32_t i = 0;
                 i < sheet->GetPropCount(CPropParvelGlyphStyleSheet::kGameBoardProps); ++i)
                if (CProp* prop = sheet->GetProp(CPropParvelGlyphStyleSheet::kGameBoardProps, i))
                    prop->Draw();
        // The board primitives stand at the prop while a glyph is edited.
        frame.SetOrigin(at.x, at.y);
        if (CGameBoardOpenPrimitives* open = GetOpenRecord(glyph))
            for (const auto& primitive : open->Primitives())
                primitive->Draw();
        frame.SetOrigin(0, 0);
    }
    MakeOpaque(frame);
}

void CPropParvelLevel::StartEditorTransitionPreview(bool nextGlyph) {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    if (m_IsPlayMode || level == nullptr)
        return;
    CPropParvelGlyphStyleSheet* sheet =
        level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph);
    if (sheet == nullptr)
        return;
    const auto glyph = static_cast<std::uint32_t>(level->GetRecentlyEditedGlyph());
    if (nextGlyph && glyph + 1 >= level->GetGlyphCount())
        return;
    auto snapshot = std::make_unique<CDirtyRectFrame>();
    snapshot->Create(static_cast<std::uint32_t>(GetBoardSize().x), kGlyphSpacing, 32);
    CDirtyRectFrame& picture = *snapshot;
    const CFrame* from = nullptr;
    const CFrame* to = nullptr;
    CABTransition* transition = nullptr;
    m_CachedFrameOffset = 0;
    if (nextGlyph) {
        PrepareRevealedPicture(glyph);
        DrawGlyphAsPlayed(picture, glyph + 1);
        from = GetSecondBoardFrame();
        to = &picture;
        transition = sheet->GetNextGlyphTransition();
    } else {
        DrawGlyphAsPlayed(picture, glyph);
        PrepareRevealedPicture(glyph);
        from = &picture;
        to = GetSecondBoardFrame();
        transition = sheet->GetRevealTransition();
    }
    m_SnapshotFrame = std::move(snapshot);
    if (transition == nullptr)
        return;
    transition->Start(from, to);
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    if (const CBlitType* normal = NormalBlit()) {
        OriginAt origin(cached, 0, 0);
        cached.BlitAt(*from, 0, 0, *normal);
    }
    m_PreviewRunning = true;
    m_PreviewIsNextGlyph = nextGlyph;
    m_PreviewFinished = false;
}

CABTransition* CPropParvelLevel::GetPreviewTransition() const {
    CPropParvelLevelStyleSheet* level = GetCurrentLevelStyleSheet();
    CPropParvelGlyphStyleSheet* sheet =
        level != nullptr ? level->GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph)
                         : nullptr;
    if (sheet == nullptr)
        return nullptr;
    return m_PreviewIsNextGlyph ? sheet->GetNextGlyphTransition() : sheet->GetRevealTransition();
}

void CPropParvelLevel::UpdateEditorPreview(float dt) {
    if (!m_PreviewRunning || m_PreviewFinished)
        return;
    CABTransition* transition = GetPreviewTransition();
    if (transition == nullptr || transition->IsDone()) {
        m_PreviewFinished = true;
        if (!m_PreviewIsNextGlyph)
            CopySecondFrameIntoCachedFrame();
        return;
    }
    transition->Update(dt);
}

void CPropParvelLevel::DrawEditorPreview() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    CDirtyRectFrame& cached = *GetCachedBoardFrame();
    const IRect board = GetBoardRect();
    if (!m_PreviewFinished) {
        if (CABTransition* transition = GetPreviewTransition()) {
            OriginAt origin(cached, 0, 0);
            const DrawMode mode = cached.GetDrawMode();
            const std::uint32_t targets = cached.SetDirtyTargets(kNoTargets);
            cached.SetDrawMode(DrawMode::kDrawAndMark);
            transition->Draw(cached);
            cached.SetDrawMode(mode);
            cached.SetDirtyTargets(targets);
        }
        if (CParvelGameManager::Get().IsGlobalPlayFlagOn())
            if (CDirtyRectFrame* dirtyScreen = DirtyScreen())
                dirtyScreen->MarkDirty(kOwnAndEveryBuffer, &board);
    }
    ProfileZoneScope blitZone(s_FromCachedFrameZone);
    if (const CBlitType* normal = NormalBlit())
        screen->BlitAtClipped(cached, 0, 0, board, *normal);
}

void CPropParvelLevel::DrawOverlay() {
    if (!m_IsPlayMode)
        return;
    for (const auto& powerUp : GetLevelInProgress().boardPowerUps)
        if (!powerUp->IsMarkedForDeletion())
            powerUp->DrawOverlay();
}

void CPropParvelLevel::DrawEditor() {
    if (m_IsPlayMode)
        DrawPlay();
    else
        DrawEditorView();
    CProp::DrawEditor();
}
