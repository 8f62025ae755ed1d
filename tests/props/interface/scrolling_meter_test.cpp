/*
 * Feeds mouse messages to a scrolling meter and checks the position it reports, the statements it
 * runs and the pixels it draws. Each test first sets the amounts above, below and inside the
 * window, from which the grip's size and place follow. Input then goes straight to the meter's
 * HandleInput, and counting statements bound to the fixture's counters show which reaction took
 * place. The last tests cover extremes: no content beyond the window, a tiny window, a wheel turn
 * of zero and a bar of no height.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/messages/message.h"
#include "props/interface/scrolling_meter.h"
#include "support/props/interface_fixtures.h"
#include "support/props/prop_fixtures.h"

namespace {

// The meter stands at (100, 100): a bar 25 wide (12 either side) and 120 high.
constexpr std::int32_t kX = 100;
constexpr std::int32_t kTop = 100;

class ScrollingMeterTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures::RegisterPropsForTests();
        m_Meter.ResetToDefaults();
        m_Meter.SetPositionInt(IPoint{kX, kTop});
        // The order matters: bar click, grip move, wheel up, wheel down. The statements write
        // through pointers to this fixture's members, which start at zero for each test.
        m_Meter.SetStatements(CTestCountStatement::Counting(&m_BarClicks),
                              CTestCountStatement::Counting(&m_GripMoves),
                              CTestCountStatement::Counting(&m_WheelUps),
                              CTestCountStatement::Counting(&m_WheelDowns));
    }
    // The window's share of the sum of the three amounts sizes the grip: 0, 300 and 100 give 100 /
    // 400 = 0.25, or 30 pixels of a 120-pixel bar.
    void SetContent(std::int32_t above, std::int32_t below, std::int32_t window) {
        m_Meter.SetExpressions(CTestValueExpression::Int(above), CTestValueExpression::Int(below),
                               CTestValueExpression::Int(window));
    }
    void PressAt(std::int32_t x, std::int32_t y) {
        m_Meter.HandleInput(CMouseDownMessage(0, kMouseLeft, {x, y}));
    }

    fixtures::PropTestScreen m_Screen;
    CPropScrollingMeter m_Meter;
    int m_BarClicks = 0;
    int m_GripMoves = 0;
    int m_WheelUps = 0;
    int m_WheelDowns = 0;
};

TEST_F(ScrollingMeterTest, TheGripCentreFollowsAPressOnTheBar) {
    SetContent(0, 300, 100);
    EXPECT_EQ(m_Meter.GetGripTop(), 0);
    EXPECT_FLOAT_EQ(m_Meter.GetGripFraction(), 0.25f);
    // The bar's middle lies below the 30-pixel grip: a click on the bar.
    PressAt(kX, kTop + 60);
    // Centred on 60, the 30-pixel grip has its top at 45, half of the 90 pixels it can travel. The
    // drag to 200 below would put the top at 185, past the end, so the position stops at 1.
    EXPECT_FLOAT_EQ(m_Meter.GetDesiredPosition(), 0.5f);
    EXPECT_EQ(m_BarClicks, 1);
    EXPECT_TRUE(m_Meter.IsDragging());
    // Dragging moves the grip; the statements read the position.
    m_Meter.HandleInput(CMouseMovedMessage(0, {kX, kTop + 200}, {0, 140}));
    EXPECT_FLOAT_EQ(m_Meter.GetDesiredPosition(), 1.0f);
    // One, not two: the press on the bar ran only the bar's statement, and the drag ran this one.
    EXPECT_EQ(m_GripMoves, 1);
    CExpressionGetScrollingMeterDesiredPostition read;
    CExpressionValue value;
    CExpression::EvaluateImmediately(&read, value, &m_Meter, 0);
    EXPECT_FLOAT_EQ(value.GetFloat(), 1.0f);
    // Without a meter to read from, the expression yields 0.
    CExpression::EvaluateImmediately(&read, value, nullptr, 0);
    EXPECT_FLOAT_EQ(value.GetFloat(), 0.0f);
    CMouseUpMessage up(0, kMouseLeft, {kX, kTop});
    m_Meter.HandleInput(up);
    EXPECT_FALSE(m_Meter.IsDragging());
    // The release ends the drag but stays unhandled, even though the meter reacted to it.
    EXPECT_EQ(up.GetHandled(), 0u);
}

TEST_F(ScrollingMeterTest, PressesReachEightPixelsBesideTheBar) {
    SetContent(0, 300, 100);
    // The reach is half-open: with the bar from 88 to 112, a press is taken from 80 up to and
    // including 119, and 120 is already outside.
    const std::pair<std::int32_t, bool> cases[] = {
        {kX - 12 - 8, true}, {kX - 12 - 9, false}, {kX + 12 + 7, true}, {kX + 12 + 8, false}};
    for (const auto& [x, taken] : cases) {
        CMouseDownMessage down(0, kMouseLeft, {x, kTop + 10});
        m_Meter.HandleInput(down);
        EXPECT_EQ(down.GetHandled() != 0, taken) << x;
    }
    // On the grip the press moves it.
    EXPECT_EQ(m_GripMoves, 2);
}

TEST_F(ScrollingMeterTest, WithoutContentOnlyTheBackgroundShowsYetPressesCount) {
    SetContent(0, 0, 100);
    m_Screen.Screen().Clear();
    m_Meter.Draw();
    // The background's colour (185, 0, 0) blended onto black, no grip colours.
    const std::uint8_t* pixel = m_Screen.Screen().PixelAddress(kX, kTop + 5);
    EXPECT_GT(pixel[2], 0);
    EXPECT_EQ(pixel[1], 0);
    PressAt(kX, kTop + 30);
    EXPECT_TRUE(m_Meter.IsDragging());
    // The sum requires exactly one statement to run but leaves open whether the press counts as
    // bar or grip.
    EXPECT_EQ(m_BarClicks + m_GripMoves, 1);
}

TEST_F(ScrollingMeterTest, ATinyWindowDrawsTheSmallestGrip) {
    SetContent(0, 10000, 1);
    m_Screen.Screen().Clear();
    m_Meter.Draw();
    // The grip's green outline and fill, from the top down.
    std::int32_t green = 0;
    for (std::int32_t y = kTop; y < kTop + 120; ++y)
        green += m_Screen.Screen().PixelAddress(kX, y)[1] != 0 ? 1 : 0;
    // The window's share is 1 / 10001 of 120 pixels, far below one pixel, yet seven rows are
    // drawn.
    EXPECT_EQ(green, 7);
}

TEST_F(ScrollingMeterTest, AWheelTurnOfNoNotchesCountsAsDown) {
    // The expected counts are running totals. The turn of -2 raises the total from 1 to 2, so a
    // message runs the statement once however many notches it carries.
    const std::pair<std::int32_t, int> cases[] = {{1, 0}, {0, 1}, {-2, 2}};
    for (const auto& [notches, downs] : cases) {
        m_Meter.HandleInput(CMouseWheelMovedMessage(0, notches, {kX, kTop}));
        EXPECT_EQ(m_WheelDowns, downs) << notches;
    }
    EXPECT_EQ(m_WheelUps, 1);
}

TEST_F(ScrollingMeterTest, ABarOfNoHeightDividesByNothing) {
    SetContent(50, 50, 10);
    m_Meter.SetMeterHeight(0);
    EXPECT_EQ(m_Meter.GetGripFraction(), 0.0f);
    EXPECT_EQ(m_Meter.PositionFromY(kTop + 40), 0.0f);
    // Nothing is checked after this call; the test only needs drawing to return with a height of
    // zero.
    m_Meter.Draw();
}

}  // namespace
