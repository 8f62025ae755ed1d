// How a frame's flags word names its pixel format, and the four pixel layouts the engine draws
// in. The flags word belongs to the frame; these are the bits that formats and blit lookups read.
#pragma once

#include <cstdint>

// Bits of a frame's flags word. The depth code holds exactly one of the four depth bits.
enum PixelFlags : std::uint32_t {
    kPixelStorageRunCoded8 = 0x002,    // run-coded rows of up to five layers (8-bit frames)
    kPixelStorageRunCodedRgb = 0x004,  // run-coded opaque and translucent runs (16 and 24 bits)
    kPixelStorageExtra = 0x008,        // a further storage form; no blit function reads it
    kPixelDepth8 = 0x020,
    kPixelDepth16 = 0x040,
    kPixelDepth24 = 0x080,
    kPixelDepth32 = 0x100,
};

constexpr std::uint32_t kPixelDepthMask = 0x1e0;
constexpr std::uint32_t kPixelStorageMask = 0x00e;
// What blit lookups compare: the depth code and the storage bits.
constexpr std::uint32_t kPixelFormatMask = kPixelDepthMask | kPixelStorageMask;
// Either run-coded form makes a frame compressed; the extra storage bit does not.
constexpr std::uint32_t kPixelCompressedMask = kPixelStorageRunCoded8 | kPixelStorageRunCodedRgb;

// 8, 16, 24 or 32 from the depth code of a flags word; 0 when no depth bit is set.
constexpr std::uint32_t BitsPerPixelOfFlags(std::uint32_t flags) {
    switch (flags & kPixelDepthMask) {
    case kPixelDepth8:
        return 8;
    case kPixelDepth16:
        return 16;
    case kPixelDepth24:
        return 24;
    case kPixelDepth32:
        return 32;
    default:
        return 0;
    }
}

// The depth bit for 8, 16, 24 or 32 bits per pixel; 0 for any other count.
constexpr std::uint32_t DepthFlagOfBits(std::uint32_t bits) {
    switch (bits) {
    case 8:
        return kPixelDepth8;
    case 16:
        return kPixelDepth16;
    case 24:
        return kPixelDepth24;
    case 32:
        return kPixelDepth32;
    default:
        return 0;
    }
}

constexpr bool IsCompressedFlags(std::uint32_t flags) {
    return (flags & kPixelCompressedMask) != 0;
}

// Bytes in memory order: 8 bits index a 256-entry palette (index 0 is the keyed-out value);
// 16 bits are a little-endian 5:6:5 word (0 is the keyed-out value); 24 bits are blue, green,
// red; 32 bits are blue, green, red, alpha with alpha 255 opaque.
constexpr std::uint32_t kPaletteEntries = 256;
constexpr std::uint32_t kTransparentIndex = 0;
constexpr std::uint16_t kTransparent16 = 0;
