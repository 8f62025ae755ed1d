#pragma once
// Error diffusion over three colour channels in [0, 1]: each pixel's quantisation error is spread
// to the pixels not yet visited (7/16 to the next, 3/16, 5/16 and 1/16 to the three below). The
// error of the coming row lives in one ring of width + 1 cells per channel. The run-length stage
// and the depth conversion use it to reduce colours to the game palette or to 16-bit levels. The
// caller owns the ditherer and the palettes it reads.

#include <array>
#include <cstdint>
#include <vector>

class Palette;

class ErrorDiffusionDitherer {
public:
    using Channels = std::array<float, 3>;

    // Starts a picture of rows of `width` pixels with cleared error. A candidate farther than
    // `radius` from the pixel's own colour is chosen again from that colour without the carried
    // error. The colour palette gives a chosen index's colour, the search palette is where the
    // nearest colour is searched; either may be null for callers that quantise themselves.
    void Init(std::uint32_t width, float radius, const Palette* colorPalette,
              const Palette* searchPalette);
    void Release();

    // Takes the carried error from the pixel (c1, c2, c3), clamps it to [0, 1] and hands it back.
    void BeginPixel(float& c1, float& c2, float& c3);
    // Offers the caller's candidate for the current pixel. True once, when it lies farther than the
    // radius from the wanted colour: the candidate then holds the wanted colour to quantise again.
    // Otherwise the error is spread and the answer is false.
    bool Diffuse(float& q1, float& q2, float& q3);

    // The palette index for the pixel (channels in [0, 1]), dithered.
    std::uint8_t QuantiseToPalette(float c1, float c2, float c3);
    // The same for channel bytes.
    std::uint8_t QuantiseBytesDithered(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    [[nodiscard]] std::uint32_t GetWidth() const { return m_Width; }

private:
    std::uint32_t m_Width = 0;
    std::uint32_t m_RingSize = 0;
    std::uint32_t m_Position = 0;
    std::uint32_t m_Column = 0;
    std::uint32_t m_PixelColumn = 0;  // column of the pixel between BeginPixel and Diffuse
    std::array<std::vector<float>, 3> m_Rings;
    Channels m_Adjusted{};
    Channels m_Wanted{};
    float m_Radius = 0;
    float m_RadiusSquared = 0;
    bool m_Retried = false;
    const Palette* m_ColorPalette = nullptr;
    const Palette* m_SearchPalette = nullptr;
};

// The palette in which conversions to 8 bits search the nearest colour: the 5:5:5 inverse table
// that 8-bit pixel indices refer to. Empty (every search answers 0) until a palette is loaded.
const Palette& GetEightBitSearchPalette();
