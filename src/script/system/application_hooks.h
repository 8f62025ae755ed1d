#pragma once
// What the system statements and expressions ask of the game application above them: its
// mouse-idle time and its quit. The game application installs the real hooks; until then the
// mouse never counts as idle and quitting asks the shell to close, as the window's close box
// does. The all-input flag lives here, since scripts switch it and the application only watches
// it. Main thread only.

#include <memory>

class ScriptApplicationHooks {
public:
    virtual ~ScriptApplicationHooks() = default;

    // Seconds the mouse has stayed where it is, counted by the application each update.
    virtual float GetSecondsSinceMouseMoved() { return 0; }
    virtual void ResetSecondsSinceMouseMoved() {}
    // Marks the application as exiting and ends the game.
    virtual void Quit();
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<ScriptApplicationHooks> SetScriptApplicationHooks(
    std::unique_ptr<ScriptApplicationHooks> hooks);
ScriptApplicationHooks& GetScriptApplicationHooks();

// All mouse and keyboard input is on; true until a script switches it off.
bool IsAllInputEnabled();
void SetAllInputEnabled(bool enabled);
