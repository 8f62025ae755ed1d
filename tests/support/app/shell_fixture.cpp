#include "support/app/shell_fixture.h"

#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/screen_frame.h"
#include "app/shell_services.h"
#include "app/window_manager.h"
#include "foundation/system/command_line.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/module_path.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

// The keyboard, the buttons and the screens are the process's own: a shell starts, and leaves,
// with no key or button held or typed, the mouse at the origin, a new default shell screen, and the
// screen frame black, unfaded, at the plain brightness.
void ResetInputAndScreen() {
    (void)SetShellScreen(nullptr);
    WindowManager::Get().ResetKeys(true);
    CInputState::Get().ClearButtons();
    CInputState::Get().SetMousePosition(0, 0);
    CScreenFrame& screen = CScreenFrame::Get();
    if (screen.GetPixels())
        screen.Clear();
    screen.SetBrightness(1.0f);
    screen.FadeScreenUp(0.0f, false);
    screen.UpdateFade(0.0f);
}

}  // namespace

RecordingApplication::RecordingApplication()
    : CGameBase(kGameMinStep, kGameStep, kGameMaxElapsed, nullptr, nullptr, nullptr) {}

void RecordingApplication::Update(float dt) {
    updates.push_back({dt, CInputState::Get().GetMouseButtons()});
    CGameBase::Update(dt);
}

bool RecordingApplication::Draw() {
    ++draws;
    return CGameBase::Draw();
}

ShellTest::ShellTest(std::vector<std::string> arguments) : m_ArgumentTexts(std::move(arguments)) {
    m_ArgumentTexts.insert(m_ArgumentTexts.begin(), "parvel");
}

void ShellTest::SetUp() {
    // Messages go to stderr only; nothing waits for a person.
    platform::SetMessageBoxHandler([](const platform::MessageRequest& request) {
        return platform::GetDefaultAnswer(request.buttons);
    });
    m_Backend = &platform::InstallHeadlessBackend();
    m_Events = &m_Backend->GetHeadlessEvents();
    for (std::string& text : m_ArgumentTexts)
        m_Arguments.push_back(text.data());
    m_ModulePath = GetGamePath("Parvel");
    m_Context = {"Parvel Test", nullptr, m_ModulePath.c_str(), static_cast<int>(m_Arguments.size()),
                 m_Arguments.data()};
    SetLauncherContext(&m_Context);
    StoreCommandLine(JoinCommandLine(m_Context));
    platform::SetModulePath(m_ModulePath);
    ResetInputAndScreen();
    ASSERT_TRUE(CreateGameWindow());
}

void ShellTest::TearDown() {
    DeleteApplication();
    ResetInputAndScreen();
    // The context is the fixture's own, which goes with it, and so does its command line.
    SetLauncherContext(nullptr);
    StoreCommandLine("");
}

RecordingApplication& ShellTest::StartApplication() {
    auto application = std::make_unique<RecordingApplication>();
    m_Application = application.get();
    AdoptApplication(std::move(application));
    return *m_Application;
}

}  // namespace fixtures
