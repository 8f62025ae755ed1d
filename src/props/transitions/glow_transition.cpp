#include "props/transitions/glow_transition.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "objects/lists/static_table_array.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "pixels/normal_blit_type.h"
#include "pixels/row_kernels.h"
#include "props/transitions/board_background_hooks.h"
#include "props/transitions/transition_pixels.h"

namespace {

constexpr std::int32_t kAlphaByte = 3;
constexpr std::int32_t kFull = 255;
constexpr std::int32_t kLargestColourDifference = 1530;
// Differences of red, green and blue summed: 0 to 765.
constexpr std::int32_t kColourDistances = 3 * 255 + 1;

const StaticTableRecord kFadeWayNames[] = {
    {static_cast<uint32_t>(FadeWay::kLinear), "Linear", nullptr},
    {static_cast<uint32_t>(FadeWay::kBendIn), "Bend In", nullptr},
    {static_cast<uint32_t>(FadeWay::kBendOut), "Bend Out", nullptr},
    {static_cast<uint32_t>(FadeWay::kSine), "Sine", nullptr},
    {0, nullptr, nullptr},
};

// The binomial blur of lines side by side: each value becomes the sum over the 2r + 1 values
// around it weighted by the binomial coefficients of 2r, divided by 4^r. It runs as a cascade of
// 2r stages, each adding a value to the one before it in its input, fed the line padded with r
// copies of each end value; an output leaves the last stage 2r positions after its input went
// in. kBlurLanes lines are blurred together, one lane each: the values of a position are
// kBlurLanes 16-bit values side by side, and so are its results, in bytes.
constexpr std::size_t kBlurLanes = 16;

// After s stages a sum is at most 255 x 2^s.
constexpr std::int32_t kNarrowStages = 8;   // 16 bits
constexpr std::int32_t kMiddleStages = 24;  // 32 bits
constexpr std::int32_t kMostStages = 2 * kMaximumGlowBlurRadius;

// Blurs with the radius the padded lines, at `positions` positions, and writes the positions -
// 2 radius results to out. The vector form reads and writes as many positions more as round
// `positions` up to a whole number of kBlurStep, whose results mean nothing.
void BlurLines(const std::uint16_t* values, std::size_t positions, std::int32_t radius,
               std::uint8_t* out) {
    const auto stages = static_cast<std::size_t>(2 * radius);
    for (std::size_t lane = 0; lane < kBlurLanes; ++lane) {
        std::array<std::uint64_t, kMostStages> last{};
        for (std::size_t position = 0; position < positions; ++position) {
            std::uint64_t value = values[position * kBlurLanes + lane];
            for (std::size_t stage = 0; stage < stages; ++stage)
                value += std::exchange(last[stage], value);
            if (position >= stages)
                out[(position - stages) * kBlurLanes + lane] =
                    static_cast<std::uint8_t>(value >> stages);
        }
    }
}

// The cascade walks the positions kBlurStep at a time, so that a stage reads and writes the
// input it keeps once for all of them.
constexpr std::size_t kBlurStep = 4;

template <std::int32_t kLaneBits>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AddLanesAvx2(__m256i a, __m256i b) {
    if constexpr (kLaneBits == 16)
        return _mm256_add_epi16(a, b);
    else if constexpr (kLaneBits == 32)
        return _mm256_add_epi32(a, b);
    else
        return _mm256_add_epi64(a, b);
}

// Runs the values of kBlurStep positions through `stages` stages, each of which keeps its last
// input: 16-, 32- or 64-bit lanes.
template <std::int32_t kLaneBits>
[[gnu::target("avx2"), gnu::always_inline]] inline void RunStagesAvx2(__m256i* values,
                                                                      __m256i* last,
                                                                      std::int32_t stages) {
    for (std::int32_t stage = 0; stage < stages; ++stage) {
        const __m256i before = last[stage];
        last[stage] = values[3];
        values[3] = AddLanesAvx2<kLaneBits>(values[3], values[2]);
        values[2] = AddLanesAvx2<kLaneBits>(values[2], values[1]);
        values[1] = AddLanesAvx2<kLaneBits>(values[1], values[0]);
        values[0] = AddLanesAvx2<kLaneBits>(values[0], before);
    }
}

// The low 32 bits of the 64-bit lanes of low and high, in their order.
[[gnu::target("avx2")]] inline __m256i NarrowToMiddleAvx2(__m256i low, __m256i high) {
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    return _mm256_blend_epi32(_mm256_permutevar8x32_epi32(low, lowHalves),
                              _mm256_permutevar8x32_epi32(high, lowHalves), 0xF0);
}

// The 32-bit lanes of low and high as the 16-bit lanes of one vector, in their order.
[[gnu::target("avx2")]] inline __m256i MiddleToNarrowAvx2(__m256i low, __m256i high) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(low, high), 0xD8);
}

