/*
 * Lays out the seven tilings and keeps one PrimitiveGrid of ready-made cells for each. A cell is
 * addressed by column U, row V and W, its place in the cell's pattern; constant tables indexed by
 * grid type and W give style, angle, offset and neighbours. The first GetPrimitiveGrid call builds
 * all seven grids around one shared origin, and each constructor places its cells, then links
 * them, then indexes them for point lookups. PlaceGridCell and CreateGridPrimitive use the same
 * tables without needing a grid, and their positions leave out the origin. DestroyPrimitiveGrids
 * drops the grids together with the cached style indices.
 */
#include "game/board/primitive_grid.h"

#include <array>
#include <cmath>
#include <optional>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "game/board/board_services.h"
#include "game/board/primitive_style_sheet.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Used by PlaceTurned, where the last digits matter: 180 times this is 3.14159256, just under pi,
// so the sine is about +0.00000009 and not negative.
constexpr double kDoubleDegreesToRadians = 0.017453292;

// Indexed by grid type, in the same order as kCellBuilders and kNeighbourLinkers, so the three
// arrays must change together. The third number of a row is the W count, which must equal the
// number of rows in that type's link table and, where it has one, its cell table: the range checks
// on W are made against this count alone.
constexpr std::array<GridDimensions, kGridTypeCount> kDimensions = {{
    {10, 11, 6, 56.0f, 48.44f, 28.0f},   // Kites
    {8, 14, 6, 76.16f, 38.36f, 38.08f},  // Miniamonds
    {7, 12, 7, 84.0f, 42.0f, 42.0f},     // Diponominoes
    {9, 16, 4, 63.28f, 31.64f, 31.64f},  // Cairoes
    // Odd rows shift by 42, not by half the column pitch: stored glyph positions depend on it.
    {11, 12, 6, 48.44f, 42.0f, 42.0f},   // Polypons
    {7, 21, 6, 84.0f, 24.36f, 42.0f},    // Equillaterals
    {11, 12, 3, 48.44f, 42.0f, 24.36f},  // Rhombuses
}};

// Reached by the Diponominoes. It sizes the style index cache, which StyleIndex indexes without a
// check, so a tiling with more primitives per cell needs a larger value here.
constexpr std::uint32_t kMostPrimitivesPerCell = 7;

// One primitive of a cell: its style sheet's name, angle, offset from the cell point and the
// blue of its colour, which tells the cells apart in the editor.
struct CellPrimitive {
    const char* style;
    float angle;
    FloatPoint offset;
    std::uint8_t blue;
};

// In this and the other cell tables the row number is W. The link tables and grid positions name
// primitives by that number, so reordering rows would change which primitive they mean.
constexpr CellPrimitive kMiniamondCell[] = {
    {"Triangle Equillateral", 180, {0, 32.48f}, 255},
    {"Triangle Equillateral", 0, {0, 16.24f}, 225},
    {"Square", 75, {-19.32f, 5.04f}, 195},
    {"Triangle Equillateral", 30, {-8.12f, -14.0f}, 165},
    {"Triangle Equillateral", 90, {8.12f, -14.0f}, 135},
    {"Square", 15, {19.32f, 5.04f}, 105},
};
constexpr CellPrimitive kDiponominoCell[] = {
    {"Triangle Isosceles A", 180, {0, 32.76f}, 255},      {"Square B", 0, {0, 11.2f}, 235},
    {"Triangle Isosceles A", 270, {-21.56f, 11.2f}, 215}, {"Rhombus B", 0, {-21.0f, -9.8f}, 195},
    {"Triangle Isosceles A", 0, {0, -10.36f}, 175},       {"Rhombus B", 90, {21.0f, -9.8f}, 155},
    {"Triangle Isosceles A", 90, {21.56f, 11.2f}, 135},
};
constexpr CellPrimitive kCairoCell[] = {
    {"Pentagon", 0, {0, -10.64f}, 255},
    {"Pentagon", 270, {20.72f, 0}, 215},
    {"Pentagon", 180, {0, 10.64f}, 175},
    {"Pentagon", 90, {-20.72f, 0}, 135},
};
constexpr CellPrimitive kPolyponCell[] = {
    {"Triangle Isosceles B", 300, {-18.2f, -10.5f}, 255},
    {"Triangle Isosceles B", 120, {-6.062f, -3.5f}, 225},
    {"Triangle Isosceles B", 240, {6.062f, -3.5f}, 195},
    {"Triangle Isosceles B", 60, {18.2f, -10.5f}, 165},
    {"Triangle Isosceles B", 0, {0, 7.0f}, 135},
    {"Triangle Isosceles B", 180, {0, 21.0f}, 105},
};
constexpr CellPrimitive kRhombusCell[] = {
    {"Rhombus", 0, {0, 14.0f}, 255},
    {"Rhombus", 120, {-12.04f, -7.0f}, 215},
    {"Rhombus", 240, {12.04f, -7.0f}, 175},
};

