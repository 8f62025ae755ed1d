#include "pixels/tinted_blit_types.h"

#include <cstring>

#include "pixels/blit_state.h"
#include "pixels/span_kernels.h"
#include "pixels/vector_rows.h"

#ifdef PARVEL_VECTOR_ROWS
#include <immintrin.h>
#endif

namespace {

#ifdef PARVEL_VECTOR_ROWS

// Both rows work on 16-bit lanes, four per pixel: c = (s * tint) >> 8, whose fourth lane is the
// tinted alpha ta. The blend (c ta + d (256 - ta)) >> 8 equals d + floor((c - d) ta / 256) and
// stays within 16 unsigned bits, which the signed difference times ta would not.
constexpr short kSkipBelow = 4;      // tinted alphas below this leave the pixel
constexpr short kOpaqueAbove = 251;  // and above this write the tinted colour
constexpr short kFullWeight = 256;

// The tint in 16-bit lanes, read once per row: as far as the compiler knows, the destination
// may alias it.
[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintLanes128() {
    const BlitColorBytes& t = CurrentBlitColor;
    return _mm_setr_epi16(t.blue, t.green, t.red, t.alpha, t.blue, t.green, t.red, t.alpha);
}

[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i Tint128(__m128i s16,
                                                                               __m128i tint) {
    return _mm_srli_epi16(_mm_mullo_epi16(s16, tint), 8);
}

[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintedAlpha128(__m128i c) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
}

[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintBlend128(__m128i s16,
                                                                                    __m128i d16,
                                                                                    __m128i tint) {
    const __m128i fourthLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i full = _mm_set1_epi16(kFullWeight);
    const __m128i c = Tint128(s16, tint);
    const __m128i ta = TintedAlpha128(c);
    const __m128i opaque = _mm_cmpgt_epi16(ta, _mm_set1_epi16(kOpaqueAbove));
    const __m128i skip = _mm_cmplt_epi16(ta, _mm_set1_epi16(kSkipBelow));
    __m128i w = _mm_andnot_si128(skip, ta);
    w = _mm_or_si128(_mm_andnot_si128(opaque, w), _mm_and_si128(opaque, full));
    // The fourth byte: kept while blending, 0 where the tinted colour is written.
    w = _mm_or_si128(_mm_andnot_si128(fourthLane, w),
                     _mm_and_si128(fourthLane, _mm_and_si128(opaque, full)));
    const __m128i colour = _mm_andnot_si128(fourthLane, c);
    const __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(colour, w), _mm_mullo_epi16(d16, _mm_sub_epi16(full, w)));
    return _mm_srli_epi16(sum, 8);
}

[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintAdd128(__m128i s16,
                                                                                  __m128i tint) {
    const __m128i fourthLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i c = Tint128(s16, tint);
    const __m128i ta = TintedAlpha128(c);
    const __m128i skip = _mm_cmplt_epi16(ta, _mm_set1_epi16(kSkipBelow));
    const __m128i w = _mm_andnot_si128(_mm_or_si128(skip, fourthLane), ta);
    return _mm_srli_epi16(_mm_mullo_epi16(c, w), 8);
}

// The two rules: the tinted source blended over the destination, or added to it with saturation.
enum class TintRule { kBlend, kAdd };
constexpr int kGroup128 = 4;  // pixels per 128-bit group
constexpr int kGroup256 = 8;

// One group of source and destination pixels under the rule.
template <TintRule kRule>
[[gnu::always_inline]] inline __attribute__((target("ssse3"))) __m128i TintGroup128(__m128i sv,
                                                                                    __m128i dv,
                                                                                    __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kRule == TintRule::kBlend)
        return _mm_packus_epi16(
            TintBlend128(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), tint),
            TintBlend128(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), tint));
    else
        return _mm_adds_epu8(dv, _mm_packus_epi16(TintAdd128(_mm_unpacklo_epi8(sv, zero), tint),
                                                  TintAdd128(_mm_unpackhi_epi8(sv, zero), tint)));
}

template <TintRule kRule>
__attribute__((target("ssse3"))) int TintedRowSse(uint8_t* d, const uint8_t* s, int count) {
    const __m128i tint = TintLanes128();
    int i = 0;
    for (; i + kGroup128 <= count; i += kGroup128) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), TintGroup128<kRule>(sv, dv, tint));
    }
    return i;
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TintLanes256() {
    // The four bytes widened to 16 bits, repeated for every pixel of the group.
    std::uint32_t tint = 0;
    static_assert(sizeof(BlitColorBytes) == sizeof(tint));
    std::memcpy(&tint, &CurrentBlitColor, sizeof(tint));
    return _mm256_broadcastq_epi64(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(tint))));
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i Tint256(__m256i s16,
                                                                              __m256i tint) {
    return _mm256_srli_epi16(_mm256_mullo_epi16(s16, tint), 8);
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TintedAlpha256(__m256i c) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xff), 0xff);
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i FourthLane256() {
    return _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TintBlend256(__m256i s16,
                                                                                   __m256i d16,
                                                                                   __m256i tint) {
    const __m256i fourthLane = FourthLane256();
    const __m256i full = _mm256_set1_epi16(kFullWeight);
    const __m256i c = Tint256(s16, tint);
    const __m256i ta = TintedAlpha256(c);
    const __m256i opaque = _mm256_cmpgt_epi16(ta, _mm256_set1_epi16(kOpaqueAbove));
    const __m256i skip = _mm256_cmpgt_epi16(_mm256_set1_epi16(kSkipBelow), ta);
    __m256i w = _mm256_andnot_si256(skip, ta);
    w = _mm256_or_si256(_mm256_andnot_si256(opaque, w), _mm256_and_si256(opaque, full));
    w = _mm256_or_si256(_mm256_andnot_si256(fourthLane, w),
                        _mm256_and_si256(fourthLane, _mm256_and_si256(opaque, full)));
    const __m256i colour = _mm256_andnot_si256(fourthLane, c);
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(colour, w),
                                         _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, w)));
    return _mm256_srli_epi16(sum, 8);
}

