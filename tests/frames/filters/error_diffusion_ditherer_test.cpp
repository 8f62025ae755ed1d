#include "frames/filters/error_diffusion_ditherer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "pixels/palette.h"
#include "support/frames/image_fixtures.h"

namespace {

constexpr float kTolerance = 1e-6f;

// Runs one pixel whose candidate lies `error` above its colour (no retry), and answers the colour
// that a following pixel of `value` starts from.
float Taken(ErrorDiffusionDitherer& ditherer, float value) {
    float c1 = value, c2 = value, c3 = value;
    ditherer.BeginPixel(c1, c2, c3);
    return c1;
}
void Quantise(ErrorDiffusionDitherer& ditherer, float value, float error) {
    float c1 = value, c2 = value, c3 = value;
    ditherer.BeginPixel(c1, c2, c3);
    float q1 = c1 + error, q2 = c2 + error, q3 = c3 + error;
    ASSERT_FALSE(ditherer.Diffuse(q1, q2, q3));
}

TEST(ErrorDiffusionDitherer, OnePixelWideSpreadsOnlyToTheNextAndBelow) {
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(1, 10.0f, nullptr, nullptr);
    Quantise(ditherer, 0.5f, 0.16f);
    // 7/16 to the next pixel (the one below in a one-pixel row) and 5/16 below.
    EXPECT_NEAR(Taken(ditherer, 0.5f), 0.5f - 0.16f * 12.0f / 16.0f, kTolerance);
    EXPECT_NEAR(Taken(ditherer, 0.5f), 0.5f, kTolerance);
    ditherer.Release();
}

TEST(ErrorDiffusionDitherer, EdgeColumnsGiveNoShareBeyondTheRow) {
    // One pixel of a four-pixel row carries error; the next row shows where its shares went.
    const std::pair<int, std::vector<float>> cases[] = {
        {0, {5, 1, 0, 0}}, {1, {3, 5, 1, 0}}, {2, {0, 3, 5, 1}}, {3, {0, 0, 3, 5}}};
    for (const auto& [column, below] : cases) {
        ErrorDiffusionDitherer ditherer;
        ditherer.Init(4, 10.0f, nullptr, nullptr);
        std::vector<float> next(4);
        for (int x = 0; x < 4; ++x) {
            float c1 = 0.5f, c2 = 0.5f, c3 = 0.5f;
            ditherer.BeginPixel(c1, c2, c3);
            // Candidates that equal the adjusted colour spread nothing.
            const float e = x == column ? 0.16f : 0.0f;
            float q1 = c1 + e, q2 = c2 + e, q3 = c3 + e;
            ASSERT_FALSE(ditherer.Diffuse(q1, q2, q3));
        }
        for (int x = 0; x < 4; ++x) {
            float c1 = 0.5f, c2 = 0.5f, c3 = 0.5f;
            ditherer.BeginPixel(c1, c2, c3);
            next[x] = (0.5f - c1) / 0.16f * 16.0f;
            float q1 = c1, q2 = c2, q3 = c3;
            ASSERT_FALSE(ditherer.Diffuse(q1, q2, q3));
        }
        std::vector<float> expected = below;
        if (column == 3)
            expected[0] += 7;  // the next pixel in row order is the first of the next row
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(next[x], expected[x], 1e-3f) << "column " << column << " x " << x;
        ditherer.Release();
    }
}

TEST(ErrorDiffusionDitherer, FarCandidateIsChosenAgainFromTheOwnColour) {
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(8, 0.5f, nullptr, nullptr);
    Quantise(ditherer, 0.5f, 0.2f);
    float c1 = 0.9f, c2 = 0.9f, c3 = 0.9f;
    ditherer.BeginPixel(c1, c2, c3);
    EXPECT_NEAR(c1, 0.9f - 0.2f * 7.0f / 16.0f, kTolerance);
    float q1 = 0.0f, q2 = 0.0f, q3 = 0.0f;
    ASSERT_TRUE(ditherer.Diffuse(q1, q2, q3));
    EXPECT_FLOAT_EQ(q1, 0.9f) << "the wanted colour comes back";
    q1 = q2 = q3 = 0.8f;
    EXPECT_FALSE(ditherer.Diffuse(q1, q2, q3)) << "only one retry per pixel";
    // The error of the second choice against the wanted colour is spread: -0.1 x 7/16.
    EXPECT_NEAR(Taken(ditherer, 0.5f), 0.5f + 0.1f * 7.0f / 16.0f, kTolerance);
    ditherer.Release();
}

TEST(ErrorDiffusionDitherer, QuantisesToThePaletteWithCarriedError) {
    fixtures::PrepareDrawing();
    Palette grey;
    grey.Create(PaletteKind::kColors);
    for (int i = 0; i < 256; ++i)
        grey.SetEntry(i, 0, 0, 0);
    grey.SetEntry(1, 0, 0, 0);
    grey.SetEntry(2, 255, 255, 255);
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(16, 2.0f, &grey, &grey);
    std::multiset<int> chosen;
    for (int x = 0; x < 16; ++x)
        chosen.insert(ditherer.QuantiseBytesDithered(128, 128, 128));
    // Mid grey between black and white becomes a mix of both, about half each.
    EXPECT_GE(chosen.count(1), 6u);
    EXPECT_GE(chosen.count(2), 6u);
    ditherer.Release();
}

TEST(ErrorDiffusionDitherer, DitheredLevelsMixTwoNeighbouringValues) {
    fixtures::PrepareDrawing();
    CFrame frame;
    std::vector<fixtures::Bgra> flat(16 * 4, fixtures::Bgra{0, 0, 12, 255});
    fixtures::MakeFrame32(frame, 16, 4, flat);
    DitherTo565Levels(frame);
    std::set<int> reds;
    for (const fixtures::Bgra& p : fixtures::Pixels32(frame)) {
        reds.insert(p.r);
        EXPECT_EQ(p.a, 255);
    }
    // 12 lies between the 5-bit levels 8.2 and 16.5 (bytes 8 and 16).
    EXPECT_EQ(reds, (std::set<int>{8, 16}));
}

}  // namespace
