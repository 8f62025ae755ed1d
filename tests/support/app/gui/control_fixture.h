#pragma once

// Fixtures of the control tests: a root window that records what its children tell it, a box
// font (every character 5 pixels wide) as the default GUI font, the headless back end for the
// clipboard, and a listener that records the interface sounds that play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/window.h"
#include "foundation/messages/message_listener.h"
#include "platform/headless/headless_backend.h"
#include "support/shapes/font_fixtures.h"

namespace fixtures {

class RecordingRoot : public CJWindow {
public:
    RecordingRoot() : CJWindow(nullptr) {}
    void OnChildCommand(CJWindow* child, int code) override { commands.emplace_back(child, code); }
    int CountCode(int code) const;

    std::vector<std::pair<CJWindow*, int>> commands;
};

class SoundRecorder : public CMessageListener {
public:
    bool OnMessage(CMessage& message) override;

    std::vector<std::string> sounds;
};

class ControlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Holds the keys down in the keyboard state until released.
    static void HoldKey(std::uint32_t scan, bool down);

    platform::HeadlessBackend* m_Backend = nullptr;
    BoxFont m_Font;
    std::unique_ptr<RecordingRoot> m_Root;
    SoundRecorder m_Sounds;
};

}  // namespace fixtures
