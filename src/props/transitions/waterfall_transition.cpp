#include "props/transitions/waterfall_transition.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "frames/dirty/dirty_tile_grid.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "pixels/row_kernels.h"
#include "props/transitions/transition_pixels.h"

namespace {

constexpr std::int32_t kAlphaByte = 3;
constexpr std::int32_t kColourChannels = 3;
constexpr std::int32_t kFullAlpha = 255;

// (value + 255) / 256 with the division truncating toward zero, also for negative values.
constexpr std::int32_t ScaleUp(std::int32_t value) {
    return (value + 255) / 256;
}

// A sheet over eight neighbouring columns at once, a column to a 32-bit lane: the exchange and
// the drawn pixel of CWaterfallFunc::Exchange and Draw, with the same integer sums. Columns are
// independent of one another, and each still takes its rows from the top down. A lane whose
// column has no row at a row, or whose water and sheet are both clear, leaves its water and cell
// alone; the first draws nothing there. The exchange's alphas are bytes (ExchangeInBytes), so
// that no product is below 0 that is not a difference, and every colour and alpha worked out
// lies between two bytes.
struct ExchangeAlphas {
    std::int32_t take, decay, leave, thinning;
};

[[gnu::target("avx2")]] inline __m256i ScaleUp8(__m256i value) {
    const __m256i shifted = _mm256_add_epi32(value, _mm256_set1_epi32(255));
    const __m256i towardZero =
        _mm256_and_si256(_mm256_srai_epi32(shifted, 31), _mm256_set1_epi32(255));
    return _mm256_srai_epi32(_mm256_add_epi32(shifted, towardZero), 8);
}

// The same for a value that is never below 0.
[[gnu::target("avx2")]] inline __m256i ScaleUpFromZero8(__m256i value) {
    return _mm256_srli_epi32(_mm256_add_epi32(value, _mm256_set1_epi32(255)), 8);
}

// A byte of each pixel, in the lowest byte of its lane.
[[gnu::target("avx2")]] inline __m256i Channel8(__m256i pixels, int channel) {
    if (channel == 0)
        return _mm256_and_si256(pixels, _mm256_set1_epi32(0xFF));
    if (channel == 3)
        return _mm256_srli_epi32(pixels, 24);
    // Each pixel's byte is picked by its place in the lane's sixteen bytes.
    const auto at = [channel](int pixel) { return static_cast<char>(4 * pixel + channel); };
    constexpr char kNone = static_cast<char>(0x80);
    return _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(at(0), kNone, kNone, kNone, at(1), kNone, kNone, kNone, at(2),
                                 kNone, kNone, kNone, at(3), kNone, kNone, kNone, at(0), kNone,
                                 kNone, kNone, at(1), kNone, kNone, kNone, at(2), kNone, kNone,
                                 kNone, at(3), kNone, kNone, kNone));
}

// The quotient of a sum by the total, which is below 256 as the sum is at most 255 x total:
// the product of the sum by the total's single-float reciprocal is off by at most one, which is
// put right.
[[gnu::target("avx2")]] inline __m256i MeanOf8(__m256i sum, __m256i total, __m256 reciprocal) {
    __m256i mean = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), reciprocal));
    // What is left over shows which way the estimate is off: below 0 where it is one too many,
    // the total or more where it is one too few.
    const __m256i left = _mm256_sub_epi32(sum, _mm256_mullo_epi32(mean, total));
    mean = _mm256_add_epi32(mean, _mm256_cmpgt_epi32(_mm256_setzero_si256(), left));
    const __m256i under = _mm256_cmpgt_epi32(_mm256_add_epi32(left, _mm256_set1_epi32(1)), total);
    return _mm256_sub_epi32(mean, under);
}

// Totals below this give the quotient at once from the product, nudged up by a little more
// than it can be off by and less than the least fraction of a total.
constexpr std::int32_t kTotalsMeanAtOnce = 8192;

[[gnu::target("avx2")]] inline __m256i MeanOfSmallTotal8(__m256i sum, __m256 reciprocal) {
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), reciprocal),
                                             _mm256_set1_ps(1.0f / 16384)));
}

