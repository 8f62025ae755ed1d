/*
 * Runs the obelisk on a real play screen and checks its whole cycle: success raises the tower, at
 * the maximum its icons throw pieces onto the board, and an unpaused or emptied tower falls. The
 * fixture pushes a layout from script text, lets the game manager find the obelisk in it, and
 * steps the playfield stack frame by frame. Progress lives in the level in progress, which
 * scripts, obelisk and pulleys share, so tests read and sometimes write it there. Pulleys are
 * props that carry a success to the tower with a delay, and are deleted when they have faded.
 */
#include "game/rules/obelisk/obelisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/input_state.h"
#include "foundation/messages/message.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "game/rules/obelisk/obelisk_pulley.h"
#include "game/rules/obelisk/obelisk_statements.h"
#include "pixels/color_value.h"
#include "player/level_in_progress.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/expression_value.h"
#include "script/script_context.h"
#include "support/game/analysis_board.h"
#include "support/game/board_content.h"
#include "support/game/play_board.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/script/script_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr float kStep = 1.0f / 60;
using State = CPropParvelObelisk::State;

// A row of six squares of the "Miniamonds" grid, and a piece of two of them.
const std::vector<GridPosition> kRow = {{1, 2, 3, 2}, {1, 3, 3, 2}, {1, 4, 3, 2},
                                        {1, 5, 3, 2}, {1, 6, 3, 2}, {1, 7, 3, 2}};
// Two neighbouring cells of the row. They give the piece its form only; on the board it may lie on
// another pair.
const std::vector<GridPosition> kDomino = {{1, 3, 3, 2}, {1, 4, 3, 2}};

ListIndex AddPicture(const char* name, std::uint32_t width, std::uint32_t height,
                     std::uint32_t colour, std::int32_t originX, std::int32_t originY) {
    // The library outlasts a test, so a picture is made once. When the name is already there its
    // index is answered and the size, colour and origin passed in are ignored.
    const int found = GetSequenceLibrary().Find(name);
    if (found >= 0)
        return static_cast<ListIndex>(found);
    auto sequence = std::make_unique<CSequence>();
    auto frame = std::make_unique<CFrame>();
    fixtures::MakeSolidFrame(*frame, width, height, colour);
    frame->SetOrigin(originX, originY);
    sequence->AppendFrame(std::move(frame));
    return static_cast<ListIndex>(GetSequenceLibrary().AddLoadedItem(std::move(sequence), name));
}

// The extra lines go in just before the closing brace of the pulley, so they set the pulley's own
// properties and not those of its weight.
std::string PulleyText(const char* extra = "") {
    return std::string("Obelisk Pulley To Clone=CPropParvelObeliskPulley\n{\n") +
           "Wheel Sequence=Obelisk Tests/Wheel\nBracket Sequence=Obelisk Tests/Bracket\n"
           "Rope Texture=Obelisk Tests/Rope\nRope Knot Sequence=Obelisk Tests/Knot\n"
           "Weight To Clone=CPropParvelWeight\n{\nSequence Index=Obelisk Tests/Weight\n}\n" +
           extra + "}\n";
}

// A play screen with an obelisk whose tower stands 160 pixels tall right of a row of six
// squares; the level plays a set of a domino and the single square, both with icons.
class ObeliskTest : public testing::Test {
protected:
    void SetUp() override {
        // The static makes this run once for the whole program, on the first SetUp, so the shared
        // library doesn't get a second "Domino". The comma operator is there only to give the
        // static a value.
        static const bool added = (fixtures::AddPieceKind("Domino", kDomino, 90), true);
        (void)added;
        fixtures::WriteBoardContent();
        fixtures::UsePropPlugins();
        fixtures::RegisterPropsForTests();
        fixtures::ProbeLog().clear();
        const ListIndex icon = AddPicture("Obelisk Tests/Icon", 40, 20, 0xFF3060E0, -20, -10);
        // The origin is the middle of the lower edge, so the tower stands on its position and
        // reaches 160 pixels up from it. Most of the other pictures have their origin in the
        // middle.
        AddPicture("Obelisk Tests/Tower", 30, 160, 0xFFC8A060, -15, -160);
        AddPicture("Obelisk Tests/Base", 60, 30, 0xFF806040, -30, -15);
        AddPicture("Obelisk Tests/Wheel", 50, 50, 0xFFD0B040, -25, -25);
        AddPicture("Obelisk Tests/Bracket", 20, 60, 0xFF604020, -10, -50);
        AddPicture("Obelisk Tests/Rope", 32, 4, 0xFFE0D0A0, 0, -2);
        AddPicture("Obelisk Tests/Knot", 8, 8, 0xFF402010, -4, -4);
        AddPicture("Obelisk Tests/Weight", 24, 30, 0xFF505050, -12, 0);
        for (const char* kind : {"Domino", "Single Square"}) {
            const int index = GetShapeStyleSheetLibrary().Find(kind);
            ASSERT_GT(index, 0) << kind;
            GetShapeStyleSheetLibrary()
                .GetByIndex(static_cast<ListIndex>(index))
                ->SetCenterSequence(icon);
        }
        // The order here is the order in the column: icon 0 is the domino, icon 1 the single
        // square. The 1 is the grid type of the cells in kRow.
        playSet = fixtures::AddPlaySet("Dominoes", 1, {{"Domino"}, {"Single Square"}});
        board = std::make_unique<fixtures::PlayBoard>(playSet, kRow);
        PushScreen(ObeliskText());
    }
    void TearDown() override {
        // The screen goes first, and the obelisk with it, while the board and the game manager
        // still exist.
        GetPlayfieldStack().Clear();
        board.reset();
        CParvelGameManager::Destroy();
    }

