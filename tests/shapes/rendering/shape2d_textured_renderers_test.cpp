/*
 * Draws textures through 2D paths with two renderers, one that fills a path and one that strokes
 * it as a ribbon, and checks the pixels they leave. A test points a renderer at its own texture
 * and path, sets flags, colour or scales, calls Render on a frame, then reads pixels or
 * m_AffectedRect back. The tiling and tint checks use a texture whose bytes hold each texel's own
 * coordinates, so a pixel read from the frame names the texel it came from. The last two tests
 * compare whole frames drawn by two routes that must agree.
 */
#include "shapes/rendering/shape2d_textured_renderers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frames/dirty/dirty_rect_frame.h"
#include "pixels/normal_blit_type.h"
#include "pixels/row_kernels.h"
#include "shapes/paths/shape2d_path.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;
using fixtures::Bgra32At;
using fixtures::RectanglePath;

class TexturedShape : public fixtures::ShapeTest {};

// Each texel tells where it is: blue x, green y, red 7, opaque.
Bgra Texel(std::int32_t x, std::int32_t y) {
    // The casts keep the low byte, so coordinates stay distinct below 256; the widest texture made
    // from these texels has 64 columns.
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
}

void MakeTexture(CFrame& texture, std::uint32_t width, std::uint32_t height) {
    texture.Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const Bgra texel = Texel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            // Four raw bytes are copied per texel, which suits a 32-bit frame; the 16-bit texture
            // further down is filled by a blit from such a frame instead.
            std::memcpy(
                texture.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &texel, 4);
        }
}

}  // namespace

TEST_F(TexturedShape, NeedsATextureAndAPathWithPoints) {
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 4, 4, {0, 0, 0, 255});
    CFrame texture;
    MakeTexture(texture, 4, 4);
    const Shape2DPath square = RectanglePath(0, 0, 4, 4);
    const Shape2DPath empty;

    CShape2DTexturedShapeRenderer fill;
    fill.m_Path = &square;
    EXPECT_FALSE(fill.Render(frame));
    fill.m_Texture = &texture;
    fill.m_Path = &empty;
    EXPECT_FALSE(fill.Render(frame));

    CShape2DTexturedOutlineRenderer outline;
    outline.m_Path = &square;
    EXPECT_FALSE(outline.Render(frame));
    outline.m_Texture = &texture;
    // A thickness of 0 is refused even with the texture and path in place. Setting it back to 1 on
    // the same renderer makes Render succeed, so the zero alone was the cause.
    outline.m_ThicknessScale = 0;
    EXPECT_FALSE(outline.Render(frame));
    outline.m_ThicknessScale = 1;
    EXPECT_TRUE(outline.Render(frame));
}

TEST_F(TexturedShape, TilesTheTextureInFrameCoordinates) {
    // Without reflection the texel is the frame x modulo the width, with negatives counted back
    // from the end: -1 gives 63 or 47, where the C++ remainder would give -1. With kReflect the
    // second tile runs backwards: at width 48, x 50 lies 2 into it and reads 47 - 2 = 45. At width
    // 64, x 128 opens the third tile and reads 0 again. One width is a power of two and the other
    // is not.
    const struct {
        std::uint32_t size;
        std::uint32_t flags;
        std::int32_t frameX;
        std::int32_t texelX;
    } cases[] = {
        {64, 0, 0, 0},
        {64, 0, 64, 0},
        {64, 0, -64, 0},
        {64, 0, -1, 63},
        {64, CShape2DTexturedShapeRenderer::kReflect, 64, 63},
        {64, CShape2DTexturedShapeRenderer::kReflect, 128, 0},
        {48, 0, 48, 0},
        {48, 0, 47, 47},
        {48, 0, -1, 47},
        {48, CShape2DTexturedShapeRenderer::kReflect, 50, 45},
    };
    for (const auto& c : cases) {
        CFrame texture;
        MakeTexture(texture, c.size, 4);
        CFrame frame;
        // An origin of -70 makes the 200 columns cover x from -70 to 129, which holds the frameX
        // of all cases, -64 to 128.
        fixtures::MakeFilledFrame(frame, 200, 2, {0, 0, 0, 0}, -70, 0);
        const Shape2DPath band = RectanglePath(-70, 0, 130, 2);
        CShape2DTexturedShapeRenderer fill;
        fill.m_Texture = &texture;
        fill.m_Path = &band;
        fill.m_Flags = c.flags;
        EXPECT_TRUE(fill.Render(frame));
        EXPECT_EQ(Bgra32At(frame, c.frameX, 1), Texel(c.texelX, 1))
            << c.size << " at " << c.frameX << " flags " << c.flags;
    }

    // An offset moves texel (0, 0) to minus the offset.
    CFrame texture;
    MakeTexture(texture, 16, 16);
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 8, 8, {0, 0, 0, 0}, 100, 100);
    const Shape2DPath square = RectanglePath(100, 100, 108, 108);
    CShape2DTexturedShapeRenderer fill;
    fill.m_Texture = &texture;
    fill.m_Path = &square;
    // The offset is added to the frame coordinate before wrapping: x 100 - 103 = -3 wraps to 13 of
    // 16, and y 100 - 101 = -1 wraps to 15.
    fill.m_TextureOffsetX = -103;
    fill.m_TextureOffsetY = -101;
    EXPECT_TRUE(fill.Render(frame));
    EXPECT_EQ(Bgra32At(frame, 103, 101), Texel(0, 0));
    EXPECT_EQ(Bgra32At(frame, 100, 100), Texel(13, 15));
}

