#pragma once
// What the foundation asks of the game window, which the application shell owns: the cursor for
// message boxes, bringing windows to the front and the close request. The shell installs the real
// hooks when its window exists; until then the defaults do nothing.

#include <memory>

class GameWindowHooks {
public:
    virtual ~GameWindowHooks() = default;

    // Makes the system's arrow cursor visible above the game.
    virtual void ShowArrowCursor() {}
    // Takes the cursor away again after a fatal report.
    virtual void ClearCursor() {}
    virtual void BringDesktopToFront() {}
    // The game window to the front, restored when it was minimised.
    virtual void ActivateGameWindow() {}
    // Asks the game window to close, the normal way to quit.
    virtual void PostClose() {}
};

// Answers the previous hooks; null restores the defaults.
std::unique_ptr<GameWindowHooks> SetGameWindowHooks(std::unique_ptr<GameWindowHooks> hooks);
GameWindowHooks& GetGameWindowHooks();

void PostCloseToGameWindow();
void BringDesktopToFront();
void ActivateGameWindow();
