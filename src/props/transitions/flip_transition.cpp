#include "props/transitions/flip_transition.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/math/fast_trig.h"
#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "objects/properties/unit_conversion.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "pixels/normal_blit_type.h"
#include "pixels/row_kernels.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/polygons/vector_math.h"
#include "sound/audio_library.h"

namespace {

constexpr float kHalfTurn = trig::kPi;
constexpr float kQuarterTurn = trig::kHalfPi;
constexpr float kFullChannel = 255.0f;
// Forty-five degrees either way, to the precision that the text form keeps.
constexpr float kLightAngleLimit = 0.785398f;

ColorValue Grey(float shade) {
    const auto g = static_cast<int>(kFullChannel * shade);
    return ColorValue(g, g, g, 255);
}

const CFrame* GetEdgeFrame(ListIndex sequence) {
    CSequenceLibrary& library = GetSequenceLibrary();
    if (sequence >= library.GetCount())
        return nullptr;
    const CSequence* edge = library.GetByIndex(sequence);
    if (edge == nullptr || edge->GetFrameCount() == 0)
        return nullptr;
    return edge->GetFrame(0);
}

// A transformed blit at (x, 0), vertically unscaled and upright, tinted grey; a destination that
// marks what is drawn into it marks what the blit affected.
void BlitScaled(CFrameInterface& destination, const CFrame& source, float x, float scaleX,
                float shade) {
    CBlitXParams blit(const_cast<CFrame*>(&source), x, 0, 0, scaleX, 1.0f, Grey(shade), 0, 0, 0);
    (void)destination.DrawRenderable(blit);
}

// One row of the face from the two source pixels of each of its columns, bytes side by side:
// each channel mixed, p + (q - p) x w / 256 rounded down, which is (p (256 - w) + q w) / 256 and
// so fits 16 bits, then darkened by the light, v x light / 255 (exact for these products by
// (x + 1 + x / 256) / 256); every alpha byte opaque. Built for the processor's widest vectors where
// it has them.
[[gnu::target_clones("avx2", "default")]] void MixAndShadeRow(
    std::uint8_t* out, const std::uint8_t* first, const std::uint8_t* second,
    const std::uint16_t* weights, std::size_t bytes, std::uint16_t light) {
    constexpr std::size_t kLanes = 16;
    typedef std::uint8_t Bytes __attribute__((vector_size(kLanes)));
    typedef std::uint16_t Lanes __attribute__((vector_size(kLanes * 2)));
    constexpr std::uint16_t kWhole = 256;
    std::size_t k = 0;
    for (; k + kLanes <= bytes; k += kLanes) {
        Bytes from, to;
        Lanes weight;
        std::memcpy(&from, first + k, sizeof from);
        std::memcpy(&to, second + k, sizeof to);
        std::memcpy(&weight, weights + k, sizeof weight);
        const Lanes mixed = (__builtin_convertvector(from, Lanes) * (kWhole - weight) +
                             __builtin_convertvector(to, Lanes) * weight) >>
                            8;
        const Lanes lit = mixed * light;
        constexpr Bytes kOpaque = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        const Bytes shaded = __builtin_convertvector((lit + 1 + (lit >> 8)) >> 8, Bytes) | kOpaque;
        std::memcpy(out + k, &shaded, sizeof shaded);
    }
    for (; k < bytes; ++k) {
        const std::uint16_t w = weights[k];
        const auto mixed =
            static_cast<std::uint16_t>((first[k] * (kWhole - w) + second[k] * w) >> 8);
        const auto lit = static_cast<std::uint16_t>(mixed * light);
        out[k] = k % 4 == 3 ? 255 : static_cast<std::uint8_t>((lit + 1 + (lit >> 8)) >> 8);
    }
}

// The mix of MixAndShadeRow for two columns of a row, each column's two source pixels side by side
// in the row from its byte offset, and its weights as pairs (256 - w, w) for each of its four
// bytes: the first column's sums in the low 128-bit lane, the second's in the high one.
[[gnu::target("avx2")]] inline __m256i MixTwoAvx2(const std::uint8_t* row,
                                                  const std::uint32_t* offsets,
                                                  const std::int16_t* weightPairs) {
    // A pixel's two source pixels, byte by byte beside each other.
    const __m128i besideEachOther =
        _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i sources =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offsets[0])),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offsets[1])));
    const __m256i words = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(sources, besideEachOther));
    const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weightPairs));
    return _mm256_srli_epi32(_mm256_madd_epi16(words, weights), 8);
}

