#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/math/random.h"
#include "pixels/row_kernels.h"
#include "props/transitions/burn_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

class BurnTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        sheet = GetBurnTransitionStyleSheetLibrary().GetByIndex(0);
        ASSERT_NE(sheet, nullptr);
        UseSize(10, 6);  // a width that is no multiple of four
    }
    void UseSize(std::uint32_t width, std::uint32_t height) {
        fixtures::MakeSolidFrame(a, width, height, kOpaqueRed);
        fixtures::MakeSolidFrame(b, width, height, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, width, height, kOpaqueRed);
    }
    // Updates and draws until done; answers the frames it took, or -1.
    int RunToTheEnd(int limit = 5000) {
        burn.Start(&a, &b);
        for (int frame = 0; frame < limit; ++frame) {
            if (burn.IsDone())
                return frame;
            burn.Update(1.0f / 60);
            burn.Draw(destination);
        }
        return -1;
    }

    CABBurnTransitionStyleSheet* sheet = nullptr;
    CFrame a, b, destination;
    CABBurnTransition burn;
};

TEST_F(BurnTransitionTest, BurnsEveryPixelIncludingTheLastColumnsDownToFrameB) {
    const ColorValue fire[] = {ColorValue(255, 255, 0), ColorValue(255, 0, 0)};
    sheet->SetColors(fire);
    for (bool intense : {true, false}) {
        sheet->SetIntenseFireBlend(intense);
        fixtures::MakeSolidFrame(destination, 10, 6, kOpaqueRed);
        EXPECT_GT(RunToTheEnd(), 0) << intense;
        EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue)) << intense;
        for (std::int32_t x : {0, 8, 9})
            EXPECT_EQ(burn.GetHeat(x, 5), CABBurnTransition::kBurntOut) << x;
    }
}

// Every step burns as the rule says, pixel by pixel from the top left: a burning pixel takes the
// next grit value, sets its 5 x 5 square alight when that value is below 2 or its heat is at
// most the burn speed, and cools by the speed; a pixel catches fire at full heat less a grit
// value held to the grittiness. Whole groups of pixels may go at once, but the heat of every
// pixel and the grit drawn stay what the rule gives, at several speeds and grains.
TEST_F(BurnTransitionTest, EveryStepBurnsAsThePixelByPixelRuleSays) {
    constexpr std::int32_t kW = 37, kH = 23;  // rows of whole groups and a few pixels more
    UseSize(kW, kH);
    const auto& table = CABBurnTransition::GetGritTable();
    for (auto [speed, grittiness] :
         {std::pair{3, 32}, std::pair{9, 10}, std::pair{2, 64}, std::pair{100, 64}}) {
        SCOPED_TRACE(speed);
        sheet->SetBurnSpeed(speed);
        sheet->SetFireGrittiness(grittiness);
        burn.Start(&a, &b);
        std::vector<std::int32_t> heat(kW * kH);
        for (int update = 0; update < 400 && !burn.IsDone(); ++update) {
            for (std::int32_t i = 0; i < kW * kH; ++i)
                heat[static_cast<std::size_t>(i)] = burn.GetHeat(i % kW, i / kW);
            Random random = GetEffectsRandom();
            std::uint32_t cursor = CABBurnTransition::GetGritCursor();
            auto grit = [&] { return table[cursor++ % table.size()]; };
            auto ignite = [&](std::int32_t x, std::int32_t y) {
                std::int32_t& cell = heat[static_cast<std::size_t>(y * kW + x)];
                if (cell != 255)
                    return;
                const std::int32_t drop = std::min<std::int32_t>(grit(), grittiness + 1);
                cell = 255 - std::max(drop, 1);
            };
            for (int step = 0; step < 2; ++step) {
                if (random.Below(20) == 0) {
                    const auto y = static_cast<std::int32_t>(random.Below(kH));
                    ignite(static_cast<std::int32_t>(random.Below(kW)), y);
                }
                for (std::int32_t y = 0; y < kH; ++y)
                    for (std::int32_t x = 0; x < kW; ++x) {
                        std::int32_t& cell = heat[static_cast<std::size_t>(y * kW + x)];
                        if (cell == 255 || cell == 0)
                            continue;
                        if (grit() < 2 || cell <= speed)
                            for (std::int32_t row = std::max(0, y - 2);
                                 row <= std::min(kH - 1, y + 2); ++row)
                                for (std::int32_t column = std::max(0, x - 2);
                                     column <= std::min(kW - 1, x + 2); ++column)
                                    ignite(column, row);
                        cell = std::max(cell - speed, 0);
                    }
            }
            burn.Update(1.0f / 60);
            burn.Draw(destination);
            ASSERT_EQ(CABBurnTransition::GetGritCursor(), cursor) << update;
            for (std::int32_t i = 0; i < kW * kH; ++i)
                ASSERT_EQ(burn.GetHeat(i % kW, i / kW), heat[static_cast<std::size_t>(i)])
                    << update << ": " << i % kW << "," << i / kW;
        }
        EXPECT_TRUE(burn.IsDone());
        EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
    }
}

