#pragma once

// The blend modes with which a 5:6:5 screen shows the game brighter or darker than its images:
// the screen frame draws every "Normal" blit with one of these instead, after setting its
// strength. Not named; the screen holds the two instances directly. Their 32-bit entries serve
// 32-bit screens too.

#include <cstdint>

#include "pixels/blit_type.h"

// Strength of a brightening or darkening type, 0..255, as amounts per field of a 16-bit pixel.
struct BrightnessAmounts {
    uint32_t green = 0;    // brightness >> 2, for the 6-bit green field
    uint32_t redBlue = 0;  // brightness >> 3, for the 5-bit red and blue fields
};

// A screen blend mode with a strength, 0..255 (0 after construction).
class CShadingBlitType : public CBlitType {
public:
    int GetBrightness() const { return m_Brightness; }

protected:
    // Clamps to 0..255, keeps it and sets BlitColor to it in blue, green and red (alpha 255),
    // or to 255 minus it when darkening. Answers the kept value.
    int StoreBrightness(int value, bool darkening);

private:
    int m_Brightness = 0;
};

class CBrighten565BlitType final : public CShadingBlitType {
public:
    void AddFunctions() override;
    // Sets the amounts, and BlitColor, which the 24- and 32-bit entries add to each channel.
    void SetBrightness(int value);
};

class CDarken565BlitType final : public CShadingBlitType {
public:
    void AddFunctions() override;
    // Sets the amounts, and BlitColor, by which the 24- and 32-bit entries scale each channel:
    // (c t) >> 8.
    void SetBrightness(int value);
};

extern CBrighten565BlitType BrightenBlitType16;
extern CDarken565BlitType DarkenBlitType16;

// The amounts last set on each type; process-wide, like BlitColor.
extern BrightnessAmounts Brighten565Amounts;
extern BrightnessAmounts Darken565Amounts;

// Each field of a 5:6:5 pixel plus or minus its amount, held to the field's range.
uint16_t Brighten565(uint32_t pixel);
uint16_t Darken565(uint32_t pixel);

// The rows of the 32-bit entries, in the widest vector form the row level allows
// (row_kernels.h): t is BlitColor's byte for each channel, the fourth byte's t being 255.
// Brightening: every byte min(c + t, 255). Darkening: every byte (c t) >> 8.
void BrightenRow32To32(uint8_t* destination, const uint8_t* source, int count);
void DarkenRow32To32(uint8_t* destination, const uint8_t* source, int count);
// From 24 bits: blue, green, red as above, the fourth byte 0.
void BrightenRow24To32(uint8_t* destination, const uint8_t* source, int count);
void DarkenRow24To32(uint8_t* destination, const uint8_t* source, int count);
