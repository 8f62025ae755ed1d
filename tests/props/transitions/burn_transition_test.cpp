#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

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
