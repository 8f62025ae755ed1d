/*
 * Forwards to the InstalledHooks slot for LevelSetServices, so setter and getter work on the same
 * installed object.
 */
#include "game/board/level_set_services.h"

#include "props/installed_hooks.h"

std::unique_ptr<LevelSetServices> SetLevelSetServices(std::unique_ptr<LevelSetServices> services) {
    return InstalledHooks<LevelSetServices>::Set(std::move(services));
}

LevelSetServices& GetLevelSetServices() {
    return InstalledHooks<LevelSetServices>::Get();
}
