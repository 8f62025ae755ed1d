#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "foundation/messages/message_listener.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/primitive_grid.h"
#include "game/rules/game_manager.h"
#include "game/rules/game_manager_hooks.h"
#include "platform/keyboard.h"
#include "player/level_in_progress.h"
#include "props/decorations/decal.h"
#include "props/playfield_stack.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

using G = GridType;
constexpr std::uint32_t kLeft = 1;
constexpr std::uint32_t kPaintTool = 1;
constexpr std::uint32_t kEraseTool = 2;
constexpr std::uint32_t kSelectTool = 3;
constexpr std::uint32_t kGameBoardLayer = 1;
constexpr std::uint32_t kNoPropLayer = 2;
constexpr std::uint32_t kCtrlZ = 26;
constexpr std::uint32_t kCtrlY = 25;

GridPosition Cell(std::uint32_t u, std::uint32_t v, std::uint32_t w) {
    return {static_cast<std::uint32_t>(G::kMiniamonds), u, v, w};
}

const GridPosition kSquares[] = {Cell(3, 3, 2), Cell(4, 3, 2), Cell(5, 3, 2)};

// A plain board picture gives the board its size.
ListIndex BoardSequence() {
    constexpr const char* kName = "glyph editing board";
    CSequenceLibrary& library = GetSequenceLibrary();
    int index = library.Find(kName);
    if (index < 0) {
        auto sequence = std::make_unique<CSequence>();
        auto frame = std::make_unique<CFrame>();
        fixtures::MakeSolidFrame(*frame, 500, 477, 0xFF203040);
        sequence->AppendFrame(std::move(frame));
        index = library.AddLoadedItem(std::move(sequence), kName);
    }
    return static_cast<ListIndex>(index);
}

// The editor's variables of the current player live in a map; the levels play on squares.
class EditorHooks : public GameManagerHooks {
public:
    bool HasCurrentPlayer() override { return true; }
    std::int32_t GetPlayerVariable(const char* name) override { return variables[name]; }
    void SetPlayerVariable(const char* name, std::int32_t value) override {
        variables[name] = value;
    }
    std::int32_t GetPlaySetGridType(std::int32_t) override {
        return static_cast<std::int32_t>(G::kMiniamonds);
    }

    std::map<std::string, std::int32_t> variables;
};

// Counts the error sounds.
class SoundCounter : public CMessageListener {
public:
    bool OnMessage(CMessage& message) override {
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
        m_PreviousServices = InstallLevelBoardServices();
        m_Level.ResetToDefaults();
        SetCurrentLevelStyleSheet(&m_Level);
        AddGlyph({kSquares[0], kSquares[1]});
        AddGlyph({kSquares[2]});
        m_Board.ResetToDefaults();
        m_Board.SetPlayMode(false);
        m_Board.SetBoardSequence(BoardSequence());
        m_Board.SetPositionInt({static_cast<std::int32_t>(fixtures::kGridOrigin.x),
                                static_cast<std::int32_t>(fixtures::kGridOrigin.y)});
        m_Board.StoreCurrentPosition();
        Manager().SetMode(GameManagerMode::kLevelEditGlyphs);
        Manager().SetLevel(&m_Board);
        m_Board.BuildBoardState();
        Use(kPaintTool, kGameBoardLayer);
    }
    void TearDown() override {
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        CParvelGameManager::ClearGroupSelection();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        SetGameManagerHooks(nullptr);
        (void)SetBoardServices(std::move(m_PreviousServices));
        WindowManager::Get().ResetKeys(true);
    }

    static CParvelGameManager& Manager() { return CParvelGameManager::Get(); }

