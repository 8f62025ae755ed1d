#pragma once
// Expressions that read the running state and the application: how long the state has run, how
// long the mouse has been idle, the v-sync and full-screen state, and the build-number text.
// Owned by the statement or expression that holds them.

#include <ctime>

#include "foundation/strings/dstring.h"
#include "script/expression.h"

class SettingsSection;

PARVEL_PLAIN_EXPRESSION(CExpressionVariableSecondsExecutingCurrentState);
PARVEL_PLAIN_EXPRESSION(CExpressionNumberOfSecondsSinceMouseMoved);

// Files spell these two classes "Expresion".
PARVEL_PLAIN_EXPRESSION(CExpresionVSynchState);
PARVEL_PLAIN_EXPRESSION(CExpresionIsFullScreenState);

// The build date as "yymmdd-" and the distribution channel's version suffix.
PARVEL_PLAIN_EXPRESSION(CExpressionBuildNumber);

// The build number from a build time and a channel suffix.
DString FormatBuildNumber(std::time_t buildTime, const DString& suffix);

// The installation's distribution-channel settings: section "Channel" of "ChannelData.dat" in
// the game folder.
SettingsSection& GetChannelDataSettings();
