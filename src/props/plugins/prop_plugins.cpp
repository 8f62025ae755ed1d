#include "props/plugins/prop_plugins.h"

#include <memory>

#include "props/plugins/sequence_player.h"
#include "props/prop.h"

void PropPlugins::UpdatePlugins(CProp& prop, float dt) {
    if (CSequencePlayer* player = FindPropSequencePlayer(prop))
        player->Update(prop, dt);
}

void PropPlugins::DrawSequencePlayer(CProp& prop) {
    if (CSequencePlayer* player = FindPropSequencePlayer(prop))
        player->Draw(prop, nullptr);
}

void RegisterPropPlugins() {
    RegisterSequencePlayerProperty();
    if (dynamic_cast<PropPlugins*>(&GetPropPluginHooks()) == nullptr) [[maybe_unused]]
        auto previous = SetPropPluginHooks(std::make_unique<PropPlugins>());
}
