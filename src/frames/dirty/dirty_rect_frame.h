// CDirtyRectFrame: an in-memory frame that remembers where it was drawn into. Every drawing
// operation marks what it touches in tile grids: the frame's own grid (what to erase or redraw)
// and one grid per display buffer (what that buffer has not yet shown). From them the frame erases
// what was drawn, copies only what changed to the display, and tells callers which rectangles
// changed. The screen's draw frame is one (sized to the screen, owned by the shell); so are the
// board's cached pictures.
//
// Coordinates: the grids work in pixels, (0, 0) being the frame's first pixel. Every operation
// takes frame coordinates (pixels plus the origin) and converts exactly once on its way to the
// grids; the blit path, which reaches BlitUnclipped already in pixels, converts nothing more.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/pooled_array.h"
#include "frames/dirty/dirty_tile_grid.h"
#include "frames/frame.h"

// Rectangles handed out by GetDirtyRects; the caller owns the array.
using RectArray = PooledArray<IRect>;

// What the copy to the display asks of the screen, which lives in a higher layer: whether a
// destination is the screen, and the brightness the screen shows with. The shell installs the
// real answers; until then no frame is the screen.
class ScreenBrightnessHooks {
public:
    virtual ~ScreenBrightnessHooks() = default;
    virtual bool IsScreen(const CFrameInterface& frame) const;
    virtual float GetEffectiveBrightness() const;
};
// Null restores the default. The hooks are borrowed and must outlive their use.
void SetScreenBrightnessHooks(ScreenBrightnessHooks* hooks);
ScreenBrightnessHooks& GetScreenBrightnessHooks();

class CDirtyRectFrame : public CFrame {
    PARVEL_CLASS(CDirtyRectFrame, CFrame);

public:
    // What the drawing operations that honour the mode do.
    enum class DrawMode : std::uint32_t {
        kMarkOnly = 0,     // draw nothing, only mark
        kDrawAndMark = 1,  // draw and mark
        kDirtyOnly = 2,    // draw only inside dirty runs of the own grid, then mark
    };
    // Which grids drawing marks, and which grids MarkDirty, HasDirty and GetDirtyRects select.
    enum DirtyTarget : std::uint32_t {
        kOwnGrid = 1,
        kCurrentBuffer = 2,
        kEveryBuffer = 4,
    };
    static constexpr std::uint32_t kOwnAndCurrent = kOwnGrid | kCurrentBuffer;
    static constexpr std::uint32_t kOwnAndEveryBuffer = kOwnGrid | kEveryBuffer;
    // Triple buffering: a flip chain of two back buffers and the front buffer.
    static constexpr std::uint32_t kDefaultBufferCount = 3;

    CDirtyRectFrame();
    ~CDirtyRectFrame() override;

