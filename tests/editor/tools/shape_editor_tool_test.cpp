/*
 * Checks the shape tool, which edits a path of lines and curves by mouse, keys, clipboard and
 * context menu. The tool's edit core holds the working path, the selection and the cursor kind,
 * and changes go to the source through SetPath. The recording source keeps the path and notes for
 * each write whether it starts an edit. Mouse calls take window positions, made with At, while
 * direct calls to the core take the path's own coordinates. Tests load a path with Edit or
 * SetShapeSource before sending events.
 */
#include "editor/tools/shape_editor_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/gui/menu.h"
#include "frames/frame.h"
#include "objects/clipboard/object_clipboard.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/app/gui/control_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr std::uint32_t kTabKey = 9;
// Where the path's own (0, 0) lies in the window.
constexpr IntPoint kAnchor{60, 40};

class RecordingSource : public Shape2DEditSource {
public:
    const Shape2DPath* GetPath() override { return &path; }
    void SetPath(const Shape2DPath& edited, bool startsEdit) override {
        path.CopyFrom(edited);
        edits.push_back(startsEdit);
    }

    Shape2DPath path;
    // One entry per write in order: true starts an edit and false continues the one before, so the
    // list shows how a drag is grouped.
    std::vector<bool> edits;
};

class AnchoredShapeTool : public Shape2DEditorTool {
public:
    using Shape2DEditorTool::Shape2DEditorTool;
    void ToShapeSpace(FloatPoint& out, IntPoint point) override {
        out = {static_cast<float>(point.x - kAnchor.x), static_cast<float>(point.y - kAnchor.y)};
    }
};

// The reverse of ToShapeSpace, rounded to the nearest whole pixel.
IntPoint At(float x, float y) {
    return {kAnchor.x + static_cast<int>(std::lround(x)),
            kAnchor.y + static_cast<int>(std::lround(y))};
}

std::vector<FloatPoint> Points(const Shape2DPath& path) {
    return {path.GetPoints().begin(), path.GetPoints().end()};
}

class ShapeEditorToolTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
        m_Tool = new AnchoredShapeTool(m_Screen.get());
        m_Screen->AddChild(m_Tool);
    }
    void TearDown() override {
        GetClipboard().SetSystemClipboard(nullptr);
        ScreenControlTest::TearDown();
    }
    // Replaces the path and hands the source to the tool again, so a test can use it for several
    // cases in a row. An empty list gives an empty path, from which a click starts a new polygon.
    // The recorded edits are not cleared.
    void Edit(std::initializer_list<FloatPoint> points, bool closed) {
        m_Source.path.Clear();
        bool first = true;
        for (FloatPoint p : points) {
            // The first point has to open the path; the others are joined to it by lines.
            first ? m_Source.path.MoveToPoint(p) : m_Source.path.LineToPoint(p);
            first = false;
        }
        if (closed)
            m_Source.path.ClosePolygon();
        m_Tool->SetShapeSource(&m_Source);
    }
    // One step of a drag, without press or release. The offset counts from the last position, so
    // in a chain each call starts where the one before ended.
    void Move(IntPoint from, IntPoint to) {
        CSequence* cursor = nullptr;
        m_Tool->OnMouseMove(to, {to.x - from.x, to.y - from.y}, cursor);
    }
    Shape2DEditCore& Core() { return m_Tool->GetCore(); }

    AnchoredShapeTool* m_Tool = nullptr;
    RecordingSource m_Source;
};

TEST_F(ShapeEditorToolTest, APressBesideASegmentInsertsAPointAndDragsIt) {
    Edit({{0, 0}, {100, 0}}, false);
    HoldKey(platform::scan::kLeftCtrl, true);
    // The same press adds a point further down once Ctrl is up.
    EXPECT_FALSE(m_Tool->OnMouseDown(kLeft, At(50, 3)));
    HoldKey(platform::scan::kLeftCtrl, false);
    EXPECT_EQ(Core().GetWorkingPath().GetPointCount(), 2u);
    EXPECT_EQ(Core().GetCursorKind({50, 3}), PointEditCursor::kAddPoint);
    ASSERT_TRUE(m_Tool->OnMouseDown(kLeft, At(50, 3)));
    EXPECT_EQ(Core().GetSelection(), std::vector<std::uint32_t>{1});
    Move(At(50, 3), At(50, 10));
    Move(At(50, 10), At(50, 20));
    m_Tool->OnMouseUp(kLeft, At(50, 20));
    ASSERT_EQ(m_Source.path.GetPointCount(), 3u);
    // The new point starts on the segment at y 0 and gets the steps 7 and 10, so it ends at 17
    // although the pointer is at 20.
    EXPECT_FLOAT_EQ(m_Source.path.GetPoint(1).y, 17);
    // The split and the first step after the selection changed start edits; later steps not.
    EXPECT_EQ(m_Source.edits, (std::vector<bool>{true, true, false}));
}

