/*
 * Splits a frame into tiles and keeps a dirty flag and a byte-sized box of touched pixels for
 * each. Resize derives the layout from the pixel size and the shifts; constructors and setters
 * both go through it, so changing either drops all marks. AddRect and ClearRect cut their
 * rectangle to the covered area, then turn pixel edges into tile indices by shifting. GetTileRun
 * goes the other way and joins neighbouring boxes into one pixel rectangle. A tile's box means
 * something only while its flag is set.
 */
#include "frames/dirty/dirty_tile_grid.h"

#include <algorithm>

namespace {

// Whole tiles over a side: a partial tile at the end counts.
std::uint32_t TilesOver(std::uint32_t pixels, std::uint32_t shift) {
    // The mask picks out the low bits that the shift drops. At shift 5, 650 pixels give 20 whole
    // tiles and a remainder of 10, so 21 tiles; 640 pixels give exactly 20.
    return (pixels >> shift) + ((pixels & ((1u << shift) - 1)) != 0 ? 1 : 0);
}

// The rectangle cut to the bounds; false when nothing is left.
bool CutTo(const IRect& bounds, IRect& rect) {
    rect.left = std::max(rect.left, bounds.left);
    rect.top = std::max(rect.top, bounds.top);
    rect.right = std::min(rect.right, bounds.right);
    rect.bottom = std::min(rect.bottom, bounds.bottom);
    return !rect.IsEmpty();
}

}  // namespace

CDirtyTileGrid::CDirtyTileGrid() {
    Resize();
}

CDirtyTileGrid::CDirtyTileGrid(std::uint32_t width, std::uint32_t height)
    : m_Width(width), m_Height(height) {
    Resize();
}

void CDirtyTileGrid::SetSize(std::uint32_t width, std::uint32_t height) {
    m_Width = width;
    m_Height = height;
    Resize();
}

void CDirtyTileGrid::SetTileShift(std::uint32_t shiftX, std::uint32_t shiftY) {
    // A shift of 8 would make tiles of 256 pixels, a size that turns into 0 when AddRect or
    // MarkAllDirty stores it in a byte.
    m_ShiftX = std::min(shiftX, kMaxShift);
    m_ShiftY = std::min(shiftY, kMaxShift);
    Resize();
}

void CDirtyTileGrid::Resize() {
    m_TileWidth = 1u << m_ShiftX;
    m_TileHeight = 1u << m_ShiftY;
    m_Columns = TilesOver(m_Width, m_ShiftX);
    m_Rows = TilesOver(m_Height, m_ShiftY);
    // If either side is zero, both counts become zero. The covered area is then empty, so AddRect
    // and ClearRect return early and GetTile answers null instead of indexing the empty vectors.
    if (m_Columns == 0 || m_Rows == 0) {
        m_Columns = m_Rows = 0;
        m_RowStarts.clear();
        m_Tiles.clear();
        return;
    }
    // Holds the index of each row's first tile, so TileAt finds a tile with one lookup and one
    // addition.
    m_RowStarts.resize(m_Rows);
    for (std::uint32_t row = 0; row < m_Rows; ++row)
        m_RowStarts[row] = row * m_Columns;
    m_Tiles.assign(static_cast<std::size_t>(m_Columns) * m_Rows, DirtyTile{});
}

IRect CDirtyTileGrid::GetCoveredArea() const {
    return {0, 0, static_cast<std::int32_t>(m_Columns * m_TileWidth),
            static_cast<std::int32_t>(m_Rows * m_TileHeight)};
}

void CDirtyTileGrid::AddRect(const IRect& rect) {
    IRect covered = rect;
    if (!CutTo(GetCoveredArea(), covered))
        return;
    const std::uint32_t firstColumn = static_cast<std::uint32_t>(covered.left) >> m_ShiftX;
    // Right and bottom are exclusive, hence the - 1: at shift 5 a right edge of 64 ends in column
    // 1 (63 >> 5), with an extent of 32, and leaves column 2 alone. The cut has already removed
    // negative edges, so the casts to unsigned keep their values.
    const std::uint32_t lastColumn = static_cast<std::uint32_t>(covered.right - 1) >> m_ShiftX;
    const std::uint32_t topRow = static_cast<std::uint32_t>(covered.top) >> m_ShiftY;
    const std::uint32_t bottomRow = static_cast<std::uint32_t>(covered.bottom - 1) >> m_ShiftY;
    // Only the tiles on the rectangle's border are partly covered: inner edges take the whole
    // tile, and the cut rectangle's edges already lie inside their tiles.
    const auto firstLeft = static_cast<std::uint8_t>(static_cast<std::uint32_t>(covered.left) -
                                                     (firstColumn << m_ShiftX));
    const auto lastRight = static_cast<std::uint8_t>(static_cast<std::uint32_t>(covered.right) -
                                                     (lastColumn << m_ShiftX));
    const auto wholeWidth = static_cast<std::uint8_t>(m_TileWidth);
    for (std::uint32_t row = topRow; row <= bottomRow; ++row) {
        const auto top = static_cast<std::uint8_t>(
            row == topRow ? static_cast<std::uint32_t>(covered.top) - (row << m_ShiftY) : 0);
        const auto bottom = static_cast<std::uint8_t>(
            row == bottomRow ? static_cast<std::uint32_t>(covered.bottom) - (row << m_ShiftY)
                             : m_TileHeight);
        // A rectangle from x 30 to 70 at shift 5 spans columns 0 to 2, whose extents become
        // 30..32, 0..32 and 0..6.
        for (std::uint32_t column = firstColumn; column <= lastColumn; ++column) {
            const std::uint8_t left = column == firstColumn ? firstLeft : 0;
            const std::uint8_t right = column == lastColumn ? lastRight : wholeWidth;
            DirtyTile& tile = TileAt(column, row);
            if (tile.dirty) {
                tile.left = std::min(tile.left, left);
                tile.top = std::min(tile.top, top);
                tile.right = std::max(tile.right, right);
                tile.bottom = std::max(tile.bottom, bottom);
            } else {
                // A cleared tile still holds its old box, so the first new mark replaces every
                // field; widening would bring the old area back.
                tile = DirtyTile{1, left, top, right, bottom};
            }
        }
    }
}