    // CFrame::Create, then every grid sized to the frame; the own grid and the current buffer's
    // grid wholly dirty.
    void Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);

    // --- Display buffers --------------------------------------------------------------------
    // n fresh, clean buffer grids (at least one); the current buffer becomes 0.
    void SetBufferCount(std::uint32_t count);
    std::uint32_t GetBufferCount() const { return m_BufferCount; }
    std::uint32_t GetCurrentBuffer() const { return m_CurrentBuffer; }
    // The next buffer, back to 0 after the last; call it after the screen was presented.
    void NextBuffer();
    // The current buffer's buffer grid and copied grid become clean.
    void ClearBufferGrids();

    // --- Modes ------------------------------------------------------------------------------
    // Users save both, set what they need around a piece of drawing and restore them.
    void SetDrawMode(DrawMode mode) { m_DrawMode = mode; }
    DrawMode GetDrawMode() const { return m_DrawMode; }
    // Answers the mask it replaces.
    std::uint32_t SetDirtyTargets(std::uint32_t mask);
    std::uint32_t GetDirtyTargets() const { return m_DirtyTargets; }

    // --- Dirty state ------------------------------------------------------------------------
    // Marks the rectangle (frame coordinates) in the grids the mask selects; null marks them
    // wholly. An empty rectangle marks nothing.
    void MarkDirty(std::uint32_t mask, const IRect* rect);
    void MarkDirty(std::uint32_t mask, const IRect& rect) { MarkDirty(mask, &rect); }
    void MarkDirtyEverywhere(const IRect* rect) { MarkDirty(kOwnAndEveryBuffer, rect); }
    bool HasDirty(std::uint32_t mask) const;
    // Appends the dirty runs of the selected grids in frame coordinates, once per grid, in the
    // order own grid, current buffer grid, every buffer grid. The array is not emptied first.
    void GetDirtyRects(RectArray& out, std::uint32_t mask) const;
    void ClearOwnDirty() {
        FinishErase();
        m_OwnGrid.ClearAll();
    }

    // --- Erasing ----------------------------------------------------------------------------
    // The frame erasing restores from (not owned; null erases to the background colour). Setting
    // it marks the own grid and the current buffer's grid wholly dirty.
    void SetBackgroundFrame(const CFrameInterface* frame);
    const CFrameInterface* GetBackgroundFrame() const { return m_BackgroundFrame; }
    void SetBackgroundColour(int red, int green, int blue, int alpha);
    const ColorValue& GetBackgroundColour() const { return m_BackgroundColour; }
    // While set, GetRect answers the rectangle (read at each call; the caller keeps it alive),
    // cut to the frame, and drawing stays inside it.
    void SetBoundsOverride(const IRect* bounds) { m_BoundsOverride = bounds; }

    // Restores every dirty run of the own grid inside the bounds: from the background frame's
    // pixels at the same positions, else with the background colour when it is not clear, else
    // to 0. The own grid keeps its state.
    void EraseDirty();
    // EraseDirty, then the own grid becomes clean.
    void EraseDirtyAndClear();
    // Erases from that frame instead of the background for the call, cleans the own grid, then
    // sets draw mode 0 and dirty targets own grid.
    void EraseFrom(const CFrameInterface& frame);
    // Draw mode 1, dirty targets own grid and current buffer, then EraseDirty.
    void ResetModesAndErase();
    // EraseDirty, but inside the area (frame coordinates) the dirty runs are left as they are
    // until something draws over them: a plain 32-bit copy that replaces every pixel of the
    // whole area (a cached picture drawn over it) makes their erasing needless; any other drawing
    // that may touch them, and FinishErase, erases them first. The picture is the same either way.
    void EraseDirtyUnder(const IRect& area);
    // Erases what EraseDirtyUnder left waiting, if anything.
    void FinishErase();

    // Copies to the destination what the current display buffer still lacks (its buffer grid
    // together with what it received at its last copy), then records that as copied and cleans
    // the buffer grid. Runs keep their frame coordinates in the destination. A destination that
    // is the screen gets the whole picture once after its brightness changed.
    void CopyDirtyToFrame(CFrameInterface& destination, const CBlitType& blitType);

    // Marks the rectangle (frame coordinates) in the own grid and the current buffer's grid, then
    // clears its pixels.
    virtual void ClearRectDirty(const IRect& rect);

    // --- Drawing that marks -----------------------------------------------------------------
    bool DrawRenderable(CRenderableObject& renderable) override;
    // Marks, in the dirty targets, an area a renderable reported as affected, as DrawRenderable
    // does after drawing; false when it lies wholly left of or above the frame's first pixel.
    // Lets a caller that remembers where it drew mark that area again without rendering.
    bool MarkAffectedArea(const IRect& affected);
    // EraseDirtyAndClear: the frame's picture goes back to its background.
    void Clear() override;
    void Fill(ColorValue colour) override;
    void FillBytes(std::uint8_t value) override;
    void ClearRect(const IRect& rect) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    std::uint8_t* GetPixelsForWrite(const IRect& rect) override;
    IRect GetRect() const override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;
    void BlitUnclipped(const CFrameInterface& source, const IRect& sourceRect,
                       const IRect& destinationRect, const CBlitType& blitType) override;

    // --- Reach of a piece of drawing ---------------------------------------------------------
    // While the reach is recorded, every blit that reaches the frame's pixels adds what it
    // covers (in pixels) to it; any other drawing makes it unknown.
    void StartRecordingReach();
    // Stops recording; false when some drawing other than blits happened meanwhile.
    bool StopRecordingReach(IRect& reach);
    // True when blits inside the pixel rectangle would change nothing at all: neither pixels,
    // nor marks, nor the erase that waits. Only dirty runs are drawn and nothing is marked, and
    // no dirty run of the own grid, nor the waiting area, reaches into the rectangle.
    bool BlitsChangeNothingIn(const IRect& pixels) const;

    // --- Inspection -------------------------------------------------------------------------
    const CDirtyTileGrid& GetOwnGrid() const { return m_OwnGrid; }
    const CDirtyTileGrid& GetBufferGrid(std::uint32_t buffer) const {
        return m_BufferGrids[buffer];
    }
    const CDirtyTileGrid& GetCopiedGrid(std::uint32_t buffer) const {
        return m_CopiedGrids[buffer];
    }

