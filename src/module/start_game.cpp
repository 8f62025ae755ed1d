#include "module/start_game.h"

#include <memory>

#include "app/engine_sound.h"
#include "app/gui/toolkit_shell.h"
#include "app/main_loop.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "game/rules/vantrel_game_app.h"
#include "module/layer_start_up.h"
#include "objects/clipboard/object_clipboard.h"
#include "platform/backend.h"
#include "platform/clipboard.h"

std::int32_t StartGame(const LauncherContext* context) {
    InstallScreenFrame();
    (void)SetShellSound(std::make_unique<EngineSound>());
    InstallWindowToolkit();
    RegisterAllLayers();
    SetGameStartup(&StartGameApp);
    // The editing tools copy and paste objects through the back end's clipboard, which goes with
    // the back end when the game ends.
    GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
    const std::int32_t result = RunGame(context);
    GetClipboard().SetSystemClipboard(nullptr);
    return result;
}
