/*
 * Drives the mouse controller through whole frames and checks what it does with the pieces in the
 * players' hands: following, turning, dropping, power-build holds, cursors and ghost recording.
 * Input is put into CInputState or the headless mice, a frame is run, and the result is read from
 * the piece, the level's statistics or a board that records scores. A drop has a fixed order: the
 * piece leaves the hand, the board takes it, and only then does the hold begin on the placed
 * piece. The first fixture uses a simple recording board, the second the real level with its board
 * services.
 */
#include "game/rules/mouse_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/input_state.h"
#include "frames/frame.h"
#include "frames/frame_interface.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "objects/properties/object_property.h"
#include "objects/reflection/class_registration.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "player/level_in_progress.h"
#include "player/player_level_stats.h"
#include "player/player_profile_set.h"
#include "props/mice/raw_mouse_input.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "script/statement.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

// Counts its runs: the statement of a piece that is let go before it folds out.
class CTestNotFoldedStatement : public CStatement {
    PARVEL_CLASS(CTestNotFoldedStatement, CStatement);

public:
    // A static inside the function, so the count is shared by all instances. The statement itself
    // may be gone by the time a test asks, which is why it isn't a member;
    // MouseControllerTest::SetUp sets it to zero.
    static int& Runs() {
        static int runs = 0;
        return runs;
    }
    void Execute(ScriptContext& context) override {
        ++Runs();
        (void)Finish(context);
    }
};

PARVEL_REGISTER(CTestNotFoldedStatement, 1.0f) {}

namespace {

constexpr float kStep = 1.0f / 60;
constexpr std::uint32_t kLeft = CInputState::kLeft;
constexpr std::uint32_t kRight = CInputState::kRight;
// Three rhombuses around one corner of the "Rhombuses" grid, and the two open cells next to the
// first of them that a fold-out fills.
const std::vector<GridPosition> kHexagon = {{6, 4, 4, 0}, {6, 4, 4, 1}, {6, 4, 4, 2}};
const std::vector<GridPosition> kFoldOutCells = {{6, 4, 5, 1}, {6, 3, 5, 2}};
const FPoint kStart{300, 300};

constexpr const char* kPlayScreenText =
    "CPlayfieldLayout\n{\nName=PlayGame\nLayers=Array\n{\nLayer=CPlayfieldLayer\n{\n"
    "Name=Board\n}\n}\n}\n";

// A cursor sequence of one small frame, made once.
CSequence* Cursor(const char* name) {
    // SolidSequence answers an index into the library, which is turned into the pointer that the
    // cursor test compares with GetCursorSequence().
    return GetSequenceLibrary().GetByIndex(fixtures::SolidSequence(name, 4, 4, 0xFFFFFFFF));
}

// Board content with the hexagon kind, headless mice and the controller installed.
void StartMouseController() {
    // The hexagon kind is added before WriteBoardContent so that it is part of the content
    // written. The mice are reset before the controller is installed, so it starts without a piece
    // or a button from an earlier test.
    fixtures::AddPieceKind("Hexagon", kHexagon, 60);
    fixtures::WriteBoardContent();
    fixtures::UsePropPlugins();
    fixtures::RegisterPropsForTests();
    platform::InstallHeadlessBackend();
    ResetRawInput();
    ResetSeveralMice();
    ResetSystemMouse();
    InstallGameMouseController();
    CInputState::Get().ClearButtons();
}

void StopMouseController() {
    ResetSeveralMice();
    // Takes the controller's hooks out again before the game manager and the level in progress are
    // destroyed.
    InstallSeveralMiceHooks(nullptr);
    ResetSystemMouse();
    CParvelGameManager::Destroy();
    DestroyLevelInProgress();
}

// One frame of the game: the level's clock, the mice, then the screen takes the wheel.
void Frame() {
    GetLevelInProgress().AddPlayTime(kStep);
    UpdateSeveralMice(kStep);
    CInputState& input = CInputState::Get();
    // The buttons are marked as seen and the wheel is emptied only after the mice have been
    // updated. Done earlier, the controller would miss the input of this frame; left out, one
    // notch could count again in the next.
    input.OnButtonsSeen();
    (void)input.TakeWheelNotches();
}

void Frames(float seconds) {
    // The time is a sum of float steps, so a rounding error can add or drop a frame at the end.
    // The tests therefore pick durations well away from the moment they are about, such as 0.25
    // and 0.35 seconds around the fold-out.
    for (float t = 0; t < seconds; t += kStep)
        Frame();
}

std::unique_ptr<CPropParvelShape> MakePiece(const char* kind) {
    auto piece = std::make_unique<CPropParvelShape>();
    piece->ResetToDefaults();
    piece->SetStyleSheetIndex(static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find(kind)));
    // PointerOnto counts on the piece standing at kStart, so it has to be asked before a frame
    // moves the piece to the pointer.
    piece->SetAngleAndPosition(0, kStart);
    return piece;
}

