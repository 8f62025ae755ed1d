#include "shapes/blits/transformed_blit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frames/properties/mip_map_frame_property.h"
#include "pixels/row_kernels.h"
#include "pixels/transparent_mask_blit_type.h"
#include "support/frames/frame_fixtures.h"
#include "support/shapes/picture_files.h"
#include "support/shapes/shape_fixtures.h"

namespace {

using fixtures::Bgra;
using fixtures::Bgra32At;
using fixtures::CountChangedPixels;
using fixtures::MakeFilledFrame;

const ColorValue kWhite(255, 255, 255, 255);
const Bgra kBackground{10, 10, 10, 255};

// Sampling switches as a test sets them, put back afterwards.
class TransformedBlit : public fixtures::ShapeTest {
protected:
    void SetUp() override {
        m_Layer = SmoothBlitLayerSwitch;
        m_Prop = SmoothBlitPropSwitch;
    }
    void TearDown() override {
        SmoothBlitLayerSwitch = m_Layer;
        SmoothBlitPropSwitch = m_Prop;
    }
    static void SampleNearest() { SmoothBlitLayerSwitch = SmoothBlitPropSwitch = 0; }

private:
    std::uint8_t m_Layer = 0;
    std::uint8_t m_Prop = 0;
};

// An opaque sprite whose every pixel differs (blue grows with x, green with y), its hot spot at
// its centre.
void MakeGradientSprite(CFrame& sprite, std::uint32_t size = 8) {
    const auto half = static_cast<std::int32_t>(size / 2);
    MakeFilledFrame(sprite, size, size, {}, -half, -half);
    auto ramp = [size](std::uint32_t i) {
        return static_cast<std::uint8_t>(20 + 220 * i / (size - 1));
    };
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const Bgra p{ramp(x), ramp(y), 200, 255};
            std::memcpy(
                sprite.PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)), &p,
                4);
        }
}

CBlitXParams MakeBlit(CFrame& sprite, float x, float y, float angle = 0, float scale = 1.0f,
                      const ColorValue& colour = kWhite, std::uint32_t flags = 0) {
    return CBlitXParams(&sprite, x, y, angle, scale, scale, colour, flags, 0, 0, 1);
}

TEST_F(TransformedBlit, TakesTheUprightPathOnlyForWholePixelsAndTinyAngles) {
    CFrame sprite;
    MakeGradientSprite(sprite);
    struct Case {
        float angle, x, y;
        bool upright;
    };
    const Case cases[] = {
        {0.4f, 16, 16, true}, {-0.4f, 16, 16, true}, {0.6f, 16, 16, false},
        {0, 10, 20, true},    {0, 10.5f, 20, false},
    };
    for (const Case& c : cases) {
        CFrame destination;
        MakeFilledFrame(destination, 32, 32, kBackground);
        CBlitXParams blit = MakeBlit(sprite, c.x, c.y, c.angle);
        blit.m_Draw = 0;
        // Measuring alone, the upright path reports that nothing was drawn; the rasterised one
        // always answers true.
        EXPECT_EQ(blit.Render(destination), !c.upright) << c.angle << " " << c.x;
    }

    CFrame upright, reference, turned;
    MakeFilledFrame(upright, 32, 32, kBackground);
    MakeFilledFrame(reference, 32, 32, kBackground);
    MakeFilledFrame(turned, 32, 32, kBackground);
    reference.BlitAt(sprite, 16, 16, TransparentMaskBlitType);
    const std::uint32_t countBefore = BlitXPixelCount;
    CBlitXParams slight = MakeBlit(sprite, 16, 16, 0.4f);
    EXPECT_TRUE(slight.Render(upright));
    EXPECT_EQ(BlitXPixelCount - countBefore, 64u);
    EXPECT_EQ(CountChangedPixels(upright, reference), 0u);
    EXPECT_EQ(slight.m_AffectedRect, (IRect{12, 12, 20, 20}));
    CBlitXParams turning = MakeBlit(sprite, 16, 16, 0.6f);
    EXPECT_TRUE(turning.Render(turned));
    EXPECT_GT(CountChangedPixels(turned, reference), 0u);
}

