/*
 * Plays levels on the real board prop, with fixtures in place of the game's content, and checks
 * the board's records, fits, scoring, drawing and services. The main fixture points the game's
 * global state at its own level style sheet, statistics and board, and takes it back afterwards. A
 * test fills the style sheet with glyphs, calls ResetForNewAttempt to build the records from it,
 * then places pieces or runs frames. Glyphs are stacked 477 pixels apart and scroll upward as they
 * are finished. A second fixture holds the fast search for the tightest place against a slow,
 * literal one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/images/tga_file_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/chain_lightning.h"
#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "game/board/floating_score.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_statements.h"
#include "game/board/level_style_sheet.h"
#include "game/board/meta_shapes.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile_set.h"
#include "props/effects/frame_sequence_prop.h"
#include "props/particles/particle_plugin.h"
#include "props/paths/move_path.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/script_context.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/props/particle_fixtures.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

using G = GridType;
// Time per simulated frame, in seconds; the frame bounds in the loops below are to be read against
// it.
constexpr float kStep = 1.0f / 60;
constexpr const char* kBoardSequenceName = "test level board";
constexpr std::uint32_t kBoardWidth = 500;
// Opaque, alpha in the top byte. The pixel checks mask that byte off and compare the colour alone.
constexpr std::uint32_t kBoardColour = 0xFF203040;

// Arguments are the grid and then the cell's u, v and w; for squares in one row only u changes.
GridPosition Cell(G grid, std::uint32_t u, std::uint32_t v, std::uint32_t w) {
    return {static_cast<std::uint32_t>(grid), u, v, w};
}

// Squares of the "Miniamonds" grid in one row, and a triangle there.
const GridPosition kSquares[] = {Cell(G::kMiniamonds, 3, 3, 2), Cell(G::kMiniamonds, 4, 3, 2),
                                 Cell(G::kMiniamonds, 5, 3, 2)};

// A single frame exactly as tall as one glyph, 477 pixels, so a glyph shows one uninterrupted
// background colour.
ListIndex BoardSequence() {
    return fixtures::SolidSequence(kBoardSequenceName, kBoardWidth, 477, kBoardColour);
}

// Holds what a level needs to be played: a screen, a style sheet to fill with glyphs, the board
// prop and the statistics. Call ResetForNewAttempt after adding glyphs, since the records are made
// from the style sheet at that point.
class LevelTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        // The services in force before are kept, so that TearDown can put them back for tests that
        // bring their own.
        m_PreviousServices = InstallLevelBoardServices();
        m_Level.ResetToDefaults();
        // The global functions for glyphs and primitives work on the current style sheet, so it
        // must be set before the board is used.
        SetCurrentLevelStyleSheet(&m_Level);
        SetCurrentPlayerLevelStats(&m_Stats);
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(true);
        m_Board.SetBoardSequence(BoardSequence());
        fixtures::PlaceAtGridOrigin(m_Board);
        CParvelGameManager::Get().SetLevel(&m_Board);
        // Points are booked for the current player only.
        DestroyPlayerProfileSet();
        // The profiles are destroyed first so that none from an earlier test is left; the one
        // added here is the player whose points are booked.
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Tester"));
    }

    // The current style sheet, the current statistics and the manager's level refer to members of
    // the fixture. They are let go here, while those members still exist, since members are
    // destroyed after TearDown.
    void TearDown() override {
        GetPlayfieldStack().Clear();
        DestroyPlayerProfileSet();
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        SetCurrentPlayerLevelStats(nullptr);
        (void)SetBoardServices(std::move(m_PreviousServices));
    }

    // A glyph of the cells at one depth; its primitives lie relative to the level prop.
    CPropParvelGlyphStyleSheet& AddGlyph(std::initializer_list<GridPosition> cells,
                                         std::int32_t depth = 1) {
        // An empty list gives a glyph without primitives, which one test uses on purpose.
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        for (const GridPosition& cell : cells) {
            auto primitive = CreateGridPrimitive(
                cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
                static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing);
            primitive->SetPlayableDepth(depth);
            glyph->AddPrimitive(std::move(primitive));
        }
        // The reference is taken before the pointer is moved. The glyph stays where it is in
        // memory, so tests can go on adding props and primitives to it.
        CPropParvelGlyphStyleSheet& added = *glyph;
        m_Level.AddGlyph(std::move(glyph));
        return added;
    }

    // A one-cell piece lying on the open primitive.
    static std::unique_ptr<CPropParvelShape> PieceOn(CParvelPrimitive& board) {
        // The board primitive decides kind, place and angle, so the new piece fits without being
        // moved. A null answer is reported but still returned.
        auto piece = CPropParvelShape::CreateShapeForBoardPrimitive(board);
        EXPECT_NE(piece, nullptr);
        return piece;
    }

    // Places one-cell pieces on the first open primitive until none is left. A primitive two
    // layers deep stays open after its first piece and takes a second. A refused piece ends the
    // loop, which would otherwise try the same primitive forever.
    bool FillGlyph(std::uint32_t glyph) {
        while (GetOpenPrimitiveCount(glyph) > 0) {
            auto piece = PieceOn(*GetOpenPrimitive(glyph, 0));
            if (!m_Board.PlaceShape(piece, false))
                return false;
        }
        return true;
    }

    // One frame of the game: update, then draw (the board transitions advance as they draw).
    void RunFrame() {
        // Draw paints from the cached frame, so the cached frame is brought up to date between the
        // update and the drawing.
        m_Board.Update(kStep);
        m_Board.UpdateCachedFrame(kStep);
        m_Board.Draw();
    }

    // Runs frames until the glyph's state changes (or a bound of frames); answers the new one.
    GlyphState RunUntilChanged(std::uint32_t glyph) {
        // The bound of 2000 frames is about 33 seconds of play. If it runs out, the old state
        // comes back, so a caller sees the same state twice instead of hanging.
        const GlyphState before = GetGlyphStatus(glyph)->GetState();
        for (int i = 0; i < 2000 && GetGlyphStatus(glyph)->GetState() == before; ++i)
            RunFrame();
        return GetGlyphStatus(glyph)->GetState();
    }

    fixtures::PropTestScreen m_Screen;

    // The style sheet is declared before the board and so is destroyed after it; the board's
    // destructor still finds it alive.
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    std::unique_ptr<BoardServices> m_PreviousServices;
};

// --- The glyph machine ---------------------------------------------------------------------------

TEST_F(LevelTest, GlyphsStartStackedAndOnlyTheFirstIsInPlay) {
    AddGlyph({kSquares[0]});
    AddGlyph({kSquares[1]});
    AddGlyph({kSquares[2]});
    m_Board.ResetForNewAttempt();
    ASSERT_EQ(GetLevelInProgressGlyphCount(), 3u);
    // The board prop's own position is the top of the first glyph; the others are measured from
    // it.
    const std::int32_t top = m_Board.GetPositionInt()->y;
    for (std::uint32_t g = 0; g < 3; ++g) {
        // All three are in the state kPlay from the start. Whether a glyph can take pieces is a
        // separate question, answered by where it lies.
        EXPECT_EQ(GetGlyphStatus(g)->GetState(), GlyphState::kPlay);
        EXPECT_EQ(GetGlyphStatus(g)->GetPosition().y, top + 477 * static_cast<std::int32_t>(g));
        EXPECT_EQ(GetOpenPrimitiveCount(g), 1u);
    }
    EXPECT_TRUE(IsGlyphInPlay(0));
    EXPECT_FALSE(IsGlyphInPlay(1));
    // An index past the last glyph answers false and is not an error.
    EXPECT_FALSE(IsGlyphInPlay(3));
    // The in-play line: a top at 476 is out, at 475 in.
    GetLevelInProgress().verticalScroll = 476 - (top + 477);
    EXPECT_FALSE(IsGlyphInPlay(1));
    // The scroll is added to the glyph's stacked top, top + 477. Solving for 475 puts the glyph
    // just inside the line, one pixel beyond the case before.
    GetLevelInProgress().verticalScroll = 475 - (top + 477);
    EXPECT_TRUE(IsGlyphInPlay(1));
}

TEST_F(LevelTest, TwoGlyphsPlayThroughToOneRecordedWin) {
    AddGlyph({kSquares[0], kSquares[1]});
    AddGlyph({kSquares[2]});
    m_Board.ResetForNewAttempt();
    ASSERT_TRUE(FillGlyph(0));
    EXPECT_EQ(GetClosedPrimitiveCount(0), 2u);

    // The first entry is read before any frame has run, and it is still kPlay: closing the last
    // primitive does not change the state, the next frames do.
    std::vector<GlyphState> seen = {GetGlyphStatus(0)->GetState()};
    // Ten entries are more than the six states expected, so a machine that gets stuck ends the
    // loop and fails in the comparison below.
    while (seen.back() != GlyphState::kComplete && seen.size() < 10)
        seen.push_back(RunUntilChanged(0));
    EXPECT_EQ(seen, (std::vector<GlyphState>{GlyphState::kPlay, GlyphState::kTransition,
                                             GlyphState::kRevealWords, GlyphState::kStartScroll,
                                             GlyphState::kForceScroll, GlyphState::kComplete}));
    // The scroll must stop at exactly one glyph height. A pixel too many or too few would add up
    // from glyph to glyph.
    EXPECT_EQ(GetVerticalScroll(), -477);
    // The finished glyph's closed primitives and placed pieces are dropped from the records once
    // it has scrolled away.
    EXPECT_EQ(GetClosedPrimitiveCount(0), 0u);
    EXPECT_EQ(GetPlacedShapeCount(0), 0u);
    EXPECT_TRUE(IsGlyphInPlay(1));
    // The glyph's primitives moved with the board.
    EXPECT_FLOAT_EQ(GetOpenPrimitive(1, 0)->GetPosition()->y,
                    GetGlyphStatus(1)->GetPosition().y - 477 +
                        m_Level.GetGlyph(1)->GetPrimitive(0)->GetPosition()->y);
    // One glyph is done but another remains, so no win may be recorded yet.
    EXPECT_EQ(m_Stats.successes, 0u);

    ASSERT_TRUE(FillGlyph(1));
    for (int i = 0; i < 3000 && GetGlyphStatus(1)->GetState() != GlyphState::kComplete; ++i)
        RunFrame();
    EXPECT_EQ(GetGlyphStatus(1)->GetState(), GlyphState::kComplete);
    // Half a second more of frames: the win has to be recorded once and not again in each frame
    // after the last glyph is complete.
    for (int i = 0; i < 30; ++i)
        RunFrame();
    EXPECT_EQ(m_Stats.successes, 1u);
    EXPECT_TRUE(m_Board.IsGlyphTransitionActive());
    EXPECT_GT(m_Stats.bestWinTime, 0.0f);
}

TEST_F(LevelTest, AnEmptyGlyphBetweenOthersIsScrolledPast) {
    AddGlyph({kSquares[0]});
    // A glyph without cells can never be filled by a piece, so the level must move on from it by
    // itself.
    AddGlyph({});
    AddGlyph({kSquares[1]});
    m_Board.ResetForNewAttempt();
    ASSERT_TRUE(FillGlyph(0));
    // The loop waits for the third glyph and not for a state, as the empty one goes by without a
    // piece being placed.
    for (int i = 0; i < 6000 && !IsGlyphInPlay(2); ++i)
        RunFrame();
    ASSERT_TRUE(IsGlyphInPlay(2));
    // Two glyph heights, 2 x 477 = 954: the empty glyph takes up its full height in the stack.
    EXPECT_EQ(GetVerticalScroll(), -954);
    ASSERT_TRUE(FillGlyph(2));
    for (int i = 0; i < 3000 && m_Stats.successes == 0; ++i)
        RunFrame();
    EXPECT_EQ(m_Stats.successes, 1u);
}

TEST_F(LevelTest, AResetGlyphLiesWhereTheBoardHasScrolled) {
    AddGlyph({kSquares[0]});
    AddGlyph({kSquares[1]});
    m_Board.ResetForNewAttempt();
    const float before = GetOpenPrimitive(1, 0)->GetPosition()->y;
    // Scrolling shifts the stored positions of the open primitives themselves, not just the
    // picture.
    m_Board.ScrollBoard({0, -477});
    EXPECT_FLOAT_EQ(GetOpenPrimitive(1, 0)->GetPosition()->y, before - 477);
    // Resetting builds the glyph's primitives anew from the style sheet, which knows nothing of
    // the scroll. The scroll has to be added again, or they would lie 477 pixels below the
    // picture.
    m_Board.ResetGlyph(1);
    EXPECT_FLOAT_EQ(GetOpenPrimitive(1, 0)->GetPosition()->y, before - 477);
}

TEST_F(LevelTest, ForcedCompletionAndTheResetStatementActOnTheManagersLevel) {
    AddGlyph({kSquares[0], kSquares[1]});
    AddGlyph({kSquares[2]});
    m_Board.ResetForNewAttempt();
    // One piece of two is placed, so the reset has something to undo in the open primitives and in
    // the placed pieces.
    auto piece = PieceOn(*GetOpenPrimitive(0, 0));
    ASSERT_TRUE(m_Board.PlaceShape(piece, false));
    ScriptContext context;
    CStatementResetGlyph reset;
    // The statement is given no board. It reaches this one through the game manager, where SetUp
    // has registered it.
    reset.Execute(context);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 2u);
    EXPECT_EQ(GetPlacedShapeCount(0), 0u);

    CStatementCheatForceGlyphComplete one;
    one.ResetToDefaults();
    // With its defaults the statement completes the glyph in play and leaves the one below alone.
    one.Execute(context);
    EXPECT_EQ(GetGlyphStatus(0)->GetState(), GlyphState::kTransition);
    EXPECT_EQ(GetGlyphStatus(1)->GetState(), GlyphState::kPlay);
    // With true the glyph out of play is completed as well, and it goes straight to kComplete
    // without the transition.
    m_Board.ForceCompleteGlyphs(true);
    EXPECT_EQ(GetGlyphStatus(1)->GetState(), GlyphState::kComplete);
}

// --- Fits and placement --------------------------------------------------------------------------

TEST_F(LevelTest, AFitNeedsTheSameKindWithinThreePixelsAtAMatchingAngle) {
    AddGlyph({kSquares[0]});
    m_Board.ResetForNewAttempt();
    CParvelPrimitive& board = *GetOpenPrimitive(0, 0);
    auto piece = PieceOn(board);
    // Kept so that the end of the test can show that asking for a fit does not move the board's
    // primitive.
    const FPoint at = *board.GetPosition();
    FPoint centre;
    piece->GetCurrentPosition(centre);
    // Both limits are strict: 2.99 pixels fit and 3.0 do not; half a degree fits and a whole one
    // does not. A square repeats after 90 degrees, and 359.5 is half a degree from a full turn.
    const struct {
        float dx;
        float angle;
        bool fits;
    } cases[] = {{0, 0, true},   {2.99f, 0, true}, {3.0f, 0, false},  {0, 90, true},
                 {0, 180, true}, {0, 270, true},   {0, 359.5f, true}, {0, 1.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Board.SimpleTestShape(*piece, {centre.x + c.dx, centre.y}, c.angle), c.fits)
            << c.dx << " " << c.angle;
    EXPECT_FLOAT_EQ(at.x, board.GetPosition()->x);
}

TEST_F(LevelTest, APieceMayNotBridgeDepthsAndFitsOnlyInGlyphsInPlay) {
    // The two-square kind is added before the board content is written again, the order
    // FitSearchTest keeps too, and it is looked up by name below.
    fixtures::AddPieceKind("Two Squares", {kSquares[0], kSquares[1]}, 90);
    fixtures::WriteBoardContent();
    // The first square is two layers deep and the second one layer, so a piece over both would lie
    // partly higher than the other.
    auto& glyph = AddGlyph({kSquares[0]}, 2);
    auto second = CreateGridPrimitive(kSquares[1].gridType, 4, 3, 2, PrimitiveKind::kNothing);
    second->SetPlayableDepth(1);
    glyph.AddPrimitive(std::move(second));
    AddGlyph({kSquares[0], kSquares[1]});
    m_Board.ResetForNewAttempt();

    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    piece->SetStyleSheetIndex(
        static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Two Squares")));
    const FPoint* a = GetOpenPrimitive(0, 0)->GetPosition();
    const FPoint* b = GetOpenPrimitive(0, 1)->GetPosition();
    // The piece's centre is midway between its two squares, so dropping it there puts both within
    // reach and leaves depth as the one thing that can refuse it.
    const FPoint middle{(a->x + b->x) / 2, (a->y + b->y) / 2};
    piece->SetAngleAndPosition(0, middle);
    EXPECT_FALSE(m_Board.SimpleTestShape(*piece, middle, 0));
    EXPECT_FALSE(m_Board.PlaceShape(piece, false));
    // A refused piece stays with the caller; PlaceShape empties the pointer only when it has taken
    // the piece.
    ASSERT_NE(piece, nullptr);

    // With both squares at one layer the same piece fits at the same place, which shows that depth
    // alone stood in the way.
    GetOpenPrimitive(0, 0)->SetPlayableDepth(1);
    EXPECT_TRUE(m_Board.SimpleTestShape(*piece, middle, 0));
    EXPECT_TRUE(m_Board.PlaceShape(piece, false));
    EXPECT_EQ(piece, nullptr);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 0u);
    // One placed piece closes as many primitives as it covers: two closed, one shape.
    EXPECT_EQ(GetClosedPrimitiveCount(0), 2u);
    EXPECT_EQ(GetPlacedShapeCount(0), 1u);
    // The second glyph lies below the line of play.
    EXPECT_EQ(GetOpenPrimitiveCount(1), 2u);
}

TEST_F(LevelTest, PlacingFillsALayerAndRemovingGivesItBack) {
    AddGlyph({kSquares[0], kSquares[1]}, 2);
    m_Board.ResetForNewAttempt();
    const std::int32_t serial = m_Board.GetPlacementEventId();
    // The reference is held across the first placement. The primitive has a layer left and stays
    // in the open list, so it is still the same object.
    CParvelPrimitive& board = *GetOpenPrimitive(0, 0);
    auto first = PieceOn(board);
    // The raw pointer is taken first because placing the piece empties the unique_ptr; the records
    // own the piece after that.
    CPropParvelShape* placed = first.get();
    ASSERT_TRUE(m_Board.PlaceShape(first, false));
    // A placement uses up one layer: depth 2 becomes 1 and the primitive stays open, so the open
    // count does not change.
    EXPECT_EQ(board.GetPlayableDepth(), 1);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 2u);
    // The piece keeps the serial that was current when it was placed, and the board then moves on
    // to the next.
    EXPECT_EQ(placed->GetPlacementSerial(), serial);
    EXPECT_EQ(m_Board.GetPlacementEventId(), serial + 1);
    auto second = PieceOn(board);
    ASSERT_TRUE(m_Board.PlaceShape(second, false));
    // The second piece takes the last layer, and now the primitive leaves the open list.
    EXPECT_EQ(GetOpenPrimitiveCount(0), 1u);
    EXPECT_EQ(FindGlyphOfPlacedShape(*placed), 0);

    const std::uint32_t changes = m_Board.GetBoardChangeCounter();
    // Placed shapes are listed in the order of placing, so index 1 is the upper of the two pieces.
    CPropParvelShape* top = GetPlacedShape(0, 1);
    std::unique_ptr<CPropParvelShape> taken = m_Board.RemovePlacedShape(0, *top);
    ASSERT_NE(taken, nullptr);
    // The piece was placed when one layer was left and keeps the 0 that remained after it.
    EXPECT_EQ(taken->GetPlayedDepth(), 0);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 2u);
    EXPECT_EQ(GetClosedPrimitiveCount(0), 0u);
    // Removal opens the primitive again with the one layer the piece had used. It is looked up by
    // its cell, not by its old place in the list.
    EXPECT_EQ(FindOpenBoardPrimitive(0, 3, 3, 2)->GetPlayableDepth(), 1);
    EXPECT_EQ(m_Board.GetBoardChangeCounter(), changes + 1);
    // The board no longer holds the piece, so a second removal finds nothing. The caller still
    // owns it through the pointer, which keeps the reference valid.
    EXPECT_EQ(m_Board.RemovePlacedShape(0, *taken), nullptr);
}

TEST_F(LevelTest, ThePowerBuildScoresTheCellsAroundThePiece) {
    // An equilateral triangle inside the grid has three neighbours: (3 + 2 - 1) x 3 x 100.
    const GridPosition triangle = Cell(G::kEquillaterals, 4, 4, 0);
    ASSERT_EQ(GetPrimitiveGrid(triangle.gridType)->GetPrimitive(triangle)->GetNeighbourCount(), 3u);
    AddGlyph({triangle});
    m_Board.ResetForNewAttempt();
    // Set to zero so that the 1200 checked below, 4 x 3 x 100, comes from this one placement.
    GetLevelInProgress().currentLevelScore = 0;
    auto piece = PieceOn(*GetOpenPrimitive(0, 0));
    ASSERT_TRUE(m_Board.PlaceShape(piece, true));
    EXPECT_EQ(GetCurrentLevelScore(), 1200);
}

TEST_F(LevelTest, TheTighterFitCountsOpenNeighboursUpToTheBound) {
    // The square and two of its neighbours are open.
    const GridPosition square = kSquares[1];
    const CParvelPrimitive& cell = *GetPrimitiveGrid(square.gridType)->GetPrimitive(square);
    // At least one neighbour must stay outside the glyph, so that a cell of the grid that the
    // glyph lacks is seen not to count as open.
    ASSERT_GE(cell.GetNeighbourCount(), 3u);
    const CParvelPrimitive& left = *cell.GetNeighbour(0);
    const CParvelPrimitive& right = *cell.GetNeighbour(1);
    AddGlyph({square, left.GetGridPosition(), right.GetGridPosition()});
    m_Board.ResetForNewAttempt();
    // The piece belongs to the middle square, the first cell of the glyph. It is only tested here
    // and never placed.
    auto piece = PieceOn(*GetOpenPrimitive(0, 0));
    FPoint centre;
    piece->GetCurrentPosition(centre);
    EXPECT_EQ(m_Board.CountOpenNeighbours(0, square.u, square.v, square.w), 2u);
    EXPECT_EQ(m_Board.TestForTighterFit(*piece, centre, 0, 100), 2u);
    // Two open neighbours are more than the bound of 1, so the place is refused although the piece
    // fits there. The bound lets a search drop places that are worse than its best.
    EXPECT_EQ(m_Board.TestForTighterFit(*piece, centre, 0, 1), CPropParvelLevel::kNoFit);
    EXPECT_EQ(m_Board.TestForTighterFit(*piece, {centre.x + 40, centre.y}, 0, 100),
              CPropParvelLevel::kNoFit);
    // A neighbour filled is no longer counted, nor one put back into play.
    auto onLeft = PieceOn(*FindOpenBoardPrimitive(0, left.GetU(), left.GetV(), left.GetW()));
    // Kept to take the piece off again below, after its unique_ptr has been emptied.
    CPropParvelShape* placed = onLeft.get();
    ASSERT_TRUE(m_Board.PlaceShape(onLeft, true));
    EXPECT_EQ(m_Board.CountOpenNeighbours(0, square.u, square.v, square.w), 1u);
    EXPECT_EQ(m_Board.TestForTighterFit(*piece, centre, 0, 100), 1u);
    ASSERT_NE(m_Board.RemovePlacedShape(0, *placed), nullptr);
    EXPECT_EQ(m_Board.CountOpenNeighbours(0, square.u, square.v, square.w), 2u);
    // Without a level the tighter-fit test answers 0, which reads like a perfect fit and is not
    // kNoFit, while the simple test answers false. The plain search below has to do the same.
    SetCurrentLevelStyleSheet(nullptr);
    EXPECT_EQ(m_Board.TestForTighterFit(*piece, centre, 0, 100), 0u);
    EXPECT_FALSE(m_Board.SimpleTestShape(*piece, centre, 0));
}

// Every cell of a full board of each grid is found through the index: a one-cell piece on it
// fits there and nowhere three pixels off.
TEST_F(LevelTest, OnAFullBoardEveryCellIsFoundByItsPosition) {
    for (std::uint32_t type = 0; type < kGridTypeCount; ++type) {
        // The style sheet is emptied for each grid, so glyph 0 is again the one just built.
        m_Level.ResetToDefaults();
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        const PrimitiveGrid& grid = *GetPrimitiveGrid(type);
        // A grid's entries can be null where it has no cell, and those are skipped.
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e)
            if (const CParvelPrimitive* cell = grid.GetEntry(e)) {
                auto primitive = CreateGridPrimitive(type, static_cast<std::int32_t>(cell->GetU()),
                                                     static_cast<std::int32_t>(cell->GetV()),
                                                     static_cast<std::int32_t>(cell->GetW()),
                                                     PrimitiveKind::kNothing);
                primitive->SetPlayableDepth(1);
                glyph->AddPrimitive(std::move(primitive));
            }
        m_Level.AddGlyph(std::move(glyph));
        m_Board.ResetForNewAttempt();
        std::uint32_t missed = 0;
        // The pieces are tested and not placed, so the open list keeps its length and order during
        // the walk.
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(0); ++i) {
            CParvelPrimitive& board = *GetOpenPrimitive(0, i);
            auto piece = PieceOn(board);
            FPoint centre;
            piece->GetCurrentPosition(centre);
            if (!m_Board.SimpleTestShape(*piece, centre, 0))
                ++missed;
        }
        // The misses are counted and reported once for each grid, so that a broken index does not
        // print a line for every cell.
        EXPECT_EQ(missed, 0u) << "grid " << type;
    }
}

// --- The search for the tightest place ----------------------------------------------------------

// The tighter-fit test and the search for the tightest place of a piece as the rules put them,
// every open primitive scanned in order and every neighbour asked of the board records, for the
// level's own tests in and out of a search to be held to.
class PlainFitSearch {
public:
    // The same marker as the level's, so the answers can be compared directly.
    static constexpr std::uint32_t kNoFit = CPropParvelLevel::kNoFit;

    // Answers the number of open neighbours around the piece when it is turned by angle and
    // dropped at the point, or kNoFit if a primitive finds no place or the sum passes the bound.
    // Primitives are matched in order, each with the first that suits, without going back to try
    // another choice.
    static std::uint32_t TighterFit(const CPropParvelShape& shape, FloatPoint drop, float angle,
                                    std::uint32_t bound) {
        // A level without glyphs answers 0 and not kNoFit, as the level's own test does.
        if (GetCurrentLevelGlyphCount() == 0)
            return 0;
        float sine = 0;
        float cosine = 1;
        // The sine is that of the negative angle, which sets the signs in the target below.
        FastSinCos(-(angle * kRadiansPerDegree), &sine, &cosine);
        FPoint centre;
        shape.GetCurrentPosition(centre);
        std::vector<const CParvelPrimitive*> matched;
        std::uint32_t lastGlyph = 0;
        // The first match settles the depth, and the other primitives must then match at that
        // depth. A piece can therefore not bridge two layers.
        bool depthFixed = false;
        std::int32_t depth = 0;
        // The style sheet and the records may disagree in length; the smaller count keeps both
        // from being read past their end.
        const std::uint32_t glyphs =
            std::min(GetCurrentLevelGlyphCount(), GetLevelInProgress().glyphStatus.Count());
        for (std::uint32_t i = 0; i < shape.GetPrimitiveCount(); ++i) {
            const CParvelPrimitive& p = *shape.GetPrimitive(i);
            const float rx = p.GetPosition()->x - centre.x;
            const float ry = p.GetPosition()->y - centre.y;
            // The primitive's offset from the piece's centre is turned and moved to the drop
            // point. For 90 degrees cosine is 0 and sine is -1, so an offset of (10, 0) becomes
            // (0, 10).
            const FloatPoint target{cosine * rx + sine * ry + drop.x,
                                    cosine * ry - sine * rx + drop.y};
            const CParvelPrimitive* found = nullptr;
            // Glyphs are searched in order, and the first one in play that holds a match ends the
            // search.
            for (std::uint32_t g = 0; g < glyphs && found == nullptr; ++g) {
                if (!IsGlyphInPlay(g))
                    continue;
                for (std::uint32_t j = 0; j < GetOpenPrimitiveCount(g); ++j) {
                    const CParvelPrimitive& board = *GetOpenPrimitive(g, j);
                    const float dx = board.GetPosition()->x - target.x;
                    const float dy = board.GetPosition()->y - target.y;
                    // The square of the distance is compared with 9, so exactly three pixels are
                    // already too far, as in the level's own limit.
                    if (dx * dx + dy * dy >= 9.0f ||
                        board.GetStyleSheetIndex() != p.GetStyleSheetIndex() ||
                        !AnglesMatch(board, p.GetAngle() + angle) ||
                        (depthFixed && board.GetPlayableDepth() != depth))
                        continue;
                    depth = board.GetPlayableDepth();
                    depthFixed = true;
                    found = &board;
                    // The glyph of the last match is the one whose records are asked for
                    // neighbours, for all primitives of the piece.
                    lastGlyph = g;
                    break;
                }
            }
            if (found == nullptr)
                return kNoFit;
            matched.push_back(found);
        }
        // Neighbours are known to the grid and not to the board's primitives. Without a current
        // grid the answer is negative, no cell is found and the sum stays 0.
        const std::int32_t gridType = CParvelGameManager::Get().GetCurrentGridType();
        const PrimitiveGrid* grid =
            gridType >= 0 ? GetPrimitiveGrid(static_cast<std::uint32_t>(gridType)) : nullptr;
        std::uint32_t sum = 0;
        for (const CParvelPrimitive* board : matched) {
            const CParvelPrimitive* cell =
                grid != nullptr ? grid->GetPrimitive(static_cast<std::int32_t>(board->GetU()),
                                                     static_cast<std::int32_t>(board->GetV()),
                                                     static_cast<std::int32_t>(board->GetW()))
                                : nullptr;
            // Cells the piece itself would cover are still open at this point and are counted too.
            // A neighbour shared by two of its primitives counts twice.
            for (std::uint32_t n = 0; cell != nullptr && n < cell->GetNeighbourCount(); ++n)
                if (const CParvelPrimitive* next = cell->GetNeighbour(n);
                    next != nullptr &&
                    FindOpenBoardPrimitive(lastGlyph, next->GetU(), next->GetV(), next->GetW()))
                    ++sum;
            // A sum equal to the bound still passes. Tightest relies on that, because there a
            // later candidate with the same sum wins.
            if (sum > bound)
                return kNoFit;
        }
        return sum;
    }

    // The fewest open neighbours over every open primitive, primitive of the piece on it and
    // turn; a later candidate wins a tie.
    static bool Tightest(const CPropParvelShape& shape, FloatPoint& position, float& angle) {
        // Tries each way of laying a primitive of the piece exactly on an open one. Position and
        // angle are written when a candidate wins, so without a fit the caller's values stay as
        // they were.
        BoardServices& board = GetBoardServices();
        FPoint held;
        shape.GetCurrentPosition(held);
        std::uint32_t best = kNoFit;
        bool found = false;
        for (std::uint32_t g = 0; g < GetCurrentLevelGlyphCount(); ++g) {
            if (!IsGlyphInPlay(g))
                continue;
            for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(g); ++i) {
                const CParvelPrimitive& open = *GetOpenPrimitive(g, i);
                // The number of turns after which the open primitive looks the same, and so the
                // number of turns worth trying for a pair.
                const std::uint32_t order = open.GetStyleSheet()->GetRotationalSymmetryOrder();
                for (std::uint32_t q = 0; q < shape.GetPrimitiveCount(); ++q) {
                    const CParvelPrimitive& own = *shape.GetPrimitive(q);
                    // Primitives of different kinds cannot match, so the pair is dropped before
                    // any turning is done.
                    if (own.GetStyleSheetIndex() != open.GetStyleSheetIndex())
                        continue;
                    const FloatPoint offset{own.GetPosition()->x - held.x,
                                            own.GetPosition()->y - held.y};
                    // The turn that brings the piece's primitive to the angle of the open one.
                    float turn = open.GetAngle() - own.GetAngle();
                    // The turns go down by one symmetry step. With four of them and a first turn
                    // of 30 degrees they are 30, -60, -150 and -240. The order matters, since the
                    // last of equal candidates wins.
                    for (std::uint32_t k = 0; k < order;
                         ++k, turn -= 360.0f / static_cast<float>(order)) {
                        float sine = 0;
                        float cosine = 0;
                        FastSinCos(-turn * kRadiansPerDegree, &sine, &cosine);
                        // The turned offset is taken away from the open primitive's position,
                        // which leaves the place where the piece's centre must go for its
                        // primitive to land exactly there.
                        const FloatPoint drop{
                            open.GetPosition()->x - (offset.x * cosine + offset.y * sine),
                            open.GetPosition()->y - (offset.y * cosine - offset.x * sine)};
                        // Brings the turn into the range from -180 up to 180. For -240: fmod(-60,
                        // 360) is -60, less 180 is -240, and the correction below makes it 120.
                        // The correction is needed because fmod keeps the sign of its first
                        // argument.
                        float delta = std::fmod(turn + 180.0f, 360.0f) - 180.0f;
                        if (delta < -180.0f)
                            delta += 360.0f;
                        // A place outside the area a player can click is no candidate, even if the
                        // piece would fit there.
                        if (!board.IsInGlyphClickArea(drop))
                            continue;
                        // The best sum so far is passed as the bound, so a worse place is refused
                        // inside the test.
                        const std::uint32_t sum = TighterFit(shape, drop, delta, best);
                        // "<=" and not "<": a later candidate with the same sum replaces the
                        // earlier one, and the comparison with the level's search depends on this
                        // rule.
                        if (sum != kNoFit && sum <= best) {
                            best = sum;
                            // The piece's own angle counts against the turn of its primitives,
                            // hence the minus: a piece held at 30 degrees with a delta of 90 ends
                            // at -60.
                            angle = shape.GetAngle() - delta;
                            position = drop;
                            found = true;
                        }
                    }
                }
            }
        }
        return found;
    }

private:
    static constexpr float kRadiansPerDegree = 0.017453292f;

    // Compares the two angles in each position the kind's symmetry allows, and accepts a
    // difference below one degree.
    static bool AnglesMatch(const CParvelPrimitive& board, float angle) {
        const std::uint32_t order = board.GetStyleSheet()->GetRotationalSymmetryOrder();
        // The difference is wrapped inside the loop: for 359.5, fmod(539.5, 360) - 180 is -0.5,
        // half a degree from a match.
        float d = board.GetAngle() - angle;
        for (std::uint32_t k = 0; k < order; ++k, d += 360.0f / static_cast<float>(order))
            if (std::fabs(std::fmod(std::fabs(d) + 180.0f, 360.0f) - 180.0f) < 1.0f)
                return true;
        return false;
    }
};

// Pieces of a whole grid cell and of two of its primitives, on four grids of one, two and three
// kinds of primitive.
struct SearchedGrid {
    G grid;
    float turnStep;
    // The order counts: the first entry is built from a whole cell and the second from the cell's
    // first two primitives. A third is not built in SetUp, so it has to name a kind that the board
    // content already brings.
    std::vector<std::string> kinds;
};

// Adds the pieces to search for and a maker of random glyphs to the level fixture, so the two
// searches can be compared on boards nobody laid out by hand.
class FitSearchTest : public LevelTest {
protected:
    static constexpr std::uint32_t kCellU = 3;
    static constexpr std::uint32_t kCellV = 3;

    // The piece kinds are added before the base class sets up, because its SetUp writes the board
    // content and the kinds must be part of it.
    void SetUp() override {
        for (const SearchedGrid& searched : Grids()) {
            const auto type = static_cast<std::uint32_t>(searched.grid);
            std::vector<GridPosition> cell;
            // One entry for each w makes a whole cell. The pair below takes the first two, so a
            // grid listed here needs at least two primitives in a cell.
            for (std::uint32_t w = 0; w < GetGridDimensions(type)->wCount; ++w)
                cell.push_back({type, kCellU, kCellV, w});
            fixtures::AddPieceKind(searched.kinds[0], cell, searched.turnStep);
            fixtures::AddPieceKind(searched.kinds[1], {cell[0], cell[1]}, searched.turnStep);
        }
        LevelTest::SetUp();
    }

    static const std::vector<SearchedGrid>& Grids() {
        // Built once, at the first call, and shared by SetUp and the test, so both see the same
        // kinds in the same order.
        static const std::vector<SearchedGrid> grids = {
            {G::kMiniamonds, 30, {"Miniamond Cell", "Miniamond Pair", "Single Square"}},
            {G::kDiponominoes, 90, {"Diponomino Cell", "Diponomino Pair", "Single Rhombus B"}},
            {G::kEquillaterals, 60, {"Equilateral Cell", "Equilateral Pair"}},
            {G::kRhombuses, 60, {"Rhombus Cell", "Rhombus Pair", "Single Rhombus"}},
        };
        return grids;
    }

    // A glyph of a random part of the grid's cells near its origin, one or two layers deep, with
    // some primitives moved onto others of their kind.
    static std::unique_ptr<CPropParvelGlyphStyleSheet> RandomGlyph(G grid, std::mt19937& random,
                                                                   std::uint32_t overlaps) {
        const auto type = static_cast<std::uint32_t>(grid);
        const GridDimensions& size = *GetGridDimensions(type);
        // Cells and depths run in step: entry i of one belongs to entry i of the other.
        std::vector<GridPosition> cells;
        std::vector<std::int32_t> depths;
        // At most nine cells each way keep the glyph near the origin and small enough for the
        // plain search, which scans all open primitives again and again.
        for (std::uint32_t u = 0; u < std::min(size.uCount, 9u); ++u)
            for (std::uint32_t v = 0; v < std::min(size.vCount, 9u); ++v)
                for (std::uint32_t w = 0; w < size.wCount; ++w)
                    if (GetPrimitiveGrid(type)->GetPrimitive(static_cast<std::int32_t>(u),
                                                             static_cast<std::int32_t>(v),
                                                             static_cast<std::int32_t>(w)) &&
                        random() % 10 < 7) {
                        // About seven in ten of the existing cells get here. The random number is
                        // drawn only after the cell is known to exist, so a seed gives the same
                        // glyph each time.
                        cells.push_back({type, u, v, w});
                        // About one cell in four is two layers deep, so the depth rule takes part
                        // in the comparison.
                        depths.push_back(random() % 4 == 0 ? 2 : 1);
                    }
        // The depths are set by index afterwards, which relies on the glyph listing its primitives
        // in the order of the cells.
        auto glyph = fixtures::MakeGlyph(cells);
        for (std::uint32_t i = 0; i < glyph->GetPrimitiveCount(); ++i)
            glyph->GetPrimitive(i)->SetPlayableDepth(depths[i]);
        // Some primitives lie a pixel off another of their kind, as a level edited by hand may
        // have them, so that a landing there may match either.
        for (std::uint32_t moved = 0; moved < overlaps; ++moved) {
            // The same primitive may be drawn more than once, and one that has moved may serve as
            // the target of another.
            CParvelPrimitive& primitive =
                *glyph->GetPrimitive(static_cast<std::uint32_t>(random() % cells.size()));
            for (std::uint32_t i = 0; i < glyph->GetPrimitiveCount(); ++i) {
                const CParvelPrimitive& other = *glyph->GetPrimitive(i);
                // Kind and angle must both agree, or the two could not be taken for each other and
                // the overlap would test nothing.
                if (&other != &primitive &&
                    other.GetStyleSheetIndex() == primitive.GetStyleSheetIndex() &&
                    other.GetAngle() == primitive.GetAngle()) {
                    // One pixel is well inside the three pixel limit, so a piece landing there can
                    // match either primitive, and the order of the scan decides which.
                    primitive.SetPosition(other.GetPosition()->x + 1, other.GetPosition()->y);
                    // The first partner is enough; going on would move the primitive again.
                    break;
                }
            }
        }
        return glyph;
    }
};

TEST_F(FitSearchTest, TheTightestPlaceIsThatOfThePlainSearchWhileTheBoardFills) {
    // From a bound that allows no open neighbour to no bound at all, so both the early refusal and
    // the full sum are compared.
    const std::uint32_t bounds[] = {0, 1, 3, PlainFitSearch::kNoFit};
    std::uint32_t searches = 0;
    std::uint32_t placeable = 0;
    for (const SearchedGrid& searched : Grids()) {
        // The four seeds cover the four combinations: seeds 3 and 4 have overlapping primitives,
        // and seeds 2 and 4 have the second glyph in play.
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            // The numbers of mt19937 are fixed by the C++ standard, so a failure named by its seed
            // can be repeated anywhere.
            std::mt19937 random(seed);
            m_Level.ResetToDefaults();
            // The play set carries the grid being searched, and its kinds are the pieces tried
            // below.
            m_Level.SetShapeSetToPlay(static_cast<std::int32_t>(fixtures::AddPlaySet(
                "Searched", static_cast<std::uint32_t>(searched.grid), {searched.kinds})));
            m_Level.AddGlyph(RandomGlyph(searched.grid, random, seed > 2 ? 40 : 0));
            m_Level.AddGlyph(RandomGlyph(searched.grid, random, 0));
            m_Board.ResetForNewAttempt();
            // On even seeds the second glyph is in play too.
            if (seed % 2 == 0)
                GetLevelInProgress().verticalScroll =
                    kGlyphInPlayLimit - 1 - GetGlyphStatus(1)->GetPosition().y;
            // Makes sure the scroll did what the seed calls for; otherwise half of the
            // combinations would be lost without a failure.
            ASSERT_EQ(IsGlyphInPlay(1), seed % 2 == 0);
            // One object serves all rounds of a seed, so anything it keeps from one search to the
            // next is put to the test by the board changing in between.
            LargestPossibleShapeMagic analysis;
            for (std::uint32_t round = 0; round < 5 && GetOpenPrimitiveCount(0) > 0; ++round) {
                for (const std::string& kind : searched.kinds) {
                    const FPoint at =
                        *GetOpenPrimitive(0, random() % GetOpenPrimitiveCount(0))->GetPosition();
                    // The piece is held a little off the primitive, at (+7, -5), so that the
                    // search has to move it and cannot merely answer the place it came from.
                    auto piece = fixtures::MakePiece(kind.c_str(), {at.x + 7, at.y - 5});
                    // Both sides start from the same values. If neither finds a place, nothing is
                    // written and the comparisons below still hold.
                    FloatPoint ours{-1, -1};
                    FloatPoint plain{-1, -1};
                    float ourAngle = -1;
                    float plainAngle = -1;
                    const bool found = analysis.FindTightest(*piece, ours, ourAngle);
                    // ASSERT, because once the two disagree here the boards that follow would be
                    // filled differently from what the comparison expects.
                    ASSERT_EQ(found, PlainFitSearch::Tightest(*piece, plain, plainAngle))
                        << kind << " seed " << seed << " round " << round;
                    ++searches;
                    // Counted to show at the end that the boards were neither too empty nor too
                    // full to tell anything.
                    placeable += found ? 1 : 0;
                    // To the bit: the same candidate won.
                    EXPECT_EQ(ours, plain) << kind << " seed " << seed << " round " << round;
                    EXPECT_EQ(ourAngle, plainAngle) << kind << " seed " << seed;
                    // The test alone, outside a search, at the winning place and beside it.
                    const FloatPoint drops[] = {plain, {plain.x + 2, plain.y}, {at.x, at.y}};
                    // Two pixels beside the winning place is still within the limit and may match
                    // other primitives. The angle is the turn of the winner: since plainAngle is
                    // the piece's angle minus the turn, subtracting it gives the turn back.
                    for (const FloatPoint& drop : drops)
                        for (std::uint32_t bound : bounds)
                            EXPECT_EQ(m_Board.TestForTighterFit(
                                          *piece, drop, piece->GetAngle() - plainAngle, bound),
                                      PlainFitSearch::TighterFit(
                                          *piece, drop, piece->GetAngle() - plainAngle, bound))
                                << kind << " seed " << seed << " bound " << bound;
                    if (found) {
                        // The winning place is also used, so the board fills up the way it does in
                        // play and later rounds search among gaps.
                        piece->SetAngleAndPosition(ourAngle, ours);
                        (void)m_Board.PlaceShape(piece, true);
                    }
                }
                // A cell filled as well, so that the board changes every round.
                auto single = PieceOn(*GetOpenPrimitive(0, random() % GetOpenPrimitiveCount(0)));
                (void)m_Board.PlaceShape(single, true);
            }
        }
    }
    // Most searches find a place, and some do not.
    EXPECT_GT(placeable, searches / 2);
    // If each search succeeded, the answer for a piece without a place would never have been
    // compared.
    EXPECT_LT(placeable, searches);
}

// --- Drawing -------------------------------------------------------------------------------------

TEST_F(LevelTest, DrawsTheBoardWithPlacedPiecesFromItsCachedFrame) {
    // Squares and triangles in two rows, more cells than the three pieces placed below, so that
    // open primitives remain in the picture.
    AddGlyph({kSquares[0], kSquares[1], kSquares[2], Cell(G::kMiniamonds, 3, 4, 2),
              Cell(G::kMiniamonds, 4, 4, 2), Cell(G::kMiniamonds, 3, 3, 0),
              Cell(G::kMiniamonds, 4, 3, 1)});
    AddGlyph({kSquares[0]});
    m_Board.ResetForNewAttempt();
    // Index 0 each time: a placement closes the first open primitive and the next one moves up.
    for (int i = 0; i < 3; ++i) {
        auto piece = PieceOn(*GetOpenPrimitive(0, 0));
        ASSERT_TRUE(m_Board.PlaceShape(piece, false));
    }
    fixtures::PropTestScreen& screen = m_Screen;
    // The cached frame must be brought up to date after the placements, since Draw shows what is
    // in it.
    m_Board.UpdateCachedFrame(kStep);
    m_Board.Draw();
    const IRect board = m_Board.GetBoardRect();
    EXPECT_EQ(board.right - board.left, static_cast<std::int32_t>(kBoardWidth));
    EXPECT_EQ(board.bottom - board.top, 477);
    // The background shows away from the cells, the pieces and open primitives over it.
    EXPECT_EQ(fixtures::PixelWord(screen.Screen(), board.right - 2, board.bottom - 2) & 0xFFFFFF,
              kBoardColour & 0xFFFFFF);
    // The centre of the first placed piece has to differ from the background, whatever colour the
    // piece has.
    const FPoint* piece = GetPlacedShape(0, 0)->GetPrimitive(0)->GetPosition();
    EXPECT_NE(fixtures::PixelWord(screen.Screen(), static_cast<std::int32_t>(piece->x),
                                  static_cast<std::int32_t>(piece->y)) &
                  0xFFFFFF,
              kBoardColour & 0xFFFFFF);
    EXPECT_FALSE(fixtures::WritePicture(screen.Screen(), "level_with_pieces").empty());
}

// The snapshot a completion starts its reveal from is the cached board's top glyph with every
// alpha byte set, whatever the cached board's alpha bytes; the scroll's snapshot keeps them.
TEST_F(LevelTest, AnOpaqueSnapshotHasEveryAlphaByteSetAndAPlainOneKeepsThem) {
    AddGlyph({kSquares[0], kSquares[1], kSquares[2]});
    m_Board.ResetForNewAttempt();
    m_Board.UpdateCachedFrame(kStep);
    // A reference, so the pattern written below goes into the very frame the snapshots are taken
    // from.
    CDirtyRectFrame& cached = *m_Board.GetCachedBoardFrame();
    // Colours that differ from each pixel to the next, so that a pixel copied from elsewhere shows.
    for (std::uint32_t y = 0; y < cached.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < cached.GetWidth(); ++x) {
            std::uint8_t* pixel =
                cached.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            // The sum wraps around at 256. The factors differ for column, row and channel, so a
            // copy shifted by a pixel or with swapped channels would not match.
            for (std::uint32_t k = 0; k < 3; ++k)
                pixel[k] = static_cast<std::uint8_t>(x * 7 + y * 13 + k * 101);
            // Neither 0 nor 0xFF, so a kept alpha can be told from one that was cleared or set.
            pixel[3] = 0x40;
        }
    // Each pixel's colour is the cached board's, its alpha the one given.
    const auto alphasAre = [&cached](const CFrame& frame, std::uint8_t alpha) {
        for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
            for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
                const auto at = [x, y](const CFrame& f) {
                    return f.PixelAddress(static_cast<std::int32_t>(x),
                                          static_cast<std::int32_t>(y));
                };
                // Only the three colour bytes are held against the cached board; the fourth is
                // checked against the value the caller expects.
                if (at(frame)[3] != alpha || std::memcmp(at(frame), at(cached), 3) != 0)
                    return false;
            }
        return true;
    };
    const CFrame* opaque = m_Board.MakeSnapshot(true);
    ASSERT_NE(opaque, nullptr);
    // One glyph's height, not the whole cached board.
    EXPECT_EQ(opaque->GetHeight(), 477u);
    // The opaque snapshot is examined in full before the plain one is asked for, so the test does
    // not depend on the two being separate frames.
    EXPECT_TRUE(alphasAre(*opaque, 0xFF));
    EXPECT_TRUE(alphasAre(*m_Board.MakeSnapshot(false), 0x40));
}

// A glyph's revealed picture may be drawn ahead of its completion; the completion then starts its
// reveal from the picture it would have drawn itself, and draws it again where the second board
// frame was drawn into since.
TEST_F(LevelTest, ARevealedPictureDrawnAheadIsTheOneTheCompletionWouldDraw) {
    CSequenceLibrary& library = GetSequenceLibrary();
    auto sequence = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*frame, 9, 7, 0x80E02010);
    sequence->AppendFrame(std::move(frame));
    const int mark = library.AddLoadedItem(std::move(sequence), "test revealed mark");
    ASSERT_GE(mark, 0);
    CPropParvelGlyphStyleSheet& glyph = AddGlyph({kSquares[0]});
    auto prop = std::make_unique<CPropFrameSequence>();
    prop->ResetToDefaults();
    prop->SetFrameSequence(static_cast<ListIndex>(mark));
    prop->SetPositionInt({40, 30});
    // The position is stored after it has been set, as is done for the other props given to glyphs
    // here.
    prop->StoreCurrentPosition();
    glyph.AddProp(CPropParvelGlyphStyleSheet::kRevealedProps, std::move(prop));
    AddGlyph({kSquares[1]});
    // Copies the bytes out, so a picture can still be compared after its frame has been drawn into
    // again.
    const auto pixelsOf = [](const CFrame& f) {
        return std::vector<std::uint8_t>(f.GetPixels(),
                                         f.GetPixels() + f.RowBytes() * f.GetHeight());
    };
    // Something that may happen between drawing ahead and completing: first nothing, then the next
    // glyph's frame, which makes the picture drawn ahead unusable.
    const std::pair<const char*, std::function<void(CPropParvelLevel&)>> between[] = {
        {"nothing", [](CPropParvelLevel&) {}},
        {"the next glyph's frame", [](CPropParvelLevel& board) { board.PrepareNextGlyphFrame(); }},
    };
    for (const auto& [what, drawInBetween] : between) {
        SCOPED_TRACE(what);
        m_Board.ResetForNewAttempt();
        m_Board.UpdateCachedFrame(kStep);
        // True means that the picture was drawn, which is possible while the glyph is still being
        // played.
        ASSERT_TRUE(m_Board.PrepareRevealedPictureAhead(0));
        drawInBetween(m_Board);
        // With false just the glyph in play is completed, here glyph 0, and it enters its
        // transition at once.
        m_Board.ForceCompleteGlyphs(false);
        ASSERT_EQ(GetGlyphStatus(0)->GetState(), GlyphState::kTransition);
        // What the reveal starts from, taken before anything else can touch the second frame.
        const std::vector<std::uint8_t> started = pixelsOf(*m_Board.GetSecondBoardFrame());
        // The second frame serves the reveal now: nothing is drawn into it ahead.
        EXPECT_FALSE(m_Board.PrepareRevealedPictureAhead(1));
        EXPECT_EQ(pixelsOf(*m_Board.GetSecondBoardFrame()), started);
        // Draws the picture afresh, without a reveal having used it. Equal bytes show that the
        // completion began with the right picture in both cases.
        m_Board.PrepareRevealedPicture(0);
        EXPECT_EQ(started, pixelsOf(*m_Board.GetSecondBoardFrame()));
    }
}

// A glyph's board props stand where they stand in the glyph editor and in its revealed picture:
// relative to the board's top left corner, wherever the level prop lies.
TEST_F(LevelTest, AGlyphsBoardPropsStandRelativeToTheBoard) {
    constexpr std::uint32_t kMarkColour = 0xFFE02010;
    // The place is given relative to the board's corner, so on the screen the mark must show at
    // the board's left + 40 and top + 30.
    const IPoint kMarkAt{40, 30};
    CSequenceLibrary& library = GetSequenceLibrary();
    auto sequence = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*frame, 6, 6, kMarkColour);
    sequence->AppendFrame(std::move(frame));
    const int mark = library.AddLoadedItem(std::move(sequence), "test board mark");
    ASSERT_GE(mark, 0);
    CPropParvelGlyphStyleSheet& glyph = AddGlyph({kSquares[0]});
    auto prop = std::make_unique<CPropFrameSequence>();
    prop->ResetToDefaults();
    prop->SetFrameSequence(static_cast<ListIndex>(mark));
    prop->SetPositionInt(kMarkAt);
    prop->StoreCurrentPosition();
    glyph.AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(prop));
    m_Board.ResetForNewAttempt();
    m_Board.UpdateCachedFrame(kStep);
    m_Board.Draw();
    const IRect board = m_Board.GetBoardRect();
    // With the board at the top of the screen the two pixels checked below would be the same one,
    // and a wrongly doubled offset could not be seen.
    ASSERT_GT(board.top, 0);
    // One pixel in from the mark's corner, to stay clear of its edge.
    EXPECT_EQ(fixtures::PixelWord(m_Screen.Screen(), board.left + kMarkAt.x + 1,
                                  board.top + kMarkAt.y + 1) &
                  0xFFFFFF,
              kMarkColour & 0xFFFFFF);
    // Here the mark would be if the board's top were added twice. The pixel must show plain
    // background.
    EXPECT_EQ(fixtures::PixelWord(m_Screen.Screen(), board.left + kMarkAt.x + 1,
                                  2 * board.top + kMarkAt.y + 1) &
                  0xFFFFFF,
              kBoardColour & 0xFFFFFF);
}

// The library index of a sequence loaded, as content is, from its source folder through its
// cache, so that its pixels can be let go and read back; added under the name by the first call.
ListIndex CachedSequence(const char* name, std::uint32_t word) {
    CSequenceLibrary& library = GetSequenceLibrary();
    // Tests share the library, so a second request under the name gets the entry already there and
    // the given colour is not used.
    if (const int index = library.Find(name); index >= 0)
        return static_cast<ListIndex>(index);
    CFrame image;
    fixtures::MakeSolidFrame(image, 8, 8, word);
    const std::string source = std::string("Resources/-") + name + "/a.TGA";
    // The picture has to be on disk before the sequence loads, and the folder may not exist yet. A
    // frame made in memory would not do, as it has no source to be read back from.
    EXPECT_TRUE(WriteTGA(image, source, kOpenCreateFolders)) << source;
    auto sequence = std::make_unique<CSequence>();
    EXPECT_TRUE(sequence->Load("Resources", name, nullptr)) << name;
    return static_cast<ListIndex>(library.AddLoadedItem(std::move(sequence), name));
}

TEST_F(LevelTest, BeginningAnotherLevelLetsGoOfThePicturesOnlyTheLastOneRevealed) {
    // One picture that only the first level reveals and one that both levels reveal, so letting go
    // and keeping are seen side by side.
    const ListIndex mine = CachedSequence("test reveal last level", 0xFF102030);
    const ListIndex shared = CachedSequence("test reveal both levels", 0xFF405060);
    // Adds the sequence to the glyph's revealed props, which is how a level comes to use a
    // picture.
    const auto reveal = [](CPropParvelGlyphStyleSheet& glyph, ListIndex sequence) {
        auto prop = std::make_unique<CPropFrameSequence>();
        prop->ResetToDefaults();
        prop->SetFrameSequence(sequence);
        glyph.AddProp(CPropParvelGlyphStyleSheet::kRevealedProps, std::move(prop));
    };
    CPropParvelGlyphStyleSheet& first = AddGlyph({kSquares[0]});
    reveal(first, mine);
    reveal(AddGlyph({kSquares[1]}), shared);
    m_Board.ResetForNewAttempt();
    CSequenceLibrary& library = GetSequenceLibrary();
    // Trying the same level again keeps its pictures.
    m_Board.ResetForNewAttempt();
    EXPECT_TRUE(library.IsReadWhole(mine));
    EXPECT_TRUE(library.IsReadWhole(shared));
    // Held over the change of level to show that letting go empties the frame but does not replace
    // the object.
    const CFrame* held = library.GetByIndex(mine)->GetFrame(0);

    // A local style sheet that becomes the current one. It must stop being current before the
    // function ends, see the last line.
    CPropParvelLevelStyleSheet next;
    next.ResetToDefaults();
    auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
    glyph->ResetToDefaults();
    reveal(*glyph, shared);
    next.AddGlyph(std::move(glyph));
    SetCurrentLevelStyleSheet(&next);
    // Beginning the other level is what lets go of pictures: mine is no longer needed, while
    // shared is used by both and must not be read again for nothing.
    m_Board.ResetForNewAttempt();
    EXPECT_FALSE(library.IsReadWhole(mine));
    EXPECT_TRUE(library.IsReadWhole(shared));
    // The held frame is still the sequence's, and its first use gives the picture back.
    CFrame* again = library.GetByIndex(mine)->GetFrame(0);
    EXPECT_EQ(again, held);
    // Asking for the width is the first use, and the size of 8 shows that the pixels are back.
    ASSERT_EQ(again->GetWidth(), 8u);
    // The global pointer must not be left on the local style sheet, which is about to be
    // destroyed.
    SetCurrentLevelStyleSheet(&m_Level);
}

TEST_F(LevelTest, TheLevelsPowerUpSpawnerCountsDownOnlyWhileTheBoardIsPlayed) {
    AddGlyph({kSquares[0]});
    auto owned = std::make_unique<CPowerUpPowerUpSpawner>();
    owned->SetCountdown(5);
    // The level takes the spawner over, so a plain pointer is kept to watch its countdown.
    CPowerUpPowerUpSpawner* spawner = owned.get();
    m_Level.SetPowerUpSpawner(std::move(owned));
    m_Board.ResetForNewAttempt();
    // One second of play takes the countdown from 5 to 4, which proves that it runs at all before
    // the edited board is tried.
    m_Board.Update(1.0f);
    EXPECT_FLOAT_EQ(spawner->GetCountdown(), 4);
    // The board being edited spawns nothing.
    m_Board.SetPlayMode(false);
    m_Board.Update(1.0f);
    EXPECT_FLOAT_EQ(spawner->GetCountdown(), 4);
}

TEST_F(LevelTest, MarkerParticlesFollowTheGlyphAndDrawOnlyWhileItsWordsShow) {
    const ListIndex burst = fixtures::AddParticleSystem(
        "Tests/Level Marker Burst", fixtures::MakeParticleSystem({20}, 0, 100.0f));
    CPropParvelGlyphStyleSheet& glyph = AddGlyph({kSquares[0]});
    // The marker's own position is relative to the glyph; where the particles come out on the
    // screen is this plus the offset checked below.
    auto marker = std::make_unique<CPropPositionMarker>();
    marker->SetPositionInt({60, 80});
    marker->StoreCurrentPosition();
    // The particle system belongs to the marker, and the marker goes to the glyph. The pointer
    // stays good because moving a unique_ptr does not move the object.
    CParticleSystem* particles = AttachParticleSystem(marker.get(), burst);
    ASSERT_NE(particles, nullptr);
    glyph.AddParticleMarker(std::move(marker));
    // The board lies away from the screen's corner and has scrolled, so that each part of the
    // offset shows.
    m_Board.ResetForNewAttempt();
    GetLevelInProgress().verticalScroll = -30;
    // Sideways the offset is the board's x. Downward it is the glyph's stacked position plus the
    // scroll of -30.
    const FPoint offset = m_Board.GetGlyphParticleOffset(0);
    EXPECT_FLOAT_EQ(offset.x, static_cast<float>(m_Board.GetPositionInt()->x));
    EXPECT_FLOAT_EQ(offset.y, static_cast<float>(GetGlyphStatus(0)->GetPosition().y - 30));

    // While the glyph is played its markers stay still; the board is painted then.
    m_Board.Update(kStep);
    m_Board.UpdateCachedFrame(kStep);
    EXPECT_FALSE(particles->HasLiveParticles());

    // The state is set by hand to skip the placing and the transition that would lead to it.
    GetGlyphStatus(0)->SetState(GlyphState::kRevealWords);
    m_Board.Update(kStep);
    EXPECT_TRUE(particles->HasLiveParticles());
    // The emitter is the marker's (60, 80) moved by the glyph's offset, so the particles follow
    // the board as it scrolls.
    EXPECT_FLOAT_EQ(particles->GetEmitterPosition().x, 60 + offset.x);
    EXPECT_FLOAT_EQ(particles->GetEmitterPosition().y, 80 + offset.y);

    const auto x = static_cast<std::int32_t>(60 + offset.x);
    const auto y = static_cast<std::int32_t>(80 + offset.y);
    const struct {
        GlyphState state;
        bool drawn;
    } cases[] = {{GlyphState::kRevealWords, true},
                 {GlyphState::kStartScroll, true},
                 {GlyphState::kForceScroll, true},
                 {GlyphState::kComplete, false},
                 {GlyphState::kPlay, false}};
    // Nothing is updated between the cases, so the same live particles are there each time and the
    // state alone decides whether they are drawn.
    for (const auto& c : cases) {
        GetGlyphStatus(0)->SetState(c.state);
        m_Board.Draw();
        // Draw paints the board over the last picture, so the plain background colour at the
        // emitter means that no particle was drawn there.
        const bool boardShows =
            (fixtures::PixelWord(m_Screen.Screen(), x, y) & 0xFFFFFF) == (kBoardColour & 0xFFFFFF);
        EXPECT_EQ(boardShows, !c.drawn) << static_cast<int>(c.state);
    }
}

TEST_F(LevelTest, ABoardSequenceTilesDownwardUntilAGlyphIsCovered) {
    CSequenceLibrary& library = GetSequenceLibrary();
    auto sequence = std::make_unique<CSequence>();
    // Two frames of different heights and colours: the colour at a row tells which frame covers it
    // and where a tile begins.
    for (std::uint32_t height : {200u, 100u}) {
        auto frame = std::make_unique<CFrame>();
        fixtures::MakeSolidFrame(*frame, 4, height,
                                 height == 200 ? fixtures::kOpaqueRed : fixtures::kOpaqueBlue);
        sequence->AppendFrame(std::move(frame));
    }
    const int index = library.AddLoadedItem(std::move(sequence), "two tiles");
    m_Board.SetBoardSequence(static_cast<ListIndex>(index));
    CFrame target;
    // Taller than the tiles are expected to reach, so the rows left alone can be checked as well.
    fixtures::MakeSolidFrame(target, 4, 520, 0);
    m_Board.DrawBoardSequence(target);
    EXPECT_EQ(fixtures::PixelWord(target, 0, 199), fixtures::kOpaqueRed);
    EXPECT_EQ(fixtures::PixelWord(target, 0, 200), fixtures::kOpaqueBlue);
    // The frames repeat: red 0 to 199, blue 200 to 299, red again 300 to 499. At 300 the 477 rows
    // of a glyph are not yet covered, at 500 they are, so the tiling stops and row 500 keeps its
    // 0.
    EXPECT_EQ(fixtures::PixelWord(target, 0, 300), fixtures::kOpaqueRed);
    EXPECT_EQ(fixtures::PixelWord(target, 0, 499), fixtures::kOpaqueRed);
    EXPECT_EQ(fixtures::PixelWord(target, 0, 500), 0u);

    // Sequence 0 stands for no board, and the size is then zero both ways.
    m_Board.SetBoardSequence(0);
    EXPECT_EQ(m_Board.GetBoardSize(), (IntPoint{0, 0}));
}

}  // namespace

namespace {

// --- The board records ---------------------------------------------------------------------------

TEST_F(LevelTest, RecordsMovePrimitivesBetweenOpenAndClosedOnlyWhenTheyHoldThem) {
    AddGlyph({kSquares[0], kSquares[1]});
    m_Board.ResetForNewAttempt();
    // A reference to the primitive, which moves between the lists but stays the same object, as
    // the pointer comparisons below show.
    CParvelPrimitive& first = *GetOpenPrimitive(0, 0);
    CloseBoardPrimitive(0, first);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 1u);
    EXPECT_EQ(GetClosedPrimitive(0, 0), &first);
    // Closing a primitive that is not open must do nothing; otherwise it would be listed as closed
    // twice.
    CloseBoardPrimitive(0, first);
    EXPECT_EQ(GetOpenPrimitiveCount(0), 1u);
    EXPECT_EQ(GetClosedPrimitiveCount(0), 1u);
    OpenBoardPrimitive(0, first);
    // A reopened primitive goes to the end of the open list and not back to its old place, so an
    // index into the list does not survive closing and opening.
    EXPECT_EQ(GetOpenPrimitive(0, 1), &first);
    EXPECT_EQ(GetOpenPrimitive(0, 2), nullptr);
    // The level has one glyph. Index 1 is past the end and answers with a count of 0 and null
    // pointers.
    EXPECT_EQ(GetOpenPrimitiveCount(1), 0u);
    EXPECT_EQ(GetOpenPrimitive(1, 0), nullptr);
    EXPECT_EQ(FindOpenBoardPrimitive(0, 3, 3, 2), &first);
    EXPECT_EQ(GetTotalOpenPrimitiveCount(), 2u);
}

TEST_F(LevelTest, TheNearestOpenPrimitiveIsTheFirstOfEquals) {
    AddGlyph({kSquares[0], kSquares[1]});
    m_Board.ResetForNewAttempt();
    // Halfway between the two, the first in the list wins.
    const IntPoint middle{300, 200};
    // Both primitives are moved to ten pixels from the point, one on each side, so nothing but
    // their order can decide.
    GetOpenPrimitive(0, 0)->SetPosition(290, 200);
    GetOpenPrimitive(0, 1)->SetPosition(310, 200);
    // A value that is no valid answer here, so the test can see that the function writes the glyph
    // in both cases.
    std::int32_t glyph = 7;
    EXPECT_EQ(FindNearestOpenPrimitive(middle, &glyph), GetOpenPrimitive(0, 0));
    EXPECT_EQ(glyph, 0);

    // A level without glyphs: no primitive is found, and the glyph is set to -1 instead of being
    // left as it was.
    m_Level.ResetToDefaults();
    m_Board.ResetForNewAttempt();
    EXPECT_EQ(FindNearestOpenPrimitive(middle, &glyph), nullptr);
    EXPECT_EQ(glyph, -1);
}

TEST_F(LevelTest, EmptyGlyphEntriesOfAFileAreDropped) {
    AddGlyph({kSquares[0]});
    // Adding a null glyph is allowed and takes up a place until AfterRead closes the gap.
    m_Level.AddGlyph(nullptr);
    AddGlyph({kSquares[1]});
    m_Level.AfterRead(nullptr);
    // The two real glyphs are left and the second has moved up to index 1, so glyph indices are to
    // be used only after AfterRead.
    ASSERT_EQ(m_Level.GetGlyphCount(), 2u);
    EXPECT_NE(m_Level.GetGlyph(1), nullptr);
}

}  // namespace

namespace {

TEST_F(LevelTest, ResumingRestartsACompletionOrAScrollThatWasUnderWay) {
    AddGlyph({kSquares[0]});
    AddGlyph({kSquares[1]});
    m_Board.ResetForNewAttempt();
    // Set directly, so that Resume finds a scroll under way without a frame having been run.
    GetGlyphStatus(0)->SetState(GlyphState::kForceScroll);
    m_Board.Resume();
    EXPECT_EQ(GetGlyphStatus(0)->GetState(), GlyphState::kForceScroll);
    EXPECT_EQ(m_Board.GetBoardChangeCounter(), 0u);
    // The second glyph is in a transition now while the first is still scrolling, so Resume meets
    // both states in one level.
    GetGlyphStatus(1)->SetState(GlyphState::kTransition);
    m_Board.Resume();
    EXPECT_EQ(GetGlyphStatus(1)->GetState(), GlyphState::kTransition);
    EXPECT_EQ(GetClosedPrimitiveCount(1), 0u);
}

TEST_F(LevelTest, TheServicesAnswerFromTheLevelAndItsRecords) {
    AddGlyph({kSquares[0], kSquares[1]});
    // The reference is compared with the answer of the services below, which must be the style
    // sheet's own glyph and not a copy.
    const CPropParvelGlyphStyleSheet& second = AddGlyph({kSquares[2]});
    m_Board.ResetForNewAttempt();
    BoardServices& board = GetBoardServices();
    EXPECT_TRUE(board.HasLevel());
    EXPECT_EQ(board.GetGlyphCount(), 2u);
    EXPECT_EQ(board.GetLevelGlyph(1), &second);
    EXPECT_EQ(board.GetLevelGlyph(2), nullptr);
    EXPECT_EQ(board.GetGlyphState(0), static_cast<std::uint32_t>(GlyphState::kPlay));
    // For a glyph that does not exist the services answer with 0, false or null, so callers need
    // not check the index first.
    EXPECT_EQ(board.GetGlyphState(7), 0u);
    EXPECT_TRUE(board.IsGlyphInPlay(0));
    EXPECT_FALSE(board.IsGlyphInPlay(1));
    EXPECT_FALSE(board.IsGlyphInPlay(7));
    EXPECT_EQ(board.GetOpenPrimitiveCount(0), 2u);
    EXPECT_EQ(board.GetOpenPrimitive(0, 1), GetOpenPrimitive(0, 1));
    // The serial is compared again after a placement further down, since the services must read it
    // anew and not keep a value.
    EXPECT_EQ(board.GetPlacementSerial(), m_Board.GetPlacementEventId());
    auto piece = PieceOn(*GetOpenPrimitive(0, 0));
    ASSERT_TRUE(m_Board.PlaceShape(piece, false));
    EXPECT_EQ(board.GetClosedPrimitiveCount(0), 1u);
    EXPECT_EQ(board.GetClosedPrimitive(0, 0), GetClosedPrimitive(0, 0));
    EXPECT_EQ(board.GetPlacementSerial(), m_Board.GetPlacementEventId());
    // Only the downward part of the distance goes into the vertical scroll.
    board.ScrollBoard({5, -20});
    EXPECT_EQ(GetLevelInProgress().verticalScroll, -20);

    // The level's meta shape, which a figure without pieces is on every grid.
    EXPECT_EQ(board.GetCurrentMetaShape(), 0u);
    // The empty figure "!None" is added ahead of the test's own when it is not there yet. The
    // order gives the test's figure an index above 0, which the level needs to tell it from no
    // figure.
    MetaShapeStyleSheetLibrary& figures = GetMetaShapeStyleSheetLibrary();
    for (const char* name : {"!None", "test level figure"})
        if (figures.Find(name) < 0) {
            auto figure = std::make_unique<CParvelMetaShapeStyleSheet>();
            figure->ResetToDefaults();
            ASSERT_GE(figures.AddLoadedItem(std::move(figure), name), 0);
        }
    const int figureIndex = figures.Find("test level figure");
    ASSERT_GT(figureIndex, 0);
    m_Level.AddMetaShape(static_cast<std::uint32_t>(figureIndex));
    EXPECT_EQ(board.GetCurrentMetaShape(), static_cast<ListIndex>(figureIndex));

    // The hint eye's timers live in the level in progress, so a suspended game keeps them.
    HintEyeTimers timers;
    // Each field gets a value of its own, so that two swapped fields would show when they are
    // written and read back.
    timers.state = HintEyeTimers::State::kDecay;
    timers.timeRemaining = 1.5f;
    timers.rampUpTime = 0.25f;
    timers.fullHintTime = 20;
    timers.decayTime = 3;
    timers.pulseRatio = 0.4f;
    board.WriteHintEyeTimers(timers);
    const CLevelInProgress& live = GetLevelInProgress();
    // The level in progress keeps the state as a plain number, and kDecay is 3 there. Changing the
    // order of the states would change the meaning of saved values.
    EXPECT_EQ(live.shapeHintEyeState, 3u);
    EXPECT_EQ(live.timeRemaining, 1.5f);
    EXPECT_EQ(live.shapeHintPulseRatio, 0.4f);
    const HintEyeTimers back = board.ReadHintEyeTimers();
    EXPECT_EQ(back.state, HintEyeTimers::State::kDecay);
    EXPECT_EQ(back.fullHintTime, 20);
    EXPECT_EQ(back.decayTime, 3);

    // The console's debug toggles.
    EXPECT_FALSE(board.IsBoardDragEnabled());
    // The toggles are global. Two are set and one is left off to show that each question reads its
    // own, and all are cleared again for the tests that follow.
    GetBoardDebugToggles().boardDragEnabled = true;
    GetBoardDebugToggles().showPieceCentres = true;
    EXPECT_TRUE(board.IsBoardDragEnabled());
    EXPECT_TRUE(board.ShowsPieceCentres());
    EXPECT_FALSE(board.ShowsGridConnections());
    GetBoardDebugToggles() = {};

    // Without a level prop the level's questions answer nothing.
    CParvelGameManager::Get().SetLevel(nullptr);
    // The style sheet is still the current one, so these answers depend on the level prop that the
    // manager knows.
    EXPECT_FALSE(board.HasLevel());
    EXPECT_EQ(board.GetLevelGlyph(0), nullptr);
    // -1 cannot be mistaken for the serial of a placement on a level that exists.
    EXPECT_EQ(board.GetPlacementSerial(), -1);
}

TEST_F(LevelTest, EarnedPointsShowAndAreBookedForTheCurrentPlayerOnly) {
    // The score is shown on a layer of the current playfield, so a play screen has to be there
    // before points are given.
    fixtures::PushPlayScreen();
    GetLevelInProgress().currentLevelScore = 0;
    GetBoardServices().SpawnFloatingScore(1358, {300, 200});
    // Points are rounded before they are booked: 1358 becomes 1350 here, and in the lightning test
    // 388 becomes 400.
    EXPECT_EQ(GetCurrentLevelScore(), 1350);
    CPlayfieldLayout& screen = *GetCurrentPlayfieldLayout();
    CPlayfieldLayer& top = *screen.GetLayer(screen.GetLayerCount() - 1);
    ASSERT_GT(top.GetPropCount(), 0u);
    // The score is added as the last prop of the topmost layer, so it is looked for there.
    const CPropParvelFloatingScore* shown = AsFloatingScore(top.GetProp(top.GetPropCount() - 1));
    ASSERT_NE(shown, nullptr);
    // The text shows the rounded sum with a comma for the thousands, the same amount that was
    // booked.
    EXPECT_EQ(shown->GetText().GetText(), DString("1,350"));

    // Index 0 is deleted again and again because the remaining profiles move up; at the end there
    // is no current player.
    while (GetPlayerProfileSet().GetProfileCount() > 0)
        ASSERT_TRUE(GetPlayerProfileSet().DeletePlayer(0));
    ASSERT_EQ(GetCurrentPlayerProfile(), nullptr);
    GetBoardServices().SpawnFloatingScore(500, {300, 400});
    // The 500 points go nowhere without a player, so the level's score stays at 1350.
    EXPECT_EQ(GetCurrentLevelScore(), 1350);
}

TEST_F(LevelTest, APlacedMarkedPieceStrikesTheGlyphsOtherMarkedPiece) {
    // Three rhombuses in a line: the bolt runs from one end to the other through the middle.
    const PrimitiveGrid& grid = *GetPrimitiveGrid(static_cast<std::uint32_t>(G::kRhombuses));
    const CParvelPrimitive* a = grid.GetPrimitive(4, 4, 0);
    ASSERT_NE(a, nullptr);
    const CParvelPrimitive* x = nullptr;
    const CParvelPrimitive* b = nullptr;
    // Looks at the neighbours of the first cell only. The search below asks in both directions, so
    // it does not rely on the lists agreeing.
    auto touches = [](const CParvelPrimitive* p, const CParvelPrimitive* q) {
        for (std::uint32_t n = 0; n < p->GetNeighbourCount(); ++n)
            if (p->GetNeighbour(n) == q)
                return true;
        return false;
    };
    // Looks for a neighbour x of a that has a neighbour b which does not touch a. Both loops end
    // as soon as b is set, so x is still the cell between them.
    for (std::uint32_t i = 0; i < a->GetNeighbourCount() && b == nullptr; ++i) {
        x = a->GetNeighbour(i);
        for (std::uint32_t j = 0; x != nullptr && j < x->GetNeighbourCount() && b == nullptr; ++j) {
            const CParvelPrimitive* c = x->GetNeighbour(j);
            if (c != nullptr && c != a && !touches(a, c) && !touches(c, a))
                b = c;
        }
    }
    ASSERT_NE(b, nullptr);
    // Exactly these three cells make up the glyph, so the bolt has one possible way and one cell
    // to fill.
    AddGlyph({a->GetGridPosition(), x->GetGridPosition(), b->GetGridPosition()});
    m_Board.ResetForNewAttempt();
    fixtures::PushPlayScreen();
    GetLevelInProgress().currentLevelScore = 0;
    // Makes a one-cell piece for the given cell and marks it for chain lightning. The cell is
    // looked up by its coordinates because the open list changes with each placement.
    auto marked = [&](const GridPosition& cell) {
        auto piece = PieceOn(*FindOpenBoardPrimitive(0, cell.u, cell.v, cell.w));
        piece->AssignChainLightning();
        return piece;
    };
    auto first = marked(a->GetGridPosition());
    CPropParvelShape* firstPlaced = first.get();
    ASSERT_TRUE(m_Board.PlaceShape(first, false));
    // A single marked piece has no partner yet, so nothing is struck and no extra piece appears.
    EXPECT_EQ(GetPlacedShapeCount(0), 1u);
    auto second = marked(b->GetGridPosition());
    // Kept to look at the mark after the placement has taken the piece over.
    CPropParvelShape* secondPlaced = second.get();
    ASSERT_TRUE(m_Board.PlaceShape(second, false));

    // The middle cell got a lightning piece; both marks are spent.
    EXPECT_EQ(GetOpenPrimitiveCount(0), 0u);
    ASSERT_EQ(GetPlacedShapeCount(0), 3u);
    // The two placed pieces come first in the list, so index 2 is the one the lightning added, and
    // its primitive carries a kind of its own.
    EXPECT_EQ(GetPlacedShape(0, 2)->GetPrimitive(0)->GetPrimitiveType(),
              PrimitiveKind::kLightningPiece);
    // Both marks must be used up, or the next marked piece would strike these two again.
    EXPECT_EQ(firstPlaced->GetChainLightningIndex(), CPropParvelShape::kNoChainLightning);
    EXPECT_EQ(secondPlaced->GetChainLightningIndex(), CPropParvelShape::kNoChainLightning);
    // One cell filled over a route of three segments (its start twice): (1 + 3) x 97 = 388,
    // shown and booked as 400.
    EXPECT_EQ(GetCurrentLevelScore(), 400);
    EXPECT_EQ(GetLevelInProgress().levelStats.chainLightningsUsed, 1u);
    EXPECT_EQ(GetLevelInProgress().levelStats.lightningFilled, 1u);
    // The bolt itself is a prop on a layer of the play screen, which is why the screen was pushed
    // before the pieces were placed.
    EXPECT_NE(GetCurrentPlayfieldLayout()->FindLayer(kChainLightningLayer)->GetPropCount(), 0u);
}

// Uses no fixture, as it needs only the manager and a level prop, and destroys the manager itself
// at the end.
TEST(GameManager, ForgetsALevelPropThatDies) {
    auto level = std::make_unique<CPropParvelLevel>();
    CParvelGameManager::Get().SetLevel(level.get());
    EXPECT_EQ(CParvelGameManager::Get().GetLevel(), level.get());
    // The manager holds a plain pointer and does not own the level. The dying prop has to take
    // itself out, or the manager would be left pointing at freed memory.
    level.reset();
    EXPECT_EQ(CParvelGameManager::Get().GetLevel(), nullptr);
    CParvelGameManager::Destroy();
}

}  // namespace
