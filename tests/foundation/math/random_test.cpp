/*
 * Checks a seeded random generator by pinning exact draws, and by running two instances side by
 * side that must agree draw for draw. Where a derived method such as Below or Range is tested, a
 * copy with the same seed supplies the raw draws from which the expected result is computed. The
 * shaped and chance draws are checked by averages over many draws, which stay repeatable because
 * the seeds are fixed. Saving, loading and copying are judged by whether the sequence goes on
 * unchanged afterwards.
 */
#include "foundation/math/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"

namespace {

TEST(Random, SeedingFollowsTheShiftRegisterRecipe) {
    Random r(0);
    // 12345 >> 16 is 0, and word 3 carries the first of the 32 fixed bits.
    EXPECT_EQ(r.GetTable()[249], 0u);
    EXPECT_EQ(r.GetTable()[248], 0x0c63d3dcu);
    EXPECT_NE(r.GetTable()[3] & 0x80000000u, 0u);
    // Draws worked out by hand from the same recipe.
    EXPECT_EQ(r.Next(), 0x2ca56ef7u);
    EXPECT_EQ(r.Next(), 0x9286a67du);
    EXPECT_EQ(r.Next(), 0xcb7c94fbu);
    // Three draws are already taken and this loop takes 246 more, so the next one checked is
    // number 250. Changing the number of draws above means changing the start of k as well.
    for (int k = 3; k < 249; ++k)
        r.Next();
    EXPECT_EQ(r.Next(), 0xa2fc4415u);  // the 250th draw wraps both indices
    EXPECT_EQ(r.GetDrawCount(), 250u);
}

TEST(Random, SameSeedGivesSameSequenceAndReseedRestarts) {
    Random a(12345), b(12345);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(a.Next(), b.Next()) << k;
    // Reseeding must restore the whole state, not only the table: after 1000 draws the indices
    // stand elsewhere, and the count has to begin again at zero.
    a.Seed(12345);
    Random c(12345);
    EXPECT_EQ(a.Next(), c.Next());
    EXPECT_EQ(a.GetDrawCount(), 1u);
}

TEST(Random, BelowAndRangeKeepTheirBounds) {
    Random r(7);
    EXPECT_EQ(r.Below(0), 0u);
    EXPECT_EQ(r.GetDrawCount(), 0u);  // Below(0) draws nothing
    for (int k = 0; k < 2000; ++k) {
        EXPECT_EQ(r.Below(1), 0u);
        EXPECT_LT(r.Below(10), 10u);
        EXPECT_EQ(r.Range(5, 5), 5);
        const int32_t v = r.Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    Random raw(7), copy(7);
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The full range holds 2^32 values, a span that wraps to 0 in 32 bits. Range must then hand
    // out the raw draw offset by the minimum, and the sum is compared unsigned so that it wraps
    // without signed overflow.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(static_cast<uint32_t>(raw.Range(kMin, std::numeric_limits<int32_t>::max())),
                  copy.Next() + static_cast<uint32_t>(kMin));
}

TEST(Random, BelowTakesTheHighWordOfTheProduct) {
    Random r(99), copy(99);
    for (int k = 0; k < 100; ++k) {
        // The draw is widened to 64 bits before the multiplication, since the product with 1000
        // would not fit in 32. A draw of 0x80000000, for instance, gives 500, the middle of the
        // range.
        const uint64_t draw = copy.Next();
        EXPECT_EQ(r.Below(1000), static_cast<uint32_t>((draw * 1000) >> 32));
    }
}

TEST(Random, FloatsStayInTheirRangeAndTakeTheirShape) {
    Random r(3);
    double centreSpread = 0, edgeSpread = 0;
    constexpr int kDraws = 20000;
    for (int k = 0; k < kDraws; ++k) {
        const float f = r.Float(2, 4);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        const float c = r.CentreWeightedFloat(-1, 1);
        const float e = r.EdgeWeightedFloat(-1, 1);
        ASSERT_GE(c, -1.0f);
        ASSERT_LE(c, 1.0f);
        ASSERT_GE(e, -1.0f);
        ASSERT_LE(e, 1.0f);
        centreSpread += std::fabs(c);
        edgeSpread += std::fabs(e);
    }
    // |x|^2 averages 1/3, 1 - x^2 averages 2/3.
    EXPECT_NEAR(centreSpread / kDraws, 1.0 / 3, 0.02);
    EXPECT_NEAR(edgeSpread / kDraws, 2.0 / 3, 0.02);
}

TEST(Random, ChanceAtTheEndsIsCertainAndOverTrialsCompounds) {
    Random r(11);
    int overTwoTrials = 0;
    constexpr int kDraws = 20000;
    for (int k = 0; k < kDraws; ++k) {
        EXPECT_FALSE(r.Chance(0));
        EXPECT_TRUE(r.Chance(1));
        EXPECT_FALSE(r.Chance(std::nanf("")));
        EXPECT_FALSE(r.Chance(0.9f, 0, 0));  // no trial never succeeds
        // Two trials at one half fail together with probability 0.25, so the call should succeed
        // in about 0.75 of the draws.
        overTwoTrials += r.Chance(0.5f, 2, 0);
    }
    EXPECT_NEAR(overTwoTrials / double(kDraws), 0.75, 0.02);
}

TEST(Random, MasksCoverTheirValue) {
    // The mask is the smallest run of low one bits that covers the value: 256 needs nine bits and
    // gives 511, while 0 needs none.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},
                                                   {1, 1},
                                                   {2, 3},
                                                   {255, 255},
                                                   {256, 511},
                                                   {0x12345, 0x1ffff},
                                                   {0x80000000u, 0xffffffffu}};
    for (auto [v, mask] : cases)
        EXPECT_EQ(Random::MaskFor(v), mask) << v;
    Random r(5);
    // MaskFor(9) is 15, so a masked draw may also come out as 10 to 15. Such values must not be
    // returned.
    for (int k = 0; k < 1000; ++k)
        EXPECT_LT(r.BelowMasked(10, Random::MaskFor(9)), 10u);
    EXPECT_EQ(r.BelowMasked(0, 0xff), 0u);  // would search for ever
}

