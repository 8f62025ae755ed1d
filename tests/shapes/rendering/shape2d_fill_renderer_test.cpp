/*
 * Renders small paths with CShape2DFillRenderer and checks single pixels, the reported
 * m_AffectedRect and the return value. Most expected values follow from simple geometry on whole
 * or half pixels. Two larger tests instead compare two renderings byte for byte: one at different
 * row levels, the other through dirty runs against a clipped render per run. Another follows the
 * rendering buffer property attached to a frame as the frame's reported size changes.
 */
#include "shapes/rendering/shape2d_fill_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/row_kernels.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/rendering_buffer_property.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;
using fixtures::Bgra32At;
using fixtures::RectanglePath;

class ShapeFill : public fixtures::ShapeTest {};

// A CFrame that reports another size over the same pixel block, as a frame freed and made again
// at the same address would.
class ResizedView : public CFrame {
public:
    // A view size of zero falls back to the real size. A view must not be larger than the created
    // block, since drawing trusts the reported size.
    std::uint32_t GetWidth() const override {
        return m_ViewWidth ? m_ViewWidth : CFrame::GetWidth();
    }
    std::uint32_t GetHeight() const override {
        return m_ViewHeight ? m_ViewHeight : CFrame::GetHeight();
    }
    // Keeps the pitch, counted in pixels, equal to the reported width, so the rows of a narrower
    // view lie closer together in the same block.
    std::uint32_t GetPitch() const override { return GetWidth(); }

    std::uint32_t m_ViewWidth = 0;
    std::uint32_t m_ViewHeight = 0;
};

}  // namespace

TEST_F(ShapeFill, NeedsAPathWithCommands) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 8, 8, {1, 2, 3, 4});
    CShape2DFillRenderer renderer;
    // No path has been set yet.
    EXPECT_FALSE(renderer.Render(frame));
    Shape2DPath points;
    // This path holds a point but no command that uses it, which counts as nothing to render.
    points.InsertPoint(0, 1, 1);
    renderer.m_Path = &points;
    EXPECT_FALSE(renderer.Render(frame));

    // A lone MoveTo is a command, so the render succeeds, with an empty rectangle at the point and
    // no pixel changed.
    Shape2DPath move;
    move.MoveTo(3, 4);
    renderer.m_Path = &move;
    CFrame before;
    before.CopyFrom(frame);
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{3, 4, 3, 4}));
    EXPECT_EQ(fixtures::CountChangedPixels(frame, before), 0u);
}

TEST_F(ShapeFill, ReportsBoundsOfTheTranslatedPathAndDrawsInsideThem) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 16, 12, {0, 0, 0, 255});
    CFrame before;
    before.CopyFrom(frame);
    const Shape2DPath square = RectanglePath(0, 0, 10, 10);
    CShape2DFillRenderer renderer;
    renderer.m_Path = &square;
    renderer.m_X = 2.5f;
    renderer.m_Color.Set(255, 0, 0);

    // With m_Draw at 0 the renderer works out the bounds and leaves the pixels alone.
    renderer.m_Draw = 0;
    EXPECT_TRUE(renderer.Render(frame));
    // The move by 2.5 puts the square at x from 2.5 to 12.5; rounding outwards gives 2 and 13.
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{2, 0, 13, 10}));
    EXPECT_EQ(fixtures::CountChangedPixels(frame, before), 0u);

    renderer.m_Draw = 1;
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_EQ(Bgra32At(frame, 5, 5), (Bgra{0, 0, 255, 255}));
    // Half of pixel 2 is covered: half red over black.
    EXPECT_EQ(Bgra32At(frame, 2, 5).b, 0);
    EXPECT_NEAR(Bgra32At(frame, 2, 5).r, 128, 1);
    // Columns 1 and 13 and row 10 lie just outside the bounds, whose right and bottom edges are
    // exclusive.
    EXPECT_EQ(Bgra32At(frame, 1, 5), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 13, 5), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 5, 10), (Bgra{0, 0, 0, 255}));
}

TEST_F(ShapeFill, StaysInsideTheClipRectangle) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 10, 10, {0, 0, 0, 255});
    const Shape2DPath square = RectanglePath(-3, -3, 9, 9);
    CShape2DFillRenderer renderer;
    renderer.m_Path = &square;
    renderer.m_UseClipRect = 1;
    // The square covers -3 to 9 both ways, so all four edges of the result come from the clip.
    renderer.m_ClipRect = {0, 0, 5, 5};
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{0, 0, 5, 5}));
    // No colour was set, so this also shows that the default is opaque white.
    EXPECT_EQ(Bgra32At(frame, 4, 4), (Bgra{255, 255, 255, 255}));
    EXPECT_EQ(Bgra32At(frame, 5, 2), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 2, 5), (Bgra{0, 0, 0, 255}));
}

