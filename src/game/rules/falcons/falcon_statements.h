#pragma once
// The scripts' side of the falcons: resetting and pausing the game manager's falcon generator,
// awarding falcons (straight onto the perch, or as eggs that fly there), and asking how many
// falcons wait and whether one is in flight. Each does nothing, or answers no, without a
// generator.

#include <memory>

#include "objects/properties/list_item_property.h"
#include "script/expression.h"
#include "script/statement.h"

class CPropParvelFalconEgg;

PARVEL_PLAIN_STATEMENT(CStatementResetFalconGenerator);

class CStatementAwardFalcons : public CStatement {
    PARVEL_CLASS(CStatementAwardFalcons, CStatement);

public:
    CStatementAwardFalcons();
    ~CStatementAwardFalcons() override;
    void Execute(ScriptContext& context) override;

private:
    std::unique_ptr<CExpression> m_NumberOfFalcons;
    std::unique_ptr<CPropParvelFalconEgg> m_EggToClone;
    ListIndex m_EffectSequence = 0;
};

class CStatementSetFalconGeneratorPause : public CStatement {
    PARVEL_CLASS(CStatementSetFalconGeneratorPause, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    bool m_Paused = true;
};

// The falcons waiting on the perch.
PARVEL_PLAIN_EXPRESSION(CExpressionGetNumFalcons);
PARVEL_PLAIN_EXPRESSION(CExpressionIsFalconInFlight);
