/*
 * Keeps the stored pixel forms of a colour in step and looks up its palette index on demand. The
 * setters pass through StoreChannels and then adjust the flags, which say whether the cached index
 * is current and whether the colour is marked.
 */
#include "pixels/color_value.h"

#include <algorithm>

#include "pixels/palette.h"
#include "pixels/pixel_tables.h"

namespace {

constexpr float kByteScale = 255.0f;

int ByteFromUnit(float value) {
    // Clamping comes before the cast, since converting a float outside int's range is undefined.
    // An input of 0.5 gives 128.
    return static_cast<int>(std::clamp(value * kByteScale + 0.5f, 0.0f, kByteScale));
}

}  // namespace

ColorValue::ColorValue() = default;

ColorValue::ColorValue(int r, int g, int b, int a) {
    StoreChannels(r, g, b, a);
    m_Flags = kMarked;
}

void ColorValue::StoreChannels(int r, int g, int b, int a) {
    // Neither the flags nor the palette index is touched, so a caller that changes the colour must
    // also deal with the cached index.
    m_Bgra[0] = m_Bgr[0] = static_cast<uint8_t>(b);
    m_Bgra[1] = m_Bgr[1] = static_cast<uint8_t>(g);
    m_Bgra[2] = m_Bgr[2] = static_cast<uint8_t>(r);
    m_Bgra[3] = static_cast<uint8_t>(a);
    // Built from the stored bytes rather than the arguments, so oversized channels are cut the
    // same way in every form.
    m_Pixel16 = static_cast<uint16_t>(MakeRGB16(m_Bgra[2], m_Bgra[1], m_Bgra[0]));
}

void ColorValue::Set(int r, int g, int b, int a) {
    StoreChannels(r, g, b, a);
    m_Flags = (m_Flags | kMarked) & ~kPaletteIndexCached;
}

void ColorValue::SetUnmarked(int r, int g, int b, int a) {
    StoreChannels(r, g, b, a);
    m_Flags &= ~(kMarked | kPaletteIndexCached);
}

uint16_t ColorValue::SetChannels(int r, int g, int b, int a) {
    StoreChannels(r, g, b, a);
    m_Flags &= ~kPaletteIndexCached;
    return m_Pixel16;
}

void ColorValue::SetFloat(float r, float g, float b, float a) {
    Set(ByteFromUnit(r), ByteFromUnit(g), ByteFromUnit(b), ByteFromUnit(a));
}

void ColorValue::SetOpaqueBlack() {
    StoreChannels(0, 0, 0, 255);
    m_PaletteIndex = 0;
}

void ColorValue::SetBlackIndexed() {
    SetOpaqueBlack();
    m_Flags = kPaletteIndexCached;
}

void ColorValue::SetFromPaletteIndex(uint8_t index) {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    GetGamePalette().GetEntry(index, r, g, b);
    StoreChannels(r, g, b, 255);
    m_PaletteIndex = index;
    m_Flags |= kPaletteIndexCached | kMarked;
}

uint8_t ColorValue::GetPaletteIndex() {
    if (HasCachedPaletteIndex())
        return m_PaletteIndex;
    const Palette& game = GetGamePalette();
    // The search starts at entry 1 here, so an unmarked colour does not match the transparent
    // index.
    if (!IsMarked() && game.HasData())
        m_PaletteIndex = game.FindNearest(GetRed(), GetGreen(), GetBlue(), 1, Palette::kEntries);
    else
        m_PaletteIndex =
            IndexTable15.FindNearest(GetRed(), GetGreen(), GetBlue(), 0, Palette::kEntries);
    m_Flags |= kPaletteIndexCached;
    return m_PaletteIndex;
}

uint32_t ColorValue::GetPixel32() const {
    // Widening before the shift keeps an alpha of 128 or more out of an int's sign bit.
    return static_cast<uint32_t>(m_Bgra[3]) << 24 | static_cast<uint32_t>(m_Bgra[2]) << 16 |
           static_cast<uint32_t>(m_Bgra[1]) << 8 | m_Bgra[0];
}