// The shade of MixAndShadeRow over 16-bit lanes of mixed bytes: v x light / 255 rounded down, which
// for every product of two bytes is the high half of the product by 0x8081, shifted by seven.
[[gnu::target("avx2")]] inline __m256i ShadeLanesAvx2(__m256i mixed, __m256i light) {
    constexpr short kByDivisor = static_cast<short>(0x8081);
    return _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(mixed, light), _mm256_set1_epi16(kByDivisor)), 7);
}

// The shade of MixAndShadeRow over the mixed sums of four columns, as 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i ShadeFourAvx2(__m256i mixedFirst, __m256i mixedSecond,
                                                     __m256i light) {
    return ShadeLanesAvx2(_mm256_packus_epi32(mixedFirst, mixedSecond), light);
}

// The mix and shade of MixAndShadeRow for eight columns of a row at once; the sums are the same.
// Written out without loops, so that every step stays in registers.
[[gnu::target("avx2")]] inline void MixAndShadeEightAvx2(std::uint8_t* out, const std::uint8_t* row,
                                                         const std::uint32_t* offsets,
                                                         const std::int16_t* weightPairs,
                                                         __m256i light) {
    constexpr std::size_t kPairsAColumn = 8;
    // Columns 0 and 2 in the low 128-bit lane, 1 and 3 in the high one; then 4 to 7 the same.
    const __m256i low =
        ShadeFourAvx2(MixTwoAvx2(row, offsets, weightPairs),
                      MixTwoAvx2(row, offsets + 2, weightPairs + 2 * kPairsAColumn), light);
    const __m256i high =
        ShadeFourAvx2(MixTwoAvx2(row, offsets + 4, weightPairs + 4 * kPairsAColumn),
                      MixTwoAvx2(row, offsets + 6, weightPairs + 6 * kPairsAColumn), light);
    // The packs leave the columns in the order 0 2 4 6 1 3 5 7.
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high),
                                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(packed, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Eight neighbouring columns of the face take their source pixels from a window of the row at
// most this many pixels wide, beside the pixel after it, whenever the face is at least half as
// wide as the picture; one of eight pixels, a single load, when it is about as wide.
constexpr std::int32_t kWindowPixels = 16;
constexpr std::int32_t kColumnsAGroup = 8;

// How a group of eight columns reads its source pixels.
enum class FaceGroup : std::uint8_t { kPairs, kWindow, kNarrowWindow };

// Where a group of eight columns reads a window: its first pixel's byte offset in the row, each
// column's first source pixel counted from there, and the weights of the second source pixels as
// 16-bit lanes in the order the mix takes them (columns 0, 1, 4, 5, then 2, 3, 6, 7, four bytes
// each), 128 times the weight, so that a signed high product of twice the difference gives the
// difference times the weight / 256, rounded down.
struct FaceWindow {
    std::uint32_t offset = 0;
    std::int32_t pixels[kColumnsAGroup] = {};
    std::int16_t weights[4 * kColumnsAGroup] = {};
};

// The pixels of a window at the given places: the first eight from one load, the rest from the
// next, which a narrow window does not have.
template <bool kNarrow>
[[gnu::target("avx2")]] inline __m256i PickFromWindowAvx2(const std::uint8_t* window,
                                                          __m256i places) {
    const __m256i near = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window)), places);
    if constexpr (kNarrow)
        return near;
    const __m256i far = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32)), places);
    return _mm256_blendv_epi8(near, far,
                              _mm256_cmpgt_epi32(places, _mm256_set1_epi32(kColumnsAGroup - 1)));
}

// The mix and shade of MixAndShadeRow over 16-bit lanes of first and second source bytes:
// p + (q - p) x w / 256 rounded down is (p (256 - w) + q w) / 256, and the shade the same.
[[gnu::target("avx2")]] inline __m256i MixAndShadeLanesAvx2(__m256i first, __m256i second,
                                                            __m256i weights, __m256i light) {
    const __m256i difference = _mm256_sub_epi16(second, first);
    const __m256i mixed = _mm256_add_epi16(
        first, _mm256_mulhi_epi16(_mm256_add_epi16(difference, difference), weights));
    return ShadeLanesAvx2(mixed, light);
}

