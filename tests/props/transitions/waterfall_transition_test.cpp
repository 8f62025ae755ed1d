#include <gtest/gtest.h>

#include <vector>

#include "pixels/row_kernels.h"
#include "props/transitions/waterfall_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

class WaterfallTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, 6, 80, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 6, 80, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, 6, 80, kOpaqueRed);
    }
    std::uint32_t Colour(std::int32_t y) const {
        return fixtures::PixelWord(destination, 2, y) | 0xFF000000;
    }
    CFrame a, b, destination;
    CABWaterfallTransition waterfall;
};

// Settings under which the water could never reach the bottom show frame B at once instead of
// holding the level for ever.
TEST_F(WaterfallTransitionTest, WaterThatCannotFallShowsFrameBAtOnce) {
    struct Case {
        const char* what;
        std::int32_t sheets;
        float gravity, free, blocked;
    };
    const Case cases[] = {{"no sheets", 0, 250, 700, 250},
                          {"no gravity", 20, 0, 700, 250},
                          {"gravity upwards", 20, -250, 700, 250},
                          {"no free speed", 20, 250, 0, 250},
                          {"no blocked speed", 20, 250, 700, 0}};
    for (const Case& test : cases) {
        waterfall.SetSheets(test.sheets, 26);
        waterfall.SetGravity(test.gravity);
        waterfall.SetTerminalVelocities(test.free, test.blocked);
        fixtures::MakeSolidFrame(destination, 6, 80, kOpaqueRed);
        waterfall.Start(&a, &b);
        EXPECT_TRUE(waterfall.IsDone()) << test.what;
        waterfall.Update(1.0f / 60);
        waterfall.Draw(destination);
        EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue)) << test.what;
    }
}

// One sheet is the last one: it lays frame B down on every row it passes, from the top of the
// picture although it starts above it.
TEST_F(WaterfallTransitionTest, ASheetFallingIntoThePicturePaintsFromTheTopRow) {
    waterfall.SetSheets(1, 26);
    waterfall.Start(&a, &b);
    waterfall.Update(0.5f);
    const float speed = waterfall.GetCell(0, 2).velocity;
    EXPECT_NEAR(speed, 125 * std::exp(-0.5f * 250 / 700), 0.01);
    waterfall.Draw(destination);
    const auto reached = static_cast<std::int32_t>(-1 + speed * 0.5f);
    EXPECT_EQ(Colour(0), kOpaqueBlue);
    EXPECT_EQ(Colour(reached - 1), kOpaqueBlue);
    EXPECT_EQ(Colour(reached + 1), kOpaqueRed);
    EXPECT_FALSE(waterfall.IsDone());
}

// A level may still tick a finished reveal whose working memory it has freed.
TEST_F(WaterfallTransitionTest, AReleasedWaterfallMovesNoSheets) {
    waterfall.Start(&a, &b);
    waterfall.Update(0.5f);
    waterfall.Draw(destination);
    waterfall.ReleaseWorkingMemory();
    waterfall.Update(1.0f / 60);
    waterfall.Draw(destination);
    EXPECT_TRUE(waterfall.IsDone());
}

TEST_F(WaterfallTransitionTest, EqualFramesMakeTheThinnestWaterEverywhere) {
    waterfall.SetWaterBlend(0, 9);
    waterfall.Start(&a, &a);
    ASSERT_NE(waterfall.GetWater(), nullptr);
    for (std::int32_t y : {0, 40, 79})
        EXPECT_EQ(fixtures::PixelWord(*waterfall.GetWater(), 3, y), 0x09FF0000u) << y;
    waterfall.Start(&a, &b);
    EXPECT_EQ(fixtures::PixelWord(*waterfall.GetWater(), 3, 40) >> 24, 255u) << "thickest";
}

