#pragma once
// The pixel formats of the solid-colour shape renderers (fill and outline): four blend modes of
// one colour over 32-bit pixels (blue, green, red, alpha), chosen by the renderable's additive and
// keep-alpha flags. Unlike the tinted blenders they copy the colour with its own alpha byte at
// full strength. A span drawn at full coverage uses the 8-bit form of each rule; covered pixels
// weigh alpha x coverage (0..65025). Only code in shapes/ includes this header.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <agg_basics.h>
#include <agg_color_rgba.h>

#include "pixels/row_kernels.h"
#include "pixels/vector_rows.h"
#include "shapes/blending/tinted_blenders.h"
#include "shapes/rendering/bgra_pixel_format.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

namespace SolidBlending {

using TintedBlending::kAlpha;
using TintedBlending::Mix;
using TintedBlending::Saturate;
using TintedBlending::Store;

inline void Copy(std::uint8_t* p, Bgra8 c) {
    Store(p, c.b, c.g, c.r, c.a);
}

inline void MixColour(std::uint8_t* p, Bgra8 c, std::uint32_t weight, auto mix) {
    p[0] = mix(p[0], c.b, weight);
    p[1] = mix(p[1], c.g, weight);
    p[2] = mix(p[2], c.r, weight);
}

// Mode 0: blend; the pixel's alpha stays unless the colour is copied.
struct Blend {
    static constexpr std::uint32_t kSkip = 4;
    static constexpr std::uint32_t kCopy = 251;
    static constexpr std::uint32_t kSkipCovered = 1020;
    static constexpr std::uint32_t kCopyCovered = 64005;

    static void Full(std::uint8_t* p, Bgra8 c) {
        if (c.a <= kSkip)
            return;
        if (c.a >= kCopy)
            return Copy(p, c);
        MixColour(p, c, c.a, Mix<8>);
    }
    static void Covered(std::uint8_t* p, Bgra8 c, std::uint32_t cover) {
        const std::uint32_t a = c.a * cover;
        if (a <= kSkipCovered)
            return;
        if (a >= kCopyCovered)
            return Copy(p, c);
        MixColour(p, c, a, Mix<16>);
    }
};

// Mode 1: additive; never darkens, the alpha byte stays.
struct Add {
    static void Full(std::uint8_t* p, Bgra8 c) {
        if (c.a <= Blend::kSkip)
            return;
        MixColour(p, c, c.a, [](std::uint32_t d, std::uint32_t s, std::uint32_t a) {
            return Saturate(d + ((s * a) >> 8));
        });
    }
    static void Covered(std::uint8_t* p, Bgra8 c, std::uint32_t cover) {
        const std::uint32_t a = c.a * cover;
        if (a <= Blend::kSkipCovered)
            return;
        MixColour(p, c, a, [](std::uint32_t d, std::uint32_t s, std::uint32_t w) {
            return Saturate(d + ((s * w) >> 16));
        });
    }
};

// Mode 2: blend keeping the destination's alpha meaningful: onto a transparent pixel the colour
// lands unblended with the coverage as its alpha; onto a partly transparent one colour and alpha
// are composed.
struct BlendKeepAlpha {
    static constexpr std::uint32_t kMinimum = 2;
    static constexpr std::uint32_t kCopy = 254;
    static constexpr std::uint32_t kSkipCoveredBelow = 256;
    static constexpr std::uint32_t kCopyCovered = 64770;
    static constexpr std::uint32_t kRound = 255;