// Eight columns of a row from their window.
template <bool kNarrow>
[[gnu::target("avx2")]] inline void MixAndShadeWindowAvx2(std::uint8_t* out,
                                                          const std::uint8_t* row,
                                                          const FaceWindow& window, __m256i light) {
    const std::uint8_t* from = row + window.offset;
    const __m256i places = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window.pixels));
    const __m256i first = PickFromWindowAvx2<kNarrow>(from, places);
    const __m256i second = PickFromWindowAvx2<kNarrow>(from + 4, places);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = MixAndShadeLanesAvx2(
        _mm256_unpacklo_epi8(first, zero), _mm256_unpacklo_epi8(second, zero),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window.weights)), light);
    const __m256i high = MixAndShadeLanesAvx2(
        _mm256_unpackhi_epi8(first, zero), _mm256_unpackhi_epi8(second, zero),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window.weights + 16)), light);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(_mm256_packus_epi16(low, high),
                                        _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// The window of the group of eight columns from `column`, given each column's first source pixel
// and weight; pairs when they spread wider than a window, or the window and the pixel after it
// would pass the end of the row.
FaceGroup FindFaceWindow(const std::int32_t* lefts, const std::int32_t* weights,
                         std::int32_t sourceWidth, FaceWindow& window) {
    const std::int32_t base = lefts[0];
    const std::int32_t spread = lefts[kColumnsAGroup - 1] - base;
    const FaceGroup kind = spread < kColumnsAGroup && base + kColumnsAGroup + 1 <= sourceWidth
                               ? FaceGroup::kNarrowWindow
                               : FaceGroup::kWindow;
    if (kind == FaceGroup::kWindow &&
        (spread >= kWindowPixels || base + kWindowPixels + 1 > sourceWidth))
        return FaceGroup::kPairs;
    constexpr std::int32_t kMaxWeight = 255;
    window.offset = static_cast<std::uint32_t>(base) * 4;
    // The lanes of the mix: columns 0 and 1, then 4 and 5, in the first; 2, 3, 6, 7 in the second.
    constexpr std::int32_t kLaneColumns[kColumnsAGroup] = {0, 1, 4, 5, 2, 3, 6, 7};
    for (std::int32_t k = 0; k < kColumnsAGroup; ++k) {
        if (weights[k] < 0 || weights[k] > kMaxWeight)
            return FaceGroup::kPairs;
        window.pixels[k] = lefts[k] - base;
        const auto column = static_cast<std::size_t>(kLaneColumns[k]);
        std::fill_n(window.weights + 4 * k, 4, static_cast<std::int16_t>(weights[column] * 128));
    }
    return kind;
}

// The first columns of the face, eight at a time, up to `count`; answers how many it drew. A group
// with a window reads it; the others read each column's two source pixels.
[[gnu::target("avx2")]] std::size_t MixAndShadeRowAvx2(std::uint8_t* out, const std::uint8_t* row,
                                                       const std::uint32_t* offsets,
                                                       const std::int16_t* weightPairs,
                                                       const FaceWindow* windows,
                                                       const FaceGroup* kinds, std::size_t count,
                                                       std::uint16_t light) {
    const __m256i lightLanes = _mm256_set1_epi16(static_cast<short>(light));
    std::size_t i = 0;
    for (std::size_t group = 0; i + kColumnsAGroup <= count; i += kColumnsAGroup, ++group) {
        switch (kinds[group]) {
        case FaceGroup::kNarrowWindow:
            MixAndShadeWindowAvx2<true>(out + 4 * i, row, windows[group], lightLanes);
            break;
        case FaceGroup::kWindow:
            MixAndShadeWindowAvx2<false>(out + 4 * i, row, windows[group], lightLanes);
            break;
        case FaceGroup::kPairs:
            MixAndShadeEightAvx2(out + 4 * i, row, offsets + i, weightPairs + 8 * i, lightLanes);
            break;
        }
    }
    return i;
}

// The vector forms follow the level of the row kernels, which tests set to each in turn.
bool HasAvx2() {
    return GetRowLevel() == RowLevel::kAvx2;
}

// The board's face: the picture placed at (x, 0), squeezed to scaleX, sampled linearly between
// columns, darkened by the shade, opaque. Faster than the general transformed blit, which the face
// would otherwise pay for on every pixel of the board in every frame. Marks what it draws, and
// answers the columns [first, last) it drew, none when first is not below last.
std::pair<std::int32_t, std::int32_t> DrawSqueezedFace(CFrameInterface& destination,
                                                       const CFrame& source, float x, float scaleX,
                                                       float shade) {
    if (scaleX <= 0 || destination.GetBitsPerPixel() != 32 || source.GetBitsPerPixel() != 32)
        return {0, 0};
    const auto sourceWidth = static_cast<std::int32_t>(source.GetWidth());
    const std::int32_t height = std::min(static_cast<std::int32_t>(source.GetHeight()),
                                         static_cast<std::int32_t>(destination.GetHeight()));
    const float right = x + static_cast<float>(sourceWidth) * scaleX;
    // Columns whose centres the face covers.
    const std::int32_t first = std::max(0, static_cast<std::int32_t>(std::ceil(x - 0.5f)));
    const std::int32_t last = std::min(static_cast<std::int32_t>(destination.GetWidth()),
                                       static_cast<std::int32_t>(std::ceil(right - 0.5f)));
    if (first >= last || height <= 0)
        return {0, 0};
    const auto count = static_cast<std::size_t>(last - first);
    // Where each destination column samples the picture: the byte offsets of its two source
    // pixels in a row, and the weight of the second in 1/256 for each of its four bytes.
    std::vector<std::uint32_t> firstOffsets(count), secondOffsets(count);
    std::vector<std::uint16_t> weights(count * 4);
    std::vector<std::int16_t> weightPairs(count * 8);
    std::vector<std::int32_t> lefts(count), columnWeights(count);
    // The leading columns whose second source pixel follows the first in the row.
    std::size_t paired = 0;
    for (std::int32_t column = first; column < last; ++column) {
        const float u = std::max(0.0f, (static_cast<float>(column) + 0.5f - x) / scaleX - 0.5f);
        const auto left = std::min(static_cast<std::int32_t>(u), sourceWidth - 1);
        const std::int32_t weight =
            left + 1 < sourceWidth ? static_cast<std::int32_t>((u - static_cast<float>(left)) * 256)
                                   : 0;
        const auto at = static_cast<std::size_t>(column - first);
        lefts[at] = left;
        columnWeights[at] = weight;
        firstOffsets[at] = static_cast<std::uint32_t>(left) * 4;
        secondOffsets[at] = static_cast<std::uint32_t>(std::min(left + 1, sourceWidth - 1)) * 4;
        std::fill_n(weights.begin() + static_cast<std::ptrdiff_t>(at * 4), 4,
                    static_cast<std::uint16_t>(weight));
        for (std::size_t k = 0; k < 4; ++k) {
            weightPairs[8 * at + 2 * k] = static_cast<std::int16_t>(256 - weight);
            weightPairs[8 * at + 2 * k + 1] = static_cast<std::int16_t>(weight);
        }
        if (left + 1 < sourceWidth && paired == at)
            paired = at + 1;
    }
    const auto light = static_cast<std::uint16_t>(kFullChannel * shade);
    const bool wide = HasAvx2();
    const std::size_t groups = wide ? paired / kColumnsAGroup : 0;
    std::vector<FaceWindow> windows(groups);
    std::vector<FaceGroup> kinds(groups);
    for (std::size_t group = 0; group < groups; ++group)
        kinds[group] = FindFaceWindow(lefts.data() + group * kColumnsAGroup,
                                      columnWeights.data() + group * kColumnsAGroup, sourceWidth,
                                      windows[group]);
    std::vector<std::uint32_t> firsts(count), seconds(count);
    (void)destination.GetPixelsForWrite({destination.GetOriginX() + first, destination.GetOriginY(),
                                         destination.GetOriginX() + last,
                                         destination.GetOriginY() + height});
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = source.PixelAddress(0, y);
        std::uint8_t* out = destination.PixelAddress(first, y);
        const std::size_t done =
            wide ? MixAndShadeRowAvx2(out, row, firstOffsets.data(), weightPairs.data(),
                                      windows.data(), kinds.data(), paired, light)
                 : 0;
        for (std::size_t i = done; i < count; ++i) {
            std::memcpy(&firsts[i], row + firstOffsets[i], 4);
            std::memcpy(&seconds[i], row + secondOffsets[i], 4);
        }
        MixAndShadeRow(out + 4 * done, reinterpret_cast<const std::uint8_t*>(firsts.data() + done),
                       reinterpret_cast<const std::uint8_t*>(seconds.data() + done),
                       weights.data() + 4 * done, (count - done) * 4, light);
    }
    return {first, last};
}

}  // namespace

