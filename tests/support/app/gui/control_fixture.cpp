#include "support/app/gui/control_fixture.h"

#include <algorithm>

#include "app/input_state.h"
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

void ScreenControlTest::SetUp() {
    ControlTest::SetUp();
    m_Target.Create(400, 320, 32);
    m_Screen = std::make_unique<CScreenWindow>(&m_Target, &m_Font);
}

void ScreenControlTest::TearDown() {
    m_Screen.reset();
    ControlTest::TearDown();
}

void ScreenControlTest::Step() {
    m_Screen->Update(1.0f / 60);
    CInputState::Get().OnButtonsSeen();
}

void ScreenControlTest::MoveTo(IntPoint point) {
    CInputState::Get().SetMousePosition(point.x, point.y);
    Step();
}

void ScreenControlTest::Press() {
    CInputState::Get().PressButtons(1u << MouseButton::Left);
    Step();
}

void ScreenControlTest::Release() {
    CInputState::Get().ReleaseButtons(1u << MouseButton::Left);
    Step();
}

void ScreenControlTest::Click(IntPoint point) {
    MoveTo(point);
    Press();
    Release();
}

IntPoint ScreenControlTest::Centre(const CJWindow& window) {
    const IRect& r = window.GetScreenRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace fixtures
