#include "module/start_game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/file_system.h"
#include "platform/module_path.h"

namespace {

constexpr std::int32_t kCannotRunHere = -1;
constexpr std::int32_t kFolderUnusable = 0;
constexpr std::uint32_t kBackground = 0x00'1B'2A'3A;  // a dark slate blue
constexpr std::uint32_t kWaitMilliseconds = 100;

[[nodiscard]] bool EnterGameFolder(const LauncherContext& context) {
    platform::SetModulePath(context.moduleHandle ? context.moduleHandle : "");
    const std::string folder = platform::GetModuleFolder();
    if (folder.empty() || !platform::SetCurrentFolder(folder)) {
        std::fprintf(stderr, "Cannot enter the game folder \"%s\".\n", folder.c_str());
        return false;
    }
    return true;
}

void ShowPlainFrame(platform::Window& window) {
    std::ranges::fill(window.Pixels(), kBackground);
    if (!window.Present())
        std::fprintf(stderr, "Cannot show the game's picture.\n");
}

// Until the player closes the window; the window repaints itself meanwhile.
[[noreturn]] void RunUntilClosed() {
    platform::EventSource& events = platform::GetBackend().GetEvents();
    for (;;) {
        platform::Event event;
        if (events.Wait(event, kWaitMilliseconds) && event.kind == platform::EventKind::Quit)
            break;
    }
    platform::CloseBackend();
    std::exit(EXIT_SUCCESS);
}

}  // namespace

std::int32_t StartGame(const LauncherContext* context) {
    if (!context)
        return kCannotRunHere;
    if (!EnterGameFolder(*context))
        return kFolderUnusable;
    platform::Window* window =
        platform::GetBackend().OpenWindow(context->gameTitle ? context->gameTitle : "");
    if (!window)
        return kCannotRunHere;
    ShowPlainFrame(*window);
    RunUntilClosed();
}
