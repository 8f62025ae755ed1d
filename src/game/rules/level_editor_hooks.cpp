/*
 * Holds the one installed hooks object, which is never null; a reference from GetLevelEditorHooks
 * lasts only while the object handed back by a later SetLevelEditorHooks is kept.
 */
#include "game/rules/level_editor_hooks.h"

#include <utility>

namespace {

std::unique_ptr<LevelEditorHooks>& Installed() {
    static std::unique_ptr<LevelEditorHooks> hooks = std::make_unique<LevelEditorHooks>();
    return hooks;
}

}  // namespace

std::unique_ptr<LevelEditorHooks> SetLevelEditorHooks(std::unique_ptr<LevelEditorHooks> hooks) {
    if (hooks == nullptr)
        hooks = std::make_unique<LevelEditorHooks>();
    return std::exchange(Installed(), std::move(hooks));
}

LevelEditorHooks& GetLevelEditorHooks() {
    return *Installed();
}
