#pragma once

// The one entry of the game module. The launcher fills a LauncherContext, which must stay valid
// for the life of the process, and hands it to StartGame.

#include <cstdint>

struct LauncherContext {
    const char* gameTitle;     // the window's title
    const void* launcherData;  // the launcher's own; the game never reads it
    // The module's own path, from which the game takes its folder: "<game folder>/Parvel". No
    // such file need exist.
    const char* moduleHandle;
    // The command line, the program first.
    int argumentCount;
    char** arguments;
};

// Runs the game and ends the process when the player closes it; returns only when the game cannot
// start: -1 when it cannot run here, 0 when its folder cannot be used.
extern "C" [[gnu::visibility("default")]] std::int32_t StartGame(const LauncherContext* context);
