/*
 * Compares the row blending, copying and filling routines with plain reference loops, at each
 * instruction level the machine offers. ExpectEveryLevelGives drives the single-row tests: it
 * selects a level, makes random rows, runs routine and reference on equal copies of the
 * destination and compares the whole buffers. The test of several rows has its own loops because
 * it also varies strides and heights. The selected level is shared state, so tests that change it
 * end by returning to the best one.
 */
#include "pixels/row_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// 70 pixels make eight groups of eight with six left over, so both grouped work and a tail are
// reached.
constexpr int kLongestRow = 70;
constexpr int kAlignments = 4;

// Random pixels whose alphas come in runs of clear, solid, edge and any values, so that whole
// vector groups take each shortcut and groups also straddle the rule's edges.
std::vector<std::uint8_t> RandomPixels(std::size_t bytes, std::mt19937& random) {
    // Most of these lie next to 4 and 251, where ReferenceMask switches to a clear or a solid
    // pixel.
    static const std::uint8_t edges[] = {0, 1, 3, 4, 5, 7, 8, 127, 128, 250, 251, 252, 254, 255};
    std::vector<std::uint8_t> pixels(bytes);
    for (auto& b : pixels)
        b = static_cast<std::uint8_t>(random());
    // The index starts at 3 and moves by 4, so it touches the fourth byte of each pixel and leaves
    // the colour bytes random.
    for (std::size_t alpha = 3; alpha < bytes;) {
        const int kind = static_cast<int>(random() % 4);
        for (int run = 1 + static_cast<int>(random() % 20); run > 0 && alpha < bytes;
             --run, alpha += 4) {
            const std::uint32_t r = random();
            // Unscaled, kind 0 gives alphas 0 to 3, which have weight 0, and kind 1 gives 251 to
            // 255, which have full weight.
            pixels[alpha] = static_cast<std::uint8_t>(kind == 0   ? r % 4
                                                      : kind == 1 ? 251 + r % 5
                                                      : kind == 2 ? edges[r % std::size(edges)]
                                                                  : r);
        }
    }
    return pixels;
}

// The rule as written: e from the alpha, w from e, each byte (s w + d (128 - w)) >> 7.
void ReferenceMask(std::uint8_t* d, const std::uint8_t* s, int count, std::uint32_t alphaByte) {
    for (int i = 0; i < count; ++i, d += 4, s += 4) {
        // Any alphaByte but kMaskOpaque scales the pixel's alpha, even 255: 255 * 255 / 256 is
        // 254.
        const std::uint32_t e = alphaByte == kMaskOpaque ? s[3] : s[3] * alphaByte / 256;
        // The jump to 128 makes solid pixels copy exactly, since e >> 1 would stop at 127. In
        // between, e 128 gives w 64, and 200 over 100 becomes (200 * 64 + 100 * 64) >> 7 = 150.
        const std::uint32_t w = e < 4 ? 0 : e >= 251 ? 128 : e >> 1;
        for (int b = 0; b < 4; ++b)
            d[b] = static_cast<std::uint8_t>((s[b] * w + d[b] * (128 - w)) >> 7);
    }
}

std::vector<RowLevel> AvailableLevels() {
    std::vector<RowLevel> levels;
    for (RowLevel level : {RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2}) {
        // The comparison relies on the enumerators rising from the narrowest level to the widest.
        if (level <= GetBestRowLevel())
            levels.push_back(level);
    }
    return levels;
}

