/*
 * Keeps the finished flag of statements and runs a single statement outside a state's loop.
 */
#include "script/statement.h"

#include "objects/reflection/class_registration.h"
#include "script/script.h"
#include "script/script_property.h"

PARVEL_REGISTER(CStatement, 1.0f) {}

void CStatement::Begin() {
    m_Finished = false;
}

bool CStatement::Finish(ScriptContext& context) {
    m_Finished = true;
    context.done = true;
    return true;
}

void CStatement::ExecuteImmediately(CStatement* statement, CObject* owner, float dt) {
    if (statement == nullptr)
        return;
    // Opened before the script is looked up, so that pointer stays valid for GotoState even if the
    // statement gives its owner a new script.
    ScriptRunScope scope;
    CScript* script = GetPropScript(owner);
    ScriptContext context = MakeImmediateContext(owner, dt);
    context.done = true;
    statement->Begin();
    statement->Execute(context);
    if (script != nullptr && context.stateChange)
        script->GotoState(context.gotoIndex);
}
