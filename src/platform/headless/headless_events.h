#pragma once

// The event stream of the headless back end: whatever the caller injects, in order. The helpers
// send what a mouse and a keyboard would: a key press brings its control character and a context
// menu request as SDL's keys do, held buttons and modifiers are remembered, typed text arrives as
// Latin-1 characters.

#include <deque>
#include <set>
#include <string_view>

#include "platform/events.h"
#include "platform/keyboard.h"

namespace platform {

class HeadlessEvents final : public EventSource {
public:
    bool Poll(Event& event) override;
    // Lets the clock's time pass (at once in manual time) when nothing is waiting.
    bool Wait(Event& event, std::uint32_t milliseconds) override;

    void Inject(const Event& event);
    bool IsEmpty() const { return m_Queue.empty(); }

    void MoveMouse(int x, int y);
    void PressButton(MouseButton button);
    void ReleaseButton(MouseButton button);
    void Click(int x, int y, MouseButton button = kMouseLeft);
    // Press, release, then the second press comes as a double click.
    void DoubleClick(int x, int y, MouseButton button = kMouseLeft);
    void TurnWheel(float notches);

    // A key already held repeats. Letters for Ctrl are those of the US layout.
    void PressKey(ScanCode code);
    void ReleaseKey(ScanCode code);
    void TapKey(ScanCode code);
    // Characters above 255 are left out, as the game's text has no room for them.
    void TypeText(std::string_view utf8);

private:
    KeyModifiers HeldModifiers() const;
    bool IsHeld(ScanCode code) const { return m_HeldKeys.count(code) != 0; }
    Event MouseEvent(EventKind kind, std::uint32_t buttons) const;

    std::deque<Event> m_Queue;
    std::set<ScanCode> m_HeldKeys;
    std::uint32_t m_HeldButtons = 0;
    int m_MouseX = 0;
    int m_MouseY = 0;
};

}  // namespace platform