// Where the pointer puts the piece's first primitive onto the board primitive.
IntPoint PointerOnto(const CPropParvelShape& piece, const CParvelPrimitive& target) {
    // Moves kStart by the distance from the piece's first primitive to the target. The pointer has
    // whole pixels only, so each coordinate is rounded and the held piece lies within half a pixel
    // of the exact place.
    const FPoint first = *piece.GetPrimitive(0)->GetPosition();
    return {static_cast<std::int32_t>(std::lround(kStart.x + target.GetPosition()->x - first.x)),
            static_cast<std::int32_t>(std::lround(kStart.y + target.GetPosition()->y - first.y))};
}

// The board of one glyph, which writes down the points shown rising from it.
class ScoringBoard : public fixtures::TestBoard {
public:
    void SpawnFloatingScore(std::int32_t points, const FloatPoint&) override {
        // The points are kept just as they are given and go no further, so 1358 stays 1358 here,
        // while the real board below books a rounded score.
        scores.push_back(points);
    }
    std::vector<std::int32_t> scores;
};

class MouseControllerTest : public testing::Test {
protected:
    void SetUp() override {
        StartMouseController();
        // Availability is set first and the raw input reset after it.
        // WithoutRawInputEveryIndexIsTheSystemMouse uses the same pair in the same order to switch
        // the raw mice off.
        Mice().SetAvailable(true);
        ResetRawInput();
        CInputState::Get().SetMousePosition(100, 100);
        CTestNotFoldedStatement::Runs() = 0;
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        Frame();
    }
    void TearDown() override {
        GetPlayfieldStack().Clear();
        StopMouseController();
    }

    static platform::HeadlessMouseDevices& Mice() {
        // The cast holds because StartMouseController has installed the headless backend before a
        // test gets here.
        return static_cast<platform::HeadlessBackend&>(platform::GetBackend()).GetHeadlessMice();
    }

    // Press and release each get a frame of their own, so that the controller sees the button go
    // down and come up. One click therefore takes two frames.
    static void Click(std::uint32_t button) {
        CInputState::Get().PressButtons(button);
        Frame();
        CInputState::Get().ReleaseButtons(button);
        Frame();
    }

    // What the board area does with a left press: the held piece is dropped and its power-build
    // hold starts; answers the placed piece.
    CPropParvelShape* Drop() {
        // The hand is emptied before the press is seen, so that frame already runs without a held
        // piece. An empty hand or a board that refuses gives null, and the piece is not put back.
        // The left button stays down until Release().
        std::unique_ptr<CPropParvelShape> piece = TakeShapeOnMouse(kSystemMouse);
        CPropParvelShape* placed = piece.get();
        CInputState::Get().PressButtons(kLeft);
        Frame();
        if (piece == nullptr || !m_Board.Place(std::move(piece)))
            return nullptr;
        BeginPowerBuildHold(*placed, kSystemMouse);
        return placed;
    }
    static void Release() {
        // The hold is still on during this frame, so it lasts one frame longer than the time a
        // test ran. A hold of 0.2 seconds becomes about 0.217, which is still short of the
        // fold-out.
        CInputState::Get().ReleaseButtons(kLeft);
        Frame();
        EndPowerBuildHold(kSystemMouse);
    }

