#include "shapes/rendering/shape2d_coverage_shelf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frames/dirty/dirty_rect_frame.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_fill_renderer.h"
#include "shapes/rendering/shape2d_outline_renderer.h"
#include "shapes/rendering/shape2d_stroke_shelf.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

class CoverageShelf : public fixtures::ShapeTest {};
class StrokeShelf : public fixtures::ShapeTest {};

const IRect kDirtyMarks[] = {
    {-10, 5, 70, 40}, {30, 50, 150, 75}, {90, 100, 170, 150}, {0, 80, 60, 120}};

// A frame of 160 x 140 with some colour and alpha, its dirty runs drawn alone when asked.
void MakeBoard(CDirtyRectFrame& frame, bool dirtyRuns) {
    frame.Create(160, 140, 32);
    frame.Fill(ColorValue(40, 80, 120, 200));
    frame.ClearOwnDirty();
    if (!dirtyRuns)
        return;
    for (const IRect& mark : kDirtyMarks)
        frame.MarkDirty(CDirtyRectFrame::kOwnGrid, mark);
    frame.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
}

// A hexagonal cell with corners off the pixel grid, its centre at (x, y).
Shape2DPath Cell(float x, float y) {
    Shape2DPath path;
    for (int corner = 0; corner < 6; ++corner) {
        const float a = 0.3f + 1.0471976f * static_cast<float>(corner);
        const float cx = x + 13.7f * std::sin(a);
        const float cy = y - 13.7f * std::cos(a);
        if (corner == 0)
            path.MoveTo(cx, cy);
        else
            path.LineTo(cx, cy);
    }
    return path;
}

}  // namespace

// Cells drawn from the shelf must be the bytes of cells rasterised afresh: at whole-pixel moves
// of one another (found on the shelf), at other places within a pixel (shelved apart), across
// negative coordinates and the frame's origin, through a clip and through dirty runs.
TEST_F(CoverageShelf, PaintsTheBytesOfAFreshFillWhereverAShapeLands) {
    struct Place {
        float x, y;
        std::int32_t originX, originY;
        bool clipped;
    };
    const Place places[] = {{20.25f, 30.5f, 0, 0, false},    {61.25f, 30.5f, 0, 0, false},
                            {20.25f, 71.5f, 0, 0, true},     {-3.75f, 9.5f, 0, 0, false},
                            {100.25f, 120.5f, -7, 5, false}, {20.3f, 30.5f, 0, 0, false},
                            {45.0f, 88.125f, 3, -2, true},   {46.0f, 89.125f, 3, -2, false},
                            {130.25f, -2.5f, 0, 0, false},   {80.25f, 60.5f, 0, 0, true}};
    for (const bool dirtyRuns : {false, true}) {
        Shape2DCoverageShelf shelf;
        CDirtyRectFrame shelved, fresh;
        MakeBoard(shelved, dirtyRuns);
        MakeBoard(fresh, dirtyRuns);
        std::uint32_t drawn = 0;
        for (const Place& place : places) {
            const Shape2DPath path = Cell(place.x, place.y);
            for (CDirtyRectFrame* frame : {&shelved, &fresh}) {
                frame->SetOrigin(place.originX, place.originY);
                CShape2DFillRenderer fill;
                fill.m_Path = &path;
                fill.m_Color = ColorValue(200, 30, 90, 140);
                fill.m_UseClipRect = place.clipped ? 1 : 0;
                fill.m_ClipRect = IRect{0, 0, 90, 70};
                fill.m_CoverageShelf = frame == &shelved ? &shelf : nullptr;
                (void)frame->DrawRenderable(fill);
            }
            ASSERT_EQ(fixtures::CountChangedPixels(shelved, fresh), 0u)
                << place.x << ", " << place.y << (dirtyRuns ? " through dirty runs" : "");
            ++drawn;
        }
        // Whole-pixel moves share a shape; other places within a pixel do not.
        EXPECT_GT(shelf.GetCount(), 2u);
        EXPECT_LT(shelf.GetCount(), drawn);
    }
}

