// A plain frame in memory for the pixel tests: rows of one depth with a pitch that may exceed
// the width, so that the blitters' row walk shows when it reads the row table or the pitch
// wrongly.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixels/frame_pixels.h"

class PixelFrame final : public CFramePixels {
public:
    PixelFrame(std::uint32_t bits, std::uint32_t width, std::uint32_t height,
               std::uint32_t extraPitch = 3)
        : m_Flags(DepthFlagOfBits(bits)),
          m_Width(width),
          m_Height(height),
          m_Pitch(width + extraPitch),
          m_Pixels(static_cast<std::size_t>(m_Pitch) * height * (bits / 8)),
          m_Rows(height) {
        for (std::uint32_t y = 0; y < height; ++y)
            m_Rows[y] = y * m_Pitch;
    }

    std::uint32_t GetFlags() const override { return m_Flags; }
    std::uint32_t GetWidth() const override { return m_Width; }
    std::uint32_t GetHeight() const override { return m_Height; }
    std::uint32_t GetPitch() const override { return m_Pitch; }
    std::uint8_t* GetPixels() const override { return const_cast<std::uint8_t*>(m_Pixels.data()); }
    const std::uint32_t* GetRowTable() const override { return m_Rows.data(); }
    const std::uint8_t* GetBlockData(FrameBlock) const override { return nullptr; }
    const std::uint32_t* GetBlockRowTable(FrameBlock) const override { return nullptr; }

    void SetStorage(std::uint32_t storage) { m_Flags = (m_Flags & ~kPixelStorageMask) | storage; }
    IRect Rect() const {
        return {0, 0, static_cast<std::int32_t>(m_Width), static_cast<std::int32_t>(m_Height)};
    }

    // Pixel (x, y) as a little-endian value of the frame's depth.
    std::uint32_t Get(std::uint32_t x, std::uint32_t y) const {
        std::uint32_t value = 0;
        std::memcpy(&value, PixelAddress(x, y), GetBytesPerPixel());
        return value;
    }
    void Set(std::uint32_t x, std::uint32_t y, std::uint32_t value) {
        std::memcpy(PixelAddress(x, y), &value, GetBytesPerPixel());
    }
    void FillWith(std::uint32_t value) {
        for (std::uint32_t y = 0; y < m_Height; ++y)
            for (std::uint32_t x = 0; x < m_Width; ++x)
                Set(x, y, value);
    }

private:
    std::uint32_t m_Flags;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::uint32_t m_Pitch;
    std::vector<std::uint8_t> m_Pixels;
    std::vector<std::uint32_t> m_Rows;
};
