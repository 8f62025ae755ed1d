#pragma once
// TintedPixelFormat: the pixel format that the vector library's span renderers write 32-bit
// frames through when they draw images (the transformed blit, the textured shapes). It holds the
// target buffer and a tint, and hands every span colour with its coverage to one of the tinted
// blenders (tinted_blenders.h). Only the span operations are offered: the engine's image
// renderers use nothing else. Built on the caller's stack for one draw; it owns nothing.
//
// Span colours are the library's rgba8 (named channels), the frame bytes blue, green, red, alpha;
// each channel meets the same channel of the tint and of the pixel.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <agg_basics.h>
#include <agg_color_rgba.h>

#include <type_traits>

#include "pixels/row_kernels.h"
#include "pixels/vector_rows.h"
#include "shapes/blending/tinted_blenders.h"
#include "shapes/rendering/bgra_pixel_format.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

// A floating colour (channels 0..1) as the four bytes of a tint: channel x 255 + 0.5, truncated.
inline Bgra8 TintFromAggColor(const agg::rgba& colour) {
    constexpr double kByteScale = 255.0;
    constexpr double kRound = 0.5;
    auto byte = [](double channel) {
        return static_cast<std::uint8_t>(channel * kByteScale + kRound);
    };
    return Bgra8{byte(colour.b), byte(colour.g), byte(colour.r), byte(colour.a)};
}

#ifdef PARVEL_VECTOR_ROWS
// The untinted covered rule over a row, eight pixels at a time: a group whose weights (colour
// alpha x coverage) all lie at or below the skip threshold is left, one whose weights all reach
// the copy threshold is copied, any other group is blended pixel by pixel. Answers how many
// pixels it drew, whole groups from the start; the caller draws the rest.
[[gnu::target("avx2")]] inline unsigned LeaveOrCopyPlainGroups(std::uint8_t* p, unsigned len,
                                                               const agg::rgba8* colours,
                                                               const agg::int8u* covers) {
    // The span's red, green, blue, alpha to the frame's blue, green, red, alpha.
    const __m256i toFrameOrder =
        _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4,
                         7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i skipUpTo = _mm256_set1_epi32(static_cast<int>(BlendPlain::kSkipCovered));
    const __m256i copyBelow = _mm256_set1_epi32(static_cast<int>(BlendPlain::kCopyCovered));
    constexpr unsigned kGroup = 8;
    unsigned i = 0;
    for (; i + kGroup <= len; i += kGroup) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + i));
        const __m256i cover =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(covers + i)));
        const __m256i weight = _mm256_mullo_epi32(_mm256_srli_epi32(c, 24), cover);
        const __m256i drawn = _mm256_cmpgt_epi32(weight, skipUpTo);
        if (_mm256_testz_si256(drawn, drawn))
            continue;
        std::uint8_t* out = p + i * BgraPixelFormatBase::pix_width;
        if (_mm256_testz_si256(_mm256_cmpgt_epi32(copyBelow, weight), _mm256_set1_epi32(-1))) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                _mm256_shuffle_epi8(c, toFrameOrder));
            continue;
        }
        for (unsigned k = 0; k < kGroup; ++k)
            BlendPlain::BlendCovered(
                out + k * BgraPixelFormatBase::pix_width,
                Bgra8{colours[i + k].b, colours[i + k].g, colours[i + k].r, colours[i + k].a},
                Bgra8{}, covers[i + k]);
    }
    return i;
}

