#include "props/transitions/burn_transition.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/math/random.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_property.h"
#include "pixels/normal_blit_type.h"
#include "pixels/row_kernels.h"
#include "props/transitions/transition_pixels.h"
#include "sound/audio_library.h"

namespace {

constexpr const char* kColorsPath = "Color/Colors";
constexpr const char* kColorsName = "Colors";  // the path's last part
constexpr std::int32_t kMinimumBurnSpeed = 2;
constexpr std::int32_t kMaximumBurnSpeed = 128;
constexpr std::int32_t kMaximumGrit = 128;
constexpr std::uint32_t kGritValues = 64;      // grit-table values are 0 to 63
constexpr std::uint32_t kOutbreakChance = 20;  // one step in this many may start a new fire
constexpr std::uint32_t kSpreadBelowGrit = 2;  // grit draws below this make a pixel spread
constexpr std::int32_t kSpreadRadius = 2;      // fire spreads over a 5 x 5 square
constexpr std::uint64_t kGroupAllUnburnt = ~std::uint64_t{0};
constexpr std::int32_t kGroup = 8;  // pixels tested at once as one word

std::array<std::uint8_t, CABBurnTransition::kGritTableSize> g_GritTable{};
// For each entry of the grit table, the draws from it, itself included, that come before one
// that makes a pixel spread: a group of pixels that draws fewer than that spreads by none of them.
std::array<std::uint16_t, CABBurnTransition::kGritTableSize> g_DrawsBeforeSpreadingGrit{};
std::uint32_t g_GritCursor = 0;
// The count of the innermost HeldGritRefills, while one lives.
std::uint32_t* g_GritRefillsHeld = nullptr;
std::array<std::uint32_t, 256> g_FireRamp{};

void CountDrawsBeforeSpreadingGrit() {
    constexpr std::uint32_t kSize = CABBurnTransition::kGritTableSize;
    // Around the table twice from its end, so that the count runs on past its last entry.
    std::uint16_t draws = kSize;
    for (std::uint32_t back = 2 * kSize; back-- > 0;) {
        const std::uint32_t at = back % kSize;
        draws = g_GritTable[at] < kSpreadBelowGrit
                    ? 0
                    : static_cast<std::uint16_t>(std::min<std::uint32_t>(draws + 1u, kSize));
        g_DrawsBeforeSpreadingGrit[at] = draws;
    }
}

// Eight pixels of a map side by side; comparisons answer all ones in the bytes where they hold.
typedef std::uint8_t Group __attribute__((vector_size(8)));

Group LoadGroupBytes(const std::uint8_t* bytes) {
    Group group;
    std::memcpy(&group, bytes, sizeof group);
    return group;
}

std::uint64_t GroupBits(Group group) {
    std::uint64_t bits;
    std::memcpy(&bits, &group, sizeof bits);
    return bits;
}

// One bit for each byte of a word of all-ones or all-zeros bytes, the first byte the lowest bit.
std::uint32_t LaneBits(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(
               _mm_movemask_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)))) &
           0xFFu;
}

std::uint8_t NextGrit() {
    return g_GritTable[g_GritCursor++ & (CABBurnTransition::kGritTableSize - 1)];
}

