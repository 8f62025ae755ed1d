/*
 * Checks the named triggers that scripts raise, clear and test, both through statements and
 * expressions and directly on the set. All of them work on the one set behind
 * TriggerNameSet::Get(), so names raised in a test stay there until something removes them.
 */
#include <gtest/gtest.h>

#include "script/named_triggers.h"
#include "support/script/script_fixtures.h"

namespace {

bool CheckAndReset(const char* name) {
    CExpressionCheckAndResetTriggerNamed check;
    check.SetTriggerName(name);
    CExpressionValue out;
    CExpression::EvaluateImmediately(&check, out, nullptr, 0);
    return out.IsTrue();
}

}  // namespace

TEST(NamedTriggers, AreSetOnceAndTellCaseApart) {
    TriggerNameSet& triggers = TriggerNameSet::Get();
    CStatementSetTriggerNamed set;
    set.SetTriggerName("Door");
    EXPECT_EQ(fixtures::ExecutionsUntilDone(set, 0, 1), 1);
    EXPECT_TRUE(set.IsFinished());
    // Raising a name twice stores it once, which is why a single clear below is enough.
    CStatement::ExecuteImmediately(&set, nullptr, 0);
    EXPECT_TRUE(triggers.Contains("Door"));
    EXPECT_FALSE(triggers.Contains("door"));

    CStatementClearTriggerNamed clear;
    clear.SetTriggerName("Door");
    CStatement::ExecuteImmediately(&clear, nullptr, 0);
    EXPECT_FALSE(triggers.Contains("Door"));
    // Clearing a name that is already gone has no effect.
    CStatement::ExecuteImmediately(&clear, nullptr, 0);

    // The empty name is a name like any other; removing one keeps the order of the rest.
    for (const char* name : {"A", "", "B", "C"})
        triggers.Add(name);
    triggers.Remove("");
    EXPECT_EQ(triggers.Find("C"), triggers.Find("B") + 1);
    // The second argument is where the search starts, and that position is itself searched.
    EXPECT_EQ(triggers.Find("C", triggers.Find("C")), triggers.Find("C"));
    EXPECT_EQ(triggers.Find("Z", 0), -1);
}

TEST(NamedTriggers, CheckAndResetSeesEachRaisingOnce) {
    TriggerNameSet::Get().Add("KeyFound");
    CExpressionCheckTriggerNamed check;
    check.SetTriggerName("KeyFound");
    CExpressionValue out;
    CExpression::EvaluateImmediately(&check, out, nullptr, 0);
    EXPECT_TRUE(out.IsTrue());
    // The plain check above left the trigger raised; this one lowers it, so the next finds
    // nothing.
    EXPECT_TRUE(CheckAndReset("KeyFound"));
    EXPECT_FALSE(CheckAndReset("KeyFound"));
}
