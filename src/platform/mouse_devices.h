#pragma once

// Several mice at one computer, told apart: the input of each pointing device on its own, as
// relative moves, absolute places, buttons and wheel steps, for games in which every player has
// a mouse. The back end owns the one MouseDevices; the game drains it once per frame. Where the
// host cannot tell devices apart the game's one mouse is the one device.

#include <cstdint>
#include <string>

namespace platform {

struct MouseDeviceInput {
    // Fine wheels turn by parts of a notch.
    static constexpr std::int32_t kWheelDeltaPerStep = 120;

    enum class Kind : std::uint8_t {
        Moved,  // by (dx, dy) device units
        // At (fractionX, fractionY) of the device's whole range, each 0 to 1; a coordinate below
        // 0 is one the device did not report, which stays where it was.
        Placed,
        ButtonDown,  // button: one bit of MouseButton
        ButtonUp,
        Wheel,  // wheelDelta: kWheelDeltaPerStep a notch, away from the player positive
    };

    std::uint32_t device = 0;  // the host's number for the device while it stays plugged in
    Kind kind = Kind::Moved;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    float fractionX = 0;
    float fractionY = 0;
    std::uint32_t button = 0;
    std::int32_t wheelDelta = 0;
};

class MouseDevices {
public:
    virtual ~MouseDevices() = default;

    // Whether the host reports the devices one by one; false leaves Poll empty for good.
    virtual bool IsAvailable() = 0;
    // Takes the oldest waiting input; false when none waits. Input that arrives while the game's
    // window does not have the focus is dropped.
    [[nodiscard]] virtual bool Poll(MouseDeviceInput& input) = 0;
    // The name the host gives the device, which stays the same when it is plugged in again under
    // another number; empty when unknown.
    virtual std::string GetDeviceName(std::uint32_t device) = 0;
};

}  // namespace platform