// The first and the end row that the columns of `eights` groups of eight columns pass between
// them, where any passes a row: a column that passes none has 0 for both.
[[gnu::target("avx2")]] inline void RowsPassedInEights(const std::int32_t* firstRows,
                                                       const std::int32_t* endRows,
                                                       std::int32_t eights, std::int32_t& top,
                                                       std::int32_t& bottom) {
    const __m256i none = _mm256_set1_epi32(std::numeric_limits<std::int32_t>::max());
    __m256i tops = none, bottoms = _mm256_setzero_si256();
    for (std::int32_t eight = 0; eight < eights; ++eight) {
        const __m256i first =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firstRows) + eight);
        const __m256i end = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(endRows) + eight);
        tops =
            _mm256_min_epi32(tops, _mm256_blendv_epi8(none, first, _mm256_cmpgt_epi32(end, first)));
        bottoms = _mm256_max_epi32(bottoms, end);
    }
    __m128i low = _mm_min_epi32(_mm256_castsi256_si128(tops), _mm256_extracti128_si256(tops, 1));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    __m128i high =
        _mm_max_epi32(_mm256_castsi256_si128(bottoms), _mm256_extracti128_si256(bottoms, 1));
    high = _mm_max_epi32(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi32(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    top = std::min(top, _mm_cvtsi128_si32(low));
    bottom = std::max(bottom, _mm_cvtsi128_si32(high));
}

bool ExchangeInBytes(const ExchangeAlphas& alphas) {
    for (const std::int32_t alpha : {alphas.take, alphas.decay, alphas.leave, alphas.thinning})
        if (alpha < 0 || alpha > kFullAlpha)
            return false;
    return true;
}

// Mostly the eight columns all have the row: the pixels shown are stored whole.
[[gnu::target("avx2")]] inline void StoreShown(__m256i* out, __m256i shown, __m256i inRows) {
    if (_mm256_movemask_epi8(inRows) == -1)
        _mm256_storeu_si256(out, shown);
    else
        _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), shown, inRows));
}

// Whether every lane's sheet carries nothing or has no weight.
[[gnu::target("avx2")]] inline bool Idle(__m256i carriedAlpha, __m256i weight) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi32(carriedAlpha, zero),
                                                _mm256_cmpeq_epi32(weight, zero))) == -1;
}

[[gnu::target("avx2")]] void SheetOverEightColumns(
    std::uint32_t* carriedWords, std::int32_t* weights, const std::int32_t* firstRows,
    const std::int32_t* endRows, const PixelRows32& out, const PixelRows32& b,
    const PixelRows32& water, std::int32_t column, const ExchangeAlphas& alphas) {
    std::int32_t rowBegin = std::numeric_limits<std::int32_t>::max(), rowEnd = 0;
    RowsPassedInEights(firstRows, endRows, 1, rowBegin, rowEnd);
    if (rowBegin >= rowEnd)
        return;
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firstRows));
    const __m256i end = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(endRows));
    const __m256i carriedWord = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(carriedWords));
    __m256i carried[4];
#pragma GCC unroll 4
    for (int channel = 0; channel < 4; ++channel)
        carried[channel] = Channel8(carriedWord, channel);
    __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
    const __m256i take = _mm256_set1_epi32(alphas.take);
    const __m256i decay = _mm256_set1_epi32(alphas.decay);
    const __m256i leave = _mm256_set1_epi32(alphas.leave);
    const __m256i thinning = _mm256_set1_epi32(alphas.thinning);
    const __m256i full = _mm256_set1_epi32(kFullAlpha);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<std::int32_t>(0xFF000000u));
    // A sheet walks its rows down a few columns at a time, in pictures too large to stay in the
    // cache: the pixels of the columns it takes after the next are asked for ahead.
    constexpr std::int32_t kColumnsAhead = 32;
    const bool ahead = column + kColumnsAhead + 8 <= std::min({out.width, b.width, water.width});
    bool idle = Idle(carried[kAlphaByte], weight);
    for (std::int32_t row = rowBegin; row < rowEnd; ++row) {
        if (ahead) {
            _mm_prefetch(reinterpret_cast<const char*>(water.At(column + kColumnsAhead, row)),
                         _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(b.At(column + kColumnsAhead, row)),
                         _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(out.At(column + kColumnsAhead, row)),
                         _MM_HINT_T0);
        }
        const __m256i at = _mm256_set1_epi32(row);
        const __m256i inRows =
            _mm256_andnot_si256(_mm256_cmpgt_epi32(first, at), _mm256_cmpgt_epi32(end, at));
        auto* waterAt = reinterpret_cast<__m256i*>(water.At(column, row));
        const __m256i waterPixels = _mm256_loadu_si256(waterAt);
        auto* outAt = reinterpret_cast<__m256i*>(out.At(column, row));
        // Clear water stays as it is, and shows frame B, under sheets that carry nothing or
        // whose weight has gone: they take nothing from it and leave nothing in it.
        if (idle && _mm256_testz_si256(waterPixels, alphaBytes) != 0) {
            const __m256i shown = _mm256_andnot_si256(
                alphaBytes,
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.At(column, row))));
            StoreShown(outAt, shown, inRows);
            continue;
        }
        __m256i before[4];