    // Picks a hexagon up from the pointer's place over the board, ready to drop.
    CPropParvelShape* HoldHexagonOverBoard() {
        // The board must have no open cells before this call: the pointer is aimed at open[0],
        // which has to be the first cell of kHexagon.
        for (const GridPosition& cell : kHexagon)
            m_Board.AddOpen(cell);
        std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
        const IntPoint over = PointerOnto(*piece, *m_Board.open[0]);
        CPropParvelShape* held = piece.get();
        SetShapeOnMouse(std::move(piece), kSystemMouse);
        CInputState::Get().SetMousePosition(over.x, over.y);
        // The controller moves the piece to the pointer during this frame; until then it stands at
        // kStart.
        Frame();
        return held;
    }

    static IntPoint At(const CPropParvelShape& piece) {
        // Cuts the position to whole pixels so that it can be compared with the pointer's.
        FPoint at;
        piece.GetCurrentPosition(at);
        return {static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)};
    }

    static const CPerShapeStats& Stats() {
        // Answers a reference into the level in progress, so each call reads the counters as they
        // are now.
        return GetLevelInProgress().levelStats.GetShapeStats(
            static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Hexagon")));
    }

    ScoringBoard m_Board;
};

TEST_F(MouseControllerTest, AHeldPieceFollowsThePointerAndTurnsByWheelAndRightClick) {
    CPropParvelShape* held = HoldHexagonOverBoard();
    ASSERT_EQ(GetShapeOnMouse(kSystemMouse), held);
    EXPECT_EQ(At(*held), GetPlayerMousePosition(kSystemMouse));

    // A notch away from the player turns the other way than a right click; each way is counted
    // once until the piece is placed.
    CInputState::Get().AddWheel(1.0f);
    Frame();
    // The index runs from 0 to 5 and wraps: two notches take it from 0 to 5 and 4, two right
    // clicks back to 5 and 0.
    EXPECT_EQ(held->GetAngleIndex(), 5);
    // The notch has already been taken from the input by the end of Frame(), but the mouse still
    // answers the value of its last update.
    EXPECT_EQ(GetPlayerMouseWheelDelta(kSystemMouse), 1);
    CInputState::Get().AddWheel(1.0f);
    Frame();
    EXPECT_EQ(held->GetAngleIndex(), 4);
    Click(kRight);
    EXPECT_EQ(held->GetAngleIndex(), 5);
    Click(kRight);
    EXPECT_EQ(held->GetAngleIndex(), 0);
    EXPECT_EQ(Stats().wheelRotated, 1u);
    EXPECT_EQ(Stats().clickRotated, 1u);
    EXPECT_FALSE(IsFalconAttachedToMouse(kSystemMouse));  // a right click with a piece turns it

    Frames(1.0f);  // turned back fully
    CPropParvelShape* placed = Drop();
    ASSERT_EQ(placed, held);
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), nullptr);
    // The points of a plain placement are pending as soon as the hold begins. They are booked when
    // the button is let go before a fold-out.
    EXPECT_EQ(GetPendingPowerBuildPoints(), 500);
    Frames(0.1f);
    Release();
    EXPECT_EQ(m_Board.scores, std::vector<std::int32_t>{500});
    EXPECT_EQ(Stats().placed, 1u);
    EXPECT_EQ(GetPowerBuildShape(kSystemMouse), nullptr);
    // The mark is down again once the piece is placed, so the next piece can be counted as turned
    // by wheel anew.
    EXPECT_FALSE(GetLevelInProgress().wheelRotatedPiece);
}

