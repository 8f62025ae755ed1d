/*
 * These tests drive a glyph shape editor host with screen-space mouse presses and key codes, then
 * check the outline prop, the undo state and the menus that result. The fixture puts one glyph
 * with one outline into a level style sheet, installs that sheet as the current one and points the
 * host at the outline. Setup and teardown both touch process-wide state, so teardown has to undo
 * it before the next test starts. Expected coordinates all follow from the board and prop
 * positions chosen in the fixture.
 */
#include "game/rules/glyph_shape_editor_host.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/gui/menu.h"
#include "app/input_state.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/rules/game_manager.h"
#include "player/level_in_progress.h"
#include "props/interface/shape_prop.h"
#include "props/playfield_stack.h"
#include "support/app/gui/control_fixture.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr std::uint32_t kContextMenuKey = 18;

// A glyph whose outline prop stands at (100, 50) on a board at (200, 100).
class GlyphShapeEditorHostTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        fixtures::WriteBoardContent();
        fixtures::RegisterPropsForTests();
        fixtures::PushPlayScreen(
            "Set Piece=CPropParvelLevel\n{\nName=Board\nInitial Position=200,100\n}\n");
        m_Level.ResetToDefaults();
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        auto shape = std::make_unique<CPropShape>();
        shape->ResetToDefaults();
        shape->SetPositionInt({100, 50});
        shape->StoreCurrentPosition();
        // Three placed points plus the closing step give the four points that later tests count.
        Shape2DPath square;
        square.MoveToPoint({0, 0});
        square.LineToPoint({40, 0});
        square.LineToPoint({40, 40});
        square.ClosePolygon();
        shape->SetShapePath(square);
        // The raw pointer is taken before the move below hands ownership to the glyph; afterwards
        // the local unique_ptr is empty.
        m_Shape = shape.get();
        glyph->AddProp(CPropParvelGlyphStyleSheet::kRevealedProps, std::move(shape));
        m_Level.AddGlyph(std::move(glyph));
        SetCurrentLevelStyleSheet(&m_Level);
        m_Host.SetMenuWindow(m_Screen.get());
        m_Host.SetTarget(m_Shape);
    }
    // Menus are closed while their parent screen still exists, and the global style sheet pointer
    // is cleared because it refers to a fixture member that dies with the test. The base teardown
    // runs last.
    void TearDown() override {
        m_Screen->CloseChildren();
        GetPlayfieldStack().Clear();
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        ScreenControlTest::TearDown();
    }
    // Searches only the direct children of the screen and returns the first context menu, or null
    // when there is none.
    CJContextMenu* OpenMenu() const {
        for (CJWindow* child = m_Screen->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling())
            if (auto* menu = dynamic_cast<CJContextMenu*>(child))
                return menu;
        return nullptr;
    }
    bool MenuIsOpen() const { return OpenMenu() != nullptr; }

    // Owns the glyph and, through it, the outline. Being declared before the host, it is destroyed
    // after it, so the host's target outlives the host.
    CPropParvelLevelStyleSheet m_Level;
    CPropShape* m_Shape = nullptr;
    CGlyphShapeEditorHost m_Host;
};

TEST_F(GlyphShapeEditorHostTest, AScreenPointLosesTheBoardAndTheGlyphPositions) {
    // The conversions below rely on this board origin, so a wrong value stops the test here.
    ASSERT_EQ(GetLevelPropPosition(), (IntPoint{200, 100}));
    FloatPoint at;
    // 310 - 200 - 100 = 10 across and 160 - 100 - 50 = 10 down.
    m_Host.ScreenToShape(at, {310, 160});
    EXPECT_EQ(at, (FloatPoint{10, 10}));
    // A press there reaches the core on the path's first point.
    EXPECT_TRUE(m_Host.OnMouseDown(kLeft, {301, 151}));
    // The press at (301, 151) maps to (1, 1), one unit each way from point 0 at (0, 0), which is
    // near enough to select it.
    EXPECT_EQ(m_Host.GetCore().GetSelection(), std::vector<std::uint32_t>{0});
}

TEST_F(GlyphShapeEditorHostTest, DeletingTheOutlineTakesAnUndoSnapshotFirst) {
    // With false the call only reports that a deletion is possible: it returns true, yet the path
    // keeps its points and no undo step appears.
    EXPECT_TRUE(m_Host.Delete(false));
    EXPECT_EQ(m_Shape->GetShapePath().GetPointCount(), 4u);
    EXPECT_FALSE(CParvelGameManager::Get().CanUndo());
    EXPECT_TRUE(m_Host.Delete(true));
    EXPECT_EQ(m_Shape->GetShapePath().GetPointCount(), 0u);
    EXPECT_TRUE(CParvelGameManager::Get().CanUndo());
}

TEST_F(GlyphShapeEditorHostTest, ARightClickTheCoreLeavesOpensItsMenu) {
    constexpr int kNear = 8;  // pixels: the menu's gap from the pointer
    CInputState::Get().SetMousePosition(120, 90);
    // The result is false even though a menu opens, so the return value alone does not tell
    // whether the press had an effect.
    EXPECT_FALSE(m_Host.OnMouseDown(kRight, {120, 90}));
    const CJContextMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // At the click, not in a corner of the screen.
    EXPECT_NEAR(menu->GetScreenRect().left, 120, kNear);
    EXPECT_NEAR(menu->GetScreenRect().top, 90, kNear);
    // Without this, the menu from the click would still be found and the key check below would
    // pass on its own.
    m_Screen->CloseChildren();
    // The context-menu key opens it at the mouse, wherever that is.
    CInputState::Get().SetMousePosition(5, 5);
    EXPECT_TRUE(m_Host.OnKeyDown(kContextMenuKey));
    EXPECT_TRUE(MenuIsOpen());
    m_Screen->CloseChildren();
    // A right press that ends a new outline is the core's.
    m_Host.GetCore().Clear(true);
    // With the old outline cleared, these presses start a new one at shape points (0, 0) and (40,
    // 0), leaving the core a path in progress for the right press to end.
    m_Host.OnMouseDown(kLeft, {300, 150});
    m_Host.OnMouseDown(kLeft, {340, 150});
    EXPECT_TRUE(m_Host.OnMouseDown(kRight, {340, 150}));
    EXPECT_FALSE(MenuIsOpen());
}

TEST_F(GlyphShapeEditorHostTest, WithoutATargetChangesReachNoProp) {
    m_Host.SetTarget(nullptr);
    EXPECT_EQ(m_Host.GetShape(), nullptr);
    m_Host.OnMouseDown(kLeft, {300, 150});
    m_Host.OnMouseDown(kLeft, {340, 150});
    // The glyph still owns the prop, so it can be read after the host has let go of it.
    EXPECT_EQ(m_Shape->GetShapePath().GetPointCount(), 4u);
    FloatPoint at;
    m_Host.ScreenToShape(at, {310, 160});
    // With no target only the board position is subtracted: 310 - 200 = 110 and 160 - 100 = 60.
    EXPECT_EQ(at, (FloatPoint{110, 60}));
}

}  // namespace
