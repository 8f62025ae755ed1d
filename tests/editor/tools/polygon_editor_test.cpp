/*
 * Drives the polygon editor with presses, moves, keys and clipboard commands and checks the
 * outline it hands back. The recording target plays the owner of the outline: the editor reads it
 * through GetPolygon and returns edits through SetPolygon, which counts them. The anchored editor
 * moves window points into the outline's own space, and InWindow goes the other way for the tests.
 * A test gives the target an outline, passes the target to the editor and then sends events,
 * calling the handlers directly except in the last test, which clicks through the screen.
 */
#include "editor/tools/polygon_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/message_pump.h"
#include "editor/tools/polygon_points.h"
#include "frames/frame.h"
#include "objects/clipboard/object_clipboard.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "support/app/gui/control_fixture.h"
#include "support/shapes/picture_files.h"

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr std::uint32_t kDeleteKey = 17;
constexpr std::uint32_t kTabKey = 9;
// Where the outline's own (0, 0) lies in the window.
constexpr IntPoint kAnchor{100, 50};

// The outline of a prop at kAnchor; it counts what the editor hands back.
class RecordingTarget : public PolygonTarget {
public:
    const Polygon2D* GetPolygon() override { return &polygon; }
    void SetPolygon(const Polygon2D& edited) override {
        polygon.CopyFrom(edited);
        // A count of zero shows that a refused edit wrote nothing back, which comparing the points
        // alone could not tell.
        ++applied;
    }

    Polygon2D polygon;
    int applied = 0;
};

class AnchoredPolygonEditor : public CPolygonEditor {
public:
    using CPolygonEditor::CPolygonEditor;
    // The window point (141, 88), for example, becomes (41, 38) in the outline.
    void ToPolygonSpace(FloatPoint& out, IntPoint point) override {
        out = {static_cast<float>(point.x - kAnchor.x), static_cast<float>(point.y - kAnchor.y)};
    }
};

// The reverse of ToPolygonSpace. The casts cut fractions off toward zero, so a test that needs an
// exact position has to use whole numbers.
IntPoint InWindow(float x, float y) {
    return {kAnchor.x + static_cast<int>(x), kAnchor.y + static_cast<int>(y)};
}

// Packs a pixel as 0xRRGGBB. A pixel that cannot be read gives 0, the same as black, so a check
// for red or white fails in that case too.
std::uint32_t Rgb(const CFrame& frame, int x, int y) {
    ColorValue colour;
    if (!frame.GetPixelColor(x, y, colour))
        return 0;
    return (static_cast<std::uint32_t>(colour.GetRed()) << 16) |
           (static_cast<std::uint32_t>(colour.GetGreen()) << 8) | colour.GetBlue();
}

std::vector<FloatPoint> Points(const Polygon2D& polygon) {
    return {polygon.GetPoints().begin(), polygon.GetPoints().end()};
}

class PolygonEditorTest : public fixtures::ScreenControlTest {
protected:
    void SetUp() override {
        ScreenControlTest::SetUp();
        GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
        m_Editor = new AnchoredPolygonEditor(m_Screen.get());
        m_Screen->AddChild(m_Editor);
    }
    void TearDown() override {
        // Undone before the base class tears down, in the reverse order of SetUp, so the clipboard
        // keeps no pointer to the backend's one after the test.
        GetClipboard().SetSystemClipboard(nullptr);
        ScreenControlTest::TearDown();
    }
    // A closed square of side 40 at the outline's origin: 5 points with the closing repeat.
    void EditSquare() {
        // Sets the whole outline anew, so a test can call this again between steps to start from
        // the same square. The count of applied edits is not reset.
        const FloatPoint corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
        m_Target.polygon = Polygon2D(4, corners);
        m_Editor->SetTarget(&m_Target);
    }
    // Presses and moves once but does not release, so a test can look at the unfinished drag and
    // end it with OnMouseUp. The move carries the offset from the press: from (20, 3) to (20, -10)
    // it is (0, -13).
    void Drag(FloatPoint from, FloatPoint to) {
        CSequence* cursor = nullptr;
        ASSERT_TRUE(m_Editor->OnMouseDown(kLeft, InWindow(from.x, from.y)));
        const IntPoint end = InWindow(to.x, to.y);
        const IntPoint start = InWindow(from.x, from.y);
        m_Editor->OnMouseMove(end, {end.x - start.x, end.y - start.y}, cursor);
    }

