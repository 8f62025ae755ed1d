/*
 * Reads raw XInput2 events over its own X connection and turns them into input entries that name
 * the device they came from. Pump takes the waiting events and passes them through HandleRawEvent
 * to HandleMotion or HandleButton, which append to m_Queue; Take removes the oldest entry and does
 * not read the display itself, so Pump has to run first. Describe caches each device's axes in
 * m_Devices, and GetDeviceName discards an entry whose name has changed.
 */
#include "platform/x11/xinput_mouse_reader.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>

#include "platform/events.h"

namespace platform {
namespace {

// X's button numbers: three buttons, the wheel's four directions, then back and forward.
constexpr int kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3;
constexpr int kWheelUp = 4, kWheelDown = 5;
constexpr int kButtonBack = 8, kButtonForward = 9;

// Gives 0 for a button without a bit, such as the sideways wheel's 6 and 7, and HandleButton then
// ignores it.
std::uint32_t ButtonBit(int button) {
    switch (button) {
    case kButtonLeft:
        return kMouseLeft;
    case kButtonMiddle:
        return kMouseMiddle;
    case kButtonRight:
        return kMouseRight;
    case kButtonBack:
        return kMouseExtra1;
    case kButtonForward:
        return kMouseExtra2;
    default:
        return 0;
    }
}

}  // namespace

std::unique_ptr<XInputMouseReader> XInputMouseReader::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 2;  // raw events reach every client from 2.1 on, grabs or not
    // XIQueryVersion overwrites major and minor with the version to be used, so a server that
    // knows only 2.0 is turned away here.
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 1)) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    // Selecting on the master devices reports an action once, instead of once for the physical
    // device and again for its master.
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    // Sends requests still buffered in the client now, instead of leaving them until the first
    // Pump.
    XFlush(display);
    return std::unique_ptr<XInputMouseReader>(new XInputMouseReader(display, opcode));
}

// Takes over the connection, which the destructor closes. The opcode is what marks an event as
// XInput's in Pump.
XInputMouseReader::XInputMouseReader(Display* display, int opcode)
    : m_Display(display),
      m_Opcode(opcode),
      m_ScreenSize{static_cast<double>(DisplayWidth(display, DefaultScreen(display))),
                   static_cast<double>(DisplayHeight(display, DefaultScreen(display)))} {}

XInputMouseReader::~XInputMouseReader() {
    XCloseDisplay(m_Display);
}

