#pragma once
// The program's random numbers: an R250 shift-register generator seeded through a linear
// congruential generator. One global instance (GetRandom) serves the whole program; code that
// needs a repeatable stream of its own (tests, the audio shuffle) makes and seeds another.

#include <array>
#include <cstdint>

class CFileBuf;

class Random {
public:
    static constexpr int kTableSize = 250;
    static constexpr int kTapDistance = 103;  // the second tap of the shift register
    // Save and Load move this many 32-bit values: draws, seed, both indices and the table.
    static constexpr int kSavedWords = 4 + kTableSize;

    // Seeded from the millisecond tick count, so that every run differs.
    Random();
    explicit Random(uint32_t seed);

    void Seed(uint32_t seed);
    void Reseed();  // seeds again from the tick count

    uint32_t Next();

    // Uniform in [0, n): the high word of n x draw. Below(0) is 0 and draws nothing.
    uint32_t Below(uint32_t n);
    // Uniform in [lo, hi], both ends included; a span of all 2^32 values gives raw draws.
    int32_t Range(int32_t lo, int32_t hi);
    // lo + (hi - lo) x draw x 2^-32, in [lo, hi).
    float Float(float lo, float hi);
    // Values cluster around the middle of [lo, hi).
    float CentreWeightedFloat(float lo, float hi);
    // Values cluster near both ends of [lo, hi).
    float EdgeWeightedFloat(float lo, float hi);

    // True with probability p, in steps of 1/65535.
    bool Chance(float p);
    // True with the probability that at least one of `trials` independent tries of probability
    // p succeeds. The third argument is accepted for the callers' sake and has no effect.
    bool Chance(float p, float trials, float unused);

    // Rejection sampling of draw AND mask until the result is below n; mask must cover n - 1.
    uint32_t BelowMasked(uint32_t n, uint32_t mask);
    // The smallest all-ones mask 2^b - 1 that covers v.
    static uint32_t MaskFor(uint32_t v);

    // Takes over another generator's sequence; the draw count starts again at 0.
    void CopyFrom(const Random& other);

    // 254 little-endian 32-bit words. Load refuses a short or inconsistent record and then
    // leaves the generator as it was.
    [[nodiscard]] bool Save(CFileBuf& file) const;
    [[nodiscard]] bool Load(CFileBuf& file);

    uint32_t GetDrawCount() const { return m_Draws; }
    uint32_t GetSeed() const { return m_Seed; }
    const std::array<uint32_t, kTableSize>& GetTable() const { return m_Table; }

private:
    uint32_t m_Draws = 0;
    uint32_t m_Seed = 0;
    uint32_t m_LcgState = 0;
    uint32_t m_IndexI = 0;
    uint32_t m_IndexJ = kTapDistance;
    std::array<uint32_t, kTableSize> m_Table{};
};

// The global generator, built and seeded from the tick count on first use.
Random& GetRandom();

// x raised to y in single precision.
float FloatPow(float x, float y);
