/*
 * Draws shapes onto two frames that start with identical pixels, through a kept Shape2DCoverage on
 * one and straight from the path on the other, and requires the pixels to match. A Drawing hides
 * the renderer and its flags behind one call, so the same sequence of draws serves solid and
 * textured fills. Each draw is made on both frames, because a blend builds on the pixels left by
 * the draws before it. A second test compares reported bounds instead of pixels.
 */
#include "shapes/rendering/shape2d_coverage.h"

#include <gtest/gtest.h>

#include <functional>

#include "shapes/paths/shape2d_path.h"
#include "shapes/rendering/shape2d_fill_renderer.h"
#include "shapes/rendering/shape2d_textured_renderers.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/shape_fixtures.h"

namespace {

class ShapeCoverage : public fixtures::ShapeTest {};

constexpr std::uint32_t kSize = 24;
const IRect kClip{4, 5, 15, 18};

// Every pixel different, alpha included, so that each blend rule shows.
void MakeNoise(CFrame& frame, std::uint32_t seed, std::int32_t originX = 0,
               std::int32_t originY = 0) {
    frame.Free();
    frame.Create(kSize, kSize, 32);
    std::uint32_t state = seed;
    for (std::uint32_t y = 0; y < kSize; ++y)
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // The increment is odd and the multiplier less one is divisible by 4, so this
            // generator runs through all 2^32 states before repeating; the 576 pixels of a frame
            // therefore differ.
            state = state * 1664525u + 1013904223u;
            std::memcpy(
                frame.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &state, 4);
        }
    // Set after the loop, so the pixels are written before the requested origin applies.
    frame.SetOrigin(originX, originY);
}

// A blob with curved and slanted edges at fractional places, overlapping itself.
Shape2DPath Blob(float shift) {
    // The shift is added to the x coordinates alone; the rows the blob touches stay the same.
    Shape2DPath path;
    path.MoveTo(3.3f + shift, 2.6f);
    path.LineTo(17.8f + shift, 4.1f);
    path.CubicCurveTo({23.0f + shift, 9.0f}, {15.0f + shift, 21.4f}, {9.2f + shift, 19.7f});
    path.LineTo(14.5f + shift, 8.25f);
    path.LineTo(2.1f + shift, 14.9f);
    path.ClosePolygon();
    return path;
}

// A null coverage makes the renderer work from the path, which gives the reference picture; a null
// clip leaves the renderer unclipped.
struct Drawing {
    const char* name;
    // Draws the path in the n-th colour, through the coverage when one is given.
    std::function<void(CFrame& frame, const Shape2DPath& path, int n, Shape2DCoverage* coverage,
                       const IRect* clip, float x)>
        draw;
};

// Serves both renderer types, which share these member names. The path and coverage are held by
// address, so they must outlive the draw.
template <typename Renderer>
void Place(Renderer& renderer, const Shape2DPath& path, Shape2DCoverage* coverage,
           const IRect* clip, float x) {
    renderer.m_Path = &path;
    renderer.m_Coverage = coverage;
    renderer.m_X = x;
    if (clip != nullptr) {
        renderer.m_UseClipRect = 1;
        renderer.m_ClipRect = *clip;
    }
}

Drawing Solid(const char* name, std::uint32_t flags) {
    return {name, [flags](CFrame& frame, const Shape2DPath& path, int n, Shape2DCoverage* coverage,
                          const IRect* clip, float x) {
                CShape2DFillRenderer fill;
                Place(fill, path, coverage, clip, x);
                fill.m_Flags = flags;
                // The three colours differ in alpha too: n = 0 gives (200, 0, 90, 255), n = 1
                // gives (140, 40, 90, 185) and n = 2 gives (80, 80, 90, 115).
                fill.m_Color = ColorValue(200 - 60 * n, 40 * n, 90, 255 - 70 * n);
                // A failed ASSERT returns from this lambda, not from the test that called it.
                ASSERT_TRUE(frame.DrawRenderable(fill));
            }};
}

Drawing Textured(const char* name, std::uint32_t flags, CFrame& texture) {
    // The texture is captured by reference, so it has to live as long as the Drawing.
    return {name, [flags, &texture](CFrame& frame, const Shape2DPath& path, int n,
                                    Shape2DCoverage* coverage, const IRect* clip, float x) {
                CShape2DTexturedShapeRenderer fill;
                Place(fill, path, coverage, clip, x);
                fill.m_Flags = flags;
                fill.m_Texture = &texture;
                // The offset moves with n, so a coverage that had stored texture colours along
                // with the shape would show up as a difference.
                fill.m_TextureOffsetX = n;
                if (n == 2)
                    fill.m_Color = ColorValue(255, 128, 64, 200);
                ASSERT_TRUE(frame.DrawRenderable(fill));
            }};
}

}  // namespace

