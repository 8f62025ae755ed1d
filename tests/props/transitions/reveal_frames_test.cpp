// Every frame of the reveals, hashed byte for byte over a whole run and held to the figures these
// transitions drew when their passes were made cheaper: a faster pass that changes any byte of
// any frame, the fourth bytes included, fails here. The pictures are the size of no vector or
// group of pixels and differ in part, and the effects' generator is seeded, so that every run is
// the same. Each runs at every level of the row kernels, which the vector forms follow.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/math/random.h"
#include "pixels/row_kernels.h"
#include "props/transitions/burn_transition.h"
#include "props/transitions/flip_transition.h"
#include "props/transitions/glow_transition.h"
#include "props/transitions/laser_worm_transition.h"
#include "props/transitions/waterfall_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr std::uint32_t kWidth = 203;
constexpr std::uint32_t kHeight = 118;
constexpr int kFrameLimit = 6000;

struct RunFigures {
    int frames = 0;
    std::uint64_t hash = 0;
};

// 64-bit FNV-1a over the destination's pixels, row by row, continuing the hash.
std::uint64_t HashFrame(const CFrame& frame, std::uint64_t hash) {
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        const std::uint8_t* row = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t k = 0; k < frame.GetWidth() * 4; ++k)
            hash = (hash ^ row[k]) * kPrime;
    }
    return hash;
}

class RevealFramesTest : public fixtures::FrameTest, public testing::WithParamInterface<RowLevel> {
protected:
    void SetUp() override {
        SetRowLevel(GetParam());
        fixtures::MakeChecksFrame(a, kWidth, kHeight);
        fixtures::MakeDiscFrame(b, kWidth, kHeight);
        // A few scattered pixels differ as well, away from the disc.
        Random speckles(7);
        for (int speck = 0; speck < 300; ++speck)
            fixtures::SetPixelWord(b, static_cast<std::int32_t>(speckles.Below(kWidth)),
                                   static_cast<std::int32_t>(speckles.Below(kHeight)),
                                   0xFF000000 | speckles.Below(0x1000000));
        GetGlowTransitionStyleSheetLibrary().GetByIndex(0)->ResetToDefaults();
    }
    void TearDown() override {
        SetRowLevel(GetBestRowLevel());
        GetGlowTransitionStyleSheetLibrary().GetByIndex(0)->ResetToDefaults();
        GetBurnTransitionStyleSheetLibrary().GetByIndex(0)->ResetToDefaults();
    }

    // Runs the transition as a level does, from frame A shown, hashing every frame drawn.
    RunFigures Run(CABTransition& transition) {
        RunFigures figures;
        figures.hash = 0xCBF29CE484222325ULL;
        destination.CopyFrom(a);
        transition.Start(&a, &b);
        while (!transition.IsDone() && figures.frames < kFrameLimit) {
            transition.Update(1.0f / 60);
            transition.Draw(destination);
            figures.hash = HashFrame(destination, figures.hash);
            ++figures.frames;
        }
        return figures;
    }

    CFrame a, b, destination;
};

TEST_P(RevealFramesTest, TheBurnDrawsTheSameFramesInBothBlends) {
    CABBurnTransitionStyleSheet* sheet = GetBurnTransitionStyleSheetLibrary().GetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    struct Case {
        bool intense;
        std::int32_t speed;
        std::int32_t grittiness;
        RunFigures expected;
    };
    for (const Case& test : {Case{true, 3, 10, {111, 8539293617999882281ULL}},
                             Case{false, 3, 10, {111, 15059330211877366425ULL}},
                             Case{true, 7, 40, {87, 17314886510637479395ULL}}}) {
        SCOPED_TRACE(testing::Message() << test.intense << " " << test.speed);
        sheet->ResetToDefaults();
        const ColorValue fire[] = {ColorValue(255, 255, 200), ColorValue(255, 160, 0),
                                   ColorValue(120, 0, 0)};
        sheet->SetColors(fire);
        sheet->SetIntenseFireBlend(test.intense);
        sheet->SetBurnSpeed(test.speed);
        sheet->SetFireGrittiness(test.grittiness);
        GetEffectsRandom().Seed(1234);
        CABBurnTransition burn;  // fills the grit table from the seeded generator
        burn.ResetToDefaults();
        CABBurnTransition::SetGritCursor(0);
        const RunFigures figures = Run(burn);
        EXPECT_EQ(figures.frames, test.expected.frames);
        EXPECT_EQ(figures.hash, test.expected.hash);
    }
}

TEST_P(RevealFramesTest, TheFlipDrawsTheSameFrames) {
    CABFlipTransition flip;
    flip.ResetToDefaults();
    const RunFigures figures = Run(flip);
    EXPECT_EQ(figures.frames, 208);
    EXPECT_EQ(figures.hash, 1163233812555353755ULL);
}

// With the shipped exchange, and with one whose sheets never lose what they carry, so that
// their weights grow large.
TEST_P(RevealFramesTest, TheWaterfallDrawsTheSameFrames) {
    CABWaterfallTransition waterfall;
    waterfall.ResetToDefaults();
    RunFigures figures = Run(waterfall);
    EXPECT_EQ(figures.frames, 153);
    EXPECT_EQ(figures.hash, 7111265901789036506ULL);

    waterfall.GetExchangeFunc().Set(200, 0, 40);
    waterfall.SetSheets(7, 11);
    waterfall.SetWaterBlend(90, 0);
    figures = Run(waterfall);
    EXPECT_EQ(figures.frames, 79);
    EXPECT_EQ(figures.hash, 2650573063315736674ULL);
}

TEST_P(RevealFramesTest, TheGlowDrawsTheSameFrames) {
    CABGlowTransition glow;
    glow.ResetToDefaults();
    const RunFigures figures = Run(glow);
    EXPECT_EQ(figures.frames, 154);
    EXPECT_EQ(figures.hash, 9353317138804649706ULL);
}

// The trails are painted back from each piece's kept coverage, from lasers inside the picture
// and from lasers that start outside it, whose strokes and trails reach over its edges.
TEST_P(RevealFramesTest, TheLaserWormDrawsTheSameFrames) {
    struct Case {
        LaserSpawnType spawn;
        std::int32_t lasers;
        RunFigures expected;
    };
    for (const Case& test : {Case{LaserSpawnType::kRandom, 4, {94, 17469951780250360548ULL}},
                             Case{LaserSpawnType::kFromEdges, 6, {75, 15415459839299130367ULL}}}) {
        SCOPED_TRACE(static_cast<int>(test.spawn));
        CABLaserWormTransition laser;
        laser.ResetToDefaults();
        laser.SetTypes(LaserMoveType::kNormal, 1, test.spawn);
        laser.SetLaserCount(test.lasers);
        GetRandom().Seed(4321);
        const RunFigures figures = Run(laser);
        EXPECT_EQ(figures.frames, test.expected.frames);
        EXPECT_EQ(figures.hash, test.expected.hash);
    }
}

std::string RowLevelName(const testing::TestParamInfo<RowLevel>& info) {
    switch (info.param) {
    case RowLevel::kScalar:
        return "Scalar";
    case RowLevel::kSse:
        return "Sse";
    default:
        return "Avx2";
    }
}

INSTANTIATE_TEST_SUITE_P(RowLevels, RevealFramesTest,
                         testing::Values(RowLevel::kScalar, RowLevel::kSse, RowLevel::kAvx2),
                         RowLevelName);

}  // namespace
