#pragma once
// Expressions that read the running state and the application: how long the state has run, how
// long the mouse has been idle, the v-sync and full-screen state, and the build-number text.
// Owned by the statement or expression that holds them.

#include <ctime>

#include "foundation/strings/dstring.h"
#include "script/expression.h"

class SettingsSection;

class CExpressionVariableSecondsExecutingCurrentState : public CExpression {
    PARVEL_CLASS(CExpressionVariableSecondsExecutingCurrentState, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpressionNumberOfSecondsSinceMouseMoved : public CExpression {
    PARVEL_CLASS(CExpressionNumberOfSecondsSinceMouseMoved, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// Files spell these two classes "Expresion".
class CExpresionVSynchState : public CExpression {
    PARVEL_CLASS(CExpresionVSynchState, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

class CExpresionIsFullScreenState : public CExpression {
    PARVEL_CLASS(CExpresionIsFullScreenState, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// The build date as "yymmdd-" and the distribution channel's version suffix.
class CExpressionBuildNumber : public CExpression {
    PARVEL_CLASS(CExpressionBuildNumber, CExpression);

public:
    void Evaluate(ScriptContext& context, CExpressionValue& out) override;
};

// The build number from a build time and a channel suffix.
DString FormatBuildNumber(std::time_t buildTime, const DString& suffix);

// The installation's distribution-channel settings: section "Channel" of "ChannelData.dat" in
// the game folder.
SettingsSection& GetChannelDataSettings();
