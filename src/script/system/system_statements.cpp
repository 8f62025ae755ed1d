/*
 * Registers the system statements with their editor properties and carries out their effects. Each
 * Execute is a thin step that passes the request on: to the audio library, the screen frame, the
 * shell's window switches, the all-input flag or the installed application hooks. The statements
 * keep no running state of their own; what they change lives in those targets and outlasts the
 * statement.
 */
#include "script/system/system_statements.h"

#include "app/game_shell.h"
#include "app/screen_frame.h"
#include "foundation/settings/option_keys.h"
#include "foundation/settings/settings_section.h"
#include "objects/reflection/class_registration.h"
#include "script/system/application_hooks.h"
#include "sound/audio_library.h"

namespace {

// "Time Until Auto Fade Up" is edited in fifths of a second, up to five seconds.
constexpr float kLongestAutoFadeUpWait = 5.0f;
constexpr float kAutoFadeUpEditStep = 0.2f;

}  // namespace

PARVEL_REGISTER(CStatementPlayAudio, 1.0f) {
    r.Alias("CStatementPlaySound");
    r.DisplayName("Play an Audio (not blocking)");
    r.ListItem<&Self::m_WhichAudio>("Which Audio", GetAudioLibrary);
}

PARVEL_REGISTER(CStatementFadeScreenDown, 1.0f) {
    r.Category("Rendering");
    r.Description("This will cause the screen to fade down to black.");
    // The default repeats the member's initialiser in the header, 2 seconds; change both together.
    // The range divides into 25 steps of 0.2.
    r.Float<&Self::m_TimeUntilAutoFadeUp>("Time Until Auto Fade Up")
        .Default(2.0f)
        .Range(0, kLongestAutoFadeUpWait)
        .Step(kAutoFadeUpEditStep)
        .Units("seconds");
}

PARVEL_REGISTER(CStatementFadeScreenUp, 1.0f) {
    r.Category("Rendering");
    r.Description("This will cause the screen to fade up from black.");
}

PARVEL_REGISTER(CStatementDisableAllInput, 1.0f) {
    // Matched as text, so the doubled "s" has to stay for data that uses this spelling.
    r.Alias("CStatementDissableAllInput");
    r.Category("UI");
    r.Description(
        "Turn all mouse and keyboard input off durring events like a FadeScreenDown or "
        "FadeScreenUp.");
}

PARVEL_REGISTER(CStatementEnableAllInput, 1.0f) {
    r.Category("UI");
    r.Description("Turn mouse and keyboard input back on after having DisabledAllInput.");
}

PARVEL_REGISTER(CStatementEnableVSynch, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CStatementDisableVSynch, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CStatementRunInAWindow, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CStatementRunFullScreen, 1.0f) {
    r.Category("UI");
}

PARVEL_REGISTER(CStatementResetNumberOfSecondsSinceMouseLastMoved, 1.0f) {}

PARVEL_REGISTER(CStatementExitGame, 1.0f) {}

// Sets the running frame and the option together, so the two agree; the option is stored as 1 or
// 0.
void SetVSynchOption(bool on) {
    CScreenFrame::Get().SetVSync(on);
    GetOptionsSection().SetInt(options::kVSynch.key, on ? 1 : 0);
}

void CStatementPlayAudio::Execute(ScriptContext& context) {
    const AudioPlayParams unchanged;
    // The parameters are a local default object, so the pointer is good only during this call.
    GetAudioLibrary().PlayAudio(m_WhichAudio, &unchanged);
    Finish(context);
}

void CStatementFadeScreenDown::Execute(ScriptContext&) {
    CScreenFrame::Get().FadeScreenDown(kFadeSeconds, m_TimeUntilAutoFadeUp, false);
}

void CStatementFadeScreenUp::Execute(ScriptContext&) {
    // Shares the fade-down duration, so changing that constant alters both directions.
    CScreenFrame::Get().FadeScreenUp(CStatementFadeScreenDown::kFadeSeconds, false);
}

void CStatementDisableAllInput::Execute(ScriptContext&) {
    // A plain flag, not a count: one enable undoes any number of disables. The end of a fade does
    // not set it back here.
    SetAllInputEnabled(false);
}

void CStatementEnableAllInput::Execute(ScriptContext&) {
    SetAllInputEnabled(true);
}

void CStatementEnableVSynch::Execute(ScriptContext&) {
    SetVSynchOption(true);
}

void CStatementDisableVSynch::Execute(ScriptContext&) {
    SetVSynchOption(false);
}

void CStatementRunInAWindow::Execute(ScriptContext&) {
    SwitchToWindowed();
}

void CStatementRunFullScreen::Execute(ScriptContext&) {
    SwitchToFullScreen();
}

void CStatementResetNumberOfSecondsSinceMouseLastMoved::Execute(ScriptContext&) {
    // Does nothing while the default hooks are installed.
    GetScriptApplicationHooks().ResetSecondsSinceMouseMoved();
}

void CStatementExitGame::Execute(ScriptContext&) {
    GetScriptApplicationHooks().Quit();
}