// A kept coverage paints the same pixels as the path itself, in every blend, as often as it is
// drawn and whatever the colour or texture; moved, or on a frame of another origin, it is worked
// out again, and a clip cuts it as it cuts the path; cleared, it takes up a new path.
TEST_F(ShapeCoverage, PaintsWhatItsPathPaints) {
    CFrame texture;
    MakeNoise(texture, 99);
    const Drawing drawings[] = {
        Solid("blend", 0),
        Solid("additive", CRenderableObject::kAdditive),
        Solid("keep alpha", CRenderableObject::kKeepDestinationAlpha),
        Solid("additive, keep alpha",
              CRenderableObject::kAdditive | CRenderableObject::kKeepDestinationAlpha),
        Textured("texture", 0, texture),
        Textured("reflected texture", CShape2DTexturedShapeRenderer::kReflect, texture),
        Textured("additive texture", CRenderableObject::kAdditive, texture),
    };
    for (const Drawing& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        const Shape2DPath blob = Blob(0);
        Shape2DCoverage coverage;
        CFrame kept, direct;
        MakeNoise(kept, 7);
        MakeNoise(direct, 7);
        // The first pass fills the empty coverage; the next two reuse it with another colour or
        // texture offset.
        for (int n = 0; n < 3; ++n) {
            drawing.draw(kept, blob, n, &coverage, nullptr, 0);
            drawing.draw(direct, blob, n, nullptr, nullptr, 0);
        }
        EXPECT_FALSE(coverage.GetSpans().empty());
        // The four values are the x and y of the drawing and the x and y of the frame's origin.
        EXPECT_TRUE(coverage.IsFor({0, 0, 0, 0}));
        drawing.draw(kept, blob, 1, &coverage, &kClip, 0);
        drawing.draw(direct, blob, 1, nullptr, &kClip, 0);
        drawing.draw(kept, blob, 2, &coverage, nullptr, 1.5f);
        drawing.draw(direct, blob, 2, nullptr, nullptr, 1.5f);
        EXPECT_EQ(fixtures::CountChangedPixels(kept, direct), 0u);

        kept.SetOrigin(-3, 2);
        direct.SetOrigin(-3, 2);
        drawing.draw(kept, blob, 0, &coverage, nullptr, 1.5f);
        drawing.draw(direct, blob, 0, nullptr, nullptr, 1.5f);
        EXPECT_TRUE(coverage.IsFor({1.5f, 0, -3, 2}));
        const Shape2DPath moved = Blob(-2.75f);
        // The new path is drawn at the same x and origin as the last one, so the place alone
        // cannot tell them apart; without Clear the old shape could be painted again.
        coverage.Clear();
        drawing.draw(kept, moved, 1, &coverage, nullptr, 1.5f);
        drawing.draw(direct, moved, 1, nullptr, nullptr, 1.5f);
        EXPECT_EQ(fixtures::CountChangedPixels(kept, direct), 0u);
    }
}

// A kept coverage reports the bounds its path reports, cut by the clip.
TEST_F(ShapeCoverage, ReportsThePathsBounds) {
    CFrame frame;
    MakeNoise(frame, 3);
    const Shape2DPath blob = Blob(0);
    Shape2DCoverage coverage;
    CShape2DFillRenderer kept, direct;
    kept.m_Path = direct.m_Path = &blob;
    kept.m_Coverage = &coverage;
    // The cast gives both list entries one type; a bare nullptr beside &kClip would not deduce.
    for (const IRect* clip : {static_cast<const IRect*>(nullptr), &kClip}) {
        for (CShape2DFillRenderer* fill : {&kept, &direct}) {
            fill->m_UseClipRect = clip != nullptr;
            if (clip != nullptr)
                fill->m_ClipRect = *clip;
        }
        // The second round meets a coverage already filled by the first.
        for (int times = 0; times < 2; ++times) {
            ASSERT_TRUE(frame.DrawRenderable(kept));
            ASSERT_TRUE(frame.DrawRenderable(direct));
            EXPECT_EQ(kept.m_AffectedRect, direct.m_AffectedRect);
        }
    }
    // The last pass used kClip, and the blob reaches x = 17.8, so the right edge must stop at 15.
    EXPECT_EQ(direct.m_AffectedRect.right, kClip.right) << "cut by the clip";
}
