#pragma once

// What the application shell asks of its neighbours in this layer: the screen it presents, the
// sound it starts, pumps and stops, and the window toolkit whose root window it owns. Each is a
// small interface with a default, so that the shell runs (and is tested) on its own; the screen,
// sound and toolkit code install the real ones at start-up. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CFont;
class CFrame;
class CJPopupMenu;
class DString;
class ObjectLibraryBase;

// The display surface. The default draws straight into the game window's buffer.
class ShellScreen {
public:
    virtual ~ShellScreen() = default;

    virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual bool IsFullScreen() const = 0;
    // False when the system refuses the mode; the screen then stays as it was.
    [[nodiscard]] virtual bool SetFullScreenMode() = 0;
    [[nodiscard]] virtual bool SetWindowedMode() = 0;
    virtual void SetBrightness(float brightness) = 0;
    // One step of the screen's fade and brightness.
    virtual void UpdateFadeAndBrightness(float dt) = 0;
    // The screen as a frame to draw into while locked; null when it cannot be drawn now.
    virtual CFrame* Lock() = 0;
    virtual void Unlock() = 0;
    // Shows what was drawn; false when nothing could be shown.
    [[nodiscard]] virtual bool Present() = 0;
    // Plays a movie to its end (or until the player skips it) at that size; without a movie
    // player nothing is shown.
    virtual void PlayMovie(const char* /*path*/, int /*width*/, int /*height*/) {}
};

// Sound and music. The default is silence.
class ShellSound {
public:
    virtual ~ShellSound() = default;

    // The engine's content: the sound list takes its folder.
    virtual void RegisterSoundFolder() {}
    // Opens the sound device and applies the sound options.
    virtual void InitDevice() {}
    // Once per update: the sound manager's frame stamp and the streamed music.
    virtual void Update(float /*dt*/) {}
    // Lets the streamed music refill once.
    virtual void PumpMusic() {}
    // Starts a track of the music player; false when it does not know it.
    virtual bool StartMusic(std::string_view /*track*/) { return false; }
    // Plays an interface sound of the sound list by file name.
    virtual void PlayNamedSound(const DString& /*name*/) {}
    virtual void StopAllSounds() {}
    // The sound manager's two shut-down steps: closing the device, then releasing it.
    virtual void Shutdown() {}
    virtual void Release() {}
};

// The root window of the window tree, which the application owns.
class ShellRootWindow {
public:
    virtual ~ShellRootWindow() = default;
    virtual void Update(float dt) = 0;
    // Draws the whole window tree into the root window's frame.
    virtual void DrawTree() = 0;
    // Opens the menu as a popup, centred in the root window or at the default place.
    virtual void OpenPopupMenu(CJPopupMenu* menu, bool centred) = 0;
};

// The window toolkit. The default has none.
class ShellGui {
public:
    virtual ~ShellGui() = default;

    virtual void SetDefaultFont(CFont* /*font*/) {}
    virtual void SetFrameLibraries(ObjectLibraryBase* /*icons*/, ObjectLibraryBase* /*textures*/) {}
    // Where windows keep their places and other remembered values: the options file.
    virtual void SetWindowSettingsFile(const std::string& /*path*/) {}
    // A root window drawing into the frame; null without a toolkit.
    virtual std::unique_ptr<ShellRootWindow> CreateScreenWindow(CFrame* /*target*/,
                                                                CFont* /*font*/) {
        return nullptr;
    }
};

// Each setter answers the previous one; null restores the default.
std::unique_ptr<ShellScreen> SetShellScreen(std::unique_ptr<ShellScreen> screen);
ShellScreen& GetShellScreen();
std::unique_ptr<ShellSound> SetShellSound(std::unique_ptr<ShellSound> sound);
ShellSound& GetShellSound();
std::unique_ptr<ShellGui> SetShellGui(std::unique_ptr<ShellGui> gui);
ShellGui& GetShellGui();