[[gnu::target("avx2")]] void BlurLinesAvx2(const std::uint16_t* values, std::size_t positions,
                                           std::int32_t radius, std::uint8_t* out) {
    const std::int32_t stages = 2 * radius;
    const std::int32_t narrow = std::min(stages, kNarrowStages);
    const std::int32_t middle = std::min(stages, kMiddleStages) - narrow;
    const std::int32_t wide = stages - narrow - middle;
    const __m128i shift = _mm_cvtsi32_si128(stages);
    // The first inputs meet zeros in stages not yet fed, and give outputs that are never kept.
    __m256i lastNarrow[kNarrowStages];
    __m256i lastMiddle[2][kMiddleStages - kNarrowStages];
    __m256i lastWide[4][kMostStages - kMiddleStages];
    for (auto& last : lastNarrow)
        last = _mm256_setzero_si256();
    for (auto& lanes : lastMiddle)
        for (auto& last : lanes)
            last = _mm256_setzero_si256();
    for (auto& lanes : lastWide)
        for (auto& last : lanes)
            last = _mm256_setzero_si256();
    const auto lag = static_cast<std::size_t>(stages);
    for (std::size_t position = 0; position < positions; position += kBlurStep) {
        __m256i narrowSums[kBlurStep];
        for (std::size_t k = 0; k < kBlurStep; ++k)
            narrowSums[k] = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(values + (position + k) * kBlurLanes));
        RunStagesAvx2<16>(narrowSums, lastNarrow, narrow);
        __m256i results[kBlurStep];
        if (middle == 0) {
            for (std::size_t k = 0; k < kBlurStep; ++k)
                results[k] = _mm256_srl_epi16(narrowSums[k], shift);
        } else {
            __m256i sums[2][kBlurStep];
            for (std::size_t k = 0; k < kBlurStep; ++k) {
                sums[0][k] = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(narrowSums[k]));
                sums[1][k] = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(narrowSums[k], 1));
            }
            for (std::int32_t half = 0; half < 2; ++half)
                RunStagesAvx2<32>(sums[half], lastMiddle[half], middle);
            if (wide > 0) {
                __m256i wider[4][kBlurStep];
                for (std::int32_t quarter = 0; quarter < 4; ++quarter) {
                    for (std::size_t k = 0; k < kBlurStep; ++k) {
                        const __m256i from = sums[quarter / 2][k];
                        wider[quarter][k] = _mm256_cvtepu32_epi64(
                            quarter % 2 == 0 ? _mm256_castsi256_si128(from)
                                             : _mm256_extracti128_si256(from, 1));
                    }
                    RunStagesAvx2<64>(wider[quarter], lastWide[quarter], wide);
                    for (std::size_t k = 0; k < kBlurStep; ++k)
                        wider[quarter][k] = _mm256_srl_epi64(wider[quarter][k], shift);
                }
                for (std::size_t k = 0; k < kBlurStep; ++k) {
                    sums[0][k] = NarrowToMiddleAvx2(wider[0][k], wider[1][k]);
                    sums[1][k] = NarrowToMiddleAvx2(wider[2][k], wider[3][k]);
                }
            } else {
                for (std::size_t k = 0; k < kBlurStep; ++k) {
                    sums[0][k] = _mm256_srl_epi32(sums[0][k], shift);
                    sums[1][k] = _mm256_srl_epi32(sums[1][k], shift);
                }
            }
            for (std::size_t k = 0; k < kBlurStep; ++k)
                results[k] = MiddleToNarrowAvx2(sums[0][k], sums[1][k]);
        }
        for (std::size_t k = 0; k < kBlurStep; ++k)
            if (position + k >= lag)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(out + (position + k - lag) * kBlurLanes),
                    _mm_packus_epi16(_mm256_castsi256_si128(results[k]),
                                     _mm256_extracti128_si256(results[k], 1)));
    }
}

// value / 255 for values up to 65535, by a multiplication that stays within 32 bits.
inline std::uint32_t DivideBy255(std::uint32_t value) {
    constexpr std::uint32_t kReciprocal = 0x8081;
    constexpr std::uint32_t kShift = 23;
    return (value * kReciprocal) >> kShift;
}

// Blue and green of a pixel in the two 32-bit halves of one word and red on its own, so that
// two channels are weighed and divided at once: a channel times a weight of at most 255, and
// that times the reciprocal of 255, stay inside their half.
struct SpreadColour {
    std::uint64_t blueGreen;
    std::uint32_t red;

    static SpreadColour Of(const std::uint8_t* bgr) {
        return {bgr[0] | static_cast<std::uint64_t>(bgr[1]) << 32, bgr[2]};
    }
    void Store(std::uint8_t* bgr) const {
        bgr[0] = static_cast<std::uint8_t>(blueGreen);
        bgr[1] = static_cast<std::uint8_t>(blueGreen >> 32);
        bgr[2] = static_cast<std::uint8_t>(red);
    }
    // (this x (255 - weight) + other x weight) / 255 in each channel.
    SpreadColour MixedWith(const SpreadColour& other, std::uint32_t weight) const {
        constexpr std::uint64_t kLowBytes = 0x000000FF000000FF;
        constexpr std::uint64_t kReciprocal = 0x8081;
        constexpr std::uint32_t kShift = 23;
        const std::uint64_t sums = blueGreen * (kFull - weight) + other.blueGreen * weight;
        return {((sums * kReciprocal) >> kShift) & kLowBytes,
                DivideBy255(red * (kFull - weight) + other.red * weight)};
    }
};

std::int32_t ClampChannel(std::int32_t value) {
    return std::clamp(value, 0, kFull);
}

