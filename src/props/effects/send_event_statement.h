#pragma once
// The event statement: it names a recipient, and sending does nothing more, so that scripts
// written for it still load and run.

#include "foundation/strings/dstring.h"
#include "script/statement.h"

class CStatementSendEvent : public CStatement {
    PARVEL_CLASS(CStatementSendEvent, CStatement);

public:
    void Execute(ScriptContext& context) override { Finish(context); }

private:
    DString m_RecipientName;
};