// Kites and Equillaterals turn one primitive about the cell point, sixty degrees per W.
constexpr float kKiteRadius = 20.72f;
constexpr float kEquillateralRadius = 16.24f;
constexpr float kSixthTurn = 60.0f;
constexpr float kHalfTurn = 180.0f;

// The style index of each (grid type, W), looked up by name on first use and kept until the
// grids are freed: a later start in the same process may hold other primitive kinds.
using StyleIndexCache =
    std::array<std::array<std::optional<ListIndex>, kMostPrimitivesPerCell>, kGridTypeCount>;

StyleIndexCache& StyleIndices() {
    static StyleIndexCache cache;
    return cache;
}

// Expects a grid type and W already checked by the builders. The slot is keyed by type and W and
// not by name, so a given pair must be asked for with the same name each time; whatever Find
// returned first is what later calls get.
ListIndex StyleIndex(std::uint32_t gridType, std::int32_t w, const char* name) {
    std::optional<ListIndex>& slot = StyleIndices()[gridType][static_cast<std::size_t>(w)];
    if (!slot)
        slot = static_cast<ListIndex>(GetShapePrimitiveStyleSheetLibrary().Find(name));
    return *slot;
}

// The point the offsets of a cell are measured from, before the grid's origin is added. For Kites,
// U 2 and V 3 give x = 2 * 56 + 28 = 140, the row being odd, and y = 3 * 48.44 = 145.32.
FloatPoint CellPoint(const GridDimensions& grid, std::int32_t u, std::int32_t v) {
    const float shift = (v % 2) != 0 ? grid.oddRowShift : 0.0f;
    return {static_cast<float>(u) * grid.columnPitch + shift,
            static_cast<float>(v) * grid.rowPitch};
}

// Takes signed values so that a step off the left or top edge, such as U -1, is turned down before
// the casts to unsigned. The builders call it before they index any table.
bool IsInside(const GridDimensions& grid, std::int32_t u, std::int32_t v, std::int32_t w) {
    return u >= 0 && v >= 0 && w >= 0 && static_cast<std::uint32_t>(u) < grid.uCount &&
           static_cast<std::uint32_t>(v) < grid.vCount &&
           static_cast<std::uint32_t>(w) < grid.wCount;
}

// Miniamonds at U 1, V 1, W 2 have their cell point at (76.16 + 38.08, 38.36) = (114.24, 38.36).
// The offset (-19.32, 5.04) moves the square to (94.92, 43.40), turned by 75 degrees.
void PlaceFromTable(std::uint32_t gridType, std::span<const CellPrimitive> cell, std::int32_t u,
                    std::int32_t v, std::int32_t w, GridCellPlacement& out) {
    const CellPrimitive& primitive = cell[static_cast<std::size_t>(w)];
    const FloatPoint point = CellPoint(kDimensions[gridType], u, v);
    out.styleSheet = StyleIndex(gridType, w, primitive.style);
    out.colour = ColorValue(0, 0, primitive.blue);
    out.angle = primitive.angle;
    out.position = {point.x + primitive.offset.x, point.y + primitive.offset.y};
}

