/*
 * Queues input per mouse device and hands it out in the order it came. The helpers each build one
 * kind of input and pass it through Inject, the single place where availability and focus are
 * checked.
 */
#include "platform/headless/headless_mouse_devices.h"

namespace platform {

bool HeadlessMouseDevices::Poll(MouseDeviceInput& input) {
    if (m_Queue.empty())
        return false;
    input = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

std::string HeadlessMouseDevices::GetDeviceName(std::uint32_t device) {
    // Looks the device up without adding it; one that was never named gives an empty string.
    const auto named = m_Names.find(device);
    return named != m_Names.end() ? named->second : std::string();
}

void HeadlessMouseDevices::Inject(const MouseDeviceInput& input) {
    // The check is made on entry only: input queued before the focus went can still be polled
    // afterwards.
    if (m_Available && m_Focus)
        m_Queue.push_back(input);
}

void HeadlessMouseDevices::Move(std::uint32_t device, int dx, int dy) {
    Inject({.device = device, .kind = MouseDeviceInput::Kind::Moved, .dx = dx, .dy = dy});
}

void HeadlessMouseDevices::Place(std::uint32_t device, float fractionX, float fractionY) {
    Inject({.device = device,
            .kind = MouseDeviceInput::Kind::Placed,
            .fractionX = fractionX,
            .fractionY = fractionY});
}

void HeadlessMouseDevices::Press(std::uint32_t device, std::uint32_t button) {
    Inject({.device = device, .kind = MouseDeviceInput::Kind::ButtonDown, .button = button});
}

void HeadlessMouseDevices::Release(std::uint32_t device, std::uint32_t button) {
    Inject({.device = device, .kind = MouseDeviceInput::Kind::ButtonUp, .button = button});
}

void HeadlessMouseDevices::TurnWheel(std::uint32_t device, int delta) {
    Inject({.device = device, .kind = MouseDeviceInput::Kind::Wheel, .wheelDelta = delta});
}

}  // namespace platform
