#pragma once

// The events of SDL, translated into the game's: positions into screen pixels, keys into scan
// codes, text into Latin-1, with the control characters that SDL sends no text for. Events that
// concern only the platform (repaints, the clipboard) are handled here and not passed on.

#include <deque>

#include "platform/events.h"

union SDL_Event;

namespace platform {

class SdlBackend;

class SdlEvents final : public EventSource {
public:
    explicit SdlEvents(SdlBackend& backend) : m_Backend(backend) {}

    bool Poll(Event& event) override;
    bool Wait(Event& event, std::uint32_t milliseconds) override;

private:
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateText(const char* utf8);
    void TranslateButton(const SDL_Event& event);
    void TranslateMotion(const SDL_Event& event);
    void TranslateWheel(const SDL_Event& event);
    bool TakeQueued(Event& event);

    SdlBackend& m_Backend;
    std::deque<Event> m_Queue;  // one SDL event can become several of ours
};

}  // namespace platform