TEST_F(ShapeFill, MapsFrameCoordinatesThroughTheOrigin) {
    CFrame frame;
    // With its origin at (10, 20), this frame covers x from 10 to 13 and y from 20 to 23.
    fixtures::MakeFilledFrame(frame, 4, 4, {0, 0, 0, 255}, 10, 20);
    const Shape2DPath pixel = RectanglePath(10, 20, 11, 21);
    CShape2DFillRenderer renderer;
    renderer.m_Path = &pixel;
    renderer.m_Color.Set(0, 255, 0);
    EXPECT_TRUE(renderer.Render(frame));
    // Reads the first pixel in memory, without going through the origin, to show that (10, 20)
    // lands there.
    EXPECT_EQ(*reinterpret_cast<const Bgra*>(frame.GetPixels()), (Bgra{0, 255, 0, 255}));
    EXPECT_EQ(Bgra32At(frame, 11, 20), (Bgra{0, 0, 0, 255}));

    ColorValue found;
    // GetPixelAt takes the same coordinates as the path, not offsets into the frame.
    EXPECT_TRUE(renderer.GetPixelAt(10, 20, &found));
    EXPECT_EQ(found.GetGreen(), 255);
    EXPECT_FALSE(renderer.GetPixelAt(12, 20, nullptr));
}

TEST_F(ShapeFill, BlendsByTheAdditiveAndKeepAlphaFlags) {
    using Flag = CRenderableObject::Flag;
    // With no flags, alpha 4 at full coverage leaves the pixel, while 251 copies the colour with
    // its alpha; in between, the colour is blended and the destination alpha stays, as in the half
    // covered case that keeps 40. Additive alone also keeps the destination alpha and stops at
    // 255.
    const struct {
        std::uint32_t flags;
        Bgra destination;
        // Given as red, green, blue, alpha, while Bgra starts with blue: {200, 100, 50, 251} is
        // expected as {50, 100, 200, 251}.
        ColorValue colour;
        float coverage;  // the part of the pixel the shape covers
        // With kKeepDestinationAlpha two alphas of 128 join to 128 + 128 - 128 * 128 / 255, about
        // 191, and white over black becomes about 255 * 128 / 191, stored as 169. With kAdditive
        // as well, colours are added weighted by alpha: 100 at 64 and 200 at 128 give about 25 +
        // 100 = 125, which at the resulting alpha of 128 is 250.
        Bgra expected;
    } cases[] = {
        {0, {10, 20, 30, 40}, {200, 100, 50, 4}, 1, {10, 20, 30, 40}},
        {0, {10, 20, 30, 40}, {200, 100, 50, 251}, 1, {50, 100, 200, 251}},
        {0, {0, 0, 0, 40}, {255, 255, 255, 255}, 0.5f, {127, 127, 127, 40}},
        {Flag::kAdditive, {255, 255, 255, 7}, {255, 255, 255, 255}, 1, {255, 255, 255, 7}},
        {Flag::kAdditive, {100, 100, 100, 7}, {0, 0, 0, 128}, 1, {100, 100, 100, 7}},
        {Flag::kAdditive, {100, 100, 100, 7}, {200, 0, 0, 128}, 1, {100, 100, 199, 7}},
        {Flag::kKeepDestinationAlpha, {9, 9, 9, 0}, {30, 60, 90, 128}, 1, {90, 60, 30, 128}},
        {Flag::kKeepDestinationAlpha, {9, 9, 9, 0}, {30, 60, 90, 255}, 0.5f, {90, 60, 30, 128}},
        {Flag::kKeepDestinationAlpha,
         {0, 0, 0, 255},
         {255, 255, 255, 128},
         1,
         {127, 127, 127, 255}},
        {Flag::kKeepDestinationAlpha,
         {0, 0, 0, 128},
         {255, 255, 255, 128},
         1,
         {169, 169, 169, 191}},
        {Flag::kAdditive | Flag::kKeepDestinationAlpha,
         {9, 9, 9, 0},
         {30, 60, 90, 128},
         1,
         {90, 60, 30, 128}},
        {Flag::kAdditive | Flag::kKeepDestinationAlpha,
         {200, 9, 9, 255},
         {255, 255, 255, 128},
         1,
         {255, 136, 136, 255}},
        {Flag::kAdditive | Flag::kKeepDestinationAlpha,
         {100, 100, 100, 64},
         {200, 200, 200, 128},
         1,
         {250, 250, 250, 128}},
    };
    int row = 0;
    for (const auto& c : cases) {
        CFrame frame;
        fixtures::MakeFilledFrame(frame, 3, 3, c.destination);
        // The middle pixel, covered whole or across its left part.
        const Shape2DPath shape = RectanglePath(3 - c.coverage, -1, 4, 4);
        CShape2DFillRenderer renderer;
        renderer.m_Path = &shape;
        renderer.m_Flags = c.flags;
        renderer.m_Color = c.colour;
        EXPECT_TRUE(renderer.Render(frame));
        // The shape starts at x = 2 for coverage 1 and at 2.5 for coverage 0.5, so column 1 stays
        // untouched and column 2 is covered wholly or by half.
        EXPECT_EQ(Bgra32At(frame, 1, 1), c.destination) << "case " << row;
        EXPECT_EQ(Bgra32At(frame, 2, 1), c.expected) << "case " << row;
        ++row;
    }
}