std::uint64_t LoadGroup(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether a group holds a pixel that is neither unburnt (255) nor burnt out (0): those are the
// bytes whose bits are not all alike.
bool IsAnyBurning(std::uint64_t group) {
    constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
    return ((group ^ (group >> 1)) & kLowSevenBits) != 0;
}

// One pixel of the fire over the blend of A and B; answers the draw value it leaves.
template <bool kIntense>
std::uint8_t DrawBurningPixel(std::uint8_t* destination, const std::uint8_t* a,
                              const std::uint8_t* b, std::uint8_t drawValue) {
    const std::int32_t v = drawValue;
    const std::uint32_t fire = g_FireRamp[static_cast<std::uint32_t>(v)];
    const std::int32_t fireAlpha = static_cast<std::int32_t>(fire >> 24);
    for (int channel = 0; channel < 3; ++channel) {
        const std::int32_t from = b[channel];
        const std::int32_t flame = static_cast<std::int32_t>((fire >> (8 * channel)) & 0xFF);
        std::int32_t value;
        if constexpr (kIntense)
            value = std::min(((a[channel] - from) * v + flame * fireAlpha + 255) / 256 + from, 255);
        else
            value = from + (flame - from) * v / 255;
        destination[channel] = static_cast<std::uint8_t>(value);
    }
    destination[3] = 0;
    return v == CABBurnTransition::kBurntOut ? CABBurnTransition::kNothingToDraw : drawValue;
}

// The intense blend of a pixel, its channels side by side: ((a - b) v + flame alpha + 255) / 256
// + b, the division truncating toward zero and the sum held to 255, the fourth byte 0. The
// addend of each draw value is flame alpha + 255 per channel.
typedef std::int32_t Channels __attribute__((vector_size(16)));
typedef std::uint8_t PixelBytes __attribute__((vector_size(4)));
using FireAddends = std::array<Channels, 256>;

FireAddends MakeFireAddends() {
    FireAddends addends;
    for (std::uint32_t v = 0; v < addends.size(); ++v) {
        const std::uint32_t fire = g_FireRamp[v];
        const auto fireAlpha = static_cast<std::int32_t>(fire >> 24);
        for (int channel = 0; channel < 4; ++channel)
            addends[v][channel] =
                static_cast<std::int32_t>((fire >> (8 * channel)) & 0xFF) * fireAlpha + 255;
    }
    return addends;
}

[[gnu::always_inline]] inline void DrawIntensePixel(std::uint8_t* destination,
                                                    const std::uint8_t* a, const std::uint8_t* b,
                                                    std::int32_t v, const Channels& addend) {
    PixelBytes aBytes, bBytes;
    std::memcpy(&aBytes, a, sizeof aBytes);
    std::memcpy(&bBytes, b, sizeof bBytes);
    const Channels from = __builtin_convertvector(bBytes, Channels);
    const Channels sum = (__builtin_convertvector(aBytes, Channels) - from) * v + addend;
    const Channels value = ((sum + ((sum >> 31) & 255)) >> 8) + from;
    const Channels held = value > 255 ? 255 : value;
    constexpr PixelBytes kColourBytes = {0xFF, 0xFF, 0xFF, 0};
    const PixelBytes out = __builtin_convertvector(held, PixelBytes) & kColourBytes;
    std::memcpy(destination, &out, sizeof out);
}

// The columns of a row to draw, within the width: the whole groups that its span touches, and
// the pixels of the span past the last whole group.
struct DrawColumns {
    std::int32_t groupsBegin, groupsEnd, restBegin, restEnd;
    DrawColumns(const BurnRowSpan& span, std::int32_t width) {
        const std::int32_t groupedWidth = width / kGroup * kGroup;
        groupsBegin = span.begin / kGroup * kGroup;
        groupsEnd = std::min((span.end + kGroup - 1) / kGroup * kGroup, groupedWidth);
        restBegin = std::max(groupedWidth, span.begin);
        restEnd = std::min(span.end, width);
    }
};

// Where a Draw drew, a bit for each group of eight columns drawn into over a band of 32 rows
// (the height of the tiles in which a frame that marks what is drawn into it keeps its marks),
// handed to the destination as written once the rows have passed the band: a rectangle for each
// run of groups drawn into, which are the fire's fronts without the burnt-out and unburnt
// stretches between them.
class DrawnArea {
public:
    DrawnArea(CFrameInterface& destination, std::int32_t width)
        : m_Destination(destination),
          m_Width(width),
          m_Groups((width + kGroup - 1) / kGroup),
          m_Bits(static_cast<std::size_t>((m_Groups + kWordBits - 1) / kWordBits)) {}
    ~DrawnArea() { HandOnBand(); }

    // Rows come from the top; each is started before its groups are added.
    void StartRow(std::int32_t y) {
        if ((y >> kBandShift) != m_Band) {
            HandOnBand();
            m_Band = y >> kBandShift;
        }
        m_Row = y;
    }
    // The group of eight columns that holds column x was drawn into in the row.
    void AddGroup(std::int32_t x) {
        const auto group = static_cast<std::uint32_t>(x / kGroup);
        m_Bits[group / kWordBits] |= std::uint64_t{1} << (group % kWordBits);
        if (m_Top < 0)
            m_Top = m_Row;
        m_Bottom = m_Row + 1;
    }
    bool Drew() const { return m_Drew || m_Top >= 0; }

private:
    static constexpr std::int32_t kBandShift = 5;
    static constexpr std::int32_t kWordBits = 64;

    // The first group from `from` on whose bit is `set`; the group count when there is none.
    std::int32_t NextGroup(std::int32_t from, bool set) const {
        for (std::int32_t group = from; group < m_Groups;) {
            const std::int32_t word = group / kWordBits;
            std::uint64_t bits = m_Bits[static_cast<std::size_t>(word)];
            if (!set)
                bits = ~bits;
            bits &= ~std::uint64_t{0} << (group % kWordBits);
            if (bits != 0)
                return std::min(word * kWordBits + __builtin_ctzll(bits), m_Groups);
            group = (word + 1) * kWordBits;
        }
        return m_Groups;
    }

    void HandOnBand() {
        if (m_Top < 0)
            return;
        const std::int32_t originX = m_Destination.GetOriginX();
        const std::int32_t originY = m_Destination.GetOriginY();
        for (std::int32_t begin = NextGroup(0, true); begin < m_Groups;) {
            const std::int32_t end = NextGroup(begin, false);
            (void)m_Destination.GetPixelsForWrite({originX + begin * kGroup, originY + m_Top,
                                                   originX + std::min(end * kGroup, m_Width),
                                                   originY + m_Bottom});
            begin = NextGroup(end, true);
        }
        std::fill(m_Bits.begin(), m_Bits.end(), std::uint64_t{0});
        m_Drew = true;
        m_Top = -1;
    }

    CFrameInterface& m_Destination;
    std::int32_t m_Width;
    std::int32_t m_Groups;
    std::vector<std::uint64_t> m_Bits;
    std::int32_t m_Band = -1;
    std::int32_t m_Row = 0;
    std::int32_t m_Top = -1;
    std::int32_t m_Bottom = 0;
    bool m_Drew = false;
};

// The rows [0, height) of the draw map over the frames, each row's columns of its span alone,
// the rows' first pixels found once each; what is drawn is added to the area.
template <bool kIntense>
[[gnu::always_inline]] inline void DrawBurningRowsOf(
    std::uint8_t* drawMap, const BurnRowSpan* spans, std::int32_t mapWidth, std::int32_t width,
    std::int32_t height, CFrameInterface& destination, const CFrame& frameA, const CFrame& frameB,
    const FireAddends* addends, DrawnArea& area) {
    const std::int64_t aStep = frameA.GetBytesPerPixel();
    const std::int64_t bStep = frameB.GetBytesPerPixel();
    const std::int64_t destinationStep = destination.GetBytesPerPixel();
    for (std::int32_t y = 0; y < height; ++y) {
        if (spans[y].IsEmpty())
            continue;
        const DrawColumns columns(spans[y], width);
        area.StartRow(y);
        std::uint8_t* row =
            drawMap + static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth);
        std::uint8_t* const out = destination.PixelAddress(0, y);
        const std::uint8_t* const aRow = frameA.PixelAddress(0, y);
        const std::uint8_t* const bRow = frameB.PixelAddress(0, y);
        auto drawAt = [&](std::int32_t x) __attribute__((always_inline)) {
            const std::uint8_t v = row[x];
            if (v == CABBurnTransition::kNothingToDraw)
                return;
            area.AddGroup(x);
            if (kIntense && addends != nullptr) {
                DrawIntensePixel(out + x * 4, aRow + x * 4, bRow + x * 4, v, (*addends)[v]);
                row[x] = v == CABBurnTransition::kBurntOut ? CABBurnTransition::kNothingToDraw : v;
            } else {
                row[x] = DrawBurningPixel<kIntense>(out + x * destinationStep, aRow + x * aStep,
                                                    bRow + x * bStep, v);
            }
        };
        for (std::int32_t x = columns.groupsBegin; x < columns.groupsEnd; x += kGroup) {
            if (LoadGroup(row + x) == kGroupAllUnburnt)
                continue;
            for (std::int32_t i = 0; i < kGroup; ++i)
                drawAt(x + i);
        }
        for (std::int32_t x = columns.restBegin; x < columns.restEnd; ++x)
            drawAt(x);
    }
}