// Runs one row routine at every level, length and alignment and compares the bytes, a guard
// pixel after the row included.
template <class RunRow, class Reference>
void ExpectEveryLevelGives(int sourceBytes, RunRow runRow, Reference reference) {
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (RowLevel level : AvailableLevels()) {
        SetRowLevel(level);
        for (int count = 0; count <= kLongestRow; ++count) {
            for (int offset = 0; offset < kAlignments; ++offset) {
                // The source moves two bytes for each byte of the destination, so their alignments
                // vary apart. With four-byte pixels, odd offsets put the row's alphas on plain
                // random bytes instead of the prepared runs.
                const auto source = RandomPixels(sourceBytes * count + 2 * offset + 8, random);
                // The bytes before the offset and the eight after the row act as guards, because
                // whole buffers are compared.
                const auto start = RandomPixels(4 * count + offset + 8, random);
                auto actual = start;
                auto expected = start;
                runRow(actual.data() + offset, source.data() + 2 * offset, count);
                reference(expected.data() + offset, source.data() + 2 * offset, count);
                ASSERT_EQ(actual, expected) << "level " << static_cast<int>(level) << " count "
                                            << count << " offset " << offset;
            }
        }
    }
    SetRowLevel(GetBestRowLevel());
}

}  // namespace

TEST(RowKernels, MaskRowGivesTheRuleAtEveryLevelLengthAndAlignment) {
    // The value 7 puts the lower edge inside the alpha range: a pixel alpha of 147 gives e 4 and
    // weight 2, while 146 gives e 3 and stays clear.
    for (std::uint32_t alphaByte : {kMaskOpaque, 255u, 128u, 7u, 0u}) {
        SCOPED_TRACE(alphaByte);
        ExpectEveryLevelGives(
            4,
            [alphaByte](std::uint8_t* d, const std::uint8_t* s, int n) {
                MaskBlendRow32(d, s, n, alphaByte);
            },
            [alphaByte](std::uint8_t* d, const std::uint8_t* s, int n) {
                ReferenceMask(d, s, n, alphaByte);
            });
    }
}

TEST(RowKernels, MaskRowOfAnOpaqueSourceAtAGlobalAlphaGivesTheRule) {
    // A whole opaque frame faded over another: every group's alphas are 255, with here and there
    // a pixel of another alpha among them.
    for (std::uint32_t alphaByte : {255u, 254u, 100u, 9u, 7u, 5u, 4u, 0u}) {
        // For an opaque pixel 5 and 4 straddle the lower edge: 255 * 5 / 256 = 4 has weight 2, 255
        // * 4 / 256 = 3 has none. At the top, 255 and 254 give e 254 and 253, both full weight.
        SCOPED_TRACE(alphaByte);
        ExpectEveryLevelGives(
            4,
            [alphaByte](std::uint8_t* d, const std::uint8_t* s, int n) {
                std::vector<std::uint8_t> opaque(s, s + 4 * n);
                // Pixels 22, 45 and 68 keep their random alpha, so a long row starts with wholly
                // opaque groups and mixed ones follow. The reference below has to make the same
                // change, or the two would blend different sources.
                for (int i = 0; i < n; ++i)
                    opaque[4 * i + 3] = i % 23 == 22 ? s[4 * i + 3] : 255;
                MaskBlendRow32(d, opaque.data(), n, alphaByte);
            },
            [alphaByte](std::uint8_t* d, const std::uint8_t* s, int n) {
                std::vector<std::uint8_t> opaque(s, s + 4 * n);
                for (int i = 0; i < n; ++i)
                    opaque[4 * i + 3] = i % 23 == 22 ? s[4 * i + 3] : 255;
                ReferenceMask(d, opaque.data(), n, alphaByte);
            });
    }
}