TEST_F(ShapeFill, FillsEveryPathByTheNonZeroRule) {
    // Two squares wound the same way: the even-odd rule would leave the inner one open.
    Shape2DPath nested = RectanglePath(0, 0, 10, 10);
    // The inner square has a winding number of 2, which is filled under the non-zero rule and open
    // under even-odd.
    nested.MoveTo(3, 3);
    nested.LineTo(7, 3);
    nested.LineTo(7, 7);
    nested.LineTo(3, 7);
    nested.LineTo(3, 3);
    nested.SetFillRule(Shape2DFillRule::EvenOdd);
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 10, 10, {0, 0, 0, 255});
    CShape2DFillRenderer renderer;
    renderer.m_Path = &nested;
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_EQ(Bgra32At(frame, 5, 5), (Bgra{255, 255, 255, 255}));
    // The renderer ignores the path's own rule and must not change it either.
    EXPECT_EQ(nested.GetFillRule(), Shape2DFillRule::EvenOdd);
}

TEST_F(ShapeFill, OnlyReportsBoundsOnFramesThatAreNotThirtyTwoBit) {
    CFrame frame;
    // Nothing fills this frame, so the zero pixels checked below are those it was created with.
    frame.Create(6, 6, 24);
    const Shape2DPath square = RectanglePath(0, 0, 6, 6);
    CShape2DFillRenderer renderer;
    renderer.m_Path = &square;
    EXPECT_TRUE(renderer.Render(frame));
    EXPECT_EQ(renderer.m_AffectedRect, (IRect{0, 0, 6, 6}));
    for (const Bgra& pixel : fixtures::Pixels24(frame))
        EXPECT_EQ(pixel, (Bgra{0, 0, 0, 0}));
}

TEST_F(ShapeFill, RenderingBufferFollowsTheFramesSizeAsWellAsItsPixels) {
    ResizedView frame;
    frame.Create(16, 16, 32);
    // 8 x 4 fits inside the 16 x 16 block, so the pixel address stays the same while the size
    // differs.
    frame.m_ViewWidth = 8;
    frame.m_ViewHeight = 4;
    CAggRenderingBufferFrameProperty& property = GetAggRenderingBuffer(frame);
    EXPECT_EQ(property.GetAttachedPixels(), frame.GetPixels());
    EXPECT_EQ(property.GetAttachedWidth(), 8u);
    EXPECT_EQ(property.GetAttachedHeight(), 4u);
    // The stride is in bytes: 8 pixels of 4 bytes.
    EXPECT_EQ(property.GetAttachedStride(), 32);

    frame.m_ViewWidth = 16;
    frame.m_ViewHeight = 16;
    // The frame keeps one property object; asking again brings it up to date, so the reference
    // taken above stays usable.
    EXPECT_EQ(&GetAggRenderingBuffer(frame), &property);
    EXPECT_EQ(property.GetAttachedPixels(), frame.GetPixels());
    EXPECT_EQ(property.GetAttachedHeight(), 16u);
    EXPECT_EQ(property.GetAttachedStride(), 64);

    // Every row of the larger view is drawn into.
    const Shape2DPath square = RectanglePath(0, 0, 16, 16);
    CShape2DFillRenderer renderer;
    renderer.m_Path = &square;
    EXPECT_TRUE(renderer.Render(frame));
    // Row 15 would stay blank if the buffer still had the height of 4 from the first call.
    EXPECT_EQ(Bgra32At(frame, 15, 15), (Bgra{255, 255, 255, 255}));

    frame.Free();
    // m_ViewHeight is still 16, so the height of 0 expected below comes from the missing pixels
    // and not from the reported size.
    GetAggRenderingBuffer(frame);
    EXPECT_EQ(property.GetAttachedPixels(), nullptr);
    EXPECT_EQ(property.GetAttachedHeight(), 0u);
}

