#pragma once
// The seven fixed tilings of the board. A PrimitiveGrid holds, for one grid type, every cell
// primitive of its tiling at board coordinates, with its kind, angle and grid neighbours. The
// glyph editor turns clicks into cells with it; fold-out, chain lightning, the fit tests and the
// worms look cells and neighbours up by grid position. The grids are built once, on the first
// call of GetPrimitiveGrid, at the origin of the "edit level" prop of the "EditorGlyphs" layout,
// and live until the program ends; each grid owns its cell primitives.
//
// A grid position is (U, V, W): U the column of a cell, V its row, W the index of the primitive
// inside the cell. Cell (U, V) lies at x = U x column pitch (+ the odd-row shift on odd rows),
// y = V x row pitch; each primitive of the cell lies at a fixed offset from that point.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/math/points.h"
#include "game/board/board_position_index.h"
#include "game/board/grid_types.h"
#include "game/board/parvel_primitive.h"
#include "objects/properties/list_item_property.h"
#include "pixels/color_value.h"

// The size and spacing of one grid type's tiling.
struct GridDimensions {
    std::uint32_t uCount;  // columns
    std::uint32_t vCount;  // rows
    std::uint32_t wCount;  // primitives per cell
    float columnPitch;     // pixels
    float rowPitch;
    float oddRowShift;
};

// Null for a grid type outside the seven.
const GridDimensions* GetGridDimensions(std::uint32_t gridType);

// What a cell builder gives for one cell primitive, before the grid's origin is added.
struct GridCellPlacement {
    ListIndex styleSheet = 0;
    ColorValue colour;
    float angle = 0;  // degrees
    FloatPoint position;
};

// One per grid type, in a table indexed by the grid type: false when the tiling has no primitive
// there (a Kite outside the board, or a position outside the grid).
using GridCellBuilder = bool (*)(std::int32_t u, std::int32_t v, std::int32_t w,
                                 GridCellPlacement& out);
// False also for a grid type outside the seven.
bool PlaceGridCell(std::uint32_t gridType, std::int32_t u, std::int32_t v, std::int32_t w,
                   GridCellPlacement& out);

class PrimitiveGrid;
// One per grid type, in a second table: gives the cell primitive at (u, v, w), when there is
// one, its neighbours in the fixed order of its grid type and W.
using GridNeighbourLinker = void (*)(PrimitiveGrid& grid, std::int32_t u, std::int32_t v,
                                     std::int32_t w);

class PrimitiveGrid {
public:
    // Builds every cell of the grid type at the origin and links the neighbours.
    PrimitiveGrid(GridType gridType, const FloatPoint& origin);
    ~PrimitiveGrid();
    PrimitiveGrid(const PrimitiveGrid&) = delete;
    PrimitiveGrid& operator=(const PrimitiveGrid&) = delete;

    GridType GetGridType() const { return m_GridType; }
    const FloatPoint& GetOrigin() const { return m_Origin; }
    std::uint32_t GetUCount() const { return m_UCount; }
    std::uint32_t GetVCount() const { return m_VCount; }
    std::uint32_t GetWCount() const { return m_WCount; }

    // Entries, null ones included: U x V x W, in the order U, then V, then W (innermost).
    std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_Cells.size()); }
    std::uint32_t GetPrimitiveCount() const;
    CParvelPrimitive* GetEntry(std::uint32_t index) const { return m_Cells[index].get(); }
    // The entry of (u, v, w): (V count x u + v) x W count + w; -1 outside the grid.
    std::int32_t GetEntryIndex(std::int32_t u, std::int32_t v, std::int32_t w) const;
    // Null outside the grid and for a missing cell.
    CParvelPrimitive* GetPrimitive(std::int32_t u, std::int32_t v, std::int32_t w) const;
    CParvelPrimitive* GetPrimitive(const GridPosition& position) const;

    // The first cell primitive, in entry order, whose outline holds the point; null when none.
    CParvelPrimitive* FindPrimitiveAtPoint(const FloatPoint& point) const;

    // The cells inside the board of the editor's level prop, drawn as grid cells.
    void DrawInsideEditLevel() const;
    // While the connections toggle is on: every cell, and an arrow to each of its neighbours.
    void DrawConnections() const;

private:
    void BuildCells();
    void IndexCells();

    GridType m_GridType;
    FloatPoint m_Origin;
    std::uint32_t m_UCount;
    std::uint32_t m_VCount;
    std::uint32_t m_WCount;
    std::vector<std::unique_ptr<CParvelPrimitive>> m_Cells;
    BoardPositionIndex m_Index;
};

// The grid of the type, all seven built on the first call; null for a type outside the seven.
PrimitiveGrid* GetPrimitiveGrid(std::uint32_t gridType);
// The grid's own cell at the primitive's grid type and position, which holds the links to its
// neighbours; null for an unknown grid type or a position the grid lacks.
CParvelPrimitive* GetGridCell(const CParvelPrimitive& primitive);
// Frees the grids at shut-down, before the class records go, and forgets the primitive kinds'
// places in their library; a later call builds them again from the library as it is then.
void DestroyPrimitiveGrids();

// A new primitive of the cell, of the drawing kind, with its grid position set and reset to its
// property defaults otherwise; the grid's origin is not added and it has no neighbours. Null when
// the tiling has no such cell or the grid type is unknown.
std::unique_ptr<CParvelPrimitive> CreateGridPrimitive(std::uint32_t gridType, std::int32_t u,
                                                      std::int32_t v, std::int32_t w,
                                                      PrimitiveKind primitiveType);

// Whether a primitive read from a file names a grid type and a position inside that grid, so
// that its values can index the grid's tables. (The cell may still be one the tiling lacks.)
bool IsInsideItsGrid(const CParvelPrimitive& primitive);

// Where the grids take their origin: the "edit level" prop of this layout.
inline constexpr const char* kGridOriginLayout = "EditorGlyphs";
inline constexpr const char* kGridOriginProp = "edit level";
