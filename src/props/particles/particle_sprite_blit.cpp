#include "props/particles/particle_sprite_blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "frames/rect_clipping.h"
#include "objects/reflection/class_registration.h"
#include "pixels/row_kernels.h"
#include "shapes/blits/transformed_blit.h"

PARVEL_REGISTER(CParticleSpriteBlit, 1.0f) {}

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr std::uint32_t kBytesPerPixel = 4;
constexpr std::int32_t kRowsAhead = 2;
constexpr std::uint32_t kFractionBits = 16;  // of the fixed-point source coordinates
constexpr float kFixedOne = 65536.0f;
// Rows and columns are sampled at their centres.
constexpr float kPixelCentre = 0.5f;
constexpr float kSmallestScale = 1.0f / 256;

bool IsPlain32(const CFrame* frame) {
    return frame != nullptr && frame->GetBitsPerPixel() == 32 && !frame->IsCompressed() &&
           frame->GetPixels() != nullptr && frame->GetRowTable() != nullptr;
}

// The columns of a row, counted from the area's left, whose source coordinate start + x * step
// lies in [0, size), as two bounds that move on by a fixed amount from one row to the next.
struct ColumnBounds {
    float enter = 0;
    float leave = 0;
    float enterStep = 0;  // per row
    float leaveStep = 0;
};

// start and rowStep: the coordinate at the area's first column of its first row, and how it
// changes from row to row; step: how it changes from column to column.
ColumnBounds BoundsOf(float start, float rowStep, float step, float size) {
    constexpr float kEverywhere = 1e9f;
    if (step == 0) {
        // The coordinate does not change along a row: all columns or none. Rows of a turn of
        // exactly 0 or 180 degrees; treated as all, since the per-pixel test still holds.
        return ColumnBounds{-kEverywhere, kEverywhere, 0, 0};
    }
    const float inverse = 1.0f / step;
    ColumnBounds bounds{-start * inverse, (size - start) * inverse, -rowStep * inverse,
                        -rowStep * inverse};
    if (step < 0)
        std::swap(bounds.enter, bounds.leave);
    return bounds;
}

std::int32_t FloorToFixed(float value) {
    const float scaled = value * kFixedOne;
    const auto truncated = static_cast<std::int32_t>(scaled);
    return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
}

// The source's pixels as the inner loop reads them.
struct SourceTexels {
    const std::uint8_t* first;
    std::int64_t rowBytes;
    std::uint32_t width;
    std::uint32_t height;
};

// The blends of the transformed blit's tinted and additive blenders, with the same result per
// channel: the tint rounded down, then for adding the pixel plus tinted x weight / 2^16,
// saturated; for blending over, the pixel moved toward the tinted colour by weight / 2^16.
// The weight is colour alpha x tint alpha at the blit's full coverage of 255 / 256.
// Every intermediate value is a whole number below 2^24 or one of those over 2^16, so that single
// floats carry them exactly and four channels go in one step.
constexpr std::uint32_t kSkipBelow = 1021;  // colour alpha x tint alpha that leaves the pixel
constexpr std::uint32_t kCopyFrom = 64005;  // and that replaces it
constexpr float kFullWeight = 65536.0f;
constexpr float kInverseWeight = 1.0f / 65536.0f;
constexpr float kInverseTint = 1.0f / 256.0f;
constexpr std::uint32_t kColourBytes = 0x00FFFFFF;
constexpr std::uint32_t kFullCover = 255;

std::uint32_t WeightOf(std::uint32_t texel, std::uint32_t tintAlpha) {
    return ((texel >> 24) * tintAlpha * kFullCover) >> 8;
}

std::uint32_t LoadWord(const std::uint8_t* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

using Channels = __m128;  // blue, green, red, alpha as floats

Channels Unpack(std::uint32_t word) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(word));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// Each channel truncated (all are at least 0) and packed back with saturation at 255.
std::uint32_t Pack(Channels value) {
    const __m128i whole = _mm_cvttps_epi32(value);
    const __m128i shorts = _mm_packs_epi32(whole, whole);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts)));
}

Channels Truncate(Channels value) {
    return _mm_cvtepi32_ps(_mm_cvttps_epi32(value));
}

// The texel's colour channels under the tint, rounded down; the alpha channel 0.
Channels TintedColour(std::uint32_t texel, Channels tint) {
    return Truncate(_mm_mul_ps(_mm_mul_ps(Unpack(texel), tint), _mm_set1_ps(kInverseTint)));
}