TEST_F(ShapeFill, BlendsTheSameBytesAtEveryRowLevel) {
    // A many-sided shape whose rows hold groups of pixels wholly covered, partly covered and
    // outside, over pixels of every value, in colours whose weights at full coverage lie below,
    // at and above the thresholds of leaving the pixel and of copying the colour.
    Shape2DPath shape;
    // Corners alternate between an outer and an inner radius. As the number is odd, the last and
    // first corners are both outer ones, joined by one longer edge. The shape spans about 11 to 70
    // across and 4 to 63 down, inside the 83 x 67 frame.
    constexpr int kSides = 37;
    for (int i = 0; i < kSides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSides;
        const float radius = i % 2 == 0 ? 29.3f : 21.7f;
        const FloatPoint point{40.2f + radius * std::cos(angle), 33.6f + radius * std::sin(angle)};
        if (i == 0)
            shape.MoveToPoint(point);
        else
            shape.LineToPoint(point);
    }
    shape.ClosePolygon();
    auto noise = [](CFrame& frame) {
        frame.Create(83, 67, 32);
        std::uint32_t seed = 12345;
        for (std::int32_t y = 0; y < 67; ++y)
            for (std::int32_t x = 0; x < 83; ++x)
                for (int k = 0; k < 4; ++k) {
                    seed = seed * 1664525u + 1013904223u;
                    // Takes the top byte, because the low bits of such a generator repeat after
                    // short periods.
                    frame.PixelAddress(x, y)[k] = static_cast<std::uint8_t>(seed >> 24);
                }
    };
    for (const int alpha : {3, 4, 5, 128, 250, 251, 255}) {
        CFrame scalar, best, before;
        noise(scalar);
        noise(best);
        noise(before);
        CShape2DFillRenderer renderer;
        renderer.m_Path = &shape;
        renderer.m_Color = ColorValue(230, 70, 15, alpha);
        // The row level is held outside the renderer, so it is set before each of the two renders;
        // the loop ends with the best level in force.
        SetRowLevel(RowLevel::kScalar);
        EXPECT_TRUE(renderer.Render(scalar));
        SetRowLevel(GetBestRowLevel());
        EXPECT_TRUE(renderer.Render(best));
        EXPECT_EQ(fixtures::CountChangedPixels(scalar, best), 0u) << alpha;
        // Up to alpha 4 the fill may leave the frame as it was, so a visible change is required
        // from 5 on.
        if (alpha > 4) {
            EXPECT_GT(fixtures::CountChangedPixels(scalar, before), 1000u) << alpha;
        }
    }
}

// A dirty-rectangle frame that redraws only what is dirty hands the fill all its dirty runs at
// once, and the path is rasterised once for all of them: the bytes must be those of one render
// clipped to each run in turn, in every blend mode, nothing drawn outside the runs.
TEST_F(ShapeFill, AFillThroughDirtyRunsDrawsWhatARenderPerRunDraws) {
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
        // Drops whatever Create and Fill marked, so that the marks below are the dirty area. They
        // do not overlap, which matters because a translucent colour blended twice would differ.
        frame.ClearOwnDirty();
        for (const IRect& mark : marks)
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, mark);
    };
    const std::uint32_t modes[] = {
        0, CRenderableObject::kAdditive, CRenderableObject::kKeepDestinationAlpha,
        CRenderableObject::kAdditive | CRenderableObject::kKeepDestinationAlpha};
    for (const std::uint32_t flags : modes) {
        CDirtyRectFrame once, perRun, before;
        make(once);
        make(perRun);
        make(before);
        CShape2DFillRenderer fill;
        fill.m_Path = &path;
        fill.m_Flags = flags;
        fill.m_Color = ColorValue(200, 30, 90, 140);
        // Set on this frame alone: the others keep their draw mode, and perRun is limited by the
        // clip of each render.
        once.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
        EXPECT_TRUE(once.DrawRenderable(fill));
        RectArray runs;
        // Both frames were marked alike, so the runs of perRun stand for those used in once.
        perRun.GetDirtyRects(runs, CDirtyRectFrame::kOwnGrid);
        // With few runs the test would say little about drawing many at once.
        ASSERT_GT(runs.GetCount(), 4u);
        for (std::uint32_t i = 0; i < runs.GetCount(); ++i) {
            CShape2DFillRenderer alone;
            alone.m_Path = &path;
            alone.m_Flags = flags;
            alone.m_Color = fill.m_Color;
            alone.m_UseClipRect = 1;
            alone.m_ClipRect = runs[i];
            (void)alone.Render(perRun);
        }
        EXPECT_EQ(fixtures::CountChangedPixels(once, perRun), 0u) << flags;
        // Two frames that both stayed blank would also be equal; this rules that out.
        EXPECT_GT(fixtures::CountChangedPixels(once, before), 2000u) << flags;
        // The runs leave the fill's clip as it was.
        EXPECT_EQ(fill.m_UseClipRect, 0);
    }
}
