#pragma once

// The mice of the headless back end: whatever the caller injects, device by device. They are
// unavailable until the caller says otherwise, as on a host without raw input, and input that
// comes while the window has no focus is dropped, as the desktop's would be.

#include <deque>
#include <map>

#include "platform/mouse_devices.h"

namespace platform {

class HeadlessMouseDevices final : public MouseDevices {
public:
    bool IsAvailable() override { return m_Available; }
    bool Poll(MouseDeviceInput& input) override;
    std::string GetDeviceName(std::uint32_t device) override;

    void SetAvailable(bool available) { m_Available = available; }
    void SetFocus(bool focus) { m_Focus = focus; }
    void SetDeviceName(std::uint32_t device, std::string name) {
        m_Names[device] = std::move(name);
    }
    void Inject(const MouseDeviceInput& input);

    void Move(std::uint32_t device, int dx, int dy);
    void Place(std::uint32_t device, float fractionX, float fractionY);
    void Press(std::uint32_t device, std::uint32_t button);
    void Release(std::uint32_t device, std::uint32_t button);
    void TurnWheel(std::uint32_t device, int delta);

private:
    bool m_Available = false;
    bool m_Focus = true;
    std::map<std::uint32_t, std::string> m_Names;
    std::deque<MouseDeviceInput> m_Queue;
};

}  // namespace platform
