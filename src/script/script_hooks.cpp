/*
 * Holds the one installed hooks object. It is never null: a default is created on first use, and
 * setting null installs a new default.
 */
#include "script/script_hooks.h"

namespace {

std::unique_ptr<ScriptHooks>& InstalledHooks() {
    static std::unique_ptr<ScriptHooks> hooks = std::make_unique<ScriptHooks>();
    return hooks;
}

}  // namespace

std::unique_ptr<ScriptHooks> SetScriptHooks(std::unique_ptr<ScriptHooks> hooks) {
    if (!hooks)
        hooks = std::make_unique<ScriptHooks>();
    InstalledHooks().swap(hooks);
    return hooks;
}

ScriptHooks& GetScriptHooks() {
    return *InstalledHooks();
}