TEST_F(ShapeEditorToolTest, DroppingAnEndOnTheOtherClosesAndOnANeighbourMerges) {
    Edit({{0, 0}, {40, 0}, {40, 40}}, false);
    m_Tool->OnMouseDown(kLeft, At(40, 40));
    Move(At(40, 40), At(1, 1));
    // The last point is one unit across and down from the first, and the cursor announces that a
    // release will close the path.
    EXPECT_EQ(Core().GetCursorKind({1, 1}), PointEditCursor::kNewPolygon);
    m_Tool->OnMouseUp(kLeft, At(1, 1));
    EXPECT_TRUE(m_Source.path.IsClosed());
    // The dropped end becomes the closing repeat, so closing adds no point.
    EXPECT_EQ(m_Source.path.GetPointCount(), 3u);

    Edit({{0, 0}, {40, 0}, {80, 0}}, false);
    m_Tool->OnMouseDown(kLeft, At(40, 0));
    // The middle point ends two units from the end at (80, 0). On release it is removed and the
    // neighbour keeps its place.
    Move(At(40, 0), At(78, 1));
    EXPECT_EQ(Core().GetCursorKind({78, 1}), PointEditCursor::kDelete);
    m_Tool->OnMouseUp(kLeft, At(78, 1));
    EXPECT_EQ(Points(m_Source.path), (std::vector<FloatPoint>{{0, 0}, {80, 0}}));
}

TEST_F(ShapeEditorToolTest, ANewPolygonClosesOnItsFirstPointOrEndsOpenWithShift) {
    Edit({}, false);
    EXPECT_EQ(Core().GetCursorKind({0, 0}), PointEditCursor::kNewPolygon);
    m_Tool->OnMouseDown(kLeft, At(0, 0));
    // With one point placed a click beside it is a line.
    m_Tool->OnMouseDown(kLeft, At(3, 0));
    EXPECT_EQ(Core().GetWorkingPath().GetPointCount(), 2u);
    // Copy, cut and keys are refused while the polygon is being drawn, even though it already has
    // points.
    EXPECT_FALSE(Core().Copy(false));
    EXPECT_FALSE(Core().Cut(false));
    EXPECT_FALSE(m_Tool->OnKeyDown('a'));
    m_Tool->OnMouseDown(kLeft, At(30, 30));
    // Near the first point, and with enough points placed, the click closes the polygon instead of
    // adding a line.
    m_Tool->OnMouseDown(kLeft, At(2, 2));
    EXPECT_FALSE(Core().IsDrawingNewPolygon());
    EXPECT_TRUE(m_Source.path.IsClosed());

    Edit({}, false);
    m_Tool->OnMouseDown(kLeft, At(0, 0));
    m_Tool->OnMouseDown(kLeft, At(30, 0));
    HoldKey(platform::scan::kLeftShift, true);
    // The right button ends the drawing, and Shift keeps the path open.
    EXPECT_TRUE(m_Tool->OnMouseDown(kRight, At(30, 0)));
    HoldKey(platform::scan::kLeftShift, false);
    EXPECT_FALSE(Core().IsDrawingNewPolygon());
    EXPECT_FALSE(m_Source.path.IsClosed());
}

TEST_F(ShapeEditorToolTest, TabCyclesThePointsOfAClosedPath) {
    Edit({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
    std::vector<std::uint32_t> visited;
    for (int i = 0; i < 5; ++i) {
        m_Tool->OnKeyDown(kTabKey);
        visited.push_back(Core().GetSelection().front());
    }
    // With nothing selected Tab starts at 0. After 3 it returns to 0 and passes over index 4, the
    // closing repeat.
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{0, 1, 2, 3, 0}));
    HoldKey(platform::scan::kLeftShift, true);
    m_Tool->OnKeyDown(kTabKey);
    HoldKey(platform::scan::kLeftShift, false);
    // Backwards from 0 the selection does land on index 4, which lies at the same place as point
    // 0.
    EXPECT_EQ(Core().GetSelection(), std::vector<std::uint32_t>{4});
}