TEST_F(TransformedBlit, SkipsDrawingsTooFaintToSee) {
    CFrame sprite;
    MakeGradientSprite(sprite);
    const IRect untouched{1, 2, 3, 4};
    for (const int alpha : {4, 5, 6}) {
        CFrame destination, before;
        MakeFilledFrame(destination, 32, 32, kBackground);
        before.CopyFrom(destination);
        CBlitXParams blit = MakeBlit(sprite, 16, 16, 30, 1.0f, ColorValue(255, 255, 255, alpha));
        blit.m_AffectedRect = untouched;
        EXPECT_TRUE(blit.Render(destination)) << alpha;
        const bool drawn = alpha == 6;
        EXPECT_EQ(CountChangedPixels(destination, before) > 0, drawn) << alpha;
        EXPECT_EQ(blit.m_AffectedRect == untouched, !drawn) << alpha;
    }
}

TEST_F(TransformedBlit, RefusesScalesNotAboveZeroAndDrawingIntoItsSource) {
    CFrame sprite, destination, before;
    MakeGradientSprite(sprite);
    MakeFilledFrame(destination, 32, 32, kBackground);
    before.CopyFrom(destination);
    for (const float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        CBlitXParams blit = MakeBlit(sprite, 16, 16, 0, scale);
        EXPECT_FALSE(blit.Render(destination)) << scale;
    }
    EXPECT_EQ(CountChangedPixels(destination, before), 0u);
    CBlitXParams self = MakeBlit(sprite, 1, 1, 20);
    EXPECT_FALSE(self.Render(sprite));
    CBlitXParams none;
    EXPECT_FALSE(none.Render(destination));
}

TEST_F(TransformedBlit, MakesOtherSourcesThirtyTwoBitForGood) {
    CFrame source, destination;
    source.Create(4, 3, 24);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            source.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                            ColorValue(40 * x, 50 * y, 7));
    source.SetOrigin(-2, -1);
    MakeFilledFrame(destination, 16, 16, kBackground);
    CBlitXParams blit = MakeBlit(source, 8, 8, 45);
    EXPECT_TRUE(blit.Render(destination));
    EXPECT_EQ(source.GetBitsPerPixel(), 32u);
    EXPECT_EQ(source.GetRect(), (IRect{-2, -1, 2, 2}));
    ColorValue colour;
    ASSERT_TRUE(source.GetPixelColor(1, 1, colour));
    EXPECT_EQ(colour.GetRed(), 120);
    EXPECT_EQ(colour.GetGreen(), 100);
    EXPECT_EQ(colour.GetBlue(), 7);
    EXPECT_EQ(colour.GetAlpha(), 255);
}

TEST_F(TransformedBlit, MeasuresWithoutDrawingAndClipsWhatItDraws) {
    CFrame sprite, destination, before;
    MakeGradientSprite(sprite);
    MakeFilledFrame(destination, 32, 32, kBackground);
    before.CopyFrom(destination);

    // Corners at 4 sqrt 2 = 5.66 from the hot spot.
    CBlitXParams measure = MakeBlit(sprite, 16, 16, 45);
    measure.m_Draw = 0;
    EXPECT_TRUE(measure.Render(destination));
    EXPECT_EQ(measure.m_AffectedRect, (IRect{10, 10, 22, 22}));
    measure.m_UseClipRect = 1;
    measure.m_ClipRect = {0, 0, 15, 40};
    EXPECT_TRUE(measure.Render(destination));
    EXPECT_EQ(measure.m_AffectedRect, (IRect{10, 10, 15, 22}));
    EXPECT_EQ(CountChangedPixels(destination, before), 0u);

    // The upright path measures the whole destination rectangle, clip or not.
    CBlitXParams upright = MakeBlit(sprite, 16, 16);
    upright.m_Draw = 0;
    upright.m_UseClipRect = 1;
    upright.m_ClipRect = {0, 0, 15, 40};
    EXPECT_FALSE(upright.Render(destination));
    EXPECT_EQ(upright.m_AffectedRect, (IRect{12, 12, 20, 20}));

    CBlitXParams clipped = MakeBlit(sprite, 16, 16, 45);
    clipped.m_UseClipRect = 1;
    clipped.m_ClipRect = {0, 0, 15, 40};
    EXPECT_TRUE(clipped.Render(destination));
    EXPECT_GT(CountChangedPixels(destination, before), 0u);
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 15; x < 32; ++x)
            ASSERT_EQ(Bgra32At(destination, x, y), kBackground) << x << ", " << y;
}

