// Clearing and filling CFrame's plain pixel rows, at every depth.

#include <algorithm>
#include <cstddef>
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

// Writes the pixel value of a depth whose pixels are whole words into count pixels, which need not
// lie on the word's alignment. A block of 64 bytes of them is copied at a time, in wide stores.
template <typename Word>
void FillWith(std::uint8_t* row, std::uint32_t count, const std::uint8_t* value) {
    constexpr std::uint32_t kBlockWords = 64 / sizeof(Word);
    Word word;
    std::memcpy(&word, value, sizeof word);
    Word block[kBlockWords];
    std::fill_n(block, kBlockWords, word);
    std::uint32_t i = 0;
    for (; i + kBlockWords <= count; i += kBlockWords)
        std::memcpy(row + sizeof word * i, block, sizeof block);
    for (; i < count; ++i)
        std::memcpy(row + sizeof word * i, &word, sizeof word);
}

// Writes the colour's pixel value into count pixels of the depth starting at row.
void FillPixels(std::uint8_t* row, std::uint32_t count, std::uint32_t bits, ColorValue& colour) {
    std::uint8_t value[4];
    if (!CFrame::ToPixelBytes(colour, bits, value))
        return;
    switch (bits / 8) {
    case 1:
        std::memset(row, value[0], count);
        return;
    case 2:
        FillWith<std::uint16_t>(row, count, value);
        return;
    case 4:
        FillWith<std::uint32_t>(row, count, value);
        return;
    default: {
        // Three bytes a pixel: the pixels written so far are copied onto the rest, doubling.
        const std::size_t bytes = bits / 8;
        const std::size_t total = bytes * count;
        if (total == 0)
            return;
        std::memcpy(row, value, bytes);
        for (std::size_t filled = bytes; filled < total;) {
            const std::size_t step = std::min(filled, total - filled);
            std::memcpy(row + filled, row, step);
            filled += step;
        }
        return;
    }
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
