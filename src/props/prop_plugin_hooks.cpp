#include "props/prop_plugin_hooks.h"

namespace {

// Never destroyed: layouts held by static libraries still ask for hooks while the program exits.
std::unique_ptr<PropPluginHooks>& InstalledHooks() {
    static auto* hooks = new std::unique_ptr<PropPluginHooks>(std::make_unique<PropPluginHooks>());
    return *hooks;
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