TEST_F(TransformedBlit, KeepsVisibleSpritesWhoseImageLiesFarFromTheirHotSpot) {
    // The pixels lie 40 to 48 pixels right of the hot spot, which is far off the left edge.
    CFrame sprite, destination, before;
    MakeGradientSprite(sprite);
    sprite.SetOrigin(40, 0);
    MakeFilledFrame(destination, 32, 32, kBackground);
    before.CopyFrom(destination);
    CBlitXParams blit = MakeBlit(sprite, -30, 10, 1);
    EXPECT_TRUE(blit.Render(destination));
    EXPECT_GT(CountChangedPixels(destination, before), 40u);
    EXPECT_FALSE(blit.m_AffectedRect.IsEmpty());

    CBlitXParams gone = MakeBlit(sprite, -100, 10, 1);
    EXPECT_TRUE(gone.Render(destination));
    EXPECT_EQ(gone.m_AffectedRect, IRect{});
}

TEST_F(TransformedBlit, MirrorsAndRotatesAboutTheHotSpot) {
    SampleNearest();
    CFrame sprite;
    MakeGradientSprite(sprite);
    struct Case {
        const char* name;
        float angle;
        std::uint32_t flags;
        // The sprite pixel that lands on the destination pixel (16 + dx, 16 + dy).
        std::int32_t (*sourceX)(std::int32_t dx, std::int32_t dy);
        std::int32_t (*sourceY)(std::int32_t dx, std::int32_t dy);
    };
    const Case cases[] = {
        {"mirror y", 0, CBlitXParams::kMirrorY, [](int dx, int) { return dx + 4; },
         [](int, int dy) { return 3 - dy; }},
        {"mirror x", 0, CBlitXParams::kMirrorX, [](int dx, int) { return 3 - dx; },
         [](int, int dy) { return dy + 4; }},
        // Clockwise on screen: what was right of the hot spot goes below it.
        {"quarter turn", 90, 0, [](int, int dy) { return dy + 4; },
         [](int dx, int) { return 3 - dx; }},
    };
    for (const Case& c : cases) {
        CFrame destination;
        MakeFilledFrame(destination, 32, 32, kBackground);
        CBlitXParams blit = MakeBlit(sprite, 16, 16, c.angle, 1.0f, kWhite, c.flags);
        EXPECT_TRUE(blit.Render(destination));
        for (std::int32_t dy = -4; dy < 4; ++dy)
            for (std::int32_t dx = -4; dx < 4; ++dx)
                ASSERT_EQ(Bgra32At(destination, 16 + dx, 16 + dy),
                          Bgra32At(sprite, c.sourceX(dx, dy) - 4, c.sourceY(dx, dy) - 4))
                    << c.name << " at " << dx << ", " << dy;
    }
}