#pragma GCC unroll 4
        for (int channel = 0; channel < 4; ++channel)
            before[channel] = Channel8(waterPixels, channel);
        const __m256i waterAlpha = before[kAlphaByte];
        const __m256i carriedAlpha = carried[kAlphaByte];
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_or_si256(waterAlpha, carriedAlpha), zero);
        const __m256i exchanging = _mm256_andnot_si256(clear, inRows);

        const __m256i taken = ScaleUpFromZero8(_mm256_mullo_epi32(take, waterAlpha));
        const __m256i kept =
            _mm256_sub_epi32(weight, ScaleUpFromZero8(_mm256_mullo_epi32(decay, weight)));
        const __m256i total = _mm256_add_epi32(taken, kept);
        const __m256i left = _mm256_min_epi32(_mm256_mullo_epi32(leave, weight), full);
        const __m256i laid = ScaleUpFromZero8(_mm256_mullo_epi32(carriedAlpha, left));
        __m256i washedWater = zero;
#pragma GCC unroll 3
        for (int channel = 0; channel < kColourChannels; ++channel) {
            const __m256i laidChannel = _mm256_add_epi32(
                before[channel], ScaleUp8(_mm256_mullo_epi32(
                                     _mm256_sub_epi32(carried[channel], before[channel]), laid)));
            washedWater = _mm256_or_si256(washedWater, _mm256_slli_epi32(laidChannel, 8 * channel));
        }
        const __m256i washed = _mm256_add_epi32(
            waterAlpha,
            ScaleUp8(_mm256_mullo_epi32(_mm256_sub_epi32(carriedAlpha, waterAlpha), left)));
        const __m256i thinned = _mm256_max_epi32(
            _mm256_sub_epi32(washed, ScaleUpFromZero8(_mm256_mullo_epi32(washed, thinning))), zero);
        washedWater = _mm256_or_si256(washedWater, _mm256_slli_epi32(thinned, 24));
        const __m256i mixing = _mm256_and_si256(exchanging, _mm256_cmpgt_epi32(total, zero));
        const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(total));
        const bool smallTotals =
            _mm256_testz_si256(
                mixing, _mm256_cmpgt_epi32(total, _mm256_set1_epi32(kTotalsMeanAtOnce - 1))) != 0;
#pragma GCC unroll 4
        for (int channel = 0; channel < 4; ++channel) {
            const __m256i sum = _mm256_add_epi32(_mm256_mullo_epi32(carried[channel], kept),
                                                 _mm256_mullo_epi32(before[channel], taken));
            const __m256i mean =
                smallTotals ? MeanOfSmallTotal8(sum, reciprocal) : MeanOf8(sum, total, reciprocal);
            carried[channel] = _mm256_blendv_epi8(carried[channel], mean, mixing);
        }
        weight = _mm256_blendv_epi8(weight, total, exchanging);
        idle = Idle(carried[kAlphaByte], weight);
        const __m256i newWater = _mm256_blendv_epi8(waterPixels, washedWater, exchanging);
        _mm256_storeu_si256(waterAt, newWater);

        // The pixel shown: frame B washed over by the water as thick as it is now.
        const __m256i thickness = Channel8(newWater, kAlphaByte);
        const __m256i target =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.At(column, row)));
        __m256i shown = zero;
#pragma GCC unroll 3
        for (int channel = 0; channel < kColourChannels; ++channel) {
            const __m256i to = Channel8(target, channel);
            const __m256i value = _mm256_add_epi32(
                to, ScaleUp8(_mm256_mullo_epi32(_mm256_sub_epi32(Channel8(newWater, channel), to),
                                                thickness)));
            shown = _mm256_or_si256(shown, _mm256_slli_epi32(value, 8 * channel));
        }
        StoreShown(outAt, shown, inRows);
    }
    // Each channel is a byte already.
    const __m256i word = _mm256_or_si256(
        _mm256_or_si256(carried[0], _mm256_slli_epi32(carried[1], 8)),
        _mm256_or_si256(_mm256_slli_epi32(carried[2], 16), _mm256_slli_epi32(carried[3], 24)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(carriedWords), word);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(weights), weight);
}

// Update's acceleration of eight neighbouring cells of a sheet, with the same float sums one
// by one: a cell inside the water below its first row is slowed by the water's thickness at its
// row, any other by free drag alone. Answers nothing; the water's rows the cells are in must be
// worked out already.
struct Acceleration {
    float gravityStep, freeFactor, blockedFactor, height;
};

