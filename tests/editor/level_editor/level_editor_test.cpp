#include "editor/level_editor/level_editor_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/menu.h"
#include "app/input_state.h"
#include "app/window_manager.h"
#include "editor/level_editor/editor_prop_operations.h"
#include "editor/level_editor/editor_tool_palette.h"
#include "editor/property_window/property_window.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/editor_hooks.h"
#include "objects/files/object_file_access.h"
#include "platform/headless/headless_backend.h"
#include "props/groups/prop_group.h"
#include "props/interface/shape_prop.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/prop_plugins.h"
#include "props/polygons/polygon_prop.h"
#include "props/prop.h"
#include "script/script.h"
#include "script/script_property.h"
#include "support/app/gui_fixture.h"
#include "support/editor/level_editor_fixture.h"
#include "support/game_folder.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"

namespace {

constexpr std::uint32_t kKeyRight = 12;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;
constexpr std::uint32_t kKeyF7 = 21;
constexpr std::uint32_t kLeftShiftScan = 0x2A;
constexpr std::uint32_t kLeftCtrlScan = 0x1D;
constexpr std::uint32_t kScaleScan = 0x1F;

using SelectMode = CSelectedProps::SelectMode;
using fixtures::LevelEditorTest;
using fixtures::PositionOf;

}  // namespace

TEST_F(LevelEditorTest, ShiftRightThenEscapeMovesThePropTenPixelsInTheLayoutsFile) {
    OpenEditor(true);
    ASSERT_EQ(GetPlayfieldStack().GetBaseLayout(),
              GetPlayfieldLayoutLibrary().GetByIndex(static_cast<std::uint32_t>(m_Index)));
    Click(PositionOf(Prop("A")));
    ASSERT_EQ(GetEditorSelectedProp(), &Prop("A"));
    HoldKey(kLeftShiftScan, true);
    TypeKey(kKeyRight);
    HoldKey(kLeftShiftScan, false);
    EXPECT_EQ(PositionOf(Prop("A")).x, 110);
    TypeKey(kKeyEscape);
    EXPECT_FALSE(IsLevelEditorOpen());
    auto saved = fixtures::ReadAsLayout(fixtures::ReadWholeFile(m_Hooks.path));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(PositionOf(*saved->FindPropByName("A")), (IntPoint{110, 100}));
    // Play goes on with a fresh copy of the saved layout, not the edited object.
    CPlayfieldLayout* playing = GetPlayfieldStack().GetBaseLayout();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(PositionOf(*playing->FindPropByName("A")).x, 110);
}

TEST_F(LevelEditorTest, EnterOpensThePropertyWindowOfTheSelectedProp) {
    OpenEditor(true);
    Click(PositionOf(Prop("B")));
    // The palette's menu bar holds the keyboard focus, yet Enter is the editor's.
    TypeKey(kKeyEnter);
    CJPropertyWindow* properties = GetPropertyWindow();
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetObject(), &Prop("B"));
}

TEST_F(LevelEditorTest, LiveEditsAreNeverSaved) {
    OpenEditor(false);
    Click(PositionOf(Prop("A")));
    HoldKey(kLeftShiftScan, true);
    TypeKey(kKeyRight);
    HoldKey(kLeftShiftScan, false);
    TypeKey(kKeyF7);
    EXPECT_FALSE(IsLevelEditorOpen());
    EXPECT_EQ(m_Hooks.saves, 0);
}

TEST_F(LevelEditorTest, AFailedSaveIsShownAndKeepsTheEditorOpenWithItsEdits) {
    OpenEditor(true);
    Click(PositionOf(Prop("A")));
    TypeKey(kKeyRight);
    m_Hooks.failing = true;
    TypeKey(kKeyEscape);
    EXPECT_TRUE(IsLevelEditorOpen());
    EXPECT_EQ(m_Hooks.saves, 1);
    EXPECT_EQ(PositionOf(Prop("A")).x, 101);
    bool boxShown = false;
    for (CJWindow* child = m_Screen->GetFirstChild(); child; child = child->GetNextSibling())
        boxShown |= std::string(child->GetTitleText()) == "Error";
    EXPECT_TRUE(boxShown);
    m_Hooks.failing = false;
    EXPECT_TRUE(CloseLevelEditor());
}

