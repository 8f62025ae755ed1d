#pragma once
// The one set of plug-in hooks through which CProp reaches the plug-ins of this folder, and the
// start-up registration that attaches their dynamic properties to CProp. The game's start-up
// calls RegisterPropPlugins once, after RegisterPropProperties and before anything is read.

#include "props/prop_plugin_hooks.h"

class PropPlugins : public PropPluginHooks {
public:
    void UpdatePlugins(CProp& prop, float dt) override;
    void DrawSequencePlayer(CProp& prop) override;
};

// Attaches the plug-ins' properties and installs PropPlugins; twice does nothing more.
void RegisterPropPlugins();