TEST_F(TransformedBlit, FadesWhiteUprightDrawingsThroughTheMaskAndPutsItsAlphaBack) {
    CFrame sprite, destination, reference;
    MakeGradientSprite(sprite);
    MakeFilledFrame(destination, 32, 32, kBackground);
    MakeFilledFrame(reference, 32, 32, kBackground);
    TransparentMaskBlitType.SetAlpha(128.0f / 255.0f);
    reference.BlitAt(sprite, 16, 16, TransparentMaskBlitType);
    TransparentMaskBlitType.SetAlpha(1.0f);

    CBlitXParams blit = MakeBlit(sprite, 16, 16, 0, 1.0f, ColorValue(255, 255, 255, 128));
    EXPECT_TRUE(blit.Render(destination));
    EXPECT_EQ(CountChangedPixels(destination, reference), 0u);
    EXPECT_EQ(TransparentMaskBlitType.GetAlpha(), 1.0f);
}

TEST_F(TransformedBlit, TintsAddsAndComposites) {
    // A uniform sprite: at its centre every sampler reads its colour exactly.
    CFrame sprite;
    MakeFilledFrame(sprite, 16, 16, {50, 100, 200, 255}, -8, -8);
    struct Case {
        const char* name;
        ColorValue colour;
        std::uint32_t flags;
        Bgra background;
        Bgra centre;
        int tolerance = 0;  // the windowed filter's fixed-point weights lose a step
    };
    const Case cases[] = {
        // (c x t) >> 8 per channel; a full-strength tinted pixel gets alpha 0.
        {"tinted", ColorValue(128, 128, 128, 255), 0, kBackground, {25, 50, 100, 0}},
        // The destination gains ((c x 255) >> 8) x 64770 >> 16.
        {"additive", kWhite, CBlitXParams::kAdditive, kBackground, {58, 107, 206, 255}},
        // The windowed filter tints as the other samplers do, and fades with the alpha.
        {"high quality tinted",
         ColorValue(128, 128, 128, 255),
         CBlitXParams::kHighQuality,
         kBackground,
         {25, 50, 100, 0},
         1},
        {"high quality white",
         kWhite,
         CBlitXParams::kHighQuality,
         kBackground,
         {50, 100, 200, 255},
         1},
        // Onto a transparent destination: the colour, opaque.
        {"composite", kWhite, CBlitXParams::kComposite, Bgra{0, 0, 0, 0}, {50, 100, 200, 255}},
    };
    for (const Case& c : cases) {
        CFrame destination;
        MakeFilledFrame(destination, 32, 32, c.background);
        CBlitXParams blit = MakeBlit(sprite, 16, 16, 10, 1.0f, c.colour, c.flags);
        EXPECT_TRUE(blit.Render(destination)) << c.name;
        const Bgra centre = Bgra32At(destination, 16, 16);
        EXPECT_NEAR(centre.b, c.centre.b, c.tolerance) << c.name;
        EXPECT_NEAR(centre.g, c.centre.g, c.tolerance) << c.name;
        EXPECT_NEAR(centre.r, c.centre.r, c.tolerance) << c.name;
        EXPECT_NEAR(centre.a, c.centre.a, c.tolerance) << c.name;
        EXPECT_EQ(Bgra32At(destination, 1, 1), c.background) << c.name;
    }
}

