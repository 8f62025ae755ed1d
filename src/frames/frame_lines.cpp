// CFrame's one-pixel and smooth lines.

#include <cstdlib>
#include <cstring>

#include "frames/anti_aliased_line.h"
#include "frames/frame.h"
#include "frames/rect_clipping.h"
#include "frames/smooth_line_stroker.h"
#include "pixels/pixel_access.h"

namespace {

// Steps from one end point to the other along the longer axis, moving the pixel pointer by whole
// pixels and whole rows, and writes the value at every step.
template <std::uint32_t kBytes>
void DrawLinePixels(std::uint8_t* start, std::int64_t rowBytes, std::int32_t dx, std::int32_t dy,
                    const std::uint8_t* value) {
    const std::int64_t stepX = dx < 0 ? -std::int64_t{kBytes} : std::int64_t{kBytes};
    const std::int64_t stepY = dy < 0 ? -rowBytes : rowBytes;
    const std::int32_t ax = std::abs(dx);
    const std::int32_t ay = std::abs(dy);
    // The major axis steps every time, the minor one when the error passes the major length.
    const bool xMajor = ax >= ay;
    const std::int32_t major = xMajor ? ax : ay;
    const std::int32_t minor = xMajor ? ay : ax;
    const std::int64_t majorStep = xMajor ? stepX : stepY;
    const std::int64_t minorStep = xMajor ? stepY : stepX;
    std::uint8_t* p = start;
    std::int32_t err = major >> 1;
    std::memcpy(p, value, kBytes);
    for (std::int32_t i = 0; i < major; ++i) {
        err += minor;
        if (err >= major) {
            err -= major;
            p += minorStep;
        }
        p += majorStep;
        std::memcpy(p, value, kBytes);
    }
}

}  // namespace

void CFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      ColorValue colour) {
    if (!IsPlainWithPixels() || !ClipLine(GetRect(), x1, y1, x2, y2))
        return;
    DrawLineUnclipped(x1 - m_OriginX, y1 - m_OriginY, x2 - m_OriginX, y2 - m_OriginY, colour);
}

void CFrame::DrawLineUnclipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               ColorValue colour) {
    if (!IsPlainWithPixels())
        return;
    std::uint8_t value[4];
    const std::uint32_t bits = GetBitsPerPixel();
    if (!ToPixelBytes(colour, bits, value))
        return;
    std::uint8_t* start = PixelAddress(x1, y1);
    const std::int32_t dx = x2 - x1;
    const std::int32_t dy = y2 - y1;
    switch (bits) {
    case 8:
        DrawLinePixels<1>(start, RowBytes(), dx, dy, value);
        break;
    case 16:
        DrawLinePixels<2>(start, RowBytes(), dx, dy, value);
        break;
    case 24:
        DrawLinePixels<3>(start, RowBytes(), dx, dy, value);
        break;
    default:
        DrawLinePixels<4>(start, RowBytes(), dx, dy, value);
        break;
    }
}

void CFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                            float width) {
    if (!GetPixels())
        return;
    if (GetBitsPerPixel() != 32) {
        DrawAntiAliasedLine(*this, x1, y1, x2, y2, colour);
        return;
    }
    ColorValue stroke;
    stroke.Set(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
    GetSmoothLineStroker().Stroke(*this, {x1, y1}, {x2, y2}, stroke, width);
}
