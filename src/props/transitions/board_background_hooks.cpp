#include "props/transitions/board_background_hooks.h"

#include "props/installed_hooks.h"

std::unique_ptr<BoardBackgroundHooks> SetBoardBackgroundHooks(
    std::unique_ptr<BoardBackgroundHooks> hooks) {
    return InstalledHooks<BoardBackgroundHooks>::Set(std::move(hooks));
}

BoardBackgroundHooks& GetBoardBackgroundHooks() {
    return InstalledHooks<BoardBackgroundHooks>::Get();
}
