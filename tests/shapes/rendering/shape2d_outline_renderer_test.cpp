/*
 * Strokes paths with CShape2DOutlineRenderer and checks when it refuses, which bounds it reports
 * and which pixels it paints in the different blend modes. Segment supplies the open two-point
 * lines used by the simpler cases, where the expected rows follow from the width. The last test
 * strokes a longer path through dirty runs and compares the bytes with a clipped stroke for each
 * run; both frames must start with the same pixels and the same marks.
 */
#include "shapes/rendering/shape2d_outline_renderer.h"

#include <gtest/gtest.h>

#include "frames/dirty/dirty_rect_frame.h"
#include "shapes/paths/shape2d_path.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;
using fixtures::Bgra32At;

class ShapeOutline : public fixtures::ShapeTest {};

Shape2DPath Segment(float x1, float y1, float x2, float y2) {
    Shape2DPath path;
    path.MoveTo(x1, y1);
    path.LineTo(x2, y2);
    return path;
}

}  // namespace

TEST_F(ShapeOutline, NeedsAPositiveWidthAndAPathWithPoints) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 12, 6, {0, 0, 0, 255});
    CFrame before;
    before.CopyFrom(frame);
    const Shape2DPath line = Segment(1, 3, 11, 3);
    CShape2DOutlineRenderer renderer;
    EXPECT_FALSE(renderer.Render(frame));
    renderer.m_Path = &line;
    for (float width : {0.0f, -2.0f}) {
        // A width of zero or less is refused even though the path is valid, and the frame must
        // stay as it was.
        renderer.m_Width = width;
        EXPECT_FALSE(renderer.Render(frame)) << width;
    }
    EXPECT_EQ(fixtures::CountChangedPixels(frame, before), 0u);
    // A line thinner than a pixel still leaves a mark through partial coverage.
    renderer.m_Width = 0.5f;
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_GT(fixtures::CountChangedPixels(frame, before), 0u);

    // With a valid width still set, the refusal here comes from the path having no points.
    const Shape2DPath empty;
    renderer.m_Path = &empty;
    EXPECT_FALSE(renderer.Render(frame));
}

TEST_F(ShapeOutline, WidensTheBoundsByTheWidth) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 8, 8, {0, 0, 0, 255});
    CFrame before;
    before.CopyFrom(frame);
    const Shape2DPath line = Segment(0, 0, 10, 0);
    CShape2DOutlineRenderer renderer;
    renderer.m_Path = &line;
    renderer.m_Width = 1.5f;
    renderer.m_Draw = 0;
    EXPECT_TRUE(renderer.Render(frame));
    // The bounds grow by the whole width on each side, not by half: -1.5 rounds out to -2 and 10 +
    // 1.5 to 12. The frame is 8 pixels wide, so its edges do not cut them.
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{-2, -2, 12, 2}));

    Shape2DPath point;
    point.MoveTo(4, 4);
    renderer.m_Path = &point;
    renderer.m_Width = 3;
    renderer.m_Draw = 1;
    EXPECT_TRUE(renderer.Render(frame));
    // A single point has no length to stroke, yet it reports bounds: 4 - 3 and 4 + 3. No pixel
    // changes.
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{1, 1, 7, 7}));
    EXPECT_EQ(fixtures::CountChangedPixels(frame, before), 0u);
}

