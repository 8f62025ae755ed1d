#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// SDL falls back on these when it finds no display, and shows nothing.
bool IsInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

bool WasAskedFor(std::string_view driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && driver == wanted;
}

// The virtual X server of test machines names its one output "screen". It emulates OpenGL in
// software, and SDL's own software renderer presents faster there; on a real display accelerated
// rendering stays. Variables of the same names in the environment still win over these hints.
void PreferSoftwareRenderingOnVirtualDisplays() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* output = SDL_GetDisplayName(0);
    if (driver == "x11" && output && std::string_view(output) == "screen") {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

}  // namespace

SdlBackend::SdlBackend() : m_Events(*this), m_Mice(*this) {
    // Without this the click that brings the window to the front is swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

SdlBackend::~SdlBackend() {
    m_Audio.Stop();
    m_Mice.Close();
    m_Window.reset();
    if (m_VideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

Window* SdlBackend::OpenWindow(std::string_view title) {
    if (m_Window)
        return m_Window.get();
    if (!StartVideo())
        return nullptr;
    m_Window = SdlWindow::Create(title);
    return m_Window.get();
}

int SdlBackend::GetDesktopBitDepth() {
    constexpr int kUsual = 32;  // without a display to ask, the depth of today's desktops
    SDL_DisplayMode mode;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return kUsual;
    return SDL_BYTESPERPIXEL(mode.format) * 8;
}

bool SdlBackend::StartVideo() {
    if (m_VideoStarted)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot reach the display: %s\n", SDL_GetError());
        return false;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !WasAskedFor(driver)) {
        std::fprintf(stderr,
                     "No display was found (SDL would show the game invisibly through its \"%s\" "
                     "driver). Set DISPLAY or WAYLAND_DISPLAY.\n",
                     std::string(driver).c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    PreferSoftwareRenderingOnVirtualDisplays();
    m_VideoStarted = true;
    return true;
}

}  // namespace platform