TEST_F(TransformedBlit, SamplesBetweenPixelCentresWhenSmoothing) {
    // Doubled from its corner, each destination pixel centre falls a quarter or three quarters
    // of the way between source pixel centres.
    CFrame sprite, destination;
    MakeGradientSprite(sprite, 4);
    sprite.SetOrigin(0, 0);
    MakeFilledFrame(destination, 8, 8, {});
    SmoothBlitPropSwitch = 1;
    CBlitXParams blit = MakeBlit(sprite, 0, 0, 0, 2.0f);
    EXPECT_TRUE(blit.Render(destination));
    auto at = [&](std::int32_t x, std::int32_t y) { return Bgra32At(sprite, x, y); };
    for (std::int32_t dy = 1; dy < 7; ++dy)
        for (std::int32_t dx = 1; dx < 7; ++dx) {
            // In 1/256 of a pixel, less the half pixel of the centres.
            const std::int32_t sx = 128 * dx - 64, sy = 128 * dy - 64;
            const std::int32_t x = sx >> 8, y = sy >> 8, fx = sx & 255, fy = sy & 255;
            const Bgra p00 = at(x, y), p10 = at(x + 1, y), p01 = at(x, y + 1),
                       p11 = at(x + 1, y + 1);
            auto mix = [&](auto channel) {
                return static_cast<std::uint8_t>((32768 + (256 - fx) * (256 - fy) * channel(p00) +
                                                  fx * (256 - fy) * channel(p10) +
                                                  (256 - fx) * fy * channel(p01) +
                                                  fx * fy * channel(p11)) >>
                                                 16);
            };
            const Bgra expected{mix([](Bgra p) { return p.b; }), mix([](Bgra p) { return p.g; }),
                                mix([](Bgra p) { return p.r; }), 255};
            ASSERT_EQ(Bgra32At(destination, dx, dy), expected) << dx << ", " << dy;
        }
    // At the rim the picture fades into the transparent border: only part of its red is laid
    // over the destination.
    const Bgra corner = Bgra32At(destination, 0, 0);
    EXPECT_GT(corner.r, 0);
    EXPECT_LT(corner.r, 100);
}

// The samplers of the rasterised form, each with the switches or flag that choose it.
struct SamplerCase {
    const char* name;
    std::uint8_t smoothing;
    std::uint32_t flags;
};
const SamplerCase kSamplers[] = {
    {"nearest", 0, 0}, {"bilinear", 1, 0}, {"filtered", 0, CBlitXParams::kHighQuality}};

// A turned, scaled sprite between pixels, drawn into the destination through `clip` when given.
void DrawTurnedSprite(CFrame& sprite, CFrame& destination, const IRect* clip,
                      TransformedSpanCache* spans, std::uint32_t flags,
                      const ColorValue& colour = kWhite, float x = 30.4f) {
    CBlitXParams blit = MakeBlit(sprite, x, 27.7f, 33, 1.3f, colour, flags);
    blit.m_SpanCache = spans;
    if (clip != nullptr) {
        blit.m_UseClipRect = 1;
        blit.m_ClipRect = *clip;
    }
    EXPECT_TRUE(blit.Render(destination));
}

// Strips of uneven sizes that cover the 64 x 56 destination once, as dirty runs do.
std::vector<IRect> Strips() {
    std::vector<IRect> strips;
    const std::int32_t columns[] = {0, 5, 23, 24, 41, 64};
    const std::int32_t rows[] = {0, 9, 10, 31, 32, 56};
    for (std::size_t r = 0; r + 1 < std::size(rows); ++r)
        for (std::size_t c = 0; c + 1 < std::size(columns); ++c)
            strips.push_back({columns[c], rows[r], columns[c + 1], rows[r + 1]});
    return strips;
}

TEST_F(TransformedBlit, DrawsTheSamePictureInClippedStripsAsWhole) {
    CFrame sprite;
    MakeGradientSprite(sprite, 24);
    for (const SamplerCase& sampler : kSamplers) {
        SmoothBlitLayerSwitch = SmoothBlitPropSwitch = sampler.smoothing;
        CFrame blank, whole, inStrips;
        MakeFilledFrame(blank, 64, 56, kBackground);
        MakeFilledFrame(whole, 64, 56, kBackground);
        MakeFilledFrame(inStrips, 64, 56, kBackground);
        DrawTurnedSprite(sprite, whole, nullptr, nullptr, sampler.flags);
        for (const IRect& strip : Strips())
            DrawTurnedSprite(sprite, inStrips, &strip, nullptr, sampler.flags);
        EXPECT_GT(CountChangedPixels(whole, blank), 500u) << sampler.name;
        EXPECT_EQ(CountChangedPixels(whole, inStrips), 0u) << sampler.name;
    }
}

