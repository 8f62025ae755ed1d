#pragma once

// The window of the headless back end: nothing is shown, but every present is kept for the
// caller to read, and whatever the game asks of the window is recorded. The caller can make the
// display modes fail to try the game's fallbacks.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

class HeadlessEvents;

class HeadlessWindow final : public Window {
public:
    HeadlessWindow(std::string_view title, HeadlessEvents& events);

    bool Present() override;
    bool SetFullScreen(bool fullScreen) override;
    bool IsFullScreen() const override { return m_FullScreen; }
    void SetVSync(bool on) override { m_VSync = on; }
    void SetTitle(std::string_view title) override { m_Title = title; }
    bool HasFocus() const override { return m_Focus; }
    bool IsMinimised() const override { return m_Minimised; }
    void Raise() override { m_Minimised = false; }
    void ShowCursor(bool shown) override { m_CursorShown = shown; }
    // Comes back as a MouseMoved event, as on a desktop.
    void WarpMouse(int x, int y) override;
    void GrabMouse(bool grabbed) override { m_MouseGrabbed = grabbed; }

    // The picture of the last present (black before the first).
    std::span<const std::uint32_t> GetPresentedFrame() const { return m_Presented; }
    int GetPresentCount() const { return m_PresentCount; }
    const std::string& GetTitle() const { return m_Title; }
    bool IsVSync() const { return m_VSync; }
    bool IsCursorShown() const { return m_CursorShown; }
    bool IsMouseGrabbed() const { return m_MouseGrabbed; }

    void RefuseFullScreen(bool refuse) { m_RefuseFullScreen = refuse; }
    void RefuseWindowed(bool refuse) { m_RefuseWindowed = refuse; }
    // The state only; HeadlessBackend also sends the events.
    void SetFocusState(bool focus) { m_Focus = focus; }
    void SetMinimisedState(bool minimised) { m_Minimised = minimised; }

private:
    HeadlessEvents& m_Events;
    std::vector<std::uint32_t> m_Presented;
    int m_PresentCount = 0;
    std::string m_Title;
    bool m_FullScreen = false;
    bool m_VSync = false;
    bool m_Focus = true;  // no window manager decides otherwise
    bool m_Minimised = false;
    bool m_CursorShown = true;
    bool m_MouseGrabbed = false;
    bool m_RefuseFullScreen = false;
    bool m_RefuseWindowed = false;
};

}  // namespace platform