// W 0 stands straight above the cell point, since Y grows downwards, and each further W goes sixty
// degrees clockwise. For a kite W 1 is offset by (20.72 * sin 60, -20.72 * cos 60), about (17.94,
// -10.36), and is turned to 240 degrees.
void PlaceTurned(std::uint32_t gridType, const char* style, float radius, std::int32_t u,
                 std::int32_t v, std::int32_t w, GridCellPlacement& out) {
    const float turn = static_cast<float>(w) * kSixthTurn;
    // In double precision: at W 3 the sine of the half turn then comes out just above 0, which
    // keeps the kites of the left column's border on the board.
    const double a = static_cast<double>(turn) * kDoubleDegreesToRadians;
    const FloatPoint point = CellPoint(kDimensions[gridType], u, v);
    out.styleSheet = StyleIndex(gridType, w, style);
    out.colour = ColorValue(0, 0, 255);
    // Not reduced modulo a turn: the last kites stand at 420 and 480 degrees.
    out.angle = kHalfTurn + turn;
    out.position = {point.x + radius * static_cast<float>(std::sin(a)),
                    point.y - radius * static_cast<float>(std::cos(a))};
}

// One builder per tiling that has a cell table, made from the type and the table so that all
// builders share one signature and fit kCellBuilders. Type and table must belong together, as the
// W check uses the type's dimensions and not the table's length.
template <GridType kType, const auto& kCell>
bool BuildFromTable(std::int32_t u, std::int32_t v, std::int32_t w, GridCellPlacement& out) {
    const auto type = static_cast<std::uint32_t>(kType);
    if (!IsInside(kDimensions[type], u, v, w))
        return false;
    PlaceFromTable(type, kCell, u, v, w, out);
    return true;
}

// May return false after it has filled the placement, because the border test needs the position.
// In the corner cell U 0, V 0 only W 2 and W 3 are kept: W 0, 1 and 5 lie above y 0, and W 4 lies
// left of x 0.
bool BuildKite(std::int32_t u, std::int32_t v, std::int32_t w, GridCellPlacement& out) {
    constexpr auto type = static_cast<std::uint32_t>(GridType::kKites);
    const GridDimensions& grid = kDimensions[type];
    if (!IsInside(grid, u, v, w))
        return false;
    PlaceTurned(type, "Kite", kKiteRadius, u, v, w, out);
    // Kites that would stick out of the board are not part of the tiling; its borders are in.
    const float right = static_cast<float>(grid.uCount - 1) * grid.columnPitch;
    // The limits are the last even-row cell points: x 9 * 56 = 504 and y 10 * 48.44 = 484.4. The
    // last cell of an odd row is centred on x 532, and even its leftmost kites, near 514, are past
    // the limit, so that cell stays empty.
    const float bottom = static_cast<float>(grid.vCount - 1) * grid.rowPitch;
    return out.position.x >= 0 && out.position.x <= right && out.position.y >= 0 &&
           out.position.y <= bottom;
}

bool BuildEquillateral(std::int32_t u, std::int32_t v, std::int32_t w, GridCellPlacement& out) {
    constexpr auto type = static_cast<std::uint32_t>(GridType::kEquillaterals);
    if (!IsInside(kDimensions[type], u, v, w))
        return false;
    PlaceTurned(type, "Triangle Equillateral B", kEquillateralRadius, u, v, w, out);
    return true;
}

// Same order as kDimensions. PlaceGridCell indexes it straight after checking the grid type.
constexpr std::array<GridCellBuilder, kGridTypeCount> kCellBuilders = {
    BuildKite,
    BuildFromTable<GridType::kMiniamonds, kMiniamondCell>,
    BuildFromTable<GridType::kDiponominoes, kDiponominoCell>,
    BuildFromTable<GridType::kCairoes, kCairoCell>,
    BuildFromTable<GridType::kPolypons, kPolyponCell>,
    BuildEquillateral,
    BuildFromTable<GridType::kRhombuses, kRhombusCell>,
};

// --- Neighbours ----------------------------------------------------------------------------------

// Which cell a neighbour lies in. Up-left and down-left mean the column to the left on even rows
// and the same column on odd rows; up-right and down-right the same column on even rows and the
// column to the right on odd rows.
enum class Toward : std::uint8_t {
    kSameCell,
    kLeft,
    kRight,
    kUpLeft,
    kUpRight,
    kDownLeft,
    kDownRight,
    kTwoUp,
    kTwoDown,
};

// W here is the neighbour's own W inside the cell that the direction leads to.
struct NeighbourLink {
    Toward toward;
    std::int32_t w;
};