// The glow frames' alpha by the two factors of each colour difference.
struct MaskFactors {
    std::array<float, kColourDistances> fromBoard;
    std::array<float, kColourDistances> fromOther;
};

void MaskPixel(std::uint8_t* glow, const std::uint8_t* picture, const std::uint8_t* other,
               const MaskFactors& factors) {
    const float strength =
        factors.fromBoard[static_cast<std::size_t>(ColourDistance(picture, glow))] *
        factors.fromOther[static_cast<std::size_t>(ColourDistance(picture, other))];
    glow[kAlphaByte] = static_cast<std::uint8_t>(
        ClampChannel(static_cast<std::int32_t>(strength * static_cast<float>(kFull))));
}

// The tables of the colouring: how far the base leans toward the board by colour difference, and
// the glow colour by coverage.
struct ColourTables {
    std::array<std::uint32_t, kColourDistances> toBoard;
    std::array<SpreadColour, kFull + 1> glowColours;
    SpreadColour inner;
    SpreadColour outer;
};

void ColourPixel(std::uint8_t* glow, const std::uint8_t* picture, const std::uint8_t* other,
                 const ColourTables& tables) {
    const std::uint32_t lean =
        tables.toBoard[static_cast<std::size_t>(ColourDistance(picture, other))];
    const std::uint32_t coverage = glow[kAlphaByte];
    const SpreadColour base = SpreadColour::Of(picture).MixedWith(SpreadColour::Of(glow), lean);
    base.MixedWith(tables.glowColours[coverage], coverage).Store(glow);
    glow[kAlphaByte] = kFull;
}

// |a - b| summed over red, green and blue, for eight pixels in 32-bit lanes.
[[gnu::target("avx2")]] inline __m256i ColourDistances8(__m256i a, __m256i b) {
    const __m256i differences = _mm256_or_si256(_mm256_subs_epu8(a, b), _mm256_subs_epu8(b, a));
    const __m256i colour = _mm256_and_si256(differences, _mm256_set1_epi32(0x00FFFFFF));
    return _mm256_madd_epi16(_mm256_maddubs_epi16(colour, _mm256_set1_epi8(1)),
                             _mm256_set1_epi16(1));
}

// Eight pixels of a row at a time; answers how many pixels it did.
[[gnu::target("avx2")]] std::int32_t MaskRowAvx2(std::uint8_t* glow, const std::uint8_t* picture,
                                                 const std::uint8_t* other, std::int32_t width,
                                                 const MaskFactors& factors) {
    const __m256 full = _mm256_set1_ps(static_cast<float>(kFull));
    const __m256i colourBytes = _mm256_set1_epi32(0x00FFFFFF);
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(glow + 4 * x);
        const __m256i g = _mm256_loadu_si256(at);
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + 4 * x));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(other + 4 * x));
        const __m256 strength =
            _mm256_mul_ps(_mm256_i32gather_ps(factors.fromBoard.data(), ColourDistances8(p, g), 4),
                          _mm256_i32gather_ps(factors.fromOther.data(), ColourDistances8(p, o), 4));
        __m256i alpha = _mm256_cvttps_epi32(_mm256_mul_ps(strength, full));
        alpha = _mm256_min_epi32(_mm256_max_epi32(alpha, _mm256_setzero_si256()),
                                 _mm256_set1_epi32(kFull));
        _mm256_storeu_si256(
            at, _mm256_or_si256(_mm256_and_si256(g, colourBytes), _mm256_slli_epi32(alpha, 24)));
    }
    return x;
}

// (value x 0x8081) >> 23 in 16-bit lanes: value / 255 for values up to 65535.
[[gnu::target("avx2")]] inline __m256i DivideBy255Avx2(__m256i value) {
    return _mm256_srli_epi16(
        _mm256_mulhi_epu16(value, _mm256_set1_epi16(static_cast<std::int16_t>(0x8081))), 7);
}

// (a x (255 - w) + b x w) / 255 in 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i MixAvx2(__m256i a, __m256i b, __m256i w) {
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(kFull), w);
    return DivideBy255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(a, rest), _mm256_mullo_epi16(b, w)));
}

// Two pixels in each half, widened to 16-bit lanes: the colouring of ColourPixel.
[[gnu::target("avx2")]] inline __m256i ColourWideAvx2(__m256i picture, __m256i glow, __m256i lean,
                                                      __m256i coverage, __m256i inner,
                                                      __m256i outer) {
    const __m256i base = MixAvx2(picture, glow, lean);
    return MixAvx2(base, MixAvx2(outer, inner, coverage), coverage);
}

// A colour's blue, green and red in 16-bit lanes, as a widened pixel has them.
[[gnu::target("avx2")]] inline __m256i WideColourAvx2(const SpreadColour& colour) {
    return _mm256_set1_epi64x(static_cast<long long>((colour.blueGreen & 0xFFFF) |
                                                     (colour.blueGreen >> 32 & 0xFFFF) << 16 |
                                                     static_cast<std::uint64_t>(colour.red) << 32));
}

