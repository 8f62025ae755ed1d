/*
 * Keeps the one installed set of window hooks and forwards the free functions to it. Null is
 * replaced by a default object before the swap, so the stored pointer can be dereferenced without
 * a test.
 */
#include "foundation/system/game_window_hooks.h"

namespace {

std::unique_ptr<GameWindowHooks>& InstalledHooks() {
    static std::unique_ptr<GameWindowHooks> hooks = std::make_unique<GameWindowHooks>();
    return hooks;
}

}  // namespace

std::unique_ptr<GameWindowHooks> SetGameWindowHooks(std::unique_ptr<GameWindowHooks> hooks) {
    if (!hooks)
        hooks = std::make_unique<GameWindowHooks>();
    // The old hooks pass to the caller; a reference taken earlier from GetGameWindowHooks lives
    // only as long as they do.
    InstalledHooks().swap(hooks);
    return hooks;
}

GameWindowHooks& GetGameWindowHooks() {
    return *InstalledHooks();
}

void PostCloseToGameWindow() {
    GetGameWindowHooks().PostClose();
}

void BringDesktopToFront() {
    GetGameWindowHooks().BringDesktopToFront();
}

void ActivateGameWindow() {
    GetGameWindowHooks().ActivateGameWindow();
}
