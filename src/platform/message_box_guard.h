#pragma once

// Keeps a message box on the display in step with the game while it is shown. The display
// library shows its box from a process of its own, forked for the purpose, and waits for it
// without an end. While a guard lives:
// - that process dies with the game, and never starts when the game is already gone;
// - it keeps none of the game's close-on-exec descriptors (the instance lock and the game's own
//   display connection among them), as if it had started a program of its own;
// - a request to stop (SIGTERM, SIGINT) closes the box at once, and when the guard ends the
//   request takes the course it takes at any other time.
// One guard at a time, made by the thread that shows the box.

namespace platform {

class MessageBoxGuard {
public:
    MessageBoxGuard();
    // Restores the signal handling of before and passes on a request that came meanwhile.
    ~MessageBoxGuard();
    MessageBoxGuard(const MessageBoxGuard&) = delete;
    MessageBoxGuard& operator=(const MessageBoxGuard&) = delete;

    // True once a request to stop has come while a box was shown: nobody is waiting to answer
    // another one.
    static bool WasStopRequested();
};

}  // namespace platform
