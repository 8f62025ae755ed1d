#pragma once
// FilteredSpanSampler: the wide windowed filter of the transformed blit in vector lanes: for each
// drawn pixel the 8 x 8 source pixels about its sample point, weighted by the filter's table,
// summed in exact integers and clamped as the vector library's generic filter span does, so that
// both give the same bytes. Source pixels outside the picture count as transparent black. Only
// filters eight pixels across whose weights keep every product within 16 bits take this path
// (FilteredSpanSampler::Handles); the blit uses the generic span for the others and for the
// scalar level.

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_image_filters.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pixels/vector_rows.h"
#include "shapes/rendering/agg_rendering_buffer.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

template <class Interpolator>
class FilteredSpanSampler {
public:
    using color_type = agg::rgba8;

    static constexpr unsigned kDiameter = 8;

    // Whether the filter is one this sampler computes exactly: eight pixels across, and no
    // weight so large that the product of two, rounded down by the table's scale, leaves 16 bits.
    static bool Handles(const agg::image_filter_lut& filter) {
        if (filter.diameter() != kDiameter)
            return false;
        const agg::int16* weights = filter.weight_array();
        for (unsigned i = 0; i < kDiameter * agg::image_subpixel_scale; ++i)
            if (std::abs(static_cast<int>(weights[i])) > kLargestWeight)
                return false;
        return true;
    }

    // The filter's weights of each phase, eight pixels apart, as 32-bit words in the order
    // in which a row's sum takes them: pixels 0, 1, 4, 5 in the low half of a vector and 2, 3,
    // 6, 7 in the high one, so that no product has to cross halves. Made once per filter.
    class PhaseTable {
    public:
        explicit PhaseTable(const agg::image_filter_lut& filter) {
            constexpr unsigned kOrder[kDiameter] = {0, 1, 4, 5, 2, 3, 6, 7};
            const agg::int16* weights = filter.weight_array();
            for (unsigned phase = 0; phase < agg::image_subpixel_scale; ++phase)
                for (unsigned i = 0; i < kDiameter; ++i)
                    m_Words[phase * kDiameter + i] = weights[phase + kOrder[i] * kPhaseStep];
        }
        const std::int32_t* Phase(int phase) const {
            return m_Words + static_cast<std::ptrdiff_t>(phase) * kDiameter;
        }

    private:
        alignas(32) std::int32_t m_Words[kDiameter * agg::image_subpixel_scale];
    };

    // The table is the one made from the filter.
    FilteredSpanSampler(const AggRenderingBuffer& source, Interpolator& interpolator,
                        const agg::image_filter_lut& filter, const PhaseTable& phases)
        : m_Source(source),
          m_Interpolator(interpolator),
          m_Phases(phases),
          m_Weights(filter.weight_array()),
          m_Start(filter.start()),
          m_Width(static_cast<int>(source.width())),
          m_Height(static_cast<int>(source.height())) {}