    // The two probe statements write their labels to the probe log when they run, which Ran()
    // counts. The extra lines end up inside the obelisk's braces.
    static std::string ObeliskText(const char* extra = "") {
        return std::string("Set Piece=CPropParvelObelisk\n{\nName=Obelisk\n") +
               "Initial Position=720,400\nTower Sequence=Obelisk Tests/Tower\n"
               "Base Sequence=Obelisk Tests/Base\nEmbedded Shapes Offset=0,-20\n"
               "Fully Raised=CTestProbeStatement\n{\nLabel=raised\nFinishes=1\n}\n"
               "Shape Button Pressed=CTestProbeStatement\n{\nLabel=pressed\nFinishes=1\n}\n" +
               extra + "}\n";
    }
    // The steps depend on each other: the manager can only find the obelisk once the new screen is
    // pushed, and the pointer is fetched after that. Clearing the stack destroys the old obelisk,
    // so pointers to it or to pulleys are dead after this call. A screen without an obelisk leaves
    // the pointer null.
    void PushScreen(const std::string& pieces) {
        GetPlayfieldStack().Clear();
        fixtures::PushPlayScreen(pieces);
        CParvelGameManager::Get().FindSpecialProps();
        board->MakeCurrent();
        obelisk = GetGameObelisk();
        if (obelisk != nullptr)
            obelisk->ResetForNewAttempt();
    }
    // Props that are finished only mark themselves during the update and are deleted after it. A
    // pulley pointer from before a step may therefore be dead after it.
    void Step() {
        GetPlayfieldStack().Update(kStep);
        GetPlayfieldStack().DeleteMarkedProps();
    }
    // Asks the condition before the first step, so one that already holds gives 0. Reaching the
    // limit is not a failure here; the caller has to check the time or the state afterwards.
    template <typename Done>
    float RunUntil(Done done, float limit) {
        float t = 0;
        while (!done() && t < limit) {
            Step();
            t += kStep;
        }
        return t;
    }
    void Run(float seconds) {
        (void)RunUntil([] { return false; }, seconds);
    }
    // Runs the statement once and expects it to finish in that one call. The owner is handed on in
    // the context; the pulley tests pass a prop with a position.
    static void Execute(const std::string& text, CObject* owner = nullptr) {
        std::unique_ptr<CStatement> statement = fixtures::ReadAs<CStatement>(text);
        ASSERT_NE(statement, nullptr) << text;
        ScriptContext context;
        context.owner = owner;
        statement->Execute(context);
        EXPECT_TRUE(context.done);
    }
    // Asks the way a script does, through the expression, instead of reading the obelisk.
    static float ObeliskPercent() {
        CExpressionGetObeliskPercent expression;
        ScriptContext context;
        CExpressionValue value;
        expression.Evaluate(context, value);
        return value.GetFloat();
    }
    // Raises the tower to its maximum through the scripts, its fall paused.
    void Raise(std::int32_t bonus = 0) {
        // The fall has to be paused first: the rise takes ten seconds, but the countdown to the
        // fall lasts only three.
        Execute("CStatementSetObeliskFallPause\n{\n}\n");
        Execute("CStatementObeliskSuccess\n{\nSuccess Amount=100\nBonus Shapes=" +
                std::to_string(bonus) + "\n}\n");
        (void)RunUntil([&] { return obelisk->GetState() == State::kAtMaximum; }, 15);
        ASSERT_EQ(obelisk->GetState(), State::kAtMaximum);
        // The button that was down when it arrived is let go.
        obelisk->HandleInput(CMouseUpMessage(0, kMouseLeft, IntPoint{0, 0}));
    }
    // An icon's place is relative to the tower, so it has to be worked out again whenever the
    // tower has moved.
    FPoint IconPoint(std::uint32_t index) const {
        const FPoint tower = obelisk->GetTowerPosition();
        const FloatPoint at = obelisk->GetMagicShape(index).at;
        return {tower.x + at.x, tower.y + at.y};
    }
    // Sends the messages straight to the obelisk, so the buttons in CInputState stay as they are.
    void Click(const FPoint& at) {
        const IntPoint point{static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
        obelisk->HandleInput(CMouseDownMessage(0, kMouseLeft, point));
        obelisk->HandleInput(CMouseUpMessage(0, kMouseLeft, point));
    }
    static std::uint32_t Open() { return GetOpenPrimitiveCount(0); }
    static std::uint32_t Remaining() { return GetLiveObeliskProgress().remainingMagicShapes; }
    static std::size_t Ran(const char* label) {
        // Only entries that match the label in full are counted, and SetUp empties the log, so the
        // number is for the current test.
        return static_cast<std::size_t>(std::count(
            fixtures::ProbeLog().begin(), fixtures::ProbeLog().end(), std::string("run ") + label));
    }

    ListIndex playSet = 0;
    std::unique_ptr<fixtures::PlayBoard> board;
    CPropParvelObelisk* obelisk = nullptr;
};

TEST_F(ObeliskTest, WithItsFallPausedSuccessOf100RaisesItInTenSecondsAndItsShapesLandInASecond) {
    ASSERT_NE(obelisk, nullptr);
    // The player holds the button down while the tower rises.
    CInputState::Get().PressButtons(CInputState::kLeft);
    Execute("CStatementSetObeliskFallPause\n{\n}\n");
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=100\nBonus Shapes=2\n}\n");
    // The level jumps to its new value at once, while the visible tower follows at ten percent a
    // second, which gives the ten seconds measured below.
    EXPECT_EQ(obelisk->GetLevel(), 100.0f);
    EXPECT_EQ(ObeliskPercent(), 100.0f);
    const float t = RunUntil([&] { return obelisk->GetState() == State::kAtMaximum; }, 15);
    EXPECT_NEAR(t, 10.0f, 2 * kStep);
    EXPECT_EQ(obelisk->GetVisualLevel(), 100.0f);
    EXPECT_EQ(Remaining(), 12u);  // ten, and the bonus shapes kept for the maximum
    // Bonus shapes are collected here on the way up and move into the remaining count when the
    // maximum is reached: 10 + 2 = 12.
    EXPECT_EQ(GetLiveObeliskProgress().accumulatedMagicShapes, 0u);
    EXPECT_EQ(GetLevelInProgress().levelStats.obelisksRaised, 1u);
    EXPECT_EQ(Ran("raised"), 1u);
    FPoint at;
    obelisk->GetCurrentPosition(at);
    // At full height the tower stands 100 pixels above the obelisk's own position, which is less
    // in y because y grows downwards.
    EXPECT_NEAR(obelisk->GetTowerPosition().y, at.y - 100.0f, 0.01f);