// ((a - b) v + flame alpha + 255) / 256, truncated toward zero, for the channels of two pixels:
// the differences and flames side by side in 16-bit lanes, each pixel's v and alpha likewise.
// The quotients lie within -255 to 510, and the blends of them with b within 0 to 765, so the
// 16-bit packs after them saturate nothing and the last pack holds the blends to 0 to 255.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i FireQuotients(
    __m256i differencesAndFlames, __m256i factors) {
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(differencesAndFlames, factors), full);
    return _mm256_srai_epi32(
        _mm256_add_epi32(sum, _mm256_and_si256(_mm256_srai_epi32(sum, 31), full)), 8);
}

// Eight pixels of the intense blend at once, those with nothing to draw left as they are: the
// same sums as DrawIntensePixel in 32-bit lanes, one multiply-add giving (a - b) v + flame
// alpha for each channel. Answers whether it drew.
[[gnu::target("avx2"), gnu::always_inline]] inline bool DrawIntenseGroupAvx2(
    std::uint8_t* drawValues, std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b) {
    const __m128i values = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(drawValues));
    const __m128i nothing = _mm_cmpeq_epi8(values, _mm_set1_epi8(-1));
    const int skipped = _mm_movemask_epi8(nothing) & 0xFF;
    if (skipped == 0xFF)
        return false;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i aBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i bBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i v = _mm256_cvtepu8_epi32(values);
    const std::uint32_t* ramp = g_FireRamp.data();
    const __m128i fireLow = _mm_insert_epi32(
        _mm_insert_epi32(_mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(ramp[drawValues[0]])),
                                          static_cast<int>(ramp[drawValues[1]]), 1),
                         static_cast<int>(ramp[drawValues[2]]), 2),
        static_cast<int>(ramp[drawValues[3]]), 3);
    const __m128i fireHigh = _mm_insert_epi32(
        _mm_insert_epi32(_mm_insert_epi32(_mm_cvtsi32_si128(static_cast<int>(ramp[drawValues[4]])),
                                          static_cast<int>(ramp[drawValues[5]]), 1),
                         static_cast<int>(ramp[drawValues[6]]), 2),
        static_cast<int>(ramp[drawValues[7]]), 3);
    const __m256i fire = _mm256_setr_m128i(fireLow, fireHigh);
    // The unpacks take pixels 0, 1 and 4, 5 (low) and 2, 3 and 6, 7 (high) in 16-bit lanes; the
    // packs at the end put them back.
    const __m256i bLow = _mm256_unpacklo_epi8(bBytes, zero);
    const __m256i bHigh = _mm256_unpackhi_epi8(bBytes, zero);
    const __m256i differenceLow = _mm256_sub_epi16(_mm256_unpacklo_epi8(aBytes, zero), bLow);
    const __m256i differenceHigh = _mm256_sub_epi16(_mm256_unpackhi_epi8(aBytes, zero), bHigh);
    const __m256i flameLow = _mm256_unpacklo_epi8(fire, zero);
    const __m256i flameHigh = _mm256_unpackhi_epi8(fire, zero);
    // Each pixel's multipliers, v and the flame's alpha, beside each other in one 32-bit lane.
    const __m256i factors = _mm256_or_si256(
        v, _mm256_and_si256(_mm256_srli_epi32(fire, 8), _mm256_set1_epi32(0x00FF0000)));
    const __m256i low = _mm256_add_epi16(
        _mm256_packs_epi32(FireQuotients(_mm256_unpacklo_epi16(differenceLow, flameLow),
                                         _mm256_shuffle_epi32(factors, 0x00)),
                           FireQuotients(_mm256_unpackhi_epi16(differenceLow, flameLow),
                                         _mm256_shuffle_epi32(factors, 0x55))),
        bLow);
    const __m256i high = _mm256_add_epi16(
        _mm256_packs_epi32(FireQuotients(_mm256_unpacklo_epi16(differenceHigh, flameHigh),
                                         _mm256_shuffle_epi32(factors, 0xAA)),
                           FireQuotients(_mm256_unpackhi_epi16(differenceHigh, flameHigh),
                                         _mm256_shuffle_epi32(factors, 0xFF))),
        bHigh);
    const __m256i colours =
        _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00FFFFFF));
    __m256i* destination = reinterpret_cast<__m256i*>(out);
    if (skipped == 0) {
        _mm256_storeu_si256(destination, colours);
    } else {
        const __m256i kept = _mm256_cvtepi8_epi32(nothing);
        _mm256_storeu_si256(destination,
                            _mm256_blendv_epi8(colours, _mm256_loadu_si256(destination), kept));
    }
    // A pixel drawn burnt out has nothing more to draw.
    const __m128i left = _mm_or_si128(values, _mm_cmpeq_epi8(values, _mm_setzero_si128()));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(drawValues), left);
    return true;
}

[[gnu::target("avx2")]] void DrawIntenseRowsAvx2(std::uint8_t* drawMap, const BurnRowSpan* spans,
                                                 std::int32_t mapWidth, std::int32_t width,
                                                 std::int32_t height, const PixelRows32& out,
                                                 const PixelRows32& a, const PixelRows32& b,
                                                 const FireAddends& addends, DrawnArea& area) {
    for (std::int32_t y = 0; y < height; ++y) {
        if (spans[y].IsEmpty())
            continue;
        const DrawColumns columns(spans[y], width);
        area.StartRow(y);
        std::uint8_t* row =
            drawMap + static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth);
        std::uint8_t* const outRow = out.Row(y);
        const std::uint8_t* const aRow = a.Row(y);
        const std::uint8_t* const bRow = b.Row(y);
        for (std::int32_t x = columns.groupsBegin; x < columns.groupsEnd; x += kGroup) {
            if (LoadGroup(row + x) == kGroupAllUnburnt)
                continue;
            if (DrawIntenseGroupAvx2(row + x, outRow + 4 * x, aRow + 4 * x, bRow + 4 * x))
                area.AddGroup(x);
        }
        for (std::int32_t x = columns.restBegin; x < columns.restEnd; ++x) {
            const std::uint8_t v = row[x];
            if (v == CABBurnTransition::kNothingToDraw)
                continue;
            DrawIntensePixel(outRow + 4 * x, aRow + 4 * x, bRow + 4 * x, v, addends[v]);
            row[x] = v == CABBurnTransition::kBurntOut ? CABBurnTransition::kNothingToDraw : v;
            area.AddGroup(x);
        }
    }
}

