#include "pixels/row_kernels.h"

#include <immintrin.h>

#include <cstring>

#include "pixels/pixel_access.h"

namespace {

// The mask rule's ends: below this alpha the pixel stays, from the other it is copied whole.
constexpr std::uint32_t kMaskKeepBelow = 4;
constexpr std::uint32_t kMaskCopyFrom = 251;
constexpr std::uint32_t kFullWeight = 128;  // weights are sevenths of a shift: w / 128
constexpr int kWeightShift = 7;
constexpr std::uint32_t kOpaqueWord = 0xFF000000;  // the alpha byte of a pixel word

RowLevel DetectBestLevel() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return RowLevel::kAvx2;
    if (__builtin_cpu_supports("ssse3"))
        return RowLevel::kSse;
    return RowLevel::kScalar;
}

RowLevel& CurrentLevel() {
    static RowLevel level = GetBestRowLevel();
    return level;
}

// ---- Scalar rules

std::uint32_t MaskWeight(std::uint32_t e) {
    if (e < kMaskKeepBelow)
        return 0;
    if (e >= kMaskCopyFrom)
        return kFullWeight;
    return e >> 1;
}

std::uint32_t MaskStrength(std::uint32_t sourceAlpha, std::uint32_t alphaByte) {
    return alphaByte == kMaskOpaque ? sourceAlpha : (sourceAlpha * alphaByte) >> 8;
}

void WeighBytes(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
        d[i] = static_cast<std::uint8_t>((s[i] * w + d[i] * (kFullWeight - w)) >> kWeightShift);
}

void MaskBlendScalar(std::uint8_t* d, const std::uint8_t* s, int count, std::uint32_t alphaByte) {
    for (int i = 0; i < count; ++i, d += 4, s += 4) {
        const std::uint32_t w = MaskWeight(MaskStrength(s[kAlphaByte], alphaByte));
        if (w == kFullWeight)
            std::memcpy(d, s, 4);
        else if (w != 0)
            WeighBytes(d, s, w);
    }
}

void CopyRow32OpaqueScalar(std::uint8_t* d, const std::uint8_t* s, int count) {
    for (int i = 0; i < count; ++i)
        StorePixel32(d + 4 * i, LoadPixel32(s + 4 * i) | kOpaqueWord);
}

void CopyRow24To32Scalar(std::uint8_t* d, const std::uint8_t* s, int count) {
    for (int i = 0; i < count; ++i, d += 4, s += 3) {
        std::memcpy(d, s, 3);
        d[kAlphaByte] = kOpaque;
    }
}

void BlendSpan32Scalar(std::uint8_t* d, int count, const std::uint8_t* colour) {
    const std::uint32_t w = colour[kAlphaByte] >> 1;
    for (int i = 0; i < count; ++i, d += 4)
        WeighBytes(d, colour, w);
}

// ---- 128-bit lanes

// Per 32-bit lane the weight 0..128 of each pixel's alpha.
__m128i MaskWeights128(__m128i source, std::uint32_t alphaByte) {
    __m128i e = _mm_srli_epi32(source, 24);
    if (alphaByte != kMaskOpaque)
        e = _mm_srli_epi32(_mm_mullo_epi16(e, _mm_set1_epi32(static_cast<int>(alphaByte))), 8);
    const __m128i keep = _mm_cmplt_epi32(e, _mm_set1_epi32(kMaskKeepBelow));
    const __m128i copy = _mm_cmpgt_epi32(e, _mm_set1_epi32(kMaskCopyFrom - 1));
    const __m128i half = _mm_andnot_si128(keep, _mm_srli_epi32(e, 1));
    return _mm_or_si128(_mm_andnot_si128(copy, half),
                        _mm_and_si128(copy, _mm_set1_epi32(kFullWeight)));
}

// (s w + d (128 - w)) >> 7 on eight 16-bit lanes.
__m128i Weigh128(__m128i s, __m128i d, __m128i w) {
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(kFullWeight), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, rest)),
                          kWeightShift);
}