// Worked through by hand: a sheet picks up the water it passes, lays it down again further on,
// and thins the water behind it; differences toward darker colours truncate toward zero.
TEST_F(WaterfallTransitionTest, TheExchangeCarriesColourDownAndThinsTheWater) {
    CWaterfallFunc exchange;  // take 128, decay 32, leave 255
    WaterfallCell cell;
    std::uint8_t first[4] = {100, 100, 100, 200};
    exchange.Exchange(first, cell, 51);
    EXPECT_EQ(first[0], 100);
    EXPECT_EQ(first[3], 160);
    EXPECT_EQ(cell.weight, 100);
    EXPECT_EQ(cell.carried[0], 100);
    EXPECT_EQ(cell.carried[3], 200);

    std::uint8_t dry[4] = {0, 0, 255, 0};
    exchange.Exchange(dry, cell, 51);
    EXPECT_EQ(dry[0], 79);
    EXPECT_EQ(dry[2], 255 - 120);  // -120.1 truncates to -120
    EXPECT_EQ(dry[3], 160);
    EXPECT_EQ(cell.weight, 87);
    EXPECT_EQ(cell.carried[0], 100);

    std::uint8_t untouched[4] = {7, 8, 9, 0};
    WaterfallCell empty;
    exchange.Exchange(untouched, empty, 51);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(empty.weight, 0);
}

}  // namespace

namespace {

// The water is worked out row by row as the sheets come to it; every frame of a run shows what a
// run does whose water was worked out whole at its start.
TEST_F(WaterfallTransitionTest, WaterWorkedOutAsTheSheetsComeShowsTheSameFrames) {
    CFrame checks, disc;
    fixtures::MakeChecksFrame(checks, 48, 60);
    fixtures::MakeDiscFrame(disc, 48, 60);
    auto run = [&](bool wholeWaterFirst) {
        CABWaterfallTransition transition;
        transition.ResetToDefaults();
        CFrame shown;
        shown.CopyFrom(checks);
        transition.Start(&checks, &disc);
        if (wholeWaterFirst)
            (void)transition.GetWater();
        std::vector<std::uint32_t> frames;
        for (int frame = 0; frame < 600 && !transition.IsDone(); ++frame) {
            transition.Update(1.0f / 60);
            transition.Draw(shown);
            for (std::int32_t y = 0; y < 60; ++y)
                for (std::int32_t x = 0; x < 48; ++x)
                    frames.push_back(fixtures::PixelWord(shown, x, y));
        }
        return frames;
    };
    const std::vector<std::uint32_t> whole = run(true);
    EXPECT_GT(whole.size(), std::size_t{48 * 60 * 30});
    EXPECT_EQ(run(false), whole);
}

}  // namespace

namespace {

// Sheets that picked up thick water at the top and then lose their weight in clear water below
// leave that water as it is and show frame B, at every level of the row kernels alike: every
// frame of the run is the one the plain per-pixel exchange draws.
TEST_F(WaterfallTransitionTest, SheetsWithoutWeightInClearWaterDrawAsThePlainExchangeDoes) {
    constexpr std::uint32_t kWide = 45, kTall = 160;
    CFrame checks, topChanged;
    fixtures::MakeChecksFrame(checks, kWide, kTall);
    topChanged.CopyFrom(checks);
    for (std::int32_t y = 0; y < 12; ++y)
        for (std::int32_t x = 0; x < static_cast<std::int32_t>(kWide); ++x)
            fixtures::SetPixelWord(topChanged, x, y,
                                   0xFF000000u | static_cast<std::uint32_t>(x * 5));
    auto run = [&](RowLevel level) {
        SetRowLevel(level);
        CABWaterfallTransition transition;
        transition.ResetToDefaults();
        transition.SetWaterBlend(0, 0);  // clear water wherever the two frames agree
        CFrame shown;
        shown.CopyFrom(checks);
        transition.Start(&checks, &topChanged);
        std::vector<std::uint32_t> frames;
        for (int frame = 0; frame < 1000 && !transition.IsDone(); ++frame) {
            transition.Update(1.0f / 60);
            transition.Draw(shown);
            for (std::int32_t y = 0; y < static_cast<std::int32_t>(kTall); ++y)
                for (std::int32_t x = 0; x < static_cast<std::int32_t>(kWide); ++x)
                    frames.push_back(fixtures::PixelWord(shown, x, y));
        }
        SetRowLevel(GetBestRowLevel());
        return frames;
    };
    const std::vector<std::uint32_t> plain = run(RowLevel::kScalar);
    EXPECT_GT(plain.size(), std::size_t{kWide * kTall * 20});
    EXPECT_EQ(run(GetBestRowLevel()), plain);
}

}  // namespace
