#include "props/prop_plugin_hooks.h"

namespace {

std::unique_ptr<PropPluginHooks>& InstalledHooks() {
    static std::unique_ptr<PropPluginHooks> hooks = std::make_unique<PropPluginHooks>();
    return hooks;
}

}  // namespace

std::unique_ptr<PropPluginHooks> SetPropPluginHooks(std::unique_ptr<PropPluginHooks> hooks) {
    std::unique_ptr<PropPluginHooks> previous = std::move(InstalledHooks());
    InstalledHooks() = hooks != nullptr ? std::move(hooks) : std::make_unique<PropPluginHooks>();
    return previous;
}

PropPluginHooks& GetPropPluginHooks() {
    return *InstalledHooks();
}