// The vector blend of the fire draws what the plain one does for every pair of channel values of
// frames A and B, under the brightest flames the ramp gives: each frame of a seeded run is
// compared with the frame of the same run drawn pixel by pixel.
TEST_F(BurnTransitionTest, TheVectorFireDrawsWhatThePlainOneDoesForEveryPairOfChannels) {
    constexpr std::int32_t kSide = 256;
    a.Create(kSide, kSide, 32);
    b.Create(kSide, kSide, 32);
    for (std::int32_t y = 0; y < kSide; ++y)
        for (std::int32_t x = 0; x < kSide; ++x) {
            const auto u = static_cast<std::uint32_t>(x), w = static_cast<std::uint32_t>(y);
            fixtures::SetPixelWord(a, x, y, (u ^ w) << 24 | (255 - u) << 16 | w << 8 | u);
            fixtures::SetPixelWord(b, x, y, (u + w) << 24 | u << 16 | u << 8 | w);
        }
    const ColorValue fire[] = {ColorValue(255, 255, 255), ColorValue(255, 200, 0),
                               ColorValue(255, 0, 0), ColorValue(0, 0, 0)};
    sheet->SetColors(fire);
    sheet->SetFireGrittiness(32);
    auto run = [&](RowLevel level) {
        SetRowLevel(level);
        GetEffectsRandom().Seed(99);
        CABBurnTransition seeded;  // fills the grit table from the seeded generator
        CABBurnTransition::SetGritCursor(0);
        destination.CopyFrom(a);
        seeded.Start(&a, &b);
        // Each frame's pixels, hashed (64-bit FNV-1a).
        std::vector<std::uint64_t> frames;
        for (int frame = 0; frame < 5000 && !seeded.IsDone(); ++frame) {
            seeded.Update(1.0f / 60);
            seeded.Draw(destination);
            std::uint64_t hash = 0xCBF29CE484222325ULL;
            for (std::int32_t y = 0; y < kSide; ++y) {
                const std::uint8_t* row = destination.PixelAddress(0, y);
                for (std::int32_t k = 0; k < 4 * kSide; ++k)
                    hash = (hash ^ row[k]) * 0x100000001B3ULL;
            }
            frames.push_back(hash);
        }
        return frames;
    };
    const std::vector<std::uint64_t> plain = run(RowLevel::kScalar);
    const std::vector<std::uint64_t> vector = run(GetBestRowLevel());
    SetRowLevel(GetBestRowLevel());
    sheet->ResetToDefaults();
    EXPECT_GT(plain.size(), 50u);
    ASSERT_EQ(plain.size(), vector.size());
    for (std::size_t frame = 0; frame < plain.size(); ++frame)
        ASSERT_EQ(plain[frame], vector[frame]) << "frame " << frame;
}

