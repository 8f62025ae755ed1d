/*
 * Applies single image stages to tiny frames and compares exact pixels, sizes and origins.
 * MakeFrame32 lays out pixels in blue, green, red, alpha order and Pixels32 reads them back. The
 * fixture sets a 24-bit default depth before each test, and the black bias test for 8-bit targets
 * overrides it because that stage chooses its rule by the depth.
 */
#include "frames/filters/image_stages.h"

#include <gtest/gtest.h>

#include <vector>

#include "frames/frame.h"
#include "pixels/palette.h"
#include "support/frames/image_fixtures.h"

namespace {

using fixtures::Bgra;

// An empty rectangle, passed where the result must not depend on the area. Only the centring test
// passes real bounds.
const IRect kAnyRect{};

class ImageStages : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::PrepareDrawing();
        SetDefaultBitDepth(24);
    }
};

TEST_F(ImageStages, CentringMovesTheOriginByHalfTheSize) {
    CFrame frame;
    frame.Create(7, 4, 32);
    frame.SetOrigin(10, -2);
    CCenterHotSpotStage stage;
    EXPECT_TRUE(stage.Apply(frame, IRect{0, 0, 7, 4}));
    // Half of an odd size rounds down: 7 / 2 = 3 moves x from 10 to 7, and 4 / 2 = 2 moves y from
    // -2 to -4.
    EXPECT_EQ(frame.GetOriginX(), 10 - 3);
    EXPECT_EQ(frame.GetOriginY(), -2 - 2);
}

TEST_F(ImageStages, AlphaThresholdClearsFaintAlphaOnly) {
    // The fraction is 5 / 255, which gives a byte threshold of 5. Alpha 4 is cleared and alpha 5
    // itself is kept.
    CAlphaThresholdStage stage(0.019607844f);
    EXPECT_EQ(stage.GetThreshold(), 5u);
    CFrame frame;
    std::vector<Bgra> pixels;
    for (std::uint8_t a : {0, 1, 4, 5, 6, 255})
        pixels.push_back({10, 20, 30, a});
    fixtures::MakeFrame32(frame, 6, 1, pixels);
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    std::vector<std::uint8_t> alphas;
    for (const Bgra& p : fixtures::Pixels32(frame)) {
        alphas.push_back(p.a);
        EXPECT_EQ(p.r, 30) << "colour is kept";
    }
    EXPECT_EQ(alphas, (std::vector<std::uint8_t>{0, 0, 0, 5, 6, 255}));

    CFrame other;
    other.Create(2, 2, 24);
    EXPECT_FALSE(stage.Apply(other, kAnyRect)) << "only 32-bit frames";
}

TEST_F(ImageStages, UnblendingRestoresColourBlendedOverBlack) {
    // Colours scale by 255 / alpha and round to nearest: 100 * 255 / 127 = 200.8 gives 201. In the
    // second case blue 200 exceeds alpha 100, so the factor is 255 / 200 and 20 becomes 25.5,
    // rounded to 26. Alpha never changes, and alpha 0 leaves the colour alone, as no factor exists
    // for it.
    const std::pair<Bgra, Bgra> cases[] = {
        {{50, 100, 25, 127}, {100, 201, 50, 127}},
        // A channel brighter than alpha allows sets the factor: it becomes 255.
        {{200, 10, 20, 100}, {255, 13, 26, 100}},
        {{50, 100, 25, 255}, {50, 100, 25, 255}},
        {{50, 100, 25, 0}, {50, 100, 25, 0}},
    };
    for (auto [before, after] : cases) {
        CFrame frame;
        fixtures::MakeFrame32(frame, 1, 1, {before});
        CUnblendBlackStage stage;
        EXPECT_TRUE(stage.Apply(frame, kAnyRect));
        const Bgra got = fixtures::Pixels32(frame)[0];
        EXPECT_EQ(got, after) << int(got.b) << " " << int(got.g) << " " << int(got.r);
    }
}

TEST_F(ImageStages, AmplifyLightClearsDarkPixels) {
    CFrame frame;
    // The brightest channel counts, not the sum: 14 + 3 passes 15, yet the first pixel is cleared
    // together with its alpha. A single channel at 15 keeps the second pixel whole.
    fixtures::MakeFrame32(frame, 2, 1, {{14, 3, 0, 255}, {0, 15, 0, 255}});
    CAmplifyLightStage stage(15);
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(fixtures::Pixels32(frame), (std::vector<Bgra>{{0, 0, 0, 0}, {0, 15, 0, 255}}));
}

