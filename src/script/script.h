#pragma once
// A script is the state machine that drives a prop: a list of states (CState), each a named list
// of statements run in order, once per frame. The prop owns its script in the dynamic property
// "Script" (script_property.h), the script owns its states and the states their statements.
//
// A state runs its statements until one waits or asks for a state change; after its last
// statement it continues next frame at "When Done Goto" (0 repeats the list, "Stop When Done"
// leaves it idle). An active index past the last state stops the script.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"
#include "script/script_context.h"
#include "script/statement.h"

class CState : public CObject {
    PARVEL_CLASS(CState, CObject);

public:
    // "When Done Goto" that leaves the state idle after its last statement.
    static constexpr uint32_t kStopWhenDone = 0xFFFFFFFF;

    virtual const DString& GetName() const { return m_Name; }
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;

    // One frame of the state.
    void Run(ScriptContext& context);
    // Back to the first statement, which is begun.
    void Restart();

    uint32_t GetStatementIndex() const { return m_StatementIndex; }
    StatementList& Statements() { return m_Statements; }
    void SetName(const DString& name) { m_Name = name; }
    void SetWhenDoneGoto(uint32_t index) { m_WhenDoneGoto = index; }

private:
    // Begins the statement at the index when there is one.
    void BeginAt(uint32_t index);

    uint32_t m_StatementIndex = 0;
    // Compared as an unsigned index, so kStopWhenDone (-1 in files) is never reached.
    uint32_t m_WhenDoneGoto = 0;
    DString m_Name;
    StatementList m_Statements;
};

class CScript : public CObject {
    PARVEL_CLASS(CScript, CObject);

public:
    // Reset, then the active state is begun again.
    virtual void Restart();
    // One frame for the owner (a prop, or null): the time in state grows by dt even while the
    // script is stopped.
    virtual void Run(CObject* owner, float dt);
    // State 0 becomes active and every state restarts; the time in state is kept.
    virtual void Reset();

    // Makes a state active and restarts it; an index past the end stops the script.
    void GotoState(uint32_t index);

    bool IsStopped() const { return m_ActiveStateIndex >= m_States.Count(); }
    uint32_t GetActiveStateIndex() const { return m_ActiveStateIndex; }
    float GetTimeInState() const { return m_TimeInState; }
    StateList& States() { return m_States; }
    const StateList& States() const { return m_States; }

    // A context for a statement or expression run outside the state loop: the script's states,
    // its active index and its time in state plus dt.
    ScriptContext MakeContext(CObject* owner, float dt) const;

private:
    StateList m_States;
    uint32_t m_ActiveStateIndex = 0;
    float m_TimeInState = 0;
};