[[gnu::target("avx2")]] std::int32_t ColourRowAvx2(std::uint8_t* glow, const std::uint8_t* picture,
                                                   const std::uint8_t* other, std::int32_t width,
                                                   const ColourTables& tables) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i toEveryChannel = _mm256_set1_epi32(0x00010001);
    const __m256i inner = WideColourAvx2(tables.inner);
    const __m256i outer = WideColourAvx2(tables.outer);
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(glow + 4 * x);
        const __m256i g = _mm256_loadu_si256(at);
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + 4 * x));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(other + 4 * x));
        // Each pixel's weights in both 16-bit halves of its lane, then in all four channels.
        const __m256i lean = _mm256_mullo_epi32(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(tables.toBoard.data()),
                                   ColourDistances8(p, o), 4),
            toEveryChannel);
        const __m256i coverage = _mm256_mullo_epi32(_mm256_srli_epi32(g, 24), toEveryChannel);
        const __m256i low =
            ColourWideAvx2(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(g, zero),
                           _mm256_unpacklo_epi32(lean, lean),
                           _mm256_unpacklo_epi32(coverage, coverage), inner, outer);
        const __m256i high =
            ColourWideAvx2(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(g, zero),
                           _mm256_unpackhi_epi32(lean, lean),
                           _mm256_unpackhi_epi32(coverage, coverage), inner, outer);
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_packus_epi16(low, high),
                                                _mm256_set1_epi32(static_cast<int>(0xFF000000))));
    }
    return x;
}

// Calls the row form for each row of the band where the row level has its vectors, then the
// pixel form for the pixels it left.
template <typename Tables>
void ForEachBandRow(std::int32_t firstRow, std::int32_t endRow, const PixelRows32& glow,
                    const PixelRows32& picture, const PixelRows32& other, const Tables& tables,
                    std::int32_t (*row)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                        std::int32_t, const Tables&),
                    void (*pixel)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                  const Tables&)) {
    const CommonArea area(glow, picture, other);
    if (area.IsEmpty())
        return;
    const bool vectors = GetRowLevel() >= RowLevel::kAvx2;
    for (std::int32_t y = std::max(firstRow, 0); y < std::min(endRow, area.height); ++y) {
        std::int32_t x =
            vectors ? row(glow.Row(y), picture.Row(y), other.Row(y), area.width, tables) : 0;
        for (; x < area.width; ++x)
            pixel(glow.At(x, y), picture.At(x, y), other.At(x, y), tables);
    }
}

}  // namespace

VirtualArray& GetFadeWayList() {
    static StaticTableArray list(kFadeWayNames);
    return list;
}

PARVEL_REGISTER(CABGlowTransitionStyleSheet, 1.0f) {
    r.Float<&Self::m_TimeToFadeToGlowA>("Time to Fade to Glow A")
        .Default(0.7f)
        .Range(0, 10)
        .Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToGlowA>("Way to Fade to Glow A", GetFadeWayList);
    r.Float<&Self::m_TimeToFadeToGlowB>("Time to Fade to Glow B")
        .Default(1.0f)
        .Range(0, 10)
        .Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToGlowB>("Way to Fade to Glow B", GetFadeWayList);
    r.Float<&Self::m_TimeToFadeToB>("Time to Fade to B").Default(0.7f).Range(0, 10).Step(0.1f);
    r.ListItem<&Self::m_WayToFadeToB>("Way to Fade to B", GetFadeWayList);
    r.Color<&Self::m_InnerGlowColor>("Inner Glow Color").Default(255, 255, 240, 255);
    r.Color<&Self::m_OuterGlowColor>("Outer Glow Color").Default(255, 200, 32, 255);
    r.Int<&Self::m_FilterKernelSize>("Filter Kernel Size").Default(16).Range(0, 27);
    r.Int<&Self::m_BoardDiffForFullGlow>("Advanced/Board Diff for full glow")
        .Default(24)
        .Range(0, kLargestColourDifference)
        .Help(
            "The glow intensity is multiplied by:\n (total change in pixel value from frame to "
            "board)/this value\nif 0, then it ignores the color diff between board and frame");
    r.Int<&Self::m_TransitionsDiffForFullGlow>("Advanced/Transitions Diff for full glow")
        .Default(48)
        .Range(0, kLargestColourDifference)
        .Help(
            "The glow intensity is multiplied by:\n (total change in pixel value from pre to "
            "post frame)/this value\nif 0, then it ignores the color diff between end and start "
            "frames");
    r.Int<&Self::m_BoardDiffToUseInBetween>("Advanced/Board Diff to use inbetween")
        .Default(48)
        .Range(0, kLargestColourDifference)
        .Help(
            "The base pixels for the glow frames are blended to the board with:\n (total change "
            "in pixel value from pre to post frame)/this value\nif 0, then it just uses the "
            "board as the base outright");
}

PARVEL_REGISTER(CABGlowTransition, 0.0f) {
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetGlowTransitionStyleSheetLibrary);
}

CABGlowTransitionStyleSheet::Fade CABGlowTransitionStyleSheet::GetFade(Phase phase) const {
    switch (phase) {
    case kToGlowA:
        return {m_TimeToFadeToGlowA, m_WayToFadeToGlowA};
    case kToGlowB:
        return {m_TimeToFadeToGlowB, m_WayToFadeToGlowB};
    default:
        return {m_TimeToFadeToB, m_WayToFadeToB};
    }
}