struct AddLight {
    static void Blend(std::uint8_t* p, std::uint32_t texel, Channels tint,
                      std::uint32_t tintAlpha) {
        const std::uint32_t a = WeightOf(texel, tintAlpha);
        if (a < kSkipBelow)
            return;
        const Channels added = Truncate(_mm_mul_ps(
            TintedColour(texel, tint), _mm_set1_ps(static_cast<float>(a) * kInverseWeight)));
        const std::uint32_t result = Pack(_mm_add_ps(Unpack(LoadWord(p)), added));
        std::memcpy(p, &result, sizeof result);
    }
};

struct BlendOver {
    static void Blend(std::uint8_t* p, std::uint32_t texel, Channels tint,
                      std::uint32_t tintAlpha) {
        const std::uint32_t a = WeightOf(texel, tintAlpha);
        if (a < kSkipBelow)
            return;
        const std::uint32_t pixel = LoadWord(p);
        const float weight = a >= kCopyFrom ? kFullWeight : static_cast<float>(a);
        const Channels from = Unpack(pixel);
        const Channels moved =
            _mm_mul_ps(_mm_sub_ps(TintedColour(texel, tint), from), _mm_set1_ps(weight));
        const std::uint32_t colour =
            Pack(_mm_add_ps(from, _mm_mul_ps(moved, _mm_set1_ps(kInverseWeight))));
        // A full-strength pixel's fourth byte becomes 0, as the tinted blender leaves it.
        const std::uint32_t alpha = a >= kCopyFrom ? 0 : pixel & ~kColourBytes;
        const std::uint32_t result = (colour & kColourBytes) | alpha;
        std::memcpy(p, &result, sizeof result);
    }
};

Channels MakeTint(const ColorValue& colour) {
    return _mm_setr_ps(colour.GetBlue(), colour.GetGreen(), colour.GetRed(), 0);
}

template <class Blender>
void DrawRow(std::uint8_t* target, std::int32_t count, std::int32_t u, std::int32_t v,
             std::int32_t du, std::int32_t dv, const SourceTexels& source, const Channels& tint,
             std::uint32_t tintAlpha) {
    const std::uint32_t width = source.width;
    const std::uint32_t height = source.height;
    for (std::int32_t i = 0; i < count; ++i, target += kBytesPerPixel, u += du, v += dv) {
        // Negative coordinates turn into large unsigned ones and fail the same test.
        const auto su = static_cast<std::uint32_t>(u >> kFractionBits);
        const auto sv = static_cast<std::uint32_t>(v >> kFractionBits);
        if (su >= width || sv >= height)
            continue;
        const std::uint32_t texel =
            LoadWord(source.first + sv * source.rowBytes + su * kBytesPerPixel);
        if ((texel >> 24) != 0)
            Blender::Blend(target, texel, tint, tintAlpha);
    }
}

// The tint as the wide rows take it: each colour channel, and the tint alpha times the full
// coverage, by which a texel's alpha gives its weight.
struct TintFactors {
    std::int32_t blue;
    std::int32_t green;
    std::int32_t red;
    std::int32_t alphaByCover;
};

TintFactors MakeTintFactors(const ColorValue& colour) {
    return TintFactors{colour.GetBlue(), colour.GetGreen(), colour.GetRed(),
                       static_cast<std::int32_t>(colour.GetAlpha() * kFullCover)};
}

constexpr std::int32_t kWideLanes = 8;
constexpr std::int32_t kByteMask = 0xFF;
constexpr std::int32_t kAlphaByte = static_cast<std::int32_t>(~kColourBytes);

