#include "editor/tools/prop_polygon_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "frames/frame.h"
#include "props/decorations/decal.h"
#include "props/polygons/polygon_prop.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/editor/prop_tool_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr int kLeft = 0;

class PropPolygonEditorTest : public fixtures::PropToolTest<CPropPolygon> {
protected:
    void SetUp() override {
        PropToolTest::SetUp();
        const FloatPoint corners[] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
        m_Prop.SetPolygon(Polygon2D(4, corners));
        m_Editor = new CPropPolygonEditor(m_Screen.get(), m_Selection);
        m_Screen->AddChild(m_Editor);
    }

    CPropPolygonEditor* m_Editor = nullptr;
};

TEST_F(PropPolygonEditorTest, EditsTheSelectedPropsOutlineAroundItsAnchor) {
    m_Editor->ActivateOnSelection();
    ASSERT_EQ(m_Editor->GetTarget() != nullptr, true);
    // The corner at (60, 40) of the outline lies at (180, 120) in the window.
    ASSERT_TRUE(m_Editor->OnMouseDown(kLeft, {180, 120}));
    CSequence* cursor = nullptr;
    m_Editor->OnMouseMove({190, 130}, {10, 10}, cursor);
    m_Editor->OnMouseUp(kLeft, {190, 130});
    EXPECT_EQ(m_Prop.GetOutline().GetPoint(2), (FloatPoint{70, 50}));
    StartShapeDrawing();
    CFrame picture;
    picture.Create(320, 220, 32);
    picture.Fill(ColorValue(30, 30, 60, 255));
    // Drawn at the same anchor that the editor uses, so its handles should lie on the corners in
    // the picture.
    m_Prop.GetOutline().Draw(picture, FloatPoint{120, 80}, ColorValue(255, 255, 255, 128), false,
                             0);
    m_Editor->DrawInto(picture);
    EXPECT_FALSE(fixtures::WritePicture(picture, "prop_polygon_editor").empty());
    // The target is dropped, but the prop keeps the edited corner.
    m_Editor->DeactivateWritingBack();
    EXPECT_EQ(m_Editor->GetTarget(), nullptr);
    EXPECT_EQ(m_Prop.GetOutline().GetPoint(2), (FloatPoint{70, 50}));
}

TEST_F(PropPolygonEditorTest, FollowsTheEditorsSelection) {
    m_Editor->ActivateOnSelection();
    // The selection has not changed, so this sync closes nothing and leaves input on.
    m_Editor->SyncWithEditorSelection();
    EXPECT_TRUE(m_Selection.closed.empty());
    EXPECT_TRUE(m_Editor->IsInputEnabled());
    m_Selection.selected = nullptr;
    m_Editor->SyncWithEditorSelection();
    EXPECT_FALSE(m_Editor->IsInputEnabled());
    EXPECT_EQ(m_Selection.closed.size(), 1u);
    // A prop without an outline leaves the editor with nothing to edit.
    CPropDecal decal;
    decal.ResetToDefaults();
    m_Selection.selected = &decal;
    m_Editor->ActivateOnSelection();
    EXPECT_EQ(m_Editor->GetTarget(), nullptr);
    // The answer does not depend on having a target.
    EXPECT_TRUE(m_Editor->IsLevelEditorTool());
}

}  // namespace
