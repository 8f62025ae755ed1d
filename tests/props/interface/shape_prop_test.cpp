/*
 * Checks how a shape prop draws, reports its bounds, answers editor picking and changes its path.
 * The fixture resets the shape and places it at (400, 300), and tests replace its path or colours
 * as needed. Path points are relative to that position, so drawing, picking and recentring have to
 * agree on it. Bounds are read after Draw, since they describe what was drawn.
 */
#include <gtest/gtest.h>

#include "frames/frame.h"
#include "props/interface/shape_prop.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

class ShapePropTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        SetDefaultBitDepth(32);
        m_Shape.ResetToDefaults();
        m_Shape.SetPositionInt(IPoint{400, 300});
    }
    // Replaces the whole path with a single segment, its points given relative to the prop's
    // position.
    void SetLine(FloatPoint from, FloatPoint to) {
        Shape2DPath path;
        path.MoveTo(from.x, from.y);
        path.LineTo(to.x, to.y);
        m_Shape.SetShapePath(path);
    }

    fixtures::PropTestScreen m_Screen;
    CPropShape m_Shape;
};

TEST_F(ShapePropTest, DrawsItsLeafAroundThePositionAndPicksInside) {
    m_Screen.Screen().Clear();
    m_Shape.Draw();
    IRect bounds;
    m_Shape.GetDrawnBounds(bounds);
    EXPECT_NEAR(bounds.left, 350, 2);
    EXPECT_NEAR(bounds.top, 250, 2);
    EXPECT_NEAR(bounds.right, 450, 2);
    EXPECT_NEAR(bounds.bottom, 350, 2);
    // The leaf's middle is filled white; the corner outside its curve is not.
    const std::uint8_t* inside = m_Screen.Screen().PixelAddress(400, 300);
    EXPECT_EQ(inside[2], 255);
    EXPECT_TRUE(m_Shape.HitTestEditorPoint(IPoint{400, 300}));
    EXPECT_FALSE(m_Shape.HitTestEditorPoint(IPoint{600, 300}));
    // The first rectangle starts at 440 and overlaps the leaf, whose right edge is near 450; the
    // second starts at 500 and misses it.
    EXPECT_TRUE(m_Shape.IntersectsEditorRect(IRect{440, 290, 500, 310}));
    EXPECT_FALSE(m_Shape.IntersectsEditorRect(IRect{500, 290, 520, 310}));
}

TEST_F(ShapePropTest, WithoutColoursNothingDrawsAndTheBoundsStayEmpty) {
    // An alpha of 0 is what turns the fill and the outline off; the white in the other channels
    // has no effect.
    m_Shape.SetFill(ColorValue(255, 255, 255, 0), 0);
    m_Shape.SetOutline(ColorValue(255, 255, 255, 0), 1.0f, 0);
    m_Screen.Screen().Clear();
    m_Shape.Draw();
    EXPECT_EQ(fixtures::ColouredColumns(m_Screen.Screen(), 300), std::make_pair(-1, -1));
    IRect bounds;
    m_Shape.GetDrawnBounds(bounds);
    EXPECT_EQ(bounds, CPropShape::kNoBounds);
    // Such bounds count as off the screen: only the prop's icon, at its position, picks it.
    EXPECT_TRUE(m_Shape.HitTestEditorPoint(IPoint{400, 300}));
    EXPECT_FALSE(m_Shape.HitTestEditorPoint(IPoint{430, 330}));
}

// A lone point has no length, so only the outline's width can make it visible: 0.2 is too thin and
// 1.0 is enough. The same 0.2 shows once the path is a segment, and an empty path stays invisible.
TEST_F(ShapePropTest, OnePointShowsOnlyAsAWideEnoughDot) {
    Shape2DPath dot;
    dot.MoveTo(0, 0);
    m_Shape.SetShapePath(dot);
    m_Shape.SetOutline(ColorValue(255, 255, 255, 255), 0.2f, 0);
    EXPECT_TRUE(m_Shape.IsInvisible());
    m_Shape.SetOutline(ColorValue(255, 255, 255, 255), 1.0f, 0);
    EXPECT_FALSE(m_Shape.IsInvisible());
    m_Shape.SetOutline(ColorValue(255, 255, 255, 255), 0.2f, 0);
    SetLine({0, 0}, {1, 1});
    EXPECT_FALSE(m_Shape.IsInvisible());
    m_Shape.SetShapePath(Shape2DPath());
    EXPECT_TRUE(m_Shape.IsInvisible());
}

// The path's centre, (50, 25), is taken off the points and added to the position, so the shape
// stays put on the screen: (400, 300) becomes (450, 325). The texture offset takes up the same
// amount.
TEST_F(ShapePropTest, RecentringMovesThePropAndKeepsTheTextureInPlace) {
    SetLine({0, 0}, {100, 50});
    m_Shape.Recenter();
    const auto points = m_Shape.GetShapePath().GetPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (FloatPoint{-50, -25}));
    EXPECT_EQ(points[1], (FloatPoint{50, 25}));
    EXPECT_EQ(*m_Shape.GetPositionInt(), (IPoint{450, 325}));
    EXPECT_EQ(m_Shape.GetTextureOffset(), (IPoint{50, 25}));

    m_Shape.ScalePoints(2);
    m_Shape.RotatePoints(3.14159265f / 2);
    const FloatPoint turned = m_Shape.GetShapePath().GetPoints()[1];
    // Doubling turns (50, 25) into (100, 50), and the quarter turn maps (x, y) to (-y, x), giving
    // (-50, 100). The angle is a rounded float, hence the tolerance.
    EXPECT_NEAR(turned.x, -50, 0.1f);
    EXPECT_NEAR(turned.y, 100, 0.1f);
}

}  // namespace
