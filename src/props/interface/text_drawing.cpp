/*
 * Draws one line of text through a clipping proxy, so whatever passes the width or height is cut
 * off while the text keeps its own anchor.
 */
#include "props/interface/text_drawing.h"

#include "frames/proxies/proxy_frame.h"
#include "shapes/fonts/font.h"

void DrawClippedLine(CFrameInterface& frame, CFont& font, std::int32_t x, std::int32_t y,
                     const DString& text, std::int32_t width, std::uint32_t justification,
                     std::int32_t height) {
    // An odd width loses a pixel when centred: 101 shows 50 on either side.
    const std::int32_t half = width >> 1;
    IRect clip{x, y, x + width, y + height};
    if (justification == kAlignCenter)
        clip = {x - half, y, x + half, y + height};
    else if (justification == kAlignRight)
        clip = {x - width, y, x, y + height};
    CClippedProxyFrame clipped(&frame);
    clipped.SetClipRect(clip);
    font.DrawText(clipped, x, y, text, justification);
}
