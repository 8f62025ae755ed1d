/*
 * Forwards both calls to the installed-hooks holder for PropPluginHooks and keeps no state here.
 */
#include "props/prop_plugin_hooks.h"

#include "props/installed_hooks.h"

std::unique_ptr<PropPluginHooks> SetPropPluginHooks(std::unique_ptr<PropPluginHooks> hooks) {
    return InstalledHooks<PropPluginHooks>::Set(std::move(hooks));
}

PropPluginHooks& GetPropPluginHooks() {
    return InstalledHooks<PropPluginHooks>::Get();
}
