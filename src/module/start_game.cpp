#include "module/start_game.h"

#include <memory>

#include "app/engine_sound.h"
#include "app/gui/toolkit_shell.h"
#include "app/main_loop.h"
#include "app/screen_installation.h"
#include "app/shell_services.h"
#include "module/plain_application.h"
#include "pixels/blit_type_list.h"

std::int32_t StartGame(const LauncherContext* context) {
    // The engine's start-up loads the shipped fonts, whose blit types must be named by then.
    RegisterBlitTypes();
    InstallScreenFrame();
    (void)SetShellSound(std::make_unique<EngineSound>());
    InstallWindowToolkit();
    SetGameStartup(&StartPlainApplication);
    return RunGame(context);
}
