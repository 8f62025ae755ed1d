/*
 * Converts colours both ways between RGB and HLS, treating hue as a circle of six 60-degree
 * sectors. HLSToRGB derives a low and a high level and reads the three channels from one curve,
 * HueToValue, at hues 120 degrees apart.
 */
#include "pixels/color_space.h"

#include <algorithm>

namespace {

constexpr float kDegreesPerSector = 60.0f;
constexpr float kFullTurn = 360.0f;

}  // namespace

void RGBToHLS(float r, float g, float b, float& hue, float& saturation, float& lightness) {
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    lightness = (high + low) / 2;
    // A grey has no hue, and its spread of 0 would be a divisor below, so hue and saturation are
    // set to 0.
    if (high == low) {
        saturation = 0;
        hue = 0;
        return;
    }
    const float spread = high - low;
    saturation = lightness <= 0.5f ? spread / (high + low) : spread / (2 - high - low);
    if (r == high)
        hue = (g - b) / spread;
    else if (g == high)
        hue = 2 + (b - r) / spread;
    else
        hue = 4 + (r - g) / spread;
    hue *= kDegreesPerSector;
    // Only a red maximum with more blue than green gets here: (1, 0, 0.5) gives -30, which becomes
    // 330.
    if (hue < 0)
        hue += kFullTurn;
}

float HueToValue(float low, float high, float hue) {
    // Wraps by one turn only, which is enough for the -120 to 480 that HLSToRGB passes for hues of
    // 0 to 360.
    if (hue > kFullTurn)
        hue -= kFullTurn;
    else if (hue < 0)
        hue += kFullTurn;
    if (hue < 60)
        return low + (high - low) * hue / kDegreesPerSector;
    if (hue < 180)
        return high;
    if (hue < 240)
        return low + (high - low) * (240 - hue) / kDegreesPerSector;
    return low;
}

void HLSToRGB(float hue, float saturation, float lightness, float& r, float& g, float& b) {
    if (saturation == 0) {
        r = g = b = lightness;
        return;
    }
    const float high = lightness <= 0.5f ? lightness * (1 + saturation)
                                         : lightness + saturation - lightness * saturation;
    const float low = 2 * lightness - high;
    // Hue 30, saturation 1 and lightness 0.5 give levels 0 and 1: red at 150 is 1, green at 30 is
    // 0.5, blue at 270 is 0.
    r = HueToValue(low, high, hue + 120);
    g = HueToValue(low, high, hue);
    b = HueToValue(low, high, hue - 120);
}

void ClampUnit(float& r, float& g, float& b) {
    for (float* channel : {&r, &g, &b})
        *channel = std::clamp(*channel, 0.0f, 1.0f);
}
