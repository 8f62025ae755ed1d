/*
 * Checks the timed change of game speed that scripts can set. Setter statements are built from
 * text and executed, which installs the program's current change; the tests then advance it by
 * hand and read its multipliers. While it runs, a check point's multiplier blends towards that of
 * the next one, or towards 1 after the last, and advancing answers the scaled time step.
 */
#include "props/timing/speed_change.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/script_hooks.h"
#include "support/props/prop_fixtures.h"

namespace {

// The optional last argument goes inside the braces of the check point, so it has to be complete
// lines ending in a line break.
std::string CheckPoint(const char* seconds, const char* general, const char* exempt,
                       const std::string& onEnter = "") {
    return "Check Point=CSpeedChangeCheckPoint\n{\nTime in CheckPoint=" + std::string(seconds) +
           "\nGeneral Multiplier=" + general + "\nExempt Multiplier=" + exempt + "\n" + onEnter +
           "}\n";
}

// A statement that sets the change written by hand.
std::unique_ptr<CStatement> SetterOf(const std::string& checkPoints) {
    std::unique_ptr<CObject> read = fixtures::ReadPropObjectText(
        "CStatementSetCurrentSpeedChange\n{\nSpeed Change=CSpeedChange\n{\nCheck Point "
        "List=Array\n{\n" +
        checkPoints + "}\n}\n}\n");
    EXPECT_NE(read, nullptr);
    return std::unique_ptr<CStatement>(static_cast<CStatement*>(read.release()));
}

class SpeedChangeTest : public testing::Test {
protected:
    void TearDown() override {
        // The current change and the script hooks are shared by the program and would carry over
        // into the next test.
        SetCurrentSpeedChange(nullptr);
        [[maybe_unused]] auto previous = SetScriptHooks(nullptr);
    }

    static CSpeedChange& Current() { return *GetCurrentSpeedChange(); }
};

TEST_F(SpeedChangeTest, OneCheckPointBlendsBackToNormalAndEnds) {
    std::unique_ptr<CStatement> setter = SetterOf(CheckPoint("1", "0.5", "1"));
    CStatement::ExecuteImmediately(setter.get(), nullptr, 0);
    ASSERT_NE(GetCurrentSpeedChange(), nullptr);
    EXPECT_TRUE(Current().IsRunning());
    EXPECT_EQ(Current().GetGeneralMultiplier(), 1.0f) << "right after the start";

    // Halfway through the second the general multiplier is 0.5 + 0.5 * 0.5 = 0.75. The exempt one
    // is divided by it, so exempt things keep normal speed once both are applied.
    EXPECT_FLOAT_EQ(AdvanceCurrentSpeedChange(0.5f), 0.5f * 0.75f);
    EXPECT_FLOAT_EQ(Current().GetExemptMultiplier(), 1.0f / 0.75f);
    InstallSpeedChangeScriptHooks();
    EXPECT_FLOAT_EQ(GetScriptHooks().GetExemptTimeScale(), 1.0f / 0.75f);

    (void)AdvanceCurrentSpeedChange(0.5f);
    EXPECT_TRUE(Current().IsRunning()) << "a duration is left only when exceeded";
    // The elapsed time was exactly 1 and now exceeds the duration, which ends the change; the step
    // comes back unscaled.
    EXPECT_FLOAT_EQ(AdvanceCurrentSpeedChange(0.25f), 0.25f);
    EXPECT_FALSE(Current().IsRunning());
    EXPECT_EQ(GetScriptHooks().GetExemptTimeScale(), 1.0f);
}

TEST_F(SpeedChangeTest, ALongStepPassesOneCheckPointAndAnEmptyChangeNeverRuns) {
    std::unique_ptr<CStatement> setter =
        SetterOf(CheckPoint("1", "0.5", "1") + CheckPoint("1", "0.25", "1"));
    CStatement::ExecuteImmediately(setter.get(), nullptr, 0);
    (void)AdvanceCurrentSpeedChange(2.0f);
    // A step leaves one check point at most and drops the surplus: the second point starts at its
    // own 0.25, though the remaining second would have blended it to 1.
    EXPECT_EQ(Current().GetCurrentIndex(), 1u);
    EXPECT_FLOAT_EQ(Current().GetGeneralMultiplier(), 0.25f);

    std::unique_ptr<CStatement> empty = SetterOf("");
    CStatement::ExecuteImmediately(empty.get(), nullptr, 0);
    EXPECT_FALSE(Current().IsRunning());
    EXPECT_EQ(AdvanceCurrentSpeedChange(1.0f), 1.0f);
}

TEST_F(SpeedChangeTest, ACheckPointWithoutDurationTakesItsEndValueAndLeavesOnTheNextStep) {
    std::unique_ptr<CStatement> setter = SetterOf(
        CheckPoint("1", "0.5", "1") + CheckPoint("0", "0.2", "1") + CheckPoint("1", "0.4", "1"));
    CStatement::ExecuteImmediately(setter.get(), nullptr, 0);
    Current().GoToCheckPoint(1);
    // With a duration of 0 there is nothing to blend over, so the point takes the next one's 0.4
    // and not its own 0.2.
    EXPECT_FLOAT_EQ(Current().GetGeneralMultiplier(), 0.4f);
    EXPECT_FLOAT_EQ(Current().GetExemptMultiplier(), 1.0f / 0.4f);
    (void)AdvanceCurrentSpeedChange(0.01f);
    EXPECT_EQ(Current().GetCurrentIndex(), 2u);
}

TEST_F(SpeedChangeTest, AStageThatSetsANewChangeSurvivesItsOwnReplacement) {
    const std::string inner = CheckPoint("3", "0.1", "1");
    const std::string onEnter =
        "On Stage Enter=CStatementSetCurrentSpeedChange\n{\nSpeed Change=CSpeedChange\n{\n"
        "Check Point List=Array\n{\n" +
        inner + "}\n}\n}\n";
    std::unique_ptr<CStatement> setter =
        SetterOf(CheckPoint("1", "0.5", "1") + CheckPoint("1", "0.5", "1", onEnter));
    CStatement::ExecuteImmediately(setter.get(), nullptr, 0);
    // Kept for comparing addresses and not to be dereferenced later, because the next step
    // replaces this change while it is still advancing.
    const CSpeedChange* first = GetCurrentSpeedChange();
    (void)AdvanceCurrentSpeedChange(1.5f);
    ASSERT_NE(GetCurrentSpeedChange(), first);
    EXPECT_EQ(Current().GetCheckPointCount(), 1u);
    EXPECT_TRUE(Current().IsRunning());
    (void)AdvanceCurrentSpeedChange(1.0f);
    // One second of three has passed: 0.1 + 0.9 / 3 = 0.4. None of the earlier 1.5 seconds went to
    // the new change.
    EXPECT_FLOAT_EQ(Current().GetGeneralMultiplier(), 0.1f + 0.9f / 3.0f);
}

}  // namespace