TEST_F(LevelEditorTest, ALayoutThatCannotBePlayedAgainFromItsFileStaysOnTheStackAsEdited) {
    // Answers how many error boxes were open, and closes them.
    const auto closeErrorBoxes = [this] {
        std::vector<CJWindow*> boxes;
        for (CJWindow* child = m_Screen->GetFirstChild(); child; child = child->GetNextSibling())
            if (std::string(child->GetTitleText()) == "Error")
                boxes.push_back(child);
        // Closing frees a box at once, so they are closed once the walk is over.
        for (CJWindow* box : boxes)
            (void)box->Close();
        Step();
        return static_cast<int>(boxes.size());
    };
    // The save lands elsewhere and the layout's own file is gone: it does not read back.
    m_Hooks.path = fixtures::GetGamePath("Elsewhere.PlayfieldLayout");
    std::filesystem::remove(fixtures::GetGamePath("Edited.PlayfieldLayout"));
    OpenEditor(true);
    CPlayfieldLayout* edited = GetEditedLayout();
    Click(PositionOf(Prop("A")));
    TypeKey(kKeyRight);
    TypeKey(kKeyEscape);
    ASSERT_FALSE(IsLevelEditorOpen());
    EXPECT_EQ(m_Hooks.saves, 1);
    ASSERT_EQ(GetPlayfieldStack().GetBaseLayout(), edited);
    EXPECT_EQ(PositionOf(*edited->FindPropByName("A")).x, 101);
    EXPECT_EQ(closeErrorBoxes(), 1) << "the designer is told";

    // A layout that is none of the library's own (a copy pushed over it) stays as well.
    OpenEditor(true);
    CPlayfieldStack& stack = GetPlayfieldStack();
    stack.PopAll();
    ASSERT_TRUE(stack.Push(static_cast<std::uint32_t>(m_Index)));
    CPlayfieldLayout* copy = stack.GetBaseLayout();
    ASSERT_NE(copy, edited);
    TypeKey(kKeyEscape);
    ASSERT_FALSE(IsLevelEditorOpen());
    EXPECT_EQ(m_Hooks.saves, 2);
    EXPECT_EQ(stack.GetBaseLayout(), copy);
    EXPECT_EQ(closeErrorBoxes(), 0);
}

TEST_F(LevelEditorTest, ClicksCtrlClicksAndRubberBandsChooseTheSelection) {
    OpenEditor(true);
    Click(PositionOf(Prop("A")));
    HoldKey(kLeftCtrlScan, true);
    Click(PositionOf(Prop("B")));
    HoldKey(kLeftCtrlScan, false);
    EXPECT_EQ(Selection().GetCount(), 2u);
    // A drag from empty space round B and C selects those two alone.
    MoveTo({150, 50});
    Press();
    Step();
    MoveTo({350, 150});
    Step();
    Release();
    Step();
    ASSERT_EQ(Selection().GetCount(), 2u);
    EXPECT_TRUE(Selection().Contains(&Prop("B")));
    EXPECT_TRUE(Selection().Contains(&Prop("C")));
    // A click on empty space without Ctrl clears it.
    Click({380, 300});
    EXPECT_EQ(Selection().GetCount(), 0u);
}

TEST_F(LevelEditorTest, ScalingOntoThePropsOwnPositionIsIgnored) {
    OpenEditor(true);
    Click(PositionOf(Prop("A")));
    const float before = Prop("A").GetScale();
    HoldKey(kScaleScan, true);
    MoveTo({105, 100});
    Press();
    Step();
    MoveTo({100, 100});
    Step();
    Release();
    Step();
    EXPECT_FLOAT_EQ(Prop("A").GetScale(), before);
}

TEST_F(LevelEditorTest, DrawingOrderJumpsOverSelectedNeighbours) {
    OpenEditor(true);
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    SelectEditorProp(&Prop("B"), SelectMode::kAdd);
    BringSelectedPropsForward();
    const auto order = [&] {
        std::string names;
        for (std::uint32_t i = 0; i < Layer("Game").GetPropCount(); ++i)
            names += Layer("Game").GetProp(i)->GetName().CStr();
        return names;
    };
    EXPECT_EQ(order(), "CBAD");
    SendSelectedPropsToBack();
    EXPECT_EQ(order(), "BACD");
    BringSelectedPropsToFront();
    EXPECT_EQ(order(), "CDAB");
}

