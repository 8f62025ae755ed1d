// Clearing and filling CFrame's plain pixel rows, at every depth.

#include <algorithm>
#include <cstring>

#include "frames/frame.h"
#include "frames/rect_clipping.h"
#include "pixels/cpu_features.h"
#include "pixels/pixel_access.h"
#include "pixels/row_kernels.h"
#include "pixels/span_kernels.h"

namespace {

// Translucent 32-bit fills: nearly clear colours draw nothing, nearly opaque ones write.
constexpr std::uint8_t kFill32InvisibleBelow = 4;
constexpr std::uint8_t kFill32OpaqueFrom = 252;
// The 16-bit blend span reads its count from the argument in its last entry.
constexpr int kSpanTakesCount = kSpanTableSize - 1;

// Writes a pixel value of the given width into count pixels: a few one by one, then the row
// copies what it already holds to its next part, doubling each time, so that a whole screen's row
// goes in a handful of block copies rather than a store per pixel.
template <std::size_t kBytes>
void FillWithValue(std::uint8_t* row, std::uint32_t count, const std::uint8_t* value) {
    constexpr std::uint32_t kFirstPixels = 16;
    const std::uint32_t first = std::min(count, kFirstPixels);
    for (std::uint32_t i = 0; i < first; ++i)
        std::memcpy(row + kBytes * i, value, kBytes);
    for (std::uint32_t filled = first; filled < count;) {
        const std::uint32_t more = std::min(filled, count - filled);
        std::memcpy(row + kBytes * filled, row, std::size_t{kBytes} * more);
        filled += more;
    }
}

// Writes the colour's pixel value into count pixels of the depth starting at row.
void FillPixels(std::uint8_t* row, std::uint32_t count, std::uint32_t bits, ColorValue& colour) {
    std::uint8_t value[4];
    if (!CFrame::ToPixelBytes(colour, bits, value))
        return;
    const std::uint32_t bytes = bits / 8;
    switch (bytes) {
    case 1:
        std::memset(row, value[0], count);
        return;
    case 2:
        FillWithValue<2>(row, count, value);
        return;
    case 3:
        FillWithValue<3>(row, count, value);
        return;
    case 4:
        FillWithValue<4>(row, count, value);
        return;
    default:
        for (std::uint32_t i = 0; i < count; ++i)
            std::memcpy(row + bytes * i, value, bytes);
        return;
    }
}

// One row of a FillRect: translucent colours blend at 16 and 32 bits.
void FillRectRow(std::uint8_t* row, std::uint32_t count, std::uint32_t bits, ColorValue& colour) {
    const std::uint8_t alpha = colour.GetAlpha();
    if (bits == 16 && alpha != kOpaque) {
        const auto& span = GetCpuFeatures().HasMMX() ? SpanBlendFill16MMX : SpanBlendFill16;
        span[kSpanTakesCount](row, colour.GetPixel16(), alpha, static_cast<int>(count));
        return;
    }
    if (bits == 32 && alpha < kFill32OpaqueFrom) {
        if (alpha >= kFill32InvisibleBelow)
            BlendSpan32(row, static_cast<int>(count), colour.GetBgra());
        return;
    }
    FillPixels(row, count, bits, colour);
}

}  // namespace

void CFrame::Clear() {
    if (IsPlainWithPixels())
        std::memset(GetPixels(), 0, std::size_t{GetPitch()} * m_Height * GetBytesPerPixel());
}

void CFrame::FillBytes(std::uint8_t value) {
    if (IsPlainWithPixels())
        std::memset(GetPixels(), value, std::size_t{m_Width} * m_Height * GetBytesPerPixel());
}

void CFrame::Fill(ColorValue colour) {
    if (!IsPlainWithPixels())
        return;
    for (std::uint32_t y = 0; y < m_Height; ++y)
        FillPixels(PixelAddress(0, static_cast<std::int32_t>(y)), m_Width, GetBitsPerPixel(),
                   colour);
}

void CFrame::ClearRect(const IRect& rect) {
    IRect r = rect;
    if (!IsPlainWithPixels() || !ClipRectToBounds(GetRect(), r) || r.IsEmpty())
        return;
    const std::uint32_t bytes = GetBytesPerPixel();
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        std::memset(PixelAddress(r.left - m_OriginX, y - m_OriginY), 0,
                    static_cast<std::size_t>(r.Width()) * bytes);
}

void CFrame::FillRect(const IRect& rect, ColorValue colour) {
    IRect r = NormalizedRect(rect);
    if (!IsPlainWithPixels() || !ClipRectToBounds(GetRect(), r) || r.IsEmpty())
        return;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        FillRectRow(PixelAddress(r.left - m_OriginX, y - m_OriginY),
                    static_cast<std::uint32_t>(r.Width()), GetBitsPerPixel(), colour);
}
