/*
 * Forwards to the one InstalledHooks slot for PlayerMouseLocks, with ownership of the new and the
 * previous locks passing through the setter.
 */
#include "props/interface/player_mouse_locks.h"

#include "props/installed_hooks.h"

std::unique_ptr<PlayerMouseLocks> SetPlayerMouseLocks(std::unique_ptr<PlayerMouseLocks> locks) {
    return InstalledHooks<PlayerMouseLocks>::Set(std::move(locks));
}

PlayerMouseLocks& GetPlayerMouseLocks() {
    return InstalledHooks<PlayerMouseLocks>::Get();
}
