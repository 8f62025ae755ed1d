/*
 * Steers a script through the shared ScriptContext. The state statements write gotoIndex and raise
 * stateChange to request a move, and the blocking ones clear done for as long as they have to be
 * executed again. Begin rearms the counters of the waits, so it has to run before a wait is used a
 * second time. Conditions and times come from expressions the statements own.
 */
#include "script/flow_statements.h"

#include "objects/reflection/class_registration.h"
#include "script/script.h"
#include "script/script_hooks.h"

namespace {

// The value of an expression evaluated into a fresh value.
CExpressionValue EvaluateFresh(CExpression& expression, ScriptContext& context) {
    // Starting empty means that an expression which writes nothing reads as false or 0, never as a
    // result from an earlier frame.
    CExpressionValue value;
    expression.Evaluate(context, value);
    return value;
}

void BeginIfPresent(CStatement* statement) {
    if (statement != nullptr)
        statement->Begin();
}

}  // namespace

PARVEL_REGISTER(CStatementGotoNamedState, 1.0f) {
    r.Category("State Changes");
    r.DisplayName("Switch To A Specific State");
    r.String<&Self::m_StateName>("State Name");
}

void CStatementGotoNamedState::Execute(ScriptContext& context) {
    if (context.states == nullptr)
        return;
    const StateList& states = *context.states;
    for (uint32_t i = 0; i < states.Count(); ++i) {
        if (states[i] != nullptr && states[i]->GetName().Compare(m_StateName) == 0) {
            context.gotoIndex = i;
            context.stateChange = true;
            return;
        }
    }
}

PARVEL_REGISTER(CStatementGotoNextState, 1.0f) {
    r.Category("State Changes");
    r.DisplayName("Switch To The Next State In The List");
}

void CStatementGotoNextState::Execute(ScriptContext& context) {
    // Counts on gotoIndex holding the running state's index. In a list of three, the last state
    // has index 2 and this gives 3, one past the end.
    ++context.gotoIndex;
    context.stateChange = true;
}

PARVEL_REGISTER(CStatementIfCondition, 1.0f) {
    r.Category("Conditional");
    r.DisplayName("If Condition Is True Then Do This Else Do That");
    r.Object<&Self::m_Expression>("Expression");
    r.Object<&Self::m_IfTrue>("If True");
    r.Object<&Self::m_IfFalse>("If False");
}

void CStatementIfCondition::SetParts(std::unique_ptr<CExpression> expression,
                                     std::unique_ptr<CStatement> ifTrue,
                                     std::unique_ptr<CStatement> ifFalse) {
    m_Expression = std::move(expression);
    m_IfTrue = std::move(ifTrue);
    m_IfFalse = std::move(ifFalse);
}

void CStatementIfCondition::Begin() {
    // Both branches are begun because the condition is asked again at each execution and may
    // switch sides; a wait in the other branch would otherwise start with the remains of its last
    // run.
    BeginIfPresent(m_IfTrue.get());
    BeginIfPresent(m_IfFalse.get());
    CStatement::Begin();
}

void CStatementIfCondition::Execute(ScriptContext& context) {
    // Set beforehand because some branches, such as a state change, never write done, and a false
    // left there would look like a wait. A missing expression or branch also completes through
    // this.
    context.done = true;
    if (m_Expression != nullptr) {
        CStatement* branch =
            EvaluateFresh(*m_Expression, context).IsTrue() ? m_IfTrue.get() : m_IfFalse.get();
        if (branch != nullptr)
            branch->Execute(context);
    }
    // A branch that waits has cleared done, so this statement stays unfinished along with it.
    if (context.done)
        Finish(context);
}

PARVEL_REGISTER(CStatementWait, 1.0f) {
    r.Category("Wait (Blocking)");
    r.DisplayName("Wait For Specified Time");
    r.Object<&Self::m_TimeToWait>("Time To Wait");
    r.Bool<&Self::m_WaitInExemptTime>("Wait in Exempt Time").Default(false);
}

void CStatementWait::Begin() {
    m_FirstExecution = true;
    CStatement::Begin();
}

void CStatementWait::Execute(ScriptContext& context) {
    context.done = true;
    // The time is read once per Begin, so an expression whose value changes later does not alter a
    // wait in progress. A missing expression means 0 seconds.
    if (m_FirstExecution) {
        m_Remaining =
            m_TimeToWait != nullptr ? EvaluateFresh(*m_TimeToWait, context).GetFloat() : 0.0f;
        m_FirstExecution = false;
    }
    float step = context.dt;
    if (m_WaitInExemptTime)
        step *= GetScriptHooks().GetExemptTimeScale();
    // The step is taken before the test: 1 second at steps of 0.25 leaves 0.75, 0.5, 0.25 and 0,
    // and finishes in the fourth execution.
    m_Remaining -= step;
    if (m_Remaining <= 0)
        Finish(context);
    else
        context.done = false;
}

void CStatementWait::GetDescription(DString& out, const char*) const {
    out = "Wait For ";
    AppendExpressionDescription(out, m_TimeToWait.get(), "{empty}");
    out += " Seconds";
}

PARVEL_REGISTER(CStatementWaitForCondition, 1.0f) {
    r.Category("Wait (Blocking)");
    r.DisplayName("Wait For Condition");
    r.Object<&Self::m_ConditionToWaitFor>("Condition to Wait For");
}

void CStatementWaitForCondition::Execute(ScriptContext& context) {
    // Leaves done as the caller set it, so nothing here holds the script up.
    if (m_ConditionToWaitFor == nullptr)
        return;
    if (EvaluateFresh(*m_ConditionToWaitFor, context).IsTrue())
        Finish(context);
    else
        context.done = false;
}

void CStatementWaitForCondition::GetDescription(DString& out, const char*) const {
    out = "Wait For Condition ";
    AppendExpressionDescription(out, m_ConditionToWaitFor.get(), "{empty}");
}

PARVEL_REGISTER(CStatementWaitForNumberOfFrames, 1.0f) {
    r.Category("Wait (Blocking)");
    r.Int<&Self::m_WaitFor>("Wait For").Units("frames").Default(1).Range(1, 9999);
}

void CStatementWaitForNumberOfFrames::Begin() {
    m_RemainingFrames = static_cast<uint32_t>(m_WaitFor);
    CStatement::Begin();
}

void CStatementWaitForNumberOfFrames::Execute(ScriptContext& context) {
    if (m_RemainingFrames == kNotCounting)
        m_RemainingFrames = static_cast<uint32_t>(m_WaitFor);
    // With "Wait For" at 2, two executions clear done while the count goes to 1 and 0, and the
    // third returns here. The count then stays 0 until the next Begin, so further executions do
    // not start a new wait.
    if (m_RemainingFrames == 0)
        return;
    --m_RemainingFrames;
    context.done = false;
}