private:
    // Marks a rectangle already in pixels.
    void MarkPixels(std::uint32_t mask, const IRect& pixels);
    void MarkWhole(std::uint32_t mask);
    template <class GridVisitor>
    void ForEachSelectedGrid(std::uint32_t mask, GridVisitor&& visit);
    template <class GridVisitor>
    void ForEachSelectedGrid(std::uint32_t mask, GridVisitor&& visit) const;
    // Frame rectangle to pixels and back.
    IRect ToPixels(const IRect& rect) const;
    IRect ToFrame(const IRect& pixels) const;
    // The frame's pixels inside the bounds, in pixels.
    IRect DrawablePixels() const;
    // Calls draw(run) for each run of the own grid over the pixel rectangle (draw mode 2).
    template <class Draw>
    void ForEachDirtyRunOver(const IRect& pixels, Draw&& draw) const;
    void EraseRun(const IRect& run, const IRect& drawable, const CFrameInterface* background);
    void EraseWith(const CFrameInterface* background);
    // The runs of the own grid inside the drawable pixels, those inside the left-out rectangle
    // (pixels) cut away.
    void EraseOutside(const IRect& drawable, const IRect& leftOut,
                      const CFrameInterface* background);
    // Whether drawing over the pixel rectangle must erase the waiting area first.
    bool TouchesWaitingErase(const IRect& pixels) const;
    void FinishEraseIfTouched(const IRect& pixels);
    // Whether the blit replaces every pixel of the waiting area, reading none of them.
    bool CoversWaitingErase(const CFrameInterface& source, const IRect& drawn,
                            const CBlitType& blitType) const;
    bool DrawRenderableInDirtyRuns(CRenderableObject& renderable);
    void ResizeGrids();
    // Drawing other than a blit: a recorded reach no longer holds all that was drawn.
    void LoseReach() { m_ReachKnown = false; }

    ColorValue m_BackgroundColour;
    const CFrameInterface* m_BackgroundFrame = nullptr;
    std::uint32_t m_CurrentBuffer = 0;
    std::uint32_t m_BufferCount = 0;
    std::vector<CDirtyTileGrid> m_BufferGrids;
    std::vector<CDirtyTileGrid> m_CopiedGrids;
    std::vector<float> m_CopyBrightness;
    CDirtyTileGrid m_OwnGrid;
    CDirtyTileGrid m_ScratchGrid;
    const IRect* m_BoundsOverride = nullptr;
    // The area (pixels) whose erasing waits, empty when none does, and what it erases from.
    IRect m_WaitingErase{};
    // The own grid as it was when the erase was put off: later marks were not there to erase.
    CDirtyTileGrid m_WaitingGrid;
    const CFrameInterface* m_WaitingBackground = nullptr;
    DrawMode m_DrawMode = DrawMode::kDrawAndMark;
    std::uint32_t m_DirtyTargets = kOwnAndCurrent;
    bool m_RecordingReach = false;
    bool m_ReachKnown = true;
    IRect m_Reach{};
};

// The frame when it is a dirty-rectangle frame, else null.
CDirtyRectFrame* CastToDirtyRectFrame(CFrameInterface* frame);
