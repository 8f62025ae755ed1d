/*
 * Each call checks whether SDL's video runs; text stored before then is not passed to the desktop
 * later.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

namespace platform {

bool SdlClipboard::WriteSystemText(const std::string& utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        m_TextWithoutDesktop = utf8;
        return true;
    }
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SdlClipboard::ReadSystemText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return m_TextWithoutDesktop;
    // The caller owns this copy and must free it.
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

}  // namespace platform
