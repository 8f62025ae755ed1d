// A small application on the game shell for the end-to-end tests: it draws a plain picture with
// one square to aim at and writes what reaches its updates to stdout, one line each:
//   "ready" once its first frame is shown, "down <buttons> <x> <y>" when a button goes down,
//   "key <scan code>" and "typed <code>" for the keyboard, "mode full" / "mode window" after
//   Alt+Enter. Usage: parvel-shell-demo <game folder>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/main_loop.h"
#include "app/shell_services.h"
#include "app/window_manager.h"
#include "frames/frame.h"
#include "pixels/color_value.h"

namespace {

constexpr int kTargetLeft = 600, kTargetTop = 400, kTargetSize = 40;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class DemoApplication final : public CGameBase {
public:
    DemoApplication()
        : CGameBase(kGameMinStep, kGameStep, kGameMaxElapsed, nullptr, nullptr, nullptr) {}

    void Update(float dt) override {
        CInputState& input = CInputState::Get();
        const std::uint32_t buttons = input.GetMouseButtons();
        if (const std::uint32_t pressed = buttons & ~m_Buttons) {
            const IntPoint at = input.GetMousePosition();
            Say("down " + std::to_string(pressed) + " " + std::to_string(at.x) + " " +
                std::to_string(at.y));
        }
        m_Buttons = buttons;
        WindowManager& keys = WindowManager::Get();
        while (const std::uint32_t scan = keys.PopPressedKey())
            Say("key " + std::to_string(scan));
        while (const std::uint32_t code = keys.PopTypedKey())
            Say("typed " + std::to_string(code));
        CGameBase::Update(dt);
    }

    bool Draw() override {
        ShellScreen& screen = GetShellScreen();
        if (CFrame* frame = screen.Lock()) {
            frame->Fill(ColorValue(0x20, 0x30, 0x40));
            frame->FillRect(
                {kTargetLeft, kTargetTop, kTargetLeft + kTargetSize, kTargetTop + kTargetSize},
                ColorValue(0x00, 0xC0, 0xFF));
            screen.Unlock();
        }
        const bool presented = CGameBase::Draw();
        if (presented && !m_Ready) {
            m_Ready = true;
            Say("ready");
        }
        return presented;
    }

    void OnScreenModeChanged() override {
        Say(GetShellScreen().IsFullScreen() ? "mode full" : "mode window");
    }

private:
    std::uint32_t m_Buttons = 0;
    bool m_Ready = false;
};

std::unique_ptr<CGameBase> StartDemo() {
    auto application = std::make_unique<DemoApplication>();
    application->Init(nullptr);
    return application;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: parvel-shell-demo <game folder>\n");
        return EXIT_FAILURE;
    }
    static const std::string modulePath = std::string(argv[1]) + "/Demo";
    static const LauncherContext context{"Parvel Shell Demo", nullptr, modulePath.c_str(), argc,
                                         argv};
    SetGameStartup(&StartDemo);
    const std::int32_t result = RunGame(&context);
    Say("refused " + std::to_string(result));
    return EXIT_FAILURE;
}