void XInputMouseReader::Pump() {
    // XNextEvent blocks when nothing is waiting, so XPending guards each call and ends the loop.
    while (XPending(m_Display) > 0) {
        XEvent event;
        XNextEvent(m_Display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        // The order matters: event data is fetched only for XInput's own events, and once fetched
        // it must be freed. The data is valid just for the HandleRawEvent call, so nothing may
        // keep a pointer into it.
        if (cookie.type != GenericEvent || cookie.extension != m_Opcode ||
            !XGetEventData(m_Display, &cookie))
            continue;
        HandleRawEvent(cookie.evtype, cookie.data);
        XFreeEventData(m_Display, &cookie);
    }
}

bool XInputMouseReader::Take(MouseDeviceInput& input) {
    if (m_Queue.empty())
        return false;
    input = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

std::string XInputMouseReader::GetDeviceName(std::uint32_t device) {
    // Asked afresh, as a number may have gone with its device or come back with another one.
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_Display, static_cast<int>(device), &count);
    std::string name = info != nullptr && count > 0 && info[0].name ? info[0].name : "";
    if (info != nullptr)
        XIFreeDeviceInfo(info);
    // A different name means the number now stands for another device. Erasing the entry makes the
    // next event read the axes again, rather than scale by the old device's ranges.
    const auto known = m_Devices.find(device);
    if (known != m_Devices.end() && known->second.name != name)
        m_Devices.erase(known);
    return name;
}

// Queries a device at its first event and answers from the map afterwards. The reference points
// into m_Devices and must not be used after GetDeviceName erases the entry.
XInputMouseReader::Device& XInputMouseReader::Describe(std::uint32_t device) {
    auto known = m_Devices.find(device);
    if (known != m_Devices.end())
        return known->second;
    Device& described = m_Devices[device];
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(m_Display, static_cast<int>(device), &count);
    if (info == nullptr)
        return described;
    if (count > 0) {
        described.name = info[0].name ? info[0].name : "";
        for (int c = 0; c < info[0].num_classes; ++c) {
            // The classes are records of different layouts that share a leading type, so the cast
            // below is valid only after this check.
            if (info[0].classes[c]->type != XIValuatorClass)
                continue;
            const auto* valuator = reinterpret_cast<const XIValuatorClassInfo*>(info[0].classes[c]);
            // Only axes 0 and 1, the two that place or move the pointer, are described; higher
            // numbers would overrun the pair.
            if (valuator->number < 0 || valuator->number > 1)
                continue;
            Axis& axis = described.axes[valuator->number];
            axis.absolute = valuator->mode == XIModeAbsolute;
            axis.minimum = valuator->min;
            axis.maximum = valuator->max;
        }
    }
    XIFreeDeviceInfo(info);
    return described;
}

void XInputMouseReader::HandleRawEvent(int type, const void* data) {
    const auto& raw = *static_cast<const XIRawEvent*>(data);
    // The source is the physical device; deviceid would name the master that the events were
    // selected on.
    const auto device = static_cast<std::uint32_t>(raw.sourceid);
    switch (type) {
    case XI_RawMotion:
        HandleMotion(device, data);
        break;
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
        HandleButton(device, type == XI_RawButtonPress, raw.detail);
        break;
    default:
        break;
    }
}

void XInputMouseReader::HandleMotion(std::uint32_t device, const void* data) {
    const auto& raw = *static_cast<const XIRawEvent*>(data);
    Device& described = Describe(device);
    bool present[2] = {false, false};
    double values[2] = {0, 0};
    // The values are packed: one for each set bit, none for clear ones. With bits 0 and 3 set, the
    // first value belongs to axis 0 and the second to axis 3, so the pointer advances for higher
    // axes too.
    const double* value = raw.raw_values;
    for (int bit = 0; bit < raw.valuators.mask_len * 8; ++bit) {
        if (!XIMaskIsSet(raw.valuators.mask, bit))
            continue;
        if (bit < 2) {
            present[bit] = true;
            values[bit] = *value;
        }
        ++value;
    }
    // An event with neither axis, such as one that carries only scrolling, is no pointer motion.
    if (!present[0] && !present[1])
        return;
    MouseDeviceInput input{.device = device};
    if (described.axes[0].absolute || described.axes[1].absolute) {
        // A placing device reports where it is in its range; one without a range reports the
        // screen's pixels. An axis left out of this event keeps no place, so it stays unknown.
        input.kind = MouseDeviceInput::Kind::Placed;
        // The clamp below keeps known places within 0 to 1, so -1 cannot be mistaken for one.
        float fraction[2] = {-1, -1};
        for (int a = 0; a < 2; ++a) {
            if (!present[a])
                continue;
            const Axis& axis = described.axes[a];
            // With a range of 0 to 4000, a value of 1000 gives 0.25. Without a range, 960 on a
            // screen 1920 pixels wide gives 0.5. Testing for a real range also avoids dividing by
            // a zero span.
            const bool ranged = axis.maximum > axis.minimum;
            const double low = ranged ? axis.minimum : 0;
            const double span = ranged ? axis.maximum - axis.minimum : m_ScreenSize[a];
            fraction[a] = static_cast<float>(std::clamp((values[a] - low) / span, 0.0, 1.0));
        }
        input.fractionX = fraction[0];
        input.fractionY = fraction[1];
    } else {
        input.kind = MouseDeviceInput::Kind::Moved;
        std::int32_t steps[2] = {0, 0};
        for (int a = 0; a < 2; ++a) {
            Axis& axis = described.axes[a];
            // Raw motion can be fractional while steps are whole, so the rest is carried over per
            // device and axis. Two moves of 0.6 give 0 and then 1, with 0.2 kept. Truncation
            // treats both directions alike: -1.5 gives -1 and keeps -0.5.
            axis.carry += values[a];
            const double whole = std::trunc(axis.carry);
            axis.carry -= whole;
            steps[a] = static_cast<std::int32_t>(whole);
        }
        // Nothing is lost by leaving here, as the fractions are already stored in the carry.
        if (steps[0] == 0 && steps[1] == 0)
            return;
        input.dx = steps[0];
        input.dy = steps[1];
    }
    m_Queue.push_back(input);
}

void XInputMouseReader::HandleButton(std::uint32_t device, bool down, int button) {
    MouseDeviceInput input{.device = device};
    if (button == kWheelUp || button == kWheelDown) {
        // X sends a press and a release for each wheel notch; counting both would double the turn.
        if (!down)
            return;
        input.kind = MouseDeviceInput::Kind::Wheel;
        input.wheelDelta = button == kWheelUp ? MouseDeviceInput::kWheelDeltaPerStep
                                              : -MouseDeviceInput::kWheelDeltaPerStep;
    } else {
        // ButtonBit turns X's number into the program's own button bit, which is what the entry
        // carries.
        input.button = ButtonBit(button);
        if (input.button == 0)
            return;
        input.kind = down ? MouseDeviceInput::Kind::ButtonDown : MouseDeviceInput::Kind::ButtonUp;
    }
    (void)Describe(device);
    m_Queue.push_back(input);
}

}  // namespace platform