// The vector forms follow the level of the row kernels, which tests set to each in turn.
bool HasAvx2() {
    return GetRowLevel() == RowLevel::kAvx2;
}

// The burn takes 32 pixels at once where the processor has the vectors and bit counts for it.
bool HasWideBurn() {
    static const bool hasBitCounts = __builtin_cpu_supports("popcnt");
    return HasAvx2() && hasBitCounts;
}

constexpr std::int32_t kWideGroup = 32;

// All ones in the bytes of the bits of `mask` that are set.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BytesOfBits(std::uint32_t mask) {
    const __m256i copies =
        _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<std::int32_t>(mask)),
                            _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bits = _mm256_set1_epi64x(static_cast<std::int64_t>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(copies, bits), bits);
}

// The lanes of 32 heats that are neither unburnt nor burnt out.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t BurningLanes(__m256i heat) {
    const __m256i unburnt = _mm256_cmpeq_epi8(heat, _mm256_set1_epi8(-1));
    const __m256i burntOut = _mm256_cmpeq_epi8(heat, _mm256_setzero_si256());
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(unburnt, burntOut)));
}

// The lanes of the 32 pixels of row y from column x whose 5 x 5 square may hold an unburnt pixel
// of the map: the spread of any other lane sets nothing alight, and changes nothing. Pixels only
// ever leave the unburnt, so what holds when a group is begun holds through its burning. The
// squares' columns past either end of a row are read from the rows beside it, which can only add
// lanes; so are all lanes where the reads would leave the map.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t LanesNearUnburnt(
    const std::uint8_t* map, std::size_t cells, std::int32_t width, std::int32_t height,
    std::int32_t x, std::int32_t y) {
    constexpr std::int32_t kReach = kSpreadRadius;
    const std::int32_t top = std::max(0, y - kReach);
    const std::int32_t bottom = std::min(height - 1, y + kReach);
    const std::int64_t firstCell = static_cast<std::int64_t>(top) * width + x;
    const std::int64_t lastCell = static_cast<std::int64_t>(bottom) * width + x;
    if (firstCell < kReach || static_cast<std::size_t>(lastCell + kWideGroup + kReach) > cells)
        return ~0u;
    // Unburnt is the highest heat: a column holds one where the rows' highest is unburnt.
    const std::uint8_t* at = map + firstCell;
    __m256i fromLeft = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - kReach));
    __m256i fromRight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kReach));
    for (std::int32_t row = top + 1; row <= bottom; ++row) {
        at += width;
        fromLeft = _mm256_max_epu8(
            fromLeft, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - kReach)));
        fromRight = _mm256_max_epu8(
            fromRight, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + kReach)));
    }
    const __m256i unburnt = _mm256_set1_epi8(-1);
    // Bit j: column x - 2 + j holds an unburnt pixel in one of the square's rows (fromLeft
    // gives columns x - 2 to x + 29, fromRight x + 2 to x + 33).
    const std::uint64_t columns =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(fromLeft, unburnt))) |
        std::uint64_t{
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(fromRight, unburnt)))}
            << (2 * kReach);
    const std::uint64_t pairs = columns | columns >> 1;
    return static_cast<std::uint32_t>(pairs | pairs >> 2 | columns >> 4);
}