// Tiles at the right and bottom edges get the full tile size too, so their boxes can reach past
// the frame's own width and height.
void CDirtyTileGrid::MarkAllDirty() {
    const DirtyTile whole{1, 0, 0, static_cast<std::uint8_t>(m_TileWidth),
                          static_cast<std::uint8_t>(m_TileHeight)};
    std::fill(m_Tiles.begin(), m_Tiles.end(), whole);
}

void CDirtyTileGrid::ClearAll() {
    for (DirtyTile& tile : m_Tiles)
        tile.dirty = 0;
}

// A tile has only one box and can't record a hole in it, so a touched tile loses all its marks,
// including those outside the rectangle.
void CDirtyTileGrid::ClearRect(const IRect& rect) {
    IRect covered = rect;
    if (!CutTo(GetCoveredArea(), covered))
        return;
    const std::uint32_t lastColumn = static_cast<std::uint32_t>(covered.right - 1) >> m_ShiftX;
    const std::uint32_t bottomRow = static_cast<std::uint32_t>(covered.bottom - 1) >> m_ShiftY;
    for (std::uint32_t row = static_cast<std::uint32_t>(covered.top) >> m_ShiftY; row <= bottomRow;
         ++row)
        for (std::uint32_t column = static_cast<std::uint32_t>(covered.left) >> m_ShiftX;
             column <= lastColumn; ++column)
            TileAt(column, row).dirty = 0;
}

bool CDirtyTileGrid::HasAnyDirty() const {
    return std::any_of(m_Tiles.begin(), m_Tiles.end(),
                       [](const DirtyTile& tile) { return tile.dirty != 0; });
}

bool CDirtyTileGrid::IsTileDirty(std::uint32_t column, std::uint32_t row) const {
    const DirtyTile* tile = GetTile(column, row);
    return tile && tile->dirty;
}

const DirtyTile* CDirtyTileGrid::GetTile(std::uint32_t column, std::uint32_t row) const {
    if (column >= m_Columns || row >= m_Rows)
        return nullptr;
    return &TileAt(column, row);
}

// The layout fields and both vectors have to be taken together: TileAt reaches m_Tiles through
// m_RowStarts, and the pixel arithmetic needs shifts that match the tile sizes.
void CDirtyTileGrid::CopyFrom(const CDirtyTileGrid& other) {
    if (&other == this)
        return;
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_Columns = other.m_Columns;
    m_Rows = other.m_Rows;
    m_RowStarts = other.m_RowStarts;
    m_Tiles = other.m_Tiles;
    m_TileWidth = other.m_TileWidth;
    m_TileHeight = other.m_TileHeight;
    m_ShiftX = other.m_ShiftX;
    m_ShiftY = other.m_ShiftY;
}

void CDirtyTileGrid::UnionWith(const CDirtyTileGrid& other) {
    // Tiles are paired by index below, so columns, rows and shifts must agree. The pixel size is
    // not compared: widths of 630 and 640 both give 20 columns at shift 5 and can be united.
    if (other.m_Columns != m_Columns || other.m_Rows != m_Rows || other.m_ShiftX != m_ShiftX ||
        other.m_ShiftY != m_ShiftY)
        return;
    for (std::size_t i = 0; i < m_Tiles.size(); ++i) {
        const DirtyTile& theirs = other.m_Tiles[i];
        DirtyTile& ours = m_Tiles[i];
        if (!theirs.dirty)
            continue;
        if (!ours.dirty) {
            ours = theirs;
            continue;
        }
        ours.left = std::min(ours.left, theirs.left);
        ours.top = std::min(ours.top, theirs.top);
        ours.right = std::max(ours.right, theirs.right);
        ours.bottom = std::max(ours.bottom, theirs.bottom);
    }
}

IRect CDirtyTileGrid::GetTileRun(std::uint32_t& column, std::uint32_t row,
                                 std::uint32_t limit) const {
    const std::int32_t tx = static_cast<std::int32_t>(column * m_TileWidth);
    const std::int32_t ty = static_cast<std::int32_t>(row * m_TileHeight);
    const DirtyTile* current = &TileAt(column, row);
    IRect run{tx + current->left, ty + current->top, tx + current->right, ty + current->bottom};
    // A neighbour joins only if this box reaches its tile's right edge and the next starts at 0
    // with the same top and bottom, so the run stays one rectangle of marked boxes. Extents
    // 30..32, 0..32 and 0..6 move the right edge from 32 to 64 to 70; the last box stops short of
    // 32 and ends the run.
    while (current->right == m_TileWidth && column + 1 < m_Columns && column + 1 < limit) {
        const DirtyTile& next = TileAt(column + 1, row);
        if (!next.dirty || next.left != 0 || next.top != current->top ||
            next.bottom != current->bottom)
            break;
        // The caller's column moves along, so the increment in ForEachRun continues behind the run
        // and doesn't report its tiles again.
        ++column;
        run.right += next.right - next.left;
        current = &next;
    }
    return run;
}