// Reached by the Cairo pentagons. Shorter patterns leave the rest of the array zeroed, which reads
// as W 0 of the same cell, so loops must stop at the count or they would add false neighbours.
constexpr std::uint32_t kMostNeighbours = 5;
struct NeighbourPattern {
    std::uint32_t count;
    std::array<NeighbourLink, kMostNeighbours> links;
};

using T = Toward;
// Row number is the W of the primitive the links start from. In all seven tables the links are
// mutual: kite 0 names kite 4 up-right, and kite 4 names kite 0 down-left. A changed link needs
// its counterpart changed too, or two cells would disagree about being neighbours.
constexpr NeighbourPattern kKiteLinks[] = {
    {4, {{{T::kSameCell, 1}, {T::kSameCell, 5}, {T::kUpRight, 4}, {T::kUpLeft, 2}}}},
    {4, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kRight, 5}, {T::kUpRight, 3}}}},
    {4, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kRight, 4}, {T::kDownRight, 0}}}},
    {4, {{{T::kSameCell, 2}, {T::kSameCell, 4}, {T::kDownRight, 5}, {T::kDownLeft, 1}}}},
    {4, {{{T::kSameCell, 3}, {T::kSameCell, 5}, {T::kLeft, 2}, {T::kDownLeft, 0}}}},
    {4, {{{T::kSameCell, 0}, {T::kSameCell, 4}, {T::kLeft, 1}, {T::kUpLeft, 3}}}},
};
constexpr NeighbourPattern kMiniamondLinks[] = {
    {3, {{{T::kSameCell, 1}, {T::kDownRight, 2}, {T::kDownLeft, 5}}}},
    {3, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kSameCell, 5}}}},
    {4, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kUpLeft, 0}, {T::kDownLeft, 4}}}},
    {3, {{{T::kSameCell, 2}, {T::kSameCell, 4}, {T::kUpLeft, 5}}}},
    {3, {{{T::kSameCell, 3}, {T::kSameCell, 5}, {T::kUpRight, 2}}}},
    {4, {{{T::kSameCell, 1}, {T::kSameCell, 4}, {T::kUpRight, 0}, {T::kDownRight, 3}}}},
};
constexpr NeighbourPattern kDiponominoLinks[] = {
    {3, {{{T::kSameCell, 1}, {T::kDownRight, 3}, {T::kDownLeft, 5}}}},
    {4, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kSameCell, 4}, {T::kSameCell, 6}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kDownLeft, 5}}}},
    {4, {{{T::kSameCell, 2}, {T::kSameCell, 4}, {T::kUpLeft, 0}, {T::kUpLeft, 6}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kSameCell, 5}}}},
    {4, {{{T::kSameCell, 4}, {T::kSameCell, 6}, {T::kUpRight, 0}, {T::kUpRight, 2}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 5}, {T::kDownRight, 3}}}},
};
constexpr NeighbourPattern kCairoLinks[] = {
    {5,
     {{{T::kSameCell, 1},
       {T::kSameCell, 2},
       {T::kSameCell, 3},
       {T::kUpLeft, 1},
       {T::kUpRight, 3}}}},
    {5,
     {{{T::kSameCell, 0},
       {T::kSameCell, 2},
       {T::kRight, 3},
       {T::kDownRight, 0},
       {T::kUpRight, 2}}}},
    {5,
     {{{T::kSameCell, 0},
       {T::kSameCell, 1},
       {T::kSameCell, 3},
       {T::kDownLeft, 1},
       {T::kDownRight, 3}}}},
    {5,
     {{{T::kSameCell, 0}, {T::kLeft, 1}, {T::kSameCell, 2}, {T::kDownLeft, 0}, {T::kUpLeft, 2}}}},
};
constexpr NeighbourPattern kPolyponLinks[] = {
    {3, {{{T::kSameCell, 1}, {T::kLeft, 3}, {T::kUpLeft, 5}}}},
    {3, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kSameCell, 4}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kSameCell, 4}}}},
    {3, {{{T::kRight, 0}, {T::kSameCell, 2}, {T::kUpRight, 5}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 2}, {T::kSameCell, 5}}}},
    {3, {{{T::kSameCell, 4}, {T::kDownRight, 0}, {T::kDownLeft, 3}}}},
};
// Odd rows are shifted, so the cell straight above or below is two rows away. W 0 points up and
// meets W 3 of that upper cell, which points down.
constexpr NeighbourPattern kEquillateralLinks[] = {
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 5}, {T::kTwoUp, 3}}}},
    {3, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kUpRight, 4}}}},
    {3, {{{T::kSameCell, 1}, {T::kSameCell, 3}, {T::kDownRight, 5}}}},
    {3, {{{T::kSameCell, 2}, {T::kSameCell, 4}, {T::kTwoDown, 0}}}},
    {3, {{{T::kSameCell, 3}, {T::kSameCell, 5}, {T::kDownLeft, 1}}}},
    {3, {{{T::kSameCell, 0}, {T::kSameCell, 4}, {T::kUpLeft, 2}}}},
};
constexpr NeighbourPattern kRhombusLinks[] = {
    {4, {{{T::kSameCell, 1}, {T::kSameCell, 2}, {T::kDownRight, 1}, {T::kDownLeft, 2}}}},
    {4, {{{T::kSameCell, 0}, {T::kSameCell, 2}, {T::kLeft, 2}, {T::kUpLeft, 0}}}},
    {4, {{{T::kSameCell, 0}, {T::kSameCell, 1}, {T::kRight, 1}, {T::kUpRight, 0}}}},
};