TEST_F(TexturedShape, TintsWithTheColourUnlessItIsOpaqueWhite) {
    CFrame texture;
    MakeTexture(texture, 8, 8);
    const Shape2DPath square = RectanglePath(0, 0, 8, 8);
    // Opaque white copies the texel as it is, alpha 255 included, and kKeepDestinationAlpha
    // changes nothing about that. One step less alpha takes the blending route, which rounds down:
    // 4 * 254 / 255 is just under 4 and is expected as 3. Adding keeps the frame's alpha of 77,
    // and its colour bytes are expected 2 below the plain sum, 52 for 50 + 4, so exact addition
    // would fail this case.
    const struct {
        ColorValue colour;
        std::uint32_t flags;
        Bgra expected;  // at (4, 2), over (50, 50, 50, 77)
    } cases[] = {
        {ColorValue(255, 255, 255, 255), 0, {4, 2, 7, 255}},
        {ColorValue(255, 255, 255, 254), 0, {3, 1, 6, 0}},
        {ColorValue(255, 255, 255, 255), CRenderableObject::kAdditive, {52, 50, 55, 77}},
        {ColorValue(255, 255, 255, 255), CRenderableObject::kKeepDestinationAlpha, {4, 2, 7, 255}},
    };
    for (const auto& c : cases) {
        CFrame frame;
        fixtures::MakeFilledFrame(frame, 8, 8, {50, 50, 50, 77});
        CShape2DTexturedShapeRenderer fill;
        fill.m_Texture = &texture;
        fill.m_Path = &square;
        fill.m_Color = c.colour;
        fill.m_Flags = c.flags;
        EXPECT_TRUE(fill.Render(frame));
        EXPECT_EQ(Bgra32At(frame, 4, 2), c.expected) << c.flags;
    }
}

TEST_F(TexturedShape, ConvertsATextureOfAnotherDepthInPlaceOnce) {
    CFrame source;
    MakeTexture(source, 8, 8);
    CFrame texture;
    texture.Create(8, 8, 16);
    texture.BlitAt(source, 0, 0, NormalBlitType);
    texture.SetOrigin(-3, -5);

    CFrame frame;
    fixtures::MakeFilledFrame(frame, 8, 8, {0, 0, 0, 0});
    const Shape2DPath square = RectanglePath(0, 0, 8, 8);
    CShape2DTexturedShapeRenderer fill;
    fill.m_Texture = &texture;
    fill.m_Path = &square;
    // Even with m_Draw at 0, Render must report success and leave the texture converted to 32
    // bits.
    fill.m_Draw = 0;
    EXPECT_TRUE(fill.Render(frame));
    EXPECT_EQ(texture.GetBitsPerPixel(), 32u);
    // The conversion happens inside the caller's own frame, so the origin has to survive it;
    // otherwise lookups by coordinate would shift.
    EXPECT_EQ(texture.GetOriginX(), -3);
    EXPECT_EQ(texture.GetOriginY(), -5);
    // The picture survives the conversion (16 bits keep the top 5 bits of blue and red).
    const Bgra converted = Bgra32At(texture, 4 - 3, 6 - 5);
    // With the origin at (-3, -5), coordinate (1, 1) is column 4, row 6 of the pixels, so the
    // texel was blue 4, green 6. Blue 4 lies below the five bits kept and compares as 0, while
    // green keeps six bits and compares as 4.
    EXPECT_EQ(converted.a, 255);
    EXPECT_EQ(converted.g & 0xfc, 6 & 0xfc);
    EXPECT_EQ(converted.b & 0xf8, 0);
}

