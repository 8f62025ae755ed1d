/*
 * Reduces pixels to palette colours or caller-chosen levels while passing each pixel's rounding
 * error on to its neighbours. BeginPixel takes the stored error out of a pixel and advances the
 * ring, the caller picks a colour, and Diffuse either asks for a second choice or spreads the new
 * error. Pixels must come one at a time in row order, since the ring position alone ties a pixel
 * to its error. QuantiseToPalette runs the whole exchange for palette output.
 */
#include "frames/filters/error_diffusion_ditherer.h"

#include <algorithm>
#include <cmath>

#include "pixels/palette.h"

namespace {

// Floyd-Steinberg shares of the error: next pixel, below-left, below, below-right.
constexpr float kShareNext = 7.0f / 16.0f;
constexpr float kShareBelowLeft = 3.0f / 16.0f;
constexpr float kShareBelow = 5.0f / 16.0f;
constexpr float kShareBelowRight = 1.0f / 16.0f;

constexpr float kByteScale = 255.0f;

// Rounds to nearest instead of truncating, so that a byte divided by 255 comes back as the same
// byte.
int ToByte(float channel) {
    return static_cast<int>(std::lrintf(channel * kByteScale));
}

}  // namespace

const Palette& GetEightBitSearchPalette() {
    return IndexTable15;
}

void ErrorDiffusionDitherer::Init(std::uint32_t width, float radius, const Palette* colorPalette,
                                  const Palette* searchPalette) {
    m_Width = width;
    m_RingSize = width + 1;
    m_Position = 0;
    m_Column = 0;
    m_PixelColumn = 0;
    for (auto& ring : m_Rings)
        ring.assign(m_RingSize, 0.0f);
    m_Radius = radius;
    m_RadiusSquared = radius * radius;
    m_Retried = false;
    m_ColorPalette = colorPalette;
    m_SearchPalette = searchPalette;
}

// Swapping with an empty vector gives the memory back, which clear() would not promise. Init has
// to run again before the next pixel.
void ErrorDiffusionDitherer::Release() {
    for (auto& ring : m_Rings)
        std::vector<float>().swap(ring);
}

void ErrorDiffusionDitherer::BeginPixel(float& c1, float& c2, float& c3) {
    float* channels[3] = {&c1, &c2, &c3};
    for (int i = 0; i < 3; ++i) {
        m_Wanted[i] = *channels[i];
        *channels[i] -= m_Rings[i][m_Position];
        // Cleared at once, because Diffuse puts this pixel's own below-right share into the same
        // cell.
        m_Rings[i][m_Position] = 0.0f;
    }
    // Saved before the column moves on: Diffuse needs the column of this pixel for its edge
    // checks.
    m_PixelColumn = m_Column;
    if (++m_Position == m_RingSize)
        m_Position = 0;
    if (++m_Column == m_Width)
        m_Column = 0;
    for (int i = 0; i < 3; ++i) {
        *channels[i] = std::clamp(*channels[i], 0.0f, 1.0f);
        m_Adjusted[i] = *channels[i];
    }
    m_Retried = false;
}

bool ErrorDiffusionDitherer::Diffuse(float& q1, float& q2, float& q3) {
    float* candidate[3] = {&q1, &q2, &q3};
    if (!m_Retried) {
        float distance = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float d = m_Wanted[i] - *candidate[i];
            distance += d * d;
        }
        // Both sides are squared, which spares a root: with radius 0.1, two channels off by 0.1
        // each give 0.02 > 0.01. The retry drops the carried error for this pixel, and m_Retried
        // lets the second candidate through unchecked, so a caller's loop ends after two rounds at
        // most.
        if (distance > m_RadiusSquared) {
            m_Retried = true;
            for (int i = 0; i < 3; ++i)
                *candidate[i] = m_Adjusted[i] = m_Wanted[i];
            return true;
        }
    }
    auto cell = [this](std::uint32_t index) {
        return index >= m_RingSize ? index - m_RingSize : index;
    };
    // The position already points at the next pixel, so the pixel below is width - 1 cells on.
    // With width 4 (5 cells) and column 1 of the first row, p is 2: next is cell 2, below-left 4,
    // below 5 wrapped to 0, below-right 6 wrapped to 1.
    const std::uint32_t p = m_Position;
    const std::uint32_t x = m_PixelColumn;
    for (int i = 0; i < 3; ++i) {
        // Positive when the choice is too bright; BeginPixel subtracts it. Choosing 1.0 for 0.5
        // makes the next pixel 0.21875 darker.
        const float error = *candidate[i] - m_Adjusted[i];
        std::vector<float>& ring = m_Rings[i];
        ring[cell(p)] += kShareNext * error;
        if (x != 0)
            ring[cell(p + m_Width - 2)] += kShareBelowLeft * error;
        ring[cell(p + m_Width - 1)] += kShareBelow * error;
        if (x + 1 < m_Width)
            ring[cell(p + m_Width)] += kShareBelowRight * error;
    }
    return false;
}

std::uint8_t ErrorDiffusionDitherer::QuantiseToPalette(float c1, float c2, float c3) {
    BeginPixel(c1, c2, c3);
    std::uint8_t index = 0;
    for (;;) {
        index = m_SearchPalette != nullptr
                    ? m_SearchPalette->FindNearest(ToByte(c1), ToByte(c2), ToByte(c3), 1,
                                                   Palette::kEntries)
                    : 0;
        // Stays black when there is no colour palette.
        std::uint8_t r = 0, g = 0, b = 0;
        if (m_ColorPalette != nullptr)
            m_ColorPalette->GetEntry(index, r, g, b);
        c1 = r / kByteScale;
        c2 = g / kByteScale;
        c3 = b / kByteScale;
        if (!Diffuse(c1, c2, c3))
            return index;
    }
}

std::uint8_t ErrorDiffusionDitherer::QuantiseBytesDithered(std::uint8_t red, std::uint8_t green,
                                                           std::uint8_t blue) {
    return QuantiseToPalette(red / kByteScale, green / kByteScale, blue / kByteScale);
}