// The result may lie off the grid; GetPrimitive turns that into null. From U 3 on even row 4,
// up-left gives (2, 3); from there, on an odd row, down-right gives (3, 4) again.
std::pair<std::int32_t, std::int32_t> NeighbourCell(std::int32_t u, std::int32_t v, Toward toward) {
    const bool odd = (v % 2) != 0;
    switch (toward) {
    case Toward::kSameCell:
        return {u, v};
    case Toward::kLeft:
        return {u - 1, v};
    case Toward::kRight:
        return {u + 1, v};
    case Toward::kUpLeft:
        return {odd ? u : u - 1, v - 1};
    case Toward::kUpRight:
        return {odd ? u + 1 : u, v - 1};
    case Toward::kDownLeft:
        return {odd ? u : u - 1, v + 1};
    case Toward::kDownRight:
        return {odd ? u + 1 : u, v + 1};
    case Toward::kTwoUp:
        return {u, v - 2};
    case Toward::kTwoDown:
        return {u, v + 2};
    }
    return {u, v};
}

// Clearing first keeps a second run from doubling the links. At the grid's edge, or beside a kite
// left out of the tiling, AddNeighbour is handed null, so users of a neighbour must be ready for
// null.
template <const auto& kPatterns>
void LinkNeighbours(PrimitiveGrid& grid, std::int32_t u, std::int32_t v, std::int32_t w) {
    CParvelPrimitive* cell = grid.GetPrimitive(u, v, w);
    if (cell == nullptr)
        return;
    cell->ClearNeighbours();
    const NeighbourPattern& pattern = kPatterns[static_cast<std::size_t>(w)];
    for (std::uint32_t i = 0; i < pattern.count; ++i) {
        const NeighbourLink& link = pattern.links[i];
        const auto [nu, nv] = NeighbourCell(u, v, link.toward);
        cell->AddNeighbour(grid.GetPrimitive(nu, nv, link.w));
    }
}

constexpr std::array<GridNeighbourLinker, kGridTypeCount> kNeighbourLinkers = {
    LinkNeighbours<kKiteLinks>,       LinkNeighbours<kMiniamondLinks>,
    LinkNeighbours<kDiponominoLinks>, LinkNeighbours<kCairoLinks>,
    LinkNeighbours<kPolyponLinks>,    LinkNeighbours<kEquillateralLinks>,
    LinkNeighbours<kRhombusLinks>,
};

// --- The seven grids -----------------------------------------------------------------------------

FloatPoint GridOrigin() {
    CPlayfieldLayout* layout = GetPlayfieldLayoutByName(kGridOriginLayout);
    CProp* level = layout != nullptr ? layout->FindPropByName(kGridOriginProp) : nullptr;
    // Without the editor's level the grids still need an origin.
    FloatPoint origin;
    if (level != nullptr)
        level->GetInitialPosition(origin);
    return origin;
}

