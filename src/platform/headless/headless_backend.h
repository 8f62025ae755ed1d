#pragma once

// The back end of tests: no window, no sound card, no real time. The caller injects the events,
// pulls the sound, reads the presented frames and moves the clock on (which runs in manual time
// while this back end lives), so that minutes of play take a moment and come out the same each
// time.

#include <memory>

#include "platform/backend.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_events.h"
#include "platform/headless/headless_mouse_devices.h"
#include "platform/headless/headless_window.h"

namespace platform {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    Window* OpenWindow(std::string_view title) override;
    Window* GetWindow() override { return m_Window.get(); }
    EventSource& GetEvents() override { return m_Events; }
    AudioOutput& GetAudio() override { return m_Audio; }
    Clipboard& GetClipboard() override { return m_Clipboard; }
    MouseDevices& GetMouseDevices() override { return m_Mice; }
    int GetDesktopBitDepth() override { return 32; }

    HeadlessWindow* GetHeadlessWindow() { return m_Window.get(); }
    HeadlessEvents& GetHeadlessEvents() { return m_Events; }
    HeadlessAudio& GetHeadlessAudio() { return m_Audio; }
    HeadlessClipboard& GetHeadlessClipboard() { return m_Clipboard; }
    HeadlessMouseDevices& GetHeadlessMice() { return m_Mice; }

    // The window gains or loses the keyboard, or is minimised or restored, with its event.
    void SetFocus(bool focus);
    void SetMinimised(bool minimised);
    // The player closes the window.
    void Close();

private:
    HeadlessEvents m_Events;
    HeadlessAudio m_Audio;
    HeadlessClipboard m_Clipboard;
    HeadlessMouseDevices m_Mice;
    std::unique_ptr<HeadlessWindow> m_Window;
};

}  // namespace platform
