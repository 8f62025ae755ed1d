/*
 * Paints the screen in one colour each time it draws and leaves the rest to CGameBase, and hands
 * the application out already initialised.
 */
#include "module/plain_application.h"

#include "app/game_base.h"
#include "app/shell_services.h"
#include "frames/frame.h"
#include "pixels/color_value.h"

namespace {

constexpr int kBackgroundRed = 0x1B, kBackgroundGreen = 0x2A, kBackgroundBlue = 0x3A;

class PlainApplication final : public CGameBase {
public:
    PlainApplication()
        : CGameBase(kGameMinStep, kGameStep, kGameMaxElapsed, nullptr, nullptr, nullptr) {}

    bool Draw() override {
        ShellScreen& screen = GetShellScreen();
        // A failed Lock gives null: the fill and its matching Unlock are skipped, and the base
        // class still draws.
        if (CFrame* frame = screen.Lock()) {
            frame->Fill(ColorValue(kBackgroundRed, kBackgroundGreen, kBackgroundBlue));
            screen.Unlock();
        }
        return CGameBase::Draw();
    }
};

}  // namespace

std::unique_ptr<CGameBase> StartPlainApplication() {
    auto application = std::make_unique<PlainApplication>();
    application->Init(nullptr);
    return application;
}
