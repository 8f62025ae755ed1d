#pragma once

// The game window on the desktop through SDL: the screen buffer is uploaded into a streaming
// texture of the same format and drawn scaled into the window or the display.

#include <memory>
#include <string_view>

#include "platform/window.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlWindow final : public Window {
public:
    // Null, with the reason on stderr, when the window cannot be made. Needs SDL's video.
    static std::unique_ptr<SdlWindow> Create(std::string_view title);
    ~SdlWindow() override;

    bool Present() override;
    // Uploads only the changed rows, and skips an unchanged picture once one has been shown.
    bool PresentRows(int top, int bottom) override;
    bool SetFullScreen(bool fullScreen) override;
    bool IsFullScreen() const override;
    void SetVSync(bool on) override;
    void SetTitle(std::string_view title) override;
    bool HasFocus() const override;
    bool IsMinimised() const override;
    void Raise() override;
    void ShowCursor(bool shown) override;
    void WarpMouse(int x, int y) override;
    void GrabMouse(bool grabbed) override;

    // Draws the last presented picture again (after the system lost the window's contents).
    void Repaint();
    // The screen pixel under a point of the window (in the pointer's coordinates).
    ScreenPoint ToScreen(int windowX, int windowY) const;
    unsigned GetId() const;

private:
    SdlWindow() = default;
    ScreenFit GetPointerFit() const;

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    // The texture holds the buffer as it was at the last present, which succeeded.
    bool m_TextureCurrent = false;
};

}  // namespace platform
