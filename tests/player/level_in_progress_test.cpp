/*
 * Checks how CLevelInProgress counts piece actions and shares out play time, what a new attempt
 * clears, and which colours CParvelData gives when it has none of its own. An action is charged
 * with the time added by AddPlayTime since the action before it, so the order of calls within a
 * test decides the expected numbers.
 */
#include <gtest/gtest.h>

#include "game/rules/parvel_data.h"
#include "player/level_in_progress.h"

namespace {

class LevelInProgressTest : public testing::Test {
protected:
    void SetUp() override { m_Live.ResetToDefaults(); }
    CLevelInProgress m_Live;
};

TEST_F(LevelInProgressTest, ActionsCountPerPieceKindWithTheTimeSinceTheLastOne) {
    m_Live.AddPlayTime(2);
    m_Live.RecordShapeAction(ShapeAction::kPlaced, 3);
    // Nothing has passed since: a placement is not counted, but the time and flags still reset.
    m_Live.RecordShapeAction(ShapeAction::kWheelRotated, 3);
    // The rotation just before this has set wheelRotatedPiece, so the check below shows that even
    // an uncounted placement clears it.
    m_Live.RecordShapeAction(ShapeAction::kPlaced, 3);
    const CPerShapeStats& stats = m_Live.levelStats.GetShapeStats(3);
    EXPECT_EQ(stats.placed, 1u);
    EXPECT_FLOAT_EQ(stats.timePlacing, 2);
    EXPECT_FALSE(m_Live.wheelRotatedPiece);

    // The earlier rotation counted once and the placement then cleared the flag. Of these three
    // only the first counts, as the flag stays set afterwards, so the total is 2 and not 4.
    for (int i = 0; i < 3; ++i)
        m_Live.RecordShapeAction(ShapeAction::kWheelRotated, 3);
    EXPECT_EQ(m_Live.levelStats.GetShapeStats(3).wheelRotated, 2u);
    // A power-up use keeps the turn flags and asks for no kind.
    m_Live.AddPlayTime(1);
    m_Live.RecordShapeAction(ShapeAction::kPowerUpUsed, 99);
    EXPECT_TRUE(m_Live.wheelRotatedPiece);
    EXPECT_EQ(m_Live.levelStats.powerUpsUsed, 1u);
    EXPECT_FLOAT_EQ(m_Live.levelStats.timeUsingPowerUps, 1);
    EXPECT_EQ(m_Live.levelStats.shapeStats.Count(), 1u);
    // The sum of both AddPlayTime calls, 2 + 1. Charging time to an action takes nothing away from
    // the total.
    EXPECT_FLOAT_EQ(m_Live.levelStats.playTime, 3);
}

// GetShapeStats makes the entry it is asked for, so asking for kind 1 gives the reset something to
// remove; without it the final count of 0 would prove nothing.
TEST_F(LevelInProgressTest, ANewAttemptKeepsTheLevelAndPulseAndStartsTheCountsAgain) {
    m_Live.levelStats.levelSet = 2;
    m_Live.levelStats.level = 5;
    m_Live.levelStats.wormsStomped = 4;
    m_Live.levelStats.playTime = 10;
    m_Live.shapeHintPulseRatio = 0.5f;
    m_Live.numFalconsGenerated = 3;
    (void)m_Live.levelStats.GetShapeStats(1);
    m_Live.ResetForNewAttempt();
    EXPECT_EQ(m_Live.levelStats.levelSet, 2u);
    EXPECT_EQ(m_Live.levelStats.level, 5u);
    EXPECT_EQ(m_Live.levelStats.wormsStomped, 0u);
    EXPECT_EQ(m_Live.levelStats.playTime, 0);
    EXPECT_EQ(m_Live.levelStats.shapeStats.Count(), 0u);
    EXPECT_EQ(m_Live.numFalconsGenerated, 0u);
    EXPECT_FLOAT_EQ(m_Live.shapeHintPulseRatio, 0.5f);
}

TEST(ParvelData, OpenColoursByDepthFallBackToMagentaOutsideTheList) {
    // Depth 0 gets the fallback as well, because an object that was only reset has no open colours
    // in its list.
    CParvelData data;
    data.ResetToDefaults();
    const std::uint32_t magenta = ColorValue(255, 0, 255, 255).GetPixel32();
    for (int depth : {-1, 0, 1})
        EXPECT_EQ(data.GetOpenFilledColorByDepth(depth)->GetPixel32(), magenta) << depth;
    EXPECT_EQ(data.GetPrimitiveOpenOutline()->GetPixel32(),
              ColorValue(64, 64, 64, 255).GetPixel32());
    EXPECT_EQ(data.GetNumLevelsPerBin(), 3);
}

}  // namespace
