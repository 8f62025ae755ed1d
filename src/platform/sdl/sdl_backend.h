#pragma once

// The players' back end: the desktop through SDL. SDL's video starts with the window; sound and
// the clipboard work without it.

#include <memory>

#include "platform/backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_mouse_devices.h"
#include "platform/sdl/sdl_window.h"

namespace platform {

class SdlBackend final : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    Window* OpenWindow(std::string_view title) override;
    Window* GetWindow() override { return m_Window.get(); }
    EventSource& GetEvents() override { return m_Events; }
    AudioOutput& GetAudio() override { return m_Audio; }
    Clipboard& GetClipboard() override { return m_Clipboard; }
    MouseDevices& GetMouseDevices() override { return m_Mice; }
    SdlMouseDevices& GetSdlMice() { return m_Mice; }
    int GetDesktopBitDepth() override;

    SdlWindow* GetSdlWindow() { return m_Window.get(); }

private:
    [[nodiscard]] bool StartVideo();

    SdlEvents m_Events;
    SdlAudio m_Audio;
    SdlClipboard m_Clipboard;
    SdlMouseDevices m_Mice;
    std::unique_ptr<SdlWindow> m_Window;
    bool m_VideoStarted = false;
};

}  // namespace platform
