/*
 * Holds the installed PlayHooks through InstalledHooks, which both functions here simply forward
 * to.
 */
#include "game/board/play_hooks.h"

#include "props/installed_hooks.h"

std::unique_ptr<PlayHooks> SetPlayHooks(std::unique_ptr<PlayHooks> hooks) {
    return InstalledHooks<PlayHooks>::Set(std::move(hooks));
}

PlayHooks& GetPlayHooks() {
    return InstalledHooks<PlayHooks>::Get();
}
