#pragma once
// CExpression is the base of every script expression: a node that writes a typed value for the
// statement or expression that holds it. CExpressionVariable is the base of the expressions that
// read the running object's state. Expressions are owned by the statement or expression that
// holds them.

#include "objects/reflection/object.h"
#include "script/expression_value.h"
#include "script/script_context.h"

class CExpression : public CObject {
    PARVEL_CLASS(CExpression, CObject);

public:
    // Writes the result into out; some expressions leave out unchanged (see each).
    virtual void Evaluate(ScriptContext& context, CExpressionValue& out) = 0;

    // Evaluates outside any state, with a context built as for CStatement::ExecuteImmediately;
    // no state change is applied afterwards.
    static void EvaluateImmediately(CExpression* expression, CExpressionValue& out, CObject* owner,
                                    float dt);
};

class CExpressionVariable : public CExpression {
    PARVEL_CLASS(CExpressionVariable, CExpression);
};

// A member of a family of expressions with no fields of their own, which differ only in what
// they answer: the class and its Evaluate, defined beside the family's registrations.
#define PARVEL_PLAIN_EXPRESSION(Class)                                         \
    class Class : public CExpression {                                         \
        PARVEL_CLASS(Class, CExpression);                                      \
                                                                               \
    public:                                                                    \
        void Evaluate(ScriptContext& context, CExpressionValue& out) override; \
    }

// The description of an expression held by another, or the text for a missing one.
void AppendExpressionDescription(DString& out, const CExpression* expression, const char* missing);
