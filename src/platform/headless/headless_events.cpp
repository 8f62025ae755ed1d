/*
 * Turns simulated mouse and keyboard actions into events on one first-in, first-out queue, which
 * Poll and Wait empty. The helpers update the remembered position, buttons and keys before they
 * queue an event, so the event carries the new state.
 */
#include "platform/headless/headless_events.h"

#include "platform/clock.h"
#include "platform/text_encoding.h"

namespace platform {

bool HeadlessEvents::Poll(Event& event) {
    if (m_Queue.empty())
        return false;
    event = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

bool HeadlessEvents::Wait(Event& event, std::uint32_t milliseconds) {
    if (Poll(event))
        return true;
    // Time passes only when the queue is empty; waiting events are handed out without moving the
    // clock.
    Clock::Sleep(milliseconds);
    return Poll(event);
}

void HeadlessEvents::Inject(const Event& event) {
    m_Queue.push_back(event);
}

// For moves and the wheel, buttons holds all that are held; for presses and releases it names just
// the one that changed.
Event HeadlessEvents::MouseEvent(EventKind kind, std::uint32_t buttons) const {
    return {.kind = kind, .x = m_MouseX, .y = m_MouseY, .buttons = buttons};
}

void HeadlessEvents::MoveMouse(int x, int y) {
    m_MouseX = x;
    m_MouseY = y;
    Inject(MouseEvent(EventKind::MouseMoved, m_HeldButtons));
}

void HeadlessEvents::PressButton(MouseButton button) {
    m_HeldButtons |= button;
    Inject(MouseEvent(EventKind::MouseDown, button));
}

void HeadlessEvents::ReleaseButton(MouseButton button) {
    m_HeldButtons &= ~std::uint32_t{button};
    Inject(MouseEvent(EventKind::MouseUp, button));
}

void HeadlessEvents::Click(int x, int y, MouseButton button) {
    MoveMouse(x, y);
    PressButton(button);
    ReleaseButton(button);
}

void HeadlessEvents::DoubleClick(int x, int y, MouseButton button) {
    Click(x, y, button);
    // The second press bypasses PressButton, which would queue a MouseDown, so the button is
    // marked as held by hand. The whole sequence is move, down, up, double click, up.
    m_HeldButtons |= button;
    Inject(MouseEvent(EventKind::MouseDoubleClick, button));
    ReleaseButton(button);
}

void HeadlessEvents::TurnWheel(float notches) {
    Event event = MouseEvent(EventKind::Wheel, m_HeldButtons);
    event.wheelNotches = notches;
    Inject(event);
}

KeyModifiers HeadlessEvents::HeldModifiers() const {
    return {.shift = IsHeld(scan::kLeftShift) || IsHeld(scan::kRightShift),
            .ctrl = IsHeld(scan::kLeftCtrl) || IsHeld(scan::kRightCtrl),
            .alt = IsHeld(scan::kLeftAlt) || IsHeld(scan::kRightAlt)};
}

void HeadlessEvents::PressKey(ScanCode code) {
    // Asked before the insert, after which the key would look held on its first press too.
    const bool repeat = IsHeld(code);
    m_HeldKeys.insert(code);
    Inject({.kind = EventKind::KeyDown, .scanCode = code, .repeat = repeat});
    // Read after the insert, so a modifier counts as held in its own press.
    const KeyModifiers held = HeldModifiers();
    if (const std::uint8_t c = ControlCharacter(code, UsLetterOfKey(code), held))
        Inject({.kind = EventKind::CharacterTyped, .character = c});
    if (AsksForContextMenu(code, held))
        Inject({.kind = EventKind::ContextMenu});
}

void HeadlessEvents::ReleaseKey(ScanCode code) {
    m_HeldKeys.erase(code);
    Inject({.kind = EventKind::KeyUp, .scanCode = code});
}

void HeadlessEvents::TapKey(ScanCode code) {
    PressKey(code);
    ReleaseKey(code);
}

void HeadlessEvents::TypeText(std::string_view utf8) {
    // Sends characters without key events. The cast keeps codes above 127 positive where char is
    // signed: 0xE9 arrives as 233, not -23.
    for (char c : Latin1FromUtf8(utf8, 0))
        Inject({.kind = EventKind::CharacterTyped, .character = static_cast<std::uint8_t>(c)});
}

}  // namespace platform