[[gnu::target("avx2")]] void AccelerateEightCells(const float* heights, float* velocities,
                                                  const PixelRows32& water, std::int32_t column,
                                                  const Acceleration& step) {
    const __m256 y = _mm256_loadu_ps(heights);
    __m256 velocity = _mm256_add_ps(_mm256_loadu_ps(velocities), _mm256_set1_ps(step.gravityStep));
    const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(y, _mm256_set1_ps(1), _CMP_GE_OQ),
                                        _mm256_cmp_ps(y, _mm256_set1_ps(step.height), _CMP_LT_OQ));
    const __m256 freeFactor = _mm256_set1_ps(step.freeFactor);
    __m256 factor = freeFactor;
    if (_mm256_movemask_ps(inside) != 0) {
        const __m256i rows = _mm256_and_si256(_mm256_cvttps_epi32(y), _mm256_castps_si256(inside));
        const __m256i lanes = _mm256_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28);
        const __m256i offsets = _mm256_add_epi32(
            _mm256_mullo_epi32(rows, _mm256_set1_epi32(static_cast<std::int32_t>(water.stride))),
            _mm256_add_epi32(_mm256_set1_epi32(column * 4), lanes));
        // A sheet lies mostly level: eight cells in one row read eight neighbouring pixels.
        const std::int32_t firstRow = _mm256_cvtsi256_si32(rows);
        const bool level =
            _mm256_movemask_ps(inside) == 0xFF &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(rows, _mm256_set1_epi32(firstRow))) == -1;
        const __m256i pixels =
            level ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(water.At(column, firstRow)))
                  : _mm256_mask_i32gather_epi32(_mm256_setzero_si256(),
                                                reinterpret_cast<const int*>(water.base), offsets,
                                                _mm256_castps_si256(inside), 1);
        const __m256 thickness =
            _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(pixels, 8 * kAlphaByte)),
                          _mm256_set1_ps(static_cast<float>(kFullAlpha)));
        const __m256 slowed = _mm256_add_ps(
            freeFactor, _mm256_mul_ps(thickness, _mm256_sub_ps(_mm256_set1_ps(step.blockedFactor),
                                                               freeFactor)));
        factor = _mm256_blendv_ps(freeFactor, slowed, inside);
    }
    _mm256_storeu_ps(velocities, _mm256_mul_ps(velocity, factor));
}

// The greatest of the heights below `height`, or 0 when none is above 0.
[[gnu::target("avx2")]] float DeepestInside(const float* heights, std::size_t count, float height) {
    const __m256 bottom = _mm256_set1_ps(height);
    __m256 deepest = _mm256_setzero_ps();
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        const __m256 y = _mm256_loadu_ps(heights + at);
        deepest = _mm256_max_ps(deepest, _mm256_and_ps(y, _mm256_cmp_ps(y, bottom, _CMP_LT_OQ)));
    }
    alignas(32) float lanes[8];
    _mm256_store_ps(lanes, deepest);
    float result = 0;
    for (const float lane : lanes)
        result = std::max(result, lane);
    for (; at < count; ++at)
        result = std::max(result, heights[at] < height ? heights[at] : 0.0f);
    return result;
}

// Draw's fall of eight neighbouring cells of a sheet, as FallCells does it one by one.
struct Fall {
    float time, height;
    std::int32_t drawnColumns, drawnRows;
};

[[gnu::target("avx2")]] inline __m256i FallEightCells(float* heights, const float* velocities,
                                                      std::int32_t* firstRows,
                                                      std::int32_t* endRows, std::int32_t column,
                                                      const Fall& fall) {
    const __m256 from = _mm256_loadu_ps(heights);
    const __m256 to =
        _mm256_add_ps(from, _mm256_mul_ps(_mm256_loadu_ps(velocities), _mm256_set1_ps(fall.time)));
    _mm256_storeu_ps(heights, to);
    const __m256 height = _mm256_set1_ps(fall.height);
    const __m256i columns =
        _mm256_add_epi32(_mm256_set1_epi32(column), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i drawn = _mm256_cmpgt_epi32(_mm256_set1_epi32(fall.drawnColumns), columns);
    const __m256 passing =
        _mm256_andnot_ps(_mm256_or_ps(_mm256_cmp_ps(to, _mm256_set1_ps(1), _CMP_LT_OQ),
                                      _mm256_cmp_ps(from, height, _CMP_GE_OQ)),
                         _mm256_castsi256_ps(drawn));
    const __m256i first =
        _mm256_and_si256(_mm256_cvttps_epi32(from),
                         _mm256_castps_si256(_mm256_cmp_ps(from, _mm256_setzero_ps(), _CMP_GT_OQ)));
    const __m256 aboveBottom = _mm256_cmp_ps(to, height, _CMP_LT_OQ);
    const __m256i end = _mm256_castps_si256(
        _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_set1_epi32(fall.drawnRows)),
                         _mm256_castsi256_ps(_mm256_cvttps_epi32(to)), aboveBottom));
    const __m256i passes = _mm256_castps_si256(passing);
    const __m256i ends = _mm256_and_si256(end, passes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(firstRows), _mm256_and_si256(first, passes));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(endRows), ends);
    return ends;
}