// Burns 32 pixels side by side, from one spreading pixel to the next at once: until a pixel
// spreads none catches fire, so the burning ones take the next grit values in turn, and the
// first to spread is the first that cools out or the first whose grit draw spreads. A spread with
// no unburnt pixel in its square sets nothing alight, so only the lanes near one are looked at.
// `spread` spreads the fire of a lane to other rows, sets pixels of the row beside these 32
// alight, and answers the heat of one of these that catches. Answers the lanes still burning;
// `burned` is set when any pixel burned.
template <typename Spread>
[[gnu::target("avx2,popcnt"), gnu::always_inline]] inline std::uint32_t BurnWideGroupAvx2(
    std::uint8_t* heats, std::uint8_t* drawValues, std::uint8_t speed, bool& burned,
    Spread& spread) {
    __m256i heat = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(heats));
    std::uint32_t burning = BurningLanes(heat);
    if (burning == 0)
        return 0;
    burned = true;
    const __m256i speeds = _mm256_set1_epi8(static_cast<char>(speed));
    __m256i draw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(drawValues));
    // Most burning pixels lie deep inside the fire, and once a group has none near an unburnt
    // pixel it never has again.
    std::uint32_t& knownNear = spread.near[spread.from / kWideGroup];
    if ((knownNear & burning) != 0)
        knownNear = LanesNearUnburnt(spread.map, spread.cells, spread.width, spread.height,
                                     spread.from, spread.y);
    const std::uint32_t near = knownNear;
    if ((near & burning) == 0) [[likely]] {
        // None spreads to any effect: every burning pixel cools at once.
        const __m256i burningBytes = BytesOfBits(burning);
        const __m256i cooled = _mm256_subs_epu8(heat, speeds);
        heat = _mm256_blendv_epi8(heat, cooled, burningBytes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(heats), heat);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(drawValues),
                            _mm256_blendv_epi8(draw, cooled, burningBytes));
        g_GritCursor += static_cast<std::uint32_t>(__builtin_popcount(burning));
        return BurningLanes(heat);
    }
    for (;;) {
        std::uint32_t first = 0;
        if (const std::uint32_t candidates = burning & near; candidates != 0) {
            const __m256i atMostSpeed = _mm256_cmpeq_epi8(_mm256_min_epu8(heat, speeds), heat);
            const std::uint32_t coolsOut =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(atMostSpeed)) & candidates;
            const std::uint32_t firstOut = coolsOut & (0u - coolsOut);
            // Before the first that cools out, the first whose grit draw spreads, when one of
            // the draws does: each burning lane takes the next in turn.
            const std::uint32_t cursor = g_GritCursor;
            const auto count = static_cast<std::uint32_t>(__builtin_popcount(burning));
            if (g_DrawsBeforeSpreadingGrit[cursor & (CABBurnTransition::kGritTableSize - 1)] <
                count) {
                for (std::uint32_t before = firstOut != 0 ? candidates & (firstOut - 1)
                                                          : candidates;
                     before != 0; before &= before - 1) {
                    const std::uint32_t lane = before & (0u - before);
                    const auto draw =
                        static_cast<std::uint32_t>(__builtin_popcount(burning & (lane - 1)));
                    if (g_GritTable[(cursor + draw) & (CABBurnTransition::kGritTableSize - 1)] <
                        kSpreadBelowGrit) {
                        first = lane;
                        break;
                    }
                }
            }
            if (first == 0)
                first = firstOut;
        }
        // The burning lanes up to the spreading one, or all of them.
        const std::uint32_t cooling = first == 0 ? burning : burning & (first + (first - 1));
        g_GritCursor += static_cast<std::uint32_t>(__builtin_popcount(cooling));
        const __m256i coolingBytes = BytesOfBits(cooling);
        const __m256i cooled = _mm256_subs_epu8(heat, speeds);
        heat = _mm256_blendv_epi8(heat, cooled, coolingBytes);
        draw = _mm256_blendv_epi8(draw, cooled, coolingBytes);
        if (first == 0)
            break;
        // The spread reaches the rows above, its own row, the rows below. In its own row the
        // pixels of these 32 are held here, and catch here in their turn.
        const int lane = __builtin_ctz(first);
        // The calls out run without the vectors' upper halves, which would slow their own
        // vector work.
        _mm256_zeroupper();
        spread.Rows(lane, -kSpreadRadius, -1);
        const std::uint32_t unburnt = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(heat, _mm256_set1_epi8(-1))));
        for (int column = lane - kSpreadRadius; column <= lane + kSpreadRadius; ++column) {
            if (column < 0 || column >= kWideGroup) {
                _mm256_zeroupper();
                spread.Outside(column);
            } else if ((unburnt >> column & 1u) != 0) {
                _mm256_zeroupper();
                const __m256i caught = _mm256_set1_epi8(static_cast<char>(spread.Held(column)));
                heat = _mm256_blendv_epi8(heat, caught, BytesOfBits(1u << column));
            }
        }
        _mm256_zeroupper();
        spread.Rows(lane, 1, kSpreadRadius);
        if (lane == kWideGroup - 1)
            break;
        burning = BurningLanes(heat) & (~0u << (lane + 1));
        if (burning == 0)
            break;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(heats), heat);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(drawValues), draw);
    return BurningLanes(heat);
}

// Burns the groups of 32 of a row from column x while they lie within the grouped width and
// before the end of what is walked, which pixels catching fire to the right move on (`live`).
// Groups with nothing burning are passed over at once. Widens `burning` by the groups of eight
// that still burn; answers the column it stopped at.
template <typename Spread>
[[gnu::target("avx2,popcnt")]] std::int32_t BurnWideRowAvx2(
    std::uint8_t* heats, std::uint8_t* drawValues, std::int32_t x, std::int32_t walkedEnd,
    const BurnRowSpan& live, std::int32_t groupedWidth, std::uint8_t speed, bool& burned,
    BurnRowSpan& burning, Spread& spread) {
    for (; x + kWideGroup <= groupedWidth && x < std::max(walkedEnd, live.end); x += kWideGroup) {
        if (BurningLanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(heats + x))) == 0)
            continue;
        spread.from = x;
        const std::uint32_t left =
            BurnWideGroupAvx2(heats + x, drawValues + x, speed, burned, spread);
        // The groups of eight that still burn.
        if (left != 0)
            burning.Widen(x + __builtin_ctz(left) / kGroup * kGroup,
                          x + (31 - __builtin_clz(left)) / kGroup * kGroup + kGroup);
    }
    return x;
}

template <bool kIntense>
// Answers whether it drew any pixel; what it drew is marked in the destination.
bool DrawBurningRows(std::uint8_t* drawMap, const BurnRowSpan* spans, std::int32_t mapWidth,
                     std::int32_t width, std::int32_t height, CFrameInterface& destination,
                     const CFrame& frameA, const CFrame& frameB) {
    DrawnArea area(destination, width);
    if (kIntense && frameA.GetBitsPerPixel() == 32 && frameB.GetBitsPerPixel() == 32 &&
        destination.GetBitsPerPixel() == 32) {
        const FireAddends addends = MakeFireAddends();
        if (HasAvx2())
            DrawIntenseRowsAvx2(drawMap, spans, mapWidth, width, height, PixelRows32(destination),
                                PixelRows32(frameA), PixelRows32(frameB), addends, area);
        else
            DrawBurningRowsOf<true>(drawMap, spans, mapWidth, width, height, destination, frameA,
                                    frameB, &addends, area);
    } else {
        DrawBurningRowsOf<kIntense>(drawMap, spans, mapWidth, width, height, destination, frameA,
                                    frameB, nullptr, area);
    }
    return area.Drew();
}

std::uint32_t PackColour(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The alpha of ramp entry 255 - v: rising over the first flare, full while the pixel burns
// brightest, falling as it cools.
std::uint32_t RampAlpha(std::uint32_t v) {
    constexpr std::uint32_t kFlareEnd = 64;
    constexpr std::uint32_t kGlowEnd = 128;
    constexpr std::uint32_t kBrightest = 254;
    if (v < kFlareEnd)
        return 4 * v;
    if (v < kGlowEnd)
        return kBrightest;
    return 2 * (255 - v);
}

}  // namespace