TEST(RowKernels, MaskRowsGiveTheRuleRowByRowAndLeaveTheGapsBetweenThem) {
    // Rows a stride apart with a gap after each, as a sprite's rows lie in a wider screen: every
    // row blended by the rule, the gaps and the guard after the last row untouched.
    std::mt19937 random(777);
    for (RowLevel level : AvailableLevels()) {
        SetRowLevel(level);
        for (std::uint32_t alphaByte : {kMaskOpaque, 100u}) {
            for (int count : {0, 1, 7, 8, 9, 16, 37, 70}) {
                for (int height : {0, 1, 3}) {
                    for (int offset = 0; offset < kAlignments; ++offset) {
                        const std::int64_t sourceStride = 4 * count + 12;
                        // The offset is part of the stride, so alignment changes from row to row:
                        // with count 8 and offset 1 the stride is 53 and rows start at 1, 54 and
                        // 107, which are 1, 2 and 3 modulo 4.
                        const std::int64_t destinationStride = 4 * count + 20 + offset;
                        const auto source = RandomPixels(sourceStride * height + 8, random);
                        const auto start =
                            RandomPixels(destinationStride * height + offset + 8, random);
                        auto actual = start;
                        auto expected = start;
                        MaskBlendRows32(actual.data() + offset, destinationStride, source.data(),
                                        sourceStride, count, height, alphaByte);
                        for (int y = 0; y < height; ++y)
                            ReferenceMask(expected.data() + offset + y * destinationStride,
                                          source.data() + y * sourceStride, count, alphaByte);
                        ASSERT_EQ(actual, expected)
                            << "level " << static_cast<int>(level) << " alpha " << alphaByte
                            << " count " << count << " height " << height << " offset " << offset;
                    }
                }
            }
        }
    }
    SetRowLevel(GetBestRowLevel());
}

TEST(RowKernels, TwentyFourToThirtyTwoRowCopiesColoursWithAnOpaqueAlpha) {
    ExpectEveryLevelGives(3, CopyRow24To32, [](std::uint8_t* d, const std::uint8_t* s, int n) {
        for (int i = 0; i < n; ++i) {
            d[4 * i] = s[3 * i];
            d[4 * i + 1] = s[3 * i + 1];
            d[4 * i + 2] = s[3 * i + 2];
            d[4 * i + 3] = 255;
        }
    });
}

TEST(RowKernels, OpaqueRowCopyKeepsColoursAndSetsAlphaInPlaceOrNot) {
    const auto reference = [](std::uint8_t* d, const std::uint8_t* s, int n) {
        for (int i = 0; i < 4 * n; ++i)
            d[i] = i % 4 == 3 ? 255 : s[i];
    };
    ExpectEveryLevelGives(4, CopyRow32Opaque, reference);
    // In place, the row is its own source.
    ExpectEveryLevelGives(
        4,
        [](std::uint8_t* d, const std::uint8_t* s, int n) {
            // The helper passes separate buffers, so the source is first copied over the
            // destination. The routine then reads and writes one row, and the same reference still
            // holds.
            std::copy(s, s + 4 * n, d);
            CopyRow32Opaque(d, d, n);
        },
        reference);
}

TEST(RowKernels, TranslucentFillMovesEveryByteByHalfTheAlpha) {
    for (const std::uint8_t alpha : {0, 9, 128, 200, 255}) {
        // The fourth byte serves twice: as the strength of the fill and as the value the
        // destination's own fourth byte moves towards.
        const std::uint8_t colour[4] = {250, 3, 128, alpha};
        ExpectEveryLevelGives(
            0, [&](std::uint8_t* d, const std::uint8_t*, int n) { BlendSpan32(d, n, colour); },
            [&](std::uint8_t* d, const std::uint8_t*, int n) {
                for (int i = 0; i < 4 * n; ++i) {
                    // The difference can be negative, so it is taken in int, and the shift rounds
                    // it down: at alpha 255, 3 over 255 gives -252 * 127 >> 7 = -251, leaving 4.
                    const int c = colour[i % 4];
                    d[i] = static_cast<std::uint8_t>(d[i] + (((c - d[i]) * (alpha >> 1)) >> 7));
                }
            });
    }
}

TEST(RowKernels, ANarrowerLevelCanBeAskedButNotAWiderOne) {
    SetRowLevel(RowLevel::kScalar);
    EXPECT_EQ(GetRowLevel(), RowLevel::kScalar);
    // A request above the machine's best is lowered to the best, which is also the level later
    // tests expect.
    SetRowLevel(RowLevel::kAvx2);
    EXPECT_EQ(GetRowLevel(), GetBestRowLevel());
}