    // The column: the domino lowest, then the single square; both fit the empty row.
    ASSERT_EQ(obelisk->GetMagicShapeCount(), 2u);
    // Whether an icon fits the board is found out in the updates after the arrival, so the tests
    // give it two frames before they rely on placeable.
    Run(2 * kStep);
    EXPECT_TRUE(obelisk->GetMagicShape(0).placeable);
    EXPECT_TRUE(obelisk->GetMagicShape(1).placeable);
    EXPECT_GT(IconPoint(0).y, IconPoint(1).y);

    // A button held when the tower arrived throws nothing until it has been let go.
    const IntPoint domino{static_cast<std::int32_t>(IconPoint(0).x),
                          static_cast<std::int32_t>(IconPoint(0).y)};
    obelisk->HandleInput(CMouseDownMessage(0, kMouseLeft, domino));
    EXPECT_FALSE(obelisk->GetMagicShape(0).thrown);
    obelisk->HandleInput(CMouseUpMessage(0, kMouseLeft, domino));
    // The message above lets go of the button for the obelisk; this lets go of the one pressed in
    // CInputState at the start.
    CInputState::Get().ClearButtons();
    Click(IconPoint(0));
    EXPECT_TRUE(obelisk->GetMagicShape(0).thrown);
    EXPECT_EQ(Remaining(), 11u);
    EXPECT_EQ(Ran("pressed"), 1u);
    const ListIndex dominoKind = static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Domino"));
    EXPECT_EQ(GetLevelInProgress().levelStats.GetShapeStats(dominoKind).obelisked, 1u);
    const float flight = RunUntil([&] { return !obelisk->GetMagicShape(0).thrown; }, 3);
    EXPECT_NEAR(flight, 1.0f, 2 * kStep);
    // The domino covers two of the six cells.
    EXPECT_EQ(Open(), 4u);
    ASSERT_EQ(GetPlacedShapeCount(0), 1u);
    // The tightest place for it is an end of the row.
    const CPropParvelShape* placed = GetPlacedShape(0, 0);
    // The row runs from u = 2 to u = 7. Lying on either end, the domino covers one of those two
    // cells and leaves the other four in one piece.
    EXPECT_TRUE(placed->CoversGridPosition(2, 3, 2) || placed->CoversGridPosition(7, 3, 2));

    // Two clicks while a square flies: the second is thrown as soon as the first lands.
    Run(2 * kStep);
    ASSERT_TRUE(obelisk->GetMagicShape(1).placeable);
    Click(IconPoint(1));
    Click(IconPoint(1));
    // The first click throws and spends a shape, 11 - 1 = 10. The second only waits in the queue
    // and is spent when it is thrown, which takes the count to 9.
    EXPECT_EQ(obelisk->GetMagicShape(1).queuedThrows, 1u);
    EXPECT_EQ(Remaining(), 10u);
    // Two flights of a second each, one after the other, take the open cells from 4 to 2.
    const float both = RunUntil([&] { return Open() == 2u; }, 4);
    EXPECT_NEAR(both, 2.0f, 3 * kStep);
    EXPECT_EQ(Remaining(), 9u);
    EXPECT_EQ(obelisk->GetState(), State::kAtMaximum);
}

TEST_F(ObeliskTest, WithNoButtonHeldWhenTheTowerArrivesTheFirstClickThrows) {
    ASSERT_NE(obelisk, nullptr);
    // Raise() is not used here because it sends a button release at the end. The first message the
    // raised tower gets in this test has to be the click itself.
    Execute("CStatementSetObeliskFallPause\n{\n}\n");
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=100\n}\n");
    (void)RunUntil([&] { return obelisk->GetState() == State::kAtMaximum; }, 15);
    ASSERT_EQ(obelisk->GetState(), State::kAtMaximum);
    Run(2 * kStep);
    ASSERT_TRUE(obelisk->GetMagicShape(0).placeable);
    Click(IconPoint(0));
    EXPECT_TRUE(obelisk->GetMagicShape(0).thrown);
}

