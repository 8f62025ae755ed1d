#include "module/start_game.h"

#include "app/main_loop.h"
#include "module/plain_application.h"

std::int32_t StartGame(const LauncherContext* context) {
    SetGameStartup(&StartPlainApplication);
    return RunGame(context);
}
