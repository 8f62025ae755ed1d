#pragma once
// What scripts ask of the game above them: the time scale of waits that are exempt from the
// game's speed change. The layer that owns the speed change installs the real hooks; until then
// exempt time runs at the normal rate.

#include <memory>

class ScriptHooks {
public:
    virtual ~ScriptHooks() = default;

    // The factor for time exempt from the live speed change; 1 while none runs.
    virtual float GetExemptTimeScale() { return 1.0f; }
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<ScriptHooks> SetScriptHooks(std::unique_ptr<ScriptHooks> hooks);
ScriptHooks& GetScriptHooks();
