/*
 * Holds one replaceable service each for the screen, the sound and the window toolkit, and
 * supplies the screen used by default. Each service sits in a Slot inside a function static, and
 * the public setters and getters forward to it. An empty slot makes its default when it is first
 * asked, so a getter has an object to return.
 */
#include "app/shell_services.h"

#include <algorithm>
#include <cstring>

#include "app/game_shell.h"
#include "frames/frame.h"
#include "platform/window.h"

namespace {

constexpr std::uint32_t kScreenBitsPerPixel = 32;

// The screen until the screen frame is installed: one 32-bit frame of the game's size, copied
// into the window's buffer when presented. Its pixels and the window's share one layout.
class WindowScreen final : public ShellScreen {
public:
    bool IsEnabled() const override { return m_Enabled; }
    void Enable() override { m_Enabled = true; }
    bool IsFullScreen() const override {
        const platform::Window* window = GetGameWindow();
        return window && window->IsFullScreen();
    }
    bool SetFullScreenMode() override { return SetMode(true); }
    bool SetWindowedMode() override { return SetMode(false); }
    void SetBrightness(float /*brightness*/) override {}
    void UpdateFadeAndBrightness(float /*dt*/) override {}
    // The frame is made at the first lock and then kept, so what was drawn stays there for the
    // next lock.
    CFrame* Lock() override {
        if (!m_Frame) {
            m_Frame = std::make_unique<CFrame>();
            m_Frame->Create(kGameScreenWidth, kGameScreenHeight, kScreenBitsPerPixel);
        }
        return m_Frame->GetPixels() ? m_Frame.get() : nullptr;
    }
    void Unlock() override {}
    bool Present() override {
        platform::Window* window = GetGameWindow();
        if (!window)
            return false;
        // Before the first Lock there is no frame, and the window presents its buffer as it
        // stands.
        if (m_Frame && m_Frame->GetPixels()) {
            // The byte count comes from the window's buffer, so the frame must hold at least as
            // many bytes: both need the same size and 4 bytes per pixel.
            std::span<std::uint32_t> pixels = window->Pixels();
            std::memcpy(pixels.data(), m_Frame->GetPixels(), pixels.size_bytes());
        }
        return window->Present();
    }

private:
    // No window gives false, just like a refused mode.
    bool SetMode(bool fullScreen) {
        platform::Window* window = GetGameWindow();
        return window && window->SetFullScreen(fullScreen);
    }

    bool m_Enabled = false;
    std::unique_ptr<CFrame> m_Frame;
};

// Owns one service. Default must be Service itself or derive from it, and need no constructor
// arguments; sound and toolkit use their base class, whose methods do nothing.
template <class Service, class Default>
class Slot {
public:
    std::unique_ptr<Service> Set(std::unique_ptr<Service> service) {
        // Moved out first, so that the assignment below does not destroy the old service. The
        // caller gets null if the slot was never filled.
        std::unique_ptr<Service> previous = std::move(m_Service);
        m_Service = service ? std::move(service) : std::make_unique<Default>();
        return previous;
    }
    Service& Get() {
        if (!m_Service)
            m_Service = std::make_unique<Default>();
        return *m_Service;
    }

private:
    std::unique_ptr<Service> m_Service;
};

Slot<ShellScreen, WindowScreen>& Screens() {
    // Built at the first call, so code that runs during static initialisation can already use the
    // slot.
    static Slot<ShellScreen, WindowScreen> slot;
    return slot;
}

Slot<ShellSound, ShellSound>& Sounds() {
    static Slot<ShellSound, ShellSound> slot;
    return slot;
}

Slot<ShellGui, ShellGui>& Guis() {
    static Slot<ShellGui, ShellGui> slot;
    return slot;
}

}  // namespace

std::unique_ptr<ShellScreen> SetShellScreen(std::unique_ptr<ShellScreen> screen) {
    return Screens().Set(std::move(screen));
}

ShellScreen& GetShellScreen() {
    return Screens().Get();
}

std::unique_ptr<ShellSound> SetShellSound(std::unique_ptr<ShellSound> sound) {
    return Sounds().Set(std::move(sound));
}

ShellSound& GetShellSound() {
    return Sounds().Get();
}

std::unique_ptr<ShellGui> SetShellGui(std::unique_ptr<ShellGui> gui) {
    return Guis().Set(std::move(gui));
}

ShellGui& GetShellGui() {
    return Guis().Get();
}