// FallEightCells over the columns from 0 up to `columns`, a multiple of eight; answers the
// deepest row passed.
[[gnu::target("avx2")]] std::int32_t FallCellsByEights(float* heights, const float* velocities,
                                                       std::int32_t* firstRows,
                                                       std::int32_t* endRows, std::int32_t columns,
                                                       const Fall& fall) {
    __m256i deepest = _mm256_setzero_si256();
    for (std::int32_t column = 0; column < columns; column += 8) {
        const auto at = static_cast<std::size_t>(column);
        deepest =
            _mm256_max_epi32(deepest, FallEightCells(heights + at, velocities + at, firstRows + at,
                                                     endRows + at, column, fall));
    }
    __m128i half =
        _mm_max_epi32(_mm256_castsi256_si128(deepest), _mm256_extracti128_si256(deepest, 1));
    half = _mm_max_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(1, 0, 3, 2)));
    half = _mm_max_epi32(half, _mm_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(half);
}

// The vector forms follow the level of the row kernels, which tests set to each in turn.
bool HasAvx2() {
    return GetRowLevel() == RowLevel::kAvx2;
}

}  // namespace

PARVEL_REGISTER(CWaterfallFunc, 1.0f) {
    r.Int<&Self::m_TakeAlpha>("Take Alpha").Default(128).Range(0, 255);
    r.Int<&Self::m_DecayAlpha>("Decay Alpha").Default(32).Range(0, 255);
    r.Int<&Self::m_LeaveAlpha>("Leave Alpha").Default(255).Range(0, 255);
}

PARVEL_REGISTER(CABWaterfallTransition, 1.0f) {
    r.Float<&Self::m_Gravity>("Gravity").Default(250).Units("pixels/s/s");
    r.Float<&Self::m_InitialSheetSpacing>("Initial Sheet Spacing").Default(26);
    r.Int<&Self::m_NumSheets>("Num Sheets").Default(20).Range(0, 100);
    r.Int<&Self::m_SourceDifferenceForMaxWaterBlend>("Source Difference For Max Water Blend")
        .Default(0)
        .Range(0, 765)
        .Units("color units");
    r.Int<&Self::m_MinWaterBlendLevel>("Min Water Blend Level")
        .Default(5)
        .Range(0, 255)
        .Units("alpha units");
    r.Float<&Self::m_TerminalVelocityNoObstacle>("Terminal Velocity No Obstacle")
        .Default(700)
        .Range(0, 10000)
        .Step(10)
        .Units("pixels/s");
    r.Float<&Self::m_TerminalVelocityBlocked>("Terminal Velocity Blocked")
        .Default(250)
        .Range(0, 10000)
        .Step(10)
        .Units("pixels/s");
    r.Embedded<&Self::m_ExchangeFunc>("Exchange Func");
}

void CWaterfallFunc::Exchange(std::uint8_t* water, WaterfallCell& cell,
                              std::int32_t thinning) const {
    const std::int32_t waterAlpha = water[kAlphaByte];
    const std::int32_t carriedAlpha = cell.carried[kAlphaByte];
    if (waterAlpha == 0 && carriedAlpha == 0)
        return;
    const std::int32_t taken = ScaleUp(m_TakeAlpha * waterAlpha);
    const std::int32_t kept = cell.weight - ScaleUp(m_DecayAlpha * cell.weight);
    const std::int32_t total = taken + kept;
    const std::int32_t left = std::min(m_LeaveAlpha * cell.weight, kFullAlpha);
    const std::int32_t laid = ScaleUp(carriedAlpha * left);

    const std::uint8_t before[4] = {water[0], water[1], water[2], water[3]};
    for (std::int32_t channel = 0; channel < kColourChannels; ++channel)
        water[channel] = static_cast<std::uint8_t>(
            before[channel] + ScaleUp((cell.carried[channel] - before[channel]) * laid));
    const std::int32_t washed = waterAlpha + ScaleUp((carriedAlpha - waterAlpha) * left);
    if (total > 0) {
        // Each channel is a weighted mean of two bytes, so below 256: one reciprocal of the
        // total serves all four, and its estimate, never off by more than one, is put right.
        const double reciprocal = 1.0 / static_cast<double>(total);
        for (std::int32_t channel = 0; channel < 4; ++channel) {
            const std::int32_t sum = cell.carried[channel] * kept + before[channel] * taken;
            auto mean = static_cast<std::int32_t>(static_cast<double>(sum) * reciprocal);
            if (mean * total > sum)
                --mean;
            else if ((mean + 1) * total <= sum)
                ++mean;
            cell.carried[channel] = static_cast<std::uint8_t>(mean);
        }
    }
    cell.weight = total;
    water[kAlphaByte] = static_cast<std::uint8_t>(std::max(washed - ScaleUp(washed * thinning), 0));
}

CABWaterfallTransition::CABWaterfallTransition() = default;
CABWaterfallTransition::~CABWaterfallTransition() = default;

bool CABWaterfallTransition::CanFall() const {
    return m_NumSheets > 0 && m_Gravity > 0 && m_TerminalVelocityNoObstacle > 0 &&
           m_TerminalVelocityBlocked > 0;
}

WaterfallCell CABWaterfallTransition::LoadCell(std::size_t index) const {
    WaterfallCell cell;
    cell.y = m_Y[index];
    cell.velocity = m_Velocity[index];
    std::memcpy(cell.carried, &m_Carried[index], sizeof cell.carried);
    cell.weight = m_Weight[index];
    return cell;
}