TEST_F(TexturedShape, StrokesARibbonAsThickAsTheScaledTexture) {
    // The bounds widen by half the texture's 16 rows times the thickness: 8, 16 and 4. The rows
    // drawn are a column of their own because they do not follow from the widening: 16 at both 1.0
    // and 2.0, and 4 at 0.5.
    const struct {
        float thickness;
        std::int32_t widen;
        std::int32_t ribbon;  // rows drawn across the line
    } cases[] = {{1.0f, 8, 16}, {2.0f, 16, 16}, {0.5f, 4, 4}};
    for (const auto& c : cases) {
        CFrame texture;
        MakeTexture(texture, 16, 16);
        CFrame frame;
        // The origin puts y 0 in the middle of the frame, leaving 20 rows on either side, enough
        // for the largest widening of 16.
        fixtures::MakeFilledFrame(frame, 40, 40, {0, 0, 0, 0}, 0, -20);
        Shape2DPath line;
        line.MoveTo(4, 0);
        line.LineTo(36, 0);
        CShape2DTexturedOutlineRenderer ribbon;
        ribbon.m_Texture = &texture;
        ribbon.m_Path = &line;
        ribbon.m_ThicknessScale = c.thickness;
        EXPECT_TRUE(ribbon.Render(frame));
        EXPECT_EQ(ribbon.m_AffectedRect, (IRect{4 - c.widen, -c.widen, 36 + c.widen, c.widen}))
            << c.thickness;
        std::int32_t drawn = 0;
        // Column 20 is midway along the line, away from both ends. The frame starts with alpha 0,
        // so a non-zero alpha marks a row the ribbon reached.
        for (std::int32_t y = -20; y < 20; ++y)
            drawn += Bgra32At(frame, 20, y).a != 0;
        EXPECT_NEAR(drawn, c.ribbon, 1) << c.thickness;
    }
}

TEST_F(TexturedShape, ARibbonOfNoOpacityOnlyReportsItsBounds) {
    CFrame texture;
    MakeTexture(texture, 16, 16);
    CFrame frame;
    fixtures::MakeFilledFrame(frame, 40, 40, {0, 0, 0, 0});
    CFrame before;
    before.CopyFrom(frame);
    Shape2DPath line;
    line.MoveTo(4, 20);
    line.LineTo(36, 20);
    CShape2DTexturedOutlineRenderer ribbon;
    ribbon.m_Texture = &texture;
    ribbon.m_Path = &line;
    ribbon.m_Color.Set(255, 255, 255, 0);
    EXPECT_TRUE(ribbon.Render(frame));
    // The line widened by 8 on all sides, ends included. The rectangle is not cut to the frame: -4
    // and 44 lie outside its 0 to 40.
    EXPECT_EQ(ribbon.m_AffectedRect, (IRect{-4, 12, 44, 28}));
    EXPECT_EQ(fixtures::CountChangedPixels(frame, before), 0u);
}

TEST_F(TexturedShape, ARibbonStartsAnywhereAlongItsTexture) {
    CFrame texture;
    MakeTexture(texture, 16, 16);
    Shape2DPath line;
    line.MoveTo(4, 20);
    line.LineTo(36, 20);
    // The texture repeats every 16 pixels, so these starts draw the same ribbon.
    CFrame reference;
    // All three starts are 8 modulo 16: 1000 = 62 * 16 + 8 and -1000 = -63 * 16 + 8.
    for (float start : {8.0f, -1000.0f, 1000.0f}) {
        CFrame frame;
        fixtures::MakeFilledFrame(frame, 40, 40, {0, 0, 0, 0});
        CShape2DTexturedOutlineRenderer ribbon;
        ribbon.m_Texture = &texture;
        ribbon.m_Path = &line;
        ribbon.m_StartOffset = start;
        EXPECT_TRUE(ribbon.Render(frame));
        // The reference has no pixels until the first pass copies its frame there; the two later
        // passes are compared with it.
        if (reference.GetPixels())
            EXPECT_EQ(fixtures::CountChangedPixels(frame, reference), 0u) << start;
        else
            reference.CopyFrom(frame);
    }
}

