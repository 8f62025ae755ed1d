/*
 * Checks a fade from a red frame to a blue one: start it, update it by time steps, draw it and
 * look at the pixels. Progress moves with updates and not with draws, and a new start sets it
 * back. The blit type used for blending is shared, so its alpha is checked after drawing.
 */
#include <gtest/gtest.h>

#include "pixels/transparent_mask_blit_type.h"
#include "props/transitions/alpha_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

class AlphaTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, 8, 4, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 8, 4, kOpaqueBlue);
        // Neither red nor blue, so a colour found later must have been drawn.
        fixtures::MakeSolidFrame(destination, 8, 4, 0);
        fade.ResetToDefaults();
    }
    CFrame a, b, destination;
    CABAlphaTransition fade;
};

TEST_F(AlphaTransitionTest, FadesOverItsDefaultTimeAndKeepsShowingFrameB) {
    fade.Start(&a, &b);
    EXPECT_FALSE(fade.IsDone());
    fade.Update(0.625f);
    fade.Draw(destination);
    const std::uint32_t half = fixtures::PixelWord(destination, 3, 2);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 4);  // red
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 4);          // blue
    EXPECT_FLOAT_EQ(TransparentMaskBlitType.GetAlpha(), 1.0f);

    // The total is now 1.249, just short of the default 1.25 seconds; the next 0.001 completes it.
    fade.Update(0.624f);
    EXPECT_FALSE(fade.IsDone());
    fade.Update(0.001f);
    EXPECT_TRUE(fade.IsDone());
    for (int extra = 0; extra < 2; ++extra) {
        fade.Update(0.5f);
        fade.Draw(destination);
        EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue)) << extra;
    }
    EXPECT_FLOAT_EQ(TransparentMaskBlitType.GetAlpha(), 1.0f);
}

TEST_F(AlphaTransitionTest, NoFadeTimeShowsFrameBAtOnce) {
    fade.SetTimeToFade(0);
    fade.Start(&a, &b);
    EXPECT_TRUE(fade.IsDone());
    fade.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

TEST_F(AlphaTransitionTest, StartingAgainDropsTheProgress) {
    fade.Start(&a, &b);
    // Goes well past the end, so the red frame below can only come from the restart.
    fade.Update(2.0f);
    fade.Start(&a, &b);
    EXPECT_FALSE(fade.IsDone());
    fade.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueRed));
}

}  // namespace
