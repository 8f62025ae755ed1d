/*
 * Gives each control test a fresh root window and lets it read back, from plain vectors, the
 * commands and sound names that came in. SetUp installs the back end and the default font before
 * it builds the root; TearDown drops the root first and closes the back end last.
 */
#include "support/app/gui/control_fixture.h"

#include <algorithm>

#include "app/window_manager.h"
#include "foundation/messages/message.h"
#include "platform/backend.h"

namespace fixtures {

int RecordingRoot::CountCode(int code) const {
    return static_cast<int>(
        std::count_if(commands.begin(), commands.end(),
                      [code](const auto& entry) { return entry.second == code; }));
}

bool SoundRecorder::OnMessage(CMessage& message) {
    if (message.GetTypeId() != CPlaySoundMessage::TypeId())
        return false;
    sounds.emplace_back(std::string(static_cast<CPlaySoundMessage&>(message).GetName().View()));
    // The same answer as for a message of another type: recording leaves no trace in the result.
    return false;
}

void ControlTest::SetUp() {
    m_Backend = &platform::InstallHeadlessBackend();
    SetDefaultGuiFont(&m_Font);
    m_Root = std::make_unique<RecordingRoot>();
    m_Root->SetFont(&m_Font);
    m_Root->SetRect({0, 0, 640, 480});
}

void ControlTest::TearDown() {
    m_Root.reset();
    SetDefaultGuiFont(nullptr);
    WindowManager::Get().ResetKeys(true);
    platform::CloseBackend();
}

void ControlTest::HoldKey(std::uint32_t scan, bool down) {
    if (down)
        WindowManager::Get().KeyDown(scan);
    else
        WindowManager::Get().KeyUp(scan);
}

}  // namespace fixtures
