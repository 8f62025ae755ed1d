#include <gtest/gtest.h>

#include "props/transitions/scroll_transition.h"
#include "support/props/transition_fixtures.h"

namespace {

using fixtures::kOpaqueBlue;
using fixtures::kOpaqueRed;

class ScrollTransitionTest : public fixtures::FrameTest {
protected:
    void SetUp() override {
        fixtures::MakeSolidFrame(a, 8, 4, kOpaqueRed);
        fixtures::MakeSolidFrame(b, 8, 4, kOpaqueBlue);
        fixtures::MakeSolidFrame(destination, 8, 4, 0);
    }
    std::uint32_t Colour(std::int32_t x, std::int32_t y) const {
        return fixtures::PixelWord(destination, x, y) | 0xFF000000;
    }
    CFrame a, b, destination;
    CABScrollTransition scroll;
};

// Halfway through, each direction has moved frame A by half the picture and brought the
// matching half of frame B in behind it.
TEST_F(ScrollTransitionTest, HalfwayEachDirectionShowsHalfOfEachFrame) {
    struct Case {
        ScrollDirection direction;
        std::int32_t x, y;    // a pixel that shows frame A
        std::int32_t bx, by;  // one that shows frame B
    };
    const Case cases[] = {{ScrollDirection::kRight, 4, 0, 3, 0},
                          {ScrollDirection::kLeft, 3, 0, 4, 0},
                          {ScrollDirection::kUp, 0, 1, 0, 2},
                          {ScrollDirection::kDown, 0, 2, 0, 1}};
    for (const Case& test : cases) {
        scroll.SetDirection(test.direction);
        scroll.Start(&a, &b);
        scroll.Update(1.0f);  // half of the two seconds
        EXPECT_FLOAT_EQ(scroll.GetProgress(), 0.5f);
        scroll.Draw(destination);
        EXPECT_EQ(Colour(test.x, test.y), kOpaqueRed) << static_cast<int>(test.direction);
        EXPECT_EQ(Colour(test.bx, test.by), kOpaqueBlue) << static_cast<int>(test.direction);
        EXPECT_FALSE(scroll.IsDone());
        scroll.Update(1.0f);
        EXPECT_TRUE(scroll.IsDone());
        scroll.Draw(destination);
        EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
    }
}

TEST_F(ScrollTransitionTest, NoScrollTimeShowsFrameBAtOnce) {
    scroll.SetTimeToScroll(0);
    scroll.Start(&a, &b);
    EXPECT_TRUE(scroll.IsDone());
    scroll.Draw(destination);
    EXPECT_TRUE(fixtures::ShowsColour(destination, kOpaqueBlue));
}

}  // namespace