TEST_F(MouseControllerTest, HoldingAfterTheDropFoldsOutAndRaisesThePoints) {
    HoldHexagonOverBoard();
    // Added after the hexagon's cells, since HoldHexagonOverBoard needs those to come first in the
    // list.
    for (const GridPosition& cell : kFoldOutCells)
        m_Board.AddOpen(cell);
    ASSERT_NE(Drop(), nullptr);
    Frames(0.25f);  // past the build-up, not yet the fold-out
    EXPECT_TRUE(m_Board.scores.empty());
    Frames(0.1f);
    // (500 / 100 + 2) x 2 x 97; the floating score rounds it when it books it.
    EXPECT_EQ(m_Board.scores, std::vector<std::int32_t>{1358});
    EXPECT_TRUE(m_Board.open.empty());
    EXPECT_EQ(Stats().foldOuts, 1u);
    EXPECT_EQ(GetPowerBuildShape(kSystemMouse), nullptr);
    Release();  // nothing more is booked
    EXPECT_EQ(m_Board.scores.size(), 1u);

    // A placed piece that goes during its hold is forgotten, not used.
    HoldHexagonOverBoard();
    CPropParvelShape* placed = Drop();
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(GetPowerBuildShape(kSystemMouse), placed);
    // The board's list owns the piece, so clearing it destroys the piece in the middle of its
    // hold. The controller must answer null from then on, not the old address, and neither the
    // passing time nor the release may book points for it.
    m_Board.placed.clear();
    EXPECT_EQ(GetPowerBuildShape(kSystemMouse), nullptr);
    Frames(0.4f);
    Release();
    EXPECT_EQ(m_Board.scores.size(), 1u);
}

TEST_F(MouseControllerTest, LettingGoEarlyRunsTheNotFoldedStatementAndGivesThePieceBack) {
    for (const bool early : {true, false}) {
        SCOPED_TRACE(early ? "let go early" : "held on");
        ScoringBoard board;
        // The neighbour goes in first here, so the hexagon's first cell is open[1], the one the
        // pointer is aimed at below. Only one neighbour is open, so a fold-out adds a single
        // piece, which makes two placed.
        board.AddOpen(kFoldOutCells[0]);
        for (const GridPosition& cell : kHexagon)
            board.AddOpen(cell);
        std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
        // The statement is set through the class's property table, by the name a content file
        // would use, and the piece owns it afterwards.
        const auto& property = *static_cast<const ObjectProperty*>(
            piece->GetClass()->FindProperty("Statement To Execute If Not Folded"));
        property.SetHeld(piece.get(), std::make_unique<CTestNotFoldedStatement>());
        const IntPoint over = PointerOnto(*piece, *board.open[1]);
        CInputState::Get().SetMousePosition(over.x, over.y);
        CPropParvelShape* raw = piece.get();
        SetShapeOnMouse(std::move(piece), kSystemMouse);
        Frame();
        ASSERT_TRUE(board.Place(TakeShapeOnMouse(kSystemMouse)));
        BeginPowerBuildHold(*raw, kSystemMouse);
        Frames(early ? 0.2f : 0.4f);
        Release();
        EXPECT_EQ(CTestNotFoldedStatement::Runs(), early ? 1 : 0);
        // Let go early, the very same object comes back from the board into the hand. After a
        // fold-out it stays on the board, so raw can be read in both rounds.
        EXPECT_EQ(GetShapeOnMouse(kSystemMouse), early ? raw : nullptr);
        EXPECT_EQ(board.placed.size(), early ? 0u : 2u);  // folded out: itself and a single
        EXPECT_EQ(board.scores.size(), early ? 0u : 1u);
        // Kept for the next drop, or dropped at the fold-out.
        EXPECT_EQ(raw->GetNotFoldedStatement() != nullptr, early);
        // Clears what the round leaves behind: the count, and in the early round the piece that is
        // still in hand.
        CTestNotFoldedStatement::Runs() = 0;
        SetShapeOnMouse(nullptr, kSystemMouse);
    }
}