PARVEL_REGISTER(CABBurnTransitionStyleSheet, 1.0f) {
    r.Array<&Self::m_ColorArray>(kColorsPath, "Color/Color")
        .Item<ColorProperty>()
        .Default(255, 255, 255, 255);
    r.ListItem<&Self::m_StartSound>("Sounds/Start Sound", GetAudioLibrary).Default("AB Burn Start");
    r.ListItem<&Self::m_NewBurnSound>("Sounds/New Burn Sound", GetAudioLibrary)
        .Default("AB Burn New");
    r.Bool<&Self::m_IntenseFireBlend>("Intense Fire Blend").Default(true);
    r.Int<&Self::m_BurnSpeed>("Burn Speed").Default(3).Range(0, 128).Units("alpha decrement");
    r.Int<&Self::m_FireGrittiness>("Fire Grittiness").Default(10).Range(0, 64);
}

PARVEL_REGISTER(CABBurnTransition, 0.0f) {
    r.ListItem<&Self::m_StyleSheet>("Style Sheet", GetBurnTransitionStyleSheetLibrary);
}

void CABBurnTransitionStyleSheet::SetColors(std::span<const ColorValue> colours) {
    const auto* array =
        static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kColorsName));
    array->SetCount(this, static_cast<std::uint32_t>(colours.size()), -1, true);
    for (std::uint32_t i = 0; i < colours.size(); ++i)
        m_ColorArray[i] = colours[i];
}

BurnTransitionStyleSheetLibrary& GetBurnTransitionStyleSheetLibrary() {
    static BurnTransitionStyleSheetLibrary library;
    return library;
}

Random& GetEffectsRandom() {
    static Random random;
    return random;
}

CABBurnTransition::CABBurnTransition() {
    if (g_GritRefillsHeld != nullptr)
        ++*g_GritRefillsHeld;
    else
        RunGritRefills(1);
}

void CABBurnTransition::RunGritRefills(std::uint32_t count) {
    Random& random = GetEffectsRandom();
    for (std::uint32_t refill = 0; refill < count; ++refill) {
        for (std::uint8_t& grit : g_GritTable)
            grit = static_cast<std::uint8_t>(random.Below(kGritValues));
    }
    if (count > 0)
        CountDrawsBeforeSpreadingGrit();
}

HeldGritRefills::HeldGritRefills() : m_Outer(g_GritRefillsHeld) {
    g_GritRefillsHeld = &m_Count;
}

HeldGritRefills::~HeldGritRefills() {
    g_GritRefillsHeld = m_Outer;
}

const std::array<std::uint32_t, 256>& CABBurnTransition::GetFireRamp() {
    return g_FireRamp;
}

const std::array<std::uint8_t, CABBurnTransition::kGritTableSize>&
CABBurnTransition::GetGritTable() {
    return g_GritTable;
}

std::uint32_t CABBurnTransition::GetGritCursor() {
    return g_GritCursor;
}

void CABBurnTransition::SetGritCursor(std::uint32_t cursor) {
    g_GritCursor = cursor;
}

CABBurnTransitionStyleSheet* CABBurnTransition::GetStyleSheet() const {
    return GetBurnTransitionStyleSheetLibrary().GetByIndex(m_StyleSheet);
}

void CABBurnTransition::BuildColorRamp() {
    for (std::uint32_t e = 0; e < g_FireRamp.size(); ++e)
        g_FireRamp[e] = PackColour(0, 0, 0, e);
    const CABBurnTransitionStyleSheet* sheet = GetStyleSheet();
    if (sheet == nullptr || sheet->GetColors().IsEmpty())
        return;
    const PropertyArray<ColorValue>& colours = sheet->GetColors();
    const std::int32_t n = static_cast<std::int32_t>(colours.Count());
    for (std::uint32_t v = 0; v < 256; ++v) {
        const float t = static_cast<float>(v) / 256.0f;
        const std::int32_t i =
            n > 2 ? static_cast<std::int32_t>(std::floor(static_cast<float>(n - 1) * t)) : 0;
        const ColorValue& c0 = colours[static_cast<std::uint32_t>(i)];
        std::uint32_t red = c0.GetRed(), green = c0.GetGreen(), blue = c0.GetBlue();
        if (n > 1) {
            const ColorValue& c1 = colours[static_cast<std::uint32_t>(i + 1)];
            const float span = static_cast<float>(n - 1);
            const float f = (t - static_cast<float>(i) / span) * span;
            auto mix = [f](std::uint8_t from, std::uint8_t to) {
                return static_cast<std::uint32_t>(static_cast<float>(from) +
                                                  static_cast<float>(to - from) * f);
            };
            red = mix(c0.GetRed(), c1.GetRed());
            green = mix(c0.GetGreen(), c1.GetGreen());
            blue = mix(c0.GetBlue(), c1.GetBlue());
        }
        g_FireRamp[255 - v] = PackColour(red, green, blue, RampAlpha(v));
    }
}

void CABBurnTransition::Restart() {
    m_Done = false;
    BuildColorRamp();
    const CABBurnTransitionStyleSheet* sheet = GetStyleSheet();
    m_WithoutStyleSheet = sheet == nullptr || m_FrameA == nullptr;
    m_Width = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetWidth()) : 0;
    m_Height = m_FrameA != nullptr ? static_cast<std::int32_t>(m_FrameA->GetHeight()) : 0;
    const std::size_t cells =
        static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height);
    m_BurnMap.assign(cells, kUnburnt);
    m_DrawMap.assign(cells, kNothingToDraw);
    m_BurningSpans.assign(static_cast<std::size_t>(m_Height), BurnRowSpan{});
    m_DrawSpans.assign(static_cast<std::size_t>(m_Height), BurnRowSpan{});
    m_WideGroupsPerRow = m_Width / kWideGroup;
    m_NearUnburnt.assign(
        static_cast<std::size_t>(m_Height) * static_cast<std::size_t>(m_WideGroupsPerRow), ~0u);
    if (m_WithoutStyleSheet) {
        m_Done = true;
        return;
    }

    PlayTransitionSound(sheet->GetStartSound());
    m_BurnSpeed = std::clamp(sheet->GetBurnSpeed(), kMinimumBurnSpeed, kMaximumBurnSpeed);
    m_Grit = std::clamp(sheet->GetFireGrittiness() + 1, 0, kMaximumGrit);

    Random& random = GetEffectsRandom();
    const auto w = static_cast<std::uint32_t>(m_Width);
    const auto h = static_cast<std::uint32_t>(m_Height);
    const auto y = static_cast<std::int32_t>(random.Below(h / 2) + h / 4);
    const auto x = static_cast<std::int32_t>(random.Below(w / 2) + w / 4);
    if (x < m_Width && y < m_Height)
        (void)Ignite(x, y);
}

