/*
 * Spawns floating scores and checks their text, their place, the points they book and their course
 * from appearing to being marked for deletion. A spawn rounds the points, adds the rounded number
 * to the level score and, if a screen is up, puts a prop on its top layer, clear of the scores
 * already there. Update then raises and fades the prop over two seconds. The last test draws two
 * scores of different age and compares their pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frames/dirty/dirty_rect_frame.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"
#include "game/board/floating_score.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "shapes/fonts/font.h"
#include "support/game/board_content.h"
#include "support/props/prop_fixtures.h"
#include "support/shapes/picture_files.h"

namespace {

// One frame at 60 frames per second.
constexpr float kStep = 1.0f / 60;

class FloatingScoreTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::UsePropPlugins();
        layout = &fixtures::PushPlayScreen();
    }
    void TearDown() override { GetPlayfieldStack().Clear(); }

    static FPoint PositionOf(const CProp& prop) {
        FPoint at;
        prop.GetCurrentPosition(at);
        return at;
    }

    fixtures::TestBoard board;
    fixtures::PropTestScreen screen;
    // Borrowed from the playfield stack; the fixture does not delete it.
    CPlayfieldLayout* layout = nullptr;
};

TEST(FloatingScoreRounding, ShowsTheNearestFiftyAndAtLeastAHundred) {
    // Halves round up: 125 gives 150 and 175 gives 200, while 174 falls to 150. The floor comes on
    // top: 74 is nearest to 50 and is raised to 100, as are zero and negative points.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 100},     {74, 100},  {100, 100},
                                                           {125, 150},   {174, 150}, {175, 200},
                                                           {1234, 1250}, {-30, 100}};
    for (auto [points, shown] : cases)
        EXPECT_EQ(RoundFloatingScore(points), shown) << points;
}

TEST_F(FloatingScoreTest, ShowsTheRoundedPointsOnTheTopLayerAndBooksThem) {
    CPropParvelFloatingScore* score = SpawnFloatingScore(1234, {200, 300});
    ASSERT_NE(score, nullptr);
    CPlayfieldLayer* top = layout->GetLayer(layout->GetLayerCount() - 1);
    ASSERT_EQ(top->GetPropCount(), 1u);
    EXPECT_EQ(top->GetProp(0), score);
    DString expected;
    expected.FormatWithThousands(1250);
    EXPECT_EQ(score->GetText().GetText(), expected);
    EXPECT_EQ(score->GetText().GetSource(), expected);
    // The rounded 1250 is booked, not the 1234 passed in, so the total agrees with what the player
    // sees.
    EXPECT_EQ(board.levelScore, 1250);
    EXPECT_EQ(PositionOf(*score), (FPoint{200, 300}));

    // A second score at the spot stacks 30 pixels below with a sideways jitter; a third below
    // both.
    CPropParvelFloatingScore* second = SpawnFloatingScore(40, {200, 300});
    CPropParvelFloatingScore* third = SpawnFloatingScore(40, {200, 300});
    // Each step down is 30 pixels with up to 30 sideways. The third score takes two steps, which
    // gives 360 and a sideways limit of 60.
    EXPECT_EQ(PositionOf(*second).y, 330);
    EXPECT_LE(std::fabs(PositionOf(*second).x - 200), 30.0f);
    EXPECT_EQ(PositionOf(*third).y, 360);
    EXPECT_LE(std::fabs(PositionOf(*third).x - 200), 60.0f);
    // Both scores of 40 are raised to 100: 1250 + 100 + 100.
    EXPECT_EQ(board.levelScore, 1450);

    // Near the top of the screen a score moves down.
    EXPECT_EQ(PositionOf(*SpawnFloatingScore(100, {500, 10})).y, 40);

    // Without a screen nothing is shown, yet the points count.
    GetPlayfieldStack().Clear();
    // Callers have to expect null here. The total still grows, from 1550 after the score near the
    // top to 1650.
    EXPECT_EQ(SpawnFloatingScore(100, {500, 300}), nullptr);
    EXPECT_EQ(board.levelScore, 1650);
}

TEST_F(FloatingScoreTest, RisesFadesAndGoes) {
    CPropParvelFloatingScore* score = SpawnFloatingScore(500, {400, 300});
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetTimeToLive(), 2.0f);
    EXPECT_EQ(score->GetAlpha(), 255u);
    int steps = 0;
    score->Update(1.0f);
    EXPECT_NEAR(score->GetRise(), 20.0f, 0.01f);
    EXPECT_EQ(score->GetAlpha(), 180u);
    // The single update of one second counts as 60 small steps, so the step count stays a measure
    // of the whole life.
    steps = 60;
    // The bound ends the loop if the score is never marked. Update only marks the prop, so its
    // rise can still be read afterwards.
    while (!score->IsMarkedForDeletion() && steps < 1000) {
        score->Update(kStep);
        ++steps;
    }
    EXPECT_NEAR(score->GetRise(), 40.0f, 0.5f);
    // Adding up sixtieths is inexact, so the end may fall a step or two off the full two seconds.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 2.0f, 2 * kStep);
}

// The score in the default font, fresh and halfway through its life, above a marker of its
// spot: the text stands 20 pixels above the spot and is fainter later.
TEST_F(FloatingScoreTest, DrawsItsTextFadingAboveTheSpot) {
    // Glyphs as plain 32-bit frames, which the fading blit reads.
    const std::uint32_t depth = GetDefaultBitDepth();
    // Both settings are global. The old values are kept and put back at the end, so that later
    // tests see them unchanged.
    const bool runLength = IsRunLengthEnabled();
    SetDefaultBitDepth(32);
    SetRunLengthEnabled(false);
    auto font = std::make_unique<CFont>();
    font->SetPointSize(22);
    board.tuning.floatingTextFont = fixtures::AddFont("Score Font", std::move(font));
    CDirtyRectFrame& frame = screen.Screen();
    // Finds the highest low byte in the 70 rows above the spots. No component of the background
    // exceeds 60, so a larger value has to come from the text.
    auto brightest = [&](std::int32_t left, std::int32_t right) {
        std::uint32_t most = 0;
        for (std::int32_t y = 230; y < 300; ++y)
            for (std::int32_t x = left; x < right; ++x)
                most = std::max(most, frame.GetPixel(x, y) & 0xFFu);
        return most;
    };
    frame.FillRect(IRect{0, 0, 800, 600}, ColorValue(20, 30, 60));
    CPropParvelFloatingScore* fresh = SpawnFloatingScore(1500, {250, 300});
    CPropParvelFloatingScore* older = SpawnFloatingScore(1500, {550, 300});
    ASSERT_NE(fresh, nullptr);
    // Sixty steps make one second, half of the score's life.
    for (int i = 0; i < 60; ++i)
        older->Update(kStep);
    fresh->Draw();
    older->Draw();
    const std::uint32_t freshInk = brightest(200, 300), olderInk = brightest(500, 600);
    EXPECT_GT(freshInk, 200u);
    EXPECT_GT(olderInk, 60u);
    EXPECT_LT(olderInk, freshInk);
    // Nothing below the spot.
    for (std::int32_t x = 200; x < 300; ++x)
        EXPECT_EQ(frame.GetPixel(x, 305) & 0xFFFFFFu,
                  ColorValue(20, 30, 60).GetPixel32() & 0xFFFFFFu);
    // Drawn after the pixels are measured, only to mark the two spots in the saved picture.
    frame.FillRect(IRect{248, 298, 253, 303}, ColorValue(255, 0, 0));
    frame.FillRect(IRect{548, 298, 553, 303}, ColorValue(255, 0, 0));
    EXPECT_FALSE(fixtures::WritePicture(frame, "floating scores").empty());
    SetDefaultBitDepth(depth);
    SetRunLengthEnabled(runLength);
}

}  // namespace