TEST_F(MouseControllerTest, ARightClickLetsAFalconGoAndLeavingPlayDropsThePiece) {
    // Without a falcon generator on the screen no falcon comes to the mouse.
    GetLevelInProgress().numFalconsGenerated = 1;
    Click(kRight);
    EXPECT_FALSE(IsFalconAttachedToMouse(kSystemMouse));
    // The falcon is attached by hand, because the first click has just shown that a right click
    // brings none without a generator.
    SetFalconAttachedToMouse(true, kSystemMouse);
    Click(kRight);
    EXPECT_FALSE(IsFalconAttachedToMouse(kSystemMouse));

    // Leaving play for a pause keeps the piece in hand, for anything else not.
    SetShapeOnMouse(MakePiece("Hexagon"), kSystemMouse);
    CParvelGameManager::Get().SetMode(GameManagerMode::kPauseGame);
    Frame();
    EXPECT_NE(GetShapeOnMouse(kSystemMouse), nullptr);
    // The change is from pause to idle, so the piece goes even when play was left earlier and the
    // piece was kept at that time.
    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    Frame();
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), nullptr);
}

TEST_F(MouseControllerTest, TheCursorHidesWhileAGlyphCompletesAndShowsThePowerBuild) {
    // The three cursors are found by these names, so they have to be in the library before the
    // controller needs them.
    CSequence* menu = Cursor("Menu Cursor");
    CSequence* none = Cursor("!None");
    CSequence* countdown = Cursor("Exploding countdown");
    // The layout library can still hold the entry when the test is run again, so it is added only
    // if it isn't there.
    if (GetPlayfieldLayoutLibrary().Find("Test/PlayGame") < 0) {
        auto layout = fixtures::ReadAsLayout(kPlayScreenText);
        ASSERT_NE(layout, nullptr);
        ASSERT_GE(GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Test/PlayGame"), 0);
    }
    ASSERT_TRUE(GetPlayfieldStack().PushByName("Test/PlayGame"));
    CFrame screen;
    fixtures::MakeSolidFrame(screen, 800, 600, 0xFF000000);
    DrawMouseCursors(screen);
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), menu);

    auto status = std::make_unique<CGlyphStatus>();
    status->ResetToDefaults();
    status->SetState(GlyphState::kTransition);
    // The record moves into the level in progress below; the raw pointer lets the test change its
    // state afterwards.
    CGlyphStatus* completing = status.get();
    GetLevelInProgress().AppendGlyphRecords(std::make_unique<CGameBoardOpenPrimitives>(),
                                            std::make_unique<CGameBoardClosedPrimitives>(),
                                            std::move(status),
                                            std::make_unique<CGameBoardPlacedShapes>());
    Frame();
    // The cursor changes in the update alone, without DrawMouseCursors. Only the state in between
    // hides it: once the glyph is complete the menu cursor is back.
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), none);
    completing->SetState(GlyphState::kComplete);
    Frame();
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), menu);

    HoldHexagonOverBoard();
    ASSERT_NE(Drop(), nullptr);
    // The countdown cursor is checked after a draw, since that is where the running hold shows.
    // After the release the next draw brings the menu cursor back.
    DrawMouseCursors(screen);
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), countdown);
    Release();
    DrawMouseCursors(screen);
    EXPECT_EQ(CInputState::Get().GetCursorSequence(), menu);
}

