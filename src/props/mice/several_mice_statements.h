#pragma once
// The script statements that switch the several-mice mode on and off.

#include "script/statement.h"

class CStatementSeveralMiceEnable : public CStatement {
    PARVEL_CLASS(CStatementSeveralMiceEnable, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementSeveralMiceDisable : public CStatement {
    PARVEL_CLASS(CStatementSeveralMiceDisable, CStatement);

public:
    void Execute(ScriptContext& context) override;
};