TEST_F(TransformedBlit, DrawsTheSameBytesAtEveryRowLevel) {
    // A sprite with clear, faint, translucent and solid parts in bands wider than a vector group,
    // turned and scaled so that whole groups of drawn pixels are left, copied and blended;
    // bilinear, added and through the wide filter.
    CFrame sprite;
    MakeGradientSprite(sprite, 40);
    const std::uint8_t alphas[] = {0, 3, 4, 120, 250, 251, 255, 255};
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 40; ++x)
            sprite.PixelAddress(x, y)[3] = alphas[((x / 5) + (y / 13)) % std::size(alphas)];
    const ColorValue colours[] = {kWhite, ColorValue(90, 200, 255, 160)};
    SmoothBlitLayerSwitch = SmoothBlitPropSwitch = 1;
    for (const ColorValue& colour : colours)
        for (std::uint32_t flags : {0u, std::uint32_t{CBlitXParams::kAdditive},
                                    std::uint32_t{CBlitXParams::kHighQuality}}) {
            CFrame scalar, best;
            MakeFilledFrame(scalar, 96, 96, kBackground);
            MakeFilledFrame(best, 96, 96, kBackground);
            SetRowLevel(RowLevel::kScalar);
            DrawTurnedSprite(sprite, scalar, nullptr, nullptr, flags, colour, 48.3f);
            SetRowLevel(GetBestRowLevel());
            DrawTurnedSprite(sprite, best, nullptr, nullptr, flags, colour, 48.3f);
            EXPECT_EQ(CountChangedPixels(scalar, best), 0u) << flags;
        }
}

// The wide filter in vector lanes against the generic one at the scalar level, over a noise
// picture: hard edges between clear and solid pixels make negative sums, colours above their alpha
// are clamped, and the sprite is shrunk, turned, enlarged and cut off by the destination's edges.
// Bands wider than the filter are wholly zero (on the left), clear but coloured (at the bottom)
// and black but not clear (at the top), so that whole windows of each are drawn, and their edges.
TEST_F(TransformedBlit, FiltersNoiseToTheSameBytesAtEveryRowLevel) {
    constexpr std::int32_t kWidth = 49, kHeight = 41, kZeroColumns = 12, kFirstClearRow = 29;
    constexpr std::int32_t kBlackRows = 10;
    CFrame sprite;
    MakeFilledFrame(sprite, kWidth, kHeight, {}, -24, -20);
    std::uint32_t seed = 7;
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
            for (std::int32_t c = 0; c < 4; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const auto value = static_cast<std::uint8_t>(seed >> 24);
                const bool clear = c == 3 && (value < 96 || y >= kFirstClearRow);
                const bool black = c != 3 && y < kBlackRows;
                sprite.PixelAddress(x, y)[c] = x < kZeroColumns || clear || black ? 0 : value;
            }
    struct Placement {
        float x, y, angle, scale;
    };
    const Placement placements[] = {
        {40.3f, 30.6f, 0, 1},       {60.4f, 47.7f, 33, 1.3f}, {20.2f, 15.9f, -71, 0.45f},
        {70.5f, 60.25f, 180, 2.2f}, {3.6f, 95.1f, 12, 0.8f},  {118.8f, 2.2f, 250, 1.7f},
    };
    const ColorValue colours[] = {kWhite, ColorValue(90, 200, 255, 160)};
    for (const Placement& at : placements)
        for (const ColorValue& colour : colours) {
            CFrame blank, scalar, best;
            MakeFilledFrame(blank, 120, 100, kBackground);
            MakeFilledFrame(scalar, 120, 100, kBackground);
            MakeFilledFrame(best, 120, 100, kBackground);
            SetRowLevel(RowLevel::kScalar);
            CBlitXParams first = MakeBlit(sprite, at.x, at.y, at.angle, at.scale, colour,
                                          CBlitXParams::kHighQuality);
            EXPECT_TRUE(first.Render(scalar));
            SetRowLevel(GetBestRowLevel());
            CBlitXParams second = MakeBlit(sprite, at.x, at.y, at.angle, at.scale, colour,
                                           CBlitXParams::kHighQuality);
            EXPECT_TRUE(second.Render(best));
            EXPECT_GT(CountChangedPixels(scalar, blank), 100u) << at.angle;
            EXPECT_EQ(CountChangedPixels(scalar, best), 0u) << at.angle << " " << colour.GetAlpha();
        }
}

