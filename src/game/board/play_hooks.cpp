#include "game/board/play_hooks.h"

namespace {

std::unique_ptr<PlayHooks>& InstalledHooks() {
    static std::unique_ptr<PlayHooks> hooks;
    return hooks;
}

}  // namespace

std::unique_ptr<PlayHooks> SetPlayHooks(std::unique_ptr<PlayHooks> hooks) {
    std::unique_ptr<PlayHooks> previous = std::move(InstalledHooks());
    InstalledHooks() = std::move(hooks);
    return previous;
}

PlayHooks& GetPlayHooks() {
    static PlayHooks defaults;
    PlayHooks* installed = InstalledHooks().get();
    return installed != nullptr ? *installed : defaults;
}
