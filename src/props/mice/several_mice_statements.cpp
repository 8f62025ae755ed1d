/*
 * Both statements only flip the mode's flag and finish within the same call; the next
 * UpdateSeveralMice acts on it and makes any player mice still needed.
 */
#include "props/mice/several_mice_statements.h"

#include "objects/reflection/class_registration.h"
#include "props/mice/several_mice.h"

PARVEL_REGISTER(CStatementSeveralMiceEnable, 1.0f) {
    r.Category("Parvel");
}

void CStatementSeveralMiceEnable::Execute(ScriptContext& context) {
    SetSeveralMiceEnabled(true);
    Finish(context);
}

PARVEL_REGISTER(CStatementSeveralMiceDisable, 1.0f) {
    r.Category("Parvel");
}

void CStatementSeveralMiceDisable::Execute(ScriptContext& context) {
    SetSeveralMiceEnabled(false);
    Finish(context);
}
