/*
 * Checks the props that are built around a polygon outline: their starting shapes, one-sided
 * collision, dropping through a floor, picking in the editor and drawing. Props are created
 * through their class information and given a position; outline points are relative to that
 * position. The collision tests move a circle against a short floor, while the drawing test reads
 * pixels from a test screen.
 */
#include "props/polygons/polygon_open_prop.h"

#include <gtest/gtest.h>

#include <memory>

#include "pixels/color_value.h"
#include "props/paths/move_path.h"
#include "props/plugins/prop_plugins.h"
#include "props/polygons/polygon_prop.h"
#include "shapes/polygons/polygon_collision.h"
#include "shapes/rendering/shape_drawing_startup.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

template <typename T>
std::unique_ptr<T> Create() {
    // Creation goes through the class information, which returns the general object type. The cast
    // relies on SGetClassInfo belonging to T itself.
    std::unique_ptr<CObject> object = T::SGetClassInfo()->CreateObject();
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

// Two points that are not joined back to the start, which gives a line with two ends rather than
// an area.
Polygon2D OpenLine(FPoint a, FPoint b) {
    Polygon2D line;
    line.InsertPoint(a.x, a.y);
    line.InsertPoint(b.x, b.y);
    return line;
}

Motion2D Move(float x, float y) {
    Motion2D motion;
    motion.Set(x, y);
    return motion;
}

// A one-sided floor from (-50, 0) to (50, 0) around (400, 300): its normal points up.
std::unique_ptr<CPropPolygonOpen> Floor() {
    auto floor = Create<CPropPolygonOpen>();
    floor->SetPositionInt({400, 300});
    floor->SetPolygon(OpenLine({-50, 0}, {50, 0}));
    return floor;
}

}  // namespace

class PolygonPropsTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
    }
};

