#pragma once

// The pump and the game window's event handler. ProcessSystemEvents takes in whatever the player
// did since the last call and records it in the input state and the keyboard state; the handler
// then deals with the window's own events (focus, minimising, Alt+Enter, the close request).
// Hooks get the first look at every event. Nothing here draws or runs game logic. Main thread
// only; a pump reached from inside a pump returns at once.

#include <cstdint>

namespace platform {
struct Event;
}

// What a hook that handled an event answers in place of the handler.
struct WindowHookResult {
    std::uint32_t value = 0;
    bool handled = false;
};
using WindowHook = void (*)(const platform::Event& event, WindowHookResult& result);

// The same hook may be added twice; Remove takes out its first occurrence.
void AddWindowHook(WindowHook hook);
void RemoveWindowHook(WindowHook hook);

// Takes every waiting event. While the window is inactive or minimised the call waits once, for
// a millisecond when the application runs in the background and for a tenth of a second
// otherwise, before it looks.
void ProcessSystemEvents();
// Records one event in the input state (the pump's first step for each).
void RecordInputEvent(const platform::Event& event);
// The game window's handling of one event after the hooks; answers the hook's or its own value.
std::uint32_t GameWindowProc(const platform::Event& event);

// The engine key code that a key down queues with the typed characters, or 0. Tab counts only
// while a Ctrl key is down.
std::uint32_t TranslateKey(std::uint32_t scan);

// Engine key codes queued for special keys.
enum EngineKeyCode : std::uint32_t {
    kEngineKeyF5 = 2,
    kEngineKeyHome = 5,
    kEngineKeyUp = 6,
    kEngineKeyPageUp = 7,
    kEngineKeyCtrlTab = 9,
    kEngineKeyDown = 10,
    kEngineKeyLeft = 11,
    kEngineKeyRight = 12,
    kEngineKeyEnd = 14,
    kEngineKeyPageDown = 15,
    kEngineKeyInsert = 16,
    kEngineKeyDelete = 17,
    kEngineKeyContextMenu = 18,
    kEngineKeyF1 = 19,
    kEngineKeyF4 = 20,
    kEngineKeyF7 = 21,
    kEngineKeyF8 = 23,
    kEngineKeyF10 = 25,
    kEngineKeyF11 = 26,
    kEngineKeyF6 = 28,
    kEngineKeyF9 = 29,
    kEngineKeyF2 = 30,
};
