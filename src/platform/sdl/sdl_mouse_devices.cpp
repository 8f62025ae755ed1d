/*
 * Serves mouse input through polling from one of two sources, which Start settles once a window
 * exists. When the X reader opened, Poll pumps and drains it, and Queue ignores what the
 * OnSystemMouse methods bring. Otherwise those methods fill m_Queue and Poll empties it from the
 * front. On both paths, input still waiting when Poll finds the window without focus is dropped.
 */
#include "platform/sdl/sdl_mouse_devices.h"

#include <SDL.h>

#include <string_view>

#include "platform/sdl/sdl_backend.h"
#include "platform/x11/xinput_mouse_reader.h"

namespace platform {

SdlMouseDevices::SdlMouseDevices(SdlBackend& backend) : m_Backend(backend) {}

SdlMouseDevices::~SdlMouseDevices() = default;

void SdlMouseDevices::Start() {
    // Without a window m_Started stays false, so a later call tries again. After that the choice
    // is final, even when the reader could not be opened.
    if (m_Started || m_Backend.GetSdlWindow() == nullptr)
        return;
    m_Started = true;
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        m_Raw = XInputMouseReader::Open();
}

bool SdlMouseDevices::HasFocus() const {
    const SdlWindow* window = m_Backend.GetSdlWindow();
    return window != nullptr && window->HasFocus();
}

// Asked before the window opens too: the devices then come once it is open.
bool SdlMouseDevices::IsAvailable() {
    Start();
    return true;
}

bool SdlMouseDevices::Poll(MouseDeviceInput& input) {
    Start();
    if (m_Raw) {
        m_Raw->Pump();
        // Pumping comes first so that events that arrived while another window had the focus are
        // dropped too, instead of surfacing when the focus returns.
        if (!HasFocus())
            m_Raw->DropWaiting();
        return m_Raw->Take(input);
    }
    if (!HasFocus())
        m_Queue.clear();
    if (m_Queue.empty())
        return false;
    input = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

std::string SdlMouseDevices::GetDeviceName(std::uint32_t device) {
    if (m_Raw)
        return m_Raw->GetDeviceName(device);
    return device == kSystemMouseDevice ? "System Mouse" : "";
}

void SdlMouseDevices::Close() {
    m_Raw.reset();
    m_Queue.clear();
    // Marked as started so that a late Poll or Queue does not open a new reader during shutdown.
    m_Started = true;
}

void SdlMouseDevices::Queue(const MouseDeviceInput& input) {
    Start();
    if (!m_Raw && HasFocus())
        m_Queue.push_back(input);
}

void SdlMouseDevices::OnSystemMouseMoved(int x, int y) {
    // The first position only sets where moves are measured from.
    if (m_KnowsPosition && (x != m_LastX || y != m_LastY))
        Queue({.device = kSystemMouseDevice,
               .kind = MouseDeviceInput::Kind::Moved,
               .dx = x - m_LastX,
               .dy = y - m_LastY});
    // Updated even when Queue drops the move, so the next one is measured from the latest point: x
    // going from 100 to 103 gives dx 3.
    m_KnowsPosition = true;
    m_LastX = x;
    m_LastY = y;
}

void SdlMouseDevices::OnSystemMouseButton(std::uint32_t button, bool down) {
    Queue({.device = kSystemMouseDevice,
           .kind = down ? MouseDeviceInput::Kind::ButtonDown : MouseDeviceInput::Kind::ButtonUp,
           .button = button});
}

void SdlMouseDevices::OnSystemMouseWheel(float notches) {
    // The cast cuts towards zero, so a turn worth less than one unit becomes 0 and queues nothing.
    const auto delta = static_cast<std::int32_t>(notches * MouseDeviceInput::kWheelDeltaPerStep);
    if (delta != 0)
        Queue({.device = kSystemMouseDevice,
               .kind = MouseDeviceInput::Kind::Wheel,
               .wheelDelta = delta});
}

}  // namespace platform
