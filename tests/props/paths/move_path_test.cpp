/*
 * Checks a move path by itself, as a polygon that turns a distance into a point, and then as the
 * route of a walking prop. The walking tests write a layout as text, push it on the playfield
 * stack and let the walker's script select the path and move along it at a fixed speed. Each
 * `Update` of the stack then advances the walker, and the tests read its distance, position and
 * velocity. The last test writes a layout to memory and reads it back, to see that the link
 * between walker and path survives.
 */
#include "props/paths/move_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "objects/files/object_text_file.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/movement_plugin.h"
#include "props/plugins/prop_plugins.h"
#include "props/statements/prop_expressions.h"
#include "script/expression_value.h"
#include "support/objects/memory_object_file.h"
#include "support/props/prop_fixtures.h"
#include "support/props/script_text.h"

namespace {

// At 64 pixels per second one step covers about 1.07 pixels.
constexpr float kStep = 1.0f / 60.0f;

std::unique_ptr<CPropMovePath> PathThrough(std::initializer_list<FPoint> points) {
    auto path = std::make_unique<CPropMovePath>();
    // Through the scratch points, which keep a repeated point as an edge of no length.
    uint32_t count = 0;
    // The scratch points are shared by all polygons, so they are filled and taken over at once,
    // with nothing in between that could overwrite them.
    for (const FPoint& point : points)
        Polygon2D::GetScratchPoints()[count++] = point;
    Polygon2D route;
    route.SetPointsFromScratch(count);
    path->SetPolygon(route);
    return path;
}

// A layout whose walker takes the path "Route" and walks it at 64 pixels per second.
std::string WalkLayout(std::string_view route, std::string_view walkerScript) {
    // Path and walker share one position and the polygon is relative to it, so the walk starts
    // where the walker already stands. The names must stay as they are, since the script looks for
    // "Route" and the tests for "Walker".
    return fixtures::LayoutOfLayers(
        "Walk",
        {fixtures::LayerText(
            "Game", {fixtures::PropText("CPropMovePath",
                                        "Name=Route\nInitial Position=100, 300\n"
                                        "Polygon=" +
                                            std::string(route) + "\n"),
                     fixtures::PropText("CProp", "Name=Walker\nInitial Position=100, 300\n" +
                                                     std::string(walkerScript))})});
}

std::string WalkScript(float velocity) {
    // The path is selected first, as the move statement names no path and relies on the one the
    // prop has.
    return fixtures::OneStateScript({"CStatementSelectNamedMovePath\n{\nMove Path Name=Route\n}",
                                     "CStatementMoveAlongMovePathAtFixedSpeed\n{\nVelocity=" +
                                         std::to_string(velocity) + "\n}"});
}

}  // namespace

