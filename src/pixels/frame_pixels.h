// What the blitters read of a frame: its format, its size and its pixel blocks with their row
// tables. CFrameInterface derives from CFramePixels, so that the blit functions of the pixel layer
// can take frames of the layer above. Frames own the memory; the pointers stay valid until the
// frame is resized, freed or rebuilt.
#pragma once

#include <cstdint>

#include "pixels/pixel_format.h"

class Palette;

// A rectangle in pixels; right and bottom are exclusive.
struct IRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const IRect&, const IRect&) = default;
};

// The blocks of a frame. A plain frame has its pixel rows in block 1. A layered run-coded 8-bit
// frame keeps its layers in blocks 1, 5, 4, 3 and 2; a run-coded 16- or 24-bit frame its opaque
// runs in block 1, its translucent runs in block 5 and their alpha bytes in block 4.
enum class FrameBlock : std::uint32_t { Pixels = 1, Second, Third, Fourth, Fifth };

class CFramePixels {
public:
    virtual ~CFramePixels() = default;

    // Depth code and storage bits (PixelFlags) and whatever else the frame keeps there.
    virtual std::uint32_t GetFlags() const = 0;
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;
    // Distance from one row to the next, in pixels.
    virtual std::uint32_t GetPitch() const = 0;
    // Block 1: the pixel rows of a plain frame, the run data of a run-coded one.
    virtual std::uint8_t* GetPixels() const = 0;
    // Row table of block 1: for a plain frame the offset of each row's first pixel in pixels,
    // for a run-coded frame the byte offset of each row's runs.
    virtual const std::uint32_t* GetRowTable() const = 0;
    // Blocks 2 to 5 and their row tables (byte offsets); null where the frame has no such block.
    virtual const std::uint8_t* GetBlockData(FrameBlock block) const = 0;
    virtual const std::uint32_t* GetBlockRowTable(FrameBlock block) const = 0;
    // The frame's own colour table, or null.
    virtual const Palette* GetPalette() const { return nullptr; }

    virtual std::uint32_t GetBitsPerPixel() const { return BitsPerPixelOfFlags(GetFlags()); }
    virtual std::uint32_t GetBytesPerPixel() const { return GetBitsPerPixel() / 8; }

    bool IsCompressed() const { return IsCompressedFlags(GetFlags()); }

    // Address of pixel (x, y) of a plain frame, through the row table of its first row.
    std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y) const {
        return GetPixels() + (static_cast<std::int64_t>(GetRowTable()[y]) + x) * GetBytesPerPixel();
    }
    // Bytes from one row to the next of a plain frame.
    std::int64_t RowBytes() const {
        return static_cast<std::int64_t>(GetPitch()) * GetBytesPerPixel();
    }
};
