/*
 * Checks the reduction of a colour histogram to a small palette. A histogram has one counter per
 * cell, with kSide cells along each of three channels, and the palette comes back as byte triples
 * on a scale of four steps to a cell. The tests go from single cells, whose colours can be worked
 * out by hand, to a large clustered image and to input that is refused or limited by the output's
 * size.
 */
#include "pixels/color_quantizer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int kSide = ColorQuantizer::kSide;

struct Histogram {
    std::vector<uint32_t> cells = std::vector<uint32_t>(ColorQuantizer::kCells);

    // The first channel is the most significant part of the index and the third the least. Each
    // coordinate must lie in 0 to kSide - 1; nothing here checks it.
    void Add(int c0, int c1, int c2, uint32_t n = 1) { cells[(c0 * kSide + c1) * kSide + c2] += n; }
};

struct Result {
    bool ok = false;
    std::vector<std::array<int, 3>> colors;
};

Result Quantize(const Histogram& histogram, int maxColors) {
    std::vector<uint8_t> out(maxColors * 3, 0xEE);
    // When Quantize refuses its input it leaves this at -1, so the loop below collects no colours.
    int count = -1;
    Result result;
    result.ok = ColorQuantizer::Quantize(histogram.cells, maxColors, out, count);
    for (int i = 0; i < count; ++i)
        result.colors.push_back({out[i * 3], out[i * 3 + 1], out[i * 3 + 2]});
    return result;
}

}  // namespace

TEST(ColorQuantizer, GivesOneOccupiedCellItsOwnColour) {
    Histogram histogram;
    histogram.Add(5, 63, 0, 40);
    const Result result = Quantize(histogram, 254);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.colors.size(), 1u);
    // A cell becomes a byte by multiplying by 4: 5 gives 20 and 63 gives 252. With one occupied
    // cell the pixel count has no effect.
    EXPECT_EQ(result.colors[0], (std::array<int, 3>{20, 252, 0}));
}

TEST(ColorQuantizer, SeparatesCellsThatDifferInOneChannel) {
    Histogram histogram;
    histogram.Add(10, 20, 3, 7);
    histogram.Add(10, 20, 50, 1);
    const Result result = Quantize(histogram, 16);
    ASSERT_EQ(result.colors.size(), 2u);
    // There is room for both cells, so each keeps its own colour and the weights 7 and 1 pull
    // neither towards the other: 3 * 4 = 12 and 50 * 4 = 200.
    EXPECT_EQ(result.colors[0], (std::array<int, 3>{40, 80, 12}));
    EXPECT_EQ(result.colors[1], (std::array<int, 3>{40, 80, 200}));
}

TEST(ColorQuantizer, OneColourIsTheRoundedMean) {
    Histogram histogram;
    histogram.Add(0, 0, 0, 1);
    histogram.Add(3, 6, 9, 2);
    // Means 2, 4, 6 cells: 8, 16, 24, rounded with half the count added.
    const Result result = Quantize(histogram, 1);
    ASSERT_EQ(result.colors.size(), 1u);
    EXPECT_EQ(result.colors[0], (std::array<int, 3>{8, 16, 24}));
}

TEST(ColorQuantizer, CutsTheBoxWithTheLargestErrorFirst) {
    // A tight pair far from a wide pair: with three colours the wide pair is split, not the tight.
    Histogram histogram;
    histogram.Add(0, 0, 0, 100);
    histogram.Add(0, 0, 1, 100);
    histogram.Add(60, 0, 0, 100);
    histogram.Add(60, 0, 40, 100);
    const Result result = Quantize(histogram, 3);
    ASSERT_EQ(result.colors.size(), 3u);
    // The tight pair's mean is half a cell, which comes out as 2. Scaling by 4 must therefore
    // happen before rounding; rounding to a whole cell first would give 0 or 4.
    EXPECT_EQ(result.colors[0], (std::array<int, 3>{0, 0, 2}));
    EXPECT_EQ(result.colors[1], (std::array<int, 3>{240, 0, 0}));
    EXPECT_EQ(result.colors[2], (std::array<int, 3>{240, 0, 160}));
}

TEST(ColorQuantizer, MakesASanePaletteForAnImageOfClusters) {
    // Eight tight clusters of a full-screen image: every pixel ends up near its palette colour.
    const std::array<int, 3> centres[] = {{5, 5, 5},    {60, 8, 8},   {8, 60, 8},   {8, 8, 60},
                                          {40, 40, 10}, {10, 40, 40}, {55, 55, 55}, {30, 15, 45}};
    // A fixed seed keeps the image the same from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> jitter(-1, 1);
    Histogram histogram;
    // Each cluster gets 60,000 pixels over 3 * 3 * 3 = 27 cells, enough to fill them all, which
    // makes 8 * 27 = 216 occupied cells.
    for (int pixel = 0; pixel < 800 * 600; ++pixel) {
        const auto& c = centres[pixel % 8];
        histogram.Add(c[0] + jitter(random), c[1] + jitter(random), c[2] + jitter(random));
    }
    const Result result = Quantize(histogram, 254);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.colors.size(), 216u);  // no more boxes than occupied cells
    const Result eight = Quantize(histogram, 8);
    ASSERT_EQ(eight.colors.size(), 8u);
    for (const auto& c : centres) {
        int nearest = 1 << 30;
        for (const auto& p : eight.colors) {
            int distance = 0;
            // Centres are in cells and palette colours in bytes, hence the factor 4.
            for (int k = 0; k < 3; ++k)
                distance += (p[k] - c[k] * 4) * (p[k] - c[k] * 4);
            nearest = std::min(nearest, distance);
        }
        // Allows an error of 2 in each channel, which is half a cell.
        EXPECT_LE(nearest, 3 * 2 * 2) << c[0] << "," << c[1] << "," << c[2];
    }
}

TEST(ColorQuantizer, RefusesWhatItCannotQuantize) {
    // No pixels at all is a valid input: it succeeds with zero colours.
    Histogram empty;
    Result result = Quantize(empty, 10);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.colors.empty());

    // Has 100 counters instead of kCells. The call must fail before it writes, so both the count
    // and the output keep their old values.
    std::vector<uint32_t> shortHistogram(100, 1);
    std::vector<uint8_t> out(30, 0xEE);
    int count = -1;
    EXPECT_FALSE(ColorQuantizer::Quantize(shortHistogram, 10, out, count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(out[0], 0xEE);

    // The output's size bounds the colours made.
    Histogram two;
    two.Add(1, 1, 1);
    two.Add(50, 50, 50);
    // Three bytes hold one colour, so the two occupied cells must share it although 254 were asked
    // for.
    std::vector<uint8_t> oneEntry(3);
    ASSERT_TRUE(ColorQuantizer::Quantize(two.cells, 254, oneEntry, count));
    EXPECT_EQ(count, 1);
}