// The blends of AddLight and BlendOver for eight pixels at once in whole numbers, with the same
// results: every value the float forms carry is exact, and each truncation there is a floor.
// Adding gives pixel + (tinted x weight) >> 16, saturated at 255; blending over gives pixel +
// ((tinted - pixel) x weight) >> 16 with the weight taken as 2^16 from kCopyFrom on.
template <bool kAdd>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BlendWide(__m256i texels, __m256i pixels,
                                                                     __m256i weights,
                                                                     const TintFactors& tint) {
    const __m256i bytes = _mm256_set1_epi32(kByteMask);
    const __m256i copies =
        _mm256_cmpgt_epi32(weights, _mm256_set1_epi32(static_cast<std::int32_t>(kCopyFrom) - 1));
    const __m256i moveBy =
        kAdd ? weights
             : _mm256_blendv_epi8(
                   weights, _mm256_set1_epi32(static_cast<std::int32_t>(kFullWeight)), copies);
    __m256i result =
        kAdd ? _mm256_and_si256(pixels, _mm256_set1_epi32(kAlphaByte))
             : _mm256_andnot_si256(copies, _mm256_and_si256(pixels, _mm256_set1_epi32(kAlphaByte)));
    const std::int32_t factors[] = {tint.blue, tint.green, tint.red};
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = channel * 8;
        const __m256i texel = _mm256_and_si256(_mm256_srli_epi32(texels, shift), bytes);
        const __m256i pixel = _mm256_and_si256(_mm256_srli_epi32(pixels, shift), bytes);
        // The products stay below 2^16, so the 16-bit multiply of the low halves is exact.
        const __m256i tinted =
            _mm256_srli_epi32(_mm256_mullo_epi16(texel, _mm256_set1_epi32(factors[channel])), 8);
        __m256i blended;
        if constexpr (kAdd) {
            // Weights stay below 2^16: the high half of the 16-bit product is the shifted one.
            blended = _mm256_min_epi32(_mm256_add_epi32(pixel, _mm256_mulhi_epu16(tinted, moveBy)),
                                       bytes);
        } else {
            blended = _mm256_add_epi32(
                pixel,
                _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(tinted, pixel), moveBy), 16));
        }
        result = _mm256_or_si256(result, _mm256_slli_epi32(blended, shift));
    }
    return result;
}

// DrawRow eight pixels at a time: the texels gathered at once, each lane drawn or left as DrawRow
// draws or leaves it.
template <bool kAdd>
[[gnu::target("avx2"), gnu::always_inline]] inline void DrawRowAvx2(
    std::uint8_t* target, std::int32_t count, std::int32_t u, std::int32_t v, std::int32_t du,
    std::int32_t dv, const SourceTexels& source, const TintFactors& tint) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i us =
        _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i vs =
        _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i groupU = _mm256_set1_epi32(du * kWideLanes);
    const __m256i groupV = _mm256_set1_epi32(dv * kWideLanes);
    const __m256i width = _mm256_set1_epi32(static_cast<std::int32_t>(source.width));
    const __m256i height = _mm256_set1_epi32(static_cast<std::int32_t>(source.height));
    const __m256i rowBytes = _mm256_set1_epi32(static_cast<std::int32_t>(source.rowBytes));
    const __m256i before = _mm256_set1_epi32(-1);
    const __m256i alphaByCover = _mm256_set1_epi32(tint.alphaByCover);
    const __m256i lightest = _mm256_set1_epi32(static_cast<std::int32_t>(kSkipBelow) - 1);
    const auto* first = reinterpret_cast<const int*>(source.first);
    for (std::int32_t i = 0; i < count; i += kWideLanes, target += kWideLanes * kBytesPerPixel,
                      us = _mm256_add_epi32(us, groupU), vs = _mm256_add_epi32(vs, groupV)) {
        const __m256i su = _mm256_srai_epi32(us, kFractionBits);
        const __m256i sv = _mm256_srai_epi32(vs, kFractionBits);
        const __m256i inRow = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), lanes);
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(inRow, _mm256_and_si256(_mm256_cmpgt_epi32(su, before),
                                                     _mm256_cmpgt_epi32(width, su))),
            _mm256_and_si256(_mm256_cmpgt_epi32(sv, before), _mm256_cmpgt_epi32(height, sv)));
        if (_mm256_testz_si256(inside, inside))
            continue;
        const __m256i offsets =
            _mm256_add_epi32(_mm256_mullo_epi32(sv, rowBytes), _mm256_slli_epi32(su, 2));
        const __m256i texels =
            _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), first, offsets, inside, 1);
        const __m256i weights =
            _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(texels, 24), alphaByCover), 8);
        const __m256i drawn = _mm256_and_si256(inside, _mm256_cmpgt_epi32(weights, lightest));
        if (_mm256_testz_si256(drawn, drawn))
            continue;
        auto* pixels = reinterpret_cast<__m256i*>(target);
        const bool whole = count - i >= kWideLanes;
        const __m256i shown =
            whole ? _mm256_loadu_si256(pixels)
                  : _mm256_maskload_epi32(reinterpret_cast<const int*>(target), inRow);
        const __m256i result =
            _mm256_blendv_epi8(shown, BlendWide<kAdd>(texels, shown, weights, tint), drawn);
        if (whole)
            _mm256_storeu_si256(pixels, result);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(target), inRow, result);
    }
}

