/*
 * Advances a script's state machine by one frame. CScript::Run builds a context and passes it to
 * the active state, whose Run walks the statements and reads the answer of each from the context's
 * done and stateChange flags. A requested state change is carried out only after the state has
 * returned. Whenever the statement index changes, BeginAt follows, so that the new statement is
 * begun before it is executed.
 */
#include "script/script.h"

#include "objects/reflection/class_registration.h"
#include "script/script_property.h"

PARVEL_REGISTER(CState, 1.0f) {
    r.Enum<&Self::m_WhenDoneGoto>("When Done Goto")
        .Default(0)
        .Named(kStopWhenDone, "Stop When Done");
    r.String<&Self::m_Name>("Name");
    r.Array<&Self::m_Statements>("Statements", "Statement").SetMemberName("m_pStatementArray");
}

void CState::GetDescription(DString& out, const char* wordToRemove) const {
    if (m_Name.IsNotEmpty())
        out = m_Name;
    else
        CObject::GetDescription(out, wordToRemove);
}

void CState::BeginAt(uint32_t index) {
    if (index < m_Statements.Count() && m_Statements[index] != nullptr)
        m_Statements[index]->Begin();
}

void CState::Run(ScriptContext& context) {
    // The jump waits for the next frame instead of following the last statement, so a list whose
    // statements all complete at once runs once per frame rather than looping here forever. With
    // three statements and a goto of 0, a frame ends at index 3 and the next one starts again at
    // 0.
    if (m_StatementIndex >= m_Statements.Count()) {
        m_StatementIndex = m_WhenDoneGoto;
        BeginAt(m_StatementIndex);
    }
    while (m_StatementIndex < m_Statements.Count()) {
        if (CStatement* statement = m_Statements[m_StatementIndex].get()) {
            context.done = true;
            statement->Execute(context);
            // The index stays where it is, so a waiting statement is executed again next frame
            // without another Begin.
            if (!context.done || context.stateChange)
                return;
        }
        ++m_StatementIndex;
        BeginAt(m_StatementIndex);
    }
    context.done = true;
}

void CState::Restart() {
    m_StatementIndex = 0;
    BeginAt(0);
}

PARVEL_REGISTER(CScript, 1.0f) {
    r.Array<&Self::m_States>("States/States", "States/State").SetMemberName("m_pStateArray");
    r.Enum<&Self::m_ActiveStateIndex>("Debug/Active State Index").Units("").ReadOnly();
    r.Float<&Self::m_TimeInState>("Debug/Time In State").Units("Seconds").ReadOnly();
}

void CScript::Run(CObject* owner, float dt) {
    // Added before the context is built: with a dt of 0.02, the first frame after GotoState sees a
    // time of 0.02, not 0.
    m_TimeInState += dt;
    if (IsStopped())
        return;
    // A statement may replace its owner's script, which is this object. The open scope delays the
    // deletion, so the members used after the state returns are still alive.
    ScriptRunScope scope;
    ScriptContext context;
    context.owner = owner;
    context.states = &m_States;
    context.gotoIndex = m_ActiveStateIndex;
    context.dt = dt;
    context.timeInState = m_TimeInState;
    if (CState* state = m_States[m_ActiveStateIndex].get())
        state->Run(context);
    if (context.stateChange)
        GotoState(context.gotoIndex);
}

void CScript::GotoState(uint32_t index) {
    m_ActiveStateIndex = index;
    if (index < m_States.Count() && m_States[index] != nullptr)
        m_States[index]->Restart();
    m_TimeInState = 0;
}

void CScript::Reset() {
    m_ActiveStateIndex = 0;
    for (std::unique_ptr<CState>& state : m_States) {
        if (state != nullptr)
            state->Restart();
    }
}

// Reset has already begun the first statement of state 0, so that statement can receive two Begin
// calls in a row.
void CScript::Restart() {
    Reset();
    if (!IsStopped() && m_States[m_ActiveStateIndex] != nullptr)
        m_States[m_ActiveStateIndex]->Restart();
}

ScriptContext CScript::MakeContext(CObject* owner, float dt) const {
    ScriptContext context;
    context.owner = owner;
    context.states = &m_States;
    context.gotoIndex = m_ActiveStateIndex;
    context.dt = dt;
    context.timeInState = m_TimeInState + dt;
    return context;
}
