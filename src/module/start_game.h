#pragma once

// The one entry of the game module. The launcher fills a LauncherContext, which must stay valid
// for the life of the process, and hands it to StartGame.

#include <cstdint>

#include "app/launcher_context.h"

// Runs the game and ends the process when the player closes it; returns only when the game cannot
// start: -1 when another copy runs on this game folder, 0 when its folder cannot be used.
extern "C" [[gnu::visibility("default")]] std::int32_t StartGame(const LauncherContext* context);
