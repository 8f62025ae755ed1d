// The supply analysis and the conveyor on the game's own services: the level prop's fit tests and
// records, the belt kept in the level in progress.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/click_on_glyph_area.h"
#include "game/board/conveyor/level_conveyor_services.h"
#include "game/board/conveyor/shape_conveyor.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/power_ups.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_play_hooks.h"
#include "game/rules/game_play_mode.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "props/playfield_stack.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/game/play_board.h"
#include "support/game/play_content.h"
#include "support/game/test_belt.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// A row of squares of the "Miniamonds" grid.
const GridPosition kSquares[] = {{1, 3, 3, 2}, {1, 4, 3, 2}, {1, 5, 3, 2}, {1, 6, 3, 2}};

// Puts the real conveyor services in place for each test, with a board of four open squares and a
// play set that offers only the single square. The conveyor member is not on any screen; tests
// that need one the game can find push a play screen of their own.
class LevelConveyorTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        // Installing hands back the services that were in force, which the fixture owns until
        // TearDown returns them.
        m_PreviousConveyor = InstallLevelConveyorServices();
        square = static_cast<ListIndex>(
            GetShapeStyleSheetLibrary().Find(fixtures::SinglePieceName("Square").c_str()));
        const ListIndex set = fixtures::AddPlaySet("Squares", 1, {{"Single Square"}});
        // The play board is built here rather than as a plain member because it needs the board
        // content, the registered props and the play set first.
        m_Play = std::make_unique<fixtures::PlayBoard>(
            set, std::vector<GridPosition>(std::begin(kSquares), std::end(kSquares)));
        fixtures::LayBeltDownTheLeft(m_Conveyor);
    }

    // The board goes before the game manager, and the earlier services return last, so nothing of
    // this test's level is left when they are in force again.
    void TearDown() override {
        m_Play.reset();
        CParvelGameManager::Destroy();
        (void)SetConveyorServices(std::move(m_PreviousConveyor));
    }
    CPropParvelLevel& Board() { return m_Play->Level(); }
    CPropParvelLevelStyleSheet& Level() { return m_Play->Sheet(); }

    std::unique_ptr<fixtures::PlayBoard> m_Play;
    CPropParvelShapeConveyor m_Conveyor;
    ListIndex square = 0;

private:
    std::unique_ptr<ConveyorServices> m_PreviousConveyor;
};

TEST_F(LevelConveyorTest, TheBeltOfTheLevelInProgressGetsPiecesThatFitTheBoard) {
    ASSERT_EQ(GetOpenPrimitiveCount(0), 4u);
    LargestPossibleShapeMagic& analysis = m_Conveyor.GetShapeAnalysis();
    analysis.Refresh();
    // The square is the only kind on offer and covers each of the four open cells, so the tally
    // has a single entry with a count of 4.
    ASSERT_EQ(analysis.GetLargestTally().size(), 1u);
    EXPECT_EQ(analysis.GetLargestTally()[0].style, square);
    EXPECT_EQ(analysis.GetLargestTally()[0].count, 4u);

    m_Conveyor.ResetForNewAttempt();
    // Sixty frames make one second, in which exactly one piece comes onto the belt.
    for (int frame = 0; frame < 60; ++frame)
        m_Conveyor.Update(kFrame);
    CLevelInProgress& progress = GetLevelInProgress();
    ASSERT_EQ(progress.conveyor.Count(), 1u);
    // The raw pointer identifies the piece while its ownership moves from the belt to the mouse
    // and back. The same object must return, not a new one of the same kind.
    auto* piece = progress.conveyor[0]->GetShape();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetStyleSheetIndex(), square);

    // Taken by the system mouse, then put back onto the belt.
    FPoint at;
    piece->GetCurrentPosition(at);
    // Mouse messages carry whole pixels, so the fractions of the position are cut off; the point
    // still hits the piece.
    const IntPoint click{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
    m_Conveyor.HandleInput(CMouseDownMessage(0, kMouseLeft, click));
    EXPECT_EQ(progress.shapeOnSystemMouse.get(), piece);
    EXPECT_EQ(progress.conveyor.Count(), 0u);
    // The same click does the opposite now, because a piece is held: it is laid back on the belt
    // and counted as put back in the level's statistics.
    m_Conveyor.HandleInput(CMouseDownMessage(0, kMouseLeft, click));
    EXPECT_EQ(progress.shapeOnSystemMouse, nullptr);
    ASSERT_EQ(progress.conveyor.Count(), 1u);
    EXPECT_EQ(progress.conveyor[0]->GetShape(), piece);
    EXPECT_EQ(progress.levelStats.GetShapeStats(square).putBack, 1u);

    // A new attempt empties the belt in the level in progress, not just the conveyor's own state.
    m_Conveyor.ResetForNewAttempt();
    EXPECT_EQ(progress.conveyor.Count(), 0u);
}