void CABGlowTransitionStyleSheet::SetFade(Phase phase, float seconds, FadeWay way) {
    const auto index = static_cast<ListIndex>(way);
    switch (phase) {
    case kToGlowA:
        m_TimeToFadeToGlowA = seconds;
        m_WayToFadeToGlowA = index;
        break;
    case kToGlowB:
        m_TimeToFadeToGlowB = seconds;
        m_WayToFadeToGlowB = index;
        break;
    default:
        m_TimeToFadeToB = seconds;
        m_WayToFadeToB = index;
        break;
    }
}

GlowTransitionStyleSheetLibrary& GetGlowTransitionStyleSheetLibrary() {
    static GlowTransitionStyleSheetLibrary library;
    return library;
}

namespace {

// The positions of a block of lines where some line's value differs from the one before it.
struct LineChanges {
    std::size_t first = std::numeric_limits<std::size_t>::max();
    std::size_t last = 0;

    bool Any() const { return first <= last; }
    void Add(std::size_t from, std::size_t to) {
        first = std::min(first, from);
        last = std::max(last, to);
    }
};

// Reads one line's alpha into its lane of values, padded with the end values, and notes where it
// changes.
void ReadLine(const std::uint8_t* alpha, std::int64_t positionBytes, std::size_t along,
              std::size_t pad, std::size_t positions, std::uint16_t* lane, LineChanges& changes) {
    std::uint16_t* to = lane;
    for (std::size_t k = 0; k < pad; ++k, to += kBlurLanes)
        *to = alpha[0];
    std::uint8_t previous = alpha[0];
    std::size_t first = along;
    std::size_t last = 0;
    for (std::size_t i = 0; i < along; ++i, to += kBlurLanes) {
        const std::uint8_t value = alpha[static_cast<std::int64_t>(i) * positionBytes];
        if (value != previous) {
            first = std::min(first, i);
            last = i;
        }
        previous = value;
        *to = value;
    }
    for (std::size_t k = along + pad; k < positions; ++k, to += kBlurLanes)
        *to = previous;
    if (first < along)
        changes.Add(first, last);
}

// The alpha bytes of sixteen pixels in a row, in 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i SixteenAlphasAvx2(const std::uint8_t* pixels) {
    const auto* words = reinterpret_cast<const __m256i*>(pixels);
    return MiddleToNarrowAvx2(_mm256_srli_epi32(_mm256_loadu_si256(words), 24),
                              _mm256_srli_epi32(_mm256_loadu_si256(words + 1), 24));
}

// The same for kBlurLanes lines whose pixels lie side by side, a whole position at a time.
[[gnu::target("avx2")]] void ReadAdjacentLinesAvx2(const std::uint8_t* pixels,
                                                   std::int64_t positionBytes, std::size_t along,
                                                   std::size_t pad, std::size_t positions,
                                                   std::uint16_t* values, LineChanges& changes) {
    auto* to = reinterpret_cast<__m256i*>(values);
    __m256i previous = SixteenAlphasAvx2(pixels);
    for (std::size_t k = 0; k < pad; ++k)
        _mm256_storeu_si256(to++, previous);
    for (std::size_t i = 0; i < along; ++i) {
        const __m256i value =
            SixteenAlphasAvx2(pixels + static_cast<std::int64_t>(i) * positionBytes);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(value, previous)) != -1)
            changes.Add(i, i);
        previous = value;
        _mm256_storeu_si256(to++, value);
    }
    for (std::size_t k = along + pad; k < positions; ++k)
        _mm256_storeu_si256(to++, previous);
}

// Writes the results of positions [from, to) of kBlurLanes lines whose pixels lie side by side
// into their alpha bytes.
[[gnu::target("avx2")]] void WriteAdjacentLinesAvx2(std::uint8_t* pixels,
                                                    std::int64_t positionBytes, std::size_t from,
                                                    std::size_t to, const std::uint8_t* results) {
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    for (std::size_t i = from; i < to; ++i) {
        std::uint8_t* at = pixels + static_cast<std::int64_t>(i) * positionBytes;
        const __m128i alpha =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(results + i * kBlurLanes));
        for (std::int32_t half = 0; half < 2; ++half) {
            auto* word = reinterpret_cast<__m256i*>(at + 32 * half);
            const __m256i alphas = _mm256_slli_epi32(
                _mm256_cvtepu8_epi32(half == 0 ? alpha : _mm_srli_si128(alpha, 8)), 24);
            _mm256_storeu_si256(
                word, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(word), colour), alphas));
        }
    }
}