// Four pixels by per-pixel weights held in 32-bit lanes.
__m128i WeighPixels128(__m128i s, __m128i d, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i pairs = _mm_or_si128(weights, _mm_slli_epi32(weights, 16));
    const __m128i low = Weigh128(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                 _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high = Weigh128(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                  _mm_unpackhi_epi32(pairs, pairs));
    return _mm_packus_epi16(low, high);
}

int MaskBlendSse(std::uint8_t* d, const std::uint8_t* s, int count, std::uint32_t alphaByte) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i weights = MaskWeights128(source, alphaByte);
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(weights, _mm_setzero_si128()));
        if (clear == 0xffff)
            continue;
        __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
        const int whole = _mm_movemask_epi8(_mm_cmpeq_epi32(weights, _mm_set1_epi32(kFullWeight)));
        if (whole == 0xffff)
            _mm_storeu_si128(out, source);
        else
            _mm_storeu_si128(out, WeighPixels128(source, _mm_loadu_si128(out), weights));
    }
    return i;
}

// Each group is loaded whole before it is stored, so a row made opaque in place reads only
// pixels not yet written.
int CopyRow32OpaqueSse(std::uint8_t* d, const std::uint8_t* s, int count) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaqueWord));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_or_si128(pixels, opaque));
    }
    return i;
}

[[gnu::target("ssse3")]] int CopyRow24To32Sse(std::uint8_t* d, const std::uint8_t* s, int count) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    // Each load reads 16 source bytes for 12, so the last pixels go the scalar way.
    for (; i + 6 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                         _mm_or_si128(_mm_shuffle_epi8(source, spread), opaque));
    }
    return i;
}

int BlendSpan32Sse(std::uint8_t* d, int count, const std::uint8_t* colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_set1_epi32(static_cast<int>(LoadPixel32(colour)));
    const __m128i w = _mm_set1_epi16(static_cast<short>(colour[kAlphaByte] >> 1));
    const __m128i cLow = _mm_unpacklo_epi8(c, zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* out = reinterpret_cast<__m128i*>(d + 4 * i);
        const __m128i pixels = _mm_loadu_si128(out);
        const __m128i low = Weigh128(cLow, _mm_unpacklo_epi8(pixels, zero), w);
        const __m128i high = Weigh128(cLow, _mm_unpackhi_epi8(pixels, zero), w);
        _mm_storeu_si128(out, _mm_packus_epi16(low, high));
    }
    return i;
}

// ---- 256-bit lanes

[[gnu::target("avx2")]] __m256i MaskWeights256(__m256i source, std::uint32_t alphaByte) {
    __m256i e = _mm256_srli_epi32(source, 24);
    if (alphaByte != kMaskOpaque)
        e = _mm256_srli_epi32(_mm256_mullo_epi16(e, _mm256_set1_epi32(static_cast<int>(alphaByte))),
                              8);
    const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(kMaskKeepBelow), e);
    const __m256i copy = _mm256_cmpgt_epi32(e, _mm256_set1_epi32(kMaskCopyFrom - 1));
    const __m256i half = _mm256_andnot_si256(keep, _mm256_srli_epi32(e, 1));
    return _mm256_or_si256(_mm256_andnot_si256(copy, half),
                           _mm256_and_si256(copy, _mm256_set1_epi32(kFullWeight)));
}

[[gnu::target("avx2")]] __m256i Weigh256(__m256i s, __m256i d, __m256i w) {
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(kFullWeight), w);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(s, w), _mm256_mullo_epi16(d, rest)), kWeightShift);
}

[[gnu::target("avx2")]] __m256i WeighPixels256(__m256i s, __m256i d, __m256i weights) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pairs = _mm256_or_si256(weights, _mm256_slli_epi32(weights, 16));
    const __m256i low = Weigh256(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                                 _mm256_unpacklo_epi32(pairs, pairs));
    const __m256i high = Weigh256(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                                  _mm256_unpackhi_epi32(pairs, pairs));
    return _mm256_packus_epi16(low, high);
}

