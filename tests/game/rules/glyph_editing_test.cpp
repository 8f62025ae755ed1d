/*
 * Plays the glyph editor by mouse, wheel, keys and menu and checks that the glyph in the style
 * sheet and its copy on the board stay alike. Presses enter through the level prop, which passes
 * them to the game manager; the tool, layer and what is shown come from player variables, read
 * back by a reload. The first fixture edits grid cells, and the second adds vector shapes and
 * decals to the glyph's props. Undo puts a copy of the glyph in place, so pointers to a glyph or
 * its props taken before an undo must be fetched again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/gui/menu.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_set.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_manager_hooks.h"
#include "game/rules/glyph_shape_editor_host.h"
#include "objects/editor_hooks.h"
#include "platform/keyboard.h"
#include "player/level_in_progress.h"
#include "props/decorations/decal.h"
#include "props/interface/shape_prop.h"
#include "props/playfield_stack.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

using G = GridType;
// Mouse buttons are passed as a mask: 1 is the left button, and the tests use 2 for the right one.
constexpr std::uint32_t kLeft = 1;
constexpr std::uint32_t kPaintTool = 1;
constexpr std::uint32_t kEraseTool = 2;
constexpr std::uint32_t kSelectTool = 3;
constexpr std::uint32_t kShapeTool = 4;
constexpr std::uint32_t kGameBoardLayer = 1;
constexpr std::uint32_t kNoPropLayer = 2;
// Ctrl with a letter arrives as a control character numbered by the letter's place in the
// alphabet: Z is the 26th and Y the 25th.
constexpr std::uint32_t kCtrlZ = 26;
constexpr std::uint32_t kCtrlY = 25;

GridPosition Cell(std::uint32_t u, std::uint32_t v, std::uint32_t w) {
    return {static_cast<std::uint32_t>(G::kMiniamonds), u, v, w};
}

// The first two cells make up glyph 0 and the third glyph 1. On glyph 0 the third cell is
// therefore empty and free to paint.
const GridPosition kSquares[] = {Cell(3, 3, 2), Cell(4, 3, 2), Cell(5, 3, 2)};

// A plain board picture gives the board its size.
ListIndex BoardSequence() {
    constexpr const char* kName = "glyph editing board";
    // A solid picture is enough, as the tests need its size and not what it shows.
    return fixtures::SolidSequence(kName, 500, 477, 0xFF203040);
}

// The editor's variables of the current player live in a map; the levels play on squares.
class EditorHooks : public GameManagerHooks {
public:
    bool HasCurrentPlayer() override { return true; }
    // An unknown name is inserted as 0, so a setting that no test has planted is off.
    std::int32_t GetPlayerVariable(const char* name) override { return variables[name]; }
    void SetPlayerVariable(const char* name, std::int32_t value) override {
        variables[name] = value;
    }
    // The play set asked for is ignored, so the grid always matches the cells made above.
    std::int32_t GetPlaySetGridType(std::int32_t) override {
        return static_cast<std::int32_t>(G::kMiniamonds);
    }

    std::map<std::string, std::int32_t> variables;
};

// Counts the error sounds.
class SoundCounter : public CMessageListener {
public:
    bool OnMessage(CMessage& message) override {
        // The type is checked before the cast, because a listener is handed other messages as
        // well.
        if (message.IsOfType(CPlaySoundMessage::TypeId()))
            names.emplace_back(static_cast<CPlaySoundMessage&>(message).GetName().View());
        return false;
    }
    std::vector<std::string> names;
};

class GlyphEditingTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::WriteBoardContent();
        fixtures::RegisterPropsForTests();
        SetGameManagerHooks(&m_Hooks);
        // The services in force before are kept, so that teardown can hand them back to the tests
        // that follow.
        m_PreviousServices = InstallLevelBoardServices();
        m_Level.ResetToDefaults();
        SetCurrentLevelStyleSheet(&m_Level);
        AddGlyph({kSquares[0], kSquares[1]});
        AddGlyph({kSquares[2]});
        m_Board.ResetToDefaults();
        // In play the board leaves presses to the pieces, so editing needs this off.
        m_Board.SetPlayMode(false);
        m_Board.SetBoardSequence(BoardSequence());
        fixtures::PlaceAtGridOrigin(m_Board);
        Manager().SetMode(GameManagerMode::kLevelEditGlyphs);
        // The board is a member and not on the playfield stack, where the manager would look for
        // it. It is therefore handed over, after the mode is set, since a change of mode can make
        // the manager look again.
        Manager().SetLevel(&m_Board);
        // Fills the open records from the glyphs, so the style sheet, its glyphs and the board's
        // picture must be in place by now.
        m_Board.BuildBoardState();
        Use(kPaintTool, kGameBoardLayer);
    }
    void TearDown() override {
        // Props go before the manager and the hooks they may still use, and the current style
        // sheet is dropped because it is a member of this fixture.
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        CParvelGameManager::ClearGroupSelection();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        SetGameManagerHooks(nullptr);
        (void)SetBoardServices(std::move(m_PreviousServices));
        // A test that stops between KeyDown and KeyUp would otherwise leave Ctrl held for the next
        // one.
        WindowManager::Get().ResetKeys(true);
    }

    static CParvelGameManager& Manager() { return CParvelGameManager::Get(); }

    void AddGlyph(std::initializer_list<GridPosition> cells) {
        m_Level.AddGlyph(fixtures::MakeGlyph(cells));
    }
    // The tool and layer as the palette stores them, read back as every step does.
    void Use(std::uint32_t tool, std::uint32_t layer, std::int32_t depth = 1) {
        m_Hooks.variables["edit tool"] = static_cast<std::int32_t>(tool);
        m_Hooks.variables["prop layer"] = static_cast<std::int32_t>(layer);
        // Shows the cells on every call. A test that wants them hidden has to turn this off after
        // calling Use and reload once more.
        m_Hooks.variables["show shapes"] = 1;
        m_Hooks.variables["primitive depth"] = depth;
        // The manager works from its own copy of the settings, so the variables have no effect
        // until this read.
        Manager().ReloadEditorSettings();
    }
    // A screen point inside the cell on the board.
    IntPoint On(const GridPosition& cell) const {
        // Builds a throwaway primitive for the cell just to learn its outline and place, so the
        // point follows the grid's own geometry instead of numbers copied into the test.
        auto primitive = CreateGridPrimitive(
            cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
            static_cast<std::int32_t>(cell.w), PrimitiveKind::kBoardEdit);
        FloatPoint mean;
        EXPECT_TRUE(primitive->GetOutline().GetMeanPoint(mean));
        const FPoint& at = *primitive->GetPosition();
        // The outline is relative to the primitive and the primitive to the grid. Origin, position
        // and mean point add up to the screen point, and dropping the fraction stays well within
        // the cell.
        return {static_cast<std::int32_t>(fixtures::kGridOrigin.x + at.x + mean.x),
                static_cast<std::int32_t>(fixtures::kGridOrigin.y + at.y + mean.y)};
    }
    void Press(IntPoint at, std::uint32_t buttons = kLeft) {
        // The press goes to the board and not straight to the manager, so the board's own decision
        // to pass it on is tested too.
        m_Board.HandleInput(CMouseDownMessage(CMouseMessage::kSystemMouseIndex, buttons, at));
    }
    void Release(IntPoint at, std::uint32_t buttons = kLeft) {
        m_Board.HandleInput(CMouseUpMessage(CMouseMessage::kSystemMouseIndex, buttons, at));
    }
    void ClickOn(const GridPosition& cell) {
        Press(On(cell));
        Release(On(cell));
    }
    void Type(std::uint32_t code) {
        // The key state is looked up apart from the typed character, so Ctrl has to be down while
        // the message is handled. It is let go at once, because the wheel also acts differently
        // with Ctrl.
        WindowManager::Get().KeyDown(platform::scan::kLeftCtrl);
        Manager().HandleMessage(CCharacterTypedMessage(code));
        WindowManager::Get().KeyUp(platform::scan::kLeftCtrl);
    }
    CPropParvelGlyphStyleSheet& EditedGlyph() {
        // Looked up anew at each call, since undo and a change of glyph both alter what the answer
        // is.
        return *m_Level.GetGlyph(CPropParvelLevelStyleSheet::kRecentlyEditedGlyph);
    }
    // The grid cells of the edited glyph, and those of its open list on the board, in order.
    std::vector<GridPosition> GlyphCells() {
        std::vector<GridPosition> cells;
        for (std::uint32_t i = 0; i < EditedGlyph().GetPrimitiveCount(); ++i)
            cells.push_back(EditedGlyph().GetPrimitive(i)->GetGridPosition());
        return cells;
    }
    std::vector<GridPosition> BoardCells() {
        std::vector<GridPosition> cells;
        const auto glyph = static_cast<std::uint32_t>(m_Level.GetRecentlyEditedGlyph());
        // The board's open list is expected in the glyph's order, because an index on one side is
        // used to reach the same cell on the other.
        for (const auto& primitive : GetOpenRecord(glyph)->Primitives())
            cells.push_back(primitive->GetGridPosition());
        return cells;
    }

    EditorHooks m_Hooks;
    SoundCounter m_Sounds;
    fixtures::PropTestScreen m_Screen;
    CPropParvelLevelStyleSheet m_Level;
    CPropParvelLevel m_Board;
    std::unique_ptr<BoardServices> m_PreviousServices;
};

// Paints an empty cell and then one already filled. The first click appends a primitive of depth
// 3; the second changes cell 0 to depth 5 and leaves the number and order of the cells alone.
TEST_F(GlyphEditingTest, PaintingAnEmptyCellAddsItWithThePaintedDepthToGlyphAndBoard) {
    Use(kPaintTool, kGameBoardLayer, 3);
    ClickOn(kSquares[2]);
    const std::vector<GridPosition> expected{kSquares[0], kSquares[1], kSquares[2]};
    EXPECT_EQ(GlyphCells(), expected);
    EXPECT_EQ(BoardCells(), expected);
    // The new cell is appended, so after two existing ones it stands at index 2.
    EXPECT_EQ(EditedGlyph().GetPrimitive(2)->GetPlayableDepth(), 3);
    // Painting over a primitive gives it the depth instead of adding one.
    Use(kPaintTool, kGameBoardLayer, 5);
    ClickOn(kSquares[0]);
    EXPECT_EQ(GlyphCells(), expected);
    EXPECT_EQ(EditedGlyph().GetPrimitive(0)->GetPlayableDepth(), 5);
    // The depth must reach the board's copy as well as the glyph.
    EXPECT_EQ(GetOpenRecord(0)->Primitives()[0]->GetPlayableDepth(), 5);
    m_Board.Draw();
    EXPECT_FALSE(fixtures::WritePicture(m_Screen.Screen(), "glyph_painted").empty());
}

// Compares glyph and board after the erase and the undo, and the glyph again after a redo.
TEST_F(GlyphEditingTest, ErasingUndoingAndRedoingKeepGlyphAndBoardInStep) {
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[0]);
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[1]});
    EXPECT_EQ(BoardCells(), std::vector<GridPosition>{kSquares[1]});
    Type(kCtrlZ);
    EXPECT_EQ(GlyphCells(), (std::vector<GridPosition>{kSquares[0], kSquares[1]}));
    // The board shows the glyph that came back, so erasing by its indexes hits the right cell.
    EXPECT_EQ(BoardCells(), GlyphCells());
    // Clicks the second cell after the undo. If the board still showed its old single cell, index
    // 0 would mean a different primitive in the glyph.
    ClickOn(kSquares[1]);
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[0]});
    EXPECT_EQ(BoardCells(), GlyphCells());
    // Undo brings the second cell back and redo erases it again, so one cell is left. No error
    // sound means that both found a state to go to.
    Type(kCtrlZ);
    Type(kCtrlY);
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[0]});
    EXPECT_TRUE(m_Sounds.names.empty());
    // The right button of the paint tool erases too.
    Use(kPaintTool, kGameBoardLayer);
    Press(On(kSquares[0]), 2);
    Release(On(kSquares[0]), 2);
    EXPECT_TRUE(GlyphCells().empty());
}

// Traced by cells: {0, 1} loses 0, then 1. One undo gives {1}, and the paint makes {1, 2}. Undoing
// from there passes {1} and ends at {0, 1}, and the emptied state that could be redone is gone.
TEST_F(GlyphEditingTest, ANewEditAfterAnUndoDropsTheRedoStates) {
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[0]);
    ClickOn(kSquares[1]);
    Manager().Undo();
    ASSERT_TRUE(Manager().CanRedo());
    Use(kPaintTool, kGameBoardLayer);
    ClickOn(kSquares[2]);
    EXPECT_FALSE(Manager().CanRedo());
    // The newest undo state is the one just before the paint.
    Manager().Undo();
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[1]});
    Manager().Undo();
    EXPECT_EQ(GlyphCells(), (std::vector<GridPosition>{kSquares[0], kSquares[1]}));
    EXPECT_FALSE(Manager().CanUndo());
}

// The history holds forty states, so with 41 pushed the oldest falls out. Forty undos pass without
// a sound and the next one has nothing left and plays the error.
TEST_F(GlyphEditingTest, FortyOfFortyOneEditsCanBeUndone) {
    for (int i = 0; i < 41; ++i)
        Manager().PushUndoSnapshot(GlyphUndoKind::kStructural);
    EXPECT_EQ(Manager().GetUndoHistory().GetCount(), GlyphUndoHistory::kMaxSnapshots);
    for (std::uint32_t i = 0; i < GlyphUndoHistory::kMaxSnapshots; ++i)
        Type(kCtrlZ);
    EXPECT_TRUE(m_Sounds.names.empty());
    Type(kCtrlZ);
    EXPECT_EQ(m_Sounds.names, std::vector<std::string>{"Player Error.wav"});
    // A run of moves makes one snapshot, which replaces the forty redo states.
    Manager().PushUndoSnapshot(GlyphUndoKind::kMove);
    Manager().PushUndoSnapshot(GlyphUndoKind::kMove);
    EXPECT_EQ(Manager().GetUndoHistory().GetPosition(), 0u);
    EXPECT_EQ(Manager().GetUndoHistory().GetCount(), 1u);
}

TEST_F(GlyphEditingTest, AnotherGlyphOrLevelSetStartsAnEmptyHistoryAndSelection) {
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[0]);
    ASSERT_TRUE(Manager().CanUndo());
    auto decal = std::make_unique<CPropDecal>();
    // The selection holds a plain pointer, and this decal is owned by the test, not by the glyph.
    CParvelGameManager::AddToGroupSelection(decal.get());
    m_Level.SetRecentlyEditedGlyph(1);
    // The change of glyph is noticed in Update, which then empties the selection and the history.
    Manager().Update(0);
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
    EXPECT_FALSE(Manager().CanUndo());
    // Back on the first glyph the history is gone too, so no other glyph's state comes back.
    m_Level.SetRecentlyEditedGlyph(0);
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[1]);
    ASSERT_TRUE(Manager().CanUndo());
    // A change of level set is noticed by the reload of the settings, with no Update needed.
    m_Hooks.variables["level set"] = 3;
    Manager().ReloadEditorSettings();
    EXPECT_FALSE(Manager().CanUndo());
}

// Layer 2 is a valid choice without a prop list. It must not be mended to another layer, and
// selecting or looking under the mouse there finds nothing.
TEST_F(GlyphEditingTest, TheLayerWithoutPropsKeepsItsValueAndSelectsNothing) {
    auto decal = std::make_unique<CPropDecal>();
    decal->ResetToDefaults();
    ASSERT_GE(EditedGlyph().AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(decal)),
              0);
    // Set before Use, because Use does the reload that makes it count.
    m_Hooks.variables["show decals"] = 1;
    Use(kSelectTool, kGameBoardLayer);
    Manager().SelectAll();
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 1u);
    Use(kSelectTool, kNoPropLayer);
    EXPECT_EQ(m_Hooks.variables["prop layer"], 2);
    EXPECT_EQ(Manager().GetCurrentPropList(), nullptr);
    Manager().SelectAll();
    // Selecting all on this layer also lets go of the decal selected on the other one.
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
    EXPECT_EQ(Manager().PropUnderPoint({0, 0}), nullptr);
}

// The handled count tells whether the board passed a message on. A press counts when it falls
// inside, a release when its press was taken, and the wheel anywhere; in play nothing is passed
// on.
TEST_F(GlyphEditingTest, TheBoardPassesOnPressesInsideAndWhatFollowsThem) {
    const IRect board = m_Board.GetBoardRect();
    const IntPoint outside{board.right + 20, board.top + 10};
    Use(kEraseTool, kGameBoardLayer);
    CMouseDownMessage pressOutside(CMouseMessage::kSystemMouseIndex, kLeft, outside);
    m_Board.HandleInput(pressOutside);
    EXPECT_EQ(pressOutside.GetHandled(), 0u);
    CMouseDownMessage pressInside(CMouseMessage::kSystemMouseIndex, kLeft, On(kSquares[0]));
    m_Board.HandleInput(pressInside);
    EXPECT_EQ(pressInside.GetHandled(), 1u);
    // The board remembers the buttons pressed on it, which is how it knows to claim the release
    // that comes later from outside.
    EXPECT_EQ(m_Board.GetHeldButtons(), kLeft);
    // The release after a drag off the board still reaches the manager.
    CMouseUpMessage releaseOutside(CMouseMessage::kSystemMouseIndex, kLeft, outside);
    m_Board.HandleInput(releaseOutside);
    EXPECT_EQ(releaseOutside.GetHandled(), 1u);
    EXPECT_EQ(m_Board.GetHeldButtons(), 0u);
    CMouseWheelMovedMessage wheel(CMouseMessage::kSystemMouseIndex, 1, outside);
    m_Board.HandleInput(wheel);
    EXPECT_EQ(wheel.GetHandled(), 1u);
    // In play the board leaves the mouse to the pieces.
    m_Board.SetPlayMode(true);
    CMouseDownMessage inPlay(CMouseMessage::kSystemMouseIndex, kLeft, On(kSquares[1]));
    m_Board.HandleInput(inPlay);
    EXPECT_EQ(inPlay.GetHandled(), 0u);
}

// The glyph keeps its own alpha, while the board's copy has 160. Painting the colour already there
// leaves the glyph's 255 alone; a new colour is stored with 160.
TEST_F(GlyphEditingTest, PaintingKeepsTheStyleSheetColourWhenItIsAlreadyThat) {
    CParvelPrimitive* stored = EditedGlyph().GetPrimitive(0);
    stored->SetColor(ColorValue(10, 20, 30, 255));
    const FPoint at{static_cast<float>(On(kSquares[0]).x), static_cast<float>(On(kSquares[0]).y)};
    // 0x0A141E is red 10, green 20 and blue 30, the very colour stored above, with no alpha in the
    // number.
    ASSERT_TRUE(m_Board.PaintPrimitiveAt(0x0A141E, at));
    EXPECT_EQ(stored->GetColor().GetAlpha(), 255);
    EXPECT_EQ(GetOpenRecord(0)->Primitives()[0]->GetColor().GetAlpha(), 160);
    ASSERT_TRUE(m_Board.PaintPrimitiveAt(0xFF0000, at));
    EXPECT_EQ(stored->GetColor().GetRed(), 255);
    EXPECT_EQ(stored->GetColor().GetAlpha(), 160);
    // No cell lies under this point, so nothing is painted and the call says so.
    EXPECT_FALSE(m_Board.PaintPrimitiveAt(0xFF0000, {0, 0}));
}

}  // namespace

namespace {

// Vector shapes on the game-board layer of the edited glyph.
class GlyphPropEditingTest : public GlyphEditingTest {
protected:
    void SetUp() override {
        GlyphEditingTest::SetUp();
        // The decal switch covers these shapes too, and it goes before Use so that its reload
        // picks it up.
        m_Hooks.variables["show decals"] = 1;
        Use(kSelectTool, kGameBoardLayer);
    }
    CPropShape* AddSquare(IntPoint at, int side = 30) {
        auto shape = std::make_unique<CPropShape>();
        shape->ResetToDefaults();
        shape->SetPositionInt(at);
        // Stores the position set on the line before, so it must follow that line.
        shape->StoreCurrentPosition();
        Shape2DPath square;
        square.MoveToPoint({0, 0});
        // The corners are relative to the shape's position: a shape at (20, 20) with side 30
        // covers 20 to 50 both ways.
        square.LineToPoint({static_cast<float>(side), 0});
        square.LineToPoint({static_cast<float>(side), static_cast<float>(side)});
        square.LineToPoint({0, static_cast<float>(side)});
        square.ClosePolygon();
        shape->SetShapePath(square);
        shape->SetFill(ColorValue(200, 100, 0, 255), 0);
        CPropShape* added = shape.get();
        // Adds straight to the glyph, past the manager, so it leaves no undo state. The returned
        // pointer holds until an undo replaces the glyph.
        EditedGlyph().AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(shape));
        return added;
    }
    // A screen point inside a glyph prop (glyph props stand relative to the board).
    IntPoint Screen(IntPoint glyphPoint) const {
        const IntPoint board = *m_Board.GetPositionInt();
        return {glyphPoint.x + board.x, glyphPoint.y + board.y};
    }
    void MoveTo(IntPoint to) {
        m_Board.HandleInput(CMouseMovedMessage(CMouseMessage::kSystemMouseIndex, to, {0, 0}));
    }
    static IntPoint PositionOf(const CProp& prop) { return *prop.GetPositionInt(); }
};

// Five moves of (4, 2) add up to (20, 10), which takes the square from (20, 20) to (40, 30). They
// share one undo state because no release comes between them.
TEST_F(GlyphPropEditingTest, ADragMovesTheSelectionAsOneUndoStep) {
    CPropShape* square = AddSquare({20, 20});
    const IntPoint start = Screen({30, 30});
    ASSERT_EQ(Manager().PropUnderPoint(start), square);
    Press(start);
    for (int step = 1; step <= 5; ++step)
        Manager().GlyphEditMouseMove({start.x + 4 * step, start.y + 2 * step}, kLeft);
    Release({start.x + 20, start.y + 10});
    EXPECT_EQ(PositionOf(*square), (IntPoint{40, 30}));
    EXPECT_EQ(Manager().GetUndoHistory().GetCount(), 1u);
    // A second drag is a step of its own.
    Press({start.x + 20, start.y + 10});
    Manager().GlyphEditMouseMove({start.x + 25, start.y + 10}, kLeft);
    Release({start.x + 25, start.y + 10});
    EXPECT_EQ(Manager().GetUndoHistory().GetCount(), 2u);
    Manager().Undo();
    Manager().Undo();
    // Fetched again, as the glyph that undo brings back holds copies and the old pointer no longer
    // belongs to it.
    const CProp* restored = EditedGlyph().GetProp(CPropParvelGlyphStyleSheet::kGameBoardProps, 0);
    EXPECT_EQ(PositionOf(*restored), (IntPoint{20, 20}));
}

// Several props are pasted where they were copied and the mouse point is ignored. A single prop
// goes to the mouse instead, held within the glyph: 5000 becomes the last column and -40 becomes
// 0.
TEST_F(GlyphPropEditingTest, PastingOnePropPutsItAtTheMouseClampedIntoTheGlyph) {
    AddSquare({20, 20});
    AddSquare({100, 20});
    Manager().SelectAll();
    Manager().CopySelection();
    ASSERT_EQ(Manager().GetClipboardCount(), 2u);
    Manager().PasteClipboard(Screen({300, 300}));
    // Two props keep their copied places.
    auto* list = EditedGlyph().GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps);
    ASSERT_EQ(list->Count(), 4u);
    EXPECT_EQ(PositionOf(*(*list)[2]), (IntPoint{20, 20}));
    EXPECT_EQ(PositionOf(*(*list)[3]), (IntPoint{100, 20}));
    // The pasted props become the selection in place of the ones copied.
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 2u);
    CParvelGameManager::ClearGroupSelection();
    CParvelGameManager::AddToGroupSelection((*list)[0].get());
    Manager().CopySelection();
    Manager().PasteClipboard(Screen({5000, -40}));
    const IntPoint size = m_Board.GetBoardSize();
    EXPECT_EQ(PositionOf(*(*list)[4]), (IntPoint{size.x - 1, 0}));
}

// Selects c before b, yet the result is b, c, a: the moved props keep their order in the list, not
// the order of selection. The bottom is the front of the list.
TEST_F(GlyphPropEditingTest, TheEndKeyAndTheMenuCommandGiveTheSameOrder) {
    CPropShape* a = AddSquare({0, 0});
    CPropShape* b = AddSquare({40, 0});
    CPropShape* c = AddSquare({80, 0});
    const auto order = [this] {
        std::vector<const CProp*> props;
        for (const auto& prop :
             *EditedGlyph().GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps))
            props.push_back(prop.get());
        return props;
    };
    CParvelGameManager::AddToGroupSelection(c);
    CParvelGameManager::AddToGroupSelection(b);
    Manager().HandleMessage(CCharacterTypedMessage(kEngineKeyEnd));
    const std::vector<const CProp*> byKey = order();
    EXPECT_EQ(byKey, (std::vector<const CProp*>{b, c, a}));
    // The undone glyph is a copy: its props are picked again.
    Manager().Undo();
    auto* list = EditedGlyph().GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps);
    CParvelGameManager::AddToGroupSelection(EditedGlyph().GetProp(1, 2));
    CParvelGameManager::AddToGroupSelection(EditedGlyph().GetProp(1, 1));
    Manager().MoveSelectedToBottom();
    // The props are copies after the undo, so the squares are told apart by their left edges
    // instead of by pointer.
    std::vector<std::uint32_t> byMenu;
    for (const auto& prop : *list)
        byMenu.push_back(static_cast<std::uint32_t>(PositionOf(*prop).x));
    EXPECT_EQ(byMenu, (std::vector<std::uint32_t>{40, 80, 0}));
}

// The first click makes a shape at that point and the next two add corners. The last one, at (52,
// 51), lies close enough to the start at (50, 50) to close the outline.
TEST_F(GlyphPropEditingTest, TheOutlineToolDrawsANewShapeClickByClick) {
    Use(kShapeTool, kGameBoardLayer);
    const IntPoint first = Screen({50, 50});
    Press(first);
    Release(first);
    CGlyphShapeEditorHost* host = Manager().GetShapeEditorHost();
    ASSERT_NE(host, nullptr);
    // The cast gives null when the host's target is not a shape, which the next check catches.
    auto* created = dynamic_cast<CPropShape*>(host->GetTarget());
    ASSERT_NE(created, nullptr);
    for (IntPoint p : {IntPoint{90, 50}, IntPoint{90, 90}, IntPoint{52, 51}}) {
        Press(Screen(p));
        Release(Screen(p));
    }
    EXPECT_TRUE(created->GetShapePath().IsClosed());
    EXPECT_EQ(created->GetShapePath().GetPointCount(), 4u);
    EXPECT_EQ(PositionOf(*created), (IntPoint{50, 50}));
    m_Board.Draw();
    Manager().Draw();
    EXPECT_FALSE(fixtures::WritePicture(m_Screen.Screen(), "glyph_outline_tool").empty());
    // Undo takes the shape away again.
    while (Manager().CanUndo())
        Manager().Undo();
    EXPECT_EQ(EditedGlyph().GetPropCount(CPropParvelGlyphStyleSheet::kGameBoardProps), 0u);
}

TEST_F(GlyphPropEditingTest, ClearingTheSelectionLeavesTheOutlineHostWithoutATarget) {
    // Entering the mode made the host before any shape was chosen.
    ASSERT_NE(Manager().GetShapeEditorHost(), nullptr);
    CPropShape* square = AddSquare({20, 20});
    // The plus turns each lambda into a plain function pointer. Two lambdas have different types,
    // and the list needs a single one.
    const auto clearers = {
        +[] { CParvelGameManager::Get().ClearSelection(); },
        +[] {
            CStatementClearGameManagerSelection clear;
            CStatement::ExecuteImmediately(&clear, nullptr, 0);
        },
    };
    for (void (*clear)() : clearers) {
        Manager().SelectShapeForEditing(square);
        ASSERT_EQ(Manager().GetShapeEditorHost()->GetTarget(), square);
        clear();
        EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
        // The host must let go together with the selection, or it would go on editing a shape that
        // is no longer chosen.
        EXPECT_EQ(Manager().GetShapeEditorHost()->GetTarget(), nullptr);
    }
    // Selecting everything keeps the shape being outlined.
    Manager().SelectShapeForEditing(square);
    Manager().SelectAll();
    EXPECT_EQ(Manager().GetShapeEditorHost()->GetTarget(), square);
}

TEST_F(GlyphPropEditingTest, TheTimeSinceAPressGrowsWithEveryUpdate) {
    AddSquare({20, 20});
    Press(Screen({30, 30}));
    Release(Screen({30, 30}));
    // A press sets the time back to 0. The steps 0.25 and 0.5 are exact in binary, so the sum can
    // be compared without a tolerance.
    EXPECT_EQ(Manager().GetTimeSincePress(), 0.0f);
    Manager().Update(0.25f);
    Manager().Update(0.5f);
    EXPECT_EQ(Manager().GetTimeSincePress(), 0.75f);
}

// With Ctrl held the wheel scales, and ten large turns stop at a scale of 1. Without Ctrl it turns
// the prop, with the sign reversed: 3 gives an angle of -3.
TEST_F(GlyphPropEditingTest, TheWheelTurnsAndScalesTheSelectionAndDecalsStayWithinTheirScale) {
    auto decal = std::make_unique<CPropDecal>();
    decal->ResetToDefaults();
    decal->AddScale(-0.5f);
    CPropDecal* added = decal.get();
    EditedGlyph().AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(decal));
    CParvelGameManager::AddToGroupSelection(added);
    WindowManager::Get().KeyDown(platform::scan::kLeftCtrl);
    for (int i = 0; i < 10; ++i)
        Manager().GlyphEditWheel(64, {0, 0});
    WindowManager::Get().KeyUp(platform::scan::kLeftCtrl);
    EXPECT_FLOAT_EQ(added->GetScale(), 1.0f);
    Manager().GlyphEditWheel(3, {0, 0});
    EXPECT_FLOAT_EQ(added->GetInitialAngle(), -3.0f);
    // A run of wheel turns is one undo step per kind.
    EXPECT_EQ(Manager().GetUndoHistory().GetCount(), 2u);
}

}  // namespace

namespace {

TEST_F(GlyphEditingTest, TheTransitionPreviewRunsUntilAClickEndsIt) {
    // The last glyph has no next one to change to.
    m_Level.SetRecentlyEditedGlyph(1);
    // Glyph 1 is the last one, so this kind of preview does not start.
    m_Board.StartEditorTransitionPreview(true);
    EXPECT_FALSE(m_Board.IsPreviewRunning());
    m_Level.SetRecentlyEditedGlyph(0);
    Manager().Update(0);
    m_Board.StartEditorTransitionPreview(false);
    ASSERT_TRUE(m_Board.IsPreviewRunning());
    // Twenty frames are a third of a second, too short for the preview to end by itself.
    for (int i = 0; i < 20; ++i) {
        m_Board.Update(1.0f / 60);
        m_Board.Draw();
    }
    EXPECT_FALSE(m_Board.IsPreviewFinished());
    EXPECT_FALSE(fixtures::WritePicture(m_Screen.Screen(), "glyph_reveal_preview").empty());
    // A press on the board is swallowed; the release ends the preview and goes no further.
    Use(kEraseTool, kGameBoardLayer);
    CMouseDownMessage press(CMouseMessage::kSystemMouseIndex, kLeft, On(kSquares[0]));
    m_Board.HandleInput(press);
    EXPECT_EQ(press.GetHandled(), 1u);
    // The eraser is active, so a press that got through would have removed a cell.
    EXPECT_EQ(GlyphCells().size(), 2u);
    CMouseUpMessage release(CMouseMessage::kSystemMouseIndex, kLeft, On(kSquares[0]));
    m_Board.HandleInput(release);
    EXPECT_EQ(release.GetHandled(), 1u);
    EXPECT_FALSE(m_Board.IsPreviewRunning());
    EXPECT_TRUE(m_Board.IsPreviewFinished());
    EXPECT_EQ(GlyphCells().size(), 2u);
    // A preview left alone finishes by itself.
    m_Board.StartEditorTransitionPreview(true);
    // At most 1200 frames, or twenty seconds of play, so a preview that does not end fails the
    // check below instead of looping on.
    for (int i = 0; i < 60 * 20 && !m_Board.IsPreviewFinished(); ++i) {
        m_Board.Update(1.0f / 60);
        m_Board.Draw();
    }
    EXPECT_TRUE(m_Board.IsPreviewFinished());
}

}  // namespace

namespace {

TEST_F(GlyphPropEditingTest, TheSelectionMenuOffersWhatTheSelectionAllows) {
    CPropShape* square = AddSquare({20, 20});
    CJContextMenu menu(nullptr);
    Manager().FillSelectionMenu(menu, Screen({25, 25}));
    std::vector<std::string> enabled;
    for (CJWindow* item = menu.GetFirstChild(); item != nullptr; item = item->GetNextSibling()) {
        // An item works out whether it is enabled when it is refreshed, so this comes before the
        // test of IsEnabled. Items without a title are left out.
        item->RefreshState();
        if (item->GetTitleText()[0] != '\0' && item->IsEnabled())
            enabled.emplace_back(item->GetTitleText());
    }
    EXPECT_EQ(enabled, (std::vector<std::string>{"Select All (Ctrl-A)", "Edit Properties"}));
    CParvelGameManager::AddToGroupSelection(square);
    // The items ask for the selection again, so the menu does not have to be filled a second time.
    menu.RefreshItems();
    std::uint32_t count = 0;
    for (CJWindow* item = menu.GetFirstChild(); item != nullptr; item = item->GetNextSibling())
        count += item->GetTitleText()[0] != '\0' && item->IsEnabled() ? 1 : 0;
    // All but the paste, with nothing copied yet.
    EXPECT_EQ(count, 9u);
}

// What the property window would be opened on.
class PropertyWindowHooks : public ::EditorHooks {
public:
    // Records both objects and reports success without opening a window.
    bool EditProperties(CObject& object, CObject& owner) override {
        edited = &object;
        savedWith = &owner;
        return true;
    }
    CObject* edited = nullptr;
    CObject* savedWith = nullptr;
};

TEST_F(GlyphPropEditingTest, EditPropertiesOpensTheWindowOnThePropSavedWithItsLevelSet) {
    CPropShape* square = AddSquare({20, 20});
    PropertyWindowHooks hooks;
    SetEditorHooks(&hooks);
    Manager().EditPropertiesAt(Screen({25, 25}));
    // The hooks are local, so they are taken out before the checks, which could end the test early
    // if they were made fatal.
    SetEditorHooks(nullptr);
    EXPECT_EQ(hooks.edited, square);
    CPropParvelLevelSet* set = GetLevelSetManager().GetCurrentLevelSet();
    // The owner is what gets saved: the current level set if there is one, otherwise the prop
    // itself.
    EXPECT_EQ(hooks.savedWith, set != nullptr ? static_cast<CObject*>(set) : square);
}

// The squares cover 0 to 30, 40 to 70 and 80 to 110. A band from 35 to 120 misses the first and
// catches the other two, and the menu then works on that selection.
TEST_F(GlyphPropEditingTest, ARubberBandSelectsAndTheMenuReordersCutsAndPastesTheSelection) {
    AddSquare({0, 0});
    AddSquare({40, 0});
    AddSquare({80, 0});
    auto* list = EditedGlyph().GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps);
    // The props' order, told by where each stands.
    const auto order = [list] {
        std::vector<int> lefts;
        for (const auto& prop : *list)
            lefts.push_back(PositionOf(*prop).x);
        return lefts;
    };
    // From the gap between the first two squares across the other two.
    Press(Screen({35, 10}));
    Release(Screen({120, 40}));
    ASSERT_EQ(CParvelGameManager::GetGroupSelectionCount(), 2u);

    CJContextMenu menu(nullptr);
    // The menu keeps the point it was opened at, and the paste further down puts its single prop
    // there, at (10, 10).
    Manager().FillSelectionMenu(menu, Screen({10, 10}));
    const auto choose = [&menu](std::string_view title) {
        for (CJWindow* item = menu.GetFirstChild(); item != nullptr; item = item->GetNextSibling())
            if (title == item->GetTitleText()) {
                static_cast<CJMenuItem*>(item)->GetCommand()->Run();
                return;
            }
        // Reports a wrong title without stopping, so the checks after it still run.
        ADD_FAILURE() << "no item " << title;
    };
    // Down means towards the front of the list: 40 and 80 pass 0 together and keep their own
    // order. Up takes them back.
    choose("Move Selected Down (PgDn)");
    EXPECT_EQ(order(), (std::vector<int>{40, 80, 0}));
    choose("Move Selected Up (PgUp)");
    EXPECT_EQ(order(), (std::vector<int>{0, 40, 80}));
    CParvelGameManager::ClearGroupSelection();
    CParvelGameManager::AddToGroupSelection((*list)[0].get());
    // The top is the end of the list, so the square at 0 goes behind 40 and 80.
    choose("Move Selected Top (Home)");
    EXPECT_EQ(order(), (std::vector<int>{40, 80, 0}));

    choose("Cut Selected (Ctrl-X)");
    EXPECT_EQ(order(), (std::vector<int>{40, 80}));
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
    EXPECT_EQ(Manager().GetClipboardCount(), 1u);
    choose("Paste (Ctrl-V)");
    ASSERT_EQ(list->Count(), 3u);
    EXPECT_EQ(PositionOf(*(*list)[2]), (IntPoint{10, 10}));
    choose("Select All (Ctrl-A)");
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 3u);
    choose("Deselect All (Ctrl-D)");
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
}

// With the cells hidden, the paint tool works on props: the right button takes the colour of the
// prop under the mouse and the left gives it to another. The eraser removes a whole prop.
TEST_F(GlyphPropEditingTest, WithTheCellsHiddenPaintPicksAndGivesColoursAndTheEraserDeletes) {
    constexpr std::uint32_t kRight = 2;
    const CPropShape* model = AddSquare({0, 0});
    CPropShape* other = AddSquare({40, 0});
    other->SetFillColor(ColorValue(0, 0, 255, 255));
    const auto hideCells = [this](std::uint32_t tool) {
        Use(tool, kGameBoardLayer);
        // Comes after Use, which turns the cells on, and needs a reload of its own.
        m_Hooks.variables["show shapes"] = 0;
        Manager().ReloadEditorSettings();
    };
    hideCells(kPaintTool);
    Press(Screen({10, 10}), kRight);
    Release(Screen({10, 10}), kRight);
    Press(Screen({50, 10}));
    Release(Screen({50, 10}));
    EXPECT_EQ(other->GetFillColor().GetRed(), model->GetFillColor().GetRed());
    EXPECT_EQ(other->GetFillColor().GetBlue(), model->GetFillColor().GetBlue());

    hideCells(kEraseTool);
    Press(Screen({50, 10}));
    Release(Screen({50, 10}));
    auto* list = EditedGlyph().GetPropList(CPropParvelGlyphStyleSheet::kGameBoardProps);
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ((*list)[0].get(), model);
}

TEST_F(GlyphPropEditingTest, ThePlacedDecalFollowsTheMouseAndIsAddedOnRelease) {
    constexpr std::uint32_t kDecalTool = 6;
    Use(kDecalTool, kGameBoardLayer);
    // Update reads the mouse from the input state and not from a message, so the position is set
    // there before the decal is made.
    CInputState::Get().SetMousePosition(Screen({70, 60}).x, Screen({70, 60}).y);
    Manager().Update(0);
    ASSERT_NE(Manager().GetPendingDecal(), nullptr);
    Press(Screen({70, 60}));
    // The release hands the carried decal to the glyph, which leaves the mouse empty until the
    // next Update makes another.
    Release(Screen({70, 60}));
    EXPECT_EQ(Manager().GetPendingDecal(), nullptr);
    ASSERT_EQ(EditedGlyph().GetPropCount(CPropParvelGlyphStyleSheet::kGameBoardProps), 1u);
    EXPECT_EQ(PositionOf(*EditedGlyph().GetProp(CPropParvelGlyphStyleSheet::kGameBoardProps, 0)),
              (IntPoint{70, 60}));
    // Another tool drops a decal that is still being placed.
    Manager().Update(0);
    ASSERT_NE(Manager().GetPendingDecal(), nullptr);
    // The name marks this decal. If the next one has no name, it is a new object and not this one
    // changed.
    Manager().GetPendingDecal()->SetName(DString("decal 0"));
    // So does choosing another decal: the mouse then carries a new one, of the decal chosen.
    m_Hooks.variables["decal"] = 1;
    Manager().Update(0);
    ASSERT_NE(Manager().GetPendingDecal(), nullptr);
    EXPECT_TRUE(Manager().GetPendingDecal()->GetName().IsEmpty());
    EXPECT_EQ(Manager().GetDecal(), 1u);
    // Leaving the decal tool drops the carried decal at the next Update without adding it to the
    // glyph.
    Use(kSelectTool, kGameBoardLayer);
    Manager().Update(0);
    EXPECT_EQ(Manager().GetPendingDecal(), nullptr);
}

}  // namespace