void CABWaterfallTransition::StoreCell(std::size_t index, const WaterfallCell& cell) {
    m_Y[index] = cell.y;
    m_Velocity[index] = cell.velocity;
    std::memcpy(&m_Carried[index], cell.carried, sizeof cell.carried);
    m_Weight[index] = cell.weight;
}

void CABWaterfallTransition::Restart() {
    m_Time = 0;
    m_Width = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetWidth()) : 0;
    m_Height = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetHeight()) : 0;
    m_ShowsFrameBAtOnce = !CanFall();
    m_Sheets = m_ShowsFrameBAtOnce ? 0 : m_NumSheets;
    const std::size_t cells =
        static_cast<std::size_t>(m_Sheets) * static_cast<std::size_t>(m_Width);
    m_Y.assign(cells, 0);
    m_Velocity.assign(cells, 0);
    m_Carried.assign(cells, 0);
    m_Weight.assign(cells, 0);
    m_HasGrid = true;
    m_FreeDragRate = m_ShowsFrameBAtOnce ? 0 : -m_Gravity / m_TerminalVelocityNoObstacle;
    m_BlockedDragRate = m_ShowsFrameBAtOnce ? 0 : -m_Gravity / m_TerminalVelocityBlocked;
    for (std::int32_t sheet = 0; sheet < m_Sheets; ++sheet)
        std::fill_n(m_Y.begin() + static_cast<std::ptrdiff_t>(CellIndex(sheet, 0)), m_Width,
                    -1 - static_cast<float>(sheet) * m_InitialSheetSpacing);
    BuildWater();
}

void CABWaterfallTransition::ReleaseWorkingMemory() {
    m_Water.reset();
    std::vector<float>().swap(m_Y);
    std::vector<float>().swap(m_Velocity);
    std::vector<std::uint32_t>().swap(m_Carried);
    std::vector<std::int32_t>().swap(m_Weight);
    std::vector<std::int32_t>().swap(m_FirstRows);
    std::vector<std::int32_t>().swap(m_EndRows);
    m_HasGrid = false;
}

// A board-sized water takes a noticeable moment to work out, more than a frame should spend on
// top of a glyph's completion; the sheets start above the picture and reach its rows one after
// the other, so each row is worked out just before the first sheet comes to it.
// Every row is written before it is read, so a water frame made ahead of the run is used as it
// is, whatever it holds.
void CABWaterfallTransition::BuildWater() {
    const auto width = static_cast<std::uint32_t>(m_Width);
    const auto height = static_cast<std::uint32_t>(m_Height);
    if (!HasWaterOfSize(width, height)) {
        m_Water = std::make_unique<CFrame>();
        m_Water->Create(width, height, 32);
    }
    m_WaterRows = 0;
}

bool CABWaterfallTransition::HasWaterOfSize(std::uint32_t width, std::uint32_t height) const {
    return m_Water != nullptr && m_Water->GetPixels() != nullptr && m_Water->GetWidth() == width &&
           m_Water->GetHeight() == height && m_Water->GetBitsPerPixel() == 32;
}

bool CABWaterfallTransition::MakeWorkingMemoryAhead(std::uint32_t width, std::uint32_t height) {
    if (HasWaterOfSize(width, height))
        return false;
    m_Water = std::make_unique<CFrame>();
    m_Water->Create(width, height, 32);
    m_WaterRows = 0;
    return true;
}

void CABWaterfallTransition::BuildWaterRows(std::int32_t end) {
    if (m_Water == nullptr || m_FrameA == nullptr || m_FrameB == nullptr || end <= m_WaterRows)
        return;
    const PixelRows32 water(*m_Water), from(*m_FrameA), to(*m_FrameB);
    const CommonArea area(water, from, to);
    const float fullDifference =
        static_cast<float>(std::max(1, m_SourceDifferenceForMaxWaterBlend));
    const float minimum = static_cast<float>(m_MinWaterBlendLevel);
    const std::int32_t last = std::min(end, area.height);
    for (std::int32_t y = m_WaterRows; y < last; ++y) {
        for (std::int32_t x = 0; x < area.width; ++x) {
            std::uint8_t* pixel = water.At(x, y);
            const std::uint8_t* a = from.At(x, y);
            const float share = std::clamp(
                static_cast<float>(ColourDistance(a, to.At(x, y))) / fullDifference, 0.0f, 1.0f);
            pixel[0] = a[0];
            pixel[1] = a[1];
            pixel[2] = a[2];
            pixel[kAlphaByte] = static_cast<std::uint8_t>(share * (kFullAlpha - minimum) + minimum);
        }
    }
    m_WaterRows = std::max(m_WaterRows, std::min(end, m_Height));
}

