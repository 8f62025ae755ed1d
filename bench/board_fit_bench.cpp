// The searches a held piece makes of the board each frame, on a full board of the largest grid:
// one fit test at a point, and the closest-fit search, which tests the piece on every open cell
// and keeps the nearest that fits. Items are fit tests.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "props/plugins/prop_plugins.h"

namespace {

// Both benchmarks time SimpleTestShape on a board that FullBoard sets up outside the timed loop.
// Its constructor puts a primitive on each filled entry of the largest grid, makes that level the
// current one and builds a one-cell piece to match the first filled entry. The benchmarks then
// take their test points from the open primitives. The style sheet libraries and the current level
// are shared by the whole process: StartBoard fills the libraries once, while each FullBoard sets
// the current level and clears it again, so two must not be alive together.
constexpr float kShapeWidth = 28.0f;

struct Kind {
    const char* name;
    // Each point is polar, the angle first and the distance from the centre second: {90, .866f}
    // lies .866 * 28, about 24 pixels, out.
    std::vector<FloatPoint> corners;  // degrees, shape widths
    // How many turns within a full circle lay the shape onto itself: 4 for a square, 2 for a
    // rhombus, 1 for a kite.
    std::uint32_t symmetry;
};

std::vector<FloatPoint> Regular(std::initializer_list<float> angles, float length) {
    std::vector<FloatPoint> corners;
    for (float angle : angles)
        corners.push_back({angle, length});
    return corners;
}

const std::vector<Kind>& Kinds() {
    // Square and Square B are nearly the same form an eighth of a turn apart, with corners from 0
    // and from 45 degrees.
    static const std::vector<Kind> kinds = {
        {"Kite", {{0, .74f}, {104.2f, .516f}, {180, .415f}, {255.8f, .516f}}, 1},
        {"Triangle Equillateral", Regular({0, 120, 240}, .58f), 3},
        {"Square", Regular({0, 90, 180, 270}, .71f), 4},
        {"Triangle Isosceles A", {{0, .73f}, {118.4f, .568f}, {241.6f, .568f}}, 1},
        {"Square B", Regular({45, 135, 225, 315}, .707f), 4},
        {"Rhombus B", {{45, 1.061f}, {135, .354f}, {225, 1.061f}, {315, .354f}}, 2},
        {"Pentagon",
         {{0, .506f}, {72.3f, .593f}, {148.2f, .453f}, {211.8f, .453f}, {287.7f, .593f}},
         1},
        {"Triangle Isosceles B", {{0, .25f}, {106.1f, .901f}, {253.9f, .901f}}, 1},
        {"Triangle Equillateral B", Regular({0, 120, 240}, .58f), 3},
        {"Rhombus", {{0, .5f}, {90, .866f}, {180, .5f}, {270, .866f}}, 2},
    };
    return kinds;
}

// The grids' primitive kinds, and a one-cell piece kind of each.
void StartBoard() {
    // The static's initialiser runs on the first call only, so later FullBoards don't add the
    // primitive kinds to the library again.
    static const bool started = [] {
        BuildClassRecords();
        RegisterPropPlugins();
        (void)InstallLevelBoardServices();
        CShapeStyleSheetLibrary& pieces = GetShapeStyleSheetLibrary();
        (void)pieces.AddLoadedItem(std::make_unique<CPropParvelShapeStyleSheet>(), "!None");
        CShapePrimitiveStyleSheetLibrary& primitives = GetShapePrimitiveStyleSheetLibrary();
        for (const Kind& kind : Kinds()) {
            auto sheet = std::make_unique<CPropParvelShapePrimitiveStyleSheet>();
            // The reset comes before the setters, so that the corners and symmetry set next are
            // what the library receives.
            sheet->ResetToDefaults();
            sheet->SetPoints(kind.corners);
            sheet->SetRotationalSymmetryOrder(kind.symmetry);
            (void)primitives.AddLoadedItem(std::move(sheet), kind.name);
        }
        return true;
    }();
    (void)started;
}

std::uint32_t LargestGrid() {
    std::uint32_t largest = 0;
    // Type 0 is the starting candidate, so the loop begins at 1; the strict comparison keeps the
    // lowest type when counts tie.
    for (std::uint32_t type = 1; type < kGridTypeCount; ++type)
        if (GetPrimitiveGrid(type)->GetPrimitiveCount() >
            GetPrimitiveGrid(largest)->GetPrimitiveCount())
            largest = type;
    return largest;
}

// A one-cell piece kind of the cell's primitive kind, turning by the grid's steps.
ListIndex PieceKindFor(const CParvelPrimitive& cell) {
    GridCellPlacement placement;
    (void)PlaceGridCell(cell.GetGridType(), static_cast<std::int32_t>(cell.GetU()),
                        static_cast<std::int32_t>(cell.GetV()),
                        static_cast<std::int32_t>(cell.GetW()), placement);
    auto kind = std::make_unique<CPropParvelShapeStyleSheet>();
    kind->ResetToDefaults();
    kind->AddPrimitive(cell.GetGridPosition());
    // The placement is in pixels and the offset in shape widths: a cell placed at x = 42 gives 42
    // / 28 = 1.5.
    kind->SetOffsetToOrigin(
        {placement.position.x / kShapeWidth, placement.position.y / kShapeWidth});
    const float angles[] = {0};
    kind->SetMatchingAngles(angles);
    return static_cast<ListIndex>(GetShapeStyleSheetLibrary().AddLoadedItem(
        std::move(kind), ("Bench Single " + std::to_string(cell.GetGridType())).c_str()));
}

struct FullBoard {
    CPropParvelLevelStyleSheet level;
    CPropParvelLevel board;
    // Made in the constructor body, after StartBoard, whereas level and board are already
    // constructed when the body begins.
    std::unique_ptr<CPropParvelShape> piece;
    std::uint32_t cells = 0;

