// Two pointers on a virtual display, each with a device of its own: the game's window hears
// every device apart, with its moves, buttons and wheel, and nothing while it lacks the focus.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "support/e2e/child_program.h"
#include "support/e2e/extra_pointers.h"
#include "support/e2e/x_display.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Checks on a real X display that the SDL backend tells two pointers apart. SetUp starts the
// display, then the extra pointers, then the backend and its window, since each step relies on the
// one before. The tests then send moves and buttons through the pointers and read them back from
// the backend's device queue with Drain or Collect. Both readers empty that queue, and Pump has to
// run in between so that the window's events are taken in.
constexpr int kWheelUpButton = 4;
constexpr int kX11LeftButton = 1, kX11RightButton = 3;

class SeveralMiceOnADisplay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Display.Start(1024, 768, true));
        ASSERT_TRUE(m_Pointers.Start("Second"));
        InstallBackend(std::make_unique<SdlBackend>());
        m_Window = GetBackend().OpenWindow("Parvel Mice");
        ASSERT_NE(m_Window, nullptr);
        // Each try pumps events for 50 ms before it asks for the focus, so the wait itself lets
        // the window take in the focus change.
        ASSERT_TRUE(fixtures::WaitUntil([&] {
            Pump(50ms);
            return m_Window->HasFocus();
        }));
        ASSERT_TRUE(GetBackend().GetMouseDevices().IsAvailable());
        // Whatever the devices reported during start-up is thrown away, so the counts in the tests
        // begin at zero.
        Drain();
    }
    // Runs before the fixture's members are destroyed, so the backend closes while the display and
    // the pointers are still there.
    void TearDown() override { CloseBackend(); }

    // Keeps the window alive for a while, as the game's loop would.
    void Pump(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            Event event;
            (void)GetBackend().GetEvents().Wait(event, 10);
            (void)m_Window->Present();
        }
    }
    std::vector<MouseDeviceInput> Drain() {
        std::vector<MouseDeviceInput> inputs;
        MouseDeviceInput input;
        while (GetBackend().GetMouseDevices().Poll(input))
            inputs.push_back(input);
        return inputs;
    }
    // Gathers the devices' input until `count` are in or the time is up.
    std::vector<MouseDeviceInput> Collect(std::size_t count) {
        // Collected across the tries, as every Drain empties the queue. When the time runs out the
        // shorter list is returned, so callers check the size themselves.
        std::vector<MouseDeviceInput> inputs;
        (void)fixtures::WaitUntil(
            [&] {
                Pump(20ms);
                for (const MouseDeviceInput& input : Drain())
                    inputs.push_back(input);
                return inputs.size() >= count;
            },
            5s);
        return inputs;
    }

    fixtures::XDisplay m_Display;
    fixtures::ExtraPointers m_Pointers;
    Window* m_Window = nullptr;
};

TEST_F(SeveralMiceOnADisplay, EachDeviceIsHeardApart) {
    ASSERT_TRUE(m_Pointers.Move(0, 10, -5));
    ASSERT_TRUE(m_Pointers.Move(1, 3, 4));
    ASSERT_TRUE(m_Pointers.Button(1, kX11RightButton, true));
    ASSERT_TRUE(m_Pointers.Button(0, kX11LeftButton, true));
    ASSERT_TRUE(m_Pointers.Button(0, kX11LeftButton, false));
    ASSERT_TRUE(m_Pointers.Button(1, kWheelUpButton, true));
    ASSERT_TRUE(m_Pointers.Button(1, kWheelUpButton, false));

    // Seven requests make six inputs: two moves, three button changes and one wheel step. Letting
    // go of the wheel button adds nothing.
    const std::vector<MouseDeviceInput> inputs = Collect(6);
    ASSERT_EQ(inputs.size(), 6u);
    const auto first = static_cast<std::uint32_t>(m_Pointers.GetFirstDevice());
    const auto second = static_cast<std::uint32_t>(m_Pointers.GetSecondDevice());
    using Kind = MouseDeviceInput::Kind;
    const struct {
        std::uint32_t device;
        Kind kind;
    } expected[] = {{first, Kind::Moved},      {second, Kind::Moved},   {second, Kind::ButtonDown},
                    {first, Kind::ButtonDown}, {first, Kind::ButtonUp}, {second, Kind::Wheel}};
    // The order is compared across both devices, so input must arrive in the order it was sent and
    // not grouped by device.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].device, expected[i].device) << i;
        EXPECT_EQ(inputs[i].kind, expected[i].kind) << i;
    }
    EXPECT_EQ(inputs[0].dx, 10);
    EXPECT_EQ(inputs[0].dy, -5);
    EXPECT_EQ(inputs[1].dx, 3);
    EXPECT_EQ(inputs[1].dy, 4);
    EXPECT_EQ(inputs[2].button, kMouseRight);
    EXPECT_EQ(inputs[3].button, kMouseLeft);
    EXPECT_EQ(inputs[5].wheelDelta, MouseDeviceInput::kWheelDeltaPerStep);
    EXPECT_EQ(GetBackend().GetMouseDevices().GetDeviceName(second), "Second XTEST pointer");
}

TEST_F(SeveralMiceOnADisplay, NothingIsHeardWhileAnotherWindowHasTheFocus) {
    fixtures::ChildProgram other;
    ASSERT_TRUE(other.Start({"xmessage", "-name", "Other", "Elsewhere"}));
    ASSERT_TRUE(fixtures::WaitUntil([&] {
        Pump(50ms);
        return !m_Window->HasFocus();
    }));
    Drain();
    // Moves only: a click would bring the game's window forward again.
    ASSERT_TRUE(m_Pointers.Move(1, 7, 7));
    ASSERT_TRUE(m_Pointers.Move(0, -3, 2));
    // Absence can't be waited for with a condition, so a fixed time passes in which input would
    // have arrived.
    Pump(300ms);
    EXPECT_TRUE(Drain().empty());
    // Silence proves something only if the focus did not come back in the meantime.
    ASSERT_FALSE(m_Window->HasFocus());
}

}  // namespace