TEST_F(TransformedBlit, DrawsAgainFromWhatItSampledWithItsOwnTintAndClip) {
    CFrame sprite;
    MakeGradientSprite(sprite, 24);
    const ColorValue faded(255, 255, 255, 140), tinted(90, 200, 255, 255);
    for (const SamplerCase& sampler : kSamplers) {
        SmoothBlitLayerSwitch = SmoothBlitPropSwitch = sampler.smoothing;
        TransformedSpanCache spans;
        EXPECT_TRUE(spans.IsEmpty());
        struct Drawing {
            const char* name;
            ColorValue colour;
            float x;
            bool inStrips;
        };
        // The same place again with another tint and clip, then elsewhere: each one as it is
        // drawn without the cache.
        const Drawing drawings[] = {{"first", kWhite, 30.4f, false},
                                    {"faded, in strips", faded, 30.4f, true},
                                    {"tinted", tinted, 30.4f, false},
                                    {"moved", kWhite, 26.9f, true}};
        for (const Drawing& d : drawings) {
            CFrame expected, drawn;
            MakeFilledFrame(expected, 64, 56, kBackground);
            MakeFilledFrame(drawn, 64, 56, kBackground);
            DrawTurnedSprite(sprite, expected, nullptr, nullptr, sampler.flags, d.colour, d.x);
            if (d.inStrips)
                for (const IRect& strip : Strips())
                    DrawTurnedSprite(sprite, drawn, &strip, &spans, sampler.flags, d.colour, d.x);
            else
                DrawTurnedSprite(sprite, drawn, nullptr, &spans, sampler.flags, d.colour, d.x);
            EXPECT_FALSE(spans.IsEmpty()) << sampler.name << ", " << d.name;
            EXPECT_EQ(CountChangedPixels(expected, drawn), 0u) << sampler.name << ", " << d.name;
        }
    }
}

TEST_F(TransformedBlit, KeepsWhatItSampledUntilTheCacheIsCleared) {
    CFrame sprite, first, again;
    MakeGradientSprite(sprite, 24);
    TransformedSpanCache spans;
    MakeFilledFrame(first, 64, 56, kBackground);
    DrawTurnedSprite(sprite, first, nullptr, &spans, CBlitXParams::kHighQuality);
    // Pixels changed in place are not seen while the cache holds the drawing.
    sprite.Fill(ColorValue(255, 0, 0, 255));
    MakeFilledFrame(again, 64, 56, kBackground);
    DrawTurnedSprite(sprite, again, nullptr, &spans, CBlitXParams::kHighQuality);
    EXPECT_EQ(CountChangedPixels(first, again), 0u);
    spans.Clear();
    EXPECT_TRUE(spans.IsEmpty());
    MakeFilledFrame(again, 64, 56, kBackground);
    DrawTurnedSprite(sprite, again, nullptr, &spans, CBlitXParams::kHighQuality);
    EXPECT_EQ(Bgra32At(again, 30, 28), (Bgra{0, 0, 255, 255}));
}

TEST_F(TransformedBlit, MeasuresButLeavesFramesOfOtherDepths) {
    CFrame sprite, destination, before;
    MakeGradientSprite(sprite);
    destination.Create(32, 32, 24);
    destination.FillBytes(9);
    before.CopyFrom(destination);
    CBlitXParams blit = MakeBlit(sprite, 16, 16, 45);
    EXPECT_TRUE(blit.Render(destination));
    EXPECT_EQ(blit.m_AffectedRect, (IRect{10, 10, 22, 22}));
    EXPECT_EQ(std::memcmp(destination.GetPixels(), before.GetPixels(), 32 * 32 * 3), 0);
}