TEST_F(ObeliskTest, TheLastMagicShapeLetsTheTowerFallAndACountBelowNoneIsNone) {
    // An ASSERT inside Raise() only leaves Raise(), so this wrapper is what ends the test when the
    // tower didn't get up.
    ASSERT_NO_FATAL_FAILURE(Raise());
    // One more than the ten there are. The count is unsigned, so without the stop at 0 it would
    // wrap to a huge number.
    obelisk->AddRemainingMagicShapes(-11);
    EXPECT_EQ(Remaining(), 0u);
    // One shape is given back before a step runs, so the tower is still at its maximum for the
    // throw.
    obelisk->AddRemainingMagicShapes(1);
    Run(2 * kStep);
    Click(IconPoint(1));
    ASSERT_TRUE(obelisk->GetMagicShape(1).thrown);
    EXPECT_EQ(Remaining(), 0u);
    // A grey icon, or none left, throws nothing but counts as used.
    Click(IconPoint(0));
    EXPECT_FALSE(obelisk->GetMagicShape(0).thrown);
    (void)RunUntil([&] { return !obelisk->GetMagicShape(1).thrown; }, 2);
    // The square in flight still lands, 6 - 1 = 5 open cells, although the tower has begun to fall
    // by then.
    EXPECT_EQ(Open(), 5u);
    EXPECT_EQ(obelisk->GetState(), State::kFalling);
    // Emptied, the tower falls where it stands: a pulley starting now does not catch it.
    obelisk->SyncToVisualLevel();
    EXPECT_EQ(obelisk->GetState(), State::kFalling);
}

TEST_F(ObeliskTest, APieceThatNoLongerFitsWhenItLandsIsDroppedAndItsShapeStaysSpent) {
    ASSERT_NO_FATAL_FAILURE(Raise());
    Run(2 * kStep);
    Click(IconPoint(1));
    // The second click is queued behind the first, so the test also covers what becomes of a
    // waiting throw.
    Click(IconPoint(1));
    ASSERT_TRUE(obelisk->GetMagicShape(1).thrown);
    // The player fills the place first.
    const ObeliskMagicShape& square = obelisk->GetMagicShape(1);
    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    piece->SetStyleSheetIndex(
        square.kind != nullptr
            ? static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Single Square"))
            : 0);
    // The magic shape holds the place and angle its piece is flying to; a piece put there by hand
    // takes exactly that cell.
    piece->SetAngleAndPosition(square.placementAngle, square.placement);
    ASSERT_TRUE(board->Level().PlaceShape(piece, false));
    (void)RunUntil([&] { return !obelisk->GetMagicShape(1).thrown; }, 2);
    EXPECT_EQ(Open(), 5u);
    // The queued throw is given up together with the piece that could not land. It had not been
    // spent yet, so only one shape is gone, 10 - 1 = 9.
    EXPECT_EQ(obelisk->GetMagicShape(1).queuedThrows, 0u);
    EXPECT_EQ(Remaining(), 9u);
    // Longer than the rest of a flight, so a throw that was still waiting would show up as another
    // covered cell.
    Run(1);
    EXPECT_EQ(Open(), 5u);
}

TEST_F(ObeliskTest, ASuccessHoldsTheTowerThreeSecondsThenItShuddersAndFalls) {
    CParvelGameManager::Get().AddObeliskSuccess(50);
    EXPECT_EQ(obelisk->GetLevel(), 50.0f);
    Run(1.2f);
    const float before = obelisk->GetVisualLevel();
    // Ten percent a second for 1.2 seconds gives 12. The level is already at 50, so the tower
    // stops climbing because the countdown has come to its last part, not because it has arrived.
    EXPECT_NEAR(before, 12.0f, 0.2f);
    // In the last 1.8 seconds the tower sinks by its shudders instead of rising.
    const float rest = RunUntil([&] { return obelisk->GetState() == State::kFalling; }, 3);
    EXPECT_NEAR(1.2f + rest, 3.0f, 2 * kStep);
    EXPECT_LT(obelisk->GetVisualLevel(), before);
    EXPECT_GT(obelisk->GetVisualLevel(), before - 1.0f);
    // Starting to fall clears the level at once, while the visible tower sinks slowly from where
    // it is.
    EXPECT_EQ(obelisk->GetLevel(), 0.0f);
    // It falls at one percent a second; success from the board is ignored meanwhile.
    const float fallingFrom = obelisk->GetVisualLevel();
    Run(5);
    EXPECT_NEAR(obelisk->GetVisualLevel(), fallingFrom - 5.0f, 0.05f);
    CParvelGameManager::Get().AddObeliskSuccess(30);
    EXPECT_EQ(obelisk->GetLevel(), 0.0f);
    // A script's success catches it.
    obelisk->ApplySuccess(30, 0);
    EXPECT_EQ(obelisk->GetState(), State::kRising);
    EXPECT_EQ(obelisk->GetLevel(), 30.0f);

    // Paused, the countdown stays full.
    obelisk->SetFallPause(true);
    // Twice the three seconds of the countdown, so the tower would be falling by now if the pause
    // didn't hold it.
    Run(6);
    EXPECT_EQ(obelisk->GetState(), State::kRising);
    EXPECT_NEAR(GetLiveObeliskProgress().secondsUntilAutoDecrease, 3.0f, 1.5f * kStep);
}