    AnchoredPolygonEditor* m_Editor = nullptr;
    RecordingTarget m_Target;
};

TEST_F(PolygonEditorTest, ClicksIntoAnEmptyOutlinePlaceANewOneThatTheRightButtonCloses) {
    m_Editor->SetTarget(&m_Target);
    EXPECT_EQ(m_Editor->GetCursorKind(InWindow(5, 5)), PointEditCursor::kNewPolygon);
    for (FloatPoint p : {FloatPoint{0, 0}, FloatPoint{30, 0}, FloatPoint{30, 20}})
        EXPECT_TRUE(m_Editor->OnMouseDown(kLeft, InWindow(p.x, p.y)));
    EXPECT_TRUE(m_Editor->IsPlacingNewPolygon());
    EXPECT_EQ(m_Editor->GetCursorKind(InWindow(5, 5)), PointEditCursor::kAddPoint);
    // Keys and clipboard commands wait for the outline to be finished.
    EXPECT_FALSE(m_Editor->OnKeyDown('a'));
    EXPECT_FALSE(m_Editor->Copy(false));
    // The placed points are already in the target although the outline is not finished.
    EXPECT_EQ(m_Target.polygon.GetCount(), 3u);
    // This press adds no point of its own; the fourth point is the closing repeat of the first.
    EXPECT_TRUE(m_Editor->OnMouseDown(kRight, InWindow(0, 0)));
    EXPECT_FALSE(m_Editor->IsPlacingNewPolygon());
    EXPECT_TRUE(m_Target.polygon.IsClosed());
    EXPECT_EQ(m_Target.polygon.GetCount(), 4u);
}

TEST_F(PolygonEditorTest, ShiftAndTheRightButtonLeaveTheNewOutlineOpen) {
    m_Editor->SetTarget(&m_Target);
    m_Editor->OnMouseDown(kLeft, InWindow(0, 0));
    m_Editor->OnMouseDown(kLeft, InWindow(30, 0));
    // Shift matters for the right press alone. That press ends the placing, and the two points
    // stay as they are, with no closing repeat.
    HoldKey(platform::scan::kLeftShift, true);
    m_Editor->OnMouseDown(kRight, InWindow(30, 0));
    HoldKey(platform::scan::kLeftShift, false);
    EXPECT_FALSE(m_Editor->IsPlacingNewPolygon());
    EXPECT_FALSE(m_Target.polygon.IsClosed());
    EXPECT_EQ(m_Target.polygon.GetCount(), 2u);
}

TEST_F(PolygonEditorTest, APressNearAnEdgeAddsAPointThereAndDragsIt) {
    EditSquare();
    // The spot lies 3 below the top edge, halfway between points 0 and 1, which is why the new
    // point gets index 1.
    EXPECT_EQ(m_Editor->GetCursorKind(InWindow(20, 3)), PointEditCursor::kAddPoint);
    Drag({20, 3}, {20, -10});
    EXPECT_EQ(m_Target.polygon.GetCount(), 6u);
    EXPECT_EQ(m_Editor->GetSelection(), std::vector<std::uint32_t>{1});
    EXPECT_FLOAT_EQ(m_Target.polygon.GetPoint(1).x, 20);
    // The point ends where the pointer is: pressed at y 3 and moved by -13 gives -10. A point
    // first pulled onto the edge at y 0 would end at -13.
    EXPECT_FLOAT_EQ(m_Target.polygon.GetPoint(1).y, -10);
    m_Editor->OnMouseUp(kLeft, InWindow(20, -10));
    // With Ctrl held the same press adds nothing.
    HoldKey(platform::scan::kLeftCtrl, true);
    // Only 2 away from the bottom edge, nearer than the press that added a point above, so it is
    // Ctrl that prevents the insertion.
    m_Editor->OnMouseDown(kLeft, InWindow(30, 38));
    HoldKey(platform::scan::kLeftCtrl, false);
    EXPECT_EQ(m_Target.polygon.GetCount(), 6u);
}

