#pragma once

// The record that the launcher hands to the game module's entry. It must stay valid for the life
// of the process; the shell keeps a pointer to it.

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