TEST_F(LevelEditorTest, TheFirstGroupInALayoutWithoutAGroupLayerHoldsTheSelectedProps) {
    OpenEditor(true);
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    SelectEditorProp(&Prop("B"), SelectMode::kAdd);
    GroupSelectedProps();
    CPlayfieldLayer* groups = Layout().FindLayer("prop groups");
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->GetPropCount(), 1u);
    auto* group = dynamic_cast<CPropGroup*>(groups->GetProp(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 2u);
    EXPECT_EQ(GetPropGroup(Prop("A")), group);
    // Selecting one member takes in the whole group.
    SelectEditorProp(&Prop("B"), SelectMode::kReplace);
    EXPECT_EQ(Selection().GetCount(), 3u);
    UngroupSelectedProps();
    EXPECT_EQ(GetPropGroup(Prop("A")), nullptr);
}

TEST_F(LevelEditorTest, PastingACopiedGroupMakesANewGroupOfNewMembersAtTheMouse) {
    OpenEditor(true);
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    SelectEditorProp(&Prop("B"), SelectMode::kAdd);
    GroupSelectedProps();
    SelectEditorProp(&Prop("A"), SelectMode::kReplace);
    ASSERT_EQ(Selection().GetCount(), 3u);
    CLevelEditorWindow& editor = *GetLevelEditorWindow();
    ASSERT_TRUE(editor.Copy(true));
    MoveTo({350, 300});
    Step();
    ASSERT_TRUE(editor.Paste(true));
    EXPECT_EQ(Layer("Game").GetPropCount(), 6u);
    EXPECT_EQ(Layout().FindLayer("prop groups")->GetPropCount(), 2u);
    ASSERT_EQ(Selection().GetCount(), 3u);
    CProp* first = Selection().GetProp(0);
    EXPECT_NE(first, &Prop("A"));
    EXPECT_EQ(PositionOf(*first), (IntPoint{350, 300}));
    auto* pastedGroup = dynamic_cast<CPropGroup*>(Selection().GetProp(2));
    ASSERT_NE(pastedGroup, nullptr);
    EXPECT_EQ(pastedGroup->GetMemberCount(), 2u);
    EXPECT_EQ(GetPropGroup(*first), pastedGroup);
    EXPECT_EQ(GetPropGroup(Prop("A"))->GetMemberCount(), 2u);
}

TEST_F(LevelEditorTest, DeletedAndMovedPropsLeaveNoStaleEntries) {
    OpenEditor(true);
    SelectEditorProp(&Prop("C"), SelectMode::kAdd);
    SelectEditorProp(&Prop("D"), SelectMode::kAdd);
    // Moved to the current layer, the entries name the new layer, so reordering still works.
    Layout().SelectLayer(2, CPlayfieldLayout::SelectMode::kOnly);
    MoveSelectedPropsToCurrentLayer();
    EXPECT_EQ(Layer("Other").GetPropCount(), 2u);
    EXPECT_EQ(Layer("Game").GetPropCount(), 2u);
    EXPECT_EQ(std::string(Selection().GetEntry(0)->GetLayerName().CStr()), "Other");
    SendSelectedPropsToBack();
    EXPECT_EQ(std::string(Layer("Other").GetProp(0)->GetName().CStr()), "D");
    // A layer deleted behind the editor's back takes its props out of the selection.
    Layout().DeleteLayer(2);
    Step();
    EXPECT_EQ(Selection().GetCount(), 0u);
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    ASSERT_TRUE(GetLevelEditorWindow()->Delete(true));
    EXPECT_EQ(Layout().FindPropByName("A"), nullptr);
    EXPECT_EQ(Selection().GetCount(), 0u);
    EXPECT_FALSE(GetLevelEditorWindow()->Delete(false));
}

TEST_F(LevelEditorTest, TheActiveToolGetsKeysAndPressesFirst) {
    OpenEditor(true);
    std::vector<std::string> log;
    fixtures::LoggingWindow tool(GetLevelEditorWindow(), "tool", &log);
    tool.takesKeys = true;
    tool.takesPresses = true;
    SelectEditorProp(&Prop("A"), SelectMode::kAdd);
    GetLevelEditorWindow()->SetActiveToolWindow(&tool);
    TypeKey(kKeyRight);
    Click(PositionOf(Prop("B")));
    EXPECT_EQ(PositionOf(Prop("A")).x, 100);
    EXPECT_EQ(Selection().GetFirstProp(), &Prop("A"));
    EXPECT_FALSE(log.empty());
    GetLevelEditorWindow()->CloseToolWindow();
    TypeKey(kKeyRight);
    EXPECT_EQ(PositionOf(Prop("A")).x, 101);
}

