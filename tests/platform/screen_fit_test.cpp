// Placing the 800 x 600 picture in outputs of other sizes, and mapping the pointer back.

#include <gtest/gtest.h>

#include "platform/screen_fit.h"

using namespace platform;

TEST(ScreenFit, ScalesWithTheAspectKeptAndCentres) {
    struct Case {
        int outputWidth, outputHeight;
        int left, top, width, height;
    };
    // The smaller of the two ratios decides. For 1280 x 800 that is 800 / 600, so the width is 800
    // * 4 / 3, rounded down to 1066, and the left border is (1280 - 1066) / 2 = 107.
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600},     {1600, 1200, 0, 0, 1600, 1200},
        {1280, 800, 107, 0, 1066, 800}, {1920, 1080, 240, 0, 1440, 1080},
        {1280, 1024, 0, 32, 1280, 960}, {400, 600, 0, 150, 400, 300},
    };
    for (const Case& c : cases) {
        const ScreenFit fit(c.outputWidth, c.outputHeight);
        EXPECT_EQ((std::array{fit.Left(), fit.Top(), fit.Width(), fit.Height()}),
                  (std::array{c.left, c.top, c.width, c.height}))
            << c.outputWidth << " x " << c.outputHeight;
    }
}

// Without this a click lands a pixel off the button it was aimed at.
TEST(ScreenFit, MapsEveryScreenPixelBackToItselfWhenScaledUp) {
    // No output here is smaller than the screen: scaled down, several screen pixels share one
    // output pixel and cannot all map back.
    const std::pair<int, int> outputs[] = {{800, 600}, {1280, 800}, {1920, 1080}, {1280, 1024}};
    for (auto [width, height] : outputs) {
        const ScreenFit fit(width, height);
        for (int x = 0; x < kScreenWidth; ++x) {
            const ScreenPoint there = fit.ToOutput(x, 0);
            ASSERT_EQ(fit.ToScreen(there.x, there.y).x, x) << width << " x " << height;
        }
        for (int y = 0; y < kScreenHeight; ++y) {
            const ScreenPoint there = fit.ToOutput(0, y);
            ASSERT_EQ(fit.ToScreen(there.x, there.y).y, y) << width << " x " << height;
        }
    }
}

TEST(ScreenFit, PutsTheBordersOutsideTheScreen) {
    const ScreenFit fit(1280, 800);
    EXPECT_LT(fit.ToScreen(0, 400).x, 0);
    // The division has to round down: (106 - 107) * 800 / 1066 is about -0.75, and rounding toward
    // zero would put the border in column 0.
    EXPECT_EQ(fit.ToScreen(106, 400).x, -1);
    EXPECT_EQ(fit.ToScreen(107, 400).x, 0);
    EXPECT_EQ(fit.ToScreen(1172, 400).x, 799);
    // The picture ends at 107 + 1066 = 1173, which is the first column of the right border.
    EXPECT_EQ(fit.ToScreen(1173, 400).x, 800);
    EXPECT_EQ(fit.ToScreen(640, 400), (ScreenPoint{400, 300}));
}