PARVEL_REGISTER(CABFlipTransition, 0.0f) {
    r.ListItem<&Self::m_EdgeSequence>("Edge Sequence", GetSequenceLibrary).Default("boardedge");
    r.Float<&Self::m_RotationAcceleration>("Rotation Acceleration")
        .Default(0.5235988f)
        .Range(0, 10)
        .Step(0.1f)
        .Convert(CScaleUnitConversion::Degrees(), "degrees/s/s");
    r.Float<&Self::m_LightAngle>("Light Angle")
        .Default(-0.17453293f)
        .Range(-kLightAngleLimit, kLightAngleLimit)
        .Step(0.017453292f)
        .Convert(CScaleUnitConversion::Degrees(), "degrees");
    r.Float<&Self::m_AmbientLight>("Ambient Light")
        .Default(0.2f)
        .Range(0, 1)
        .Step(0.05f)
        .Units("ratio");
    r.Color<&Self::m_UnderlayColor>("Underlay Color").Default(8, 4, 0, 255);
    r.ListItem<&Self::m_StartSound>("Sounds/Start Sound", GetAudioLibrary).Default("AB Flip Start");
    r.ListItem<&Self::m_FinishSound>("Sounds/Finish Sound", GetAudioLibrary)
        .Default("AB Flip Stop");
}

