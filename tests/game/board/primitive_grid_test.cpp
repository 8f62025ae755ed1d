/*
 * Checks the grids of tiling cells against the board content that the fixture writes before each
 * test. Cells are looked up by type, column, row and place within the cell group, or walked as
 * flat entries in which a missing cell is a null pointer. The tests compare counts, positions,
 * neighbour links, point look-up and free-standing copies with numbers worked out here or with a
 * slower scan. The last two draw into a headless frame, one reading single pixels back and the
 * other writing a picture per grid. The grids are shared by the whole process, so the test that
 * destroys them also has them built anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "foundation/math/random.h"
#include "frames/frame.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "objects/lists/static_table_array.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

class PrimitiveGridTest : public testing::Test {
protected:
    void SetUp() override { fixtures::WriteBoardContent(); }

    // Dereferences the look-up unchecked, so it is meant for the real grid types; a number past
    // the last type gives a null pointer.
    static PrimitiveGrid& Grid(GridType type) {
        return *GetPrimitiveGrid(static_cast<std::uint32_t>(type));
    }
};

float Distance(const FloatPoint& a, const FloatPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How many corners of a lie on corners of b: neighbours in a tiling share an edge.
int SharedCorners(CParvelPrimitive& a, CParvelPrimitive& b) {
    // Corners are compared by distance because rounded lengths and turned outlines seldom give
    // equal floats for the same point.
    constexpr float kSamePoint = 0.6f;  // pixels; the outlines' lengths are given to 3 places
    int shared = 0;
    const Polygon2D& pa = a.GetOutline();
    const Polygon2D& pb = b.GetOutline();
    // The last outline point is left out here and in the inner loop, so a closing point that
    // repeats the first is not counted twice. Writing i + 1 < count also keeps an empty outline
    // from wrapping the unsigned count.
    for (std::uint32_t i = 0; i + 1 < pa.GetCount(); ++i) {
        // Outline points are relative to their primitive, so each position is added before points
        // of two cells can be compared.
        const FloatPoint ca{pa.GetPoint(i).x + a.GetPosition()->x,
                            pa.GetPoint(i).y + a.GetPosition()->y};
        for (std::uint32_t j = 0; j + 1 < pb.GetCount(); ++j) {
            const FloatPoint cb{pb.GetPoint(j).x + b.GetPosition()->x,
                                pb.GetPoint(j).y + b.GetPosition()->y};
            if (Distance(ca, cb) < kSamePoint) {
                ++shared;
                // One match is enough: a corner of a counts at most once, however many points of b
                // lie near it.
                break;
            }
        }
    }
    return shared;
}

TEST_F(PrimitiveGridTest, SevenGridsHoldAllTheirEntriesWithOnlyKitesMissing) {
    // One row per grid type in enum order, holding the U, V and W counts.
    const std::uint32_t expected[kGridTypeCount][3] = {
        {10, 11, 6}, {8, 14, 6}, {7, 12, 7}, {9, 16, 4}, {11, 12, 6}, {7, 21, 6}, {11, 12, 3}};
    std::uint32_t entries = 0, missing = 0;
    for (std::uint32_t type = 0; type < kGridTypeCount; ++type) {
        const PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        EXPECT_EQ(grid.GetUCount(), expected[type][0]) << type;
        EXPECT_EQ(grid.GetVCount(), expected[type][1]) << type;
        EXPECT_EQ(grid.GetWCount(), expected[type][2]) << type;
        entries += grid.GetEntryCount();
        missing += grid.GetEntryCount() - grid.GetPrimitiveCount();
        if (type != static_cast<std::uint32_t>(GridType::kKites)) {
            EXPECT_EQ(grid.GetPrimitiveCount(), grid.GetEntryCount()) << type;
        }
    }
    // The sum of U x V x W over the rows above: 660 + 672 + 588 + 576 + 792 + 882 + 396 = 4566.
    EXPECT_EQ(entries, 4566u);
    // The loop lets only the kites have gaps, so 550 of their 660 entries hold a cell.
    EXPECT_EQ(missing, 110u);
    EXPECT_EQ(GetPrimitiveGrid(kGridTypeCount), nullptr);
}

TEST_F(PrimitiveGridTest, KitesOutsideTheBoardAreMissing) {
    const PrimitiveGrid& kites = Grid(GridType::kKites);
    EXPECT_EQ(kites.GetPrimitive(0, 0, 0), nullptr);  // would lie above the board
    EXPECT_NE(kites.GetPrimitive(0, 0, 2), nullptr);
    EXPECT_NE(kites.GetPrimitive(0, 0, 3), nullptr);
    // The last column has no cells on odd rows: 5 rows of 6 places account for 30 of the 110
    // missing kites.
    for (std::int32_t v : {1, 3, 5, 7, 9})
        for (std::int32_t w = 0; w < 6; ++w)
            EXPECT_EQ(kites.GetPrimitive(9, v, w), nullptr) << v << " " << w;
    // Angles are not reduced modulo a turn.
    EXPECT_FLOAT_EQ(kites.GetPrimitive(1, 1, 4)->GetAngle(), 420.0f);
    // Reduced to one turn this would be 120, and the 420 above would be 60.
    EXPECT_FLOAT_EQ(kites.GetPrimitive(1, 1, 5)->GetAngle(), 480.0f);
}

TEST_F(PrimitiveGridTest, PositionsOutsideTheGridGiveNothing) {
    const PrimitiveGrid& rhombuses = Grid(GridType::kRhombuses);
    // The rhombus grid is 11 x 12 x 3, so each axis is tried at -1 and at its count. The last case
    // has a valid column and place with only the row too high.
    const std::int32_t cases[][3] = {{-1, 0, 0}, {0, -1, 0}, {11, 0, 0}, {0, 12, 0},
                                     {0, 0, 3},  {0, 0, -1}, {3, 12, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(rhombuses.GetPrimitive(c[0], c[1], c[2]), nullptr)
            << c[0] << " " << c[1] << " " << c[2];
    // The highest valid index on all three axes at once, which shows that the limits above are not
    // one too low.
    EXPECT_NE(rhombuses.GetPrimitive(10, 11, 2), nullptr);
}

TEST_F(PrimitiveGridTest, CellsLieAtTheOriginPlusTheirCellPointWithOddRowsShifted) {
    // Polypons shift odd rows by 42, not by half their column pitch.
    const PrimitiveGrid& polypons = Grid(GridType::kPolypons);
    const FPoint even = *polypons.GetPrimitive(2, 2, 4)->GetPosition();
    const FPoint odd = *polypons.GetPrimitive(2, 3, 4)->GetPosition();
    // Column 2 at a pitch of 48.44 gives 96.88 to the right of the origin; this cell point adds
    // nothing in x.
    EXPECT_FLOAT_EQ(even.x, fixtures::kGridOrigin.x + 2 * 48.44f);
    EXPECT_FLOAT_EQ(even.y, fixtures::kGridOrigin.y + 2 * 42.0f + 7.0f);
    // Half the column pitch would give 24.22 here instead.
    EXPECT_FLOAT_EQ(odd.x - even.x, 42.0f);
    const CParvelPrimitive& kite = *Grid(GridType::kKites).GetPrimitive(1, 1, 1);
    // Column 1 gives 56, the odd row adds 28 and the cell point 17.944, together 101.944 from the
    // origin.
    EXPECT_NEAR(kite.GetPosition()->x, fixtures::kGridOrigin.x + 56 + 28 + 17.944f, 0.001f);
    EXPECT_NEAR(kite.GetPosition()->y, fixtures::kGridOrigin.y + 48.44f - 10.36f, 0.001f);
    EXPECT_EQ(kite.GetGridPosition(), (GridPosition{0, 1, 1, 1}));
    EXPECT_EQ(kite.GetPrimitiveType(), PrimitiveKind::kGridCell);
}

TEST_F(PrimitiveGridTest, NeighbourListsHaveOneLengthPerKindOfCellAndShareAnEdge) {
    for (std::uint32_t type = 0; type < kGridTypeCount; ++type) {
        PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        // Maps a cell's W to the neighbour count of the first cell met with that W.
        std::map<std::uint32_t, std::uint32_t> lengthOfW;
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            CParvelPrimitive* cell = grid.GetEntry(e);
            if (cell == nullptr)
                continue;
            // emplace leaves an existing entry alone, so the first cell sets the length and later
            // cells of the same W are held to it.
            const auto [it, added] = lengthOfW.emplace(cell->GetW(), cell->GetNeighbourCount());
            EXPECT_EQ(cell->GetNeighbourCount(), it->second) << type;
            for (std::uint32_t n = 0; n < cell->GetNeighbourCount(); ++n) {
                CParvelPrimitive* neighbour = cell->GetNeighbour(n);
                // Polypon rows overlap (their odd-row shift is kept for stored positions), so
                // their neighbours in other rows meet no edge.
                if (neighbour == nullptr ||
                    (type == static_cast<std::uint32_t>(GridType::kPolypons) &&
                     neighbour->GetV() != cell->GetV()))
                    continue;
                // Two common corners make an edge; cells that touch at a single point would give
                // 1.
                EXPECT_GE(SharedCorners(*cell, *neighbour), 2)
                    << type << ": " << cell->GetU() << "," << cell->GetV() << "," << cell->GetW()
                    << " and " << neighbour->GetU() << "," << neighbour->GetV() << ","
                    << neighbour->GetW();
            }
        }
    }
    // A rhombus on the last row has no cells below it, but keeps their places in its list.
    const CParvelPrimitive& last = *Grid(GridType::kRhombuses).GetPrimitive(4, 11, 0);
    // Fatal, because the lines below read places up to 3 of this list.
    ASSERT_EQ(last.GetNeighbourCount(), 4u);
    EXPECT_NE(last.GetNeighbour(1), nullptr);
    EXPECT_EQ(last.GetNeighbour(2), nullptr);
    EXPECT_EQ(last.GetNeighbour(3), nullptr);
}

TEST_F(PrimitiveGridTest, UpLeftIsTheSameColumnOnOddRowsAndTheColumnLeftOnEvenRows) {
    // Rhombus W1 lists its up-left W0 last.
    const PrimitiveGrid& grid = Grid(GridType::kRhombuses);
    // Going up from odd row 3 keeps column 3, while from even row 4 it leads to column 2. Mixing
    // up the two parities would link cells that do not touch.
    EXPECT_EQ(grid.GetPrimitive(3, 3, 1)->GetNeighbour(3), grid.GetPrimitive(3, 2, 0));
    EXPECT_EQ(grid.GetPrimitive(3, 4, 1)->GetNeighbour(3), grid.GetPrimitive(2, 3, 0));
}

TEST_F(PrimitiveGridTest, FindingByPointAgreesWithAScanInEntryOrder) {
    // A fixed seed gives the same points on each run, so a failure can be repeated.
    Random random(20261228);
    for (std::uint32_t type = 0; type < kGridTypeCount; ++type) {
        const PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        for (int i = 0; i < 20000; ++i) {
            // The range starts 40 pixels left of and above the origin, so points beside the cells
            // can come up too; there both searches must give null.
            const FloatPoint point{random.Float(fixtures::kGridOrigin.x - 40, 700),
                                   random.Float(fixtures::kGridOrigin.y - 40, 620)};
            CParvelPrimitive* scanned = nullptr;
            // Stops at the first hit, so where outlines overlap or a point lies on a common edge
            // the lowest entry wins. The fast look-up has to settle such ties the same way.
            for (std::uint32_t e = 0; e < grid.GetEntryCount() && scanned == nullptr; ++e)
                if (grid.GetEntry(e) != nullptr && grid.GetEntry(e)->ContainsPoint(point))
                    scanned = grid.GetEntry(e);
            // Fatal, so a broken look-up reports its first wrong point and not up to 20000 per
            // grid.
            ASSERT_EQ(grid.FindPrimitiveAtPoint(point), scanned)
                << type << " at " << point.x << "," << point.y;
        }
        // Every cell holds its own position (where Polypon rows overlap, an earlier one may too).
        if (type == static_cast<std::uint32_t>(GridType::kPolypons))
            continue;
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e)
            if (CParvelPrimitive* cell = grid.GetEntry(e)) {
                EXPECT_EQ(grid.FindPrimitiveAtPoint(*cell->GetPosition()), cell)
                    << type << " " << e;
            }
    }
}

TEST_F(PrimitiveGridTest, CreatedPrimitivesCarryTheirCellButNotTheOrigin) {
    // The arguments are grid type, U, V, W and the primitive kind, so this matches cell (2, 3, 2)
    // of the Miniamonds grid.
    auto square = CreateGridPrimitive(1, 2, 3, 2, PrimitiveKind::kPiece);
    ASSERT_NE(square, nullptr);
    const CParvelPrimitive& cell = *Grid(GridType::kMiniamonds).GetPrimitive(2, 3, 2);
    EXPECT_EQ(square->GetGridPosition(), (GridPosition{1, 2, 3, 2}));
    EXPECT_EQ(square->GetPrimitiveType(), PrimitiveKind::kPiece);
    EXPECT_EQ(square->GetPlayableDepth(), 1);  // reset to its property defaults
    // The created primitive stands alone: the neighbour links belong to the cells of the grid.
    EXPECT_EQ(square->GetNeighbourCount(), 0u);
    EXPECT_EQ(square->GetStyleSheetIndex(), cell.GetStyleSheetIndex());
    // The grid's cell includes the origin and the created primitive does not, so adding it must
    // give the same x.
    EXPECT_FLOAT_EQ(square->GetPosition()->x + fixtures::kGridOrigin.x, cell.GetPosition()->x);
    EXPECT_EQ(GetShapePrimitiveStyleSheetLibrary().GetName(square->GetStyleSheetIndex()),
              std::string("Square"));
    // Type 0 is the kites, whose place (0, 0, 0) is one of the missing cells, so there is nothing
    // to create.
    EXPECT_EQ(CreateGridPrimitive(0, 0, 0, 0, PrimitiveKind::kPiece), nullptr);
    // The types run from 0 to 6, so 7 is the first invalid one.
    EXPECT_EQ(CreateGridPrimitive(7, 0, 0, 0, PrimitiveKind::kPiece), nullptr);
    EXPECT_EQ(CreateGridPrimitive(0xFFFFFFFF, 0, 0, 0, PrimitiveKind::kPiece), nullptr);
}

// A start whose data holds no primitive kinds builds cells of no kind; the grids of a later start
// in the same process, built after the shut-down freed these, name the kinds of its own data.
TEST_F(PrimitiveGridTest, GridsBuiltAfterTheShutDownTakeTheKindsOfTheNewData) {
    // Looks the cell up anew on each call, because the grids are destroyed between the calls and a
    // kept pointer would dangle.
    auto squareCellKind = [] {
        return Grid(GridType::kMiniamonds).GetPrimitive(2, 3, 2)->GetStyleSheetIndex();
    };
    // The old grids go before the library is emptied, so the next look-up has to build its cells
    // from the empty library.
    DestroyPrimitiveGrids();
    GetShapePrimitiveStyleSheetLibrary().Empty();
    // Read as a signed number, the index of a cell without a kind is negative.
    EXPECT_LT(static_cast<int>(squareCellKind()), 0);
    // The cells without kinds must go too, or the look-up at the end could still meet them instead
    // of cells built from the new data.
    DestroyPrimitiveGrids();
    // A fatal failure inside a helper only leaves that helper; the macro makes it end this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(fixtures::WriteBoardContent());
    EXPECT_STREQ(GetShapePrimitiveStyleSheetLibrary().GetName(squareCellKind()), "Square");
}

// Services that say which cells lie inside the editor's board and switch the connections on.
class EditorBoard : public fixtures::TestBoard {
public:
    // Counts each question, whatever the answer. Cells pass only when asked about the prop that
    // holds the grid origin and only left of x = 300, so a query with another prop would leave the
    // picture empty.
    bool IsPrimitiveInsideBoard(const CProp& level, const CParvelPrimitive& primitive) override {
        ++asked;
        return level.GetName() == DString(kGridOriginProp) && primitive.GetPosition()->x < 300;
    }
    bool ShowsGridConnections() override { return showConnections; }

    int asked = 0;
    bool showConnections = false;
};

TEST_F(PrimitiveGridTest, DrawsTheCellsInsideTheEditorsBoardAndConnectionsOnRequest) {
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    // Never handed to the grid: its existence is enough for the grid to reach it, so it must
    // outlive the draw calls below.
    EditorBoard board;
    const PrimitiveGrid& grid = Grid(GridType::kRhombuses);
    // Masks off the alpha byte, so that white compares as 0xFFFFFF whatever alpha the frame
    // stores.
    auto pixel = [&](std::int32_t x, std::int32_t y) {
        return fixtures::PixelWord(screen.Screen(), x, y) & 0x00FFFFFFu;
    };
    auto clear = [&] {
        screen.Screen().FillRect(IRect{0, 0, 800, 600}, ColorValue(255, 255, 255));
    };
    // Every cell is asked about; only those left of x = 300 are drawn, as faint outlines.
    clear();
    grid.DrawInsideEditLevel();
    EXPECT_EQ(board.asked, static_cast<int>(grid.GetPrimitiveCount()));
    const FPoint* left = grid.GetPrimitive(1, 2, 0)->GetPosition();
    const FPoint* right = grid.GetPrimitive(9, 2, 0)->GetPosition();
    // The top corner of a rhombus at angle 0 lies 14 pixels above its position.
    EXPECT_NE(pixel(static_cast<std::int32_t>(left->x), static_cast<std::int32_t>(left->y - 14)),
              0xFFFFFFu);
    EXPECT_EQ(pixel(static_cast<std::int32_t>(right->x), static_cast<std::int32_t>(right->y - 14)),
              0xFFFFFFu);

    // Connections: nothing while the toggle is off, red links between cell positions when on.
    clear();
    // The toggle is still off, so this call must leave the cleared frame white.
    grid.DrawConnections();
    const FPoint* a = grid.GetPrimitive(4, 4, 0)->GetPosition();
    const FPoint* b = grid.GetPrimitive(4, 4, 1)->GetPosition();
    // Halfway between two linked cells, a point on the straight line that joins their positions.
    const std::int32_t mx = static_cast<std::int32_t>((a->x + b->x) / 2);
    const std::int32_t my = static_cast<std::int32_t>((a->y + b->y) / 2);
    EXPECT_EQ(pixel(mx, my), 0xFFFFFFu);
    board.showConnections = true;
    grid.DrawConnections();
    // Red above green proves both that something was drawn and that it is reddish, without fixing
    // the exact shade: on white both are 255 and the check fails.
    EXPECT_GT((pixel(mx, my) >> 16) & 0xFF, (pixel(mx, my) >> 8) & 0xFF);
}

// Each grid tiled with the outlines of its primitive kinds, one picture per grid, each cell
// filled in its editor colour and outlined, with its neighbour links drawn from its centre.
TEST_F(PrimitiveGridTest, DrawsEveryGridAsATiling) {
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    for (std::uint32_t type = 0; type < kGridTypeCount; ++type) {
        CFrame& frame = screen.Screen();
        frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(240, 230, 210));
        const PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            CParvelPrimitive* cell = grid.GetEntry(e);
            if (cell == nullptr)
                continue;
            const ColorValue& c = cell->GetColor();
            // An opaque colour made from the blue part alone: red is 255 minus it, green equals it
            // and blue is fixed at 0x60. A blue of 200 gives red 55 and green 200, or 0xFF37C860.
            const std::uint32_t shade = 0xFF000000u |
                                        (static_cast<std::uint32_t>(255 - c.GetBlue()) << 16) |
                                        (static_cast<std::uint32_t>(c.GetBlue()) << 8) | 0x60u;
            // Filled first, so that what Draw adds lies on top of the fill.
            cell->FillOutline(shade);
            cell->Draw();
        }
        const std::string name = std::string("grid ") + GetGridTypeNames().GetName(type);
        // Only the writing of the picture is checked; how the tiling looks is left to whoever
        // opens it.
        EXPECT_FALSE(fixtures::WritePicture(frame, name).empty()) << name;
    }
}

}  // namespace