// Blurs the alpha of `lines` lines of `length` pixels each, pixel i of line l being at
// first + l x lineBytes + i x positionBytes, kBlurLanes lines at a time. A value whose whole
// window holds one value keeps it, so only the stretch of a block of lines around the positions
// where one of them changes is blurred and written.
void BlurAlphaLines(std::uint8_t* first, std::int64_t lineBytes, std::int64_t positionBytes,
                    std::int32_t lines, std::int32_t length, std::int32_t radius) {
    const auto along = static_cast<std::size_t>(length);
    const auto pad = static_cast<std::size_t>(radius);
    const auto window = 2 * pad;
    // Room for the positions the vector form reads and writes past the last one.
    const std::size_t positions = along + window + kBlurStep;
    std::vector<std::uint16_t> values(positions * kBlurLanes);
    std::vector<std::uint8_t> blurred((along + kBlurStep) * kBlurLanes);
    const bool vectors = GetRowLevel() >= RowLevel::kAvx2;
    const bool adjacent = lineBytes == 4;
    for (std::int32_t line = 0; line < lines; line += kBlurLanes) {
        const auto lanes =
            static_cast<std::size_t>(std::min<std::int32_t>(kBlurLanes, lines - line));
        std::uint8_t* block = first + line * lineBytes + kAlphaByte;
        LineChanges changes;
        if (vectors && adjacent && lanes == kBlurLanes) {
            ReadAdjacentLinesAvx2(block - kAlphaByte, positionBytes, along, pad, positions,
                                  values.data(), changes);
        } else {
            // Lanes past the last line repeat it.
            for (std::size_t lane = 0; lane < kBlurLanes; ++lane)
                ReadLine(block + static_cast<std::int64_t>(std::min(lane, lanes - 1)) * lineBytes,
                         positionBytes, along, pad, positions, values.data() + lane, changes);
        }
        if (!changes.Any())
            continue;
        // A change at line position c alters the results of positions c - radius to c + radius
        // - 1, which take the padded values from c - radius to c + 3 radius - 1.
        const std::size_t from = changes.first > pad ? changes.first - pad : 0;
        const std::size_t to = std::min(along + window, changes.last + 3 * pad);
        (vectors ? BlurLinesAvx2 : BlurLines)(values.data() + from * kBlurLanes, to - from, radius,
                                              blurred.data() + from * kBlurLanes);
        const std::size_t end = to - window;
        if (vectors && adjacent && lanes == kBlurLanes) {
            WriteAdjacentLinesAvx2(block - kAlphaByte, positionBytes, from, end, blurred.data());
            continue;
        }
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            std::uint8_t* alpha = block + static_cast<std::int64_t>(lane) * lineBytes;
            for (std::size_t i = from; i < end; ++i)
                alpha[static_cast<std::int64_t>(i) * positionBytes] =
                    blurred[i * kBlurLanes + lane];
        }
    }
}

// Copies the pixels of a frame into another of its size.
void CopyRows(CFrame& to, const CFrame& from) {
    (void)to.GetPixelsForWrite(to.GetRect());
    const PixelRows32 target(to), source(from);
    const CommonArea area(target, source);
    for (std::int32_t y = 0; y < area.height; ++y)
        std::memcpy(target.Row(y), source.Row(y), static_cast<std::size_t>(area.width) * 4);
}

// The glow frames of the last run that let them go, or made ahead for a run to come, for the
// next run of any glow to take: a glyph completes on the frame a reveal starts, which then need
// not allocate the frames and fault their pages in afresh. One pair for the whole program, kept
// until it ends.
std::unique_ptr<CFrame>* SpareGlowFrames() {
    static auto* spares = new std::unique_ptr<CFrame>[2];
    return spares;
}

enum class BlurDirection { kAcross, kDown };

void BlurAlpha(CFrame& frame, std::int32_t radius, BlurDirection direction, GlowBand band) {
    radius = std::min(radius, kMaximumGlowBlurRadius);
    const PixelRows32 rows(frame);
    if (radius < 1 || rows.IsEmpty())
        return;
    const std::int32_t lines = direction == BlurDirection::kAcross ? rows.height : rows.width;
    const std::int32_t first = std::clamp(band.first, 0, lines);
    const std::int32_t count = std::clamp(band.end, first, lines) - first;
    if (count == 0)
        return;
    (void)frame.GetPixelsForWrite(frame.GetRect());
    if (direction == BlurDirection::kAcross)
        BlurAlphaLines(rows.Row(first), rows.stride, 4, count, rows.width, radius);
    else
        BlurAlphaLines(rows.At(first, 0), 4, rows.stride, count, rows.height, radius);
}

}  // namespace

void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius) {
    BlurAlpha(frame, radius, BlurDirection::kAcross, {});
}

void BlurAlphaVertical(CFrame& frame, std::int32_t radius) {
    BlurAlpha(frame, radius, BlurDirection::kDown, {});
}

void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius, GlowBand rows) {
    BlurAlpha(frame, radius, BlurDirection::kAcross, rows);
}

void BlurAlphaVertical(CFrame& frame, std::int32_t radius, GlowBand columns) {
    BlurAlpha(frame, radius, BlurDirection::kDown, columns);
}

CABGlowTransition::CABGlowTransition()
    : m_GlowA(std::make_unique<CFrame>()), m_GlowB(std::make_unique<CFrame>()) {}

CABGlowTransition::~CABGlowTransition() = default;