CABFlipTransition::CABFlipTransition() {
    m_UnderlayColor.SetUnmarked(8, 4, 0, 255);
}

float CABFlipTransition::GetAngle() const {
    return std::min(0.5f * m_RotationAcceleration * m_Time * m_Time, kHalfTurn);
}

bool CABFlipTransition::HasTurnedOver(float angle) const {
    return angle >= kHalfTurn;
}

void CABFlipTransition::Restart() {
    m_UnderlaidDestination = nullptr;
    m_Time = 0;
    m_Done = false;
    m_FinishPlayed = false;
    PlayTransitionSound(m_StartSound);
}

void CABFlipTransition::Update(float dt) {
    m_Time += dt;
    if (!m_FinishPlayed && 0.5f * m_RotationAcceleration * m_Time * m_Time >= kHalfTurn) {
        PlayTransitionSound(m_FinishSound);
        m_FinishPlayed = true;
    }
}

float CABFlipTransition::GetShade(float normalX, float normalY) const {
    float lightY = 0, lightX = 0;
    FastSinCos(m_LightAngle, &lightY, &lightX);
    const float facing = std::max(0.0f, normalX * lightX + normalY * lightY);
    return std::clamp(m_AmbientLight + (1 - m_AmbientLight) * facing / lightX, 0.0f, 1.0f);
}

void CABFlipTransition::DrawUnderlay(CFrameInterface& destination, float cosine, float halfEdge,
                                     std::int32_t& fillLeft, std::int32_t& fillRight) {
    const float width = static_cast<float>(m_FrameB->GetWidth());
    const auto height = static_cast<std::int32_t>(m_FrameB->GetHeight());
    const float leftOfFront = (cosine + 1) * width / 2 - halfEdge;
    const float leftOfBack = (1 - cosine) * width / 2 - halfEdge;
    const float left = std::min(leftOfFront, leftOfBack);
    const float rightOfFront = (1 + cosine) * width / 2 + halfEdge;
    const float rightOfBack = (1 - cosine) * width / 2 + halfEdge;
    const float right = std::max(rightOfFront, rightOfBack);
    fillLeft = left > 0 ? static_cast<std::int32_t>(left + 1) : 0;
    fillRight = right < width ? static_cast<std::int32_t>(right) - 1
                              : std::numeric_limits<std::int32_t>::max();
    // The columns that the last draw into this destination left in the underlay colour need not
    // be filled again, nor marked as changed.
    const bool kept = m_UnderlaidDestination == &destination &&
                      m_UnderlaidPixels == destination.GetPixels() &&
                      m_UnderlaidColor == m_UnderlayColor.GetPixel32();
    const std::int32_t keptLeft = kept ? m_UnderlaidLeft : 0;
    const std::int32_t keptRight =
        kept ? m_UnderlaidRight : std::numeric_limits<std::int32_t>::max();
    if (left > 0 && fillLeft > keptLeft)
        destination.FillRectLTRB(keptLeft, 0, fillLeft, height, m_UnderlayColor);
    if (right < width && fillRight < std::min(keptRight, static_cast<std::int32_t>(width)))
        destination.FillRectLTRB(fillRight, 0,
                                 std::min(keptRight, static_cast<std::int32_t>(width)), height,
                                 m_UnderlayColor);
}

