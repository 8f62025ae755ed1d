#include "props/playfield_hooks.h"

namespace {

// Never destroyed: layouts held by static libraries still ask for hooks while the program exits.
std::unique_ptr<PlayfieldHooks>& InstalledHooks() {
    static auto* hooks = new std::unique_ptr<PlayfieldHooks>(std::make_unique<PlayfieldHooks>());
    return *hooks;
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