// Owns the grids. The slots are filled together and emptied together, which lets GetPrimitiveGrid
// test only the first one.
std::array<std::unique_ptr<PrimitiveGrid>, kGridTypeCount>& Grids() {
    static std::array<std::unique_ptr<PrimitiveGrid>, kGridTypeCount> grids;
    return grids;
}

// Arrow heads of the connections.
constexpr float kArrowLength = 8.0f;
constexpr float kArrowBarbTurns[] = {-160.0f, -40.0f};
const ColorValue kConnectionColour(255, 0, 0, 255);
const ColorValue kArrowColour(255, 200, 0, 255);
constexpr float kConnectionWidth = 1.0f;

}  // namespace

const GridDimensions* GetGridDimensions(std::uint32_t gridType) {
    return IsValidGridType(gridType) ? &kDimensions[gridType] : nullptr;
}

// The type is checked before it indexes the builders. The placement is meaningful only on true, as
// BuildKite can write it and still refuse the cell.
bool PlaceGridCell(std::uint32_t gridType, std::int32_t u, std::int32_t v, std::int32_t w,
                   GridCellPlacement& out) {
    return IsValidGridType(gridType) && kCellBuilders[gridType](u, v, w, out);
}

// Returns null for a position outside the tiling. The caller owns the result and adds the grid's
// origin itself, as BuildCells does.
std::unique_ptr<CParvelPrimitive> CreateGridPrimitive(std::uint32_t gridType, std::int32_t u,
                                                      std::int32_t v, std::int32_t w,
                                                      PrimitiveKind primitiveType) {
    GridCellPlacement placement;
    if (!PlaceGridCell(gridType, u, v, w, placement))
        return nullptr;
    auto primitive = std::make_unique<CParvelPrimitive>();
    // Comes before the setters, so that the defaults do not replace the values from the placement.
    primitive->ResetToDefaults();
    primitive->SetStyleSheetIndex(placement.styleSheet);
    primitive->SetColor(placement.colour);
    primitive->SetAngle(placement.angle);
    primitive->SetPosition(placement.position.x, placement.position.y);
    primitive->SetPrimitiveType(primitiveType);
    // The casts cannot wrap, because PlaceGridCell has already refused negative values.
    primitive->SetGridPosition(gridType, static_cast<std::uint32_t>(u),
                               static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(w));
    return primitive;
}

// Compares with the counts only. A kite left out at the border, such as U 0, V 0, W 0, still
// passes although its grid holds no cell there, so a true result does not promise that GetGridCell
// finds one.
bool IsInsideItsGrid(const CParvelPrimitive& primitive) {
    const GridDimensions* grid = GetGridDimensions(primitive.GetGridType());
    return grid != nullptr && primitive.GetU() < grid->uCount && primitive.GetV() < grid->vCount &&
           primitive.GetW() < grid->wCount;
}

PrimitiveGrid::PrimitiveGrid(GridType gridType, const FloatPoint& origin)
    : m_GridType(gridType),
      m_Origin(origin),
      m_UCount(kDimensions[static_cast<std::uint32_t>(gridType)].uCount),
      m_VCount(kDimensions[static_cast<std::uint32_t>(gridType)].vCount),
      m_WCount(kDimensions[static_cast<std::uint32_t>(gridType)].wCount) {
    // All cells must exist before any is linked, since a link may lead to a cell with a higher U
    // or V that would otherwise still be missing.
    BuildCells();
    const GridNeighbourLinker link = kNeighbourLinkers[static_cast<std::uint32_t>(gridType)];
    for (std::uint32_t u = 0; u < m_UCount; ++u)
        for (std::uint32_t v = 0; v < m_VCount; ++v)
            for (std::uint32_t w = 0; w < m_WCount; ++w)
                link(*this, static_cast<std::int32_t>(u), static_cast<std::int32_t>(v),
                     static_cast<std::int32_t>(w));
    IndexCells();
}

PrimitiveGrid::~PrimitiveGrid() = default;