const CFrame* CABWaterfallTransition::GetWater() {
    BuildWaterRows(m_Height);
    return m_Water.get();
}

void CABWaterfallTransition::Update(float dt) {
    const float freeFactor = std::exp(dt * m_FreeDragRate);
    const float blockedFactor = std::exp(dt * m_BlockedDragRate);
    const PixelRows32 water = m_Water != nullptr ? PixelRows32(*m_Water) : PixelRows32();
    // Once its working memory is released, a transition has no sheets to move.
    const std::int32_t sheets = m_HasGrid ? m_Sheets : 0;
    for (std::int32_t sheet = 0; sheet < sheets; ++sheet)
        AccelerateCells(CellIndex(sheet, 0), CellIndex(sheet, m_Width), 0, dt, freeFactor,
                        blockedFactor, water);
    m_Time += dt;
}

void CABWaterfallTransition::AccelerateCells(std::size_t first, std::size_t end,
                                             std::int32_t column, float dt, float freeFactor,
                                             float blockedFactor, const PixelRows32& water) {
    const float height = static_cast<float>(m_Height);
    std::size_t at = first;
    if (HasAvx2() && !water.IsEmpty()) {
        const Acceleration step{dt * m_Gravity, freeFactor, blockedFactor, height};
        // The water is worked out down to the deepest row of the cells inside it first.
        const float deepest = DeepestInside(&m_Y[at], end - at, height);
        if (deepest >= 1)
            BuildWaterRows(static_cast<std::int32_t>(deepest) + 1);
        for (; at + 8 <= end; at += 8, column += 8)
            AccelerateEightCells(&m_Y[at], &m_Velocity[at], water, column, step);
    }
    for (; at < end; ++at, ++column) {
        float& velocity = m_Velocity[at];
        const float y = m_Y[at];
        velocity += dt * m_Gravity;
        // Inside the water below its first row: slowed by the water's thickness there.
        if (y >= 1 && y < height && !water.IsEmpty()) {
            const auto row = static_cast<std::int32_t>(y);
            BuildWaterRows(row + 1);
            const float thickness =
                static_cast<float>(water.At(column, row)[kAlphaByte]) / kFullAlpha;
            velocity *= freeFactor + thickness * (blockedFactor - freeFactor);
        } else {
            velocity *= freeFactor;
        }
    }
}

bool CABWaterfallTransition::IsDone() const {
    if (!m_HasGrid || m_ShowsFrameBAtOnce)
        return true;
    const float height = static_cast<float>(m_Height);
    for (std::int32_t column = 0; column < m_Width; ++column)
        if (m_Y[CellIndex(m_Sheets - 1, column)] < height)
            return false;
    return true;
}

std::int32_t CABWaterfallTransition::FallCells(std::int32_t sheet, std::int32_t columns,
                                               std::int32_t drawnColumns, std::int32_t drawnRows) {
    const float height = static_cast<float>(drawnRows);
    std::int32_t deepest = 0;
    std::int32_t column = 0;
    const std::size_t base = CellIndex(sheet, 0);
    if (HasAvx2()) {
        column = columns / 8 * 8;
        deepest =
            FallCellsByEights(&m_Y[base], &m_Velocity[base], m_FirstRows.data(), m_EndRows.data(),
                              column, Fall{m_Time, height, drawnColumns, drawnRows});
    }
    for (; column < columns; ++column) {
        const auto at = static_cast<std::size_t>(column);
        const float from = m_Y[base + at];
        const float to = from + m_Velocity[base + at] * m_Time;
        m_Y[base + at] = to;
        m_FirstRows[at] = m_EndRows[at] = 0;
        if (column >= drawnColumns || to < 1 || from >= height)
            continue;
        m_FirstRows[at] = from > 0 ? static_cast<std::int32_t>(from) : 0;
        m_EndRows[at] = to < height ? static_cast<std::int32_t>(to) : drawnRows;
        deepest = std::max(deepest, m_EndRows[at]);
    }
    return deepest;
}

void CABWaterfallTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    if (m_ShowsFrameBAtOnce) {
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        return;
    }
    if (m_Water == nullptr || destination.GetBitsPerPixel() != 32)
        return;
    const PixelRows32 out(destination), b(*m_FrameB), water(*m_Water);
    const CommonArea area(out, b, water);
    m_FirstRows.resize(static_cast<std::size_t>(m_Width));
    m_EndRows.resize(static_cast<std::size_t>(m_Width));
    const std::int32_t drawnColumns = std::min(m_Width, area.width);
    for (std::int32_t sheet = 0; sheet < m_Sheets; ++sheet) {
        // The rows each column's sheet passed, from the one it was in to the one before where it
        // is now, within the picture.
        const std::int32_t deepest = FallCells(sheet, m_Width, area.width, area.height);
        MarkSheetRows(destination, drawnColumns);
        if (sheet == m_Sheets - 1) {
            for (std::int32_t column = 0; column < drawnColumns; ++column)
                for (std::int32_t row = m_FirstRows[static_cast<std::size_t>(column)];
                     row < m_EndRows[static_cast<std::size_t>(column)]; ++row)
                    std::memcpy(out.At(column, row), b.At(column, row), 4);
            continue;
        }
        BuildWaterRows(deepest);
        DrawSheetColumns(sheet, 0, drawnColumns, out, b, water);
    }
    m_Time = 0;
}

