#pragma once
// BilinearSpanSampler: the span generator that the transformed blit samples a 32-bit source with
// while smoothing is on. It gives the bytes of the vector library's bilinear image filter (the
// same sample positions, weights and rounding, transparent black outside the source), but reads
// the four neighbours straight from the rows whenever they all lie inside the source, and mixes
// two channels per multiply, as this is the one loop that runs for every pixel of every turned or
// scaled sprite. Built on the caller's stack for one draw; borrows the buffer and interpolator.

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_image_filters.h>

#include <cstdint>
#include <cstring>

#include "shapes/rendering/agg_rendering_buffer.h"

template <class Interpolator>
class BilinearSpanSampler {
public:
    using color_type = agg::rgba8;

    BilinearSpanSampler(const AggRenderingBuffer& source, Interpolator& interpolator)
        : m_Source(source),
          m_Interpolator(interpolator),
          m_Width(static_cast<int>(source.width())),
          m_Height(static_cast<int>(source.height())) {}

    void prepare() {}

    void generate(color_type* span, int x, int y, unsigned length) {
        m_Interpolator.begin(x + kSampleOffset, y + kSampleOffset, length);
        // Local copies: the stores to the span would otherwise force every field to be read
        // again for each pixel.
        Interpolator walk = m_Interpolator;
        const unsigned lastX = static_cast<unsigned>(m_Width - 1);
        const unsigned lastY = static_cast<unsigned>(m_Height - 1);
        for (; length; --length, ++span, ++walk) {
            int xh = 0, yh = 0;
            walk.coordinates(&xh, &yh);
            xh -= kHalfPixel;
            yh -= kHalfPixel;
            const int xl = xh >> agg::image_subpixel_shift;
            const int yl = yh >> agg::image_subpixel_shift;
            const std::uint32_t fx = static_cast<std::uint32_t>(xh) & agg::image_subpixel_mask;
            const std::uint32_t fy = static_cast<std::uint32_t>(yh) & agg::image_subpixel_mask;
            std::uint32_t p00, p10, p01, p11;
            if (static_cast<unsigned>(xl) < lastX && static_cast<unsigned>(yl) < lastY) {
                const std::uint8_t* upper = m_Source.row_ptr(yl) + xl * kPixelBytes;
                const std::uint8_t* lower = m_Source.row_ptr(yl + 1) + xl * kPixelBytes;
                std::memcpy(&p00, upper, kPixelBytes);
                std::memcpy(&p10, upper + kPixelBytes, kPixelBytes);
                std::memcpy(&p01, lower, kPixelBytes);
                std::memcpy(&p11, lower + kPixelBytes, kPixelBytes);
            } else {
                p00 = PixelOrClear(xl, yl);
                p10 = PixelOrClear(xl + 1, yl);
                p01 = PixelOrClear(xl, yl + 1);
                p11 = PixelOrClear(xl + 1, yl + 1);
            }
            const std::uint64_t w00 = (kScale - fx) * (kScale - fy);
            const std::uint64_t w10 = fx * (kScale - fy);
            const std::uint64_t w01 = (kScale - fx) * fy;
            const std::uint64_t w11 = fx * fy;
            // Bytes 0 and 2, then bytes 1 and 3, each in a 32-bit lane: a weighted sum of four
            // bytes stays below 2^24, so the lanes never meet.
            const std::uint64_t even =
                kRounding + w00 * Even(p00) + w10 * Even(p10) + w01 * Even(p01) + w11 * Even(p11);
            const std::uint64_t odd =
                kRounding + w00 * Odd(p00) + w10 * Odd(p10) + w01 * Odd(p01) + w11 * Odd(p11);
            color_type c;
            c.b = static_cast<std::uint8_t>(even >> kWeightShift);
            c.r = static_cast<std::uint8_t>(even >> (kLaneShift + kWeightShift));
            c.g = static_cast<std::uint8_t>(odd >> kWeightShift);
            c.a = static_cast<std::uint8_t>(odd >> (kLaneShift + kWeightShift));
            *span = c;
        }
    }

private:
    static constexpr int kPixelBytes = 4;
    static constexpr double kSampleOffset = 0.5;  // sample at pixel centres
    static constexpr int kHalfPixel = agg::image_subpixel_scale / 2;
    static constexpr std::uint32_t kScale = agg::image_subpixel_scale;
    static constexpr int kWeightShift = 2 * agg::image_subpixel_shift;
    static constexpr std::uint64_t kRounding =
        (std::uint64_t{1} << (kWeightShift - 1)) | (std::uint64_t{1} << (kWeightShift - 1)) << 32;
    static constexpr int kLaneShift = 32;

    // Bytes 0 and 2 of a pixel (blue, red), or 1 and 3 (green, alpha), one per 32-bit lane.
    static std::uint64_t Even(std::uint32_t p) {
        return (p & 0xFFu) | (std::uint64_t{(p >> 16) & 0xFFu} << kLaneShift);
    }
    static std::uint64_t Odd(std::uint32_t p) {
        return ((p >> 8) & 0xFFu) | (std::uint64_t{p >> 24} << kLaneShift);
    }

    std::uint32_t PixelOrClear(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return 0;
        std::uint32_t p;
        std::memcpy(&p, m_Source.row_ptr(y) + x * kPixelBytes, kPixelBytes);
        return p;
    }

    const AggRenderingBuffer& m_Source;
    Interpolator& m_Interpolator;
    int m_Width;
    int m_Height;
};
