/*
 * Produces random words by XORing two entries of a circular table, and shapes them into ranges,
 * floats and yes-or-no chances. Seeding fills the table from a simpler generator and resets both
 * indices; after that the shaping routines get their randomness from Next, so the number and order
 * of calls decide what later callers receive. A saved record holds the table and indices, which is
 * enough to continue a sequence exactly.
 */
#include "foundation/math/random.h"

#include <bit>
#include <cmath>

#include "foundation/files/file_buf.h"
#include "foundation/system/tick_count.h"

namespace {

constexpr uint32_t kLcgMultiplier = 1103515245;
constexpr uint32_t kLcgIncrement = 12345;
constexpr int kLcgOutputShift = 16;  // the LCG's low bits are poor; take bits 16 to 47
// Words 3, 10, 17, ... get one fixed bit each, so that the table holds 32 linearly independent
// words and the sequence has the full period.
constexpr int kIndependentFirst = 3;
// The last forced word is 3 + 7 x 31 = 220, still inside the table of 250.
constexpr int kIndependentSpacing = 7;
constexpr int kWordBits = 32;
constexpr uint32_t kChanceSteps = 65535;
constexpr float kTwoToMinus32 = 2.3283064e-10f;
constexpr float kTwoToMinus31 = 4.6566129e-10f;

int NextIndex(uint32_t k) {
    // Both indices advance through here, so they stay in the table and keep their distance.
    return k + 1 == Random::kTableSize ? 0 : static_cast<int>(k + 1);
}

}  // namespace

Random::Random() {
    Seed(GetTickCountMs());
}

Random::Random(uint32_t seed) {
    Seed(seed);
}

void Random::Seed(uint32_t seed) {
    m_Draws = 0;
    m_Seed = seed;
    m_LcgState = seed;
    m_IndexI = 0;
    m_IndexJ = kTapDistance;
    for (int k = kTableSize - 1; k >= 0; --k) {
        // The full 64-bit product is kept because the output reaches up to bit 47, while only the
        // low 32 bits carry on as state.
        const uint64_t p = static_cast<uint64_t>(m_LcgState) * kLcgMultiplier + kLcgIncrement;
        m_LcgState = static_cast<uint32_t>(p);
        m_Table[k] = static_cast<uint32_t>(p >> kLcgOutputShift);
    }
    for (int b = 0; b < kWordBits; ++b) {
        uint32_t& word = m_Table[kIndependentFirst + kIndependentSpacing * b];
        // Word b loses its top b bits and gets bit 31 - b set: the first has bit 31 set, the
        // second starts 01, and the last is exactly 1. With a different leading bit in each, no
        // XOR of some of them can give another.
        word = (word & (0xFFFFFFFFu >> b)) | (0x80000000u >> b);
    }
}

void Random::Reseed() {
    Seed(GetTickCountMs());
}

uint32_t Random::Next() {
    ++m_Draws;
    const uint32_t a = m_IndexI;
    const uint32_t b = m_IndexJ;
    m_IndexI = NextIndex(m_IndexI);
    m_IndexJ = NextIndex(m_IndexJ);
    // The new word replaces the oldest one, so the table always holds the last 250 words of the
    // sequence.
    m_Table[a] ^= m_Table[b];
    return m_Table[a];
}

uint32_t Random::Below(uint32_t n) {
    if (n == 0)
        return 0;
    // Scaling uses the high bits of the draw and needs no division: n = 6 with a draw of
    // 0x80000000 gives 3, and the largest draw gives 5.
    return static_cast<uint32_t>((static_cast<uint64_t>(n) * Next()) >> kWordBits);
}

int32_t Random::Range(int32_t lo, int32_t hi) {
    // Unsigned arithmetic keeps wide ranges free of signed overflow: -2 to 3 gives 6, and the full
    // 32-bit range wraps to 0, which the next line handles.
    const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1;
    const uint32_t offset = span == 0 ? Next() : Below(span);
    return static_cast<int32_t>(offset + static_cast<uint32_t>(lo));
}

float Random::Float(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next()) * kTwoToMinus32;
}

namespace {
// A draw spread over [-1, 1).
float SignedUnit(uint32_t draw) {
    return static_cast<float>(draw) * kTwoToMinus31 - 1;
}
float Shaped(float lo, float hi, float y) {
    return (lo + hi) / 2 + y * (hi - lo) / 2;
}
}  // namespace