// (s w + d (128 - w)) >> 7 for every byte, with the weight pairs (w, 128 - w) given as the
// bytes of each 16-bit lane, w below 128: one multiply-add per pair of source and destination
// bytes, whose sum stays below 2^15.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i WeighPairs256(__m256i s, __m256i d,
                                                                         __m256i pairsLow,
                                                                         __m256i pairsHigh) {
    const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(s, d), pairsLow);
    const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(s, d), pairsHigh);
    return _mm256_packus_epi16(_mm256_srli_epi16(low, kWeightShift),
                               _mm256_srli_epi16(high, kWeightShift));
}

// The weight pair of one weight below 128 in a 16-bit lane: w in the low byte, 128 - w above.
constexpr std::uint32_t WeightPair(std::uint32_t w) {
    return w | (kFullWeight - w) << 8;
}

// Eight pixels of the mask rule: left, copied or blended as their weights say.
[[gnu::target("avx2"), gnu::always_inline]] inline void MaskBlendGroup256(std::uint8_t* d,
                                                                          __m256i source,
                                                                          std::uint32_t alphaByte) {
    __m256i* out = reinterpret_cast<__m256i*>(d);
    const __m256i weights = MaskWeights256(source, alphaByte);
    if (_mm256_testz_si256(weights, weights))
        return;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(weights, _mm256_set1_epi32(kFullWeight))) == -1)
        _mm256_storeu_si256(out, source);
    else
        _mm256_storeu_si256(out, WeighPixels256(source, _mm256_loadu_si256(out), weights));
}

// Holds a constant in a register for a whole loop: left alone, the compiler builds some
// constants afresh inside the loop, three instructions each time.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i KeptInRegister(__m256i value) {
    asm("" : "+x"(value));
    return value;
}

// The last pixels of a row, fewer than eight, through masked loads and stores.
[[gnu::target("avx2")]] void MaskBlendTailAvx2(std::uint8_t* d, const std::uint8_t* s, int count,
                                               std::uint32_t alphaByte) {
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    auto* out = reinterpret_cast<int*>(d);
    const __m256i source = _mm256_maskload_epi32(reinterpret_cast<const int*>(s), lanes);
    const __m256i weights = MaskWeights256(source, alphaByte);
    const __m256i blended = WeighPixels256(source, _mm256_maskload_epi32(out, lanes), weights);
    _mm256_maskstore_epi32(out, lanes, blended);
}

