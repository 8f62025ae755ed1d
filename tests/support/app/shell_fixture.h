#pragma once

// A game shell on the headless back end: the launcher context, the game window and an
// application on CGameBase that records what each update saw. Time is manual, so a test moves
// the clock itself and every run comes out the same.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_base.h"
#include "app/launcher_context.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"

namespace fixtures {

struct UpdateRecord {
    float dt = 0;
    std::uint32_t buttons = 0;
};

class RecordingApplication final : public CGameBase {
public:
    RecordingApplication();

    void Update(float dt) override;
    bool Draw() override;
    void OnScreenModeChanged() override { ++modeChanges; }

    std::vector<UpdateRecord> updates;
    int draws = 0;
    int modeChanges = 0;
};

class ShellTest : public testing::Test {
protected:
    // The arguments after the program.
    explicit ShellTest(std::vector<std::string> arguments = {});
    void SetUp() override;
    void TearDown() override;

    // Builds the application (the engine start-up) as the game's start-up would.
    RecordingApplication& StartApplication();
    void Advance(std::chrono::nanoseconds time) { platform::Clock::Advance(time); }

    platform::HeadlessBackend* m_Backend = nullptr;
    platform::HeadlessEvents* m_Events = nullptr;
    RecordingApplication* m_Application = nullptr;

private:
    std::vector<std::string> m_ArgumentTexts;
    std::vector<char*> m_Arguments;
    std::string m_ModulePath;
    LauncherContext m_Context{};
};

}  // namespace fixtures