// One row of the area as the sprite covers it: the first pixel, how many follow, and the
// fixed-point source point of the first.
struct SpanRow {
    std::uint8_t* pixels = nullptr;
    std::int32_t count = 0;
    std::int32_t u = 0;
    std::int32_t v = 0;
};

// The rows of the destination's area from the top, each cut to the columns whose source point
// lies in the sprite. The source point and the bounds move on by fixed amounts from row to row.
class SpanWalk {
public:
    SpanWalk(CFrame& destination, const IRect& area, const CFrame& sprite, float x, float y,
             float cosine, float sine)
        : m_Cosine(cosine),
          m_Sine(sine),
          m_Columns(static_cast<float>(area.right - area.left)),
          m_Row(destination.PixelAddress(area.left - destination.GetOriginX(),
                                         area.top - destination.GetOriginY())),
          m_RowBytes(destination.RowBytes()),
          m_AreaBytes(static_cast<std::int64_t>(area.right - area.left) * kBytesPerPixel),
          m_RowsLeft(area.bottom - area.top) {
        const float lx = static_cast<float>(area.left) + kPixelCentre - x;
        const float ly = static_cast<float>(area.top) + kPixelCentre - y;
        // The source point of the area's top left pixel; along a row it moves by (cosine, -sine),
        // from row to row by (sine, cosine).
        m_U = lx * cosine + ly * sine - static_cast<float>(sprite.GetOriginX());
        m_V = -lx * sine + ly * cosine - static_cast<float>(sprite.GetOriginY());
        m_AlongU = BoundsOf(m_U, sine, cosine, static_cast<float>(sprite.GetWidth()));
        m_AlongV = BoundsOf(m_V, cosine, -sine, static_cast<float>(sprite.GetHeight()));
    }

    // The next row, with a count of 0 where the sprite misses it; false once the rows are done.
    [[gnu::always_inline]] bool Next(SpanRow& row) {
        if (m_RowsLeft <= 0)
            return false;
        if (!m_First) {
            m_U += m_Sine;
            m_V += m_Cosine;
            m_Row += m_RowBytes;
            m_AlongU.enter += m_AlongU.enterStep;
            m_AlongU.leave += m_AlongU.leaveStep;
            m_AlongV.enter += m_AlongV.enterStep;
            m_AlongV.leave += m_AlongV.leaveStep;
        }
        m_First = false;
        --m_RowsLeft;
        // The screen rows a sprite touches are seldom in the cache: the one after next is
        // asked for while this one is drawn.
        if (m_RowsLeft >= kRowsAhead) {
            const std::uint8_t* ahead = m_Row + kRowsAhead * m_RowBytes;
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + m_AreaBytes - 1, 1);
        }
        row.count = 0;
        const float low = std::max({0.0f, m_AlongU.enter, m_AlongV.enter});
        const float high = std::min({m_Columns, m_AlongU.leave, m_AlongV.leave});
        if (!(high > low))
            return true;
        // Both are at least 0 here, so truncation is the floor; the last column is rounded up.
        const auto first = static_cast<std::int32_t>(low);
        auto end = static_cast<std::int32_t>(high);
        end += static_cast<float>(end) < high ? 1 : 0;
        const float firstColumn = static_cast<float>(first);
        row.u = FloorToFixed(m_U + firstColumn * m_Cosine);
        row.v = FloorToFixed(m_V - firstColumn * m_Sine);
        row.pixels = m_Row + first * kBytesPerPixel;
        row.count = end - first;
        return true;
    }

private:
    float m_Cosine;
    float m_Sine;
    float m_Columns;
    float m_U = 0;
    float m_V = 0;
    ColumnBounds m_AlongU;
    ColumnBounds m_AlongV;
    std::uint8_t* m_Row;
    std::int64_t m_RowBytes;
    std::int64_t m_AreaBytes;
    std::int32_t m_RowsLeft;
    bool m_First = true;
};

// Every row of the walk in the wide rows, whose set-up the rows share.
template <bool kAdd>
[[gnu::target("avx2")]] void DrawSpansAvx2(SpanWalk& walk, std::int32_t du, std::int32_t dv,
                                           const SourceTexels& texels, const TintFactors& tint) {
    for (SpanRow row; walk.Next(row);)
        if (row.count != 0)
            DrawRowAvx2<kAdd>(row.pixels, row.count, row.u, row.v, du, dv, texels, tint);
}

}  // namespace

