#pragma once

// Conversions between red, green, blue and hue, lightness, saturation, for the lightness remap
// tables and the colour pickers. Channels, saturation and lightness are 0..1, hue in degrees.

void RGBToHLS(float r, float g, float b, float& hue, float& saturation, float& lightness);
void HLSToRGB(float hue, float saturation, float lightness, float& r, float& g, float& b);
// One channel of HLSToRGB: the value at a hue between the low and high levels.
float HueToValue(float low, float high, float hue);
// Each of the three brought into 0..1.
void ClampUnit(float& r, float& g, float& b);