TEST(Random, CopyContinuesTheSequenceWithAFreshCount) {
    Random a(42);
    for (int k = 0; k < 77; ++k)
        a.Next();
    Random b(1);
    b.CopyFrom(a);
    EXPECT_EQ(b.GetDrawCount(), 0u);
    // 300 draws are more than the 250 words of the table, so a word that was copied wrongly has
    // its turn to show.
    for (int k = 0; k < 300; ++k)
        EXPECT_EQ(a.Next(), b.Next());
}

TEST(Random, SavedStateLoadsAndContinues) {
    Random a(8);
    for (int k = 0; k < 123; ++k)
        a.Next();
    {
        // The writing file lives in its own scope and is closed before the same path is opened for
        // reading.
        CFileBuf file;
        ASSERT_TRUE(CFile_Open(file, "random.bin", kOpenCreateWrite | kOpenPathAsGiven));
        ASSERT_TRUE(a.Save(file));
        EXPECT_EQ(file.Tell(), uint32_t(Random::kSavedWords * 4));
        ASSERT_TRUE(file.Close());
    }
    CFileBuf file;
    ASSERT_TRUE(CFile_Open(file, "random.bin", kOpenRead | kOpenPathAsGiven));
    Random b(1);
    ASSERT_TRUE(b.Load(file));
    EXPECT_EQ(b.GetDrawCount(), 123u);
    EXPECT_EQ(b.GetSeed(), 8u);
    for (int k = 0; k < 300; ++k)
        EXPECT_EQ(a.Next(), b.Next());
}

TEST(Random, LoadRefusesShortOrInconsistentRecords) {
    // Writes a record whose words are all 1 except the third, which takes the index under test. An
    // ASSERT that fails in here leaves only the lambda, not the test that called it.
    const auto writeRecord = [](const char* path, uint32_t indexI, uint32_t words) {
        CFileBuf file;
        ASSERT_TRUE(CFile_Open(file, path, kOpenCreateWrite | kOpenPathAsGiven));
        for (uint32_t k = 0; k < words; ++k)
            file.WriteU32(k == 2 ? indexI : 1);
        ASSERT_TRUE(file.Close());
    };
    writeRecord("short.bin", 0, Random::kSavedWords - 1);
    // The table's indices run from 0 to 249, so 250 is the first value out of range. This record
    // has its full length, which leaves the index as the reason to refuse it.
    writeRecord("index.bin", 250, Random::kSavedWords);
    for (const char* path : {"short.bin", "index.bin"}) {
        CFileBuf file;
        ASSERT_TRUE(CFile_Open(file, path, kOpenRead | kOpenPathAsGiven));
        // The twin has the same seed and never loads, so equal draws show that a refused load did
        // not disturb the sequence.
        Random r(4), untouched(4);
        EXPECT_FALSE(r.Load(file)) << path;
        EXPECT_EQ(r.Next(), untouched.Next()) << path;
    }
}

TEST(Random, GlobalGeneratorIsOneAndCanBeSeeded) {
    EXPECT_EQ(&GetRandom(), &GetRandom());
    // The generator is shared by the whole process, so it is seeded here before the draw is
    // compared with the known first value for seed 0.
    GetRandom().Seed(0);
    EXPECT_EQ(GetRandom().Next(), 0x2ca56ef7u);
}

}  // namespace
