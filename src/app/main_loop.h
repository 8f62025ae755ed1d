#pragma once

// The game's entry and its main loop, over the platform back end: single instance, free space,
// the game window, the game folder and its writability, the game's start-up, then the loop that
// pumps events and ticks the application, sleeping for what the clock answers instead of
// spinning. The loop ends when a close is requested, and the shell shuts down from there.

#include <cstdint>
#include <memory>

#include "app/launcher_context.h"

class CGameBase;

// The game's start-up: builds the application object (whose constructor is the engine
// start-up) and runs its Init. Null when the game cannot start.
using GameStartup = std::unique_ptr<CGameBase> (*)();
void SetGameStartup(GameStartup startup);

inline constexpr std::int32_t kAlreadyRunning = -1;
inline constexpr std::int32_t kFolderNotWritable = 0;

// Runs the game; returns only on the early failures (kAlreadyRunning, kFolderNotWritable) and
// otherwise ends the process when the game closes.
std::int32_t RunGame(const LauncherContext* context);

// One pass of the loop: pump, tell the application whether it is in front, tick it when it may.
// Answers the milliseconds the loop may sleep before the next pass.
std::uint32_t RunMainLoopPass();
// Passes until a close is requested.
void RunMainLoopUntilClosed();
