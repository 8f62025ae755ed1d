/*
 * Copies the drawn pixels aside at each present and lets the caller refuse a display mode; a mouse
 * warp goes back through the shared event queue.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>

#include "platform/headless/headless_events.h"

namespace platform {

HeadlessWindow::HeadlessWindow(std::string_view title, HeadlessEvents& events)
    : m_Events(events), m_Presented(Pixels().size(), 0), m_Title(title) {}

bool HeadlessWindow::Present() {
    // The target was sized once, in the constructor, and must hold all the pixels.
    std::copy(Pixels().begin(), Pixels().end(), m_Presented.begin());
    ++m_PresentCount;
    return true;
}

bool HeadlessWindow::SetFullScreen(bool fullScreen) {
    // A refused switch leaves the current mode as it was.
    if (fullScreen ? m_RefuseFullScreen : m_RefuseWindowed)
        return false;
    m_FullScreen = fullScreen;
    return true;
}

void HeadlessWindow::WarpMouse(int x, int y) {
    m_Events.MoveMouse(x, y);
}

}  // namespace platform
