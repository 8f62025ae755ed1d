#pragma once

// The engine's colour: red, green, blue and alpha bytes kept together with the pixel forms that
// drawing needs (32-bit, 24-bit, 5:6:5) and a palette index found on demand and cached. A plain
// value type, copied freely; every fill, line, tint and text colour is one.

#include <cstdint>

class ColorValue {
public:
    enum Flag : uint32_t {
        kPaletteIndexCached = 1,  // the stored palette index belongs to the current colour
        kMarked = 2,              // set by program code rather than by a property default
    };

    // Opaque black, no flags.
    ColorValue();
    // Channels are taken as bytes (their low eight bits), so an alpha of -1 is 255. Marked.
    ColorValue(int r, int g, int b, int a = 255);

    // Stores the channels, marks the colour and forgets the cached palette index.
    void Set(int r, int g, int b, int a = 255);
    // As Set, but clears the mark: the colour counts as a default.
    void SetUnmarked(int r, int g, int b, int a = 255);
    // Stores the channels, keeps the mark, forgets the cached index; answers the 5:6:5 value.
    uint16_t SetChannels(int r, int g, int b, int a = 255);
    // Channels 0..1; each becomes trunc(value * 255 + 0.5), clamped to a byte. Otherwise as Set.
    void SetFloat(float r, float g, float b, float a = 1.0f);
    // Opaque black with palette index 0; the flags stay as they are.
    void SetOpaqueBlack();
    // Opaque black with palette index 0 cached, not marked.
    void SetBlackIndexed();
    void ClearFlags() { m_Flags = 0; }
    // The colour of an entry of the game palette (opaque), with that index cached. Marked.
    void SetFromPaletteIndex(uint8_t index);

    // The cached index, else the nearest one: for an unmarked colour among entries 1 to 255 of
    // the game palette when it is loaded (index 0 is the transparent index), otherwise through
    // the 5:5:5 index table. Caches the answer.
    uint8_t GetPaletteIndex();

    uint8_t GetBlue() const { return m_Bgra[0]; }
    uint8_t GetGreen() const { return m_Bgra[1]; }
    uint8_t GetRed() const { return m_Bgra[2]; }
    uint8_t GetAlpha() const { return m_Bgra[3]; }
    // The 32-bit pixel 0xAARRGGBB; in memory (GetBgra) the bytes blue, green, red, alpha.
    uint32_t GetPixel32() const;
    const uint8_t* GetBgra() const { return m_Bgra; }
    // The 24-bit pixel: three bytes blue, green, red.
    const uint8_t* GetBgr() const { return m_Bgr; }
    uint16_t GetPixel16() const { return m_Pixel16; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsMarked() const { return (m_Flags & kMarked) != 0; }
    bool HasCachedPaletteIndex() const { return (m_Flags & kPaletteIndexCached) != 0; }
    // Meaningful only while HasCachedPaletteIndex.
    uint8_t GetCachedPaletteIndex() const { return m_PaletteIndex; }

private:
    void StoreChannels(int r, int g, int b, int a);

    uint8_t m_Bgra[4] = {0, 0, 0, 255};
    uint8_t m_Bgr[3] = {0, 0, 0};
    uint16_t m_Pixel16 = 0;
    uint8_t m_PaletteIndex = 0;
    uint32_t m_Flags = 0;
};
