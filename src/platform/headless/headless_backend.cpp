/*
 * Ties the headless parts together and switches the global clock to manual time for as long as the
 * object lives. State changes are stored in the window and mice before the matching event is
 * queued, so whoever reads the event finds the new state.
 */
#include "platform/headless/headless_backend.h"

#include "platform/clock.h"

namespace platform {

HeadlessBackend::HeadlessBackend() {
    Clock::SetManual(true);
}

HeadlessBackend::~HeadlessBackend() {
    Clock::SetManual(false);
}

Window* HeadlessBackend::OpenWindow(std::string_view title) {
    // A second call returns the same window and ignores the new title.
    if (!m_Window)
        m_Window = std::make_unique<HeadlessWindow>(title, m_Events);
    return m_Window.get();
}

void HeadlessBackend::SetFocus(bool focus) {
    if (m_Window)
        m_Window->SetFocusState(focus);
    m_Mice.SetFocus(focus);
    m_Events.Inject({.kind = focus ? EventKind::FocusGained : EventKind::FocusLost});
}

void HeadlessBackend::SetMinimised(bool minimised) {
    if (m_Window)
        m_Window->SetMinimisedState(minimised);
    m_Events.Inject({.kind = minimised ? EventKind::Minimised : EventKind::Restored});
}

void HeadlessBackend::Close() {
    m_Events.Inject({.kind = EventKind::Quit});
}

}  // namespace platform