    static void Full(std::uint8_t* p, Bgra8 c) {
        const std::uint32_t a = c.a;
        if (a < kMinimum)
            return;
        if (a >= kCopy)
            return Copy(p, c);
        const std::uint32_t d = p[kAlpha];
        if (d == 0)
            return Store(p, c.b, c.g, c.r, a);
        if (d >= 255)
            return MixColour(p, c, a, Mix<8>);
        const std::uint32_t t = (256 - a) * d + 256 * a;
        const std::uint32_t keep = (255 - a) * d;
        const std::uint32_t add = a * 255;
        MixColour(p, c, 0, [&](std::uint32_t q, std::uint32_t s, std::uint32_t) {
            return static_cast<std::uint8_t>((q * keep + s * add) / t);
        });
        p[kAlpha] = static_cast<std::uint8_t>(t >> 8);
    }
    static void Covered(std::uint8_t* p, Bgra8 c, std::uint32_t cover) {
        const std::uint32_t a = c.a * cover;
        if (a < kSkipCoveredBelow)
            return;
        if (a >= kCopyCovered)
            return Copy(p, c);
        const std::uint32_t d = p[kAlpha];
        if (d == 0)
            return Store(p, c.b, c.g, c.r, (a + kRound) >> 8);
        if (d >= 255)
            return MixColour(p, c, a, Mix<16>);
        const std::uint32_t n = 255 - (a >> 8);
        const std::uint32_t t = 256 * d - ((d * a) >> 8) + a;
        MixColour(p, c, 0, [&](std::uint32_t q, std::uint32_t s, std::uint32_t) {
            return static_cast<std::uint8_t>((q * n * d + s * a) / t);
        });
        p[kAlpha] = static_cast<std::uint8_t>(t >> 8);
    }
};

// Mode 3: additive keeping the destination's alpha meaningful.
struct AddKeepAlpha {
    static constexpr std::uint32_t kMinimum = 2;
    static constexpr std::uint32_t kRound = 255;

    static void Full(std::uint8_t* p, Bgra8 c) { Apply(p, c, c.a); }
    static void Covered(std::uint8_t* p, Bgra8 c, std::uint32_t cover) {
        Apply(p, c, (c.a * cover + kRound) >> 8);
    }

private:
    static void Apply(std::uint8_t* p, Bgra8 c, std::uint32_t a) {
        if (a < kMinimum)
            return;
        const std::uint32_t d = p[kAlpha];
        if (d == 0)
            return Store(p, c.b, c.g, c.r, a);
        if (d >= 255) {
            return MixColour(p, c, a, [](std::uint32_t q, std::uint32_t s, std::uint32_t w) {
                return Saturate(q + ((s * w) >> 8));
            });
        }
        const std::uint32_t m = d > a ? d : a;
        MixColour(p, c, a, [&](std::uint32_t q, std::uint32_t s, std::uint32_t w) {
            return Saturate((w * s + q * d) / m);
        });
        p[kAlpha] = static_cast<std::uint8_t>(m);
    }
};

#ifdef PARVEL_VECTOR_ROWS
// Blend::Covered over a row, eight pixels at a time, to the same bytes: each pixel's weight is
// the colour's alpha x its coverage; at or below the skip threshold the pixel stays, from the
// copy threshold it takes the colour, else blue, green and red become
// (p (65536 - w) + c w) >> 16 and the alpha byte stays. The last few pixels of the row go under
// a mask. Answers how many pixels it drew: all of them.
[[gnu::target("avx2")]] inline unsigned BlendCoveredGroups(std::uint8_t* p, unsigned len, Bgra8 c,
                                                           const agg::int8u* covers) {
    constexpr unsigned kGroup = 8;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(
        static_cast<std::uint32_t>(c.b) | static_cast<std::uint32_t>(c.g) << 8 |
        static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.a) << 24));
    const __m256i alpha = _mm256_set1_epi32(c.a);
    const __m256i blue = _mm256_set1_epi32(c.b);
    const __m256i green = _mm256_set1_epi32(c.g);
    const __m256i red = _mm256_set1_epi32(c.r);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i whole = _mm256_set1_epi32(1 << 16);
    const __m256i skipBelow = _mm256_set1_epi32(static_cast<int>(Blend::kSkipCovered + 1));
    const __m256i copyAbove = _mm256_set1_epi32(static_cast<int>(Blend::kCopyCovered - 1));
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (unsigned i = 0; i < len; i += kGroup) {
        const unsigned count = std::min(kGroup, len - i);
        const bool wholeGroup = count == kGroup;
        // Past the row, no cover: those lanes are left, and neither read nor written.
        const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lanes);
        const __m256i weight = _mm256_mullo_epi32(alpha, CoverLanesAvx2(covers + i, count));
        const __m256i skip = _mm256_cmpgt_epi32(skipBelow, weight);
        if (_mm256_movemask_epi8(skip) == -1)
            continue;
        auto* out = reinterpret_cast<__m256i*>(p + i * BgraPixelFormatBase::pix_width);
        auto* outLanes = reinterpret_cast<int*>(out);
        const __m256i copy = _mm256_cmpgt_epi32(weight, copyAbove);
        if (wholeGroup && _mm256_movemask_epi8(copy) == -1) {
            _mm256_storeu_si256(out, colour);
            continue;
        }
        const __m256i pixels =
            wholeGroup ? _mm256_loadu_si256(out) : _mm256_maskload_epi32(outLanes, inRow);
        const __m256i keep = _mm256_sub_epi32(whole, weight);
        // Blue, green and red: the weights are below 2^16, so each sum fits a lane.
        __m256i b = _mm256_and_si256(pixels, byte);
        __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte);
        __m256i r = _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte);
        b = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(b, keep), _mm256_mullo_epi32(blue, weight)), 16);
        g = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(g, keep), _mm256_mullo_epi32(green, weight)), 16);
        r = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(r, keep), _mm256_mullo_epi32(red, weight)), 16);
        __m256i mixed = _mm256_or_si256(
            _mm256_or_si256(b, _mm256_slli_epi32(g, 8)),
            _mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_and_si256(pixels, alphaByte)));
        mixed = _mm256_blendv_epi8(mixed, colour, copy);
        const __m256i result = _mm256_blendv_epi8(mixed, pixels, skip);
        if (wholeGroup)
            _mm256_storeu_si256(out, result);
        else
            _mm256_maskstore_epi32(outLanes, inRow, result);
    }
    return len;
}
#endif

}  // namespace SolidBlending

