/*
 * Installs and fetches the hooks through one InstalledHooks store; the caller hands over ownership
 * when setting.
 */
#include "props/playfield_hooks.h"

#include "props/installed_hooks.h"

std::unique_ptr<PlayfieldHooks> SetPlayfieldHooks(std::unique_ptr<PlayfieldHooks> hooks) {
    return InstalledHooks<PlayfieldHooks>::Set(std::move(hooks));
}

PlayfieldHooks& GetPlayfieldHooks() {
    return InstalledHooks<PlayfieldHooks>::Get();
}
