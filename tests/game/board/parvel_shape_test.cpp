/*
 * Follows pieces through turning, matching to open primitives, folding out, breaking up, fading
 * and flashing. A piece starts in a unique_ptr and passes to the test board through Place, which
 * moves the matched primitives from open to closed, so tests that go on using it take a raw
 * pointer first. FoldOut and BreakIntoSinglePrimitives then change the board's lists, which the
 * checks count. Time passes in the steps given to Update or UpdateDeepShapeFade.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "support/game/board_content.h"

namespace {

constexpr float kStep = 1.0f / 60;
// The cell offsets are given to two places, so turned pieces land a little off the cells, well
// inside the fit tests' three pixels.
constexpr float kOnCell = 0.5f;
// Three rhombuses around one corner: a hexagon of the "Rhombuses" grid.
const std::vector<GridPosition> kHexagon = {{6, 4, 4, 0}, {6, 4, 4, 1}, {6, 4, 4, 2}};
// Two kites side by side in one cell.
const std::vector<GridPosition> kTwoKites = {{0, 3, 3, 0}, {0, 3, 3, 1}};

class ShapeTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::AddPieceKind("Hexagon", kHexagon, 60);
        fixtures::AddPieceKind("Two Kites", kTwoKites, 60);
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
    }

    // Several tests align a piece with 300 + target - first, which holds while this default
    // position stays 300, 300.
    static std::unique_ptr<CPropParvelShape> MakePiece(const char* kind, FPoint at = {300, 300}) {
        return fixtures::MakePiece(kind, at);
    }

    // Turns the piece until it stands at its target.
    static void TurnFully(CPropParvelShape& piece) {
        // The exact comparison relies on Update landing on the target itself. The limit of 600
        // steps, ten seconds, ends the loop for a piece that does not get there, so the caller's
        // angle check fails instead of the test hanging.
        for (int i = 0; i < 600 && piece.GetAngle() != piece.GetTargetAngle(); ++i)
            piece.Update(kStep);
    }

    // Moves the piece so that its first primitive lies on a grid cell of its kind at a matching
    // angle; answers whether for some such cell every other primitive lies on one too.
    static bool LiesOnTheGrid(CPropParvelShape& piece) {
        const CParvelPrimitive& first = *piece.GetPrimitive(0);
        const PrimitiveGrid& grid = *GetPrimitiveGrid(first.GetGridType());
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            CParvelPrimitive* cell = grid.GetEntry(e);
            // Null entries are sorted out before the cell is read. Cells with low U or V are no
            // anchors, which leaves room on that side for the other primitives. The angles are
            // compared after the kinds agree, because the symmetry step comes from the kind.
            if (cell == nullptr || cell->GetV() < 3 || cell->GetU() < 2 ||
                cell->GetStyleSheetIndex() != first.GetStyleSheetIndex() ||
                !MatchingAngles(*cell, first))
                continue;
            // The shift is measured from where the first primitive is now, so a failed try need
            // not be undone before the next. On success the primitives stay shifted, away from the
            // piece's own position.
            piece.MovePrimitivesBy({cell->GetPosition()->x - first.GetPosition()->x,
                                    cell->GetPosition()->y - first.GetPosition()->y});
            bool onCells = true;
            for (std::uint32_t i = 0; i < piece.GetPrimitiveCount() && onCells; ++i) {
                const CParvelPrimitive& p = *piece.GetPrimitive(i);
                CParvelPrimitive* under = grid.FindPrimitiveAtPoint(*p.GetPosition());
                if (under == nullptr || under->GetStyleSheetIndex() != p.GetStyleSheetIndex() ||
                    !MatchingAngles(*under, p) ||
                    std::hypot(under->GetPosition()->x - p.GetPosition()->x,
                               under->GetPosition()->y - p.GetPosition()->y) > kOnCell)
                    onCells = false;
            }
            // The first primitive may lie on a cell where the rest do not fit: try the next.
            if (onCells)
                return true;
        }
        return false;
    }

    static bool MatchingAngles(const CParvelPrimitive& a, const CParvelPrimitive& b) {
        // Angles that differ by whole symmetry steps look the same. With order 2 the step is 180:
        // a difference of 179.995 leaves step - d at 0.005, a match from below, and 180.005 leaves
        // d at 0.005, a match from above.
        const float step =
            360.0f / static_cast<float>(a.GetStyleSheet()->GetRotationalSymmetryOrder());
        const float d = std::fmod(std::fabs(a.GetAngle() - b.GetAngle()), step);
        return d < 0.01f || step - d < 0.01f;
    }
};

TEST_F(ShapeTest, APieceOfSeveralCellsTurnsThroughItsAnglesOntoTheGridAndBreaksIntoSingles) {
    for (const char* kind : {"Hexagon", "Two Kites"}) {
        std::unique_ptr<CPropParvelShape> piece = MakePiece(kind);
        // Wrapping one side in std::string compares the text; two char pointers would compare
        // addresses.
        const std::uint32_t cells = kind == std::string("Hexagon") ? 3u : 2u;
        ASSERT_EQ(piece->GetPrimitiveCount(), cells);
        const std::span<const float> angles = piece->GetStyleSheet()->GetMatchingAngles();
        ASSERT_EQ(angles.size(), 6u);
        for (std::size_t step = 1; step <= angles.size(); ++step) {
            piece->RotateSteps(1);
            TurnFully(*piece);
            // The piece stands at minus the matching angle, and fmod keeps the sign of its input,
            // so turns are added first: for 60, -60 + 720 and 720 - 60 both give 660 and then 300.
            EXPECT_FLOAT_EQ(std::fmod(piece->GetAngle() + 720.0f, 360.0f),
                            std::fmod(720.0f - angles[step % angles.size()], 360.0f))
                << kind << " " << step;
            EXPECT_TRUE(LiesOnTheGrid(*piece)) << kind << " at " << piece->GetAngle();
            // Rebuilding puts the primitives back where the piece's own angle and position say,
            // undoing the shift of LiesOnTheGrid.
            piece->BuildPrimitives();
        }
    }

    // Placed on a board of three open rhombuses, the hexagon breaks into three single pieces.
    fixtures::TestBoard board;
    for (const GridPosition& cell : kHexagon)
        board.AddOpen(cell);
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
    const CParvelPrimitive& target = *board.open[0];
    const CParvelPrimitive& first = *piece->GetPrimitive(0);
    // The piece's origin is not its first primitive, so the origin moves by the gap between that
    // primitive and its target: with the primitive at x 290 and the target at 150, the origin goes
    // from 300 to 160 and the primitive to 150.
    piece->SetAngleAndPosition(0, {300 + target.GetPosition()->x - first.GetPosition()->x,
                                   300 + target.GetPosition()->y - first.GetPosition()->y});
    CPropParvelShape* placed = piece.get();
    ASSERT_TRUE(board.Place(std::move(piece)));
    EXPECT_TRUE(board.open.empty());
    ASSERT_EQ(board.closed.size(), 3u);
    EXPECT_TRUE(placed->IsMatchedToBoard());

    placed->BreakIntoSinglePrimitives();
    EXPECT_TRUE(placed->IsMarkedForDeletion());
    // The broken piece is marked but still in the list at index 0, which keeps the raw pointer
    // valid; the singles follow it in cell order.
    ASSERT_EQ(board.placed.size(), 4u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const CPropParvelShape& single = *board.placed[i + 1];
        ASSERT_EQ(single.GetPrimitiveCount(), 1u);
        const CParvelPrimitive& on = *single.GetPrimitive(0);
        EXPECT_EQ(on.GetGridPosition(), kHexagon[i]);
        EXPECT_NEAR(on.GetPosition()->x, board.closed[i]->GetPosition()->x, 0.01f);
        EXPECT_NEAR(on.GetPosition()->y, board.closed[i]->GetPosition()->y, 0.01f);
        EXPECT_TRUE(single.IsMatchedToBoard());
    }
    // A single piece does not break.
    board.placed[1]->BreakIntoSinglePrimitives();
    EXPECT_FALSE(board.placed[1]->IsMarkedForDeletion());
}

TEST_F(ShapeTest, TurnsAFifthOfTheWayButAtLeastATurnASecond) {
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
    // In 1/60 s a turn a second is 6 degrees. For 10 left a fifth is 2, so 6 is used; for 100 a
    // fifth is 20; for 3 the 6 is cut to 3, landing on the target.
    const std::pair<float, float> cases[] = {{10, 6}, {100, 20}, {3, 3}};
    for (auto [remaining, step] : cases) {
        piece->SetAngle(0);
        piece->SetTargetAngle(remaining);
        piece->Update(kStep);
        EXPECT_NEAR(piece->GetAngle(), step, 1e-4f) << remaining;
    }
}

TEST_F(ShapeTest, TurnRequestsWrapAroundTheMatchingAngles) {
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Single Square");  // 0, 30, ... 330
    // From index 0 one step back wraps to 11, whose angle of 330 becomes a target of -330. Then 11
    // + 13 = 24 is two rounds of twelve, back to 0. The sign of the request sets the direction, 0
    // for back and 1 for forward.
    piece->RotateSteps(-1);
    EXPECT_EQ(piece->GetAngleIndex(), 11);
    EXPECT_EQ(piece->GetTurnDirection(), 0u);
    EXPECT_FLOAT_EQ(piece->GetTargetAngle(), -330.0f);
    piece->RotateSteps(13);
    EXPECT_EQ(piece->GetAngleIndex(), 0);
    EXPECT_EQ(piece->GetTurnDirection(), 1u);
    // Without a kind it neither turns nor rebuilds.
    CPropParvelShape none;
    none.ResetToDefaults();
    none.SetTargetAngle(90);
    // With a kind this step would turn it by 18 degrees, a fifth of 90.
    none.Update(kStep);
    EXPECT_FLOAT_EQ(none.GetAngle(), 0.0f);
    EXPECT_EQ(none.GetPrimitiveCount(), 0u);
}

TEST_F(ShapeTest, MovingAPieceRebuildsItsPrimitivesInPlace) {
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
    CParvelPrimitive* first = piece->GetPrimitive(0);
    const FloatPoint* corners = first->GetOutline().GetPoints().data();
    piece->SetAngleAndPosition(60, {310, 320});
    // Equal addresses show that the primitive and its corner storage are reused, so pointers taken
    // before a move keep working after it.
    EXPECT_EQ(piece->GetPrimitive(0), first);
    EXPECT_EQ(first->GetOutline().GetPoints().data(), corners);
    EXPECT_FLOAT_EQ(first->GetAngle(), 0.0f - 60.0f);
}

TEST_F(ShapeTest, MatchingHonoursSymmetryAndTheDepthOfTheFirstMatch) {
    fixtures::TestBoard board;
    // A rhombus is symmetric under a half turn: 179.5 and 180.5 degrees off match, 181.5 not.
    const GridPosition rhombus{6, 4, 4, 0};
    CParvelPrimitive& open = board.AddOpen(rhombus);
    // The second column is the expected number of matches. The angle must be less than one degree
    // from a symmetric position: 180.5 is 0.5 past the half turn, 181.5 is 1.5 past it, and 1.0
    // itself is already out.
    const float cases[][2] = {{179.5f, 1}, {180.5f, 1}, {181.5f, 0}, {0.9f, 1}, {1.0f, 0}};
    for (const auto& c : cases) {
        std::unique_ptr<CPropParvelShape> piece = MakePiece("Single Rhombus", *open.GetPosition());
        piece->SetAngleAndPosition(-c[0], *open.GetPosition());
        std::vector<CParvelPrimitive*> matched;
        FPoint drop;
        piece->MatchToBoardPrimitives(board.OpenPrimitives(), matched, drop);
        EXPECT_EQ(matched.size(), static_cast<std::size_t>(c[1])) << c[0];
    }
    // The hexagon's first rhombus lands on depth 2, the others on depth 1: only the first counts.
    fixtures::TestBoard deep;
    deep.AddOpen(kHexagon[0], 2);
    deep.AddOpen(kHexagon[1], 1);
    deep.AddOpen(kHexagon[2], 1);
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
    const FPoint* target = deep.open[0]->GetPosition();
    const FPoint* first = piece->GetPrimitive(0)->GetPosition();
    piece->SetAngleAndPosition(0, {300 + target->x - first->x, 300 + target->y - first->y});
    std::vector<CParvelPrimitive*> matched;
    FPoint drop;
    piece->MatchToBoardPrimitives(deep.OpenPrimitives(), matched, drop);
    EXPECT_EQ(matched.size(), 1u);
}

TEST_F(ShapeTest, FoldOutGrowsIntoOpenNeighboursAndKeepsItsOwnSerial) {
    fixtures::TestBoard board;
    const GridPosition centre{6, 4, 4, 0};
    board.AddOpen(centre);
    // Its neighbours: the two rhombuses of its cell and two below.
    for (const GridPosition& cell : {GridPosition{6, 4, 4, 1}, GridPosition{6, 4, 4, 2},
                                     GridPosition{6, 4, 5, 1}, GridPosition{6, 3, 5, 2}})
        board.AddOpen(cell);
    std::unique_ptr<CPropParvelShape> single =
        CPropParvelShape::CreateShapeForBoardPrimitive(*board.open[0]);
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->HasFoldOut());  // reset to its defaults; a constructed piece has none
    EXPECT_FALSE(CPropParvelShape().HasFoldOut());
    CPropParvelShape* piece = single.get();
    single->SetPlacementSerial(7);
    ASSERT_TRUE(board.Place(std::move(single)));
    EXPECT_EQ(piece->FoldOut(), 4);
    EXPECT_TRUE(board.open.empty());
    EXPECT_EQ(board.closed.size(), 5u);
    EXPECT_EQ(board.placed.size(), 5u);
    // A piece not on the board folds nothing.
    std::unique_ptr<CPropParvelShape> loose = MakePiece("Single Rhombus");
    EXPECT_EQ(loose->FoldOut(), 0);
    EXPECT_EQ(piece->GetBoardPrimitive(piece->GetPrimitiveCount()), nullptr);
}

TEST_F(ShapeTest, FoldOutKnocksOutShallowerNeighboursOfOtherPlacementsOnly) {
    const GridPosition centre{6, 4, 4, 0}, neighbour{6, 4, 4, 1};
    // Serial 3 is another placement and is knocked out; serial 7 is the folding piece's own and
    // stays.
    for (std::int32_t neighbourSerial : {3, 7}) {
        fixtures::TestBoard board;
        board.tuning.delayBetweenDeleteAndSound = 0.5f;
        board.AddOpen(centre);
        board.AddOpen(neighbour);
        auto single = [&](std::size_t open, std::int32_t serial) {
            std::unique_ptr<CPropParvelShape> piece =
                CPropParvelShape::CreateShapeForBoardPrimitive(*board.open[open]);
            piece->SetPlacementSerial(serial);
            CPropParvelShape* raw = piece.get();
            EXPECT_TRUE(board.Place(std::move(piece)));
            return raw;
        };
        // The neighbour goes first: placing it takes it out of board.open, and the centre is still
        // at index 0 for the second call.
        single(1, neighbourSerial);
        CPropParvelShape* folding = single(0, 7);
        const bool knocksOut = neighbourSerial != 7;
        // One piece knocked out counts as -1. Its primitive opens again and is not filled in the
        // same call, so one piece and one open primitive remain.
        EXPECT_EQ(folding->FoldOut(), knocksOut ? -1 : 0) << neighbourSerial;
        EXPECT_EQ(board.placed.size(), knocksOut ? 1u : 2u) << neighbourSerial;
        EXPECT_EQ(board.open.size(), knocksOut ? 1u : 0u) << neighbourSerial;
        EXPECT_FLOAT_EQ(folding->GetDestroySoundCountdown(),
                        knocksOut ? 0.5f : CPropParvelShape::kNever);
    }
}

TEST_F(ShapeTest, DeepPiecesFadeAfterTheirDelayAndGoWhenRemoved) {
    fixtures::TestBoard board;
    board.tuning.deepShapeDelayBeforeFadeOut = 0.5f;
    board.tuning.deepShapeAlphaFade = 3.0f;
    board.tuning.deepShapeDesiredAlpha = 0.4f;
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Single Rhombus");
    piece->UpdateDeepShapeFade(1.0f);  // on a filled primitive nothing fades
    EXPECT_FLOAT_EQ(piece->GetAlpha(), 1.0f);
    piece->SetPlayedDepth(1);
    // This step uses up the 0.5 s delay, and the 0.1 s left over does not fade. Next, 0.1 s at 3
    // per second takes 0.3 off, leaving 0.7; a whole second would go far below zero, but stops at
    // the desired 0.4.
    piece->UpdateDeepShapeFade(0.6f);  // the delay
    EXPECT_FLOAT_EQ(piece->GetAlpha(), 1.0f);
    piece->UpdateDeepShapeFade(0.1f);
    EXPECT_NEAR(piece->GetAlpha(), 0.7f, 1e-5f);
    piece->UpdateDeepShapeFade(1.0f);
    EXPECT_NEAR(piece->GetAlpha(), 0.4f, 1e-5f);
    piece->UpdateDeepShapeFade(1.0f);
    EXPECT_FALSE(piece->IsMarkedForDeletion());
    board.tuning.removeDeepShapes = true;
    // With removal on, the fade goes on past the desired alpha to 0 and the piece is marked for
    // deletion; the result is read after two steps.
    piece->UpdateDeepShapeFade(1.0f);
    piece->UpdateDeepShapeFade(1.0f);
    EXPECT_FLOAT_EQ(piece->GetAlpha(), 0.0f);
    EXPECT_TRUE(piece->IsMarkedForDeletion());
}

TEST_F(ShapeTest, FlashesCountDownAndTheDestroySoundWaitsEvenWithoutAKind) {
    std::unique_ptr<CPropParvelShape> piece = MakePiece("Single Rhombus");
    piece->Flash(2, 0.05f);
    // Three steps of 1/60 s make one flash of 0.05 s, so the count goes from 2 to 1 and then to 0.
    for (int i = 0; i < 3; ++i)
        piece->Update(kStep);
    EXPECT_EQ(piece->GetFlashCount(), 1u);
    for (int i = 0; i < 3; ++i)
        piece->Update(kStep);
    EXPECT_EQ(piece->GetFlashCount(), 0u);
    piece->AssignChainLightning();
    EXPECT_EQ(piece->GetChainLightningIndex(), 0);
    EXPECT_EQ(piece->GetScoreUnits(), 1);
}

TEST_F(ShapeTest, APrimitiveKindWithoutAPieceKindGivesNoPiece) {
    auto orphan = std::make_unique<CPropParvelShapePrimitiveStyleSheet>();
    orphan->ResetToDefaults();
    // Kept as an int so that a negative result can be caught before the cast to ListIndex.
    const int index =
        GetShapePrimitiveStyleSheetLibrary().AddLoadedItem(std::move(orphan), "Orphan");
    ASSERT_GE(index, 0);
    CParvelPrimitive board;
    board.ResetToDefaults();
    board.SetStyleSheetIndex(static_cast<ListIndex>(index));
    EXPECT_EQ(CPropParvelShape::CreateShapeForBoardPrimitive(board), nullptr);
}

TEST_F(ShapeTest, KindExtentsAreMeasuredOnceAtTheFirstMatchingAngle) {
    CPropParvelShapeStyleSheet* hexagon = GetShapeStyleSheetLibrary().GetByName("Hexagon");
    const float above = hexagon->GetExtentAbove();
    EXPECT_GT(above, 20.0f);
    EXPECT_GT(hexagon->GetExtentBelow(), 20.0f);
    hexagon->SetOffsetToOrigin({0, 0});  // the cache stays
    EXPECT_FLOAT_EQ(hexagon->GetExtentAbove(), above);
    CPropParvelShapeStyleSheet empty;
    EXPECT_FLOAT_EQ(empty.GetExtentAbove(), 0.0f);
    EXPECT_EQ(empty.GetRotationalSymmetryOrder(), 1u);
}

}  // namespace
