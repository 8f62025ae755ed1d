/*
 * Lets code outside a running script evaluate an expression, and lets expressions and statements
 * build their descriptions from those of the parts they hold.
 */
#include "script/expression.h"

#include "objects/reflection/class_registration.h"
#include "script/script_property.h"

PARVEL_REGISTER(CExpression, 1.0f) {}

PARVEL_REGISTER(CExpressionVariable, 1.0f) {}

void CExpression::EvaluateImmediately(CExpression* expression, CExpressionValue& out,
                                      CObject* owner, float dt) {
    if (expression == nullptr)
        return;
    ScriptRunScope scope;
    ScriptContext context = MakeImmediateContext(owner, dt);
    expression->Evaluate(context, out);
}

void AppendExpressionDescription(DString& out, const CExpression* expression, const char* missing) {
    if (expression == nullptr) {
        out += missing;
        return;
    }
    // GetDescription replaces its argument, so writing straight into out would lose the words
    // already gathered there.
    DString description;
    expression->GetDescription(description);
    out += description;
}
