#include "props/playfield_hooks.h"

namespace {

std::unique_ptr<PlayfieldHooks>& InstalledHooks() {
    static std::unique_ptr<PlayfieldHooks> hooks = std::make_unique<PlayfieldHooks>();
    return hooks;
}

}  // namespace

std::unique_ptr<PlayfieldHooks> SetPlayfieldHooks(std::unique_ptr<PlayfieldHooks> hooks) {
    std::unique_ptr<PlayfieldHooks> previous = std::move(InstalledHooks());
    InstalledHooks() = hooks != nullptr ? std::move(hooks) : std::make_unique<PlayfieldHooks>();
    return previous;
}

PlayfieldHooks& GetPlayfieldHooks() {
    return *InstalledHooks();
}
