#pragma once
// The statement that raises the player's rank at the end of a won level of a set that earns
// ranks: "Anubis", "Isis", "Ra" and "Tutankhamun". Run before the next level is unlocked, it
// raises the rank once for each level won for the first time, up to the last rank.

#include "script/statement.h"

class CStatementIncreaseRankIfNextLevelIsLocked : public CStatement {
    PARVEL_CLASS(CStatementIncreaseRankIfNextLevelIsLocked, CStatement);

public:
    void Execute(ScriptContext& context) override;
};