TEST_F(PolygonPropsTest, EachKindStartsWithItsOwnOutline) {
    // One row for each class, with the point count and closedness its outline must have right
    // after creation.
    const struct {
        const ClassInfo* cls;
        uint32_t points;
        bool closed;
    } cases[] = {
        {CPropPolygon::SGetClassInfo(), 5, true},
        {CPropPolygonFilled::SGetClassInfo(), 5, true},
        {CPropPolygonClosedReactive::SGetClassInfo(), 5, true},
        {CPropPolygonOpen::SGetClassInfo(), 3, false},
        {CPropPolygonOpenReactive::SGetClassInfo(), 3, false},
        {CPropMovePath::SGetClassInfo(), 2, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObject> object = c.cls->CreateObject();
        const auto& prop = static_cast<CPropPolygon&>(*object);
        EXPECT_EQ(prop.GetOutline().GetCount(), c.points) << c.cls->GetClassName();
        EXPECT_EQ(prop.GetOutline().IsClosed(), c.closed) << c.cls->GetClassName();
        // A new object must equal its defaults in every property, so the starting outline has to
        // count as the default too.
        EXPECT_TRUE(object->IsAllDefault()) << c.cls->GetClassName();
        EXPECT_FALSE(prop.IsRecordedForGhost());
    }
    auto roof = Create<CPropPolygonOpen>();
    // The middle of the three points lies 10 above the prop's place, as y grows downwards.
    EXPECT_EQ(roof->GetOutline().GetPoint(1), (FPoint{0, -10}));
}

TEST_F(PolygonPropsTest, AOneSidedOutlineIgnoresContactsFromBelow) {
    auto floor = Floor();
    // The floor has not moved since its place was stored, so only the circle is in motion.
    floor->StoreCurrentPosition();
    Polygon2DCollision result;
    // Reset sets the time to 1, meaning no contact within the move; a hit has to come out below
    // that.
    result.Reset();
    // Falling onto the floor from above.
    EXPECT_TRUE(floor->CollideCircle({400, 280}, 5, Move(0, 40), result));
    // The circle's lower edge starts at 285, 15 above the floor, and travels 40, so contact comes
    // at about 15/40 = 0.375 of the move.
    EXPECT_LT(result.time, 1.0f);
    EXPECT_LE(result.normalY, 0.0f);

    // Rising into it from below: no contact, and the caller's record stays as it was.
    Polygon2DCollision untouched;
    untouched.Reset();
    // A marker value: a rejected contact must not write to the record, which may hold an earlier
    // hit.
    untouched.pointX = 123;
    // The circle's upper edge goes from 315 to 275 and so crosses the floor at 300. Only the
    // direction rules the contact out.
    EXPECT_FALSE(floor->CollideCircle({400, 320}, 5, Move(0, -40), untouched));
    EXPECT_EQ(untouched.time, 1.0f);
    EXPECT_EQ(untouched.pointX, 123.0f);
}

TEST_F(PolygonPropsTest, DroppingThroughNeedsATargetBeyondTheBuffer) {
    auto floor = Floor();
    floor->StoreCurrentPosition();
    const float radius = 5;
    const auto collides = [&](FPoint target) {
        // Each call gets a fresh record, so a contact from one target cannot affect the next.
        Polygon2DCollision result;
        result.Reset();
        return floor->CollideCircleOrDropThrough(target, {400, 280}, radius, Move(0, 40), result, 0,
                                                 nullptr);
    };
    // Two special values can be passed in place of a target point: this one lets the circle
    // through, the next keeps it on the floor.
    EXPECT_FALSE(collides(CPropPolygonOpen::kNeverCollide));
    EXPECT_TRUE(collides(CPropPolygonOpen::kNeverDropThrough));
    EXPECT_TRUE(collides({400, 250}));  // a target above the floor
    // Straight below, the target's depth under the touching point decides; the buffer is 20.
    EXPECT_TRUE(collides({400, 300 + floor->GetClickBelowBuffer()}));
    // With the buffer of 20, a target at y 320 still lands on the floor and one at 321 drops
    // through, so the limit itself belongs to landing.
    EXPECT_FALSE(collides({400, 300 + floor->GetClickBelowBuffer() + 1}));
}

TEST_F(PolygonPropsTest, PointsInsideAndPicksOffScreen) {
    auto square = Create<CPropPolygon>();
    square->SetPositionInt({100, 100});
    // Points are tested relative to the prop: this one is (20, -10) from its place and inside, the
    // next is (60, -10) and outside.
    EXPECT_TRUE(square->ContainsPoint({120, 90}));
    EXPECT_FALSE(square->ContainsPoint({160, 90}));
    EXPECT_FALSE(square->IsOffScreen());
    EXPECT_TRUE(square->HitTestEditorPoint({149, 149}));
    // The rectangle overlaps just the upper right corner of the square; moved 20 to the right, it
    // misses.
    EXPECT_TRUE(square->IntersectsEditorRect({140, 40, 200, 60}));
    EXPECT_FALSE(square->IntersectsEditorRect({160, 40, 200, 60}));

    // Placed off the screen, the prop is picked through its icon at the screen's edge.
    square->SetPositionInt({-200, 300});
    EXPECT_TRUE(square->IsOffScreen());
    EXPECT_TRUE(square->HitTestEditorPoint({24, 300}));

    auto path = Create<CPropMovePath>();
    path->SetPositionInt({-200, 300});
    // A move path has no such icon: the same place and the same point give no hit. On the screen
    // it is picked close to its line.
    EXPECT_FALSE(path->HitTestEditorPoint({24, 300}));
    path->SetPositionInt({100, 100});
    EXPECT_TRUE(path->HitTestEditorPoint({105, 100}));
}

TEST_F(PolygonPropsTest, AFilledPolygonDrawsInPlayAndPathsDrawInTheEditorOnly) {
    // Shape drawing has to be started before any polygon is drawn.
    StartShapeDrawing();
    fixtures::PropTestScreen screen;
    CDirtyRectFrame& frame = screen.Screen();
    frame.Fill(ColorValue(0, 0, 0, 255));
    auto filled = Create<CPropPolygonFilled>();
    filled->SetPositionInt({200, 300});
    filled->Draw();
    auto path = Create<CPropMovePath>();
    path->SetPositionInt({500, 300});
    // Drawn in play, the path must leave its pixel black. The same pixel is read again after the
    // editor drawing.
    path->Draw();
    ColorValue inside;
    ASSERT_TRUE(frame.GetPixelColor(200, 300, inside));
    EXPECT_GT(inside.GetRed(), 0);
    ColorValue onPath;
    ASSERT_TRUE(frame.GetPixelColor(500, 300, onPath));
    EXPECT_EQ(onPath.GetRed(), 0);

    // The hook makes the program appear to have its editor open for the drawing below.
    screen.Hooks().editorOpen = true;
    path->DrawEditor();
    // The floor is not checked by a pixel; it is there for the picture written at the end.
    auto floor = Floor();
    floor->DrawEditor();
    ASSERT_TRUE(frame.GetPixelColor(500, 300, onPath));
    EXPECT_GT(onPath.GetRed(), 0);
    fixtures::WritePicture(frame, "polygon_props");
}
