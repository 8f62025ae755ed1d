#include "pixels/screen_555_blit_types.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "pixels/blit_state.h"
#include "pixels/cpu_features.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"
#include "pixels/vector_rows.h"

CScreen555BlitType CopyBlitType555;
CBrighten555BlitType BrightenBlitType555;
CDarken555BlitType DarkenBlitType555;

namespace {

constexpr uint32_t kFieldMax = 31;
constexpr uint32_t kGreen6Max = 63;
constexpr uint32_t kDarkenOffset = 32;  // differences are looked up offset, never negative
// The grouped form works four pixels at a time from an 8-byte aligned destination.
constexpr int kGroupPixels = 4;
constexpr uintptr_t kGroupAlignment = 8;

struct Amounts555 {
    uint32_t fiveBit = 0;  // brightness >> 3, for red, green and blue of 5:5:5 pixels
    uint32_t sixBit = 0;   // brightness >> 2, for the 6-bit green of the grouped form
};
Amounts555 BrightenAmounts;
Amounts555 DarkenAmounts;

using FieldTable = std::array<uint16_t, 64>;

constexpr FieldTable MakeFieldTable(int shift, int offset) {
    FieldTable table{};
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
        table[i] = static_cast<uint16_t>(std::clamp(i - offset, 0, 31) << shift);
    return table;
}

constexpr FieldTable kBrightenRed = MakeFieldTable(10, 0);
constexpr FieldTable kBrightenGreen = MakeFieldTable(5, 0);
constexpr FieldTable kBrightenBlue = MakeFieldTable(0, 0);
constexpr FieldTable kDarkenRed = MakeFieldTable(10, kDarkenOffset);
constexpr FieldTable kDarkenGreen = MakeFieldTable(5, kDarkenOffset);
constexpr FieldTable kDarkenBlue = MakeFieldTable(0, kDarkenOffset);

uint16_t LoadPixel16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
void StorePixel16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t Brighten555(uint32_t pixel) {
    const uint32_t q = To555(pixel);
    const uint32_t a = BrightenAmounts.fiveBit;
    return kBrightenRed[(q >> 10) + a] | kBrightenGreen[((q >> 5) & kFieldMax) + a] |
           kBrightenBlue[(q & kFieldMax) + a];
}

uint16_t Darken555(uint32_t pixel) {
    const uint32_t q = To555(pixel);
    const uint32_t a = DarkenAmounts.fiveBit;
    return kDarkenRed[(q >> 10) - a + kDarkenOffset] |
           kDarkenGreen[((q >> 5) & kFieldMax) - a + kDarkenOffset] |
           kDarkenBlue[(q & kFieldMax) - a + kDarkenOffset];
}

// The grouped form computes in 5:6:5 with saturation, green with the 6-bit amount, and drops
// green's low bit afterwards; so green can come out one higher (brightening) or lower than the
// one-by-one form gives.
uint16_t Brighten555Grouped(uint32_t pixel) {
    const Amounts555& a = BrightenAmounts;
    const uint32_t red = std::min((pixel >> 11) + a.fiveBit, kFieldMax);
    const uint32_t green = std::min(((pixel >> 5) & kGreen6Max) + a.sixBit, kGreen6Max) >> 1;
    const uint32_t blue = std::min((pixel & kFieldMax) + a.fiveBit, kFieldMax);
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

uint16_t Darken555Grouped(uint32_t pixel) {
    const Amounts555& a = DarkenAmounts;
    const auto down = [](uint32_t c, uint32_t by) { return c > by ? c - by : 0; };
    const uint32_t red = down(pixel >> 11, a.fiveBit);
    const uint32_t green = down((pixel >> 5) & kGreen6Max, a.sixBit) >> 1;
    const uint32_t blue = down(pixel & kFieldMax, a.fiveBit);
    return static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

template <uint16_t (*Shade)(uint32_t)>
void ShadeRow(uint8_t* d, const uint8_t* s, int count) {
    for (int i = 0; i < count; ++i)
        StorePixel16(d + i * 2, Shade(LoadPixel16(s + i * 2)));
}

// Pixels one by one until the destination is 8-byte aligned, then groups of four, then the rest
// one by one.
template <uint16_t (*Single)(uint32_t), uint16_t (*Grouped)(uint32_t)>
void ShadeRowGrouped(uint8_t* d, const uint8_t* s, int count) {
    int i = 0;
    for (; i < count && reinterpret_cast<uintptr_t>(d + i * 2) % kGroupAlignment != 0; ++i)
        StorePixel16(d + i * 2, Single(LoadPixel16(s + i * 2)));
    for (; i + kGroupPixels <= count; i += kGroupPixels)
        for (int k = i; k < i + kGroupPixels; ++k)
            StorePixel16(d + k * 2, Grouped(LoadPixel16(s + k * 2)));
    ShadeRow<Single>(d + i * 2, s + i * 2, count - i);
}

uint16_t Convert555(uint32_t pixel) {
    return To555(pixel);
}

void PaletteRow(uint8_t* d, const uint8_t* s, int count) {
    for (int i = 0; i < count; ++i)
        StorePixel16(d + i * 2, Palette555[s[i]]);
}

template <int kSourceBytes>
void TruncRow(uint8_t* d, const uint8_t* s, int count) {
    for (int i = 0; i < count; ++i, s += kSourceBytes)
        StorePixel16(d + i * 2, Trunc555(s[0], s[1], s[2]));
}

struct Unchanged {
    static uint32_t Apply(uint32_t c, uint32_t) { return c; }
};
struct AddTint {
    static uint32_t Apply(uint32_t c, uint32_t t) { return std::min(c + t, 255u); }
};
struct ScaleByTint {
    static uint32_t Apply(uint32_t c, uint32_t t) { return (c * t) >> 8; }
};

template <class Op, int kSourceBytes>
void PackRow(uint8_t* d, const uint8_t* s, int count) {
    const BlitColorBytes t = CurrentBlitColor;
    for (int i = 0; i < count; ++i, s += kSourceBytes)
        StorePixel16(d + i * 2, Pack555(Op::Apply(s[2], t.red), Op::Apply(s[1], t.green),
                                        Op::Apply(s[0], t.blue)));
}

// The functions of a brightening or darkening type: palette colours as they are, 5:6:5 pixels
// shaded one by one or in groups, true colour through Op with BlitColor.
template <uint16_t (*Single)(uint32_t), uint16_t (*Grouped)(uint32_t), class Op>
void AddShadingFunctions(CBlitType& type) {
    const bool mmx = GetCpuFeatures().HasMMX();
    type.AddFunction(8, 0, 16, 0, BlitEachRow<PaletteRow>);
    type.AddFunction(
        16, 0, 16, 0,
        mmx ? BlitEachRow<ShadeRowGrouped<Single, Grouped>> : BlitEachRow<ShadeRow<Single>>);
    type.AddFunction(24, 0, 16, 0, BlitEachRow<PackRow<Op, 3>>);
    type.AddFunction(32, 0, 16, 0, BlitEachRow<PackRow<Op, 4>>);
}

Amounts555 AmountsOf(int brightness) {
    return {static_cast<uint32_t>(brightness) >> 3, static_cast<uint32_t>(brightness) >> 2};
}

}  // namespace

uint16_t Pack555(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint16_t>(Red555[red] + Green555[green] + Blue5[blue]);
}

void CBrighten555BlitType::SetBrightness(int value) {
    BrightenAmounts = AmountsOf(StoreBrightness(value, false));
}

void CDarken555BlitType::SetBrightness(int value) {
    DarkenAmounts = AmountsOf(StoreBrightness(value, true));
}

// The conversion gives the same pixels one by one and in groups, so one row routine serves.
void CScreen555BlitType::AddFunctions() {
    AddFunction(8, 0, 16, 0, BlitEachRow<PaletteRow>);
    AddFunction(16, 0, 16, 0, BlitEachRow<ShadeRow<Convert555>>);
    AddFunction(24, 0, 16, 0, BlitEachRow<PackRow<Unchanged, 3>>);
    AddFunction(32, 0, 16, 0, BlitEachRow<TruncRow<4>>);
}

void CBrighten555BlitType::AddFunctions() {
    AddShadingFunctions<Brighten555, Brighten555Grouped, AddTint>(*this);
}

void CDarken555BlitType::AddFunctions() {
    AddShadingFunctions<Darken555, Darken555Grouped, ScaleByTint>(*this);
}