TEST_F(LevelConveyorTest, TheHintAsksTheScreensConveyorAndTheClickAreaBoundsTheBoard) {
    BoardServices& board = GetBoardServices();
    auto held = std::make_unique<CPropParvelShape>();
    held->ResetToDefaults();
    held->SetStyleSheetIndex(square);
    const FPoint target = *GetOpenPrimitive(0, 1)->GetPosition();
    // An offset of (4, 3) makes the distance to the target exactly 5. The cost below is 5 as well,
    // so the angle adds nothing to it.
    held->SetAngleAndPosition(0, {target.x + 4, target.y + 3});
    FloatPoint position;
    float angle = 0;
    float cost = 0;
    // No conveyor on the screen: no analysis to ask.
    EXPECT_FALSE(board.FindClosestPlacement(*held, 0.1f, 200, position, angle, cost));

    // The click area: 700 x 600 with its corner at (100, 0).
    fixtures::PushPlayScreen(
        "Set Piece=CPropParvelShapeConveyor\n{\nName=Belt\n}\n"
        "Set Piece=CPropParvelClickOnGlyphArea\n{\nName=Area\nInitial Position=100,0\n"
        "Polygon=0,0,700,0,700,600,0,600,0,0\n}\n");
    // The special props are looked up after the screen is pushed; the conveyor on it is found only
    // then.
    CParvelGameManager::Get().FindSpecialProps();
    CParvelGameManager::Get().SetLevel(&Board());
    ASSERT_NE(CParvelGameManager::Get().GetSpecialProp(CParvelGameManager::SpecialProp::kConveyor),
              nullptr);
    ASSERT_TRUE(board.FindClosestPlacement(*held, 0.1f, 200, position, angle, cost));
    EXPECT_NEAR(position.x, target.x, 0.01f);
    EXPECT_NEAR(position.y, target.y, 0.01f);
    EXPECT_NEAR(cost, 5.0f, 0.01f);

    // The click area's outline, where it stands, bounds the board rather than its picture.
    EXPECT_TRUE(board.IsInGlyphClickArea({300, 250}));
    // The polygon alone runs from x = 0 to 700 and would contain 90. Moved by the area's position
    // it covers 100 to 800, so the point lies outside.
    EXPECT_FALSE(board.IsInGlyphClickArea({90, 250}));
    // TearDown does not clear the playfield stack, so a test that pushes a screen removes it
    // itself.
    GetPlayfieldStack().Clear();
}

TEST_F(LevelConveyorTest, TheBeltFollowsTheLevelAndCarriesThePowerUpsOfTheGame) {
    fixtures::WritePlayContent();
    const auto hint = static_cast<std::int32_t>(GetPowerUpStyleSheetLibrary().Find("Hint"));
    ASSERT_GT(hint, 0);
    // The modifier is set from text through the class's property, the way a level file would give
    // it.
    CPropParvelLevelStyleSheet::SGetClassInfo()
        ->FindProperty("Conveyor Belt Speed Modifier")
        ->SetValueFromText(&Level(), "150", nullptr);
    // This is the only power-up with a weight in the level, so a power-up drawn for the belt later
    // in the test must be of this kind.
    Level().AddPowerUpProbability(static_cast<ListIndex>(hint), 30);
    ConveyorServices& belt = GetConveyorServices();
    const ConveyorSettings& settings = belt.GetSettings();
    EXPECT_EQ(settings.speedModifier, 150.0f);
    ASSERT_EQ(settings.powerUpProbabilities.size(), 1u);
    EXPECT_EQ(settings.powerUpProbabilities[0].weight, 30u);
    EXPECT_EQ(settings.powerUpProbabilities[0].kind, hint);
    // The play mode in force gives the pace.
    EXPECT_EQ(settings.normalSeconds[0],
              GetCurrentGamePlayMode()->GetSecondsBetweenGenerations(0, false));

    std::unique_ptr<CProp> made = belt.CreatePowerUp(hint);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(belt.IsPowerUp(*made));
    EXPECT_EQ(belt.GetPowerUpKind(*made), hint);
    // Any prop may be asked; one that is not a power-up, such as the level, is answered with
    // false.
    EXPECT_FALSE(belt.IsPowerUp(Board()));
    // Kinds below zero or past the library's end give no prop at all, rather than falling back to
    // some entry.
    EXPECT_EQ(belt.CreatePowerUp(-1), nullptr);
    EXPECT_EQ(belt.CreatePowerUp(1000), nullptr);

    // The power-up spawner reaches the screen's belt through the play hooks.
    fixtures::PushPlayScreen(
        "Set Piece=CPropParvelShapeConveyor\n{\nName=Belt\nInitial Position=0,0\n"
        "Polygon=55,-100,55,530\n}\n");
    CParvelGameManager::Get().FindSpecialProps();
    CParvelGameManager::Get().SetLevel(&Board());
    // The hooks hold no belt of their own here: they reach the one found on the screen by the game
    // manager.
    GamePlayHooks hooks;
    ASSERT_TRUE(hooks.HasConveyor());
    EXPECT_EQ(hooks.CountPowerUpsOnConveyor(), 0u);
    CPropParvelPowerUp* added = hooks.AddPowerUpToConveyor();
    ASSERT_NE(added, nullptr);
    // Added at once, without running the belt, and of the kind the level's weights allow.
    EXPECT_EQ(added->GetStyleSheetIndex(), static_cast<ListIndex>(hint));
    EXPECT_EQ(hooks.CountPowerUpsOnConveyor(), 1u);
    GetPlayfieldStack().Clear();
    // Taking the screen away is enough for the hooks to report no conveyor; no new search for
    // special props is needed.
    EXPECT_FALSE(hooks.HasConveyor());
}

}  // namespace
