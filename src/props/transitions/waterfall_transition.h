#pragma once
// CABWaterfallTransition: water sheets fall down every column of the picture under gravity.
// Where frames A and B differ the water is thick and slows the sheets; each passing sheet washes
// some of the old colours along and thins the water, and the last sheet lays frame B down. Only
// the rows a sheet passes are repainted, so the destination must show frame A at the start.
//
// CWaterfallFunc is the exchange between a falling sheet and the water it passes.

#include <cstdint>
#include <memory>
#include <vector>

#include "props/transitions/ab_transition.h"

class CFrame;
struct PixelRows32;

// One sheet in one column.
struct WaterfallCell {
    float y = 0;                             // height position, pixels
    float velocity = 0;                      // pixels per second, downwards
    std::uint8_t carried[4] = {0, 0, 0, 0};  // the colour the sheet carries: B, G, R, A
    std::int32_t weight = 0;
};

class CWaterfallFunc : public CObject {
    PARVEL_CLASS(CWaterfallFunc, CObject);

public:
    // Trades colour between the water pixel (B, G, R, A) and the cell, then thins the water by
    // about thinning / 256 of its thickness.
    void Exchange(std::uint8_t* water, WaterfallCell& cell, std::int32_t thinning) const;

    std::int32_t GetTakeAlpha() const { return m_TakeAlpha; }
    std::int32_t GetDecayAlpha() const { return m_DecayAlpha; }
    std::int32_t GetLeaveAlpha() const { return m_LeaveAlpha; }
    void Set(std::int32_t take, std::int32_t decay, std::int32_t leave) {
        m_TakeAlpha = take;
        m_DecayAlpha = decay;
        m_LeaveAlpha = leave;
    }

private:
    std::int32_t m_TakeAlpha = 128;
    std::int32_t m_DecayAlpha = 32;
    std::int32_t m_LeaveAlpha = 255;
};

class CABWaterfallTransition : public CABTransition {
    PARVEL_CLASS(CABWaterfallTransition, CABTransition);

public:
    CABWaterfallTransition();
    ~CABWaterfallTransition() override;

    void Update(float dt) override;
    // Once the last sheet has left the bottom of every column.
    bool IsDone() const override;
    // Only the rows the sheets pass change, and each pass marks them as it draws them.
    void Draw(CFrameInterface& destination) override;
    void Restart() override;
    void ReleaseWorkingMemory() override;
    // The water frame, made at the size.
    bool MakeWorkingMemoryAhead(std::uint32_t width, std::uint32_t height) override;
    bool MarksWhatItChanges() const override { return true; }

    void SetGravity(float pixelsPerSecondSquared) { m_Gravity = pixelsPerSecondSquared; }
    void SetSheets(std::int32_t count, float spacing) {
        m_NumSheets = count;
        m_InitialSheetSpacing = spacing;
    }
    void SetTerminalVelocities(float free, float blocked) {
        m_TerminalVelocityNoObstacle = free;
        m_TerminalVelocityBlocked = blocked;
    }
    void SetWaterBlend(std::int32_t differenceForMax, std::int32_t minimum) {
        m_SourceDifferenceForMaxWaterBlend = differenceForMax;
        m_MinWaterBlendLevel = minimum;
    }
    CWaterfallFunc& GetExchangeFunc() { return m_ExchangeFunc; }

    WaterfallCell GetCell(std::int32_t sheet, std::int32_t column) const {
        return LoadCell(CellIndex(sheet, column));
    }
    // The water: frame A's colours, its thickness in the alpha byte; null before a restart. Its
    // rows are worked out as the sheets come to them; this works out the rest first.
    const CFrame* GetWater();

private:
    // Without sheets, gravity or a speed limit the water could never reach the bottom.
    bool CanFall() const;
    std::size_t CellIndex(std::int32_t sheet, std::int32_t column) const {
        return static_cast<std::size_t>(sheet) * static_cast<std::size_t>(m_Width) +
               static_cast<std::size_t>(column);
    }
    WaterfallCell LoadCell(std::size_t index) const;
    void StoreCell(std::size_t index, const WaterfallCell& cell);
    // A sheet's cells from firstColumn up to endColumn: Update's acceleration, and Draw's fall,
    // which leaves the rows each cell passed in m_FirstRows and m_EndRows and answers the
    // deepest of them.
    void AccelerateCells(std::size_t first, std::size_t end, std::int32_t column, float dt,
                         float freeFactor, float blockedFactor, const PixelRows32& water);
    std::int32_t FallCells(std::int32_t sheet, std::int32_t columns, std::int32_t drawnColumns,
                           std::int32_t drawnRows);
    void BuildWater();
    bool HasWaterOfSize(std::uint32_t width, std::uint32_t height) const;
    // Works out the water's rows up to the one before `end`, where not done yet.
    void BuildWaterRows(std::int32_t end);
    // Marks in the destination the rows [first, end) of the current sheet in the columns up to
    // endColumn, a box for every tile's width of columns.
    void MarkSheetRows(CFrameInterface& destination, std::int32_t endColumn) const;
    // One sheet's pass over the rows it fell through, column by column.
    void DrawSheetColumns(std::int32_t sheet, std::int32_t firstColumn, std::int32_t endColumn,
                          const PixelRows32& out, const PixelRows32& b, const PixelRows32& water);

    float m_Time = 0;
    // The grid of cells, sheet by sheet and a column to an element, a field to an array, so
    // that eight neighbouring columns' values of a field are one load: the cells' heights,
    // speeds, carried colours (B, G, R, A from the lowest byte up) and weights.
    std::vector<float> m_Y;
    std::vector<float> m_Velocity;
    std::vector<std::uint32_t> m_Carried;
    std::vector<std::int32_t> m_Weight;
    bool m_HasGrid = false;
    // Set by a restart that cannot fall: the transition shows frame B at once.
    bool m_ShowsFrameBAtOnce = false;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_Sheets = 0;
    std::unique_ptr<CFrame> m_Water;
    std::int32_t m_WaterRows = 0;  // the rows of the water worked out so far
    // The rows [first, end) that each column's sheet fell through in the current Draw.
    std::vector<std::int32_t> m_FirstRows;
    std::vector<std::int32_t> m_EndRows;
    float m_FreeDragRate = 0;
    float m_BlockedDragRate = 0;
    std::int32_t m_SourceDifferenceForMaxWaterBlend = 0;
    std::int32_t m_MinWaterBlendLevel = 5;
    float m_Gravity = 250;
    float m_TerminalVelocityNoObstacle = 700;
    float m_TerminalVelocityBlocked = 250;
    float m_InitialSheetSpacing = 26;
    std::int32_t m_NumSheets = 20;
    CWaterfallFunc m_ExchangeFunc;
};
