#pragma once

// What the player does to the game window, as a stream of events in the program's own terms: mouse
// positions in screen pixels, keys as PC set-1 scan codes, typed text as Latin-1 characters. The
// back end owns the one EventSource; the game's input pump drains it.

#include <cstdint>

namespace platform {

enum class EventKind : std::uint8_t {
    Quit,         // the window was closed, or the system asks the program to end
    FocusGained,  // the window became the one that takes the keyboard
    FocusLost,
    Minimised,
    Restored,      // shown again after being minimised
    MouseEntered,  // the pointer came over the window
    MouseLeft,
    MouseMoved,
    MouseDown,
    MouseUp,
    MouseDoubleClick,  // comes in place of the second press of a double click
    Wheel,
    KeyDown,
    KeyUp,
    CharacterTyped,
    ContextMenu,  // the menu key, or Shift+F10
};

// Mouse button bits, as the game's input state keeps them.
enum MouseButton : std::uint32_t {
    kMouseLeft = 1,
    kMouseRight = 2,
    kMouseMiddle = 4,
    kMouseExtra1 = 8,
    kMouseExtra2 = 16,
};

struct Event {
    EventKind kind = EventKind::Quit;
    // Mouse events: the pointer in screen pixels. It can lie outside 0..799 x 0..599 while the
    // pointer is over a border of the scaled picture or held outside the window.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // MouseDown, MouseUp, MouseDoubleClick: the one button; MouseMoved: every button held.
    std::uint32_t buttons = 0;
    // Wheel: notches turned, away from the player positive; fractions come from fine wheels.
    float wheelNotches = 0;
    // KeyDown, KeyUp: the PC set-1 scan code, 0x100 added for extended keys (1 to 511).
    std::uint16_t scanCode = 0;
    bool repeat = false;  // KeyDown: sent by the keyboard's auto-repeat
    // CharacterTyped: a Latin-1 character, or a control character (8, 9, 13, 27, Ctrl+A = 1 ...).
    std::uint8_t character = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;

    // Takes the oldest waiting event; false when none is waiting.
    [[nodiscard]] virtual bool Poll(Event& event) = 0;
    // Like Poll, but waits up to the given time for an event to come.
    [[nodiscard]] virtual bool Wait(Event& event, std::uint32_t milliseconds) = 0;
};

}  // namespace platform
