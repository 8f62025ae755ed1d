#pragma once
// The statements that shape a script's flow: state changes by name or to the next state, a
// two-way condition, and the blocking waits (a time, a condition, a number of frames).

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "script/expression.h"
#include "script/statement.h"

// The first state whose name matches exactly; nothing happens when there is none.
class CStatementGotoNamedState : public CStatement {
    PARVEL_CLASS(CStatementGotoNamedState, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void SetStateName(const DString& name) { m_StateName = name; }

private:
    DString m_StateName;
};

// From the last state this stops the script.
class CStatementGotoNextState : public CStatement {
    PARVEL_CLASS(CStatementGotoNextState, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Runs one branch by the expression's truth, asked again in every frame, and waits while that
// branch waits; a branch's state change passes through.
class CStatementIfCondition : public CStatement {
    PARVEL_CLASS(CStatementIfCondition, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;
    void SetParts(std::unique_ptr<CExpression> expression, std::unique_ptr<CStatement> ifTrue,
                  std::unique_ptr<CStatement> ifFalse);

private:
    std::unique_ptr<CExpression> m_Expression;
    std::unique_ptr<CStatement> m_IfTrue;
    std::unique_ptr<CStatement> m_IfFalse;
};

// Waits for the seconds its expression gives when it first runs after a Begin. The first frame
// counts, so a wait of at most one step ends in the frame it starts.
class CStatementWait : public CStatement {
    PARVEL_CLASS(CStatementWait, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
    void SetTimeToWait(std::unique_ptr<CExpression> time) { m_TimeToWait = std::move(time); }
    void SetWaitInExemptTime(bool exempt) { m_WaitInExemptTime = exempt; }

private:
    bool m_FirstExecution = true;
    std::unique_ptr<CExpression> m_TimeToWait;
    float m_Remaining = 0;
    bool m_WaitInExemptTime = false;
};

// Waits until the condition is true; without one it completes.
class CStatementWaitForCondition : public CStatement {
    PARVEL_CLASS(CStatementWaitForCondition, CStatement);

public:
    void Execute(ScriptContext& context) override;
    void GetDescription(DString& out, const char* wordToRemove = nullptr) const override;
    void SetCondition(std::unique_ptr<CExpression> condition) {
        m_ConditionToWaitFor = std::move(condition);
    }

private:
    std::unique_ptr<CExpression> m_ConditionToWaitFor;
};

// Waits through "Wait For" executions and completes in the next one.
class CStatementWaitForNumberOfFrames : public CStatement {
    PARVEL_CLASS(CStatementWaitForNumberOfFrames, CStatement);

public:
    void Begin() override;
    void Execute(ScriptContext& context) override;
    void SetWaitFor(int32_t frames) { m_WaitFor = frames; }

private:
    // Before the first Begin the count comes from "Wait For" at the first execution.
    static constexpr uint32_t kNotCounting = 0xFFFFFFFF;

    uint32_t m_RemainingFrames = kNotCounting;
    int32_t m_WaitFor = 1;
};
