/*
 * Checks the parts of a single particle from the bottom up: sampling of its curves, its motion
 * step and its drawing. The motion and drawing fixtures each own a definition and a particle that
 * points to it, so a test changes the definition and looks at the particle or the frame. The last
 * two tests hold the particles' sprite renderer against a reference, first the general transformed
 * blit and then its own pixel-by-pixel rows. Both change a global switch and set it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "pixels/row_kernels.h"
#include "props/particles/particle.h"
#include "props/particles/particle_sprite_blit.h"
#include "props/particles/particle_system.h"
#include "shapes/blits/transformed_blit.h"
#include "support/props/particle_fixtures.h"
#include "support/props/prop_fixtures.h"
#include "support/props/transition_fixtures.h"

namespace {

using Curve = CParticleDefinition::Curve;

TEST(ParticleCurves, SampleAtEqualStepsOverTheLife) {
    struct Case {
        std::vector<float> values;
        float fraction;
        float expected;
    };
    // With n values there are n - 1 equal segments. For {0, 10, 20} at 0.75 the place is 0.75 * 2
    // = 1.5, half way through the second segment, which gives 15.
    const Case cases[] = {
        {{}, 0.3f, 7.0f},             // the curve's default
        {{42}, 0.9f, 42.0f},          // one value for the whole life
        {{255, 0}, 0.5f, 127.5f},     // a linear fade
        {{0, 10, 0}, 0.5f, 10.0f},    // the middle value at half the life
        {{0, 10, 20}, 0.75f, 15.0f},  // inside the second segment
        {{0, 100}, 0.9999f, 99.99f},  // the last value is approached, never reached
        {{0, 4, 8, 12, 16}, 0.9999f, 15.9984f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SampleParticleCurve(c.values, c.fraction, 7.0f), c.expected, 1e-3f)
            << c.values.size() << " values at " << c.fraction;

    // At a quarter of the life each channel has moved a quarter of the way: red 0 to 100 gives 25,
    // green 100 to 0 gives 75. The two alphas are not part of the check.
    const ColorValue colours[] = {ColorValue(0, 100, 200, 7), ColorValue(100, 0, 0, 250)};
    const ParticleTint tint = SampleParticleCurve(colours, 0.25f);
    EXPECT_FLOAT_EQ(tint.red, 25);
    EXPECT_FLOAT_EQ(tint.green, 75);
    EXPECT_FLOAT_EQ(tint.blue, 150);
}

TEST(ParticleCurves, LifeFractionStaysShortOfOne) {
    // A life of zero must not be divided by; the particle counts as being at its very end.
    EXPECT_FLOAT_EQ(CParticle::LifeFraction(0.5f, 0), CParticle::kLastLifeFraction);
    // A negative age is held at the start of the curve.
    EXPECT_FLOAT_EQ(CParticle::LifeFraction(-1, 2), 0);
    EXPECT_FLOAT_EQ(CParticle::LifeFraction(1, 4), 0.25f);
    // An age past the life, 9 of 4, is held just below one. Sampling reads the value at the
    // segment's start and the next one, so a fraction of exactly one would point past the last
    // segment.
    EXPECT_FLOAT_EQ(CParticle::LifeFraction(9, 4), CParticle::kLastLifeFraction);
}

class ParticleStepTest : public testing::Test {
protected:
    void SetUp() override {
        m_Definition.ResetToDefaults();
        // The particle only points to its definition. The definition is declared first and so is
        // destroyed after the particle.
        m_Particle.m_Definition = &m_Definition;
    }
    CParticleDefinition m_Definition;
    CParticle m_Particle;
};

TEST_F(ParticleStepTest, MovesWithTheOldVelocityThenFalls) {
    m_Definition.SetGravity(100);
    const float twice[] = {2.0f};
    m_Definition.SetCurve(Curve::kSpeedMultiplier, twice);
    m_Particle.m_Velocity = {10, 0};
    // x moves 10 * 2 * 0.5 = 10. Gravity adds 100 * 0.5 = 50 to the vertical speed only after the
    // move; were it added first, y would already be at 50.
    m_Particle.UpdateParticle(0.5f);
    EXPECT_FLOAT_EQ(m_Particle.m_Position.x, 10);
    EXPECT_FLOAT_EQ(m_Particle.m_Position.y, 0);
    EXPECT_FLOAT_EQ(m_Particle.m_Velocity.y, 50);
}

TEST_F(ParticleStepTest, AnEmptyAngleCurveTurnsOneDegreePastTheHeading) {
    m_Particle.m_Velocity = {10, 0};  // moving right: a heading of 90 degrees
    m_Particle.UpdateParticle(0.1f);
    // With no angle values the curve's default of one is added to the heading: 90 + 1 = 91.
    EXPECT_NEAR(m_Particle.m_Angle, 91.0f, 1e-4f);
    // The starting angle is the plain heading, without the curve's degree.
    m_Particle.SetInitialAngle();
    EXPECT_NEAR(m_Particle.m_Angle, 90.0f, 1e-4f);
}

TEST_F(ParticleStepTest, ARelativeAngleSpinsAndCanSteerThePath) {
    m_Definition.SetDirectionOverTime(ParticleDirectionOverTime::kAddRelativeAngle);
    const float ninetyPerSecond[] = {90};
    m_Definition.SetCurve(Curve::kAngle, ninetyPerSecond);
    // Moving up, which is a heading of zero, so the angle reached equals the turn added.
    m_Particle.m_Velocity = {0, -20};
    // Ten steps of 0.1 at 90 degrees per second add up to 90, where an absolute angle would not
    // grow from step to step.
    for (int i = 0; i < 10; ++i)
        m_Particle.UpdateParticle(0.1f);
    EXPECT_NEAR(m_Particle.m_Angle, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Particle.m_Velocity.y, -20);  // the path is left alone

    m_Definition.SetChangesMoveDirectionWithAngle(true);
    // One more second adds another 90 degrees. The velocity turns from (0, -20) to (0, 20), so its
    // direction follows the angle while its length stays 20.
    m_Particle.UpdateParticle(1.0f);  // now at 180 degrees: straight down, same speed
    EXPECT_NEAR(m_Particle.m_Velocity.x, 0, 1e-3f);
    EXPECT_NEAR(m_Particle.m_Velocity.y, 20, 1e-3f);
}

TEST(ParticleDefinitions, IntenseFollowsTheBlendModeAlsoInAClone) {
    CParticleDefinition definition;
    definition.ResetToDefaults();
    EXPECT_TRUE(definition.IsIntense());
    // A fresh definition is intense, so the clone is taken from a normal one; a clone that kept
    // the defaults would be noticed.
    definition.SetBlendMode(ParticleBlendMode::kNormal);
    auto clone = definition.Clone();
    EXPECT_FALSE(static_cast<CParticleDefinition&>(*clone).IsIntense());
}

// One particle of a white 16-pixel sprite drawn at (20, 20) over mid grey.
class ParticleDrawingTest : public testing::Test {
protected:
    void SetUp() override {
        m_Definition.ResetToDefaults();
        fixtures::MakeSolidFrame(m_Frame, 40, 40, kGrey);
        m_Particle.m_Definition = &m_Definition;
        // The frame is set by hand because nothing emits this particle; it is the first frame of
        // the definition's default sequence.
        m_Particle.m_Frame =
            GetSequenceLibrary().GetByIndex(m_Definition.GetSequence())->GetFrame(0);
        m_Particle.m_Position = {20, 20};
        // Half way through its life, so that curves are sampled inside their range and not at an
        // end.
        m_Particle.m_LifeFraction = 0.5f;
    }
    // Only red, green and blue are compared; the top byte is masked off.
    std::uint32_t Centre() const { return fixtures::PixelWord(m_Frame, 20, 20) & 0xFFFFFF; }

    static constexpr std::uint32_t kGrey = 0xFF808080;
    CParticleDefinition m_Definition;
    CParticle m_Particle;
    CFrame m_Frame;
};

TEST_F(ParticleDrawingTest, IntenseAddsLightAndNormalBlendsOver) {
    const ColorValue red[] = {ColorValue(255, 0, 0)};
    m_Definition.SetColors(red);
    m_Particle.DrawParticle(m_Frame);
    const std::uint32_t added = Centre();
    // Adding full red to 0x80 goes over the limit and must stop at 0xFF, not wrap round. Green and
    // blue get nothing added and keep 0x80.
    EXPECT_EQ(added >> 16, 0xFFu);  // red saturates, green and blue stay
    EXPECT_EQ(added & 0xFFFF, 0x8080u);

    // The first drawing left red at the centre, so the grey is laid down again before the second
    // blend mode is tried.
    fixtures::MakeSolidFrame(m_Frame, 40, 40, kGrey);
    m_Definition.SetBlendMode(ParticleBlendMode::kNormal);
    m_Particle.DrawParticle(m_Frame);
    const std::uint32_t blended = Centre();
    EXPECT_GT(blended >> 16, 0xC0u);
    EXPECT_LT(blended & 0xFF, 0x60u);  // blending over darkens the blue that adding keeps
}

TEST_F(ParticleDrawingTest, ASpriteShrunkBelowAPixelDrawsNothing) {
    // At the larger scale the 16-pixel sprite is 0.016 pixels wide, at the smaller one far less.
    // Neither may leave a mark, so one frame serves for both.
    for (float scale : {1e-7f, 1e-3f}) {
        CParticleSpriteBlit sprite(m_Particle.m_Frame, 20, 20, 45, scale, ColorValue(255, 0, 0), 0);
        m_Frame.DrawRenderable(sprite);
        EXPECT_TRUE(fixtures::ShowsColour(m_Frame, kGrey)) << scale;
    }
}

TEST_F(ParticleDrawingTest, ACurveAtZeroHidesTheParticle) {
    for (Curve curve : {Curve::kAlpha, Curve::kScale}) {
        // Each round has its own definition, so only one of the two curves is zero and each is
        // shown to hide the particle alone.
        CParticleDefinition definition;
        definition.ResetToDefaults();
        const float zero[] = {0};
        definition.SetCurve(curve, zero);
        m_Particle.m_Definition = &definition;
        m_Particle.DrawParticle(m_Frame);
        EXPECT_TRUE(fixtures::ShowsColour(m_Frame, kGrey));
    }
}

// The particles' own renderer draws what the transformed blit draws with smoothing off: the
// same samples and blends, apart from the blit's softened outline.
TEST_F(ParticleDrawingTest, TheSpriteRendererMatchesTheTransformedBlit) {
    // The switch is global, so its value is kept and put back at the end. The checks in between
    // use EXPECT, which does not leave the function, so the last line is reached even when one
    // fails.
    const std::uint8_t savedSwitch = SmoothBlitPropSwitch;
    SmoothBlitPropSwitch = 0;
    for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(CBlitXParams::kAdditive)}) {
        for (float angle : {0.0f, 33.0f, 200.0f}) {
            CFrame ours, reference;
            fixtures::MakeSolidFrame(ours, 40, 40, kGrey);
            fixtures::MakeSolidFrame(reference, 40, 40, kGrey);
            // The tint has an alpha of 200 and the position has fractions, so blending and
            // sampling between pixels are both exercised.
            const ColorValue tint(250, 120, 40, 200);
            CParticleSpriteBlit sprite(m_Particle.m_Frame, 20.37f, 19.61f, angle, 1.3f, tint,
                                       flags);
            ours.DrawRenderable(sprite);
            CBlitXParams blit(m_Particle.m_Frame, 20.37f, 19.61f, angle, 1.3f, 1.3f, tint, flags, 0,
                              0);
            reference.DrawRenderable(blit);
            int differing = 0;
            int largest = 0;
            for (std::int32_t y = 0; y < 40; ++y) {
                for (std::int32_t x = 0; x < 40; ++x) {
                    const std::uint32_t a = fixtures::PixelWord(ours, x, y);
                    const std::uint32_t b = fixtures::PixelWord(reference, x, y);
                    int worst = 0;
                    // The largest difference over the three colour channels; the top byte is not
                    // compared.
                    for (int shift : {0, 8, 16})
                        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                         static_cast<int>((b >> shift) & 0xFF)));
                    differing += worst != 0;
                    largest = std::max(largest, worst);
                }
            }
            // The blit softens its outline, so a few pixels may differ: at most 16 of the 1600,
            // and none by more than 8 levels.
            EXPECT_LE(differing, 16) << "flags " << flags << ", angle " << angle;
            EXPECT_LE(largest, 8) << "flags " << flags << ", angle " << angle;
        }
    }
    SmoothBlitPropSwitch = savedSwitch;
}

// The wide rows draw each pixel as the pixel-by-pixel ones do. The sprite is noise with clear,
// faint and solid texels, so that pixels are left, blended, replaced and (added over a noise
// screen) saturated; turns, scales and places give spans of every length and of every start
// within a group of eight, cut by the screen's edges and by clip rectangles. A processor without
// the wide vectors draws its best rows, which must agree all the same.
TEST(ParticleSprite, WideRowsDrawTheSameBytesAsSinglePixels) {
    // A fixed seed, so a failure can be repeated.
    std::uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped and 24 remain.
        return seed >> 8;
    };
    CFrame sprite;
    sprite.Create(23, 19, 32);
    // Puts the origin near the middle of the 23 by 19 sprite, so turning keeps it around its
    // placement.
    sprite.SetOrigin(-11, -9);
    // Zero and 255 are listed twice, so clear and solid texels are more frequent than each of the
    // others. The values close to both ends test where a row decides to skip, blend or replace.
    const std::uint32_t alphas[] = {0, 0, 3, 4, 5, 60, 200, 250, 251, 254, 255, 255};
    for (std::int32_t y = 0; y < 19; ++y)
        for (std::int32_t x = 0; x < 23; ++x)
            fixtures::SetPixelWord(sprite, x, y,
                                   (next() & 0xFFFFFF) | alphas[next() % std::size(alphas)] << 24);
    CFrame screen;
    // Neither side is a multiple of eight, so a full row of 61 ends in a group of five.
    screen.Create(61, 47, 32);
    for (std::int32_t y = 0; y < 47; ++y)
        for (std::int32_t x = 0; x < 61; ++x)
            fixtures::SetPixelWord(screen, x, y, next() | next() << 24);

    struct Placement {
        float x, y, angle, scale;
    };
    // Some centres lie off the screen, such as x = -3.4 or y = 49.8, so rows begin or end outside
    // it and have to be cut.
    const Placement placements[] = {
        {30.5f, 23.5f, 0, 1},     {30.37f, 22.61f, 33, 1.3f}, {1.2f, 40.9f, -71, 0.45f},
        {58.6f, 3.1f, 180, 2.2f}, {20.1f, 20.2f, 90, 0.8f},   {45.9f, 30.4f, 200, 3.1f},
        {10.7f, 5.3f, 12, 0.27f}, {-3.4f, 23.3f, 301, 1.7f},  {31.2f, 49.8f, 147, 2.6f},
    };
    const ColorValue tints[] = {ColorValue(255, 255, 255, 255), ColorValue(250, 120, 40, 200),
                                ColorValue(90, 200, 255, 9), ColorValue(0, 255, 17, 128)};
    // The empty rectangle stands for drawing without a clip.
    const IRect clips[] = {{}, {7, 5, 40, 33}, {29, 0, 30, 47}, {0, 22, 61, 24}};
    int changed = 0;
    for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(CBlitXParams::kAdditive)})
        for (const Placement& at : placements)
            for (const ColorValue& tint : tints)
                for (const IRect& clip : clips) {
                    // Both frames start from the same noise, so any difference comes from the rows
                    // used.
                    CFrame single, wide;
                    single.CopyFrom(screen);
                    wide.CopyFrom(screen);
                    auto draw = [&](CFrame& frame, RowLevel level) {
                        // The row level is global state, so it is set again before every drawing.
                        SetRowLevel(level);
                        CParticleSpriteBlit blit(&sprite, at.x, at.y, at.angle, at.scale, tint,
                                                 flags);
                        blit.m_UseClipRect = !clip.IsEmpty();
                        blit.m_ClipRect = clip;
                        frame.DrawRenderable(blit);
                    };
                    draw(single, RowLevel::kScalar);
                    draw(wide, GetBestRowLevel());
                    // Back to the best level, so that code run later does not stay on the scalar
                    // rows.
                    SetRowLevel(GetBestRowLevel());
                    int differing = 0;
                    for (std::int32_t y = 0; y < 47; ++y)
                        for (std::int32_t x = 0; x < 61; ++x) {
                            const std::uint32_t expected = fixtures::PixelWord(single, x, y);
                            differing += fixtures::PixelWord(wide, x, y) != expected;
                            // Counts pixels that the drawing altered, over all combinations.
                            changed += fixtures::PixelWord(screen, x, y) != expected;
                        }
                    EXPECT_EQ(differing, 0)
                        << "flags " << flags << ", angle " << at.angle << ", tint alpha "
                        << int{tint.GetAlpha()} << ", clip " << clip.left << " " << clip.top;
                }
    // Two frames that were never drawn on would also be equal. With 2 * 9 * 4 * 4 = 288
    // combinations this asks for about 70 altered pixels each on average.
    EXPECT_GT(changed, 20000);
}

}  // namespace
