/*
 * Lays out a path of open grid cells, puts marked one-cell pieces on two of them, lets a bolt run
 * between the pieces and checks what it left on the board: route, particles, lightning pieces and
 * the open and closed lists. Some tests construct the bolt prop directly with both pieces given;
 * one goes through FireChainLightning, which finds the other marked piece itself. Cells have to be
 * opened before pieces are placed, because a piece goes onto an open primitive. The last test
 * needs no board and checks the cost factors of single steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/chain_lightning.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/game/board_content.h"

namespace {

// Written into the tuning by SetUp and expected back as the system of the particles. It equals the
// seven route points of the first test only by coincidence, so either number can change alone.
constexpr ListIndex kStrikeParticles = 7;

class ChainLightningTest : public testing::Test {
protected:
    // The serial 12 set here is what the lightning pieces have to carry later, which shows that
    // they join the current placement.
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        board.tuning.chainLightningStrikeParticles = kStrikeParticles;
        board.placementSerial = 12;
    }

    // A simple path of grid cells from the start: each next cell neighbours only the one before
    // it among the cells taken, so the bolt has one way along it.
    static std::vector<GridPosition> Chain(const GridPosition& start, std::size_t length) {
        // The pointer is dereferenced unchecked, so the start must name an existing grid type.
        const PrimitiveGrid& grid = *GetPrimitiveGrid(start.gridType);
        auto cellAt = [&](const GridPosition& p) {
            return grid.GetPrimitive(static_cast<std::int32_t>(p.u), static_cast<std::int32_t>(p.v),
                                     static_cast<std::int32_t>(p.w));
        };
        std::vector<const CParvelPrimitive*> cells = {cellAt(start)};
        // Looks only in the neighbour list of the first cell. The caller therefore asks in both
        // directions, in case one cell lists the other but not the reverse.
        auto touches = [](const CParvelPrimitive* a, const CParvelPrimitive* b) {
            for (std::uint32_t n = 0; n < a->GetNeighbourCount(); ++n)
                if (a->GetNeighbour(n) == b)
                    return true;
            return false;
        };
        while (cells.size() < length) {
            const CParvelPrimitive* last = cells.back();
            const CParvelPrimitive* next = nullptr;
            // Takes the first neighbour that qualifies and never goes back on a choice, so the
            // path depends on the order of the neighbour lists and can end early at a dead end.
            for (std::uint32_t n = 0; n < last->GetNeighbourCount() && next == nullptr; ++n) {
                const CParvelPrimitive* c = last->GetNeighbour(n);
                if (c == nullptr || std::find(cells.begin(), cells.end(), c) != cells.end())
                    continue;
                bool shortcut = false;
                // Leaves out the last cell, which the candidate is meant to touch. With only the
                // start in the list the body does not run and the first neighbour found is taken.
                for (std::size_t i = 0; i + 1 < cells.size(); ++i)
                    shortcut = shortcut || touches(c, cells[i]) || touches(cells[i], c);
                if (!shortcut)
                    next = c;
            }
            // A fatal ASSERT cannot be used in a function that returns a value, so a dead end is
            // recorded here and the shorter path is returned.
            EXPECT_NE(next, nullptr);
            if (next == nullptr)
                break;
            cells.push_back(next);
        }
        std::vector<GridPosition> positions;
        for (const CParvelPrimitive* c : cells)
            positions.push_back(c->GetGridPosition());
        return positions;
    }

    // A one-cell piece with a chain-lightning mark placed on the open primitive at the cell.
    CPropParvelShape& PlaceMarkedPiece(const GridPosition& cell) {
        return board.PlaceOneCellPiece(cell, true);
    }

    // GoogleTest builds a new fixture for each test, so pieces, particles and open cells do not
    // carry over.
    fixtures::TestBoard board;
};

TEST_F(ChainLightningTest, StrikesAlongTheGlyphAndFillsTheOpenPrimitivesOnTheWay) {
    const std::vector<GridPosition> chain = Chain({6, 4, 4, 0}, 6);
    ASSERT_EQ(chain.size(), 6u);
    for (const GridPosition& cell : chain)
        board.AddOpen(cell);
    // The third cell needs two layers: the bolt gives it a piece, and it stays open.
    board.FindOpenBoardPrimitive(0, chain[2].u, chain[2].v, chain[2].w)->SetPlayableDepth(2);
    CPropParvelShape& first = PlaceMarkedPiece(chain.front());
    CPropParvelShape& second = PlaceMarkedPiece(chain.back());

    ChainLightningResult result;
    // The strike happens entirely in the constructor, and the result is complete when it returns.
    // The bolt starts at the piece given first, here the one placed last.
    CPropParvelChainLightning bolt(second, first, 0, result);
    EXPECT_TRUE(result.struck);
    // Six cells less the two ends, which hold the marked pieces already. The third cell counts as
    // filled although it stays open.
    EXPECT_EQ(result.filledCount, 4u);
    // Six cells, and the route holds its start twice.
    ASSERT_NE(bolt.GetRoute(), nullptr);
    ASSERT_EQ(bolt.GetRoute()->GetPointCount(), 7u);
    EXPECT_EQ(result.segmentCount, 6u);
    EXPECT_EQ(bolt.GetStartPoint(), *second.GetChainLightningBoardPrimitive()->GetPosition());
    EXPECT_EQ(bolt.GetEndPoint(), *first.GetChainLightningBoardPrimitive()->GetPosition());

    // The particles mark every point of the route, start twice.
    ASSERT_EQ(board.particles.size(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(board.particles[i].system, kStrikeParticles);
        EXPECT_EQ(board.particles[i].position, bolt.GetRoute()->GetPoint(i));
    }

    // Each struck cell got a lightning piece of the placement's serial; the deep one stays open.
    ASSERT_EQ(board.placed.size(), 6u);
    // Entries 0 and 1 are the two marked pieces placed by the test, so the four lightning pieces
    // are 2 to 5.
    for (std::uint32_t i = 2; i < 6; ++i) {
        const CPropParvelShape& piece = *board.placed[i];
        EXPECT_EQ(piece.GetPlacementSerial(), 12);
        ASSERT_EQ(piece.GetPrimitiveCount(), 1u);
        EXPECT_EQ(piece.GetPrimitive(0)->GetPrimitiveType(), PrimitiveKind::kLightningPiece);
    }
    ASSERT_EQ(board.open.size(), 1u);
    EXPECT_EQ(board.open[0]->GetGridPosition(), chain[2]);
    // A depth of 2 less the one piece from the bolt leaves 1. The other five cells had no depth
    // left and are closed.
    EXPECT_EQ(board.open[0]->GetPlayableDepth(), 1);
    EXPECT_EQ(board.closed.size(), 5u);

    // The prop never draws and goes on its first update.
    EXPECT_FALSE(bolt.IsMarkedForDeletion());
    bolt.Update(0.01f);
    EXPECT_TRUE(bolt.IsMarkedForDeletion());
}

TEST_F(ChainLightningTest, StrikesNothingWithoutAWayOrAMark) {
    // Two cells of the glyph that no cells of it join.
    const GridPosition near{6, 2, 2, 0}, far{6, 9, 7, 0};
    board.AddOpen(near);
    board.AddOpen(far);
    CPropParvelShape& first = PlaceMarkedPiece(near);
    CPropParvelShape& second = PlaceMarkedPiece(far);
    ChainLightningResult result;
    // A stale value, so the zero expected below shows that a bolt that fails still resets the
    // result.
    result.filledCount = 99;
    CPropParvelChainLightning apart(second, first, 0, result);
    EXPECT_FALSE(result.struck);
    EXPECT_EQ(result.filledCount, 0u);
    EXPECT_EQ(result.segmentCount, 0u);
    EXPECT_TRUE(board.particles.empty());

    // A piece without its mark strikes from nowhere.
    first.ClearChainLightning();
    CPropParvelChainLightning unmarked(second, first, 0, result);
    EXPECT_FALSE(result.struck);
    EXPECT_EQ(board.placed.size(), 2u);
}

TEST_F(ChainLightningTest, ARouteOverFilledPrimitivesOnlyStillStrikes) {
    const std::vector<GridPosition> chain = Chain({6, 5, 5, 1}, 4);
    for (const GridPosition& cell : chain)
        board.AddOpen(cell);
    CPropParvelShape& first = PlaceMarkedPiece(chain.front());
    // Fills the cells between the ends by hand: depth 0, then closed. With four cells these are 1
    // and 2. No piece is added, so the placed list holds just the two marked pieces at the end.
    for (std::size_t i = 1; i + 1 < chain.size(); ++i) {
        CParvelPrimitive* middle =
            board.FindOpenBoardPrimitive(0, chain[i].u, chain[i].v, chain[i].w);
        middle->SetPlayableDepth(0);
        board.CloseBoardPrimitive(0, *middle);
    }
    CPropParvelShape& second = PlaceMarkedPiece(chain.back());
    ChainLightningResult result;
    CPropParvelChainLightning bolt(first, second, 0, result);
    EXPECT_TRUE(result.struck);
    EXPECT_EQ(result.filledCount, 0u);
    // Four cells give five particles, since the start is marked twice.
    EXPECT_EQ(board.particles.size(), chain.size() + 1);
    EXPECT_EQ(board.placed.size(), 2u);
}

TEST_F(ChainLightningTest, APlacedMarkedPieceStrikesTheGlyphsOtherMarkedPiece) {
    // FireChainLightning puts its bolt on a layer of the current screen, so one is pushed first.
    CPlayfieldLayout& screen = fixtures::PushPlayScreen();
    const std::vector<GridPosition> chain = Chain({6, 3, 5, 2}, 5);
    for (const GridPosition& cell : chain)
        board.AddOpen(cell);
    // A piece without a mark strikes nothing, even beside a marked one.
    CPropParvelShape& first = PlaceMarkedPiece(chain.front());
    CPropParvelShape& unmarked = PlaceMarkedPiece(chain[1]);
    unmarked.ClearChainLightning();
    EXPECT_FALSE(FireChainLightning(unmarked, 0).struck);
    // Nor does the first marked piece alone.
    EXPECT_FALSE(FireChainLightning(first, 0).struck);

    CPropParvelShape& second = PlaceMarkedPiece(chain.back());
    const ChainLightningResult result = FireChainLightning(second, 0);
    EXPECT_TRUE(result.struck);
    // Of the three cells between the ends, the unmarked piece already covers the first, which
    // leaves two to fill.
    EXPECT_EQ(result.filledCount, 2u);
    // The strike uses up both marks, so neither piece can start or receive another bolt.
    EXPECT_EQ(first.GetChainLightningIndex(), CPropParvelShape::kNoChainLightning);
    EXPECT_EQ(second.GetChainLightningIndex(), CPropParvelShape::kNoChainLightning);
    EXPECT_EQ(board.obeliskSuccess, 2.0f);
    const CPlayfieldLayer* layer = screen.FindLayer("chain lightning");
    ASSERT_EQ(layer->GetPropCount(), 1u);
    EXPECT_NE(dynamic_cast<CPropParvelChainLightning*>(layer->GetProp(0)), nullptr);
    // The stack is global and this fixture has no TearDown, so the test removes its own screen.
    GetPlayfieldStack().Clear();
}

TEST(ChainLightningCost, PrefersLeavingFilledPrimitivesForOpenOnes) {
    CParvelPrimitive filledA, filledB;
    // Positions are matched after rounding to whole pixels: 10.4 becomes 10 and meets point a,
    // while the 39.6 of point b becomes 40 and meets this list's second primitive.
    filledA.SetPosition(10.4f, 20.0f);
    filledB.SetPosition(40.0f, 20.0f);
    CParvelPrimitive* filled[] = {&filledA, &filledB};
    const ChainLightningSearchParams params(filled);
    const FloatPoint a{10, 20}, b{39.6f, 20}, open1{70, 20}, open2{100, 20};
    struct Case {
        FloatPoint from, to;
        float factor;
    };
    const Case cases[] = {
        {a, b, ChainLightningSearchParams::kFilledToFilled},
        {a, open1, ChainLightningSearchParams::kFilledToOpen},
        {open1, b, ChainLightningSearchParams::kOpenToFilled},
        {open1, open2, ChainLightningSearchParams::kOpenToOpen},
        // Points that round to one pixel do not move: blocked.
        {a, {10.3f, 19.8f}, ChainLightningSearchParams::kBlocked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(params.GetEdgeCostFactor(c.from, c.to), c.factor) << c.from.x << " " << c.to.x;
    // A negative factor ranks below every factor of zero or more, which favours stepping from a
    // filled primitive onto an open one.
    EXPECT_LT(ChainLightningSearchParams::kFilledToOpen, 0.0f);

    // With no list of filled primitives a step costs its plain factor of 1, but a step that stays
    // on its pixel is still blocked.
    const ChainLightningSearchParams withoutList;
    EXPECT_EQ(withoutList.GetEdgeCostFactor(a, open1), 1.0f);
    EXPECT_EQ(withoutList.GetEdgeCostFactor(a, a), ChainLightningSearchParams::kBlocked);
}

}  // namespace