TEST_F(ObeliskTest, SuccessRulesAtTheTopAndUnderThePauses) {
    // Half a percent short of the top: the next success would make 100.5 and is cut to 100.
    obelisk->ApplySuccess(99.5f, 0);
    CParvelGameManager::Get().AddObeliskSuccess(1);
    EXPECT_EQ(obelisk->GetLevel(), 100.0f);
    // Shortens the countdown by hand to show that a success at the full level, which can't raise
    // it further, still fills it up to three seconds.
    GetLiveObeliskProgress().secondsUntilAutoDecrease = 1;
    CParvelGameManager::Get().AddObeliskSuccess(1);
    EXPECT_EQ(obelisk->GetLevel(), 100.0f);
    EXPECT_EQ(GetLiveObeliskProgress().secondsUntilAutoDecrease, 3.0f);

    // An absolute level below the current one does nothing; above it, it makes up the rest.
    obelisk->ResetForNewAttempt();
    obelisk->ApplySuccess(40, 0);
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=30\nSuccess Is Absolute Level=1\n}\n");
    EXPECT_EQ(obelisk->GetLevel(), 40.0f);
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=70\nSuccess Is Absolute Level=1\n}\n");
    EXPECT_EQ(obelisk->GetLevel(), 70.0f);

    // Growing paused: the board's success is ignored, a script's is not.
    Execute("CStatementSetObeliskGrowPause\n{\n}\n");
    // Starting from 70, the board's 10 is dropped and the script's makes 80. Only after the pause
    // is lifted does the board's make 90. The statement pauses when no Pause is given, and Pause=0
    // lifts it.
    CParvelGameManager::Get().AddObeliskSuccess(10);
    EXPECT_EQ(obelisk->GetLevel(), 70.0f);
    obelisk->ApplySuccess(10, 0);
    EXPECT_EQ(obelisk->GetLevel(), 80.0f);
    Execute("CStatementSetObeliskGrowPause\n{\nPause=0\n}\n");
    CParvelGameManager::Get().AddObeliskSuccess(10);
    EXPECT_EQ(obelisk->GetLevel(), 90.0f);

    Execute("CStatementObeliskReset\n{\n}\n");
    EXPECT_EQ(obelisk->GetLevel(), 0.0f);
    EXPECT_EQ(GetLiveObeliskProgress().secondsUntilAutoDecrease, CPropParvelObelisk::kNeverFalls);
    Run(20);
    EXPECT_EQ(obelisk->GetState(), State::kRising);  // no success yet: it cannot fall
}

TEST_F(ObeliskTest, AtTheMaximumASuccessAddsItsBonusShapesOrFour) {
    ASSERT_NO_FATAL_FAILURE(Raise());
    EXPECT_EQ(Remaining(), 10u);
    // The success amount doesn't count at the maximum. No bonus shapes means four, 10 + 4 = 14; a
    // bonus of 3 is taken as given, 14 + 3 = 17.
    obelisk->ApplySuccess(5, 0);
    EXPECT_EQ(Remaining(), 14u);
    obelisk->ApplySuccess(5, 3);
    EXPECT_EQ(Remaining(), 17u);
    EXPECT_EQ(obelisk->GetState(), State::kAtMaximum);
}

TEST_F(ObeliskTest, TheRisingSoundsAndTheShuddersStayInsideTheirTables) {
    // The results follow level / 100 x (count - 1), cut down to a whole number: two sounds at 99
    // give 0.99 and so 0, five at 50 give 2. Levels outside 0 to 100 stop at the first or last
    // sound, and no sounds at all give -1.
    const struct {
        std::uint32_t count;
        float level;
        std::int32_t index;
    } moveUp[] = {{0, 50, -1}, {1, 0, 0},   {1, 100, 0}, {2, 99, 0},  {2, 100, 1},
                  {5, 50, 2},  {5, 100, 4}, {5, 150, 4}, {5, -10, 0}, {3, 49.9f, 0}};
    for (const auto& c : moveUp)
        EXPECT_EQ(GetObeliskMoveUpIndex(c.count, c.level), c.index) << c.count << " " << c.level;
    // The last 1.8 seconds are split into 25 steps of 0.072 seconds, numbered 0 to 24. The pairs
    // sit on both sides of a border: 24 x 0.072 = 1.728 separates 24 from 23, and 11 x 0.072 =
    // 0.792 separates 11 from 10. Values outside the range stop at 0 or 24.
    const std::pair<float, std::int32_t> shudder[] = {{1.79f, 24},  {1.8f, 24},   {1.729f, 24},
                                                      {1.727f, 23}, {0.793f, 11}, {0.791f, 10},
                                                      {0.0f, 0},    {-0.5f, 0},   {5.0f, 24}};
    for (auto [countdown, step] : shudder)
        EXPECT_EQ(GetObeliskShudderStep(countdown), step) << countdown;
}