TEST_F(TransformedBlit, ShrinksFromTheCroppedChainOfHalvedCopies) {
    // A 16 x 16 square in the middle of a transparent 64 x 64 frame, hot spot at the centre.
    CFrame sprite, destination;
    MakeFilledFrame(sprite, 64, 64, {}, -32, -32);
    for (std::int32_t y = -8; y < 8; ++y)
        for (std::int32_t x = -8; x < 8; ++x)
            sprite.SetPixel(x, y, ColorValue(200, 100, 50, 255));
    MakeFilledFrame(destination, 100, 100, kBackground);
    CBlitXParams blit = MakeBlit(sprite, 50, 50, 0, 0.5f);
    EXPECT_TRUE(blit.Render(destination));
    // Building the chain cropped the source to its square, in place.
    EXPECT_EQ(sprite.GetRect(), (IRect{-8, -8, 8, 8}));
    EXPECT_EQ(blit.m_AffectedRect, (IRect{46, 46, 54, 54}));
    EXPECT_EQ(Bgra32At(destination, 50, 50), (Bgra{50, 100, 200, 255}));
    EXPECT_EQ(Bgra32At(destination, 44, 50), kBackground);
}

TEST_F(TransformedBlit, AnswersThePixelUnderAPoint) {
    CFrame sprite;
    MakeGradientSprite(sprite);
    CBlitXParams blit = MakeBlit(sprite, 16, 16, 90);
    ColorValue colour(1, 2, 3, 4);
    EXPECT_FALSE(blit.GetPixelAt(40, 40, &colour));
    EXPECT_EQ(colour.GetPixel32(), 0u);
    // (18, 16) is 2 right of the hot spot: a quarter turn back puts it 2 above, at (0, -2).
    ASSERT_TRUE(blit.GetPixelAt(18, 16, &colour));
    const Bgra expected = Bgra32At(sprite, 0, -2);
    EXPECT_EQ(colour.GetBlue(), expected.b);
    EXPECT_EQ(colour.GetGreen(), expected.g);
}

// The sheet: one sprite rotated, scaled, mirrored, tinted, faded, added and filtered.
TEST_F(TransformedBlit, DrawsASheetOfTransformedSprites) {
    CFrame sprite, sheet;
    MakeGradientSprite(sprite, 24);
    for (std::int32_t y = -12; y < 12; ++y)
        sprite.SetPixel(y, y, ColorValue(255, 255, 255, 255));  // a diagonal shows mirroring
    MakeFilledFrame(sheet, 320, 160, {60, 40, 30, 255});
    struct Cell {
        float angle, scale;
        ColorValue colour;
        std::uint32_t flags;
    };
    const Cell cells[] = {
        {0, 1, kWhite, 0},
        {30, 1, kWhite, 0},
        {-60, 1.5f, kWhite, 0},
        {0, 0.5f, kWhite, 0},
        {0, 1, kWhite, CBlitXParams::kMirrorX},
        {20, 1, kWhite, CBlitXParams::kMirrorY},
        {15, 1.2f, ColorValue(255, 80, 80, 255), 0},
        {0, 2, ColorValue(255, 255, 255, 110), 0},
        {45, 1, ColorValue(255, 255, 255, 160), CBlitXParams::kAdditive},
        {10, 2.5f, kWhite, CBlitXParams::kHighQuality},
    };
    std::int32_t index = 0;
    for (const Cell& cell : cells) {
        CFrame before;
        before.CopyFrom(sheet);
        CBlitXParams blit(&sprite, 32.0f + 64.0f * static_cast<float>(index % 5),
                          40.0f + 80.0f * static_cast<float>(index / 5), cell.angle, cell.scale,
                          cell.scale, cell.colour, cell.flags, 0, 0, 1);
        EXPECT_TRUE(blit.Render(sheet)) << index;
        EXPECT_GT(CountChangedPixels(sheet, before), 50u) << index;
        ++index;
    }
    EXPECT_FALSE(fixtures::WritePicture(sheet, "transformed_blits").empty());
}

}  // namespace
