#pragma once
// Every mouse on its own, for several players at one computer. The host's devices come through
// the platform one by one; CRawMouseInput keeps one RawMouse per device in the order in which the
// devices first sent input, with a pointer of its own on the 800 x 600 playfield, its buttons and
// its wheel. A device plugged in again is found by its name and keeps its record. One process-
// wide instance (GetRawMouseInput), whose records live until the program ends or ClearMice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct MouseDeviceInput;
class MouseDevices;
}  // namespace platform

// What a player mouse reads of its device.
class MouseDevice {
public:
    virtual ~MouseDevice() = default;
    virtual std::int32_t GetX() const = 0;
    virtual std::int32_t GetY() const = 0;
    virtual void SetX(std::int32_t x) = 0;
    virtual void SetY(std::int32_t y) = 0;
    virtual std::uint32_t GetButtons() const = 0;
    virtual bool IsButtonDown(std::uint32_t button) const = 0;
    // Whether the press bit (index mod 32) was set, which it clears.
    virtual bool ConsumeButtonPress(std::uint32_t bit) = 0;
    // The wheel steps since the last call.
    virtual std::int32_t TakeWheelDelta() = 0;
};

class RawMouse final : public MouseDevice {
public:
    // Button bits as the input state keeps them; the presses add the wheel's two directions.
    static constexpr std::uint32_t kLeft = 1, kRight = 2, kMiddle = 4, kExtra1 = 8, kExtra2 = 16;
    static constexpr std::uint32_t kWheelUp = 32, kWheelDown = 64;
    static constexpr std::uint32_t kPressWheelUpBit = 5, kPressWheelDownBit = 6;

    RawMouse(std::uint32_t device, std::string name, std::int32_t x, std::int32_t y)
        : m_X(x), m_Y(y), m_Device(device), m_Name(std::move(name)) {}

    std::int32_t GetX() const override { return m_X; }
    std::int32_t GetY() const override { return m_Y; }
    void SetX(std::int32_t x) override { m_X = x; }
    void SetY(std::int32_t y) override { m_Y = y; }
    std::uint32_t GetButtons() const override { return m_Held; }
    bool IsButtonDown(std::uint32_t button) const override {
        return button < 32 && (m_Held & (1u << button)) != 0;
    }
    bool ConsumeButtonPress(std::uint32_t bit) override;
    std::int32_t TakeWheelDelta() override;
    // Takes every press bit of the mask at once.
    std::uint32_t ConsumePresses(std::uint32_t mask);

    std::uint32_t GetDevice() const { return m_Device; }
    void SetDevice(std::uint32_t device) { m_Device = device; }
    const std::string& GetName() const { return m_Name; }

    // One input of the device. Moves are clamped to the playfield; absolute places are scaled
    // from the device's range onto it.
    void Apply(const platform::MouseDeviceInput& input);

private:
    std::int32_t m_X;
    std::int32_t m_Y;
    std::int32_t m_Wheel = 0;
    std::int32_t m_WheelDelta = 0;  // the parts of a notch not yet a step
    std::uint32_t m_Held = 0;
    std::uint32_t m_Pressed = 0;
    std::uint32_t m_Device;
    std::string m_Name;
};

// What the player mice read their devices from.
class MouseDeviceSource {
public:
    virtual ~MouseDeviceSource() = default;
    virtual std::uint32_t GetMouseCount() const = 0;
    virtual MouseDevice* GetMouse(std::uint32_t index) const = 0;
    virtual void ClearMice() = 0;
};

class CRawMouseInput final : public MouseDeviceSource {
public:
    std::uint32_t GetMouseCount() const override {
        return static_cast<std::uint32_t>(m_Mice.size());
    }
    RawMouse* GetMouse(std::uint32_t index) const override {
        return index < m_Mice.size() ? m_Mice[index].get() : nullptr;
    }
    void ClearMice() override { m_Mice.clear(); }

    // Whether the host tells the devices apart; without that there are never any mice.
    bool IsAvailable() const { return m_Available; }
    void SetAvailable(bool available) { m_Available = available; }
    // Takes in everything the devices sent since the last call.
    void PumpRawInput(platform::MouseDevices& devices);
    void HandleRawInput(const platform::MouseDeviceInput& input, platform::MouseDevices& devices);
    // The device's record: by its number, else a record of a device of that name that is gone,
    // else a new one at the system pointer.
    RawMouse& GetOrCreateMouse(std::uint32_t device, platform::MouseDevices& devices);

private:
    std::vector<std::unique_ptr<RawMouse>> m_Mice;
    bool m_Available = false;
};

// The instance; the first call asks the back end whether raw input can be had.
CRawMouseInput& GetRawMouseInput();
// Asks the back end again; true when the devices can be told apart.
bool InitRawInput();
// Forgets every record and asks again on the next use.
void ResetRawInput();