TEST_F(ObeliskTest, SuspendingKeepsTheProgressAndANewAttemptDropsThePiecesInFlight) {
    ASSERT_NO_FATAL_FAILURE(Raise());
    Run(2 * kStep);
    Click(IconPoint(0));
    ASSERT_TRUE(obelisk->GetMagicShape(0).thrown);
    // The copy is taken while the domino flies, so its shape is already spent in it: 9 of 10
    // remain.
    std::unique_ptr<CObject> suspended = GetLevelInProgress().Clone();
    ASSERT_NE(suspended, nullptr);

    // A new attempt: the tower is down and nothing it threw lands.
    CParvelGameManager& manager = CParvelGameManager::Get();
    manager.SetMode(GameManagerMode::kIdle);
    manager.SetMode(GameManagerMode::kPlayGame);
    board->MakeCurrent();
    EXPECT_EQ(obelisk->GetLevel(), 0.0f);
    EXPECT_EQ(obelisk->GetState(), State::kRising);
    EXPECT_EQ(Remaining(), 0u);
    EXPECT_FALSE(obelisk->IsFallPaused());
    EXPECT_FALSE(obelisk->GetMagicShape(0).thrown);
    // Longer than the one-second flight, so a piece left over from the old attempt would have
    // landed and covered cells.
    Run(2);
    EXPECT_EQ(Open(), 6u);

    // The suspended game comes back where it was, without a piece thrown meanwhile.
    ASSERT_NO_FATAL_FAILURE(Raise());
    Run(2 * kStep);
    Click(IconPoint(1));
    ASSERT_TRUE(obelisk->GetMagicShape(1).thrown);
    // Both pauses are set so that the checks below can tell that resuming lifts them.
    obelisk->SetPauses(true);
    GetLevelInProgress().CopyFrom(*suspended);
    // The flag has to be set before play is entered again; without it this would be a new attempt,
    // which starts with the tower down as above.
    manager.SetResumeFlag(true);
    manager.SetMode(GameManagerMode::kIdle);
    manager.SetMode(GameManagerMode::kPlayGame);
    board->MakeCurrent();
    EXPECT_FALSE(obelisk->IsFallPaused());
    EXPECT_FALSE(obelisk->IsGrowPaused());
    EXPECT_EQ(obelisk->GetState(), State::kAtMaximum);
    EXPECT_EQ(obelisk->GetLevel(), 100.0f);
    EXPECT_EQ(obelisk->GetVisualLevel(), 100.0f);
    // The domino thrown before the suspension stays spent though it never landed. The square
    // thrown in the meantime costs nothing, because the copy knows nothing of it.
    EXPECT_EQ(Remaining(), 9u);
    EXPECT_EQ(GetLevelInProgress().levelStats.obelisksRaised, 1u);
    EXPECT_FALSE(obelisk->GetMagicShape(1).thrown);
    const std::uint32_t open = Open();
    Run(2);
    EXPECT_EQ(Open(), open);
}

TEST_F(ObeliskTest, AfterAFallTheIconsAreTestedAfreshAtTheNextMaximum) {
    ASSERT_NO_FATAL_FAILURE(Raise());
    Run(2 * kStep);
    ASSERT_TRUE(obelisk->GetMagicShape(0).placeable);
    // Down and up again by the scripts alone: the board has not changed in between.
    GetLiveObeliskProgress().obeliskState = static_cast<ListIndex>(State::kFalling);
    Run(4 * kStep);
    EXPECT_FALSE(obelisk->GetMagicShape(0).placeable);
    EXPECT_FALSE(obelisk->GetMagicShape(1).placeable);
    // At one percent a second the tower has sunk only a little in four frames, so two seconds are
    // plenty to get back up.
    obelisk->ApplySuccess(100, 0);
    (void)RunUntil([&] { return obelisk->GetState() == State::kAtMaximum; }, 2);
    ASSERT_EQ(obelisk->GetState(), State::kAtMaximum);
    Run(2 * kStep);
    EXPECT_TRUE(obelisk->GetMagicShape(0).placeable);
    EXPECT_TRUE(obelisk->GetMagicShape(1).placeable);
}