    void prepare() {}

#ifdef PARVEL_VECTOR_ROWS
    [[gnu::target("avx2")]] void generate(color_type* span, int x, int y, unsigned length) {
        m_Interpolator.begin(x + kSampleOffset, y + kSampleOffset, length);
        Interpolator walk = m_Interpolator;
        // Kept in registers: the stores to the span may alias any member.
        const agg::int16* const weights = m_Weights;
        const int start = m_Start;
        const int width = m_Width;
        const int height = m_Height;
        for (; length; --length, ++span, ++walk) {
            int xh = 0, yh = 0;
            walk.coordinates(&xh, &yh);
            xh -= kHalfPixel;
            yh -= kHalfPixel;
            const int left = (xh >> agg::image_subpixel_shift) + start;
            const int top = (yh >> agg::image_subpixel_shift) + start;
            const bool inside = left >= 0 && left + static_cast<int>(kDiameter) <= width &&
                                top >= 0 && top + static_cast<int>(kDiameter) <= height;
            if (inside && IsClearWindow(left, top)) {
                Store(span, _mm_setzero_si128());
                continue;
            }
            // The table is read from the far end of each phase, as the generic span reads it.
            const __m256i across = _mm256_load_si256(reinterpret_cast<const __m256i*>(
                m_Phases.Phase(agg::image_subpixel_mask - (xh & kMask))));
            const agg::int16* const down = weights + agg::image_subpixel_mask - (yh & kMask);
            __m256i sum = _mm256_setzero_si256();
            if (inside) {
#pragma GCC unroll 8
                for (unsigned row = 0; row < kDiameter; ++row) {
                    const auto* pixels =
                        m_Source.row_ptr(top + static_cast<int>(row)) + left * kPixelBytes;
                    const __m256i rowWeights = RowWeights(across, down[row * kPhaseStep]);
                    sum =
                        AddRow(sum, PairedAt(pixels), PairedAt(pixels + kHalfRowBytes), rowWeights);
                }
            } else {
                for (unsigned row = 0; row < kDiameter; ++row) {
                    const int sy = top + static_cast<int>(row);
                    if (sy < 0 || sy >= height)
                        continue;
                    const __m256i eight = RowPixels(left, sy);
                    // A row of eight zero pixels adds nothing to any sum.
                    if (_mm256_testz_si256(eight, eight))
                        continue;
                    const __m256i rowWeights = RowWeights(across, down[row * kPhaseStep]);
                    sum = AddRow(sum, Paired(_mm256_castsi256_si128(eight)),
                                 Paired(_mm256_extracti128_si256(eight, 1)), rowWeights);
                }
            }
            Store(span,
                  _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
        }
    }
#else
    void generate(color_type*, int, int, unsigned) {}
#endif

private:
    static constexpr int kLargestWeight = 23170;  // its square stays below 2^29
    static constexpr int kPixelBytes = 4;
    static constexpr int kHalfRowBytes = 4 * kPixelBytes;
    static constexpr std::uint32_t kAlphaBits = 0xFF000000u;  // a pixel's alpha, in its last byte
    static constexpr double kSampleOffset = 0.5;              // sample at pixel centres
    static constexpr int kHalfPixel = agg::image_subpixel_scale / 2;
    static constexpr int kMask = agg::image_subpixel_mask;
    static constexpr int kPhaseStep = agg::image_subpixel_scale;

#ifdef PARVEL_VECTOR_ROWS
    // A row's eight weights, (weight_y x weight_x + half) >> shift each, in the order of the
    // phase table. Each fits in 16 bits (Handles), so its low half is the weight.
    [[gnu::target("avx2")]] static __m256i RowWeights(__m256i across, int rowWeight) {
        return _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(across, _mm256_set1_epi32(rowWeight)),
                             _mm256_set1_epi32(agg::image_filter_scale / 2)),
            agg::image_filter_shift);
    }

    // Adds a row's products: the first four pixels paired (Paired) with the weights of pixels
    // 0, 1 and 2, 3, the last four with those of 4, 5 and 6, 7, each pair of weights repeated
    // for the four channels.
    [[gnu::target("avx2")]] static __m256i AddRow(__m256i sum, __m256i firstFour, __m256i lastFour,
                                                  __m256i rowWeights) {
        const __m256i firstPairs = _mm256_shuffle_epi8(
            rowWeights, _mm256_setr_epi8(0, 1, 4, 5, 0, 1, 4, 5, 0, 1, 4, 5, 0, 1, 4, 5, 0, 1, 4, 5,
                                         0, 1, 4, 5, 0, 1, 4, 5, 0, 1, 4, 5));
        const __m256i lastPairs = _mm256_shuffle_epi8(
            rowWeights, _mm256_setr_epi8(8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8,
                                         9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13, 8, 9, 12, 13));
        sum = _mm256_add_epi32(sum, _mm256_madd_epi16(firstFour, firstPairs));
        return _mm256_add_epi32(sum, _mm256_madd_epi16(lastFour, lastPairs));
    }

    // The eight source pixels of a row from `left`, transparent black for those outside the
    // picture. Those are masked off the load, which reads nothing for them, so that a row at the
    // picture's edge is read in one go like any other.
    [[gnu::target("avx2")]] __m256i RowPixels(int left, int y) const {
        const auto first =
            reinterpret_cast<std::uintptr_t>(m_Source.row_ptr(y)) +
            static_cast<std::uintptr_t>(static_cast<std::intptr_t>(left) * kPixelBytes);
        const auto* pixels = reinterpret_cast<const __m256i*>(first);
        if (left >= 0 && left + static_cast<int>(kDiameter) <= m_Width)
            return _mm256_loadu_si256(pixels);
        const __m256i columns =
            _mm256_add_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i inside =
            _mm256_and_si256(_mm256_cmpgt_epi32(columns, _mm256_set1_epi32(-1)),
                             _mm256_cmpgt_epi32(_mm256_set1_epi32(m_Width), columns));
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), inside);
    }

    // Whether every alpha of the window from (`left`, `top`), which lies wholly in the picture,
    // is zero. Its sums then have a zero alpha, which clamps every channel to zero: a clear
    // pixel, whatever colours its clear source pixels hold. A turned piece's box holds many such
    // windows.
    [[gnu::target("avx2")]] bool IsClearWindow(int left, int top) const {
        __m256i any = _mm256_setzero_si256();
        for (unsigned row = 0; row < kDiameter; ++row)
            any = _mm256_or_si256(
                any, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                         m_Source.row_ptr(top + static_cast<int>(row)) + left * kPixelBytes)));
        return _mm256_testz_si256(any, _mm256_set1_epi32(static_cast<int>(kAlphaBits)));
    }

    // Four pixels as two pairs, each pair's channels side by side (c0 of the first, c0 of the
    // second, c1, c1, ...) in 16 bits: the first pair in the low half, the second in the high.
    [[gnu::target("avx2")]] static __m256i Paired(__m128i four) {
        const __m128i pairUp = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
        return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(four, pairUp));
    }

    // Paired, of the four pixels at `pixels`.
    [[gnu::target("avx2")]] static __m256i PairedAt(const std::uint8_t* pixels) {
        return Paired(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
    }

    // The sums of the four channels (blue, green, red, alpha) scaled back, clamped to the
    // alpha, which is clamped to a byte, and stored in the span's order.
    [[gnu::target("avx2")]] static void Store(color_type* span, __m128i sum) {
        __m128i channels =
            _mm_max_epi32(_mm_srai_epi32(sum, agg::image_filter_shift), _mm_setzero_si128());
        const __m128i alpha = _mm_min_epi32(_mm_shuffle_epi32(channels, _MM_SHUFFLE(3, 3, 3, 3)),
                                            _mm_set1_epi32(agg::rgba8::base_mask));
        channels = _mm_min_epi32(channels, alpha);
        const __m128i ordered = _mm_shuffle_epi32(channels, _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i words = _mm_packus_epi32(ordered, ordered);
        const auto bytes =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        static_assert(sizeof(color_type) == sizeof(bytes));
        std::memcpy(static_cast<void*>(span), &bytes, sizeof(bytes));
    }
#endif

    const AggRenderingBuffer& m_Source;
    Interpolator& m_Interpolator;
    const PhaseTable& m_Phases;
    const agg::int16* m_Weights;
    int m_Start;
    int m_Width;
    int m_Height;
};
