/*
 * Holds the tinted 32-bit row kernels and blit types to known bytes. The two randomised tests fill
 * buffers from a fixed seed, run TintReference on a copy of the destination and the kernel on the
 * destination itself, then compare the whole buffers at three row levels. The table test draws
 * single pixels through the blit types and compares them with literals. The tint travels in the
 * global CurrentBlitColor, which the reference reads too, so it has to be set before either side
 * draws.
 */
#include "pixels/tinted_blit_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pixels/blit_state.h"
#include "pixels/pixel_tables.h"
#include "pixels/row_kernels.h"
#include "support/pixels/pixel_frame.h"

namespace {

// The rules written out plainly, byte by byte.
void TintReference(uint8_t* d, const uint8_t* s, int count, bool additive) {
    const BlitColorBytes t = CurrentBlitColor;
    const uint32_t tint[3] = {t.blue, t.green, t.red};
    for (int i = 0; i < count; ++i, d += 4, s += 4) {
        // With a tint alpha of 255, a source alpha of 5 gives 5 * 255 >> 8 = 4 and is drawn, while
        // 4 gives 3 and leaves all four bytes alone. Likewise 253 gives 252 and counts as solid,
        // but 252 gives 251 and is blended.
        const int ta = (s[3] * t.alpha) >> 8;
        if (ta < 4)
            continue;
        for (int k = 0; k < 3; ++k) {
            // Signed, because c - d[k] goes negative when the pixel darkens. The shift then rounds
            // down: c 0 over 255 at ta 127 is 255 - 127 = 128, not 129.
            const int c = static_cast<int>((s[k] * tint[k]) >> 8);
            if (additive)
                d[k] = static_cast<uint8_t>(std::min(255, d[k] + ((c * ta) >> 8)));
            else if (ta >= 252)
                d[k] = static_cast<uint8_t>(c);
            else
                d[k] = static_cast<uint8_t>(d[k] + ((c - d[k]) * ta >> 8));
        }
        if (!additive && ta >= 252)
            d[3] = 0;
    }
}

// Alphas around every threshold, and anything else.
uint8_t RandomAlpha(std::mt19937& random) {
    // Two draws in three come from this list, since uniform bytes would rarely land beside a
    // threshold.
    static const uint8_t edges[] = {0, 3, 4, 5, 7, 8, 250, 251, 252, 253, 254, 255};
    return random() % 3 ? edges[random() % std::size(edges)] : static_cast<uint8_t>(random());
}

class TintedBlits : public testing::Test {
protected:
    void SetUp() override { BuildPixelTables(); }
    void TearDown() override {
        // Both are global, so a tint or level left behind would reach the next test in the
        // process.
        CurrentBlitColor = {};
        SetRowLevel(GetBestRowLevel());
    }
};

}  // namespace

TEST_F(TintedBlits, RowsGiveTheRulesBytesAtEveryLengthAlignmentAndLevel) {
    std::mt19937 random(1);
    const BlitColorBytes tints[] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {40, 200, 255, 128}};
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2}) {
        SetRowLevel(level);
        for (bool additive : {false, true}) {
            // Eight 32-bit pixels fill a 256-bit register, so these lengths take in zero, each
            // remainder of eight and several full registers.
            for (int count = 0; count <= 40; ++count) {
                for (int offset = 0; offset < 8; ++offset) {
                    // Braces evaluate their elements left to right, so the four random bytes come
                    // in the same order with any compiler.
                    CurrentBlitColor = random() % 2
                                           ? tints[random() % 3]
                                           : BlitColorBytes{static_cast<uint8_t>(random()),
                                                            static_cast<uint8_t>(random()),
                                                            static_cast<uint8_t>(random()),
                                                            static_cast<uint8_t>(random())};
                    // The 16 spare bytes hold the row at shifts up to 7 and leave at least 9 bytes
                    // behind it. The bytes around the row are compared as well, so a kernel that
                    // writes outside its count fails.
                    std::vector<uint8_t> source(count * 4 + 16), got(count * 4 + 16);
                    for (auto& byte : source)
                        byte = static_cast<uint8_t>(random());
                    for (int i = 0; i < count; ++i)
                        source[offset + i * 4 + 3] = RandomAlpha(random);
                    for (auto& byte : got)
                        byte = static_cast<uint8_t>(random());
                    // Copied before either side draws, as both results depend on the old
                    // destination.
                    std::vector<uint8_t> expected = got;
                    // The source and destination misaligned by different amounts.
                    uint8_t* d = got.data() + (offset * 3) % 8;
                    const uint8_t* s = source.data() + offset;
                    TintReference(expected.data() + (offset * 3) % 8, s, count, additive);
                    (additive ? TintAddRow32 : TintBlendRow32)(d, s, count);
                    ASSERT_EQ(got, expected) << "level " << static_cast<int>(GetRowLevel())
                                             << (additive ? " add" : " blend") << " count " << count
                                             << " offset " << offset;
                }
            }
        }
    }
}