[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i TintBlendGroup256(
    __m256i sv, __m256i dv, __m256i tint) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(
        TintBlend256(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), tint),
        TintBlend256(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), tint));
}

// What the additive rule adds to half a group (four pixels, 16-bit lanes from unpacking the
// source against zero at the top, so each lane holds s << 8). The high half of (s << 8) t is
// c = (s t) >> 8; the tinted alpha ta, where it is at least 4, goes to the top byte of the three
// colour lanes of its pixel, and the high half of c (ta << 8) is (c ta) >> 8.
[[gnu::always_inline]] inline __attribute__((target("avx2"))) __m256i AddedHalf256(
    __m256i shiftedSource, __m256i tint, __m256i spreadAlpha) {
    const __m256i c = _mm256_mulhi_epu16(shiftedSource, tint);
    const __m256i strong =
        _mm256_and_si256(c, _mm256_cmpgt_epi16(c, _mm256_set1_epi16(kSkipBelow - 1)));
    return _mm256_mulhi_epu16(c, _mm256_shuffle_epi8(strong, spreadAlpha));
}

// The additive rule over eight pixels: groups whose alphas all lie below 4 (the clear parts of a
// sprite) add nothing, since the tinted alpha is never more than the pixel's own.
[[gnu::target("avx2")]] int TintAddRowAvx2(uint8_t* d, const uint8_t* s, int count) {
    const __m256i tint = TintLanes256();
    const __m256i strongAlphaBits = _mm256_set1_epi32(static_cast<int>(0xfc000000u));
    // From each pixel's fourth lane, byte 6 of its eight, to the top bytes of its colour lanes.
    const __m256i spreadAlpha =
        _mm256_setr_epi8(-1, 6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1, 6, -1, 6,
                         -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + kGroup256 <= count; i += kGroup256) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
        if (_mm256_testz_si256(sv, strongAlphaBits))
            continue;
        __m256i* out = reinterpret_cast<__m256i*>(d + i * 4);
        const __m256i added =
            _mm256_packus_epi16(AddedHalf256(_mm256_unpacklo_epi8(zero, sv), tint, spreadAlpha),
                                AddedHalf256(_mm256_unpackhi_epi8(zero, sv), tint, spreadAlpha));
        _mm256_storeu_si256(out, _mm256_adds_epu8(_mm256_loadu_si256(out), added));
    }
    return i;
}

__attribute__((target("avx2"))) int TintBlendRowAvx2(uint8_t* d, const uint8_t* s, int count) {
    const __m256i tint = TintLanes256();
    int i = 0;
    for (; i + kGroup256 <= count; i += kGroup256) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i * 4), TintBlendGroup256(sv, dv, tint));
    }
    return i;
}

constexpr RowForms kTintBlendForms{TintBlendRowAvx2, TintedRowSse<TintRule::kBlend>, SpanTint32};
constexpr RowForms kTintAddForms{TintAddRowAvx2, TintedRowSse<TintRule::kAdd>, SpanAddTint32};

#else

constexpr RowForms kTintBlendForms{nullptr, nullptr, SpanTint32};
constexpr RowForms kTintAddForms{nullptr, nullptr, SpanAddTint32};

#endif

constexpr uint32_t kBits32 = 32;

}  // namespace

void TintBlendRow32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintBlendForms, destination, source, count);
}

void TintAddRow32(uint8_t* destination, const uint8_t* source, int count) {
    DrawRowByLevel(kTintAddForms, destination, source, count);
}

void BlitTintBlend32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                     const IRect& destinationRect, const CBlitType& blitType) {
    BlitEachRow<TintBlendRow32>(source, sourceRect, destination, destinationRect, blitType);
}

void BlitTintAdd32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                   const IRect& destinationRect, const CBlitType& blitType) {
    BlitEachRow<TintAddRow32>(source, sourceRect, destination, destinationRect, blitType);
}

void CBlitType32::AddFunctions() {
    AddFunction(kBits32, 0, kBits32, 0, BlitTintBlend32);
}

void CBlitType32Additive::AddFunctions() {
    AddFunction(kBits32, 0, kBits32, 0, BlitTintAdd32);
}