TEST_F(ObeliskTest, WithoutPicturesOrAFlightTimeItStillRisesAndItsPiecesLandAtOnce) {
    PushScreen("Set Piece=CPropParvelObelisk\n{\nName=Bare\nFly Into Place=0\n}\n");
    ASSERT_NE(obelisk, nullptr);
    EXPECT_EQ(obelisk->GetTowerFrame(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Raise());
    Run(2 * kStep);
    Click(IconPoint(1));
    ASSERT_TRUE(obelisk->GetMagicShape(1).thrown);
    // With a flight time of zero the piece is thrown by the click and lands in the next update.
    Step();
    EXPECT_FALSE(obelisk->GetMagicShape(1).thrown);
    EXPECT_EQ(Open(), 5u);
    // There is nothing to compare in the picture. The two draws only have to get through without a
    // tower frame.
    fixtures::PropTestScreen screen;
    GetPlayfieldStack().Draw();
    obelisk->DrawEditor();
}

TEST_F(ObeliskTest, APlaySetWithoutKindsForTheObeliskLeavesAnEmptyColumn) {
    CPropParvelShapeStyleSheet* rhombus = GetShapeStyleSheetLibrary().GetByIndex(
        static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Single Rhombus")));
    ASSERT_NE(rhombus, nullptr);
    // The property is reached by its name and set from text, as content would do it. With 0 the
    // kind gets no icon, although it is in the play set.
    CPropParvelShapeStyleSheet::SGetClassInfo()
        ->FindProperty("How Many On Obelisk")
        ->SetValueFromText(rhombus, "0", nullptr);
    const ListIndex none = fixtures::AddPlaySet("Obelisk Tests/None", 6, {{"Single Rhombus"}});
    GetPlayfieldStack().Clear();
    // The old board is destroyed before the new one is built. Assigning alone would build the new
    // one first and have both at once.
    board.reset();
    board = std::make_unique<fixtures::PlayBoard>(none, kRow);
    PushScreen(ObeliskText());
    ASSERT_NO_FATAL_FAILURE(Raise());
    EXPECT_EQ(obelisk->GetMagicShapeCount(), 0u);
    EXPECT_EQ(obelisk->HitTestMagicShape(obelisk->GetTowerPosition()), CPropParvelObelisk::kNoIcon);
    Click(obelisk->GetTowerPosition());
    Run(1);
    // There was no icon to hit, so the click spends nothing.
    EXPECT_EQ(Remaining(), 10u);
}

TEST_F(ObeliskTest, WithoutAnObeliskItsStatementsAndExpressionDoNothing) {
    PushScreen("");
    ASSERT_EQ(obelisk, nullptr);
    // Execute also expects each statement to finish, so a script must not hang on a screen without
    // an obelisk.
    for (const char* text :
         {"CStatementObeliskSuccess\n{\nSuccess Amount=50\n}\n", "CStatementObeliskReset\n{\n}\n",
          "CStatementSetObeliskFallPause\n{\n}\n", "CStatementSetObeliskGrowPause\n{\n}\n"})
        Execute(text);
    EXPECT_EQ(ObeliskPercent(), 0.0f);
    CParvelGameManager::Get().AddObeliskSuccess(10);
    EXPECT_EQ(GetLiveObeliskProgress().successLevel, 0.0f);
}

// --- The pulley ---------------------------------------------------------------------------------

std::vector<CPropParvelObeliskPulley*> Pulleys() {
    // Collects the pulleys from the "hud" layer in the order they stand there, so the oldest comes
    // first. Empty places are skipped. The pointers hold only until a step deletes a pulley.
    std::vector<CPropParvelObeliskPulley*> found;
    const CPlayfieldLayer* hud = GetCurrentPlayfieldLayout()->FindLayer("hud");
    for (std::uint32_t i = 0; i < hud->GetPropCount(); ++i)
        if (CProp* prop = hud->GetProp(i);
            prop != nullptr && prop->IsKindOf(CPropParvelObeliskPulley::SGetClassInfo()))
            found.push_back(static_cast<CPropParvelObeliskPulley*>(prop));
    return found;
}

TEST_F(ObeliskTest, TwoSuccessesInARowShareOnePulleyAndTheObeliskGetsTheirSumOnce) {
    // Keeps the level at what it was given, so that the 35 can still be checked after the pulleys
    // are gone.
    obelisk->SetFallPause(true);
    CProp owner;
    owner.SetCurrentPosition(FPoint{300, 200});
    Execute(
        "CStatementObeliskSuccess\n{\nSuccess Amount=20\nBonus Shapes=1\n" + PulleyText() + "}\n",
        &owner);
    Step();
    Execute(
        "CStatementObeliskSuccess\n{\nSuccess Amount=15\nBonus Shapes=2\n" + PulleyText() + "}\n",
        &owner);
    Step();
    std::vector<CPropParvelObeliskPulley*> pulleys = Pulleys();
    ASSERT_EQ(pulleys.size(), 2u);
    CPropParvelObeliskPulley& first = *pulleys[0];
    EXPECT_EQ(first.GetState(), CPropParvelObeliskPulley::State::kFadingIn);
    EXPECT_EQ(pulleys[1]->GetState(), CPropParvelObeliskPulley::State::kHandingOver);
    EXPECT_FALSE(pulleys[1]->DrawsRope());
    // The second pulley hands its amount to the first, 20 + 15 = 35, and only fades away itself.
    // The obelisk still has nothing, because the weight hasn't arrived.
    EXPECT_EQ(first.GetSuccessAmount(), 35.0f);
    EXPECT_EQ(obelisk->GetLevel(), 0.0f);

    // The weight flies in for two seconds; then the sum goes to the obelisk, bonus shapes too.
    const float arrival =
        RunUntil([&] { return first.GetState() == CPropParvelObeliskPulley::State::kRaising; }, 4);
    EXPECT_NEAR(arrival, 2.0f, 3 * kStep);
    EXPECT_EQ(first.GetAlpha(), 255);
    EXPECT_EQ(obelisk->GetLevel(), 35.0f);
    // The bonus shapes add up too, 1 + 2, and wait here until the tower gets to its maximum.
    EXPECT_EQ(GetLiveObeliskProgress().accumulatedMagicShapes, 3u);
    // The swing quickens with the rope left on the obelisk's side: 4.5 radians a second at 100.
    const float phase = first.GetSwingPhase();
    Step();
    // The difference over one frame, divided by its length, is the speed: 4.5 a second is 0.075 a
    // frame.
    EXPECT_NEAR((first.GetSwingPhase() - phase) / kStep, 4.5f, 0.05f);
    // While the tower rises the weight sinks and the wheel turns; then the pulley fades out.
    const float sunk = first.GetWeightPoint().y;
    Run(1);
    EXPECT_GT(first.GetWeightPoint().y, sunk + 5.0f);
    EXPECT_NE(first.GetWheelAngle(), 0.0f);
    EXPECT_EQ(Pulleys().size(), 1u);  // the second faded away over its flight
    (void)RunUntil([&] { return Pulleys().empty(); }, 10);
    EXPECT_TRUE(Pulleys().empty());
    // Still 35 after both pulleys have gone, so neither amount was given a second time.
    EXPECT_EQ(obelisk->GetLevel(), 35.0f);
}

TEST_F(ObeliskTest, AtTheMaximumEachPulleyAddsItsShapesOnceWhenItsWeightArrives) {
    ASSERT_NO_FATAL_FAILURE(Raise());
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=10\n" + PulleyText() + "}\n");
    Step();
    // A second while the first is still on its way: it is given at once, and only once.
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=10\nBonus Shapes=2\n" + PulleyText() +
            "}\n");
    Step();
    for (CPropParvelObeliskPulley* pulley : Pulleys()) {
        EXPECT_EQ(pulley->GetState(), CPropParvelObeliskPulley::State::kObeliskAtMaximum);
        EXPECT_EQ(pulley->GetAlpha(), 0);
    }
    // Ten and the two of the second pulley, which doesn't wait. The first gives its shapes on
    // arrival: it has no bonus, so that is four, and 12 + 4 = 16.
    EXPECT_EQ(Remaining(), 12u);
    (void)RunUntil([&] { return Pulleys().empty(); }, 10);
    EXPECT_TRUE(Pulleys().empty());
    EXPECT_EQ(Remaining(), 16u);
}