TEST_F(TintedBlits, BlendTheTintedSourceOrAddIt) {
    struct Case {
        BlitColorBytes tint;
        uint32_t source, destination;
        bool additive;
        uint32_t expected;
    };
    // In the two rows with the all-zero tint the alpha is zero as well, so ta is 0 and the pixel
    // is skipped before its colour counts. The added 0x80'400000 gives ta 127 and c 63, and 63 *
    // 127 >> 8 = 31 lifts red from 0x10 to 0x2f.
    const Case cases[] = {
        // White: alpha 255 gives 254, so the colour is scaled by 255/256 and the fourth byte is 0.
        {{255, 255, 255, 255}, 0xff'ff8040, 0x11'223344, false, 0x00'fe7f3f},
        {{255, 255, 255, 255}, 0x03'ffffff, 0x11'223344, false, 0x11'223344},  // alpha 3
        {{255, 255, 255, 128}, 0x07'ffffff, 0x11'223344, false, 0x11'223344},  // ta 3
        {{0, 0, 0, 0}, 0xff'ffffff, 0x11'223344, false, 0x11'223344},          // black tint
        // Half-way: d + floor((c - d) ta / 256), the fourth byte kept.
        {{255, 255, 255, 255}, 0x80'ff0000, 0x11'00ff80, false, 0x11'7e8040},
        {{255, 255, 255, 255}, 0xff'ffffff, 0x77'808080, true, 0x77'ffffff},
        {{255, 255, 255, 255}, 0x80'400000, 0x77'102030, true, 0x77'2f2030},
        {{0, 0, 0, 0}, 0xff'ffffff, 0x77'808080, true, 0x77'808080},
    };
    for (const Case& c : cases) {
        CurrentBlitColor = c.tint;
        PixelFrame source(32, 1, 1), destination(32, 1, 1);
        source.Set(0, 0, c.source);
        destination.Set(0, 0, c.destination);
        if (c.additive) {
            CBlitType32Additive type;
            type.GetFunction(source, destination)(source, source.Rect(), destination,
                                                  destination.Rect(), type);
        } else {
            CBlitType32 type;
            type.GetFunction(source, destination)(source, source.Rect(), destination,
                                                  destination.Rect(), type);
        }
        EXPECT_EQ(destination.Get(0, 0), c.expected)
            << std::hex << c.source << " over " << c.destination;
    }
}

TEST_F(TintedBlits, DrawOnlyThirtyTwoIntoThirtyTwo) {
    const CBlitType32 blend;
    const CBlitType32Additive add;
    for (uint32_t from : {8u, 16u, 24u, 32u})
        for (uint32_t to : {8u, 16u, 24u, 32u}) {
            const bool expected = from == 32 && to == 32;
            EXPECT_EQ(blend.FindFunction(from, 0, to, 0) != nullptr, expected);
            EXPECT_EQ(add.FindFunction(from, 0, to, 0) != nullptr, expected);
        }
    // Shows that nothing is listed beyond the one pair, which the lookups above could miss.
    EXPECT_EQ(blend.GetFunctions().GetCount(), 1u);
}

TEST_F(TintedBlits, AddedRowsOfASpriteGiveTheRulesBytesAtEveryLevel) {
    // A sprite's rows: runs long enough to fill whole vector groups of clear pixels (alphas 0 to
    // 3, which add nothing whatever the tint), of faint ones (0 to 7, some of which add), and of
    // solid and edge alphas.
    std::mt19937 random(2);
    // A tint alpha of 16 caps ta at 255 * 16 >> 8 = 15 and drops source alphas below 64. Under 128
    // the faint runs add nothing, as 7 * 128 >> 8 = 3.
    const BlitColorBytes tints[] = {{255, 255, 255, 255}, {255, 255, 255, 16}, {40, 200, 255, 128}};
    for (const BlitColorBytes& tint : tints) {
        for (RowLevel level : {RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2}) {
            SetRowLevel(level);
            CurrentBlitColor = tint;
            constexpr int kCount = 200;
            std::vector<uint8_t> source(kCount * 4), got(kCount * 4);
            for (auto& byte : source)
                byte = static_cast<uint8_t>(random());
            for (int i = 0; i < kCount;) {
                const std::uint32_t kind = random() % 3;
                // The inner loop alone moves i, and it stops at kCount if the last run of 1 to 24
                // pixels would pass the end.
                for (int run = 1 + static_cast<int>(random() % 24); run > 0 && i < kCount;
                     --run, ++i)
                    source[i * 4 + 3] = kind == 2 ? RandomAlpha(random)
                                                  : static_cast<uint8_t>(random() % (kind ? 8 : 4));
            }
            for (auto& byte : got)
                byte = static_cast<uint8_t>(random());
            std::vector<uint8_t> expected = got;
            TintReference(expected.data(), source.data(), kCount, true);
            TintAddRow32(got.data(), source.data(), kCount);
            ASSERT_EQ(got, expected) << "level " << static_cast<int>(GetRowLevel());
        }
    }
}