TEST_F(ImageStages, CroppingKeepsPixelsWhereTheyWereAroundTheHotSpot) {
    CFrame frame;
    frame.Create(8, 6, 32);
    frame.SetOrigin(-4, -3);
    // The only visible pixel lies at (3, 4), so cropping leaves a 1x1 frame. The origin grows by
    // the columns and rows cut at the left and top, from (-4, -3) to (-1, 1).
    std::uint8_t* dot = frame.PixelAddress(3, 4);
    dot[0] = 9;
    dot[3] = 255;
    CCropColor0Stage stage;
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    ASSERT_EQ(frame.GetWidth(), 1u);
    ASSERT_EQ(frame.GetHeight(), 1u);
    EXPECT_EQ(frame.GetOriginX(), -4 + 3);
    EXPECT_EQ(frame.GetOriginY(), -3 + 4);
    EXPECT_EQ(fixtures::Pixels32(frame)[0], (Bgra{9, 0, 0, 255}));

    // With nothing visible the frame loses its pixel buffer and its origin returns to zero, and
    // this still counts as success.
    CFrame clear;
    clear.Create(5, 5, 32);
    clear.SetOrigin(-2, -2);
    EXPECT_TRUE(stage.Apply(clear, kAnyRect));
    EXPECT_EQ(clear.GetPixels(), nullptr);
    EXPECT_EQ(clear.GetOriginX(), 0);
    EXPECT_EQ(clear.GetOriginY(), 0);

    CFrame full;
    fixtures::MakeFrame32(full, 2, 1, {{1, 1, 1, 255}, {2, 2, 2, 255}});
    full.SetOrigin(-1, -1);
    EXPECT_TRUE(stage.Apply(full, kAnyRect));
    EXPECT_EQ(full.GetWidth(), 2u);
    EXPECT_EQ(full.GetOriginX(), -1) << "an uncropped frame keeps its origin";
}

TEST_F(ImageStages, BlackBiasTakesAlphaFromBrightness) {
    CFrame frame;
    // The new alpha is the smaller of the old alpha and the brightest channel: 255 against 200
    // gives 200, 5 against 30 stays 5, and 128 against 90 gives 90.
    fixtures::MakeFrame32(frame, 3, 1, {{10, 200, 30, 255}, {10, 20, 30, 5}, {90, 0, 0, 128}});
    CBlackBiasStage stage;
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(fixtures::Pixels32(frame),
              (std::vector<Bgra>{{10, 200, 30, 200}, {10, 20, 30, 5}, {90, 0, 0, 90}}));

    CFrame trueColour;
    trueColour.Create(1, 1, 24);
    trueColour.GetPixels()[1] = 60;
    EXPECT_TRUE(stage.Apply(trueColour, kAnyRect));
    ASSERT_EQ(trueColour.GetBitsPerPixel(), 32u) << "24-bit frames gain alpha";
    EXPECT_EQ(fixtures::Pixels32(trueColour)[0], (Bgra{0, 60, 0, 60}));
}

TEST_F(ImageStages, BlackBiasRemovesDarkPixelsForEightBitTargets) {
    SetDefaultBitDepth(8);
    CFrame frame;
    // For 8-bit targets a pixel whose brightest channel is below 40 is cleared, and the others
    // keep their alpha: 40 stays at 255 and is not lowered to 40.
    fixtures::MakeFrame32(frame, 2, 1, {{39, 39, 39, 255}, {40, 0, 0, 255}});
    CBlackBiasStage stage;
    EXPECT_TRUE(stage.Apply(frame, kAnyRect));
    EXPECT_EQ(fixtures::Pixels32(frame), (std::vector<Bgra>{{0, 0, 0, 0}, {40, 0, 0, 255}}));

    CFrame empty;
    EXPECT_FALSE(stage.Apply(empty, kAnyRect));
}

TEST_F(ImageStages, PaletteStageQuantisesTheImageColours) {
    CFrame frame;
    frame.Create(4, 1, 24);
    // Two pixels of red 200 followed by two of green 180.
    const std::uint8_t bgr[] = {0, 0, 200, 0, 0, 200, 0, 180, 0, 0, 180, 0};
    std::memcpy(frame.GetPixels(), bgr, sizeof bgr);
    CPaletteStage stage;
    EXPECT_FALSE(stage.Apply(frame, kAnyRect)) << "the frame must carry a palette";
    // The stage writes its result into the frame's palette, so a holder must exist before Apply.
    frame.EnsurePaletteHolder();
    ASSERT_TRUE(stage.Apply(frame, kAnyRect));
    const Palette& palette = *frame.GetPalette();
    std::uint8_t r, g, b;
    palette.GetEntry(255, r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
    bool hasRed = false, hasGreen = false;
    // Entry 255 was just checked as white, so the search leaves out both ends. The margins allow
    // for small quantising losses.
    for (int i = 1; i < 255; ++i) {
        palette.GetEntry(i, r, g, b);
        hasRed = hasRed || (r >= 196 && g < 4 && b < 4);
        hasGreen = hasGreen || (g >= 176 && r < 4 && b < 4);
    }
    EXPECT_TRUE(hasRed);
    EXPECT_TRUE(hasGreen);
    EXPECT_EQ(std::memcmp(frame.GetPixels(), bgr, sizeof bgr), 0) << "pixels stay";
}

}  // namespace
