/*
 * Installs the screen frame, sound, toolkit and layer hooks before RunGame starts the loop that
 * relies on them, and returns RunGame's result to the launcher.
 */
#include "module/start_game.h"

#include <memory>

#include "app/engine_sound.h"
#include "app/gui/toolkit_shell.h"
#include "app/main_loop.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"

std::int32_t StartGame(const LauncherContext* context) {
    InstallScreenFrame();
    (void)SetShellSound(std::make_unique<EngineSound>());
    InstallWindowToolkit();
    RegisterAllLayers();
    SetGameStartup(&StartGameApp);
    return RunGame(context);
}
