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

class CStatementFadeScreenUp : public CStatement {
    PARVEL_CLASS(CStatementFadeScreenUp, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementDisableAllInput : public CStatement {
    PARVEL_CLASS(CStatementDisableAllInput, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementEnableAllInput : public CStatement {
    PARVEL_CLASS(CStatementEnableAllInput, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// Both write the option at once, also when it does not change.
class CStatementEnableVSynch : public CStatement {
    PARVEL_CLASS(CStatementEnableVSynch, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementDisableVSynch : public CStatement {
    PARVEL_CLASS(CStatementDisableVSynch, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementRunInAWindow : public CStatement {
    PARVEL_CLASS(CStatementRunInAWindow, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementRunFullScreen : public CStatement {
    PARVEL_CLASS(CStatementRunFullScreen, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementResetNumberOfSecondsSinceMouseLastMoved : public CStatement {
    PARVEL_CLASS(CStatementResetNumberOfSecondsSinceMouseLastMoved, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

class CStatementExitGame : public CStatement {
    PARVEL_CLASS(CStatementExitGame, CStatement);

public:
    void Execute(ScriptContext& context) override;
};

// The v-sync flag and its option, as the v-sync statements set them.
void SetVSynchOption(bool on);
