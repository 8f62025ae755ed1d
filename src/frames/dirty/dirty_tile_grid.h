// A grid of square tiles over a frame's pixels that remembers which tiles were drawn into and,
// inside each tile, the bounding box of what was drawn. The dirty-rectangle frame keeps several
// (its own, one per display buffer) and walks them to erase, copy or report only what changed.
// Grids work in pixel coordinates: (0, 0) is the frame's first pixel. Owned by value by its frame.
#pragma once

#include <cstdint>
#include <vector>

#include "pixels/frame_pixels.h"

// One tile: clean or dirty, and while dirty the touched extent, tile-relative, right and bottom
// exclusive, each between 0 and the tile size.
struct DirtyTile {
    std::uint8_t dirty = 0;
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    std::uint8_t right = 0;
    std::uint8_t bottom = 0;
};

class CDirtyTileGrid {
public:
    // Tiles of 32 x 32 pixels: a 640 x 480 screen is 20 x 15 tiles.
    static constexpr std::uint32_t kDefaultShift = 5;
    // A tile extent is a byte, so a tile is at most 128 pixels on a side.
    static constexpr std::uint32_t kMaxShift = 7;

    CDirtyTileGrid();
    CDirtyTileGrid(std::uint32_t width, std::uint32_t height);
    virtual ~CDirtyTileGrid() = default;

    // Both store their values and make every tile clean.
    void SetSize(std::uint32_t width, std::uint32_t height);
    void SetTileShift(std::uint32_t shiftX, std::uint32_t shiftY);

    // Marks the tiles the rectangle covers and widens their extents to include it.
    void AddRect(const IRect& rect);
    void AddPixel(std::int32_t x, std::int32_t y) { AddRect({x, y, x + 1, y + 1}); }
    // Every tile dirty with the whole tile as its extent.
    void MarkAllDirty();
    void ClearAll();
    // Every tile the rectangle touches, even partly, becomes clean.
    void ClearRect(const IRect& rect);
    void ClearRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        ClearRect({left, top, right, bottom});
    }

    bool HasAnyDirty() const;
    bool IsTileDirty(std::uint32_t column, std::uint32_t row) const;
    const DirtyTile* GetTile(std::uint32_t column, std::uint32_t row) const;

    // A copy takes the other grid's size and tiles. A union widens each tile by the other's
    // tile; grids of different layouts are left unchanged.
    void CopyFrom(const CDirtyTileGrid& other);
    void UnionWith(const CDirtyTileGrid& other);

    // The run of dirty tiles of one row that starts at the dirty tile (column, row): tiles whose
    // marked areas meet edge to edge at the same height join it, up to column limit - 1. Answers
    // the run in pixels and leaves column on the run's last tile. The tile must be dirty and
    // inside the grid.
    IRect GetTileRun(std::uint32_t& column, std::uint32_t row, std::uint32_t limit) const;

    // Calls visit(run) for every run whose first tile lies in columns first..last and rows
    // top..bottom (inclusive, cut to the grid), rows from the top, columns from the left; runs
    // end before the limit column. Runs with no area are skipped.
    template <class Visit>
    void ForEachRun(std::uint32_t firstColumn, std::uint32_t lastColumn, std::uint32_t topRow,
                    std::uint32_t bottomRow, std::uint32_t limit, Visit&& visit) const;
    template <class Visit>
    void ForEachRun(Visit&& visit) const {
        if (m_Columns != 0 && m_Rows != 0)
            ForEachRun(0, m_Columns - 1, 0, m_Rows - 1, m_Columns, visit);
    }

    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }
    std::uint32_t GetColumns() const { return m_Columns; }
    std::uint32_t GetRows() const { return m_Rows; }
    std::uint32_t GetTileWidth() const { return m_TileWidth; }
    std::uint32_t GetTileHeight() const { return m_TileHeight; }
    std::uint32_t GetShiftX() const { return m_ShiftX; }
    std::uint32_t GetShiftY() const { return m_ShiftY; }
    // The pixels the grid covers: whole tiles, so up to a tile more than the frame.
    IRect GetCoveredArea() const;

private:
    void Resize();
    DirtyTile& TileAt(std::uint32_t column, std::uint32_t row) {
        return m_Tiles[m_RowStarts[row] + column];
    }
    const DirtyTile& TileAt(std::uint32_t column, std::uint32_t row) const {
        return m_Tiles[m_RowStarts[row] + column];
    }

    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_Columns = 0;
    std::uint32_t m_Rows = 0;
    std::vector<std::uint32_t> m_RowStarts;
    std::vector<DirtyTile> m_Tiles;
    std::uint32_t m_TileWidth = 1u << kDefaultShift;
    std::uint32_t m_TileHeight = 1u << kDefaultShift;
    std::uint32_t m_ShiftX = kDefaultShift;
    std::uint32_t m_ShiftY = kDefaultShift;
};

template <class Visit>
void CDirtyTileGrid::ForEachRun(std::uint32_t firstColumn, std::uint32_t lastColumn,
                                std::uint32_t topRow, std::uint32_t bottomRow, std::uint32_t limit,
                                Visit&& visit) const {
    if (m_Columns == 0 || m_Rows == 0)
        return;
    if (lastColumn >= m_Columns)
        lastColumn = m_Columns - 1;
    if (bottomRow >= m_Rows)
        bottomRow = m_Rows - 1;
    if (limit > m_Columns)
        limit = m_Columns;
    for (std::uint32_t row = topRow; row <= bottomRow; ++row) {
        for (std::uint32_t column = firstColumn; column <= lastColumn; ++column) {
            if (!TileAt(column, row).dirty)
                continue;
            const IRect run = GetTileRun(column, row, limit);
            if (!run.IsEmpty())
                visit(run);
        }
    }
}
