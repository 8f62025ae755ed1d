#pragma once

// The mice of an X display one by one: the raw input of every pointing device, read on a
// connection of its own beside the window's, and told apart by the device it came from. Each
// device's axes say whether it moves (a mouse) or places (a tablet, a virtual pointer); placing
// devices report where in their range they are, as a fraction that the game scales.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/mouse_devices.h"

struct _XDisplay;

namespace platform {

class XInputMouseReader {
public:
    // Null when the display cannot be reached or has no raw input.
    [[nodiscard]] static std::unique_ptr<XInputMouseReader> Open();
    ~XInputMouseReader();
    XInputMouseReader(const XInputMouseReader&) = delete;
    XInputMouseReader& operator=(const XInputMouseReader&) = delete;

    // Reads what the display has sent into the queue.
    void Pump();
    [[nodiscard]] bool Take(MouseDeviceInput& input);
    void DropWaiting() { m_Queue.clear(); }
    std::string GetDeviceName(std::uint32_t device);

private:
    struct Axis {
        bool absolute = false;
        double minimum = 0;
        double maximum = 0;
        double carry = 0;  // the fraction of a relative move not yet passed on
    };
    struct Device {
        std::string name;
        Axis axes[2];
    };

    XInputMouseReader(_XDisplay* display, int opcode);
    Device& Describe(std::uint32_t device);
    void HandleRawEvent(int type, const void* event);
    void HandleMotion(std::uint32_t device, const void* event);
    void HandleButton(std::uint32_t device, bool down, int button);

    _XDisplay* m_Display;
    int m_Opcode;
    double m_ScreenSize[2];
    std::map<std::uint32_t, Device> m_Devices;
    std::deque<MouseDeviceInput> m_Queue;
};

}  // namespace platform
