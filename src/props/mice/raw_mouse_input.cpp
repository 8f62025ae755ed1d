/*
 * Keeps a separate pointer position, button state and wheel count for each mouse device.
 * PumpRawInput empties the platform's queue, finds or makes the record of the device each input
 * came from, and lets that record apply it. Readers then take presses and wheel steps out of the
 * record, which clears them, so each is seen by one reader only. Access through GetRawMouseInput
 * asks the platform once whether such devices are available.
 */
#include "props/mice/raw_mouse_input.h"

#include <algorithm>

#include "app/input_state.h"
#include "platform/backend.h"
#include "platform/mouse_devices.h"
#include "platform/screen_fit.h"

namespace {

// Kept apart from the availability, so that a negative answer is not asked for again on every
// access.
bool g_RawInputAsked = false;

CRawMouseInput& Instance() {
    static CRawMouseInput input;
    return input;
}

}  // namespace

bool RawMouse::ConsumeButtonPress(std::uint32_t bit) {
    // Takes a bit number, where ConsumePresses takes a mask. The remainder keeps the shift in
    // range: bit 33 tests bit 1.
    const std::uint32_t mask = 1u << (bit % 32);
    const bool pressed = (m_Pressed & mask) != 0;
    m_Pressed &= ~mask;
    return pressed;
}

std::uint32_t RawMouse::ConsumePresses(std::uint32_t mask) {
    const std::uint32_t pressed = m_Pressed & mask;
    // Presses outside the mask stay for another reader.
    m_Pressed &= ~mask;
    return pressed;
}

std::int32_t RawMouse::TakeWheelDelta() {
    const std::int32_t steps = m_Wheel;
    m_Wheel = 0;
    return steps;
}

void RawMouse::Apply(const platform::MouseDeviceInput& input) {
    using Kind = platform::MouseDeviceInput::Kind;
    constexpr std::int32_t kRight = platform::kScreenWidth - 1;
    constexpr std::int32_t kBottom = platform::kScreenHeight - 1;
    switch (input.kind) {
    case Kind::Moved:
        // The position is held at the edge on every move, so overshoot is not remembered: from 0,
        // a move of -50 and then +5 ends at 5.
        m_X = std::clamp(m_X + input.dx, 0, kRight);
        m_Y = std::clamp(m_Y + input.dy, 0, kBottom);
        break;
    // A negative fraction leaves its axis as it is. A fraction of 1 would give the full width, one
    // past the last pixel, hence the clamp.
    case Kind::Placed:
        // The device's whole range covers the playfield, its far edge the last pixel.
        if (input.fractionX >= 0)
            m_X = std::clamp(static_cast<std::int32_t>(input.fractionX * platform::kScreenWidth), 0,
                             kRight);
        if (input.fractionY >= 0)
            m_Y = std::clamp(static_cast<std::int32_t>(input.fractionY * platform::kScreenHeight),
                             0, kBottom);
        break;
    case Kind::ButtonDown:
        m_Held |= input.button;
        m_Pressed |= input.button;
        break;
    case Kind::ButtonUp:
        m_Held &= ~input.button;
        // Only the held state ends; m_Pressed keeps the bit, so a click that begins and ends
        // between two reads is still noticed.
        break;
    case Kind::Wheel:
        // A part of a notch turns nothing yet, but says which way the wheel went.
        m_WheelDelta += input.wheelDelta;
        // Whole steps are taken out before the remainder is kept. If a step were 100 units, two
        // turns of 60 would give no step, then one with 20 left over; negative turns mirror this.
        m_Wheel += m_WheelDelta / platform::MouseDeviceInput::kWheelDeltaPerStep;
        m_WheelDelta %= platform::MouseDeviceInput::kWheelDeltaPerStep;
        if (input.wheelDelta > 0)
            m_Pressed |= kWheelUp;
        else if (input.wheelDelta < 0)
            m_Pressed |= kWheelDown;
        break;
    }
}

void CRawMouseInput::PumpRawInput(platform::MouseDevices& devices) {
    if (!m_Available)
        return;
    platform::MouseDeviceInput input;
    while (devices.Poll(input))
        HandleRawInput(input, devices);
}

void CRawMouseInput::HandleRawInput(const platform::MouseDeviceInput& input,
                                    platform::MouseDevices& devices) {
    GetOrCreateMouse(input.device, devices).Apply(input);
}

RawMouse& CRawMouseInput::GetOrCreateMouse(std::uint32_t device, platform::MouseDevices& devices) {
    for (const auto& mouse : m_Mice) {
        if (mouse->GetDevice() == device)
            return *mouse;
    }
    // The name is only asked for when the device number is unknown, and an empty name never
    // matches a record.
    std::string name = devices.GetDeviceName(device);
    // Two mice of one make share a name, so a record is taken over only when its own device no
    // longer answers to it: that device was unplugged, and this is it again.
    if (!name.empty()) {
        for (const auto& mouse : m_Mice) {
            if (mouse->GetName() == name && devices.GetDeviceName(mouse->GetDevice()) != name) {
                mouse->SetDevice(device);
                return *mouse;
            }
        }
    }
    // A new mouse starts where the ordinary pointer is.
    const IntPoint at = CInputState::Get().GetMousePosition();
    // The records are held by pointer, so references handed out earlier survive the growth of the
    // list.
    m_Mice.push_back(std::make_unique<RawMouse>(device, std::move(name), at.x, at.y));
    return *m_Mice.back();
}

CRawMouseInput& GetRawMouseInput() {
    if (!g_RawInputAsked)
        (void)InitRawInput();
    return Instance();
}

bool InitRawInput() {
    // Each direct call asks the platform again; only GetRawMouseInput looks at the flag.
    g_RawInputAsked = true;
    CRawMouseInput& input = Instance();
    input.SetAvailable(platform::GetBackend().GetMouseDevices().IsAvailable());
    return input.IsAvailable();
}

void ResetRawInput() {
    // The next GetRawMouseInput asks the platform anew.
    g_RawInputAsked = false;
    Instance().ClearMice();
    Instance().SetAvailable(false);
}
