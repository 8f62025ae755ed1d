#pragma once

// The devices the game runs on: its window, the event stream, the sound output and the clipboard.
// Players get the SDL back end, which talks to the desktop. Tests install the headless back end,
// which has no window and lets the caller inject the events, pull the sound and drive the clock.
// The back end is process-wide: installed once at start-up, alive until the process ends.

#include <memory>
#include <string_view>

#include "platform/audio_output.h"
#include "platform/clipboard.h"
#include "platform/events.h"
#include "platform/mouse_devices.h"
#include "platform/window.h"

namespace platform {

class HeadlessBackend;

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the one game window, 800 x 600, or answers the one already open. Null when no window
    // can be shown; the reason is on stderr.
    [[nodiscard]] virtual Window* OpenWindow(std::string_view title) = 0;
    // Null until OpenWindow succeeded.
    virtual Window* GetWindow() = 0;
    virtual EventSource& GetEvents() = 0;
    virtual AudioOutput& GetAudio() = 0;
    virtual Clipboard& GetClipboard() = 0;
    // Every mouse on its own, for several players at one computer.
    virtual MouseDevices& GetMouseDevices() = 0;
    // Bits per pixel of the desktop, counting the unused byte of 32-bit pixels.
    virtual int GetDesktopBitDepth() = 0;
};

// The installed back end; the SDL one when nothing else was installed first.
[[nodiscard]] Backend& GetBackend();
// The installed back end's window; null when no back end is installed or its window is not
// open. Never installs one.
[[nodiscard]] Window* GetInstalledWindow();
// Replaces the back end (and closes the one before, with its window).
void InstallBackend(std::unique_ptr<Backend> backend);
// Installs a fresh headless back end and answers it.
HeadlessBackend& InstallHeadlessBackend();
// Shuts the back end down (sound, window, the connection to the desktop) at the end of the game.
void CloseBackend();

}  // namespace platform