TEST_F(PolygonEditorTest, AFullOutlineTakesNoFurtherPoint) {
    std::vector<FloatPoint> ring;
    // One corner fewer than the limit, because the constructor adds the closing repeat and so
    // brings the count to exactly kMaxPoints.
    for (std::uint32_t i = 0; i < CPolygonEditor::kMaxPoints - 1; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / (CPolygonEditor::kMaxPoints - 1);
        ring.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    m_Target.polygon = Polygon2D(static_cast<std::uint32_t>(ring.size()), ring.data());
    ASSERT_EQ(m_Target.polygon.GetCount(), CPolygonEditor::kMaxPoints);
    m_Editor->SetTarget(&m_Target);
    // Beside the middle of the first edge, moved 3 toward the centre of the ring; ring[0] lies at
    // (1000, 0), so inward is to the left.
    const FloatPoint mid{(ring[0].x + ring[1].x) / 2 - 3, (ring[0].y + ring[1].y) / 2};
    m_Editor->OnMouseDown(kLeft, InWindow(mid.x, mid.y));
    // Both sides are checked: the editor's own outline did not grow, and nothing was handed to the
    // target.
    EXPECT_EQ(m_Editor->GetEditedPolygon().GetCount(), CPolygonEditor::kMaxPoints);
    EXPECT_EQ(m_Target.applied, 0);
}

TEST_F(PolygonEditorTest, APointDroppedOnItsNeighbourMergesWithIt) {
    EditSquare();
    // Point 1 ends one unit right of and two units above its neighbour at (40, 40), close enough
    // to merge.
    Drag({40, 0}, {41, 38});
    EXPECT_TRUE(m_Editor->IsMergePending());
    EXPECT_EQ(m_Editor->GetCursorKind(InWindow(41, 38)), PointEditCursor::kDelete);
    CFrame picture;
    picture.Create(200, 120, 32);
    picture.Fill(ColorValue(30, 30, 60, 255));
    m_Editor->DrawInto(picture);
    // The dragged point's marker is red while a release would merge it.
    EXPECT_EQ(Rgb(picture, kAnchor.x + 41 - 2, kAnchor.y + 38), 0xFF0000u);
    // The corner that is not being dragged keeps its white marker.
    EXPECT_EQ(Rgb(picture, kAnchor.x, kAnchor.y), 0xFFFFFFu);
    fixtures::WritePicture(picture, "polygon_editor_merge");
    m_Editor->OnMouseUp(kLeft, InWindow(41, 38));
    // The dragged point goes and the neighbour keeps its place, so (40, 40) stays and (41, 38)
    // does not appear. With the closing repeat, five points become four.
    EXPECT_EQ(Points(m_Target.polygon),
              (std::vector<FloatPoint>{{0, 0}, {40, 40}, {0, 40}, {0, 0}}));
    // The selected index belonged to the point that is gone, so the selection is emptied with it.
    EXPECT_TRUE(m_Editor->GetSelection().empty());
}

TEST_F(PolygonEditorTest, SelectionSkipsTheClosingRepeat) {
    EditSquare();
    m_Editor->SelectAll();
    // Index 4 is the closing repeat of point 0 and is left out.
    EXPECT_EQ(m_Editor->GetSelection(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    // A press on a selected point keeps the selection; one on nothing clears it.
    m_Editor->OnMouseDown(kLeft, InWindow(0, 0));
    EXPECT_EQ(m_Editor->GetSelection().size(), 4u);
    m_Editor->OnMouseUp(kLeft, InWindow(0, 0));
    // Nothing is in reach here, so the press is reported as unused, yet it still clears the
    // selection.
    EXPECT_FALSE(m_Editor->OnMouseDown(kLeft, InWindow(200, 200)));
    EXPECT_TRUE(m_Editor->GetSelection().empty());
    m_Editor->OnMouseDown(kLeft, InWindow(0, 0));
    m_Editor->OnMouseUp(kLeft, InWindow(0, 0));
    EXPECT_EQ(m_Editor->GetSelection(), std::vector<std::uint32_t>{0});
    HoldKey(platform::scan::kLeftShift, true);
    // Shift turns Tab around: from 0 it wraps to 3, passing over the repeat at index 4, and plain
    // Tab then wraps from 3 back to 0.
    EXPECT_TRUE(m_Editor->OnKeyDown(kTabKey));
    HoldKey(platform::scan::kLeftShift, false);
    EXPECT_EQ(m_Editor->GetSelection(), std::vector<std::uint32_t>{3});
    EXPECT_TRUE(m_Editor->OnKeyDown(kTabKey));
    EXPECT_EQ(m_Editor->GetSelection(), std::vector<std::uint32_t>{0});
}

TEST_F(PolygonEditorTest, SmartAlignAveragesCoordinatesThatLieClose) {
    const FloatPoint points[] = {{0, 0}, {10, 3}, {40, 0}};
    for (std::uint32_t i = 0; i < 3; ++i)
        m_Target.polygon.InsertPoint(points[i].x, points[i].y);
    m_Editor->SetTarget(&m_Target);
    for (IntPoint at : {InWindow(0, 0), InWindow(10, 3), InWindow(40, 0)}) {
        // Ctrl makes the press add to the selection instead of replacing it. It is let go before
        // the button, as only the press needs it.
        HoldKey(platform::scan::kLeftCtrl, true);
        m_Editor->OnMouseDown(kLeft, at);
        HoldKey(platform::scan::kLeftCtrl, false);
        m_Editor->OnMouseUp(kLeft, at);
    }
    ASSERT_EQ(m_Editor->GetSelection(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(m_Editor->OnKeyDown('L'));
    // The x values 0 and 10 lie close and become 5, while 40 is too far from them and stays. The y
    // values 0, 3 and 0 all lie close and average to 1.
    EXPECT_EQ(Points(m_Target.polygon), (std::vector<FloatPoint>{{5, 1}, {5, 1}, {40, 1}}));
    EXPECT_TRUE(m_Editor->GetSelection().empty());
}

TEST_F(PolygonEditorTest, KeysTurnFlipAndMoveTheWholeOutline) {
    // A quarter turn is clockwise on the screen: the top edge becomes the right edge.
    EditSquare();
    EXPECT_TRUE(m_Editor->OnKeyDown('4'));
    const Polygon2D& turned = m_Target.polygon;
    // The square turns about its centre (20, 20), which takes (0, 0) to (40, 0) and (40, 0) to
    // (40, 40). The results are floats from a rotation, so they are compared with a tolerance.
    EXPECT_NEAR(turned.GetPoint(0).x, 40, 0.01f);
    EXPECT_NEAR(turned.GetPoint(0).y, 0, 0.01f);
    EXPECT_NEAR(turned.GetPoint(1).x, 40, 0.01f);
    EXPECT_NEAR(turned.GetPoint(1).y, 40, 0.01f);
    EXPECT_TRUE(turned.IsClosed());
    EditSquare();
    EXPECT_TRUE(m_Editor->OnKeyDown('f'));
    // Each y becomes 40 - y while the points keep their order, so the outline now starts at the
    // bottom left. The repeat is flipped too and the outline stays closed.
    EXPECT_EQ(Points(m_Target.polygon),
              (std::vector<FloatPoint>{{0, 40}, {40, 40}, {40, 0}, {0, 0}, {0, 40}}));
    EditSquare();
    // With nothing selected the arrow moves the whole outline by 1, closing repeat included.
    EXPECT_TRUE(m_Editor->OnKeyDown(kEngineKeyRight));
    EXPECT_EQ(Points(m_Target.polygon),
              (std::vector<FloatPoint>{{1, 0}, {41, 0}, {41, 40}, {1, 40}, {1, 0}}));
    // Delete also works on the whole outline when nothing is selected, and leaves it empty.
    EXPECT_TRUE(m_Editor->OnKeyDown(kDeleteKey));
    EXPECT_TRUE(m_Target.polygon.IsEmpty());
}

TEST_F(PolygonEditorTest, CopiedOutlinesAndSelectionsPasteBack) {
    EditSquare();
    // Nothing is selected, so the whole outline is copied.
    ASSERT_TRUE(m_Editor->Copy(true));
    RecordingTarget other;
    m_Editor->SetTarget(&other);
    ASSERT_TRUE(m_Editor->Paste(false));
    ASSERT_TRUE(m_Editor->Paste(true));
    // After both calls the other target holds the outline once, not twice.
    EXPECT_EQ(Points(other.polygon), Points(m_Target.polygon));

    // Three selected points keep their shape around another selection's centre.
    m_Editor->SetTarget(&m_Target);
    for (IntPoint at : {InWindow(0, 0), InWindow(40, 0), InWindow(40, 40)}) {
        HoldKey(platform::scan::kLeftCtrl, true);
        m_Editor->OnMouseDown(kLeft, at);
        HoldKey(platform::scan::kLeftCtrl, false);
        m_Editor->OnMouseUp(kLeft, at);
    }
    ASSERT_TRUE(m_Editor->Copy(true));
    const FloatPoint triangle[] = {{100, 100}, {110, 100}, {110, 110}};
    other.polygon = Polygon2D(3, triangle);
    m_Editor->SetTarget(&other);
    m_Editor->SelectAll();
    ASSERT_TRUE(m_Editor->Paste(true));
    // The centre is that of the bounding box. The copied points span 0 to 40, centre (20, 20); the
    // selected triangle spans 100 to 110, centre (105, 105). The shift is therefore 85, and (40,
    // 0) lands on (125, 85). The closing repeat follows the first point.
    EXPECT_EQ(Points(other.polygon),
              (std::vector<FloatPoint>{{85, 85}, {125, 85}, {125, 125}, {85, 85}}));
}

TEST_F(PolygonEditorTest, PointsWithCoordinateListsOfUnequalLengthAreNotPasted) {
    EditSquare();
    // SetPoints takes whole points and so fills both lists equally. The uneven state has to be
    // made afterwards, by shortening one list through its class property.
    CPolygonPoints damaged;
    damaged.SetWhole(true);
    const FloatPoint two[] = {{1, 2}, {3, 4}};
    damaged.SetPoints(two);
    ASSERT_TRUE(GetClipboard().Copy(damaged));
    // The clipboard's text form with one "Ys" entry fewer than "Xs".
    std::unique_ptr<CObject> copy = GetClipboard().Paste(false);
    ASSERT_NE(copy, nullptr);
    auto* points = static_cast<CPolygonPoints*>(copy.get());
    const auto* ys =
        static_cast<const ArrayProperty*>(CPolygonPoints::SGetClassInfo()->FindProperty("Ys"));
    ys->SetCount(points, 1);
    // "Xs" still has two entries and "Ys" has one; without this check the refusal below could have
    // another cause.
    ASSERT_FALSE(points->HasMatchingCounts());
    ASSERT_TRUE(GetClipboard().Copy(*points));
    EXPECT_FALSE(m_Editor->Paste(true));
    EXPECT_EQ(m_Target.polygon.GetCount(), 5u);
    // The square is intact and no edit was applied, so the refusal comes before anything is
    // written.
    EXPECT_EQ(m_Target.applied, 0);
}

TEST_F(PolygonEditorTest, WithoutATargetNoPointIsEverInReach) {
    m_Target.polygon.InsertPoint(0, 0);
    m_Target.polygon.InsertPoint(40, 0);
    m_Editor->SetTarget(&m_Target);
    // The target is set first and then taken away, so the editor has had points that it must
    // forget. The cursor is then asked for at the old place of point 0.
    m_Editor->SetTarget(nullptr);
    EXPECT_TRUE(m_Editor->GetEditedPolygon().IsEmpty());
    EXPECT_EQ(m_Editor->GetCursorKind(InWindow(0, 0)), PointEditCursor::kNewPolygon);
}

TEST_F(PolygonEditorTest, TheScreenDeliversClicksInWindowCoordinates) {
    EditSquare();
    // The corner (40, 40) lies at (140, 90) in the window. If the screen shifted the position on
    // its way, corner 2 would not be hit.
    Click(InWindow(40, 40));
    EXPECT_EQ(m_Editor->GetSelection(), std::vector<std::uint32_t>{2});
}

}  // namespace
