#pragma once
// BilinearSpanSampler: the span generator that the transformed blit samples a 32-bit source with
// while smoothing is on. It gives the bytes of the vector library's bilinear image filter (the
// same sample positions, weights and rounding, transparent black outside the source), but reads
// the four neighbours straight from the rows whenever they all lie inside the source and mixes
// them in vector lanes where the row level allows (the scalar form, two channels per multiply,
// gives the same bytes), as this is the one loop that runs for every pixel of every turned or
// scaled sprite. Built on the caller's stack for one draw; borrows the buffer and interpolator.

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_image_filters.h>

#include <cstdint>
#include <cstring>

#include "pixels/row_kernels.h"
#include "pixels/vector_rows.h"
#include "shapes/rendering/agg_rendering_buffer.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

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
#ifdef PARVEL_VECTOR_ROWS
        if (GetRowLevel() >= RowLevel::kAvx2)
            return GenerateVector(span, length);
#endif
        // Local copies: the stores to the span would otherwise force every field to be read
        // again for each pixel.
        Interpolator walk = m_Interpolator;
        for (; length; --length, ++span, ++walk) {
            Neighbours n;
            Locate(walk, n);
            Store(span, MixScalar(n.upper, n.lower, n.fx, n.fy));
        }
    }

private:
    // Where one sample falls: its two pairs of neighbours, upper and lower (read from the rows,
    // or copied with transparent black for those outside), and the fractions in 256ths.
    struct Neighbours {
        const std::uint8_t* upper;
        const std::uint8_t* lower;
        std::uint32_t fx, fy;
        std::uint32_t border[4];
    };

    [[gnu::always_inline]] inline void Locate(const Interpolator& walk, Neighbours& n) const {
        int xh = 0, yh = 0;
        walk.coordinates(&xh, &yh);
        xh -= kHalfPixel;
        yh -= kHalfPixel;
        const int xl = xh >> agg::image_subpixel_shift;
        const int yl = yh >> agg::image_subpixel_shift;
        n.fx = static_cast<std::uint32_t>(xh) & agg::image_subpixel_mask;
        n.fy = static_cast<std::uint32_t>(yh) & agg::image_subpixel_mask;
        if (static_cast<unsigned>(xl) < static_cast<unsigned>(m_Width - 1) &&
            static_cast<unsigned>(yl) < static_cast<unsigned>(m_Height - 1)) {
            n.upper = m_Source.row_ptr(yl) + xl * kPixelBytes;
            n.lower = m_Source.row_ptr(yl + 1) + xl * kPixelBytes;
        } else {
            n.border[0] = PixelOrClear(xl, yl);
            n.border[1] = PixelOrClear(xl + 1, yl);
            n.border[2] = PixelOrClear(xl, yl + 1);
            n.border[3] = PixelOrClear(xl + 1, yl + 1);
            n.upper = reinterpret_cast<const std::uint8_t*>(n.border);
            n.lower = reinterpret_cast<const std::uint8_t*>(n.border + 2);
        }
    }

    // A mixed pixel, bytes blue, green, red, alpha from the lowest, into the span.
    static void Store(color_type* span, std::uint32_t mixed) {
        span->b = static_cast<std::uint8_t>(mixed);
        span->g = static_cast<std::uint8_t>(mixed >> 8);
        span->r = static_cast<std::uint8_t>(mixed >> 16);
        span->a = static_cast<std::uint8_t>(mixed >> 24);
    }

    // Each weighted sum of four bytes in 32-bit lanes: bytes 0 and 2, then bytes 1 and 3, two
    // to a 64-bit multiply. The sum stays below 2^24, so the lanes never meet.
    static std::uint32_t MixScalar(const std::uint8_t* upper, const std::uint8_t* lower,
                                   std::uint32_t fx, std::uint32_t fy) {
        std::uint32_t p00, p10, p01, p11;
        std::memcpy(&p00, upper, kPixelBytes);
        std::memcpy(&p10, upper + kPixelBytes, kPixelBytes);
        std::memcpy(&p01, lower, kPixelBytes);
        std::memcpy(&p11, lower + kPixelBytes, kPixelBytes);
        const std::uint64_t w00 = (kScale - fx) * (kScale - fy);
        const std::uint64_t w10 = fx * (kScale - fy);
        const std::uint64_t w01 = (kScale - fx) * fy;
        const std::uint64_t w11 = fx * fy;
        const std::uint64_t even =
            kRounding + w00 * Even(p00) + w10 * Even(p10) + w01 * Even(p01) + w11 * Even(p11);
        const std::uint64_t odd =
            kRounding + w00 * Odd(p00) + w10 * Odd(p10) + w01 * Odd(p01) + w11 * Odd(p11);
        return static_cast<std::uint32_t>((even >> kWeightShift) & 0xFFu) |
               static_cast<std::uint32_t>((odd >> kWeightShift) & 0xFFu) << 8 |
               static_cast<std::uint32_t>((even >> (kLaneShift + kWeightShift)) & 0xFFu) << 16 |
               static_cast<std::uint32_t>((odd >> (kLaneShift + kWeightShift)) & 0xFFu) << 24;
    }

#ifdef PARVEL_VECTOR_ROWS
    // The loop in vector code of its own, so that the mixing is inlined into it.
    [[gnu::target("avx2")]] void GenerateVector(color_type* span, unsigned length) {
        Interpolator walk = m_Interpolator;
        for (; length; --length, ++span, ++walk) {
            Neighbours n;
            Locate(walk, n);
            const std::uint32_t mixed = MixVector(n.upper, n.lower, n.fx, n.fy);
            static_assert(sizeof(color_type) == sizeof(mixed));
            std::memcpy(static_cast<void*>(span), &mixed, sizeof(mixed));
        }
    }

    // The same sums in vector lanes, exactly: each row's pair of neighbours by (256 - fx, fx) in
    // one multiply-add per channel (below 2^16), then the two rows by (256 - fy, fy) in 32 bits.
    // The channels come out in the span's order, red, green, blue, alpha from the lowest byte.
    [[gnu::target("avx2"), gnu::always_inline]] static inline std::uint32_t MixVector(
        const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t fx, std::uint32_t fy) {
        // The two pixels' channels side by side: r0 r1 g0 g1 b0 b1 a0 a1, widened to 16 bits.
        const __m128i pairUp =
            _mm_setr_epi8(2, -1, 6, -1, 1, -1, 5, -1, 0, -1, 4, -1, 3, -1, 7, -1);
        const __m128i across = _mm_set1_epi32(static_cast<int>((kScale - fx) | fx << 16));
        const __m128i up = _mm_madd_epi16(
            _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)), pairUp),
            across);
        const __m128i down = _mm_madd_epi16(
            _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), pairUp),
            across);
        const __m128i sum = _mm_add_epi32(
            _mm_add_epi32(_mm_mullo_epi32(up, _mm_set1_epi32(static_cast<int>(kScale - fy))),
                          _mm_mullo_epi32(down, _mm_set1_epi32(static_cast<int>(fy)))),
            _mm_set1_epi32(1 << (kWeightShift - 1)));
        const __m128i channels = _mm_srli_epi32(sum, kWeightShift);
        const __m128i words = _mm_packus_epi32(channels, channels);
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
#endif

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