// Rows at the opaque path, a stride apart, each finished by masked loads and stores. One test of
// the top six alpha bits tells a clear group (all below 4) from a solid one (all 252 and over; a
// group with a 251 is blended, which gives the same bytes as a copy). The others are blended in
// one multiply-add per pair of source and destination bytes: the weights w and 128 - w, up to
// 128, are the unsigned operand, the bytes less 128 the signed one, so that
// s w + d (128 - w) - 128 * 128 fits a 16-bit lane and, shifted down by 7, is the result less
// 128, a signed byte.
[[gnu::target("avx2")]] void MaskBlendOpaqueRowsAvx2(std::uint8_t* d, std::int64_t dStride,
                                                     const std::uint8_t* s, std::int64_t sStride,
                                                     int count, int height) {
    const __m256i highAlphaBits = KeptInRegister(_mm256_set1_epi32(static_cast<int>(0xfc000000u)));
    const __m256i keepBelow = KeptInRegister(_mm256_set1_epi32(kMaskKeepBelow));
    const __m256i copyAbove = KeptInRegister(_mm256_set1_epi32(kMaskCopyFrom - 1));
    const __m256i fullWeight = KeptInRegister(_mm256_set1_epi32(kFullWeight));
    // Or-ed into a weight, then less the weight shifted up a byte: the pair w | (128 - w) << 8.
    const __m256i pairBase = KeptInRegister(_mm256_set1_epi32(kFullWeight << 8));
    const __m256i bias = KeptInRegister(_mm256_set1_epi8(static_cast<char>(0x80)));
    // Each pixel's pair spread over its four bytes, for the low and the high pixels of a lane.
    const __m256i spreadLow =
        KeptInRegister(_mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1,
                                        0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i spreadHigh =
        KeptInRegister(_mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8,
                                        9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    for (int y = 0; y < height; ++y, d += dStride, s += sStride) {
        int i = 0;
        for (; i + 8 <= count; i += 8) {
            const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
            __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
            if (_mm256_testz_si256(source, highAlphaBits))
                continue;
            if (_mm256_testc_si256(source, highAlphaBits)) {
                _mm256_storeu_si256(out, source);
                continue;
            }
            const __m256i e = _mm256_srli_epi32(source, 24);
            const __m256i keep = _mm256_cmpgt_epi32(keepBelow, e);
            const __m256i copy = _mm256_cmpgt_epi32(e, copyAbove);
            const __m256i weights = _mm256_blendv_epi8(
                _mm256_andnot_si256(keep, _mm256_srli_epi32(e, 1)), fullWeight, copy);
            const __m256i pairs =
                _mm256_sub_epi16(_mm256_or_si256(weights, pairBase), _mm256_slli_epi32(weights, 8));
            const __m256i biasedSource = _mm256_xor_si256(source, bias);
            const __m256i biasedDestination = _mm256_xor_si256(_mm256_loadu_si256(out), bias);
            const __m256i low =
                _mm256_maddubs_epi16(_mm256_shuffle_epi8(pairs, spreadLow),
                                     _mm256_unpacklo_epi8(biasedSource, biasedDestination));
            const __m256i high =
                _mm256_maddubs_epi16(_mm256_shuffle_epi8(pairs, spreadHigh),
                                     _mm256_unpackhi_epi8(biasedSource, biasedDestination));
            _mm256_storeu_si256(
                out, _mm256_xor_si256(_mm256_packs_epi16(_mm256_srai_epi16(low, kWeightShift),
                                                         _mm256_srai_epi16(high, kWeightShift)),
                                      bias));
        }
        if (i < count)
            MaskBlendTailAvx2(d + 4 * i, s + 4 * i, count - i, kMaskOpaque);
    }
}

// A row at a global alpha. Groups whose alphas are all 255, as in a whole frame faded over the
// screen, share one weight: they are left, copied or blended by that weight without working it
// out per pixel; other groups go the general way.
[[gnu::target("avx2")]] int MaskBlendGlobalAvx2(std::uint8_t* d, const std::uint8_t* s, int count,
                                                std::uint32_t alphaByte) {
    const std::uint32_t uniform = MaskWeight(MaskStrength(kOpaque, alphaByte));
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i pairs = _mm256_set1_epi16(static_cast<short>(WeightPair(uniform)));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        if (!_mm256_testc_si256(source, alphaBits)) {
            MaskBlendGroup256(d + 4 * i, source, alphaByte);
            continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
        if (uniform == kFullWeight)
            _mm256_storeu_si256(out, source);
        else if (uniform != 0)
            _mm256_storeu_si256(out, WeighPairs256(source, _mm256_loadu_si256(out), pairs, pairs));
    }
    return i;
}

// Draws the whole row: groups of eight, then the last pixels.
[[gnu::target("avx2")]] void MaskBlendAvx2(std::uint8_t* d, const std::uint8_t* s, int count,
                                           std::uint32_t alphaByte) {
    if (alphaByte == kMaskOpaque) {
        MaskBlendOpaqueRowsAvx2(d, 0, s, 0, count, 1);
        return;
    }
    const int i = MaskBlendGlobalAvx2(d, s, count, alphaByte);
    if (i < count)
        MaskBlendTailAvx2(d + 4 * i, s + 4 * i, count - i, alphaByte);
}

[[gnu::target("avx2")]] int CopyRow24To32Avx2(std::uint8_t* d, const std::uint8_t* s, int count) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                            1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    // The second half's load reads 16 bytes from byte 12, so 28 bytes must lie in the row.
    for (; i + 10 <= count; i += 8) {
        const std::uint8_t* at = s + 3 * i;
        const __m256i source =
            _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 12)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i),
                            _mm256_or_si256(_mm256_shuffle_epi8(source, spread), opaque));
    }
    return i;
}

[[gnu::target("avx2")]] int CopyRow32OpaqueAvx2(std::uint8_t* d, const std::uint8_t* s, int count) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaqueWord));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_or_si256(pixels, opaque));
    }
    return i;
}

