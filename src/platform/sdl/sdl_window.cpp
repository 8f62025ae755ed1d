/*
 * Shows the game's pixel buffer in an SDL window. Create makes the window, renderer and texture in
 * that order, PresentRows copies rows of the buffer into the texture, and Repaint draws the
 * texture scaled to the renderer's output. Repaint therefore never reads the pixel buffer, which
 * may be half drawn at that moment. Pointer positions use a separate fit, made from the window's
 * size.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Create(std::string_view title) {
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    const std::string name(title);
    window->m_Window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight, 0);
    if (window->m_Window)
        window->m_Renderer = SDL_CreateRenderer(window->m_Window, -1, 0);
    if (window->m_Renderer) {
        // The format of the screen buffer: 32 bits, the top byte ignored.
        window->m_Texture =
            SDL_CreateTexture(window->m_Renderer, SDL_PIXELFORMAT_RGB888,
                              SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    }
    // Each step above runs only if the one before it succeeded, so this one check covers all
    // three. Returning null destroys the window object, whose destructor frees whatever was made.
    if (!window->m_Texture) {
        std::fprintf(stderr, "Cannot open the game window: %s\n", SDL_GetError());
        return nullptr;
    }
    window->Repaint();
    return window;
}

// Released in the reverse order of creation: the texture belongs to the renderer, and the renderer
// draws into the window.
SdlWindow::~SdlWindow() {
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
    if (m_Renderer)
        SDL_DestroyRenderer(m_Renderer);
    if (m_Window)
        SDL_DestroyWindow(m_Window);
}

bool SdlWindow::Present() {
    return PresentRows(0, kScreenHeight);
}

bool SdlWindow::PresentRows(int top, int bottom) {
    constexpr int kPitch = kScreenWidth * sizeof(std::uint32_t);
    // Before the first upload, or after a failed one, the texture may not match the buffer, so the
    // whole screen is sent whatever rows the caller named.
    if (!m_TextureCurrent)
        top = 0, bottom = kScreenHeight;
    top = std::clamp(top, 0, kScreenHeight);
    // The lower bound is the clamped top, so a reversed range becomes empty: rows 300 to 200 turn
    // into 300 to 300.
    bottom = std::clamp(bottom, top, kScreenHeight);
    // The window repaints itself when the system asks, so an unchanged picture needs nothing.
    if (top == bottom)
        return true;
    const SDL_Rect rows{0, top, kScreenWidth, bottom - top};
    // The source starts at the first changed row: with top 10, ten rows of pixels are skipped. A
    // failure clears the flag, which makes the next present a full one.
    m_TextureCurrent =
        SDL_UpdateTexture(m_Texture, &rows, Pixels().data() + std::size_t{kScreenWidth} * top,
                          kPitch) == 0;
    if (!m_TextureCurrent)
        return false;
    Repaint();
    return true;
}

void SdlWindow::Repaint() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const ScreenFit fit(width, height);
    const SDL_Rect target{fit.Left(), fit.Top(), fit.Width(), fit.Height()};
    // The clear paints the parts of the output that the fitted picture does not cover.
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &target);
    SDL_RenderPresent(m_Renderer);
}

bool SdlWindow::SetFullScreen(bool fullScreen) {
    const Uint32 mode = fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(m_Window, mode) != 0) {
        std::fprintf(stderr, "Cannot switch the display mode: %s\n", SDL_GetError());
        return false;
    }
    // The output size may have changed with the mode, so the picture is fitted and drawn again
    // from the texture.
    Repaint();
    return true;
}

bool SdlWindow::IsFullScreen() const {
    // The desktop full screen flag spans several bits and includes the plain full screen bit, so
    // the whole mask is compared instead of testing for non-zero.
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetVSync(bool on) {
    SDL_RenderSetVSync(m_Renderer, on ? 1 : 0);
}

void SdlWindow::SetTitle(std::string_view title) {
    SDL_SetWindowTitle(m_Window, std::string(title).c_str());
}

bool SdlWindow::HasFocus() const {
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool SdlWindow::IsMinimised() const {
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::Raise() {
    SDL_RestoreWindow(m_Window);
    SDL_RaiseWindow(m_Window);
}

void SdlWindow::ShowCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::WarpMouse(int x, int y) {
    // The reverse of ToScreen: a screen pixel is turned into window coordinates, which SDL expects
    // here.
    const ScreenPoint point = GetPointerFit().ToOutput(x, y);
    SDL_WarpMouseInWindow(m_Window, point.x, point.y);
}

void SdlWindow::GrabMouse(bool grabbed) {
    SDL_SetWindowGrab(m_Window, grabbed ? SDL_TRUE : SDL_FALSE);
}

ScreenPoint SdlWindow::ToScreen(int windowX, int windowY) const {
    return GetPointerFit().ToScreen(windowX, windowY);
}

unsigned SdlWindow::GetId() const {
    return SDL_GetWindowID(m_Window);
}

// The pointer moves in window coordinates, which differ from the renderer's pixels on displays
// that scale windows up.
ScreenFit SdlWindow::GetPointerFit() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    return ScreenFit(width, height);
}

}  // namespace platform