// The piece in hand draws its cells, of which a ghost keeps nothing; a ghost being recorded gets
// its centre frame where it stands in their place, so that a recorded hand carries the piece.
TEST_F(MouseControllerTest, AGhostBeingRecordedGetsTheHeldPieceAsItsCentreFrame) {
    constexpr std::uint32_t kDirections = 6;
    const char* kPicture = "Test/Hexagon Picture";
    // One frame for each of the six directions, so the frame index recorded below tells how far
    // the piece has been turned.
    if (GetSequenceLibrary().Find(kPicture) < 0) {
        auto sequence = std::make_unique<CSequence>();
        for (std::uint32_t i = 0; i < kDirections; ++i) {
            auto frame = std::make_unique<CFrame>();
            frame->Create(4, 4, 32);
            sequence->AppendFrame(std::move(frame));
        }
        ASSERT_GE(GetSequenceLibrary().AddLoadedItem(std::move(sequence), kPicture), 0);
    }
    const auto picture = static_cast<ListIndex>(GetSequenceLibrary().Find(kPicture));
    CPropParvelShapeStyleSheet* kind = GetShapeStyleSheetLibrary().GetByIndex(
        static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Hexagon")));
    ASSERT_NE(kind, nullptr);
    kind->SetCenterSequence(picture);
    CPropParvelShape* held = HoldHexagonOverBoard();
    // One step away from the start, so that a frame index of 0 cannot pass by chance. The second
    // that follows lets the turn finish before the angle is compared.
    Click(kRight);
    Frames(1.0f);
    fixtures::PropTestScreen screen;
    fixtures::TestPlayfieldHooks& hooks = screen.Hooks();

    for (const bool recording : {false, true}) {
        hooks.ghostRecording = recording;
        hooks.recorded.clear();
        DrawMouseCursors(screen.Screen());
        std::vector<RecordedSequenceBlit> pictures;
        // The hooks may record other blits as well, so only those of the centre picture are
        // counted: none while no ghost is recorded, exactly one while it is.
        for (const RecordedSequenceBlit& blit : hooks.recorded)
            if (blit.sequenceIndex == picture)
                pictures.push_back(blit);
        ASSERT_EQ(pictures.size(), recording ? 1u : 0u);
        if (!recording)
            continue;
        EXPECT_EQ(pictures[0].frameIndex, held->GetCenterFrameIndex());
        EXPECT_NE(pictures[0].frameIndex, 0u);  // turned a step
        const IntPoint at = At(*held);
        EXPECT_EQ(static_cast<std::int32_t>(pictures[0].x), at.x);
        EXPECT_EQ(static_cast<std::int32_t>(pictures[0].y), at.y);
        // The recorded angle has the opposite sign to the piece's own.
        EXPECT_EQ(pictures[0].angle, -held->GetAngle());
    }
    // The kind belongs to the shared library, so the picture is taken off it again for the tests
    // that follow.
    kind->SetCenterSequence(0);
}

TEST_F(MouseControllerTest, TwoMiceHoldTwoPiecesAtOnce) {
    SetSeveralMiceEnabled(true);
    // 3 and 5 are device numbers, not player indices. The mice get indices in the order they first
    // move, so device 3 becomes player 0 and device 5 player 1; the right press on device 5 below
    // turns the second piece.
    Mice().Move(3, 1, 0);
    Mice().Move(5, 1, 0);
    Frame();
    ASSERT_EQ(GetPlayerMouseCount(), 2u);
    const ColorValue red(255, 0, 0);
    // The piece held by this mouse takes its colour, which is checked after the next frame.
    ASSERT_TRUE(AssignPlayerMouse(0, red));
    SetShapeOnMouse(MakePiece("Hexagon"), 0);
    SetShapeOnMouse(MakePiece("Single Rhombus"), 1);
    CPropParvelShape* first = GetShapeOnMouse(0);
    CPropParvelShape* second = GetShapeOnMouse(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), nullptr);
    EXPECT_EQ(GetShapeOnMouse(2), nullptr);  // no such mouse

    Mice().Move(3, 40, 0);
    Mice().Move(5, 0, -30);
    Mice().Press(5, RawMouse::kRight);
    Frame();
    EXPECT_EQ(At(*first), GetPlayerMousePosition(0));
    EXPECT_EQ(At(*second), GetPlayerMousePosition(1));
    EXPECT_NE(GetPlayerMousePosition(0), GetPlayerMousePosition(1));
    EXPECT_EQ(first->GetAngleIndex(), 0);
    // A kind that looks the same at each angle has a single matching angle and cannot be turned,
    // so the expected index depends on the kind.
    EXPECT_EQ(second->GetAngleIndex(),
              second->GetStyleSheet()->GetMatchingAngles().size() > 1 ? 1 : 0);
    EXPECT_EQ(first->GetColor().GetPixel32(), red.GetPixel32());
    SetFalconAttachedToMouse(true, 0);  // a player mouse never carries a falcon
    EXPECT_FALSE(IsFalconAttachedToMouse(0));

    // Leaving play takes the pieces from the player mice too.
    CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
    Frame();
    EXPECT_EQ(GetShapeOnMouse(0), nullptr);
    EXPECT_EQ(GetShapeOnMouse(1), nullptr);
}