void CABBurnTransition::ReleaseWorkingMemory() {
    std::vector<std::uint8_t>().swap(m_BurnMap);
    std::vector<std::uint8_t>().swap(m_DrawMap);
    std::vector<BurnRowSpan>().swap(m_BurningSpans);
    std::vector<BurnRowSpan>().swap(m_DrawSpans);
    std::vector<std::uint32_t>().swap(m_NearUnburnt);
}

bool CABBurnTransition::Ignite(std::int32_t x, std::int32_t y) {
    std::uint8_t& heat = m_BurnMap[Cell(x, y)];
    if (heat != kUnburnt)
        return false;
    std::int32_t drop = std::min<std::int32_t>(NextGrit(), m_Grit);
    if (drop < 2)
        drop = 1;
    heat = static_cast<std::uint8_t>(kUnburnt - drop);
    m_BurningSpans[static_cast<std::size_t>(y)].Widen(x, x + 1);
    return true;
}

void CABBurnTransition::Update(float) {
    m_Done = true;
    BurnStep();
    BurnStep();
}

void CABBurnTransition::SpreadToRows(std::int32_t x, std::int32_t y, std::int32_t fromRow,
                                     std::int32_t toRow) {
    const std::int32_t top = std::max({0, y - kSpreadRadius, fromRow});
    const std::int32_t bottom = std::min({m_Height - 1, y + kSpreadRadius, toRow});
    const std::int32_t left = std::max(0, x - kSpreadRadius);
    const std::int32_t right = std::min(m_Width - 1, x + kSpreadRadius);
    const auto span = static_cast<std::uint32_t>(right - left + 1);
    // The bytes of a word that hold the square's row.
    const std::uint64_t inSquare = ~std::uint64_t{0} >> (8 * (sizeof(std::uint64_t) - span));
    for (std::int32_t row = top; row <= bottom; ++row) {
        const std::size_t cell = Cell(left, row);
        // Most of a fire's neighbours have caught already: a row with no unburnt pixel is
        // passed over at once.
        if (cell + sizeof(std::uint64_t) <= m_BurnMap.size()) {
            constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
            const std::uint64_t notUnburnt = ~LoadGroup(&m_BurnMap[cell]);
            // The high bit of each byte that is zero, that is of each unburnt pixel.
            const std::uint64_t unburnt =
                ~(((notUnburnt & kLowSevenBits) + kLowSevenBits) | notUnburnt | kLowSevenBits);
            // The unburnt pixels catch in order from the left.
            for (std::uint32_t lanes = LaneBits(unburnt & inSquare); lanes != 0; lanes &= lanes - 1)
                (void)Ignite(left + __builtin_ctz(lanes), row);
            continue;
        }
        for (std::int32_t column = left; column <= right; ++column)
            (void)Ignite(column, row);
    }
}

void CABBurnTransition::SpreadAround(std::int32_t x, std::int32_t y) {
    SpreadToRows(x, y, y - kSpreadRadius, y + kSpreadRadius);
}

std::uint8_t CABBurnTransition::IgniteHeld(std::int32_t x, std::int32_t y) {
    std::int32_t drop = std::min<std::int32_t>(NextGrit(), m_Grit);
    if (drop < 2)
        drop = 1;
    m_BurningSpans[static_cast<std::size_t>(y)].Widen(x, x + 1);
    return static_cast<std::uint8_t>(kUnburnt - drop);
}

bool CABBurnTransition::BurnPixel(std::int32_t x, std::int32_t y) {
    const std::size_t cell = Cell(x, y);
    const std::int32_t heat = m_BurnMap[cell];
    if (heat == kUnburnt || heat == kBurntOut)
        return false;
    const bool spreads = NextGrit() < kSpreadBelowGrit || heat <= m_BurnSpeed;
    if (spreads)
        SpreadAround(x, y);
    const auto cooled = static_cast<std::uint8_t>(heat < m_BurnSpeed ? 0 : heat - m_BurnSpeed);
    m_BurnMap[cell] = cooled;
    m_DrawMap[cell] = cooled;
    m_Done = false;
    return spreads;
}

bool CABBurnTransition::BurnGroupWithoutSpreading(std::int32_t x, std::int32_t y,
                                                  std::int32_t first) {
    std::uint8_t* const heats = &m_BurnMap[Cell(x, y)];
    std::uint8_t* const drawValues = &m_DrawMap[Cell(x, y)];
    const Group heat = LoadGroupBytes(heats);
    constexpr Group kLanes = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto burning = reinterpret_cast<Group>((heat != kUnburnt) & (heat != kBurntOut) &
                                                 (kLanes >= static_cast<std::uint8_t>(first)));
    // Without a spread no pixel of the group catches fire during it, so the burning ones are
    // those burning now, and each takes the next grit value in turn: none spreads when none is
    // at most the speed and the grit values they draw hold none that spreads.
    const auto speed = static_cast<std::uint8_t>(m_BurnSpeed);
    const auto cooling = reinterpret_cast<Group>(heat <= speed) & burning;
    if (GroupBits(cooling) != 0)
        return false;
    // The burning bytes counted: their low bits summed into the top byte.
    constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
    const auto drawn =
        static_cast<std::uint32_t>(((GroupBits(burning) & kLowBits) * kLowBits) >> 56);
    if (g_DrawsBeforeSpreadingGrit[g_GritCursor & (CABBurnTransition::kGritTableSize - 1)] < drawn)
        return false;
    const Group cooled = heat - (burning & speed);
    const Group draw = (LoadGroupBytes(drawValues) & ~burning) | (cooled & burning);
    std::memcpy(heats, &cooled, sizeof cooled);
    std::memcpy(drawValues, &draw, sizeof draw);
    g_GritCursor += drawn;
    m_Done = false;
    return true;
}