// The same rule straight from texels in frame order (blue, green, red, alpha), as a texture
// drawn at its own place gives them, over a whole run, eight pixels at a time and the last few
// under a mask: each pixel is left, copied, or has its blue, green and red blended as
// BlendPlain::BlendCovered does, in 32-bit lanes.
[[gnu::target("avx2")]] inline void BlendPlainTexelRunAvx2(std::uint8_t* p, unsigned len,
                                                           const std::uint8_t* texels,
                                                           const agg::int8u* covers) {
    const __m256i skipUpTo = _mm256_set1_epi32(static_cast<int>(BlendPlain::kSkipCovered));
    const __m256i copyBelow = _mm256_set1_epi32(static_cast<int>(BlendPlain::kCopyCovered));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    constexpr unsigned kGroup = 8;
    constexpr unsigned kPixel = BgraPixelFormatBase::pix_width;
    for (unsigned i = 0; i < len; i += kGroup) {
        const unsigned count = std::min(kGroup, len - i);
        const bool whole = count == kGroup;
        // The lanes of the run's pixels, and their covers (none past the run).
        const __m256i inRun = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lanes);
        const __m256i cover = CoverLanesAvx2(covers + i, count);
        const auto* texel = reinterpret_cast<const int*>(texels + i * kPixel);
        auto* out = reinterpret_cast<int*>(p + i * kPixel);
        const __m256i c = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texel))
                                : _mm256_maskload_epi32(texel, inRun);
        const __m256i weight = _mm256_mullo_epi32(_mm256_srli_epi32(c, 24), cover);
        const __m256i drawn = _mm256_cmpgt_epi32(weight, skipUpTo);
        if (_mm256_testz_si256(drawn, drawn))
            continue;
        const __m256i copied =
            _mm256_cmpgt_epi32(weight, _mm256_sub_epi32(copyBelow, _mm256_set1_epi32(1)));
        if (whole && _mm256_testc_si256(copied, _mm256_set1_epi32(-1))) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), c);
            continue;
        }
        const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))
                                : _mm256_maskload_epi32(out, inRun);
        // ((c - d) x weight + (d << 16)) >> 16 in each of blue, green and red, wrapping as the
        // unsigned sums of the pixel rule do; the alpha byte stays.
        __m256i blended = _mm256_and_si256(d, alphaByte);
        for (int shift = 0; shift < 24; shift += 8) {
            const __m256i from = _mm256_and_si256(_mm256_srli_epi32(d, shift), byte);
            const __m256i to = _mm256_and_si256(_mm256_srli_epi32(c, shift), byte);
            const __m256i mixed = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(to, from), weight),
                                 _mm256_slli_epi32(from, 16)),
                16);
            blended = _mm256_or_si256(blended, _mm256_slli_epi32(mixed, shift));
        }
        const __m256i result = _mm256_blendv_epi8(_mm256_blendv_epi8(d, blended, drawn), c, copied);
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        else
            _mm256_maskstore_epi32(out, inRun, result);
    }
}
#endif

template <class Blender>
class TintedPixelFormat : public BgraPixelFormatBase {
public:
    TintedPixelFormat(AggRenderingBuffer& buffer, Bgra8 tint)
        : BgraPixelFormatBase(buffer), m_Tint(tint) {}
    TintedPixelFormat(AggRenderingBuffer& buffer, const agg::rgba& tint)
        : BgraPixelFormatBase(buffer), m_Tint(TintFromAggColor(tint)) {}

    Bgra8 tint() const { return m_Tint; }

    // Covers may be null: every pixel is then drawn at full coverage (the single cover is
    // ignored, as the renderers pass it only alongside the covers).
    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors,
                           const agg::int8u* covers, agg::int8u = agg::cover_full) {
        BlendRun(Address(x, y), pix_width, len, colors, covers);
    }
    void blend_color_vspan(int x, int y, unsigned len, const color_type* colors,
                           const agg::int8u* covers, agg::int8u = agg::cover_full) {
        BlendRun(Address(x, y), stride(), len, colors, covers);
    }

private:
    void BlendRun(std::uint8_t* p, std::ptrdiff_t step, unsigned len, const color_type* colors,
                  const agg::int8u* covers) const {
#ifdef PARVEL_VECTOR_ROWS
        if constexpr (std::is_same_v<Blender, BlendPlain>) {
            if (covers && step == pix_width && GetRowLevel() >= RowLevel::kAvx2) {
                const unsigned done = LeaveOrCopyPlainGroups(p, len, colors, covers);
                p += done * pix_width;
                len -= done;
                colors += done;
                covers += done;
            }
        }
#endif
        if (covers) {
            for (; len; --len, p += step, ++colors, ++covers)
                Blender::BlendCovered(p, AsBgra(*colors), m_Tint, *covers);
        } else {
            for (; len; --len, p += step, ++colors)
                Blender::Blend(p, AsBgra(*colors), m_Tint);
        }
    }

    Bgra8 m_Tint;
};