CParticleSpriteBlit::CParticleSpriteBlit(CFrame* frame, float x, float y, float angle, float scale,
                                         const ColorValue& colour, std::uint32_t flags)
    : m_Frame(frame), m_Angle(angle), m_Scale(scale) {
    m_Flags = flags;
    m_Color = colour;
    m_X = x;
    m_Y = y;
}

bool CParticleSpriteBlit::Render(CFrameInterface& destination) {
    CFrame* target = AsFrame(destination);
    if (!IsPlain32(m_Frame) || !IsPlain32(target)) {
        CBlitXParams blit(m_Frame, m_X, m_Y, m_Angle, m_Scale, m_Scale, m_Color, m_Flags, 0, 0,
                          m_Draw);
        blit.m_UseClipRect = m_UseClipRect;
        blit.m_ClipRect = m_ClipRect;
        const bool drawn = blit.Render(destination);
        m_AffectedRect = blit.m_AffectedRect;
        return drawn;
    }
    m_AffectedRect = IRect{};
    // Below this scale a sprite covers less than a pixel, and its steps through the source
    // would leave the fixed-point range.
    if (!(m_Scale >= kSmallestScale) || m_Color.GetAlpha() == 0)
        return false;

    // The turned corners of the sprite, whose origin lies at the position.
    const float radians = m_Angle * kRadiansPerDegree;
    const float cosine = std::cos(radians) * m_Scale;
    const float sine = std::sin(radians) * m_Scale;
    const float left = static_cast<float>(m_Frame->GetOriginX());
    const float top = static_cast<float>(m_Frame->GetOriginY());
    const float right = left + static_cast<float>(m_Frame->GetWidth());
    const float bottom = top + static_cast<float>(m_Frame->GetHeight());
    float minX = m_X, maxX = m_X, minY = m_Y, maxY = m_Y;
    for (const auto& [cx, cy] : {std::pair{left, top}, std::pair{right, top},
                                 std::pair{right, bottom}, std::pair{left, bottom}}) {
        const float x = m_X + cx * cosine - cy * sine;
        const float y = m_Y + cx * sine + cy * cosine;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const IRect bounds{
        static_cast<std::int32_t>(std::floor(minX)), static_cast<std::int32_t>(std::floor(minY)),
        static_cast<std::int32_t>(std::ceil(maxX)), static_cast<std::int32_t>(std::ceil(maxY))};
    IRect area;
    if (!IntersectRects(area, bounds, target->GetRect()))
        return true;
    if (m_UseClipRect && !IntersectRects(area, area, m_ClipRect))
        return true;
    m_AffectedRect = area;
    if (!m_Draw)
        return true;
    BlitXPixelCount += m_Frame->GetWidth() * m_Frame->GetHeight();
    DrawSpans(*target, area);
    return true;
}

void CParticleSpriteBlit::DrawSpans(CFrame& destination, const IRect& area) const {
    // Destination to source: unturn, unscale, then from the origin to the frame's pixels.
    const float radians = m_Angle * kRadiansPerDegree;
    const float cosine = std::cos(radians) / m_Scale;
    const float sine = std::sin(radians) / m_Scale;
    const std::int32_t du = static_cast<std::int32_t>(cosine * kFixedOne);
    const std::int32_t dv = static_cast<std::int32_t>(-sine * kFixedOne);
    const SourceTexels texels{m_Frame->PixelAddress(0, 0), m_Frame->RowBytes(), m_Frame->GetWidth(),
                              m_Frame->GetHeight()};
    SpanWalk walk(destination, area, *m_Frame, m_X, m_Y, cosine, sine);
    const bool additive = (m_Flags & kAdditive) != 0;
    if (GetRowLevel() == RowLevel::kAvx2) {
        const TintFactors factors = MakeTintFactors(m_Color);
        if (additive)
            DrawSpansAvx2<true>(walk, du, dv, texels, factors);
        else
            DrawSpansAvx2<false>(walk, du, dv, texels, factors);
        return;
    }
    const Channels tint = MakeTint(m_Color);
    const std::uint32_t tintAlpha = m_Color.GetAlpha();
    for (SpanRow row; walk.Next(row);) {
        if (row.count == 0)
            continue;
        if (additive)
            DrawRow<AddLight>(row.pixels, row.count, row.u, row.v, du, dv, texels, tint, tintAlpha);
        else
            DrawRow<BlendOver>(row.pixels, row.count, row.u, row.v, du, dv, texels, tint,
                               tintAlpha);
    }
}