void CABBurnTransition::BurnStep() {
    if (m_WithoutStyleSheet || m_BurnMap.empty())
        return;
    Random& random = GetEffectsRandom();
    if (random.Below(kOutbreakChance) == 0) {
        const auto y =
            static_cast<std::int32_t>(random.Below(static_cast<std::uint32_t>(m_Height)));
        const auto x = static_cast<std::int32_t>(random.Below(static_cast<std::uint32_t>(m_Width)));
        if (Ignite(x, y))
            PlayTransitionSound(GetStyleSheet()->GetNewBurnSound());
    }
    const std::int32_t groupedWidth = m_Width / kGroup * kGroup;
    const bool wide = HasWideBurn();
    const auto speed = static_cast<std::uint8_t>(m_BurnSpeed);
    for (std::int32_t y = 0; y < m_Height; ++y) {
        // The row is walked over its burning span, which is started afresh: the pixels that
        // catch fire meanwhile widen it as they catch, and those still burning after the walk
        // are added to it. A pixel that catches to the right of the walk is walked over yet.
        BurnRowSpan& live = m_BurningSpans[static_cast<std::size_t>(y)];
        const BurnRowSpan walked = live;
        if (walked.IsEmpty())
            continue;
        live = BurnRowSpan{};
        BurnRowSpan burning;
        const std::uint8_t* row = &m_BurnMap[Cell(0, y)];
        std::int32_t x = walked.begin / kGroup * kGroup;
        std::uint8_t* const heats = &m_BurnMap[Cell(0, y)];
        std::uint8_t* const drawValues = &m_DrawMap[Cell(0, y)];
        if (wide) {
            struct Spread {
                CABBurnTransition* burn;
                std::int32_t from, y;
                const std::uint8_t* map;
                std::size_t cells;
                std::int32_t width, height;
                std::uint32_t* near;
                void Rows(int lane, int fromRow, int toRow) {
                    burn->SpreadToRows(from + lane, y, y + fromRow, y + toRow);
                }
                void Outside(int column) {
                    if (from + column >= 0 && from + column < burn->m_Width)
                        (void)burn->Ignite(from + column, y);
                }
                std::uint8_t Held(int column) { return burn->IgniteHeld(from + column, y); }
            } spread{this,
                     x,
                     y,
                     m_BurnMap.data(),
                     m_BurnMap.size(),
                     m_Width,
                     m_Height,
                     m_NearUnburnt.data() + static_cast<std::size_t>(y) *
                                                static_cast<std::size_t>(m_WideGroupsPerRow)};
            // The groups of 32 keep their columns from step to step.
            x = walked.begin / kWideGroup * kWideGroup;
            bool burned = false;
            x = BurnWideRowAvx2(heats, drawValues, x, walked.end, live, groupedWidth, speed, burned,
                                burning, spread);
            if (burned)
                m_Done = false;
        }
        for (; x < groupedWidth && x < std::max(walked.end, live.end); x += kGroup) {
            // Unburnt and burnt-out pixels have nothing to burn, and burning none changes none.
            if (!IsAnyBurning(LoadGroup(row + x)))
                continue;
            // Pixel by pixel up to the one that spreads, and the rest as a group again.
            std::int32_t first = 0;
            while (first < kGroup && !BurnGroupWithoutSpreading(x, y, first)) {
                while (first < kGroup && !BurnPixel(x + first, y))
                    ++first;
                ++first;
            }
            if (IsAnyBurning(LoadGroup(row + x)))
                burning.Widen(x, x + kGroup);
        }
        // The columns past the last whole group burn one by one.
        if (x >= groupedWidth) {
            for (x = groupedWidth; x < m_Width && x < std::max(walked.end, live.end); ++x) {
                (void)BurnPixel(x, y);
                if (row[x] != kUnburnt && row[x] != kBurntOut)
                    burning.Widen(x, x + 1);
            }
        }
        // The pixels given a draw value lie in what was walked.
        m_DrawSpans[static_cast<std::size_t>(y)].Widen(walked.begin / kGroup * kGroup, x);
        if (!burning.IsEmpty())
            live.Widen(burning.begin, burning.end);
    }
}

void CABBurnTransition::Draw(CFrameInterface& destination) {
    if (m_FrameA == nullptr || m_FrameB == nullptr)
        return;
    if (m_WithoutStyleSheet) {
        destination.BlitAt(*m_FrameB, 0, 0, NormalBlitType);
        return;
    }
    const std::int32_t width = std::min({m_Width, static_cast<std::int32_t>(m_FrameB->GetWidth()),
                                         static_cast<std::int32_t>(destination.GetWidth())});
    const std::int32_t height =
        std::min({m_Height, static_cast<std::int32_t>(m_FrameB->GetHeight()),
                  static_cast<std::int32_t>(destination.GetHeight())});
    if (width <= 0 || height <= 0 || destination.GetBitsPerPixel() != 32 || m_DrawMap.empty())
        return;
    // The intense blend keeps the transition running while any pixel is drawn.
    if (GetStyleSheet()->IsIntenseFireBlend()) {
        if (DrawBurningRows<true>(m_DrawMap.data(), m_DrawSpans.data(), m_Width, width, height,
                                  destination, *m_FrameA, *m_FrameB))
            m_Done = false;
    } else {
        (void)DrawBurningRows<false>(m_DrawMap.data(), m_DrawSpans.data(), m_Width, width, height,
                                     destination, *m_FrameA, *m_FrameB);
    }
    // What a drawn row has left to draw are its burning pixels: each keeps its heat there.
    for (std::int32_t y = 0; y < height; ++y)
        m_DrawSpans[static_cast<std::size_t>(y)] = m_BurningSpans[static_cast<std::size_t>(y)];
}
