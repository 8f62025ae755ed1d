#pragma once

// Threads that work in the background, beside the game's own.

namespace platform {

// The calling thread runs below every other of the program's threads: on a busy processor the
// game's frames go first and the thread takes its time from what they leave. False when the host
// refused.
bool LowerCurrentThreadPriority();

}  // namespace platform