// The loops run U, then V, then W, and GetEntryIndex computes the same order, so neither can
// change alone.
void PrimitiveGrid::BuildCells() {
    const auto type = static_cast<std::uint32_t>(m_GridType);
    m_Cells.reserve(static_cast<std::size_t>(m_UCount) * m_VCount * m_WCount);
    for (std::uint32_t u = 0; u < m_UCount; ++u) {
        for (std::uint32_t v = 0; v < m_VCount; ++v) {
            for (std::uint32_t w = 0; w < m_WCount; ++w) {
                std::unique_ptr<CParvelPrimitive> cell = CreateGridPrimitive(
                    type, static_cast<std::int32_t>(u), static_cast<std::int32_t>(v),
                    static_cast<std::int32_t>(w), PrimitiveKind::kGridCell);
                if (cell != nullptr) {
                    const FPoint* at = cell->GetPosition();
                    cell->SetPosition(at->x + m_Origin.x, at->y + m_Origin.y);
                    cell->RebuildOutline();
                }
                // A null cell is stored too. Skipping it would move every later cell to a wrong
                // entry. Only the kite grid has such gaps, as the other builders accept every
                // position within the counts.
                m_Cells.push_back(std::move(cell));
            }
        }
    }
}

// Enters each cell under its entry number in m_Cells, which FindPrimitiveAtPoint uses to get back
// to the cell. Null cells and cells with an empty outline are left out and so can never be found
// by point.
void PrimitiveGrid::IndexCells() {
    m_Index.Clear();
    for (std::uint32_t i = 0; i < m_Cells.size(); ++i) {
        CParvelPrimitive* cell = m_Cells[i].get();
        if (cell == nullptr || cell->GetOutline().IsEmpty())
            continue;
        // The bounds at the rounded position may fall half a pixel short of the outline.
        const FPoint* at = cell->GetPosition();
        IRect bounds = cell->GetOutline().GetBoundsAt(*at);
        // One pixel on each side: bounds of 10, 20, 66, 70 become 9, 19, 67, 71. The surplus does
        // no harm, since a candidate is still tested against its real shape.
        bounds = {bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
        m_Index.Add(i, bounds);
    }
    m_Index.Build();
}

// Counts real cells only, so for Kites it is less than the 10 * 11 * 6 = 660 entries.
std::uint32_t PrimitiveGrid::GetPrimitiveCount() const {
    std::uint32_t count = 0;
    for (const auto& cell : m_Cells)
        count += cell != nullptr ? 1 : 0;
    return count;
}

// Gives -1 outside the counts. For Kites, U 2, V 3, W 4 is (11 * 2 + 3) * 6 + 4 = 154.
std::int32_t PrimitiveGrid::GetEntryIndex(std::int32_t u, std::int32_t v, std::int32_t w) const {
    if (u < 0 || v < 0 || w < 0 || static_cast<std::uint32_t>(u) >= m_UCount ||
        static_cast<std::uint32_t>(v) >= m_VCount || static_cast<std::uint32_t>(w) >= m_WCount)
        return -1;
    return (static_cast<std::int32_t>(m_VCount) * u + v) * static_cast<std::int32_t>(m_WCount) + w;
}

CParvelPrimitive* PrimitiveGrid::GetPrimitive(std::int32_t u, std::int32_t v,
                                              std::int32_t w) const {
    // W is checked too: a file may name any W, and a W past the cell would read another cell.
    const std::int32_t index = GetEntryIndex(u, v, w);
    return index >= 0 ? m_Cells[static_cast<std::size_t>(index)].get() : nullptr;
}

// A position of another grid type gives null, as the same U, V and W would name an unrelated cell
// here. A value too large for a signed number turns negative in the cast and is refused by
// GetEntryIndex.
CParvelPrimitive* PrimitiveGrid::GetPrimitive(const GridPosition& position) const {
    if (position.gridType != static_cast<std::uint32_t>(m_GridType))
        return nullptr;
    return GetPrimitive(static_cast<std::int32_t>(position.u),
                        static_cast<std::int32_t>(position.v),
                        static_cast<std::int32_t>(position.w));
}

// The index narrows the search to cells whose widened bounds may hold the point, and ContainsPoint
// decides. Entries need no null check, because IndexCells adds none for null cells. If two cells
// claim the point, the first candidate wins.
CParvelPrimitive* PrimitiveGrid::FindPrimitiveAtPoint(const FloatPoint& point) const {
    for (std::uint32_t entry : m_Index.CandidatesAt(point)) {
        CParvelPrimitive* cell = m_Cells[entry].get();
        if (cell->ContainsPoint(point))
            return cell;
    }
    return nullptr;
}

void PrimitiveGrid::DrawInsideEditLevel() const {
    CPlayfieldLayout* layout = GetPlayfieldLayoutByName(kGridOriginLayout);
    CProp* level = layout != nullptr ? layout->FindPropByName(kGridOriginProp) : nullptr;
    if (level == nullptr)
        return;
    BoardServices& board = GetBoardServices();
    for (const auto& cell : m_Cells)
        if (cell != nullptr && board.IsPrimitiveInsideBoard(*level, *cell))
            cell->Draw();
}

// Cells are drawn even when there is no screen frame; only the lines need one. Since links are
// mutual, each connection is drawn from both ends and gets a head at each.
void PrimitiveGrid::DrawConnections() const {
    if (!GetBoardServices().ShowsGridConnections())
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    for (const auto& cell : m_Cells) {
        if (cell == nullptr)
            continue;
        cell->Draw();
        if (screen == nullptr)
            continue;
        const FPoint from = *cell->GetPosition();
        for (std::uint32_t i = 0; i < cell->GetNeighbourCount(); ++i) {
            const CParvelPrimitive* neighbour = cell->GetNeighbour(i);
            if (neighbour == nullptr)
                continue;
            const FPoint to = *neighbour->GetPosition();
            screen->DrawSmoothLine(from.x, from.y, to.x, to.y, kConnectionColour, kConnectionWidth);
            // The head: two barbs from the neighbour's end, turned away from the line back.
            const float dx = from.x - to.x, dy = from.y - to.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // Two cells at the same position have no direction, and the barbs below would divide
            // by zero.
            if (length <= 0)
                continue;
            for (float turn : kArrowBarbTurns) {
                float s = 0, c = 0;
                FastSinCos(turn * kDegreesToRadians, &s, &c);
                // Rotates the vector back to the start and divides by its length, which leaves a
                // unit vector. For a line from (0, 0) to (10, 0), the -40 degree turn gives about
                // (-0.77, 0.64), so that barb ends near (3.9, 5.1).
                const float bx = (dx * c - dy * s) / length, by = (dx * s + dy * c) / length;
                screen->DrawSmoothLine(to.x, to.y, to.x + bx * kArrowLength,
                                       to.y + by * kArrowLength, kArrowColour, kConnectionWidth);
            }
        }
    }
}

// The pointer stays owned by Grids and is good only until DestroyPrimitiveGrids. Asking for any
// one type builds all seven, so the first call is the costly one and needs the primitive style
// sheets loaded.
PrimitiveGrid* GetPrimitiveGrid(std::uint32_t gridType) {
    if (!IsValidGridType(gridType))
        return nullptr;
    auto& grids = Grids();
    if (grids[0] == nullptr) {
        const FloatPoint origin = GridOrigin();
        for (std::uint32_t type = 0; type < kGridTypeCount; ++type)
            grids[type] = std::make_unique<PrimitiveGrid>(static_cast<GridType>(type), origin);
    }
    return grids[gridType].get();
}

// Finds the grid's own cell at the position a primitive carries, which is a different object from
// the primitive passed in unless that is itself a grid cell. Null for an unknown type or a
// position without a cell.
CParvelPrimitive* GetGridCell(const CParvelPrimitive& primitive) {
    const PrimitiveGrid* grid = GetPrimitiveGrid(primitive.GetGridType());
    return grid != nullptr ? grid->GetPrimitive(primitive.GetGridPosition()) : nullptr;
}

// Invalidates every grid and cell pointer handed out before. The style cache is emptied even if no
// grid was built, since PlaceGridCell fills it on its own. A later GetPrimitiveGrid builds
// everything anew and reads the origin again.
void DestroyPrimitiveGrids() {
    for (auto& grid : Grids())
        grid.reset();
    for (auto& styles : StyleIndices())
        styles.fill(std::nullopt);
}
