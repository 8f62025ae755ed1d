#pragma once

// The one game window and its screen: a permanent 800 x 600 buffer of 32-bit pixels that the game
// draws into and presents. A pixel is 0xXXRRGGBB; its top byte means nothing. The back end owns
// the window; the game's screen code holds it from start-up to exit.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/screen_fit.h"

namespace platform {

class Window {
public:
    Window();
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Row after row, kScreenWidth pixels each (the pitch is the width).
    std::span<std::uint32_t> Pixels() { return m_Pixels; }
    std::span<const std::uint32_t> Pixels() const { return m_Pixels; }

    // Shows the buffer as it is now. The window repaints itself from this copy when the system
    // asks, so the buffer may be half drawn in between.
    [[nodiscard]] virtual bool Present() = 0;
    // Present, told that only the rows from top to bottom (exclusive) changed since the last
    // present: a window may take just those, and need show nothing when none changed. The default
    // presents the whole buffer.
    [[nodiscard]] virtual bool PresentRows(int top, int bottom);

    // Desktop full screen: the picture scaled to the display with its aspect kept, the pointer
    // mapped to match. False when the system refuses; the window then stays as it was.
    [[nodiscard]] virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual bool IsFullScreen() const = 0;
    // Presents in step with the display's refresh.
    virtual void SetVSync(bool on) = 0;
    virtual void SetTitle(std::string_view title) = 0;

    virtual bool HasFocus() const = 0;
    virtual bool IsMinimised() const = 0;
    // Restores a minimised window and brings it to the front.
    virtual void Raise() = 0;

    // The system's pointer while it is over the window.
    virtual void ShowCursor(bool shown) = 0;
    // Moves the pointer to a screen pixel (this comes back as a MouseMoved event).
    virtual void WarpMouse(int x, int y) = 0;
    // Keeps the pointer inside the window, or lets it go.
    virtual void GrabMouse(bool grabbed) = 0;

private:
    std::vector<std::uint32_t> m_Pixels;
};

}  // namespace platform
