#pragma once
// The statements through which scripts reach the application: play a sound description, fade
// the screen to black and back, switch all input off and on, switch v-sync, switch between full
// screen and a window, restart the mouse-idle time and end the game. Each acts at once and never
// waits. Owned by the state or composite statement that holds them.

#include "objects/properties/list_item_property.h"
#include "script/statement.h"

// Plays without waiting for the sound.
class CStatementPlayAudio : public CStatement {
    PARVEL_CLASS(CStatementPlayAudio, CStatement);

public:
    void Execute(ScriptContext& context) override;

private:
    ListIndex m_WhichAudio = 0;
};

class CStatementFadeScreenDown : public CStatement {
    PARVEL_CLASS(CStatementFadeScreenDown, CStatement);

public:
    static constexpr float kFadeSeconds = 0.5f;

    void Execute(ScriptContext& context) override;

private:
    float m_TimeUntilAutoFadeUp = 2.0f;
};

PARVEL_PLAIN_STATEMENT(CStatementFadeScreenUp);
PARVEL_PLAIN_STATEMENT(CStatementDisableAllInput);
PARVEL_PLAIN_STATEMENT(CStatementEnableAllInput);

// Both write the option at once, also when it does not change.
PARVEL_PLAIN_STATEMENT(CStatementEnableVSynch);
PARVEL_PLAIN_STATEMENT(CStatementDisableVSynch);
PARVEL_PLAIN_STATEMENT(CStatementRunInAWindow);
PARVEL_PLAIN_STATEMENT(CStatementRunFullScreen);
PARVEL_PLAIN_STATEMENT(CStatementResetNumberOfSecondsSinceMouseLastMoved);
PARVEL_PLAIN_STATEMENT(CStatementExitGame);

// The v-sync flag and its option, as the v-sync statements set them.
void SetVSynchOption(bool on);