TEST_F(MouseControllerTest, WithoutRawInputEveryIndexIsTheSystemMouse) {
    Mice().SetAvailable(false);
    ResetRawInput();
    SetSeveralMiceEnabled(true);
    Frame();
    // Several mice are switched on, yet without raw input there is just the system mouse, and it
    // counts as assigned without a colour having been chosen.
    EXPECT_EQ(GetPlayerMouseCount(), 1u);
    EXPECT_TRUE(IsPlayerMouseAssigned(0));
    EXPECT_FALSE(IsPlayerMouseAssigned(1));
    SetShapeOnMouse(MakePiece("Hexagon"), 0);
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), GetShapeOnMouse(0));
    CInputState::Get().SetMousePosition(250, 260);
    Frame();
    // Index 3 was never given a piece, but it leads to the system mouse like index 0. The pressed
    // mark set through index 2 is found the same way.
    EXPECT_EQ(At(*GetShapeOnMouse(3)), (IntPoint{250, 260}));
    SetMousePressedInArea(true, 2);
    EXPECT_TRUE(IsMousePressedInArea(kSystemMouse));
}

// The controller with the real board: a held piece dropped on the level's glyph.
// The game's board services, writing down the points shown rising from the board.
class RecordingServices : public LevelBoardServices {
public:
    void SpawnFloatingScore(std::int32_t points, const FloatPoint& position) override {
        scores.push_back(points);
        LevelBoardServices::SpawnFloatingScore(points, position);
    }
    std::vector<std::int32_t> scores;
};

class HeldPieceOnLevelTest : public testing::Test {
protected:
    void SetUp() override {
        StartMouseController();
        auto services = std::make_unique<RecordingServices>();
        m_Services = services.get();
        m_Previous = SetBoardServices(std::move(services));
        m_Level.ResetToDefaults();
        SetCurrentLevelStyleSheet(&m_Level);
        SetCurrentPlayerLevelStats(&m_Stats);
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(true);
        fixtures::PlaceAtGridOrigin(m_Board);
        // The points are booked for the current player.
        DestroyPlayerProfileSet();
        // The profile set was destroyed just before, so this player is the only one in it and the
        // one who gets the points.
        ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Tester"));
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        CParvelGameManager::Get().SetLevel(&m_Board);
    }
    void TearDown() override {
        DestroyPlayerProfileSet();
        StopMouseController();
        // m_Level and m_Stats are members, so the globals let go of them before the fixture is
        // destroyed. Putting the previous services back then drops the recording ones.
        SetCurrentLevelStyleSheet(nullptr);
        SetCurrentPlayerLevelStats(nullptr);
        (void)SetBoardServices(std::move(m_Previous));
    }

    void AddGlyph(const std::vector<GridPosition>& cells) {
        m_Level.AddGlyph(fixtures::MakeGlyph(cells));
    }

