#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/flow_statements.h"
#include "script/script.h"
#include "script/script_property.h"
#include "support/script/script_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// A state of probes A, B and C that complete at once, and a second state of one probe D.
std::string ThreeProbeScript(const char* whenDoneGoto) {
    return std::string("CScript\n{\nStates=Array\n{\n") +
           "State=CState\n{\nWhen Done Goto=" + whenDoneGoto +
           "\nName=First\nStatements=Array\n{\n"
           "Statement=CTestProbeStatement\n{\nLabel=A\n}\n"
           "Statement=CTestProbeStatement\n{\nLabel=B\n}\n"
           "Statement=CTestProbeStatement\n{\nLabel=C\n}\n}\n}\n"
           "State=CState\n{\nName=Second\nStatements=Array\n{\n"
           "Statement=CTestProbeStatement\n{\nLabel=D\n}\n}\n}\n}\n}\n";
}

std::unique_ptr<CScript> Restarted(std::unique_ptr<CScript> script) {
    if (script != nullptr)
        script->Restart();
    fixtures::ProbeLog().clear();
    return script;
}

Log RunFrame(CScript& script, float dt = 0.1f) {
    fixtures::ProbeLog().clear();
    script.Run(nullptr, dt);
    return fixtures::ProbeLog();
}

// A statement that asks for the state at an index.
class GotoIndex : public CStatementGotoNextState {
public:
    explicit GotoIndex(uint32_t index) : m_Index(index) {}
    void Execute(ScriptContext& context) override {
        context.gotoIndex = m_Index;
        context.stateChange = true;
    }

private:
    uint32_t m_Index;
};

void AppendStatement(CState& state, std::unique_ptr<CStatement> statement, uint32_t at) {
    while (state.Statements().Count() <= at)
        static_cast<const ArrayProperty&>(*CState::SGetClassInfo()->FindProperty("Statements"))
            .Append(&state);
    state.Statements()[at] = std::move(statement);
}

}  // namespace

TEST(Script, RunsEveryImmediateStatementOncePerFrame) {
    auto script = Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript("0")));
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->States().Count(), 2u);
    EXPECT_EQ(RunFrame(*script), (Log{"run A", "begin B", "run B", "begin C", "run C"}));
    EXPECT_EQ(RunFrame(*script), (Log{"begin A", "run A", "begin B", "run B", "begin C", "run C"}));
}

TEST(Script, ContinuesAtWhenDoneGotoInTheNextFrame) {
    auto script = Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript("1")));
    ASSERT_NE(script, nullptr);
    RunFrame(*script);
    EXPECT_EQ(RunFrame(*script), (Log{"begin B", "run B", "begin C", "run C"}));

    // Files write the name; a number typed by hand means the same.
    for (const char* stop : {"Stop When Done", "-1"}) {
        auto stopping = Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript(stop)));
        ASSERT_NE(stopping, nullptr);
        RunFrame(*stopping);
        EXPECT_EQ(RunFrame(*stopping), Log{});
        EXPECT_FLOAT_EQ(stopping->GetTimeInState(), 0.2f);
        EXPECT_EQ(stopping->GetActiveStateIndex(), 0u);
    }
}

TEST(Script, StateChangeEndsTheFrameAndBeginsTheNewState) {
    auto script = Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript("0")));
    ASSERT_NE(script, nullptr);
    CState& first = *script->States()[0];
    first.Statements()[1] = std::make_unique<GotoIndex>(1);
    script->Restart();
    RunFrame(*script);
    EXPECT_EQ(fixtures::ProbeLog(), (Log{"run A", "begin D"}));
    EXPECT_EQ(script->GetActiveStateIndex(), 1u);
    EXPECT_EQ(script->GetTimeInState(), 0.0f);
    EXPECT_EQ(RunFrame(*script, 0.25f), Log{"run D"});
    EXPECT_FLOAT_EQ(script->GetTimeInState(), 0.25f);

    // Past the last state the script stops and only its time grows.
    script->States()[1]->Statements()[0] = std::make_unique<GotoIndex>(5);
    script->GotoState(1);
    RunFrame(*script);
    EXPECT_TRUE(script->IsStopped());
    EXPECT_EQ(RunFrame(*script, 0.5f), Log{});
    EXPECT_FLOAT_EQ(script->GetTimeInState(), 0.5f);

    // Restart goes back to the first state and keeps the time.
    script->Restart();
    EXPECT_EQ(script->GetActiveStateIndex(), 0u);
    EXPECT_FLOAT_EQ(script->GetTimeInState(), 0.5f);
}

TEST(Script, SkipsMissingStatesAndStatements) {
    CScript script;
    static_cast<const ArrayProperty&>(*CScript::SGetClassInfo()->FindProperty("States"))
        .SetCount(&script, 2);
    script.States()[1] = std::make_unique<CState>();
    AppendStatement(*script.States()[1], nullptr, 0);
    script.Restart();
    script.Run(nullptr, 0.1f);
    script.GotoState(1);
    script.Run(nullptr, 0.1f);
    EXPECT_FALSE(script.IsStopped());
}

TEST(Script, ExecutesAStatementImmediatelyForAnOwner) {
    // Without an owner there is no state list, so a named change finds nothing.
    CStatementGotoNamedState gotoSecond;
    gotoSecond.SetStateName("Second");
    CStatement::ExecuteImmediately(&gotoSecond, nullptr, 0.1f);

    CTestScriptOwner owner;
    SetPropScript(owner, Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript("0"))));
    CScript* script = GetPropScript(&owner);
    ASSERT_NE(script, nullptr);
    CStatement::ExecuteImmediately(&gotoSecond, &owner, 0.1f);
    EXPECT_EQ(script->GetActiveStateIndex(), 1u);
    EXPECT_EQ(fixtures::ProbeLog(), Log{"begin D"});

    // The owner's script travels with it through copies.
    std::unique_ptr<CObject> copy = owner.Clone();
    ASSERT_NE(GetPropScript(copy.get()), nullptr);
    EXPECT_NE(GetPropScript(copy.get()), script);
    EXPECT_EQ(GetPropScript(copy.get())->States().Count(), 2u);
}

namespace {

// Gives its owner a new, empty script while the old one runs it.
class ReplaceOwnScript : public CStatementGotoNextState {
public:
    void Execute(ScriptContext& context) override {
        SetPropScript(*context.owner, std::make_unique<CScript>());
        context.gotoIndex = 1;
        context.stateChange = true;
    }
};

}  // namespace

TEST(Script, ReplacedWhileRunningIsDeletedAfterTheRun) {
    CTestScriptOwner owner;
    SetPropScript(owner, Restarted(fixtures::ReadAs<CScript>(ThreeProbeScript("0"))));
    CScript* old = GetPropScript(&owner);
    old->States()[0]->Statements()[0] = std::make_unique<ReplaceOwnScript>();
    old->Restart();
    old->Run(&owner, 0.1f);  // the address checker fails this if the old script died mid-run
    EXPECT_NE(GetPropScript(&owner), old);
    EXPECT_TRUE(GetPropScript(&owner)->States().IsEmpty());
}