TEST_F(ObeliskTest, APulleyWithoutObeliskWeightOrTimesStillComesAndGoes) {
    PushScreen("");
    // Zero fade and flight times must not keep the pulley from going through its states to the
    // end. The other pulley has neither pictures nor a weight.
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=10\n" +
            PulleyText("Seconds To Fade In=0\nSeconds To Fade Out=0\n"
                       "Time To Fly Into Place=0\n") +
            "}\n");
    Execute(
        "CStatementObeliskSuccess\n{\nSuccess Amount=10\n"
        "Obelisk Pulley To Clone=CPropParvelObeliskPulley\n{\n}\n}\n");
    ASSERT_EQ(Pulleys().size(), 2u);
    (void)RunUntil([&] { return Pulleys().empty(); }, 10);
    EXPECT_TRUE(Pulleys().empty());
    EXPECT_EQ(GetLiveObeliskProgress().successLevel, 0.0f);
}

TEST_F(ObeliskTest, DrawsTheRaisedTowerWithItsIconsAndAPulleySwingingBeside) {
    fixtures::PropTestScreen screen;
    CFrame& frame = screen.Screen();
    const auto pixel = [&](float x, float y) {
        // The mask cuts off the alpha byte, so a pixel can be compared with kBackground, which is
        // the colour that draw fills the frame with.
        return frame.GetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) &
               0xFFFFFFu;
    };
    constexpr std::uint32_t kBackground = 0x201810u;
    // Looks at points three pixels apart in a square reaching 15 pixels to each side. The weight
    // swings, so a single pixel at its point could miss it.
    const auto drawnNear = [&](float x, float y) {
        constexpr float kNear = 15;
        for (float dy = -kNear; dy <= kNear; dy += 3)
            for (float dx = -kNear; dx <= kNear; dx += 3)
                if (pixel(x + dx, y + dy) != kBackground)
                    return true;
        return false;
    };
    const auto draw = [&](const char* name) {
        frame.Fill(ColorValue(0x20, 0x18, 0x10, 255));
        GetPlayfieldStack().Draw();
        EXPECT_FALSE(fixtures::WritePicture(frame, name).empty());
    };

    // Rising on a pulley's success: the rope runs from the tower over the wheel to the weight.
    obelisk->SetFallPause(true);
    CProp owner;
    owner.SetCurrentPosition(FPoint{300, 420});
    Execute("CStatementObeliskSuccess\n{\nSuccess Amount=60\n" + PulleyText() + "}\n", &owner);
    // The statement has put the pulley on its layer by now, so it can be fetched without a step,
    // and is then moved beside the tower.
    CPropParvelObeliskPulley* pulley = Pulleys().front();
    pulley->SetCurrentPosition(FPoint{680, 120});
    (void)RunUntil([&] { return pulley->GetState() == CPropParvelObeliskPulley::State::kRaising; },
                   4);
    // A level of 60 takes six seconds to climb, so the pulley is still raising after 1.3.
    Run(1.3f);
    ASSERT_EQ(pulley->GetState(), CPropParvelObeliskPulley::State::kRaising);
    draw("obelisk_rising_on_a_pulley");
    EXPECT_NE(pixel(680, 120), kBackground);  // the wheel
    const FPoint weight = pulley->GetWeightPoint();
    EXPECT_TRUE(drawnNear(weight.x, weight.y));
    // The wheel is 50 pixels wide around x = 680, so its right edge is at 705, where the rope runs
    // down. The pixel is taken halfway between the wheel's centre and the rope's end.
    EXPECT_NE(pixel(705, (pulley->GetRopeEnd().y + 120) / 2), kBackground);  // the rope

    // At the maximum: the icons in the tower, the hovered one's place outlined on the board.
    ASSERT_NO_FATAL_FAILURE(Raise());
    (void)RunUntil([&] { return Pulleys().empty(); }, 10);
    Run(2 * kStep);
    Click(IconPoint(0));
    // Half of the one-second flight, so the domino is in the air when the picture is drawn.
    Run(0.5f);
    const FPoint icon = IconPoint(1);
    obelisk->HandleInput(CMouseMovedMessage(
        0, {static_cast<std::int32_t>(icon.x), static_cast<std::int32_t>(icon.y)}, {0, 0}));
    EXPECT_EQ(obelisk->GetHoverIndex(), 1);
    Step();
    draw("obelisk_at_its_maximum");
    const FPoint tower = obelisk->GetTowerPosition();
    // The tower's picture reaches 160 pixels up from its position, so 150 is just below its top.
    EXPECT_NE(pixel(tower.x, tower.y - 150), kBackground);  // the top of the raised tower
    // The icon has another colour than the tower behind it, so a difference shows that it was
    // drawn.
    EXPECT_NE(pixel(icon.x, icon.y), pixel(tower.x, tower.y - 150));
    const ObeliskMagicShape& square = obelisk->GetMagicShape(1);
    EXPECT_NE(pixel(square.placement.x, square.placement.y), kBackground);
}

}  // namespace