    // Holds a hexagon with the pointer where it covers its cells of the glyph.
    static CPropParvelShape* HoldHexagonOverItsCells() {
        std::unique_ptr<CPropParvelShape> piece = MakePiece("Hexagon");
        const CParvelPrimitive* target = nullptr;
        // Looks the cell up by its grid position, so the order of the glyph's open primitives
        // doesn't matter. Glyph 0 is the one AddGlyph made after m_Level was reset.
        for (std::uint32_t i = 0; i < GetOpenPrimitiveCount(0); ++i)
            if (GetOpenPrimitive(0, i)->GetGridPosition() == kHexagon[0])
                target = GetOpenPrimitive(0, i);
        EXPECT_NE(target, nullptr);
        if (target == nullptr)
            return nullptr;
        const IntPoint over = PointerOnto(*piece, *target);
        CInputState::Get().SetMousePosition(over.x, over.y);
        CPropParvelShape* held = piece.get();
        SetShapeOnMouse(std::move(piece), kSystemMouse);
        Frame();
        return held;
    }

    fixtures::PropTestScreen m_Screen;
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    CPlayerLevelStats m_Stats;
    RecordingServices* m_Services = nullptr;
    std::unique_ptr<BoardServices> m_Previous;
};

TEST_F(HeldPieceOnLevelTest, ADroppedPieceBooksItsCellsOrFoldsOutIntoTheOpenNeighbours) {
    // The points shown and the points booked differ only where rounding changes them: 1358 is
    // shown and 1350 booked, while 500 stays 500.
    const struct {
        bool withNeighbours;
        float hold;
        std::int32_t points;
        std::int32_t booked;  // as the floating score rounds it
        std::uint32_t openAfter;
    } cases[] = {
        {false, 0.1f, 500, 500, 0}, {true, 0.1f, 500, 500, 2}, {true, 0.4f, 1358, 1350, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        m_Level.ResetToDefaults();
        std::vector<GridPosition> cells = kHexagon;
        if (c.withNeighbours)
            cells.insert(cells.end(), kFoldOutCells.begin(), kFoldOutCells.end());
        AddGlyph(cells);
        CParvelGameManager::Get().SetMode(GameManagerMode::kIdle);
        CParvelGameManager::Get().SetMode(GameManagerMode::kPlayGame);
        CParvelGameManager::Get().SetLevel(&m_Board);
        m_Board.ResetForNewAttempt();
        m_Services->scores.clear();
        GetLevelInProgress().currentLevelScore = 0;

        CPropParvelShape* held = HoldHexagonOverItsCells();
        ASSERT_NE(held, nullptr);
        // What the board's click area does with a left press over the glyph.
        ASSERT_TRUE(GetBoardServices().PlaceHeldShape(kSystemMouse));
        EXPECT_EQ(GetShapeOnMouse(kSystemMouse), nullptr);
        // The hold begins and ends through the board services, as the drop did, so this covers the
        // path from the click area to the controller. held stays usable because the placed piece
        // is the same object.
        GetBoardServices().BeginPowerBuildHold(*held, kSystemMouse);
        Frames(c.hold);
        GetBoardServices().EndPowerBuildHold(kSystemMouse);
        EXPECT_EQ(m_Services->scores, std::vector<std::int32_t>{c.points});
        EXPECT_EQ(GetCurrentLevelScore(), c.booked);
        EXPECT_EQ(GetOpenPrimitiveCount(0), c.openAfter);
    }

    // A piece that fits nowhere stays in hand.
    SetShapeOnMouse(MakePiece("Hexagon"), kSystemMouse);
    CPropParvelShape* loose = GetShapeOnMouse(kSystemMouse);
    // The last round left no open cell and the pointer is in the corner of the screen, so the drop
    // has to fail. The hand must then keep the same object, not a copy.
    CInputState::Get().SetMousePosition(10, 10);
    Frame();
    EXPECT_FALSE(GetBoardServices().PlaceHeldShape(kSystemMouse));
    EXPECT_EQ(GetShapeOnMouse(kSystemMouse), loose);
}

}  // namespace