// A dirty-rectangle frame that redraws only what is dirty hands the ribbon all its dirty runs at
// once, and the ribbon is stroked once through all of them: the bytes must be those of one render
// clipped to each run in turn, translucent texels blended once, nothing drawn outside the runs.
TEST_F(TexturedShape, ARibbonThroughDirtyRunsDrawsWhatARenderPerRunDraws) {
    CFrame texture;
    texture.Create(16, 12, 32);
    for (std::int32_t y = 0; y < 12; ++y)
        for (std::int32_t x = 0; x < 16; ++x) {
            // Alpha runs from 60 to 240 and never reaches 255, so a texel blended twice would
            // leave different bytes.
            const Bgra texel{static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 20),
                             90, static_cast<std::uint8_t>(60 + x * 12)};
            std::memcpy(texture.PixelAddress(x, y), &texel, 4);
        }
    Shape2DPath path;
    path.MoveTo(6, 100);
    path.CubicCurveTo({60, -40}, {90, 160}, {150, 30});
    path.CubicCurveTo({170, 0}, {120, 120}, {40, 70});
    // The last mark reaches x 200, past the frame's right edge at -8 + 192 = 184.
    const IRect marks[] = {{-2, 10, 50, 30},
                           {40, 38, 150, 60},
                           {100, 5, 180, 20},
                           {20, 70, 70, 120},
                           {130, 90, 200, 130}};
    auto make = [&](CDirtyRectFrame& frame) {
        frame.Create(192, 144, 32);
        frame.SetOrigin(-8, 4);
        frame.Fill(ColorValue(40, 80, 120, 255));
        // Cleared after the fill, so that the marks alone decide what is dirty.
        frame.ClearOwnDirty();
        for (const IRect& mark : marks)
            frame.MarkDirty(CDirtyRectFrame::kOwnGrid, mark);
    };
    CDirtyRectFrame once, perRun, before;
    make(once);
    make(perRun);
    make(before);
    CShape2DTexturedOutlineRenderer ribbon;
    ribbon.m_Texture = &texture;
    ribbon.m_Path = &path;
    once.SetDrawMode(CDirtyRectFrame::DrawMode::kDirtyOnly);
    EXPECT_TRUE(once.DrawRenderable(ribbon));
    RectArray runs;
    perRun.GetDirtyRects(runs, CDirtyRectFrame::kOwnGrid);
    ASSERT_GT(runs.GetCount(), 4u);
    for (std::uint32_t i = 0; i < runs.GetCount(); ++i) {
        CShape2DTexturedOutlineRenderer alone;
        alone.m_Texture = &texture;
        alone.m_Path = &path;
        alone.m_UseClipRect = 1;
        alone.m_ClipRect = runs[i];
        (void)alone.Render(perRun);
    }
    EXPECT_EQ(fixtures::CountChangedPixels(once, perRun), 0u);
    // Two frames that were both left untouched would also be equal, so the ribbon must have
    // changed a good number of pixels.
    EXPECT_GT(fixtures::CountChangedPixels(once, before), 400u);
    // The runs leave the ribbon's clip as it was.
    EXPECT_EQ(ribbon.m_UseClipRect, 0);
}

TEST_F(TexturedShape, FillsTheSameBytesAtEveryRowLevel) {
    // A many-sided shape over a texture of the frame's size, as a picture painted over another
    // through a shape: rows of texels inside the texture, wholly and partly covered, of every
    // value, the alpha byte included.
    Shape2DPath shape;
    constexpr int kSides = 29;
    for (int i = 0; i < kSides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kSides;
        // The points alternate between two radii. The larger one keeps the shape within x 11.3 to
        // 72.1 and y 1.8 to 62.6, inside the 85 by 66 frame.
        const float radius = i % 2 == 0 ? 30.4f : 19.1f;
        const FloatPoint point{41.7f + radius * std::cos(angle), 32.2f + radius * std::sin(angle)};
        if (i == 0)
            shape.MoveToPoint(point);
        else
            shape.LineToPoint(point);
    }
    shape.ClosePolygon();
    // The same seed gives the same bytes, so the three frames seeded with 7 start out equal. The
    // unsigned arithmetic wraps by definition.
    auto noise = [](CFrame& frame, std::uint32_t seed) {
        frame.Create(85, 66, 32);
        for (std::int32_t y = 0; y < 66; ++y)
            for (std::int32_t x = 0; x < 85; ++x)
                for (int k = 0; k < 4; ++k) {
                    seed = seed * 1664525u + 1013904223u;
                    // The top byte is taken because the low bits of such a generator repeat after
                    // short cycles.
                    frame.PixelAddress(x, y)[k] = static_cast<std::uint8_t>(seed >> 24);
                }
    };
    CFrame texture, scalar, best, before;
    noise(texture, 99);
    noise(scalar, 7);
    noise(best, 7);
    noise(before, 7);
    CShape2DTexturedShapeRenderer fill;
    fill.m_Texture = &texture;
    fill.m_Path = &shape;
    // The row level is set outside the renderer and applies to later renders too; the test ends
    // with the best level in force.
    SetRowLevel(RowLevel::kScalar);
    EXPECT_TRUE(fill.Render(scalar));
    SetRowLevel(GetBestRowLevel());
    EXPECT_TRUE(fill.Render(best));
    EXPECT_EQ(fixtures::CountChangedPixels(scalar, best), 0u);
    EXPECT_GT(fixtures::CountChangedPixels(scalar, before), 1500u);
}
