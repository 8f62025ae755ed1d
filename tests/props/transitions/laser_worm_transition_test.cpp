#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "foundation/math/random.h"
#include "props/transitions/laser_worm_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

constexpr std::uint32_t kWidth = 40;
constexpr std::uint32_t kHeight = 30;

// Every byte of every pixel alike, alpha included.
bool SamePixels(const CFrame& one, const CFrame& other) {
    for (std::uint32_t y = 0; y < one.GetHeight(); ++y)
        if (std::memcmp(one.PixelAddress(0, static_cast<std::int32_t>(y)),
                        other.PixelAddress(0, static_cast<std::int32_t>(y)),
                        std::size_t{4} * one.GetWidth()) != 0)
            return false;
    return true;
}

class LaserWormTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, kWidth, kHeight, kOpaqueRed);
        fixtures::MakeSolidFrame(b, kWidth, kHeight, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, kWidth, kHeight, kOpaqueBlue);
        laser.Start(&a, &b);
    }
    CFrame a, b, destination;
    CABLaserWormTransition laser;
};

// The nearest pixel that still differs wins, but never one nearer than the minimum distance;
// among equals the search's first: rows nearest the point first, the upper row before the lower,
// then the smaller x.
TEST_F(LaserWormTransitionTest, TheSearchFindsTheNearestDifferentPixel) {
    for (auto [x, y] : {std::pair{10, 10}, std::pair{14, 10}, std::pair{12, 8}, std::pair{12, 12},
                        std::pair{30, 25}, std::pair{30, 15}})
        fixtures::SetPixelWord(destination, x, y, kOpaqueRed);
    fixtures::SetPixelWord(destination, 20, 20, 0xFF0505FA);  // within the tolerance of blue
    struct Case {
        FloatPoint from;
        float minimum;
        FloatPoint expected;
    };
    const Case cases[] = {{{12, 10}, 0, {10, 10}},  // four at distance 2: its own row, left
                          {{10, 10}, 0, {10, 10}},  // on the pixel itself
                          {{10, 10}, 1, {12, 8}},   // not the pixel itself: upper before lower
                          {{20, 20}, 0, {30, 15}},  // the near match does not count
                          {{30, 20}, 0, {30, 15}}, {{29, 29}, 0, {30, 25}}};
    for (const Case& test : cases) {
        FloatPoint found;
        ASSERT_TRUE(laser.FindBurnTarget(test.from, destination, test.minimum, found));
        EXPECT_EQ(found, test.expected) << test.from.x << "," << test.from.y;
    }
    FloatPoint found;
    EXPECT_FALSE(laser.FindBurnTarget({30, 25}, destination, 100, found)) << "all too near";
    EXPECT_TRUE(laser.PixelMatches({20.4f, 19.6f}, destination));
    EXPECT_FALSE(laser.PixelMatches({9.6f, 10.4f}, destination));
    EXPECT_FALSE(laser.PixelMatches({-1, 3}, destination)) << "outside";
}