class MovePathTest : public testing::Test {
protected:
    void SetUp() override {
        // Classes must be registered before a layout is read, because the text creates its objects
        // by class name.
        fixtures::RegisterPropsForTests();
        RegisterPropPlugins();
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    // Pushes the layout and answers its walker.
    CProp* PushWalk(const std::string& text) {
        auto layout = fixtures::ReadAsLayout(text);
        EXPECT_NE(layout, nullptr);
        const int index = GetPlayfieldLayoutLibrary().AddLoadedItem(std::move(layout), "Walk");
        EXPECT_TRUE(GetPlayfieldStack().Push(static_cast<uint32_t>(index)));
        // Searched on the stack and not in the library, so the prop answered is the one that
        // `Update` moves.
        return GetPlayfieldStack().FindPropByName("Walker");
    }

    fixtures::PropTestScreen m_Screen;
};

TEST_F(MovePathTest, PointsAtADistanceFollowTheRoute) {
    // The point repeated at the start makes an edge of length zero, so the lengths are 0 + 30 + 40
    // = 70. Dividing by that first length would spoil the result.
    const auto route = PathThrough({{0, 0}, {0, 0}, {30, 0}, {30, 40}});
    const CPropMovePath& path = *route;
    EXPECT_EQ(path.GetLength(), 70.0f);
    const struct {
        float distance;
        FPoint expected;
    } cases[] = {
        {0, {0, 0}},      // the zero-length first edge is passed over
        {15, {15, 0}},    // along the first edge of positive length
        {30, {30, 0}},    // exactly at the inner corner
        {50, {30, 20}},   // along the second edge
        {70, {30, 40}},   // the whole length: the last point
        {500, {30, 40}},  // past the end
        {-10, {-10, 0}},  // backwards along the first edge of positive length
    };
    for (const auto& c : cases) {
        FPoint at;
        path.GetPointAtDistance(c.distance, at);
        EXPECT_EQ(at, c.expected) << c.distance;
    }
}

TEST_F(MovePathTest, EmptyAndSinglePointRoutesHaveNoLength) {
    CPropMovePath empty;
    empty.SetPolygon(Polygon2D());
    EXPECT_EQ(empty.GetLength(), 0.0f);
    FPoint at;
    empty.GetPointAtDistance(25, at);
    // A path without points has a fixed answer, so the caller's point is always filled in.
    EXPECT_EQ(at, (FPoint{400, 300}));

    const auto single = PathThrough({{7, 9}});
    EXPECT_EQ(single->GetLength(), 0.0f);
    // With a single point there is no direction to go in, so any distance gives that point.
    single->GetPointAtDistance(25, at);
    EXPECT_EQ(at, (FPoint{7, 9}));
}

TEST_F(MovePathTest, ANewPathIsTheOpenDiagonal) {
    // Created through the class information, as for a new object, so the defaults are checked and
    // not a polygon set by the test.
    std::unique_ptr<CObject> created = CPropMovePath::SGetClassInfo()->CreateObject();
    const auto& path = static_cast<const CPropMovePath&>(*created);
    ASSERT_EQ(path.GetOutline().GetCount(), 2u);
    EXPECT_EQ(path.GetOutline().GetPoint(0), (FPoint{-50, 50}));
    EXPECT_EQ(path.GetOutline().GetPoint(1), (FPoint{50, -50}));
    EXPECT_FALSE(path.GetOutline().IsClosed());
}

TEST_F(MovePathTest, APropFollowsAPathOfLengthHundredToExactlyHundred) {
    CProp* walker = PushWalk(WalkLayout("0, 0, 100, 0", WalkScript(64)));
    ASSERT_NE(walker, nullptr);
    CExpressionVariableHasReachedEndOfMovePath reached;
    CExpressionValue atEnd;
    int frames = 0;
    // 64 pixels per second pass 100 pixels during the 94th step of a sixtieth of a second.
    for (; frames < 200; ++frames) {
        ScriptContext context;
        context.owner = walker;
        reached.Evaluate(context, atEnd);
        if (atEnd.GetInt() != 0)
            break;
        GetPlayfieldStack().Update(kStep);
    }
    // 100 / 64 = 1.5625 seconds, or 93.75 steps, so the end falls within step 94.
    EXPECT_EQ(frames, 94);
    // A full step 94 would reach about 100.27; the distance must be cut to the path's length
    // exactly.
    EXPECT_EQ(GetPropDistanceAlongPath(*walker), 100.0f);
    FPoint at;
    walker->GetCurrentPosition(at);
    // The path's origin is at (100, 300) and its last point is 100 to the right, which gives (200,
    // 300).
    EXPECT_NEAR(at.x, 200.0f, 1e-3f);
    EXPECT_EQ(at.y, 300.0f);

    // The path came from the pushed copy of the layout, not from the library's.
    CPropMovePath* path = GetPropMovePath(*walker);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(GetPlayfieldStack().GetTopLayout()->FindLayerOfProp(path) != nullptr);
}

TEST_F(MovePathTest, AStepOfNoTimeLeavesTheVelocityAlone) {
    CProp* walker = PushWalk(WalkLayout("0, 0, 100, 0", WalkScript(64)));
    ASSERT_NE(walker, nullptr);
    // One normal step first, so that there is a velocity to keep.
    GetPlayfieldStack().Update(kStep);
    FPoint before;
    walker->GetVelocity(before);
    EXPECT_NEAR(before.x, 64.0f, 1e-2f);
    // No distance in no time: a division of the two would give a value that is not a number, and
    // the velocity must stay as it was instead.
    GetPlayfieldStack().Update(0);
    FPoint after;
    walker->GetVelocity(after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(std::isfinite(after.x));
}

TEST_F(MovePathTest, APathDeletedUnderAWalkerEndsTheWalk) {
    CProp* walker = PushWalk(WalkLayout("0, 0, 100, 0", WalkScript(64)));
    ASSERT_NE(walker, nullptr);
    // The step lets the script select the path, so the walker holds a pointer to it when it is
    // deleted.
    GetPlayfieldStack().Update(kStep);
    CPropMovePath* path = GetPropMovePath(*walker);
    ASSERT_NE(path, nullptr);
    CPlayfieldLayer* layer = GetPlayfieldStack().GetTopLayout()->FindLayerOfProp(path);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->DeleteProp(path));
    // Deleting the path must clear the walker's pointer. From here on `path` itself may not be
    // followed.
    EXPECT_EQ(GetPropMovePath(*walker), nullptr);
    // The walk finishes without a path; the walker keeps its last velocity and the frame runs.
    GetPlayfieldStack().Update(kStep);
    // The distance from the first step, about 1.07, is still there after the path has gone.
    EXPECT_GT(GetPropDistanceAlongPath(*walker), 0.0f);
}

TEST_F(MovePathTest, TheMovePathIsSavedAsAReferenceAndReadBack) {
    auto layout = fixtures::ReadAsLayout(WalkLayout("0, 0, 100, 0", WalkScript(64)));
    ASSERT_NE(layout, nullptr);
    CProp* walker = layout->FindPropByName("Walker");
    auto* route = static_cast<CPropMovePath*>(layout->FindPropByName("Route"));
    // Set directly, without running the script, so the saved link comes from these two calls
    // alone.
    SetPropMovePath(*walker, route);
    SetPropDistanceAlongPath(*walker, 12.5f);

    fixtures::MemoryObjectFile file("", true);
    WriteAscii(*layout, file.File(), true);
    // The references have to be finished before the text is read back, since the walker's path is
    // stored as one.
    ASSERT_TRUE(file.File().FinishReferences());
    auto reread = fixtures::ReadAsLayout(file.Text());
    ASSERT_NE(reread, nullptr);
    CProp* rereadWalker = reread->FindPropByName("Walker");
    ASSERT_NE(rereadWalker, nullptr);
    // The pointers themselves are compared: the walker must hold the path of the layout just read,
    // neither the first layout's nor a separate copy.
    EXPECT_EQ(GetPropMovePath(*rereadWalker), reread->FindPropByName("Route"));
    // 12.5 has an exact binary form, so it can be compared for equality after passing through
    // text.
    EXPECT_EQ(GetPropDistanceAlongPath(*rereadWalker), 12.5f);
    // A prop pointed at carries its weak-pointer list only in memory.
    EXPECT_EQ(file.Text().find("PointerToBeNulledArray"), std::string::npos);
}