[[gnu::target("avx2")]] int BlendSpan32Avx2(std::uint8_t* d, int count,
                                            const std::uint8_t* colour) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c = _mm256_set1_epi32(static_cast<int>(LoadPixel32(colour)));
    const __m256i w = _mm256_set1_epi16(static_cast<short>(colour[kAlphaByte] >> 1));
    const __m256i cLow = _mm256_unpacklo_epi8(c, zero);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
        const __m256i pixels = _mm256_loadu_si256(out);
        const __m256i low = Weigh256(cLow, _mm256_unpacklo_epi8(pixels, zero), w);
        const __m256i high = Weigh256(cLow, _mm256_unpackhi_epi8(pixels, zero), w);
        _mm256_storeu_si256(out, _mm256_packus_epi16(low, high));
    }
    return i;
}

}  // namespace

RowLevel GetBestRowLevel() {
    static const RowLevel best = DetectBestLevel();
    return best;
}

RowLevel GetRowLevel() {
    return CurrentLevel();
}

void SetRowLevel(RowLevel level) {
    CurrentLevel() = level < GetBestRowLevel() ? level : GetBestRowLevel();
}

// Each row runs the widest form over as many pixels as it takes and finishes with narrower ones.
void MaskBlendRow32(std::uint8_t* destination, const std::uint8_t* source, int count,
                    std::uint32_t alphaByte) {
    int done = 0;
    switch (GetRowLevel()) {
    case RowLevel::kAvx2:
        // The widest form finishes its rows itself.
        MaskBlendAvx2(destination, source, count, alphaByte);
        return;
    case RowLevel::kSse:
        done += MaskBlendSse(destination + 4 * done, source + 4 * done, count - done, alphaByte);
        break;
    case RowLevel::kScalar:
        break;
    }
    MaskBlendScalar(destination + 4 * done, source + 4 * done, count - done, alphaByte);
}

void MaskBlendRows32(std::uint8_t* destination, std::int64_t destinationStride,
                     const std::uint8_t* source, std::int64_t sourceStride, int count, int height,
                     std::uint32_t alphaByte) {
    if (GetRowLevel() == RowLevel::kAvx2 && alphaByte == kMaskOpaque) {
        // The widest form keeps its constants over all the rows.
        MaskBlendOpaqueRowsAvx2(destination, destinationStride, source, sourceStride, count,
                                height);
        return;
    }
    for (int y = 0; y < height; ++y, destination += destinationStride, source += sourceStride)
        MaskBlendRow32(destination, source, count, alphaByte);
}

void CopyRow24To32(std::uint8_t* destination, const std::uint8_t* source, int count) {
    int done = 0;
    switch (GetRowLevel()) {
    case RowLevel::kAvx2:
        done = CopyRow24To32Avx2(destination, source, count);
        [[fallthrough]];
    case RowLevel::kSse:
        done += CopyRow24To32Sse(destination + 4 * done, source + 3 * done, count - done);
        break;
    case RowLevel::kScalar:
        break;
    }
    CopyRow24To32Scalar(destination + 4 * done, source + 3 * done, count - done);
}

void CopyRow32Opaque(std::uint8_t* destination, const std::uint8_t* source, int count) {
    int done = 0;
    switch (GetRowLevel()) {
    case RowLevel::kAvx2:
        done = CopyRow32OpaqueAvx2(destination, source, count);
        [[fallthrough]];
    case RowLevel::kSse:
        done += CopyRow32OpaqueSse(destination + 4 * done, source + 4 * done, count - done);
        break;
    case RowLevel::kScalar:
        break;
    }
    CopyRow32OpaqueScalar(destination + 4 * done, source + 4 * done, count - done);
}

void BlendSpan32(std::uint8_t* pixels, int count, const std::uint8_t* colour) {
    int done = 0;
    switch (GetRowLevel()) {
    case RowLevel::kAvx2:
        done = BlendSpan32Avx2(pixels, count, colour);
        [[fallthrough]];
    case RowLevel::kSse:
        done += BlendSpan32Sse(pixels + 4 * done, count - done, colour);
        break;
    case RowLevel::kScalar:
        break;
    }
    BlendSpan32Scalar(pixels + 4 * done, count - done, colour);
}
