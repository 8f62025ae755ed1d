#pragma once

// The mice of the SDL back end. On an X display every device comes on its own through the
// display's raw input; elsewhere SDL merges the mice, and its one mouse is the one device, fed by
// the event translation.

#include <deque>
#include <memory>

#include "platform/mouse_devices.h"

namespace platform {

class SdlBackend;
class XInputMouseReader;

class SdlMouseDevices final : public MouseDevices {
public:
    // The number of SDL's one mouse.
    static constexpr std::uint32_t kSystemMouseDevice = 0;

    explicit SdlMouseDevices(SdlBackend& backend);
    ~SdlMouseDevices() override;

    bool IsAvailable() override;
    bool Poll(MouseDeviceInput& input) override;
    std::string GetDeviceName(std::uint32_t device) override;

    // From the event translation, while no raw reader runs: the system mouse moved to a screen
    // point, a button changed, the wheel turned.
    void OnSystemMouseMoved(int x, int y);
    void OnSystemMouseButton(std::uint32_t button, bool down);
    void OnSystemMouseWheel(float notches);
    // Leaves the display before the back end shuts SDL down.
    void Close();

private:
    // The raw reader starts with the window, whose display it reads.
    void Start();
    bool HasFocus() const;
    void Queue(const MouseDeviceInput& input);

    SdlBackend& m_Backend;
    bool m_Started = false;
    std::unique_ptr<XInputMouseReader> m_Raw;
    std::deque<MouseDeviceInput> m_Queue;
    bool m_KnowsPosition = false;
    int m_LastX = 0;
    int m_LastY = 0;
};

}  // namespace platform
