#include <gtest/gtest.h>

#include "props/transitions/flip_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

constexpr std::uint32_t kUnderlay = 0x00080400;  // (8, 4, 0) as red, green, blue

class FlipTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, 40, 4, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 40, 4, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, 40, 4, 0);
        flip.ResetToDefaults();
    }
    std::uint32_t Colour(std::int32_t x) const {
        return fixtures::PixelWord(destination, x, 1) & 0x00FFFFFF;
    }
    CFrame a, b, destination;
    CABFlipTransition flip;
};

TEST_F(FlipTransitionTest, TurnsOverInAboutThreeAndAHalfSecondsOntoFrameB) {
    flip.Start(&a, &b);
    flip.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueRed)) << "face on, fully lit";
    int frames = 0;
    while (!flip.IsDone() && frames < 1000) {
        flip.Update(1.0f / 60);
        flip.Draw(destination);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 3.4641, 0.02);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

TEST_F(FlipTransitionTest, HalfwayTheUnderlayFillsBothSidesOfTheNarrowedBoard) {
    flip.Start(&a, &b);
    flip.Update(2.0f);  // a third of a half turn: the board is half as wide
    flip.Draw(destination);
    EXPECT_EQ(Colour(0), kUnderlay);
    EXPECT_EQ(Colour(39), kUnderlay);
    const std::uint32_t middle = Colour(20);
    EXPECT_EQ(middle & 0x0000FFFF, 0u) << "the front, shaded";
    EXPECT_GT(middle >> 16, 100u);
    EXPECT_FALSE(flip.IsDone());
}

TEST_F(FlipTransitionTest, WithoutAccelerationShowsFrameBAtOnce) {
    flip.SetRotationAcceleration(0);
    flip.Start(&a, &b);
    flip.Draw(destination);
    EXPECT_TRUE(flip.IsDone());
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

TEST_F(FlipTransitionTest, ShadesByTheAngleToTheLight) {
    flip.SetLight(0, 0.2f);
    EXPECT_FLOAT_EQ(flip.GetShade(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(flip.GetShade(0, -1), 0.2f);
    flip.SetLight(-0.5f, 0.2f);
    EXPECT_FLOAT_EQ(flip.GetShade(1, 0), 1.0f) << "face on is fully lit whatever the light";
    EXPECT_FLOAT_EQ(flip.GetShade(-1, 0), 0.2f);
}

}  // namespace
