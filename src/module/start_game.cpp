#include "module/start_game.h"

#include <memory>

#include "app/engine_sound.h"
#include "app/main_loop.h"
#include "app/shell_services.h"
#include "module/plain_application.h"

std::int32_t StartGame(const LauncherContext* context) {
    (void)SetShellSound(std::make_unique<EngineSound>());
    SetGameStartup(&StartPlainApplication);
    return RunGame(context);
}
