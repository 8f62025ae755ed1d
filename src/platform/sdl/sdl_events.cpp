/*
 * Turns SDL's events into the game's through a queue. Poll and Wait feed raw events to Translate,
 * whose helpers append none, one or several entries, and TakeQueued hands them out one at a time
 * in order. Mouse input is also reported to the back end's mouse devices, and the window converts
 * positions into screen pixels.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Zero stands for a button the game does not know; TranslateButton drops such events.
std::uint32_t ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return kMouseLeft;
    case SDL_BUTTON_RIGHT:
        return kMouseRight;
    case SDL_BUTTON_MIDDLE:
        return kMouseMiddle;
    case SDL_BUTTON_X1:
        return kMouseExtra1;
    case SDL_BUTTON_X2:
        return kMouseExtra2;
    default:
        return 0;
    }
}

// Converts SDL's mask of held buttons, where button n is bit n - 1: a state of 5 (bits 0 and 2)
// gives kMouseLeft | kMouseRight.
std::uint32_t ButtonBits(Uint32 state) {
    std::uint32_t bits = 0;
    for (Uint8 button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; ++button) {
        if (state & SDL_BUTTON(button))
            bits |= ButtonBit(button);
    }
    return bits;
}

}  // namespace

bool SdlEvents::Poll(Event& event) {
    SDL_Event raw;
    // SDL is asked only when the queue is empty, so the remaining entries of an earlier event come
    // out first. The loop passes over raw events that yield nothing.
    while (m_Queue.empty() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&raw))
        Translate(raw);
    return TakeQueued(event);
}

bool SdlEvents::Wait(Event& event, std::uint32_t milliseconds) {
    if (Poll(event))
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Without video no event can arrive, but the caller still gets the pause it asked for.
        Clock::Sleep(milliseconds);
        return false;
    }
    // A fixed deadline keeps events that yield nothing from prolonging the wait: with 100 ms asked
    // and such an event after 30, the next wait lasts at most 70.
    const Uint64 deadline = SDL_GetTicks64() + milliseconds;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= deadline)
            return false;
        SDL_Event raw;
        if (!SDL_WaitEventTimeout(&raw, static_cast<int>(deadline - now)))
            return false;
        Translate(raw);
        if (TakeQueued(event))
            return true;
    }
}

bool SdlEvents::TakeQueued(Event& event) {
    if (m_Queue.empty())
        return false;
    event = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

void SdlEvents::Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_Queue.push_back({.kind = EventKind::Quit});
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event);
        break;
    case SDL_MOUSEMOTION:
        TranslateMotion(event);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event);
        break;
    case SDL_CLIPBOARDUPDATE:
        m_Backend.GetClipboard().OnSystemClipboardTaken();
        break;
    default:
        break;
    }
}

void SdlEvents::TranslateWindowEvent(const SDL_Event& event) {
    auto push = [this](EventKind kind) { m_Queue.push_back({.kind = kind}); };
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        push(EventKind::FocusGained);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        push(EventKind::FocusLost);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        push(EventKind::Minimised);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        push(EventKind::Restored);
        break;
    case SDL_WINDOWEVENT_ENTER:
        push(EventKind::MouseEntered);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        push(EventKind::MouseLeft);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (SdlWindow* window = m_Backend.GetSdlWindow())
            window->Repaint();
        break;
    default:
        break;
    }
}

void SdlEvents::TranslateKey(const SDL_Event& event) {
    // SDL numbers its scancodes by USB usage, so they convert directly. Keys without a scan code
    // are dropped, press and release alike.
    const ScanCode code = ScanCodeFromUsbUsage(event.key.keysym.scancode);
    if (code == 0)
        return;
    if (event.type == SDL_KEYUP) {
        m_Queue.push_back({.kind = EventKind::KeyUp, .scanCode = code});
        return;
    }
    // The press is queued before any character or menu request that it causes, so the game sees
    // them in that order.
    m_Queue.push_back(
        {.kind = EventKind::KeyDown, .scanCode = code, .repeat = event.key.repeat != 0});

    const Uint16 mod = event.key.keysym.mod;
    const KeyModifiers held{.shift = (mod & KMOD_SHIFT) != 0,
                            .ctrl = (mod & KMOD_CTRL) != 0,
                            .alt = (mod & KMOD_ALT) != 0};
    // The letter of the player's layout, not the key's place on a US keyboard.
    const SDL_Keycode sym = event.key.keysym.sym;
    // SDLK_a to SDLK_z equal the ASCII letters; any other key passes 0. On a French layout the key
    // at the US Q place gives 'a'.
    const char letter = sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>(sym) : 0;
    if (const std::uint8_t c = ControlCharacter(code, letter, held))
        m_Queue.push_back({.kind = EventKind::CharacterTyped, .character = c});
    if (AsksForContextMenu(code, held))
        m_Queue.push_back({.kind = EventKind::ContextMenu});
}

void SdlEvents::TranslateText(const char* utf8) {
    // Each Latin-1 byte becomes its own event. The cast keeps it positive where char is signed:
    // 0xE9 arrives as 233.
    for (char c : Latin1FromUtf8(utf8, 0)) {
        m_Queue.push_back(
            {.kind = EventKind::CharacterTyped, .character = static_cast<std::uint8_t>(c)});
    }
}

void SdlEvents::TranslateButton(const SDL_Event& event) {
    const SdlWindow* window = m_Backend.GetSdlWindow();
    const std::uint32_t bit = ButtonBit(event.button.button);
    if (!window || bit == 0)
        return;
    // A release stays MouseUp whatever its click count; presses counted 1, 2, 3, 4 become down,
    // double, down, double.
    EventKind kind = EventKind::MouseUp;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Every second press of a series is a double click, as a third press starts anew.
        kind = event.button.clicks % 2 == 0 ? EventKind::MouseDoubleClick : EventKind::MouseDown;
    }
    const ScreenPoint at = window->ToScreen(event.button.x, event.button.y);
    // Here buttons names just the button that changed, while a motion event carries all those
    // held.
    m_Queue.push_back({.kind = kind, .x = at.x, .y = at.y, .buttons = bit});
    m_Backend.GetSdlMice().OnSystemMouseButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
}

void SdlEvents::TranslateMotion(const SDL_Event& event) {
    const SdlWindow* window = m_Backend.GetSdlWindow();
    if (!window)
        return;
    const ScreenPoint at = window->ToScreen(event.motion.x, event.motion.y);
    m_Queue.push_back({.kind = EventKind::MouseMoved,
                       .x = at.x,
                       .y = at.y,
                       .buttons = ButtonBits(event.motion.state)});
    m_Backend.GetSdlMice().OnSystemMouseMoved(at.x, at.y);
}

void SdlEvents::TranslateWheel(const SDL_Event& event) {
    // The precise value can be a fraction of a notch. Flipped scrolling arrives with its sign
    // reversed and is turned back, and a purely horizontal scroll leaves 0 and is dropped.
    float notches = event.wheel.preciseY;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    if (notches == 0)
        return;
    const SdlWindow* window = m_Backend.GetSdlWindow();
    int x = 0, y = 0;
    // The position is asked of SDL here. Unlike buttons and motion, a wheel event is still queued
    // without a window, at 0, 0.
    SDL_GetMouseState(&x, &y);
    const ScreenPoint at = window ? window->ToScreen(x, y) : ScreenPoint{};
    m_Queue.push_back({.kind = EventKind::Wheel, .x = at.x, .y = at.y, .wheelNotches = notches});
    m_Backend.GetSdlMice().OnSystemMouseWheel(notches);
}

}  // namespace platform