CABGlowTransitionStyleSheet* CABGlowTransition::GetStyleSheet() const {
    return GetGlowTransitionStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

void CABGlowTransition::Restart() {
    m_State = State::kPrepare;
    m_Pass = false;
    m_StepDone = false;
    m_Piece = 0;
    m_Time = 0;
    const std::uint32_t width = m_FrameB != nullptr ? m_FrameB->GetWidth() : 0;
    const std::uint32_t height = m_FrameB != nullptr ? m_FrameB->GetHeight() : 0;
    for (std::size_t k = 0; k < 2; ++k) {
        std::unique_ptr<CFrame>& glow = k == 0 ? m_GlowA : m_GlowB;
        std::unique_ptr<CFrame>& spare = SpareGlowFrames()[k];
        // A frame without pixels takes the spare of its size, whose pixels the preparation
        // overwrites as it would a new frame's.
        if (glow->GetPixels() == nullptr && spare != nullptr && spare->GetWidth() == width &&
            spare->GetHeight() == height && spare->GetBitsPerPixel() == 32)
            std::swap(glow, spare);
        glow->Create(width, height, 32);
    }
    m_ShowsFrameBAtOnce = GetStyleSheet() == nullptr;
    if (m_ShowsFrameBAtOnce)
        m_State = State::kDone;
}

void CABGlowTransition::ReleaseWorkingMemory() {
    for (std::size_t k = 0; k < 2; ++k) {
        std::unique_ptr<CFrame>& glow = k == 0 ? m_GlowA : m_GlowB;
        std::unique_ptr<CFrame>& spare = SpareGlowFrames()[k];
        // A spare without pixels is the empty frame a start took the last spare for.
        if ((spare == nullptr || spare->GetPixels() == nullptr) && glow->GetPixels() != nullptr) {
            spare = std::move(glow);
            glow = std::make_unique<CFrame>();
        }
        glow->Free();
    }
}

bool CABGlowTransition::MakeWorkingMemoryAhead(std::uint32_t width, std::uint32_t height) {
    for (std::size_t k = 0; k < 2; ++k) {
        std::unique_ptr<CFrame>& glow = k == 0 ? m_GlowA : m_GlowB;
        std::unique_ptr<CFrame>& spare = SpareGlowFrames()[k];
        // A transition that still holds its frame does not take the spare at its start.
        if (glow->GetPixels() != nullptr)
            continue;
        if (spare != nullptr && spare->GetPixels() != nullptr && spare->GetWidth() == width &&
            spare->GetHeight() == height && spare->GetBitsPerPixel() == 32)
            continue;
        if (spare == nullptr)
            spare = std::make_unique<CFrame>();
        spare->Create(width, height, 32);
        return true;
    }
    return false;
}

void CABGlowTransition::PrepareGlowFrames() {
    PrepareGlowFrame(false);
    PrepareGlowFrame(true);
}

void CABGlowTransition::PrepareGlowFrame(bool second) {
    CFrame& glow = second ? *m_GlowB : *m_GlowA;
    if (!GetBoardBackgroundHooks().DrawBoardBackground(glow))
        glow.Fill(ColorValue(0, 0, 0, kFull));
}

void CABGlowTransition::BuildGlowMask(CFrame& glow, const CFrame& picture, const CFrame& other,
                                      GlowBand rows) const {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr)
        return;
    // Each factor by colour difference, worked out once per difference: a factor left out is 1.
    auto factors = [](std::int32_t fullAt) {
        std::array<float, kColourDistances> table;
        for (std::int32_t difference = 0; difference < kColourDistances; ++difference)
            table[static_cast<std::size_t>(difference)] =
                fullAt > 0 ? std::clamp(static_cast<float>(difference) / static_cast<float>(fullAt),
                                        0.0f, 1.0f)
                           : 1.0f;
        return table;
    };
    const MaskFactors tables{factors(sheet->GetBoardDiffForFullGlow()),
                             factors(sheet->GetTransitionsDiffForFullGlow())};
    (void)glow.GetPixelsForWrite(glow.GetRect());
    ForEachBandRow(rows.first, rows.end, PixelRows32(glow), PixelRows32(picture),
                   PixelRows32(other), tables, MaskRowAvx2, MaskPixel);
}

void CABGlowTransition::ColorizeGlowFrame(CFrame& glow, const CFrame& picture, const CFrame& other,
                                          GlowBand rows) const {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr)
        return;
    // How far the base leans from the picture toward the board, by colour difference.
    const std::int32_t inBetween = sheet->GetBoardDiffToUseInBetween();
    ColourTables tables;
    for (std::int32_t difference = 0; difference < kColourDistances; ++difference)
        tables.toBoard[static_cast<std::size_t>(difference)] = static_cast<std::uint32_t>(
            inBetween > 0 ? ClampChannel(difference * kFull / inBetween) : kFull);
    // The glow colour by coverage, from the outer colour at none to the inner one at full.
    tables.inner = SpreadColour::Of(sheet->GetInnerGlowColor().GetBgra());
    tables.outer = SpreadColour::Of(sheet->GetOuterGlowColor().GetBgra());
    for (std::uint32_t coverage = 0; coverage <= kFull; ++coverage)
        tables.glowColours[coverage] = tables.outer.MixedWith(tables.inner, coverage);
    (void)glow.GetPixelsForWrite(glow.GetRect());
    ForEachBandRow(rows.first, rows.end, PixelRows32(glow), PixelRows32(picture),
                   PixelRows32(other), tables, ColourRowAvx2, ColourPixel);
}

