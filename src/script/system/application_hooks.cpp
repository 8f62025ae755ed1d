/*
 * Holds the process-wide state behind the system scripts, the installed hooks and the all-input
 * flag, so that a hooks object is always there to call.
 */
#include "script/system/application_hooks.h"

#include "app/game_shell.h"

namespace {

std::unique_ptr<ScriptApplicationHooks>& InstalledHooks() {
    static std::unique_ptr<ScriptApplicationHooks> hooks =
        std::make_unique<ScriptApplicationHooks>();
    return hooks;
}

bool AllInputEnabled = true;

}  // namespace

void ScriptApplicationHooks::Quit() {
    RequestClose();
}

std::unique_ptr<ScriptApplicationHooks> SetScriptApplicationHooks(
    std::unique_ptr<ScriptApplicationHooks> hooks) {
    if (!hooks)
        hooks = std::make_unique<ScriptApplicationHooks>();
    // The parameter now holds the former hooks, so returning it passes their ownership to the
    // caller.
    InstalledHooks().swap(hooks);
    return hooks;
}

ScriptApplicationHooks& GetScriptApplicationHooks() {
    return *InstalledHooks();
}

bool IsAllInputEnabled() {
    return AllInputEnabled;
}

void SetAllInputEnabled(bool enabled) {
    AllInputEnabled = enabled;
}