    FullBoard() {
        StartBoard();
        const std::uint32_t type = LargestGrid();
        const PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        const CParvelPrimitive* first = nullptr;
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            const CParvelPrimitive* cell = grid.GetEntry(e);
            // A grid entry may be null; such entries get no primitive and are left out of the cell
            // count.
            if (cell == nullptr)
                continue;
            // Keeps the first filled entry, which decides the piece's kind. The grid must have at
            // least one, as the pointer is dereferenced below.
            first = first != nullptr ? first : cell;
            auto primitive = CreateGridPrimitive(type, static_cast<std::int32_t>(cell->GetU()),
                                                 static_cast<std::int32_t>(cell->GetV()),
                                                 static_cast<std::int32_t>(cell->GetW()),
                                                 PrimitiveKind::kNothing);
            primitive->SetPlayableDepth(1);
            glyph->AddPrimitive(std::move(primitive));
            ++cells;
        }
        level.ResetToDefaults();
        level.AddGlyph(std::move(glyph));
        // No call here hands the level to the board, so it is made current before the board starts
        // its attempt.
        SetCurrentLevelStyleSheet(&level);
        board.ResetToDefaults();
        board.SetPlayMode(true);
        board.SetPositionInt({static_cast<std::int32_t>(grid.GetOrigin().x),
                              static_cast<std::int32_t>(grid.GetOrigin().y)});
        board.ResetForNewAttempt();
        piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(PieceKindFor(*first));
        piece->SetAngleAndPosition(0, {400, 300});
    }
    // The body runs before the members are destroyed, so the current level is cleared while the
    // level still exists.
    ~FullBoard() { SetCurrentLevelStyleSheet(nullptr); }
};

void FitTestOnAFullBoard(benchmark::State& state) {
    FullBoard full;
    // A cell near the middle of the board of the piece's kind.
    std::uint32_t cell = GetOpenPrimitiveCount(0) / 2;
    // The middle cell may not take the piece, so the scan moves on to the first that does. With 10
    // open cells it starts at 5 and can stop at 9 untested; the check after the timed loop covers
    // that case.
    while (cell + 1 < GetOpenPrimitiveCount(0) &&
           !full.board.SimpleTestShape(*full.piece, *GetOpenPrimitive(0, cell)->GetPosition(), 0))
        ++cell;
    // Copied before timing, so the loop measures the fit test without the lookup of the cell.
    const FPoint at = *GetOpenPrimitive(0, cell)->GetPosition();
    bool fits = false;
    for (auto _ : state) {
        fits = full.board.SimpleTestShape(*full.piece, at, 0);
        benchmark::DoNotOptimize(fits);
    }
    if (!fits)
        state.SkipWithError("the piece does not fit on its own cell");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FitTestOnAFullBoard);

// The piece tried on every open cell of the glyph in play, nearest to the mouse kept.
void ClosestFitSearchOnAFullBoard(benchmark::State& state) {
    FullBoard full;
    const FloatPoint mouse{400, 300};
    std::uint32_t fitting = 0;
    for (auto _ : state) {
        // Close to the largest float, so the first fitting cell replaces it.
        float best = 3.4e38f;
        const CParvelPrimitive* nearest = nullptr;
        // Restarted each pass, so the counter reports the fits of one pass rather than a sum over
        // all iterations.
        fitting = 0;
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(0); ++i) {
            const CParvelPrimitive* cell = GetOpenPrimitive(0, i);
            const FPoint& at = *cell->GetPosition();
            if (!full.board.SimpleTestShape(*full.piece, at, 0))
                continue;
            ++fitting;
            const float dx = at.x - mouse.x;
            const float dy = at.y - mouse.y;
            // Squared distances order the cells as true ones would, without a square root: a cell
            // at (430, 340) scores 900 + 1600 = 2500. On a tie the earlier cell stays.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                nearest = cell;
            }
        }
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["cells"] = static_cast<double>(full.cells);
    state.counters["fitting"] = static_cast<double>(fitting);
    // A pass counts one item per primitive placed on the board, whether or not the piece fits
    // there.
    state.SetItemsProcessed(state.iterations() * full.cells);
}
BENCHMARK(ClosestFitSearchOnAFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
