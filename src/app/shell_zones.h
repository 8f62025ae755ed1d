#pragma once

// The profiling zones of the shell, the screen and the toolkit, made at process start so that
// the performance display lists them from the first frame.

#include "foundation/profiling/profile_zone.h"

enum class ShellZone {
    Update,                  // the last update step of a tick
    Draw,                    // the draw of a tick
    GameBaseUpdate,          // the engine's update
    ScreenUpdate,            // the screen's fade and brightness
    GameBaseDraw,            // the engine's draw
    Flip,                    // presenting the screen
    DrawJWindows,            // drawing the window tree
    ProcessSystemEvents,     // the event pump
    ErasingMouse,            // erasing the drawn cursor
    FlushAllCachedWindows,   // the window cache flush
    FlashPlayerUpdateFrame,  // copying a movie frame
};

ProfileZone& GetShellZone(ShellZone zone);