TEST_F(ShapeEditorToolTest, TurnsAndAlignmentKeepTheirCentre) {
    Edit({{0, 0}, {40, 0}, {40, 20}}, false);
    ASSERT_TRUE(m_Tool->OnKeyDown('5'));
    // Minus one degree about (20, 10), which stays where it was.
    const Shape2DPath& turned = m_Source.path;
    // The limits start beyond any coordinate in use, so the first point replaces all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (FloatPoint p : turned.GetPoints()) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // The box around the turned points is not quite centred on the turning point: its middle is
    // near y 9.65, so it is rounded before the comparison.
    EXPECT_EQ(std::round((left + right) / 2), 20);
    EXPECT_EQ(std::round((top + bottom) / 2), 10);
    // Point 1, at the right end, goes from y 0 to about -0.35, which is up on the screen and shows
    // the direction of the turn.
    EXPECT_LT(turned.GetPoint(1).y, 0.0f);

    Edit({{100, 0}, {110, 30}, {130, 60}}, false);
    ASSERT_TRUE(m_Tool->OnKeyDown('l'));
    // The x values 100 and 110 become 105, while 130 is 20 away and stays. The y values lie 30
    // apart, too far to be joined.
    EXPECT_EQ(Points(m_Source.path), (std::vector<FloatPoint>{{105, 0}, {105, 30}, {130, 60}}));
}

TEST_F(ShapeEditorToolTest, BreakingASquareOpensItBesideTheCorner) {
    Edit({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
    Core().BreakShapeAt(2);
    const std::vector<FloatPoint> points = Points(m_Source.path);
    ASSERT_EQ(points.size(), 5u);
    // Argument 2 opens the corner at (40, 0), which has point index 1. The two new ends lie on
    // opposite sides of it, offset by (4, -2) and (-4, 2).
    EXPECT_EQ(points.front(), (FloatPoint{44, -2}));
    EXPECT_EQ(points.back(), (FloatPoint{36, 2}));
    EXPECT_FALSE(m_Source.path.IsClosed());
}

TEST_F(ShapeEditorToolTest, ShapesTravelThroughTheClipboardButTextDoesNot) {
    Edit({{0, 0}, {40, 0}, {40, 40}}, true);
    // The clipboard holds a string object at first, which the tool has to refuse; the cut then
    // replaces it with the shape.
    ASSERT_TRUE(GetClipboard().Copy(CStringWrappedInAnObject(DString("some text"))));
    EXPECT_FALSE(m_Tool->Paste(false));
    ASSERT_TRUE(m_Tool->Cut(true));
    EXPECT_EQ(m_Source.path.GetPointCount(), 0u);
    ASSERT_TRUE(m_Tool->Paste(false));
    ASSERT_TRUE(m_Tool->Paste(true));
    // The path was emptied by the cut, so these points come from the clipboard, and they are there
    // once after both calls.
    EXPECT_EQ(Points(m_Source.path), (std::vector<FloatPoint>{{0, 0}, {40, 0}, {40, 40}, {0, 0}}));
}

TEST_F(ShapeEditorToolTest, TheMenuOffersPointAndSegmentItemsWhereTheyApply) {
    Edit({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
    CJContextMenu menu(m_Screen.get());
    // The position is 1 below the middle of the top edge, so the items for a segment apply.
    Core().BuildContextMenu(menu, {20, 1});
    std::vector<std::string> labels;
    for (CJWindow* item = menu.GetFirstChild(); item != nullptr; item = item->GetNextSibling())
        if (item->GetTitleText()[0] != '\0')
            labels.emplace_back(item->GetTitleText());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "> Increase Curve Order");
    EXPECT_EQ(labels.back(), "Break Shape");
}

TEST_F(ShapeEditorToolTest, DrawsPathHandlesAndSelection) {
    // Built by hand because Edit makes straight lines only, and the picture should show cubic and
    // quadratic curves with their handles too.
    m_Source.path.MoveToPoint({0, 0});
    m_Source.path.LineToPoint({80, 0});
    m_Source.path.CubicCurveTo({120, 0}, {120, 60}, {80, 60});
    m_Source.path.QuadCurveTo({40, 90}, {0, 60});
    m_Source.path.ClosePolygon();
    m_Tool->SetShapeSource(&m_Source);
    m_Tool->OnMouseDown(kLeft, At(80, 0));
    StartShapeDrawing();
    CFrame picture;
    picture.Create(220, 160, 32);
    picture.Fill(ColorValue(30, 30, 60, 255));
    m_Tool->DrawInto(picture);
    ColorValue colour;
    // Halfway along the top edge, away from both end points. The background has green 30, so a
    // missing line fails the check.
    ASSERT_TRUE(picture.GetPixelColor(kAnchor.x + 40, kAnchor.y, colour));
    EXPECT_GT(colour.GetGreen(), 100);
    EXPECT_LT(colour.GetRed(), 100);
    // Just inside the marker of the pressed point at (80, 0). The line itself has little red, so
    // full red comes from the selection.
    ASSERT_TRUE(picture.GetPixelColor(kAnchor.x + 78, kAnchor.y - 2, colour));
    EXPECT_EQ(colour.GetRed(), 255);
    EXPECT_FALSE(fixtures::WritePicture(picture, "shape_editor_tool").empty());
}

}  // namespace