float CABGlowTransition::GetFadeProgress(float duration, ListIndex way) const {
    if (duration <= 0)
        return 1.0f;
    const float share = std::clamp(m_Time / duration, 0.0f, 1.0f);
    switch (static_cast<FadeWay>(way)) {
    case FadeWay::kBendIn:
        return share * share;
    case FadeWay::kBendOut:
        return 1 - (1 - share) * (1 - share);
    case FadeWay::kSine:
        return (1 - std::cos(trig::kPi * share)) / 2;
    default:
        return share;
    }
}

std::int32_t CABGlowTransition::GetBuildingPieces() const {
    if (m_FrameB == nullptr)
        return 1;
    const std::int64_t pixels =
        std::int64_t{m_FrameB->GetWidth()} * std::int64_t{m_FrameB->GetHeight()};
    return static_cast<std::int32_t>(std::max<std::int64_t>(
        1, (pixels + kPixelsPerBuildingUpdate - 1) / kPixelsPerBuildingUpdate));
}

void CABGlowTransition::DoBuildingPiece(const CABGlowTransitionStyleSheet& sheet) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    CFrame& glow = m_Pass ? *m_GlowB : *m_GlowA;
    const CFrame& picture = m_Pass ? *m_FrameB : *m_FrameA;
    const CFrame& other = m_Pass ? *m_FrameA : *m_FrameB;
    // This piece's share of the rows, or of the columns for the blur down.
    const std::int32_t pieces = GetBuildingPieces();
    auto share = [&](std::uint32_t lines) {
        const std::int32_t each = (static_cast<std::int32_t>(lines) + pieces - 1) / pieces;
        return GlowBand{m_Piece * each, (m_Piece + 1) * each};
    };
    const GlowBand rows = share(glow.GetHeight());
    switch (m_State) {
    case State::kPrepare:
        // A large board is drawn into glow A by one piece and copied into glow B by the next:
        // the empty board is the same in both.
        if (pieces == 1)
            PrepareGlowFrames();
        else if (m_Piece == 0)
            PrepareGlowFrame(false);
        else if (m_Piece == 1)
            CopyRows(*m_GlowB, *m_GlowA);
        break;
    case State::kMask:
        BuildGlowMask(glow, picture, other, rows);
        break;
    case State::kBlurAcross:
        BlurAlphaHorizontal(glow, sheet.GetFilterKernelSize(), rows);
        break;
    case State::kBlurDown:
        BlurAlphaVertical(glow, sheet.GetFilterKernelSize(), share(glow.GetWidth()));
        break;
    case State::kColorize:
        ColorizeGlowFrame(glow, picture, other, rows);
        break;
    default:
        break;
    }
}

void CABGlowTransition::Update(float dt) {
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr) {
        m_ShowsFrameBAtOnce = true;
        m_State = State::kDone;
        return;
    }
    if (m_State <= State::kColorize) {
        if (!m_StepDone) {
            DoBuildingPiece(*sheet);
            const std::int32_t pieces = GetBuildingPieces();
            const std::int32_t stepPieces =
                m_State == State::kPrepare ? std::min(pieces, 2) : pieces;
            if (++m_Piece >= stepPieces) {
                m_Piece = 0;
                m_StepDone = true;
            }
        }
    } else if (m_State < State::kDone) {
        m_Time += dt;
    }
}

void CABGlowTransition::DrawFade(CFrameInterface& destination,
                                 const CABGlowTransitionStyleSheet& sheet) {
    const auto phase = static_cast<CABGlowTransitionStyleSheet::Phase>(
        static_cast<std::int32_t>(m_State) - static_cast<std::int32_t>(State::kFadeToGlowA));
    const CABGlowTransitionStyleSheet::Fade fade = sheet.GetFade(phase);
    const CFrame* pictures[] = {m_FrameA, m_GlowA.get(), m_GlowB.get(), m_FrameB};
    const float progress = GetFadeProgress(fade.time, fade.way);
    destination.BlitAt(*pictures[phase], 0, 0, NormalBlitType);
    BlitWithMaskAlpha(destination, *pictures[phase + 1], progress);
    if (progress >= 1) {
        m_State = static_cast<State>(static_cast<std::int32_t>(m_State) + 1);
        m_Time = 0;
    }
}

void CABGlowTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    const CABGlowTransitionStyleSheet* sheet = GetStyleSheet();
    if (m_ShowsFrameBAtOnce || sheet == nullptr) {
        m_ShowsFrameBAtOnce = true;
        m_State = State::kDone;
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        return;
    }
    switch (m_State) {
    case State::kPrepare:
    case State::kMask:
    case State::kBlurAcross:
    case State::kBlurDown:
        if (m_StepDone) {
            m_State = static_cast<State>(static_cast<std::int32_t>(m_State) + 1);
            m_StepDone = false;
        }
        break;
    case State::kColorize:
        if (m_StepDone) {
            if (m_Pass) {
                m_Time = 0;
                m_State = State::kFadeToGlowA;
            } else {
                m_Pass = true;
                m_State = State::kMask;
            }
            m_StepDone = false;
        }
        break;
    case State::kFadeToGlowA:
    case State::kFadeToGlowB:
    case State::kFadeToFrameB:
        DrawFade(destination, *sheet);
        break;
    case State::kDone:
        break;
    }
}
