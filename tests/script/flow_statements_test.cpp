/*
 * Runs the statements that control a script's flow, frame by frame, and checks when each one
 * reports that it is done. Most statements are read from their text form, and a fixture executes
 * them with a fixed time step until they finish or a limit is reached, returning the number of
 * executions, or 0 at the limit. Probe statements write to a shared log, which shows what was
 * begun and run. Tests that read the log clear it first, since it outlives a single test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/constant_expressions.h"
#include "script/flow_statements.h"
#include "script/named_triggers.h"
#include "script/script.h"
#include "script/script_hooks.h"
#include "script/statement_lists.h"
#include "support/script/script_fixtures.h"

namespace {

// Sixty of these steps need not add up to exactly one second in floating point, so a timed wait
// may end a frame late. The tests allow for that frame or round to seconds.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kPatience = 10000;  // frames, far beyond any wait below

// Starts with "Statement=", so several results can be joined into the entries of one array. The
// seconds go in as text, unchecked.
std::string WaitText(const char* seconds) {
    return std::string("Statement=CStatementWait\n{\nTime To Wait=CExpressionNumber\n{\nValue=") +
           seconds + "\n}\n}\n";
}

// The statements must be complete array entries, each ending in a newline, such as WaitText
// returns. An empty string gives an empty list.
std::string MultiText(const char* mode, const std::string& statements) {
    return std::string("CStatementMulti\n{\nStatements=Array\n{\n") + statements +
           "}\nHow to Know When Done=" + mode + "\n}\n";
}

// Rounds to the nearest second, which hides a frame of drift: 60 and 61 frames both give 1.
int Seconds(int frames) {
    return static_cast<int>(static_cast<float>(frames) * kStep + 0.5f);
}

std::unique_ptr<CExpression> Number(float value) {
    auto number = std::make_unique<CExpressionNumber>();
    number->SetValue(value);
    return number;
}

std::unique_ptr<CStatement> Wait(float seconds) {
    auto wait = std::make_unique<CStatementWait>();
    wait->SetTimeToWait(Number(seconds));
    return wait;
}

}  // namespace

TEST(FlowStatements, FrameWaitCompletesOnItsFourthExecution) {
    auto wait = fixtures::ReadAs<CStatementWaitForNumberOfFrames>(
        "CStatementWaitForNumberOfFrames\n{\n\tWait For=3\n}\n");
    ASSERT_NE(wait, nullptr);
    // Waiting for 3 frames means three executions that are not done and a fourth that is.
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*wait, kStep, kPatience), 4);
    // A copy never begun waits as long.
    std::unique_ptr<CObject> copy = wait->Clone();
    auto& unbegun = static_cast<CStatementWaitForNumberOfFrames&>(*copy);
    int executions = 0;
    // The count goes up after the finishing execution too, so it includes that one. The cap of 10
    // ends the loop if the copy never finishes.
    for (bool done = false; !done && executions < 10; ++executions) {
        ScriptContext context;
        // Starts as true; a statement that is still waiting has to clear it.
        context.done = true;
        unbegun.Execute(context);
        done = context.done;
    }
    EXPECT_EQ(executions, 4);
}

TEST(FlowStatements, TimedWaitCountsItsFirstFrame) {
    auto second = fixtures::ReadAs<CStatementWait>(
        "CStatementWait\n{\nTime To Wait=CExpressionNumber\n{\nValue=1\n}\n}\n");
    ASSERT_NE(second, nullptr);
    int frames = fixtures::ExecutionsUntilDone(*second, kStep, kPatience);
    EXPECT_TRUE(frames == 60 || frames == 61) << frames;
    EXPECT_TRUE(second->IsFinished());
    // Without a time expression there is nothing to wait for, and the first execution is already
    // done.
    auto none = fixtures::ReadAs<CStatementWait>("CStatementWait\n{\n}\n");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*none, kStep, kPatience), 1);
    DString description;
    second->GetDescription(description);
    EXPECT_EQ(description, "Wait For 1 Seconds");

    // Exempt time runs at the rate the game's speed change gives it.
    struct HalfSpeed : ScriptHooks {
        float GetExemptTimeScale() override { return 0.5f; }
    };
    // The hooks are global, so the previous ones are put back at the end; otherwise later tests
    // would run with the halved scale. At half rate, one exempt second takes two seconds of
    // frames.
    auto previous = SetScriptHooks(std::make_unique<HalfSpeed>());
    CStatementWait exempt;
    exempt.SetTimeToWait(Number(1));
    exempt.SetWaitInExemptTime(true);
    EXPECT_EQ(Seconds(fixtures::ExecutionsUntilDone(exempt, kStep, kPatience)), 2);
    SetScriptHooks(std::move(previous));
}

TEST(FlowStatements, WhenAllDoneEndsWithTheLongestWait) {
    // Both orders are tried so that the result cannot hang on whether the longest wait comes first
    // or last.
    for (const std::string& order :
         {WaitText("1") + WaitText("3"), WaitText("3") + WaitText("1")}) {
        auto multi = fixtures::ReadAs<CStatementMulti>(MultiText("When All Done", order));
        ASSERT_NE(multi, nullptr);
        EXPECT_EQ(Seconds(fixtures::ExecutionsUntilDone(*multi, kStep, kPatience)), 3);
    }
    auto any = fixtures::ReadAs<CStatementMulti>(
        MultiText("When Any Done", WaitText("3") + WaitText("1")));
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(Seconds(fixtures::ExecutionsUntilDone(*any, kStep, kPatience)), 1);
}

TEST(FlowStatements, MultiModesOverEmptyAndEndlessLists) {
    auto emptyAny = fixtures::ReadAs<CStatementMulti>(MultiText("When Any Done", ""));
    auto emptyAll = fixtures::ReadAs<CStatementMulti>(MultiText("When All Done", ""));
    auto always = fixtures::ReadAs<CStatementMulti>(MultiText("Always Done", WaitText("3")));
    ASSERT_TRUE(emptyAny && emptyAll && always);
    // An empty list has no entry that could end, so "any" runs into the limit of 100 and gives 0,
    // while "all" is met at once.
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*emptyAny, kStep, 100), 0);
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*emptyAll, kStep, 100), 1);
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*always, kStep, 100), 1);

    // "Never Done" begins an entry again each time it ends.
    auto never = fixtures::ReadAs<CStatementMulti>(
        MultiText("Never Done", "Statement=CTestProbeStatement\n{\nLabel=P\nFinishes=1\n}\n"));
    ASSERT_NE(never, nullptr);
    fixtures::ProbeLog().clear();
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*never, kStep, 3), 0);
    // Three executions run the probe three times. The fourth "begin P" has no run after it because
    // an entry is begun again within the execution that ended it.
    EXPECT_EQ(fixtures::ProbeLog(),
              (std::vector<std::string>{"begin P", "run P", "begin P", "run P", "begin P", "run P",
                                        "begin P"}));
}

TEST(FlowStatements, SequenceRunsEntriesInTurn) {
    CStatementSequence sequence;
    auto& entries = static_cast<const ArrayProperty&>(
        *CStatementSequence::SGetClassInfo()->FindProperty("Statements"));
    // Entry 1 stays null. The sequence has to step over it, so the total is the 1 + 1 seconds of
    // its neighbours.
    entries.SetCount(&sequence, 3);
    sequence.Statements()[0] = Wait(1);
    sequence.Statements()[2] = Wait(1);
    EXPECT_EQ(Seconds(fixtures::ExecutionsUntilDone(sequence, kStep, kPatience)), 2);
    EXPECT_TRUE(sequence.IsFinished());
    // Executing a finished sequence once more must leave done as it was, not start the entries
    // over.
    ScriptContext again;
    again.done = true;
    sequence.Execute(again);
    EXPECT_TRUE(again.done);
}

TEST(FlowStatements, IfFollowsItsConditionEveryFrame) {
    TriggerNameSet::Get().Add("Open");
    auto check = std::make_unique<CExpressionCheckTriggerNamed>();
    check->SetTriggerName("Open");
    CStatementIfCondition branch;
    // The parts are the condition, the branch for true (2 seconds) and the branch for false (no
    // wait).
    branch.SetParts(std::move(check), Wait(2), Wait(0));
    // This test calls Execute itself, so it also has to begin the statement.
    branch.Begin();
    int frames = 0;
    ScriptContext context;
    for (; frames < 60; ++frames) {
        context = ScriptContext{nullptr, nullptr, 0, false, kStep, 0, true};
        branch.Execute(context);
    }
    EXPECT_FALSE(context.done);  // the true branch still waits after a second
    // Lowering the trigger in the middle of the wait moves the statement to its false branch,
    // which ends at once; the rest of the 2 seconds is dropped.
    TriggerNameSet::Get().Remove("Open");
    context.done = true;
    branch.Execute(context);
    EXPECT_TRUE(context.done);
    EXPECT_TRUE(branch.IsFinished());

    // With neither condition nor branches, it is done on its first execution.
    CStatementIfCondition empty;
    EXPECT_EQ(fixtures::ExecutionsUntilDone(empty, kStep, 10), 1);
}

TEST(FlowStatements, StateChangesByNameAndToTheNext) {
    auto script = fixtures::ReadAs<CScript>(
        "CScript\n{\nStates=Array\n{\n"
        "State=CState\n{\nName=Start\nStatements=Array\n{\n"
        "Statement=CStatementGotoNamedState\n{\nState Name=end\n}\n"
        "Statement=CTestProbeStatement\n{\nLabel=after\n}\n"
        "Statement=CStatementGotoNamedState\n{\nState Name=End\n}\n}\n}\n"
        "State=CState\n{\nName=End\nStatements=Array\n{\n"
        "Statement=CStatementGotoNextState\n{\n}\n}\n}\n}\n}\n");
    ASSERT_NE(script, nullptr);
    script->Restart();
    // Cleared after Restart, so the log holds only what the run below adds.
    fixtures::ProbeLog().clear();
    script->Run(nullptr, kStep);
    // "end" differs in case, so the next statement runs in the same frame.
    EXPECT_EQ(fixtures::ProbeLog(), (std::vector<std::string>{"begin after", "run after"}));
    EXPECT_EQ(script->GetActiveStateIndex(), 1u);
    // "End" is the last state, so going to the next one from there stops the script.
    script->Run(nullptr, kStep);
    EXPECT_TRUE(script->IsStopped());
}

TEST(FlowStatements, MultiPassesAStateChangeOnAtOnce) {
    auto script = fixtures::ReadAs<CScript>(
        "CScript\n{\nStates=Array\n{\nState=CState\n{\nStatements=Array\n{\n"
        "Statement=CStatementMulti\n{\nStatements=Array\n{\n"
        "Statement=CStatementGotoNextState\n{\n}\n"
        "Statement=CTestProbeStatement\n{\nLabel=skipped\n}\n}\n}\n}\n}\n"
        "State=CState\n{\n}\n}\n}\n");
    ASSERT_NE(script, nullptr);
    script->Restart();
    fixtures::ProbeLog().clear();
    script->Run(nullptr, kStep);
    EXPECT_EQ(script->GetActiveStateIndex(), 1u);
    // The empty log shows that the probe after the state change was not even begun, although the
    // multi would otherwise handle all its entries in one execution.
    EXPECT_EQ(fixtures::ProbeLog(), std::vector<std::string>{});
}