// The search answers what a look at every pixel answers: the least squared distance (columns
// across truncated toward zero) not below the minimum, ties going to the nearer row, the upper
// row, then the smaller x; on sparse and dense differences, from points inside and outside the
// picture, with the rows it has found settled carried from one search to the next.
TEST_F(LaserWormTransitionTest, TheSearchAgreesWithALookAtEveryPixel) {
    auto lookAtEveryPixel = [&](FloatPoint from, float minimumDistance, FloatPoint& found) {
        const float minimum = minimumDistance * minimumDistance;
        const auto centre = static_cast<std::int64_t>(from.y);
        float best = std::numeric_limits<float>::max();
        std::int64_t bestRows = 0, bestY = 0, bestX = 0;
        for (std::int32_t y = 0; y < static_cast<std::int32_t>(kHeight); ++y)
            for (std::int32_t x = 0; x < static_cast<std::int32_t>(kWidth); ++x) {
                if (laser.PixelMatches({static_cast<float>(x), static_cast<float>(y)}, destination))
                    continue;
                const auto across = static_cast<std::int64_t>(from.x - static_cast<float>(x));
                const std::int64_t rows = y > centre ? y - centre : centre - y;
                const auto squared = static_cast<float>(across * across + rows * rows);
                if (squared < minimum)
                    continue;
                // Nearer; or as near in an earlier row of the search (nearer rows, the upper
                // first); or in the same row further left.
                const bool earlier = rows < bestRows ||
                                     (rows == bestRows && (y < bestY || (y == bestY && x < bestX)));
                if (squared < best || (squared == best && earlier)) {
                    best = squared;
                    bestRows = rows;
                    bestY = y;
                    bestX = x;
                }
            }
        found = {static_cast<float>(bestX), static_cast<float>(bestY)};
        return best < std::numeric_limits<float>::max();
    };
    std::uint32_t state = 2024;
    auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (std::uint32_t differing : {3u, 40u, 400u, 1100u}) {
        SCOPED_TRACE(differing);
        fixtures::MakeSolidFrame(destination, kWidth, kHeight, kOpaqueBlue);
        for (std::uint32_t i = 0; i < differing; ++i)
            fixtures::SetPixelWord(destination, static_cast<std::int32_t>(next(kWidth)),
                                   static_cast<std::int32_t>(next(kHeight)),
                                   next(2) != 0 ? kOpaqueRed : 0xFF0606FF);
        laser.Start(&a, &b);
        for (int query = 0; query < 300; ++query) {
            const FloatPoint from{static_cast<float>(next(6000)) / 100 - 10,
                                  static_cast<float>(next(5000)) / 100 - 10};
            const float minimum = static_cast<float>(next(9)) * 0.67f;
            FloatPoint found, expected;
            const bool any = laser.FindBurnTarget(from, destination, minimum, found);
            ASSERT_EQ(any, lookAtEveryPixel(from, minimum, expected))
                << from.x << "," << from.y << " " << minimum;
            if (any) {
                ASSERT_EQ(found, expected) << from.x << "," << from.y << " " << minimum;
            }
        }
    }
}