TEST(BurnGritRefills, BurnsMadeWhileHeldDrawTheirGritWhereTheHolderRunsIt) {
    constexpr std::uint32_t kBurns = 3;
    constexpr std::uint32_t kSeed = 41;
    GetEffectsRandom().Seed(kSeed);
    { std::vector<CABBurnTransition> made(kBurns); }
    const auto tableMadeAtOnce = CABBurnTransition::GetGritTable();
    const std::uint32_t nextDrawMadeAtOnce = GetEffectsRandom().Below(1u << 30);

    GetEffectsRandom().Seed(kSeed);
    Random untouched = GetEffectsRandom();
    std::uint32_t outerCount = 0;
    {
        HeldGritRefills outer;
        CABBurnTransition first;
        {
            HeldGritRefills inner;
            std::vector<CABBurnTransition> others(kBurns - 1);
            EXPECT_EQ(inner.Count(), kBurns - 1);
        }
        outerCount = outer.Count();
    }
    EXPECT_EQ(outerCount, 1u);  // the inner holder kept its own
    EXPECT_EQ(GetEffectsRandom().Below(1u << 30), untouched.Below(1u << 30));

    GetEffectsRandom().Seed(kSeed);
    CABBurnTransition::RunGritRefills(kBurns);
    EXPECT_EQ(CABBurnTransition::GetGritTable(), tableMadeAtOnce);
    EXPECT_EQ(GetEffectsRandom().Below(1u << 30), nextDrawMadeAtOnce);
}

TEST_F(BurnTransitionTest, IsBurningRightAfterRestartWithOnePixelAlight) {
    UseSize(1, 1);
    burn.Start(&a, &b);
    EXPECT_FALSE(burn.IsDone());
    EXPECT_LT(burn.GetHeat(0, 0), CABBurnTransition::kUnburnt);
    EXPECT_GT(burn.GetHeat(0, 0), CABBurnTransition::kBurntOut);
}

TEST_F(BurnTransitionTest, SlowBurnSpeedsBehaveAsTwo) {
    UseSize(1, 1);
    sheet->SetFireGrittiness(0);  // every pixel catches fire at 254
    for (std::int32_t speed : {0, 1, 2}) {
        sheet->SetBurnSpeed(speed);
        burn.Start(&a, &b);
        ASSERT_EQ(burn.GetHeat(0, 0), 254);
        burn.BurnStep();
        EXPECT_EQ(burn.GetHeat(0, 0), 252) << speed;
    }
}

TEST_F(BurnTransitionTest, GrittinessLimitsHowFarBelowFullHeatAPixelCatches) {
    UseSize(64, 64);
    sheet->SetFireGrittiness(64);
    burn.Start(&a, &b);
    std::vector<int> seen;
    for (std::int32_t y = 0; y < 64; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            if (burn.Ignite(x, y))
                seen.push_back(CABBurnTransition::kUnburnt - burn.GetHeat(x, y));
    ASSERT_FALSE(seen.empty());
    for (int drop : seen) {
        EXPECT_GE(drop, 1);
        EXPECT_LE(drop, 63);
    }
    EXPECT_FALSE(burn.Ignite(0, 0)) << "a burning pixel does not catch again";
}

TEST_F(BurnTransitionTest, TheRampRunsThroughTheColoursWithTheirAlphaCurve) {
    const ColorValue single[] = {ColorValue(200, 100, 50)};
    sheet->SetColors(single);
    burn.BuildColorRamp();
    const auto& ramp = CABBurnTransition::GetFireRamp();
    // Entry e comes from v = 255 - e.
    const std::pair<int, std::uint32_t> alphas[] = {{255, 0},   {192, 252}, {191, 254},
                                                    {128, 254}, {127, 254}, {0, 0}};
    for (auto [entry, alpha] : alphas) {
        EXPECT_EQ(ramp[entry] & 0x00FFFFFF, 0x00C86432u) << entry;
        EXPECT_EQ(ramp[entry] >> 24, alpha) << entry;
    }

    sheet->SetColors({});
    burn.BuildColorRamp();
    for (std::uint32_t entry : {0u, 77u, 255u})
        EXPECT_EQ(ramp[entry], entry << 24) << "black, alpha = index";
}

TEST_F(BurnTransitionTest, WithoutAStyleSheetShowsFrameBAtOnce) {
    // The library is the program's shared one: it is emptied only in a child process, which
    // ends without tearing down what the emptied library's items were shared with.
    EXPECT_EXIT(
        {
            GetBurnTransitionStyleSheetLibrary().Clear();
            burn.Start(&a, &b);
            const bool done = burn.IsDone();
            burn.Draw(destination);
            const bool showsB = fixtures::ShowsColour(destination, kOpaqueBlue);
            std::fprintf(stderr, "done %d, shows frame B %d\n", done, showsB);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "done 1, shows frame B 1");
}

}  // namespace