// A shelf full of shapes forgets them all and keeps going.
TEST_F(CoverageShelf, StartsAgainWhenFull) {
    Shape2DCoverageShelf shelf;
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(Shape2DCoverageShelf::kMaxShapes);
         ++i) {
        const std::int32_t key[] = {0, i, 0};
        EXPECT_EQ(shelf.Find(key), nullptr);
        shelf.Add(key).x = i;
        ASSERT_NE(shelf.Find(key), nullptr);
        EXPECT_EQ(shelf.Find(key)->x, i);
    }
    EXPECT_EQ(shelf.GetCount(), 1u);
}

// Lines blended from the shelf must be the bytes of lines stroked afresh: at whole-pixel moves of
// one another, at other places within a pixel, in every direction and at two widths, across the
// frame's edges and origin, long enough to be stroked in parts, through a clip and dirty runs.
TEST_F(StrokeShelf, BlendsTheBytesOfAFreshStrokeWhereverALineLands) {
    struct Line {
        float x1, y1, x2, y2, width;
        std::int32_t originX, originY;
        bool clipped;
    };
    const Line lines[] = {{10.3f, 20.7f, 40.1f, 28.2f, 1.0f, 0, 0, false},
                          {30.3f, 61.7f, 60.1f, 69.2f, 1.0f, 0, 0, false},
                          {30.3f, 61.7f, 60.1f, 69.2f, 1.0f, 0, 0, true},
                          {-5.7f, 3.5f, 20.2f, 40.9f, 1.0f, 3, -4, false},
                          {95.3f, 105.5f, 121.2f, 142.9f, 1.0f, 0, 0, false},
                          {80.5f, 90.25f, 60.75f, 50.5f, 1.5f, 0, 0, false},
                          {100.5f, 91.25f, 80.75f, 51.5f, 1.5f, -7, 5, true},
                          {100.5f, 91.25f, 80.75f, 51.5f, 1.0f, 0, 0, false},
                          {150.2f, 10.6f, 150.7f, 70.1f, 1.0f, 0, 0, false},
                          {-900.4f, 10.3f, 1100.2f, 120.8f, 1.0f, 0, 0, false},
                          {-899.4f, 11.3f, 1101.2f, 121.8f, 1.0f, 0, 0, false},
                          {40.3f, 20.7f, 40.3f, 20.7f, 1.0f, 0, 0, false}};
    for (const bool dirtyRuns : {false, true}) {
        Shape2DStrokeShelf shelf;
        CDirtyRectFrame shelved, fresh;
        MakeBoard(shelved, dirtyRuns);
        MakeBoard(fresh, dirtyRuns);
        for (const Line& line : lines) {
            Shape2DPath path;
            path.MoveTo(line.x1, line.y1);
            path.LineTo(line.x2, line.y2);
            for (CDirtyRectFrame* frame : {&shelved, &fresh}) {
                frame->SetOrigin(line.originX, line.originY);
                CShape2DOutlineRenderer stroke;
                stroke.m_Path = &path;
                stroke.m_Width = line.width;
                stroke.m_Color = ColorValue(200, 30, 90, 140);
                stroke.m_UseClipRect = line.clipped ? 1 : 0;
                stroke.m_ClipRect = IRect{0, 0, 90, 70};
                stroke.m_StrokeShelf = frame == &shelved ? &shelf : nullptr;
                (void)frame->DrawRenderable(stroke);
            }
            ASSERT_EQ(fixtures::CountChangedPixels(shelved, fresh), 0u)
                << line.x1 << ", " << line.y1 << (dirtyRuns ? " through dirty runs" : "");
        }
        EXPECT_GT(shelf.GetCount(), 4u);
        EXPECT_LT(shelf.GetCount(), std::size(lines));
    }
}
