#pragma once

// Chooses up to N representative colours for the pixels of an image, given as a histogram over
// a 64 x 64 x 64 colour cube: repeatedly cuts the box with the largest squared error where the
// two halves leave the least error, then gives each box the mean colour of its pixels. Used to
// make the palette of an image converted to 8 bits.

#include <cstdint>
#include <span>

class ColorQuantizer {
public:
    static constexpr int kSide = 64;  // cells per axis: each channel shifted right by 2
    static constexpr int kCells = kSide * kSide * kSide;

    // Histogram cell [c0][c1][c2] is at (c0 * 64 + c1) * 64 + c2; the output triplets are in the
    // same channel order (c0, c1, c2). Writes up to maxColors triplets (no more than the output
    // holds) and their number into count. An empty histogram makes no colours. False when the
    // working memory cannot be had, or the histogram is not a whole cube; the output is then
    // untouched.
    [[nodiscard]] static bool Quantize(std::span<const uint32_t> histogram, int maxColors,
                                       std::span<uint8_t> outEntries, int& count);
};