float Random::CentreWeightedFloat(float lo, float hi) {
    const float x = SignedUnit(Next());
    // Squaring pulls values toward 0, the middle of the range, and the sign is put back by hand:
    // 0.5 becomes 0.25 and -0.5 becomes -0.25.
    const float y = x < 0 ? -(x * x) : x * x;
    return Shaped(lo, hi, y);
}

float Random::EdgeWeightedFloat(float lo, float hi) {
    const float x = SignedUnit(Next());
    // Small x lands near 1 or -1, the ends of the range: 0.5 becomes 0.75 and -0.5 becomes -0.75.
    const float y = x < 0 ? -(1 - x * x) : 1 - x * x;
    return Shaped(lo, hi, y);
}

bool Random::Chance(float p) {
    // Compared as floats, so that any p, even one that is not a number, stays defined.
    const float threshold = std::trunc(p * static_cast<float>(kChanceSteps));
    // The draw is at most 65534, so p = 1 always succeeds and p = 0 never does. One draw is used
    // whatever p is.
    return static_cast<float>(Below(kChanceSteps)) < threshold;
}

bool Random::Chance(float p, float trials, float) {
    // The chance that not every try fails: p = 0.5 with 2 trials gives 1 - 0.25 = 0.75.
    return Chance(1 - FloatPow(1 - p, trials));
}

uint32_t Random::BelowMasked(uint32_t n, uint32_t mask) {
    // Nothing lies below 0: the search would never end.
    if (n == 0)
        return 0;
    for (;;) {
        // For n = 5 the mask is 7: 0 to 4 are kept and 5 to 7 are drawn again, so the number of
        // draws used varies.
        const uint32_t kept = Next() & mask;
        if (kept < n)
            return kept;
    }
}

uint32_t Random::MaskFor(uint32_t v) {
    const int bits = std::bit_width(v);
    // Shifting a 32-bit value by 32 is undefined, so the full width has its own case.
    return bits == kWordBits ? 0xFFFFFFFFu : (1u << bits) - 1;
}

void Random::CopyFrom(const Random& other) {
    m_Draws = 0;
    m_Seed = other.m_Seed;
    m_LcgState = other.m_LcgState;
    m_IndexI = other.m_IndexI;
    m_IndexJ = other.m_IndexJ;
    m_Table = other.m_Table;
}

namespace {

constexpr uint32_t kSavedBytes = Random::kSavedWords * 4;

void PutWord(uint8_t* bytes, uint32_t word) {
    for (int k = 0; k < 4; ++k)
        bytes[k] = static_cast<uint8_t>(word >> (8 * k));
}

uint32_t GetWord(const uint8_t* bytes) {
    // The top byte is widened to unsigned first, because 128 or more shifted by 24 would not fit a
    // signed int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

bool Random::Save(CFileBuf& file) const {
    std::array<uint8_t, kSavedBytes> bytes;
    PutWord(&bytes[0], m_Draws);
    PutWord(&bytes[4], m_Seed);
    PutWord(&bytes[8], m_IndexI);
    PutWord(&bytes[12], m_IndexJ);
    // m_LcgState is left out of the record: only seeding uses it, and seeding sets it afresh.
    for (int k = 0; k < kTableSize; ++k)
        PutWord(&bytes[16 + 4 * k], m_Table[k]);
    return file.Write(bytes.data(), kSavedBytes) == kSavedBytes;
}

bool Random::Load(CFileBuf& file) {
    std::array<uint8_t, kSavedBytes> bytes;
    if (file.Read(bytes.data(), kSavedBytes) != kSavedBytes)
        return false;
    // The indices are checked before any member is assigned, so a refused record changes nothing.
    const uint32_t i = GetWord(&bytes[8]);
    const uint32_t j = GetWord(&bytes[12]);
    // Indices outside the table would make every later draw read and write past it.
    if (i >= kTableSize || j >= kTableSize)
        return false;
    m_Draws = GetWord(&bytes[0]);
    m_Seed = GetWord(&bytes[4]);
    m_IndexI = i;
    m_IndexJ = j;
    for (int k = 0; k < kTableSize; ++k)
        m_Table[k] = GetWord(&bytes[16 + 4 * k]);
    return true;
}

Random& GetRandom() {
    // Construction happens once, on the first call, but draws change the shared state without a
    // lock.
    static Random generator;
    return generator;
}

float FloatPow(float x, float y) {
    return std::pow(x, y);
}