TEST_F(ShapeOutline, StrokesAcrossTheWidthInTheBlendModeOfTheFlags) {
    const struct {
        std::uint32_t flags;
        Bgra destination;
        // The stroke is opaque red, so the plain mode replaces the pixel with its alpha. Additive
        // brings 40 + 255 to the limit of 255 and leaves alpha at 9. Keeping the destination alpha
        // raises it from 0 to 255.
        Bgra centre;  // on the line
    } cases[] = {
        {0, {40, 40, 40, 9}, {0, 0, 255, 255}},
        {CRenderableObject::kAdditive, {40, 40, 40, 9}, {40, 40, 255, 9}},
        {CRenderableObject::kKeepDestinationAlpha, {40, 40, 40, 0}, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        CFrame frame;
        // The origin puts rows -6 to 5 in the frame, so there are rows to check on both sides of
        // the line.
        fixtures::MakeFilledFrame(frame, 20, 12, c.destination, 0, -6);
        const Shape2DPath line = Segment(2, 0.5f, 18, 0.5f);
        CShape2DOutlineRenderer renderer;
        renderer.m_Path = &line;
        renderer.m_Width = 5;
        renderer.m_Flags = c.flags;
        renderer.m_Color.Set(255, 0, 0);
        EXPECT_TRUE(renderer.Render(frame));
        EXPECT_EQ(Bgra32At(frame, 10, 0), c.centre) << c.flags;
        EXPECT_EQ(Bgra32At(frame, 10, 2), c.centre) << c.flags;
        // Five pixels wide around y = 0.5: rows -2 to 2, nothing beyond.
        EXPECT_EQ(Bgra32At(frame, 10, -4), c.destination) << c.flags;
        EXPECT_EQ(Bgra32At(frame, 10, 5), c.destination) << c.flags;
        // Half the width is 2.5 and the line starts at x = 2, so an end reaching out by half the
        // width would touch column 0; the stroke stops at its end point instead.
        EXPECT_EQ(Bgra32At(frame, 0, 0), c.destination) << c.flags;
    }
}

TEST_F(ShapeOutline, DrawsTheFramesWideSmoothLines) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 16, 16, {0, 0, 0, 255});
    // Width 4 around y = 8 covers y from 6 to 10, so rows 7 and 8 are solid and row 12 is clear.
    frame.DrawSmoothLine(2, 8, 14, 8, ColorValue(0, 255, 0), 4);
    EXPECT_EQ(Bgra32At(frame, 8, 8), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 8, 7), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 8, 12), (Bgra{0, 0, 0, 255}));
}

// Through a dirty-rectangle frame's dirty runs the path is stroked once for all of them: the
// bytes must be those of one stroke clipped to each run in turn, translucent colours blended
// once where the line's own spans meet, nothing drawn outside the runs.
TEST_F(ShapeOutline, AStrokeThroughDirtyRunsDrawsWhatARenderPerRunDraws) {
    // The path is left open, so no stroke joins the last point to the first.
    Shape2DPath path;
    path.MoveTo(6.3f, 100.6f);
    path.LineTo(90.7f, 3.2f);
    path.LineTo(170.4f, 60.5f);
    path.LineTo(120.1f, 130.9f);
    path.LineTo(40.6f, 70.25f);
    const IRect marks[] = {{-2, 10, 50, 30},
                           {40, 38, 150, 60},
                           {100, 5, 180, 20},
                           {20, 70, 70, 120},
                           {130, 90, 200, 130}};
    auto make = [&](CDirtyRectFrame& frame) {
        frame.Create(192, 144, 32);
        frame.SetOrigin(-8, 4);
        frame.Fill(ColorValue(40, 80, 120, 200));
        // Clears the marks left by setting up the frame, so the runs come from the list above.
        frame.ClearOwnDirty();
        for (const IRect& mark : marks)
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, mark);
    };
    for (const float width : {1.0f, 2.5f}) {
        CDirtyRectFrame once, perRun, before;
        make(once);
        make(perRun);
        make(before);
        CShape2DOutlineRenderer stroke;
        stroke.m_Path = &path;
        stroke.m_Width = width;
        // Alpha 140 makes a pixel that is blended twice differ from one blended once.
        stroke.m_Color = ColorValue(200, 30, 90, 140);
        once.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
        EXPECT_TRUE(once.DrawRenderable(stroke));
        RectArray runs;
        // GetDirtyRects is asked of the frame that is not in kDirtyOnly mode; its marks equal
        // those of the other.
        perRun.GetDirtyRects(runs, CDirtyRectFrame::kOwnGrid);
        ASSERT_GT(runs.GetCount(), 4u);
        for (std::uint32_t i = 0; i < runs.GetCount(); ++i) {
            CShape2DOutlineRenderer alone;
            alone.m_Path = &path;
            alone.m_Width = width;
            alone.m_Color = stroke.m_Color;
            // The clip alone confines this stroke to its run, as Render is called directly on the
            // frame.
            alone.m_UseClipRect = 1;
            alone.m_ClipRect = runs[i];
            (void)alone.Render(perRun);
        }
        EXPECT_EQ(fixtures::CountChangedPixels(once, perRun), 0u) << width;
        // A thin line touches few pixels, so the lower limit is small; it still proves that
        // something was drawn.
        EXPECT_GT(fixtures::CountChangedPixels(once, before), 60u) << width;
        // Drawing through the runs must leave the caller's renderer unclipped.
        EXPECT_EQ(stroke.m_UseClipRect, 0);
    }
}