// The vector library's pixel-format interface over a frame's rendering buffer for one of the
// modes above. Only the solid-colour operations the scanline and outline renderers call exist.
template <class Mode>
class SolidPixelFormat : public BgraPixelFormatBase {
public:
    using BgraPixelFormatBase::BgraPixelFormatBase;

    void blend_pixel(int x, int y, const color_type& c, agg::int8u cover) {
        Pixel(Address(x, y), AsBgra(c), cover);
    }
    void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) {
        Run(Address(x, y), pix_width, len, AsBgra(c), cover);
    }
    void blend_vline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) {
        Run(Address(x, y), stride(), len, AsBgra(c), cover);
    }
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c,
                           const agg::int8u* covers) {
        CoveredRun(Address(x, y), pix_width, len, AsBgra(c), covers);
    }
    void blend_solid_vspan(int x, int y, unsigned len, const color_type& c,
                           const agg::int8u* covers) {
        CoveredRun(Address(x, y), stride(), len, AsBgra(c), covers);
    }

private:
    static void Pixel(std::uint8_t* p, Bgra8 c, agg::int8u cover) {
        if (cover == agg::cover_full)
            Mode::Full(p, c);
        else
            Mode::Covered(p, c, cover);
    }
    static void Run(std::uint8_t* p, std::ptrdiff_t step, unsigned len, Bgra8 c, agg::int8u cover) {
        if (cover == agg::cover_full) {
            for (; len; --len, p += step)
                Mode::Full(p, c);
        } else {
            for (; len; --len, p += step)
                Mode::Covered(p, c, cover);
        }
    }
    static void CoveredRun(std::uint8_t* p, std::ptrdiff_t step, unsigned len, Bgra8 c,
                           const agg::int8u* covers) {
#ifdef PARVEL_VECTOR_ROWS
        if constexpr (std::is_same_v<Mode, SolidBlending::Blend>) {
            if (step == pix_width && GetRowLevel() >= RowLevel::kAvx2) {
                const unsigned done = SolidBlending::BlendCoveredGroups(p, len, c, covers);
                p += done * pix_width;
                len -= done;
                covers += done;
            }
        }
#endif
        for (; len; --len, p += step, ++covers)
            Mode::Covered(p, c, *covers);
    }
};
