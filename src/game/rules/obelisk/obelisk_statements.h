#pragma once
// The scripts' side of the obelisk: success handed over directly or through an animated pulley,
// the reset, the two pauses and the success level. Each acts on the game manager's obelisk and
// is skipped when there is none; the statements finish in the step in which they run.

#include <cstdint>
#include <memory>

#include "script/expression.h"
#include "script/statement.h"

class CPropParvelObeliskPulley;

// Adds success to the obelisk, at once or through a clone of the pulley template, whose weight
// starts where the script's owner stands; nothing while the obelisk is hidden.
class CStatementObeliskSuccess : public CStatement {
    PARVEL_CLASS(CStatementObeliskSuccess, CStatement);

public:
    CStatementObeliskSuccess();
    ~CStatementObeliskSuccess() override;

    void Execute(ScriptContext& context) override;
    void SetPulleyToClone(std::unique_ptr<CPropParvelObeliskPulley> pulley);

private:
    float m_SuccessAmount = 1.0f;
    std::int32_t m_BonusShapes = 0;
    std::unique_ptr<CPropParvelObeliskPulley> m_PulleyToClone;
    // The amount is the level to reach rather than an increase.
    bool m_IsAbsoluteLevel = false;
};

class CStatementObeliskReset : public CStatement {
    PARVEL_CLASS(CStatementObeliskReset, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementSetObeliskFallPause : public CStatement {
    PARVEL_CLASS(CStatementSetObeliskFallPause, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_Pause = true;
};

class CStatementSetObeliskGrowPause : public CStatement {
    PARVEL_CLASS(CStatementSetObeliskGrowPause, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_Pause = true;
};

// The obelisk's success level, 0 without an obelisk.
class CExpressionGetObeliskPercent : public CExpression {
    PARVEL_CLASS(CExpressionGetObeliskPercent, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};
