// The hooks that the start-up installs between the layers: the several-mice selector button
// takes and frees the real player mice.

#include <gtest/gtest.h>

#include "module/layer_start_up.h"
#include "pixels/color_value.h"
#include "platform/headless/headless_backend.h"
#include "props/interface/player_mouse_locks.h"
#include "props/mice/raw_mouse_input.h"
#include "props/mice/several_mice.h"
#include "support/app/shell_fixture.h"

namespace {

class StartUpHooks : public fixtures::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterAllLayers();
        ResetRawInput();
        ResetSeveralMice();
    }
    // The raw input remembers the devices it heard, which the menus' mice screens would count.
    void TearDown() override {
        ResetSeveralMice();
        ResetRawInput();
        ShellTest::TearDown();
    }
};

}  // namespace

TEST_F(StartUpHooks, TheSelectorButtonLocksTheSeveralMiceInput) {
    platform::HeadlessMouseDevices& mice = m_Backend->GetHeadlessMice();
    mice.SetAvailable(true);
    SetSeveralMiceEnabled(true);
    mice.Move(4, 1, 1);
    UpdateSeveralMice(0.01f);
    PlayerMouseLocks& locks = GetPlayerMouseLocks();
    const ColorValue blue(0, 0, 255);
    ASSERT_TRUE(locks.AssignPlayerMouse(0, blue));
    EXPECT_TRUE(IsPlayerMouseTaken(0));
    EXPECT_TRUE(locks.IsPlayerMouseTaken(0));
    EXPECT_FALSE(locks.AssignPlayerMouse(0, ColorValue(0, 255, 0)));  // taken already
    EXPECT_FALSE(locks.AssignPlayerMouse(1, blue));                   // no such mouse
    locks.UnassignPlayerMouse(0);
    EXPECT_FALSE(IsPlayerMouseTaken(0));
    SetSeveralMiceEnabled(false);
}
