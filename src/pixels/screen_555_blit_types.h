#pragma once

// The blend modes of a 5:5:5 screen, which takes "Normal" blits through one of these: a plain
// conversion at neutral brightness, a brightening and a darkening one. Images stay 5:6:5 (or
// 8, 24, 32 bits); only what reaches the screen is 5:5:5. Not named; the screen holds them.

#include <cstdint>

#include "pixels/blit_type.h"
#include "pixels/screen_brightness_blit_types.h"

class CScreen555BlitType final : public CBlitType {
public:
    void AddFunctions() override;
};

class CBrighten555BlitType final : public CShadingBlitType {
public:
    void AddFunctions() override;
    // The 5-bit amount is brightness >> 3 (the groups of four of the MMX form add brightness >> 2
    // to the 6-bit green before dropping its low bit); BlitColor becomes the brightness.
    void SetBrightness(int value);
};

class CDarken555BlitType final : public CShadingBlitType {
public:
    void AddFunctions() override;
    // As for brightening, subtracting; BlitColor becomes 255 - brightness.
    void SetBrightness(int value);
};

extern CScreen555BlitType CopyBlitType555;
extern CBrighten555BlitType BrightenBlitType555;
extern CDarken555BlitType DarkenBlitType555;

// A 5:6:5 pixel as 5:5:5: green's lowest bit is dropped.
constexpr uint16_t To555(uint32_t pixel) {
    return static_cast<uint16_t>(((pixel >> 1) & 0x7fe0) | (pixel & 0x1f));
}
// Channel bytes packed with rounding through the tables, and the bytes of a 32-bit pixel with
// their low bits cut off.
uint16_t Pack555(uint32_t red, uint32_t green, uint32_t blue);
constexpr uint16_t Trunc555(uint32_t blue, uint32_t green, uint32_t red) {
    return static_cast<uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}