TEST_F(LaserWormTransitionTest, NothingLeftToBurnFinishesAtTheFirstDrawWithoutDrawing) {
    laser.Update(1.0f / 60);
    laser.Draw(destination);
    EXPECT_TRUE(laser.IsDone());
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

// The trail colour runs from the laser colour through the trail colours and fades to
// transparent after the last one unless that one is already transparent.
TEST_F(LaserWormTransitionTest, TrailColoursRunFromTheLaserColourToTransparent) {
    const ColorValue laserColour(200, 100, 0, 255);
    const ColorValue half(0, 0, 200, 128);
    const ColorValue clear(0, 0, 200, 0);
    struct Case {
        std::vector<ColorValue> trail;
        float ratio;
        ColorValue expected;
    };
    const Case cases[] = {{{}, 0, laserColour},
                          {{}, 0.5f, ColorValue(200, 100, 0, 127)},
                          {{}, 1, ColorValue(200, 100, 0, 0)},
                          {{half}, 0.25f, ColorValue(100, 50, 100, 191)},
                          {{half}, 0.75f, ColorValue(0, 0, 200, 64)},
                          {{clear}, 0.5f, ColorValue(100, 50, 100, 127)},
                          {{clear}, 1, ColorValue(0, 0, 200, 0)}};
    for (const Case& test : cases) {
        laser.SetColors(laserColour, test.trail);
        const ColorValue colour = laser.GetTrailColor(test.ratio);
        EXPECT_EQ(colour.GetRed(), test.expected.GetRed()) << test.ratio;
        EXPECT_EQ(colour.GetGreen(), test.expected.GetGreen()) << test.ratio;
        EXPECT_EQ(colour.GetBlue(), test.expected.GetBlue()) << test.ratio;
        EXPECT_EQ(colour.GetAlpha(), test.expected.GetAlpha()) << test.ratio;
    }
}

// Lasers that start outside the picture travel in and burn it; without a trail length their
// trails never outlive a step, and the picture ends as frame B.
TEST_F(LaserWormTransitionTest, LasersFromOutsideBurnThePictureToFrameB) {
    for (LaserSpawnType spawn :
         {LaserSpawnType::kFromEdges, LaserSpawnType::kFromTop, LaserSpawnType::kFromBottom}) {
        laser.SetTypes(LaserMoveType::kNormal, 1, spawn);
        laser.SetDesiredTrailLength(0);
        fixtures::MakeSolidFrame(destination, kWidth, kHeight, kOpaqueRed);
        laser.Start(&a, &b);
        EXPECT_EQ(laser.GetTrailDuration(), 0);
        for (const LaserWormLaser& one : laser.GetLasers()) {
            const FloatPoint at = one.position;
            EXPECT_TRUE(at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight)
                << at.x << "," << at.y;
        }
        int frames = 0;
        for (; frames < 2000 && !laser.IsDone(); ++frames) {
            laser.Update(1.0f / 60);
            laser.Draw(destination);
            for (const LaserWormLaser& one : laser.GetLasers())
                ASSERT_LE(one.trail.size(), 1u);
        }
        EXPECT_TRUE(laser.IsDone()) << static_cast<int>(spawn);
        EXPECT_LE(fixtures::CountDifferentPixels(destination, b, 5), kWidth * kHeight / 50)
            << static_cast<int>(spawn);
    }
}

// What a run keeps from one Draw to the next (the coverage of every trail piece, the rows found
// settled) changes no picture: every frame equals the frame of the same run that forgets it all
// before each Draw, and so works every piece out afresh, for several lasers, move and spawn
// types, trail lengths and colours, on a few seeds.
TEST_F(LaserWormTransitionTest, WhatARunKeepsChangesNoFrame) {
    struct Case {
        LaserMoveType move;
        float strength;
        LaserSpawnType spawn;
        int lasers;
        int trailLength;
        bool trailColours;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {LaserMoveType::kNormal, 1, LaserSpawnType::kRandom, 4, 400, false, 11},
        {LaserMoveType::kNormal, 1, LaserSpawnType::kRandom, 4, 400, false, 12345},
        {LaserMoveType::kScatter, 0.5f, LaserSpawnType::kFromEdges, 6, 600, true, 7},
        {LaserMoveType::kStayApart, 1, LaserSpawnType::kFromCenter, 5, 300, true, 99},
        {LaserMoveType::kStraightLine, 1, LaserSpawnType::kFromTop, 2, 700, false, 3},
    };
    constexpr std::uint32_t kRunWidth = 120;
    constexpr std::uint32_t kRunHeight = 90;
    CFrame checks, gradient;
    fixtures::MakeChecksFrame(checks, kRunWidth, kRunHeight);
    gradient.Create(kRunWidth, kRunHeight, 32);
    for (std::uint32_t y = 0; y < kRunHeight; ++y)
        for (std::uint32_t x = 0; x < kRunWidth; ++x)
            fixtures::SetPixelWord(
                gradient, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                0xFF000040 | (x * 255 / kRunWidth) << 16 | (y * 255 / kRunHeight) << 8);
    const ColorValue trailColours[] = {ColorValue(255, 100, 0, 200), ColorValue(200, 0, 100, 90),
                                       ColorValue(0, 0, 255, 0)};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.seed);
        CABLaserWormTransition kept, forgetful;
        CFrame keptFrame, forgetfulFrame;
        for (CABLaserWormTransition* run : {&kept, &forgetful}) {
            run->SetTypes(test.move, test.strength, test.spawn);
            run->SetLaserCount(test.lasers);
            run->SetDesiredTrailLength(test.trailLength);
            if (test.trailColours)
                run->SetColors(ColorValue(255, 255, 255, 255), trailColours);
            GetRandom().Seed(test.seed);
            run->Start(&checks, &gradient);
        }
        keptFrame.CopyFrom(checks);
        forgetfulFrame.CopyFrom(checks);
        int frames = 0;
        for (; frames < 3000 && !kept.IsDone(); ++frames) {
            kept.Update(1.0f / 60);
            kept.Draw(keptFrame);
            forgetful.Update(1.0f / 60);
            forgetful.ReleaseWorkingMemory();
            forgetful.Draw(forgetfulFrame);
            ASSERT_TRUE(SamePixels(keptFrame, forgetfulFrame)) << "frame " << frames;
        }
        EXPECT_TRUE(kept.IsDone());
        EXPECT_TRUE(forgetful.IsDone());
        EXPECT_GT(frames, 20);
    }
}

}  // namespace
