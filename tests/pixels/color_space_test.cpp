/*
 * Checks the conversion between RGB and hue, lightness and saturation in both directions, along
 * with the hue ramp and the clamp to 0 to 1. Hue is in degrees and the other values are fractions.
 * Known colours pin down each direction, and a round trip shows that the two agree.
 */
#include "pixels/color_space.h"

#include <gtest/gtest.h>

namespace {

struct Hls {
    float hue, saturation, lightness;
};

}  // namespace

TEST(ColorSpace, ConvertsRgbToHls) {
    // Grey has no hue, and 0 is reported for it. Magenta lies 60 degrees below red and must come
    // out as 300, not -60. For the last case, green leads and red is halfway, so hue is 60 * (2 -
    // 0.5) = 90.
    const std::pair<std::array<float, 3>, Hls> cases[] = {
        {{1, 0, 0}, {0, 1, 0.5f}},          {{0, 0, 1}, {240, 1, 0.5f}},
        {{0, 1, 0}, {120, 1, 0.5f}},        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{1, 0, 1}, {300, 1, 0.5f}},        {{1, 0.5f, 0.5f}, {0, 1, 0.75f}},
        {{0.25f, 0.5f, 0}, {90, 1, 0.25f}},
    };
    for (const auto& [rgb, expected] : cases) {
        Hls hls{};
        RGBToHLS(rgb[0], rgb[1], rgb[2], hls.hue, hls.saturation, hls.lightness);
        EXPECT_NEAR(hls.hue, expected.hue, 1e-4) << rgb[0] << "," << rgb[1] << "," << rgb[2];
        EXPECT_NEAR(hls.saturation, expected.saturation, 1e-5);
        EXPECT_NEAR(hls.lightness, expected.lightness, 1e-6);
    }
}

TEST(ColorSpace, HlsToRgbInvertsRgbToHls) {
    float r = 0, g = 0, b = 0;
    HLSToRGB(0, 1, 0.5f, r, g, b);
    EXPECT_FLOAT_EQ(r, 1);
    EXPECT_FLOAT_EQ(g, 0);
    EXPECT_FLOAT_EQ(b, 0);

    // With saturation 0 the hue of 200 has no effect and the channels equal the lightness.
    HLSToRGB(200, 0, 0.3f, r, g, b);
    EXPECT_FLOAT_EQ(r, 0.3f);
    EXPECT_FLOAT_EQ(b, 0.3f);

    const std::array<float, 3> colors[] = {
        {0.2f, 0.6f, 0.9f}, {0.9f, 0.1f, 0.4f}, {0.7f, 0.7f, 0.1f}, {0.05f, 0.3f, 0.2f}};
    for (const auto& c : colors) {
        float hue = 0, saturation = 0, lightness = 0;
        RGBToHLS(c[0], c[1], c[2], hue, saturation, lightness);
        HLSToRGB(hue, saturation, lightness, r, g, b);
        EXPECT_NEAR(r, c[0], 1e-5);
        EXPECT_NEAR(g, c[1], 1e-5);
        EXPECT_NEAR(b, c[2], 1e-5);
    }
}

TEST(ColorSpace, HueToValueWrapsTheHueOnce) {
    // The value climbs over 0 to 60 degrees, stays high to 180, falls until 240 and then stays
    // low. So 30 gives 30 / 60 = 0.5 and 210 gives (240 - 210) / 60 = 0.5; 390 and -330 both wrap
    // to 30.
    EXPECT_FLOAT_EQ(HueToValue(0, 1, 30), 0.5f);
    EXPECT_FLOAT_EQ(HueToValue(0, 1, 390), 0.5f);
    EXPECT_FLOAT_EQ(HueToValue(0, 1, -330), 0.5f);
    EXPECT_FLOAT_EQ(HueToValue(0, 1, 120), 1);
    EXPECT_FLOAT_EQ(HueToValue(0, 1, 210), 0.5f);
    EXPECT_FLOAT_EQ(HueToValue(0.2f, 1, 300), 0.2f);
}

TEST(ColorSpace, ClampUnitBringsChannelsIntoRange) {
    float r = -0.5f, g = 0.25f, b = 1.5f;
    ClampUnit(r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0.25f);
    EXPECT_EQ(b, 1);
}