TEST_F(LevelEditorTest, APastedScriptGivesEverySelectedPropItsOwnCopy) {
    OpenEditor(true);
    CScript script;
    ASSERT_TRUE(GetClipboard().Copy(script));
    for (const char* name : {"A", "B", "C"})
        SelectEditorProp(&Prop(name), SelectMode::kAdd);
    ASSERT_TRUE(GetLevelEditorWindow()->Paste(true));
    CScript* a = GetPropScript(&Prop("A"));
    CScript* b = GetPropScript(&Prop("B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(GetPropScript(&Prop("C")), nullptr);
    EXPECT_EQ(GetPropScript(&Prop("D")), nullptr);
}

namespace {

// A prop of the layer "Game" at the position, made and named in code.
template <typename PropClass>
PropClass& AddProp(CPlayfieldLayer& layer, const char* name, IntPoint at) {
    auto made = std::make_unique<PropClass>();
    made->ResetToDefaults();
    made->SetName(DString(name));
    made->SetPositionInt(at);
    made->StoreCurrentPosition();
    PropClass& prop = *made;
    layer.AddProp(std::move(made));
    return prop;
}

FloatPoint PointTwo(CProp& prop) {
    if (auto* shape = dynamic_cast<CPropShape*>(&prop))
        return shape->GetShapePath().GetPoint(2);
    return prop.GetPolygon()->GetPoint(2);
}

Shape2DPath Square(float side) {
    Shape2DPath path(Shape2DFillRule::NonZero);
    path.MoveToPoint({0, 0});
    path.LineToPoint({side, 0});
    path.LineToPoint({side, side});
    path.LineToPoint({0, side});
    path.ClosePolygon();
    return path;
}

// A 60 x 40 polygon prop at (280, 140) and a shape prop with a 40 x 40 square path at (200, 220),
// both right of the palette, which would take the presses itself.
struct OutlineProps {
    CPropPolygon& polygon;
    CPropShape& shape;
};

OutlineProps AddOutlineProps(CPlayfieldLayer& layer) {
    CPropPolygon& polygon = AddProp<CPropPolygon>(layer, "P", {280, 140});
    const FloatPoint corners[] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
    polygon.SetPolygon(Polygon2D(4, corners));
    CPropShape& shape = AddProp<CPropShape>(layer, "S", {200, 220});
    shape.SetShapePath(Square(40));
    return {polygon, shape};
}

}  // namespace

TEST_F(LevelEditorTest, EditPolygonTakesThePathToolForAShapePropUntilTheSelectionMoves) {
    OpenEditor(true);
    CPropShape& shape = AddProp<CPropShape>(Layer("Game"), "S", {200, 220});
    shape.SetShapePath(Square(40));
    SelectEditorProp(&shape, SelectMode::kReplace);
    Step();
    CEditorToolPalette& palette = *GetLevelEditorWindow()->GetToolPalette();
    ASSERT_TRUE(palette.GetPolygonSwitch()->IsInputEnabled());
    palette.GetPolygonSwitch()->Click();
    EXPECT_EQ(palette.GetPolygonSwitch()->IsChecked(), 1);
    ASSERT_EQ(GetLevelEditorWindow()->GetActiveToolWindow(),
              &GetLevelEditorWindow()->GetShapeTool());
    // The path's corner (40, 40) lies at (240, 260); dragged through the real mouse.
    MoveTo({240, 260});
    Press();
    Step();
    MoveTo({250, 265});
    Step();
    Release();
    Step();
    EXPECT_EQ(shape.GetShapePath().GetPoint(2), (FloatPoint{50, 45}));
    EXPECT_EQ(PositionOf(shape), (IntPoint{200, 220})) << "the prop itself stays";
    // Another prop selected: the tool lets go and the switch goes off.
    SelectEditorProp(&Prop("A"), SelectMode::kReplace);
    Step();
    Step();
    EXPECT_EQ(GetLevelEditorWindow()->GetActiveToolWindow(), nullptr);
    EXPECT_EQ(GetLevelEditorWindow()->GetShapeTool().GetProp(), nullptr);
    EXPECT_EQ(palette.GetPolygonSwitch()->IsChecked(), 0);
}

TEST_F(LevelEditorTest, EscapeInAnOutlineDragPutsThePointerBackAndKeepsTheEditorOpen) {
    OpenEditor(true);
    auto [polygon, shape] = AddOutlineProps(Layer("Game"));
    // The polygon tool still holds the press while the pointer goes back, so its point follows
    // it home; the path's drag ends first and leaves its point where the drag took it.
    struct Case {
        CProp* prop;
        IntPoint corner;  // point 2, on the screen
        FloatPoint endsAt;
    };
    const IPoint anchor = polygon.GetEffectAnchor();
    const Case cases[] = {{&polygon, {anchor.x + 60, anchor.y + 40}, {60, 40}},
                          {&shape, {240, 260}, {60, 50}}};
    for (const Case& c : cases) {
        SelectEditorProp(c.prop, SelectMode::kReplace);
        Step();
        GetLevelEditorWindow()->EditSelectedPolygon(true);
        ASSERT_NE(GetLevelEditorWindow()->GetActiveToolWindow(), nullptr);
        MoveTo(c.corner);
        Press();
        Step();
        MoveTo({c.corner.x + 20, c.corner.y + 10});
        Step();
        TypeKey(kKeyEscape);
        EXPECT_TRUE(IsLevelEditorOpen()) << "the tool takes Escape";
        EXPECT_EQ(CInputState::Get().GetMousePosition(), c.corner);
        // The drag is over: the mouse moves the point no further.
        const IntPoint away{c.corner.x + 40, c.corner.y + 30};
        MoveTo(away);
        Step();
        Release();
        Step();
        EXPECT_EQ(PointTwo(*c.prop), c.endsAt) << c.prop->GetName().CStr();
        GetLevelEditorWindow()->CloseToolWindow();
    }
}

TEST_F(LevelEditorTest, TheOutlineToolsOpenTheirMenusOnTheScreen) {
    OpenEditor(true);
    auto [polygon, shape] = AddOutlineProps(Layer("Game"));
    const auto openMenu = [this]() -> CJContextMenu* {
        return dynamic_cast<CJContextMenu*>(m_Screen->GetFirstChild());
    };
    for (CProp* prop : {static_cast<CProp*>(&polygon), static_cast<CProp*>(&shape)}) {
        SelectEditorProp(prop, SelectMode::kReplace);
        Step();
        GetLevelEditorWindow()->EditSelectedPolygon(true);
        ASSERT_NE(GetLevelEditorWindow()->GetActiveToolWindow(), nullptr);
        // A right press beside the path's lower edge, or anywhere for the polygon.
        MoveTo({220, 261});
        CInputState::Get().PressButtons(1u << MouseButton::Right);
        Step();
        CInputState::Get().ReleaseButtons(1u << MouseButton::Right);
        Step();
        CJContextMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr) << prop->GetName().CStr();
        EXPECT_GT(menu->GetHeight(), 0);
        // At the press, not in a corner of the screen.
        constexpr int kNear = 8;  // pixels
        EXPECT_NEAR(menu->GetScreenRect().left, 220, kNear) << prop->GetName().CStr();
        EXPECT_NEAR(menu->GetScreenRect().top, 261, kNear) << prop->GetName().CStr();
        TypeKey(kKeyEscape);
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_TRUE(IsLevelEditorOpen()) << "Escape closed the menu only";
        GetLevelEditorWindow()->CloseToolWindow();
    }
    // The path shows its edge as hovered only while the menu is open.
    SelectEditorProp(&shape, SelectMode::kReplace);
    Step();
    GetLevelEditorWindow()->EditSelectedPolygon(true);
    Shape2DEditCore& core = GetLevelEditorWindow()->GetShapeTool().GetCore();
    GetLevelEditorWindow()->GetShapeTool().ShowContextMenu({220, 261});
    EXPECT_GE(core.GetHoveredSegment(), 0);
    m_Screen->DrawTree();
    EXPECT_GE(core.GetHoveredSegment(), 0);
    TypeKey(kKeyEscape);
    m_Screen->DrawTree();
    EXPECT_EQ(core.GetHoveredSegment(), -1);
}
