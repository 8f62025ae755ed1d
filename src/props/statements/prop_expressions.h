#pragma once
// The expressions that read the running prop and its screen: the distance to its target,
// whether it has one, whether it has reached the end of its move path, and how many props of
// the current layout carry a name. Owned by the statement or expression that holds them.

#include "foundation/strings/dstring.h"
#include "script/expression.h"

class CExpressionVariableDistanceToTarget : public CExpressionVariable {
    PARVEL_CLASS(CExpressionVariableDistanceToTarget, CExpressionVariable);

public:
    // Without a target the value is left as it was.
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionVariableHasATarget : public CExpressionVariable {
    PARVEL_CLASS(CExpressionVariableHasATarget, CExpressionVariable);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionVariableHasReachedEndOfMovePath : public CExpressionVariable {
    PARVEL_CLASS(CExpressionVariableHasReachedEndOfMovePath, CExpressionVariable);

public:
    // False without a path.
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// Props marked for deletion still count; names compare exactly.
class CExpressionNumberOfPropsWithName : public CExpressionVariable {
    PARVEL_CLASS(CExpressionNumberOfPropsWithName, CExpressionVariable);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;

private:
    DString m_PropNameToCount;
};