void CABWaterfallTransition::MarkSheetRows(CFrameInterface& destination,
                                           std::int32_t endColumn) const {
    // As wide as a tile of a dirty grid, whose tiles keep one box each anyway.
    constexpr std::int32_t kColumnsAMark = 1 << CDirtyTileGrid::kDefaultShift;
    const std::int32_t originX = destination.GetOriginX(), originY = destination.GetOriginY();
    const bool vectors = HasAvx2();
    for (std::int32_t column = 0; column < endColumn; column += kColumnsAMark) {
        const std::int32_t end = std::min(column + kColumnsAMark, endColumn);
        std::int32_t top = std::numeric_limits<std::int32_t>::max(), bottom = 0;
        std::int32_t x = column;
        if (vectors && end - column == kColumnsAMark) {
            RowsPassedInEights(&m_FirstRows[static_cast<std::size_t>(column)],
                               &m_EndRows[static_cast<std::size_t>(column)], kColumnsAMark / 8, top,
                               bottom);
            x = end;
        }
        // Without branches, so that the compiler can take several columns at a time.
        for (; x < end; ++x) {
            const auto at = static_cast<std::size_t>(x);
            const bool passes = m_FirstRows[at] < m_EndRows[at];
            top =
                std::min(top, passes ? m_FirstRows[at] : std::numeric_limits<std::int32_t>::max());
            bottom = std::max(bottom, passes ? m_EndRows[at] : 0);
        }
        if (top < bottom)
            (void)destination.GetPixelsForWrite(
                {originX + column, originY + top, originX + end, originY + bottom});
    }
}

void CABWaterfallTransition::DrawSheetColumns(std::int32_t sheet, std::int32_t firstColumn,
                                              std::int32_t endColumn, const PixelRows32& out,
                                              const PixelRows32& b, const PixelRows32& water) {
    const std::int32_t thinning = kFullAlpha / (m_Sheets - sheet);
    std::int32_t column = firstColumn;
    const ExchangeAlphas alphas{m_ExchangeFunc.GetTakeAlpha(), m_ExchangeFunc.GetDecayAlpha(),
                                m_ExchangeFunc.GetLeaveAlpha(), thinning};
    if (HasAvx2() && ExchangeInBytes(alphas) && endColumn - firstColumn >= 8) {
        for (; column + 8 <= endColumn; column += 8) {
            const std::size_t at = CellIndex(sheet, column);
            SheetOverEightColumns(
                &m_Carried[at], &m_Weight[at], &m_FirstRows[static_cast<std::size_t>(column)],
                &m_EndRows[static_cast<std::size_t>(column)], out, b, water, column, alphas);
        }
        // The last columns as the end of the eight before the end, the others' lanes passing no
        // row, which leaves them as they are.
        if (column < endColumn) {
            const std::int32_t from = endColumn - 8;
            alignas(32) std::int32_t firstRows[8] = {}, endRows[8] = {};
            for (std::int32_t lane = column - from; lane < 8; ++lane) {
                firstRows[lane] = m_FirstRows[static_cast<std::size_t>(from + lane)];
                endRows[lane] = m_EndRows[static_cast<std::size_t>(from + lane)];
            }
            const std::size_t at = CellIndex(sheet, from);
            SheetOverEightColumns(&m_Carried[at], &m_Weight[at], firstRows, endRows, out, b, water,
                                  from, alphas);
            column = endColumn;
        }
    }
    for (; column < endColumn; ++column) {
        const std::int32_t firstRow = m_FirstRows[static_cast<std::size_t>(column)];
        const std::int32_t endRow = m_EndRows[static_cast<std::size_t>(column)];
        if (firstRow >= endRow)
            continue;
        const std::size_t at = CellIndex(sheet, column);
        WaterfallCell cell = LoadCell(at);
        for (std::int32_t row = firstRow; row < endRow; ++row) {
            std::uint8_t* pixel = out.At(column, row);
            const std::uint8_t* target = b.At(column, row);
            std::uint8_t* waterPixel = water.At(column, row);
            m_ExchangeFunc.Exchange(waterPixel, cell, thinning);
            const std::int32_t thickness = waterPixel[kAlphaByte];
            for (std::int32_t channel = 0; channel < kColourChannels; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(
                    target[channel] + ScaleUp((waterPixel[channel] - target[channel]) * thickness));
            pixel[kAlphaByte] = 0;
        }
        StoreCell(at, cell);
    }
}