std::pair<std::int32_t, std::int32_t> CABFlipTransition::DrawEdge(CFrameInterface& destination,
                                                                  float angle,
                                                                  float halfEdge) const {
    const CFrame* edge = GetEdgeFrame(m_EdgeSequence);
    if (edge == nullptr)
        return {0, 0};
    const float cosine = std::cos(angle);
    const float width = static_cast<float>(m_FrameB->GetWidth());
    float sine = 0, tableCosine = 0;
    FastSinCos(-angle, &sine, &tableCosine);
    // The edge faces (sin angle, -cos angle).
    const float x = (1 - cosine) * width / 2 - halfEdge;
    const float scaleX = std::sin(angle);
    BlitScaled(destination, *edge, x, scaleX, GetShade(-sine, -tableCosine));
    // With a pixel to spare either side for the filter's reach.
    return {static_cast<std::int32_t>(std::floor(x)) - 1,
            static_cast<std::int32_t>(
                std::ceil(x + static_cast<float>(edge->GetWidth()) * std::fabs(scaleX))) +
                2};
}

std::pair<std::int32_t, std::int32_t> CABFlipTransition::DrawFace(CFrameInterface& destination,
                                                                  float angle,
                                                                  float halfEdge) const {
    const float cosine = std::cos(angle);
    const float width = static_cast<float>(m_FrameB->GetWidth());
    std::pair<std::int32_t, std::int32_t> columns;
    if (angle <= kQuarterTurn) {
        const FloatPoint normal = vec2::Rotated({1, 0}, angle);
        columns = DrawSqueezedFace(destination, *m_FrameA, (1 - cosine) * width / 2 + halfEdge,
                                   cosine, GetShade(normal.x, normal.y));
    } else {
        const FloatPoint normal = vec2::Rotated({-1, 0}, angle);
        columns = DrawSqueezedFace(destination, *m_FrameB, (cosine + 1) * width / 2 - halfEdge,
                                   -cosine, GetShade(normal.x, normal.y));
    }
    // In the destination's own coordinates, as its fills take them.
    return {columns.first + destination.GetOriginX(), columns.second + destination.GetOriginX()};
}

void CABFlipTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    const float angle = GetAngle();
    // Turned over, the back lies flat and fully lit: frame B as it is, without resampling. A
    // board that cannot turn (no acceleration) shows it at once rather than never finishing.
    if (HasTurnedOver(angle) || m_RotationAcceleration <= 0) {
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        m_Done = true;
        return;
    }
    const CFrame* edge = GetEdgeFrame(m_EdgeSequence);
    const float edgeWidth = edge != nullptr ? static_cast<float>(edge->GetWidth()) : 0.0f;
    const float halfEdge = std::sin(angle) * edgeWidth / 2;
    std::int32_t fillLeft = 0, fillRight = 0;
    DrawUnderlay(destination, std::cos(angle), halfEdge, fillLeft, fillRight);
    const auto edgeColumns = DrawEdge(destination, angle, halfEdge);
    const auto faceColumns = DrawFace(destination, angle, halfEdge);
    // What is left in the underlay colour: the fills' columns short of what was drawn over them.
    std::int32_t drawnLeft = std::numeric_limits<std::int32_t>::max(), drawnRight = 0;
    for (const auto& [first, last] : {edgeColumns, faceColumns}) {
        if (first < last) {
            drawnLeft = std::min(drawnLeft, first);
            drawnRight = std::max(drawnRight, last);
        }
    }
    m_UnderlaidDestination = &destination;
    m_UnderlaidPixels = destination.GetPixels();
    m_UnderlaidColor = m_UnderlayColor.GetPixel32();
    m_UnderlaidLeft = std::min(fillLeft, drawnLeft);
    m_UnderlaidRight = std::max(fillRight, drawnRight);
}