    void AddGlyph(std::initializer_list<GridPosition> cells) {
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        for (const GridPosition& cell : cells)
            glyph->AddPrimitive(CreateGridPrimitive(
                cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
                static_cast<std::int32_t>(cell.w), PrimitiveKind::kNothing));
        m_Level.AddGlyph(std::move(glyph));
    }
    // The tool and layer as the palette stores them, read back as every step does.
    void Use(std::uint32_t tool, std::uint32_t layer, std::int32_t depth = 1) {
        m_Hooks.variables["edit tool"] = static_cast<std::int32_t>(tool);
        m_Hooks.variables["prop layer"] = static_cast<std::int32_t>(layer);
        m_Hooks.variables["show shapes"] = 1;
        m_Hooks.variables["primitive depth"] = depth;
        Manager().ReloadEditorSettings();
    }
    // A screen point inside the cell on the board.
    IntPoint On(const GridPosition& cell) const {
        auto primitive = CreateGridPrimitive(
            cell.gridType, static_cast<std::int32_t>(cell.u), static_cast<std::int32_t>(cell.v),
            static_cast<std::int32_t>(cell.w), PrimitiveKind::kBoardEdit);
        FloatPoint mean;
        EXPECT_TRUE(primitive->GetOutline().GetMeanPoint(mean));
        const FPoint& at = *primitive->GetPosition();
        return {static_cast<std::int32_t>(fixtures::kGridOrigin.x + at.x + mean.x),
                static_cast<std::int32_t>(fixtures::kGridOrigin.y + at.y + mean.y)};
    }
    void Press(IntPoint at, std::uint32_t buttons = kLeft) {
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
        WindowManager::Get().KeyDown(platform::scan::kLeftCtrl);
        Manager().HandleMessage(CCharacterTypedMessage(code));
        WindowManager::Get().KeyUp(platform::scan::kLeftCtrl);
    }
    CPropParvelGlyphStyleSheet& EditedGlyph() {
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

TEST_F(GlyphEditingTest, PaintingAnEmptyCellAddsItWithThePaintedDepthToGlyphAndBoard) {
    Use(kPaintTool, kGameBoardLayer, 3);
    ClickOn(kSquares[2]);
    const std::vector<GridPosition> expected{kSquares[0], kSquares[1], kSquares[2]};
    EXPECT_EQ(GlyphCells(), expected);
    EXPECT_EQ(BoardCells(), expected);
    EXPECT_EQ(EditedGlyph().GetPrimitive(2)->GetPlayableDepth(), 3);
    // Painting over a primitive gives it the depth instead of adding one.
    Use(kPaintTool, kGameBoardLayer, 5);
    ClickOn(kSquares[0]);
    EXPECT_EQ(GlyphCells(), expected);
    EXPECT_EQ(EditedGlyph().GetPrimitive(0)->GetPlayableDepth(), 5);
    EXPECT_EQ(GetOpenRecord(0)->Primitives()[0]->GetPlayableDepth(), 5);
    m_Board.Draw();
    EXPECT_FALSE(fixtures::WritePicture(m_Screen.Screen(), "glyph_painted").empty());
}

TEST_F(GlyphEditingTest, ErasingUndoingAndRedoingKeepGlyphAndBoardInStep) {
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[0]);
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[1]});
    EXPECT_EQ(BoardCells(), std::vector<GridPosition>{kSquares[1]});
    Type(kCtrlZ);
    EXPECT_EQ(GlyphCells(), (std::vector<GridPosition>{kSquares[0], kSquares[1]}));
    // The board shows the glyph that came back, so erasing by its indexes hits the right cell.
    EXPECT_EQ(BoardCells(), GlyphCells());
    ClickOn(kSquares[1]);
    EXPECT_EQ(GlyphCells(), std::vector<GridPosition>{kSquares[0]});
    EXPECT_EQ(BoardCells(), GlyphCells());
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
    CParvelGameManager::AddToGroupSelection(decal.get());
    m_Level.SetRecentlyEditedGlyph(1);
    Manager().Update(0);
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
    EXPECT_FALSE(Manager().CanUndo());
    // Back on the first glyph the history is gone too, so no other glyph's state comes back.
    m_Level.SetRecentlyEditedGlyph(0);
    Use(kEraseTool, kGameBoardLayer);
    ClickOn(kSquares[1]);
    ASSERT_TRUE(Manager().CanUndo());
    m_Hooks.variables["level set"] = 3;
    Manager().ReloadEditorSettings();
    EXPECT_FALSE(Manager().CanUndo());
}

TEST_F(GlyphEditingTest, TheLayerWithoutPropsKeepsItsValueAndSelectsNothing) {
    auto decal = std::make_unique<CPropDecal>();
    decal->ResetToDefaults();
    ASSERT_GE(EditedGlyph().AddProp(CPropParvelGlyphStyleSheet::kGameBoardProps, std::move(decal)),
              0);
    m_Hooks.variables["show decals"] = 1;
    Use(kSelectTool, kGameBoardLayer);
    Manager().SelectAll();
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 1u);
    Use(kSelectTool, kNoPropLayer);
    EXPECT_EQ(m_Hooks.variables["prop layer"], 2);
    EXPECT_EQ(Manager().GetCurrentPropList(), nullptr);
    Manager().SelectAll();
    EXPECT_EQ(CParvelGameManager::GetGroupSelectionCount(), 0u);
    EXPECT_EQ(Manager().PropUnderPoint({0, 0}), nullptr);
}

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

TEST_F(GlyphEditingTest, PaintingKeepsTheStyleSheetColourWhenItIsAlreadyThat) {
    CParvelPrimitive* stored = EditedGlyph().GetPrimitive(0);
    stored->SetColor(ColorValue(10, 20, 30, 255));
    const FPoint at{static_cast<float>(On(kSquares[0]).x), static_cast<float>(On(kSquares[0]).y)};
    ASSERT_TRUE(m_Board.PaintPrimitiveAt(0x0A141E, at));
    EXPECT_EQ(stored->GetColor().GetAlpha(), 255);
    EXPECT_EQ(GetOpenRecord(0)->Primitives()[0]->GetColor().GetAlpha(), 160);
    ASSERT_TRUE(m_Board.PaintPrimitiveAt(0xFF0000, at));
    EXPECT_EQ(stored->GetColor().GetRed(), 255);
    EXPECT_EQ(stored->GetColor().GetAlpha(), 160);
    EXPECT_FALSE(m_Board.PaintPrimitiveAt(0xFF0000, {0, 0}));
}

}  // namespace
