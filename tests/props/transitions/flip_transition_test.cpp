/*
 * Runs a flip transition between two small frames and checks what it draws: its length, the
 * narrowed board, the shading and finally each pixel of the face. The cases share one order of
 * calls: ResetToDefaults, Start with both pictures, then Update with elapsed seconds and Draw into
 * a destination. The angle grows with the square of the time under the default acceleration, and
 * the expected times and widths follow from that. The last case works out the face again from
 * GetAngle and GetShade, so it tests the drawing against the transition's own angle and shade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "props/transitions/flip_transition.h"
#include "shapes/polygons/vector_math.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

constexpr std::uint32_t kUnderlay = 0x00080400;  // (8, 4, 0) as red, green, blue

class FlipTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, 40, 4, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 40, 4, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, 40, 4, 0);
        flip.ResetToDefaults();
    }
    // Reads from row 1 and drops the alpha byte, so that results compare directly with kUnderlay,
    // whose top byte is zero.
    std::uint32_t Colour(std::int32_t x) const {
        return fixtures::PixelWord(destination, x, 1) & 0x00FFFFFF;
    }
    CFrame a, b, destination;
    CABFlipTransition flip;
};

TEST_F(FlipTransitionTest, TurnsOverInAboutThreeAndAHalfSecondsOntoFrameB) {
    flip.Start(&a, &b);
    flip.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueRed)) << "face on, fully lit";
    int frames = 0;
    // The limit of 1000 frames turns a flip that does not finish into a failed check instead of a
    // hang.
    while (!flip.IsDone() && frames < 1000) {
        flip.Update(1.0f / 60);
        flip.Draw(destination);
        ++frames;
    }
    // 3.4641 is the square root of 12. The tolerance is a little over one frame of 0.0167 s: 208
    // frames give 3.4667.
    EXPECT_NEAR(frames / 60.0, 3.4641, 0.02);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

TEST_F(FlipTransitionTest, HalfwayTheUnderlayFillsBothSidesOfTheNarrowedBoard) {
    flip.Start(&a, &b);
    // (2 / 3.4641) squared is 1/3, so the angle is 60 degrees and its cosine 0.5: the face covers
    // 20 of the 40 columns, which leaves columns 0 and 39 outside it and column 20 inside.
    flip.Update(2.0f);  // a third of a half turn: the board is half as wide
    flip.Draw(destination);
    EXPECT_EQ(Colour(0), kUnderlay);
    EXPECT_EQ(Colour(39), kUnderlay);
    const std::uint32_t middle = Colour(20);
    EXPECT_EQ(middle & 0x0000FFFF, 0u) << "the front, shaded";
    EXPECT_GT(middle >> 16, 100u);
    EXPECT_FALSE(flip.IsDone());
}

TEST_F(FlipTransitionTest, WithoutAccelerationShowsFrameBAtOnce) {
    flip.SetRotationAcceleration(0);
    flip.Start(&a, &b);
    flip.Draw(destination);
    EXPECT_TRUE(flip.IsDone());
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

TEST_F(FlipTransitionTest, ShadesByTheAngleToTheLight) {
    flip.SetLight(0, 0.2f);
    EXPECT_FLOAT_EQ(flip.GetShade(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(flip.GetShade(0, -1), 0.2f);
    flip.SetLight(-0.5f, 0.2f);
    EXPECT_FLOAT_EQ(flip.GetShade(1, 0), 1.0f) << "face on is fully lit whatever the light";
    EXPECT_FLOAT_EQ(flip.GetShade(-1, 0), 0.2f);
}

}  // namespace

namespace {

// The face over a picture of noise, at moments of the turn on both sides: every column that the
// face covers is the picture squeezed to the cosine, mixed between its two source columns by the
// weight of the second in 256ths (rounded down), darkened by the shade of the face in 255ths, and
// opaque.
using FlipTransitionFace = fixtures::FrameTest;

TEST_F(FlipTransitionFace, IsThePictureSqueezedAndShadedPixelForPixel) {
    constexpr std::int32_t kWidth = 53, kHeight = 3;
    CFrame a, b, destination;
    std::uint32_t seed = 12345;
    for (CFrame* frame : {&a, &b}) {
        frame->Create(kWidth, kHeight, 32);
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                seed = seed * 1664525 + 1013904223;
                fixtures::SetPixelWord(*frame, x, y, seed | 0xFF000000);
            }
    }
    destination.Create(kWidth, kHeight, 32);
    CABFlipTransition flip;
    flip.ResetToDefaults();
    flip.Start(&a, &b);
    float elapsed = 0;
    // Edge on comes at about 2.449 s (the square root of 6), so 2.4 tests a face only about three
    // columns wide and the last two times test frame B.
    for (const float time : {0.0f, 0.9f, 1.7f, 2.4f, 2.9f, 3.3f}) {
        flip.Update(time - elapsed);
        elapsed = time;
        flip.Draw(destination);
        // The face lies at the middle, as wide as the cosine says, beside half the edge.
        const float angle = flip.GetAngle();
        const bool front = angle <= 1.5707964f;
        const float scale = front ? std::cos(angle) : -std::cos(angle);
        const float halfEdge = std::sin(angle) * fixtures::kEdgeWidth / 2;
        const float left = (1 - scale) * kWidth / 2 + (front ? halfEdge : -halfEdge);
        // The back's normal starts out pointing away, so that after more than a quarter turn it
        // points towards the viewer.
        const FloatPoint normal = vec2::Rotated({front ? 1.0f : -1.0f, 0}, angle);
        const auto light = static_cast<std::int32_t>(255.0f * flip.GetShade(normal.x, normal.y));
        const CFrame& picture = front ? a : b;
        // A column belongs to the face when its centre does: a left side at 10.2 starts at column
        // 10, one at 10.6 at column 11.
        const auto first = static_cast<std::int32_t>(std::ceil(left - 0.5f));
        const auto last = static_cast<std::int32_t>(std::ceil(left + kWidth * scale - 0.5f));
        ASSERT_LT(first, last) << time;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = first; x < last; ++x) {
                const float u = std::max(0.0f, (x + 0.5f - left) / scale - 0.5f);
                const std::int32_t p = std::min(static_cast<std::int32_t>(u), kWidth - 1);
                const std::int32_t q = std::min(p + 1, kWidth - 1);
                const std::int32_t w =
                    p + 1 < kWidth ? static_cast<std::int32_t>((u - p) * 256) : 0;
                std::uint32_t expected = 0xFF000000;
                for (int channel = 0; channel < 3; ++channel) {
                    const std::int32_t from =
                        (fixtures::PixelWord(picture, p, y) >> (8 * channel)) & 0xFF;
                    const std::int32_t to =
                        (fixtures::PixelWord(picture, q, y) >> (8 * channel)) & 0xFF;
                    // The shift rounds a negative product down where a division would round
                    // towards zero: from 10 to 9 at weight 128 gives 9, not 10.
                    const std::int32_t mixed = from + (((to - from) * w) >> 8);
                    expected |= static_cast<std::uint32_t>(mixed * light / 255) << (8 * channel);
                }
                ASSERT_EQ(fixtures::PixelWord(destination, x, y), expected)
                    << "at " << time << " s, (" << x << ", " << y << ")";
            }
    }
}

}  // namespace
