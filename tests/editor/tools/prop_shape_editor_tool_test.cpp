/*
 * Checks the tool that edits the path of the selected shape prop in place. The fixture gives its
 * prop a closed path of 60 by 40 and adds the tool to the screen. ActivateOnSelection ties the
 * tool to the selected prop, drags then change that prop's own path, and Detach ends the tie. When
 * the tool no longer fits the selection it is closed, which the tests read from the selection's
 * closed list.
 */
#include "editor/tools/prop_shape_editor_tool.h"

#include <gtest/gtest.h>

#include "frames/frame.h"
#include "props/interface/shape_prop.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/editor/prop_tool_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr int kLeft = 0;

class PropShapeEditorToolTest : public fixtures::PropToolTest<CPropShape> {
protected:
    void SetUp() override {
        PropToolTest::SetUp();
        Shape2DPath square(Shape2DFillRule::NonZero);
        square.MoveToPoint({0, 0});
        square.LineToPoint({60, 0});
        square.LineToPoint({60, 40});
        square.LineToPoint({0, 40});
        square.ClosePolygon();
        m_Prop.SetShapePath(square);
        m_Tool = new CPropShapeEditorTool(m_Screen.get(), m_Selection);
        m_Screen->AddChild(m_Tool);
    }
    // A complete drag of press, one move and release, so the prop's path can be checked right
    // after it.
    void Drag(IntPoint from, IntPoint to) {
        ASSERT_TRUE(m_Tool->OnMouseDown(kLeft, from));
        CSequence* cursor = nullptr;
        m_Tool->OnMouseMove(to, {to.x - from.x, to.y - from.y}, cursor);
        m_Tool->OnMouseUp(kLeft, to);
    }

    CPropShapeEditorTool* m_Tool = nullptr;
};

TEST_F(PropShapeEditorToolTest, EditsTheSelectedShapePropsPathAroundItsPosition) {
    m_Tool->ActivateOnSelection();
    ASSERT_EQ(m_Tool->GetProp(), &m_Prop);
    EXPECT_TRUE(m_Selection.closed.empty());
    // The corner at (60, 40) of the path lies at (180, 120) on the screen.
    Drag({180, 120}, {190, 130});
    EXPECT_EQ(m_Prop.GetShapePath().GetPoint(2), (FloatPoint{70, 50}));
    // A press beside an edge puts a new point into the prop's path there.
    Drag({150, 81}, {150, 70});
    // Four corners and the closing repeat make five points, and the new one makes six.
    ASSERT_EQ(m_Prop.GetShapePath().GetPointCount(), 6u);
    // The press is at (30, 1) in the path, but the new point starts on the edge at (30, 0). The
    // drag moves it by -11, giving y -11 and not -10.
    EXPECT_EQ(m_Prop.GetShapePath().GetPoint(1), (FloatPoint{30, -11}));
    StartShapeDrawing();
    CFrame picture;
    picture.Create(320, 220, 32);
    picture.Fill(ColorValue(30, 30, 60, 255));
    m_Prop.Render(picture);
    m_Tool->DrawInto(picture);
    EXPECT_FALSE(fixtures::WritePicture(picture, "prop_shape_editor_tool").empty());
    // Detached, the tool edits nothing more.
    m_Tool->Detach();
    EXPECT_EQ(m_Tool->GetProp(), nullptr);
    (void)m_Tool->OnMouseDown(kLeft, {180, 120});
    // The press went to a tool without a prop, so the path keeps its six points.
    EXPECT_EQ(m_Prop.GetShapePath().GetPointCount(), 6u);
}

TEST_F(PropShapeEditorToolTest, FollowsTheEditorsSelectionAndRefusesOtherProps) {
    m_Tool->ActivateOnSelection();
    // The selected prop is still the one being edited, so nothing is closed.
    m_Tool->SyncWithEditorSelection();
    EXPECT_TRUE(m_Selection.closed.empty());
    EXPECT_TRUE(m_Tool->IsInputEnabled());
    EXPECT_TRUE(m_Tool->IsLevelEditorTool());
    CPropShape other;
    other.ResetToDefaults();
    m_Selection.selected = &other;
    // The new selection is of the same type, so the tool has to compare the prop itself and not
    // its kind.
    m_Tool->SyncWithEditorSelection();
    EXPECT_EQ(m_Selection.closed.size(), 1u) << "another shape prop is another edit";
    // A prop without a path closes the tool at once.
    CProp plain;
    plain.ResetToDefaults();
    m_Selection.selected = &plain;
    m_Tool->ActivateOnSelection();
    EXPECT_EQ(m_Tool->GetProp(), nullptr);
    EXPECT_FALSE(m_Tool->IsInputEnabled());
    // One closing came from the sync above and the second from this failed activation.
    EXPECT_EQ(m_Selection.closed.size(), 2u);
}

}  // namespace
