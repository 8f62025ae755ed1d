// Whole-row routines of the hot 32-bit paths, in vector code of the widest kind the processor
// offers and a scalar form; every form gives the same bytes. The blit functions and the
// translucent fill call them; tests force each level in turn.
#pragma once

#include <cstdint>

enum class RowLevel : std::uint32_t {
    kScalar,
    kSse,   // 128-bit lanes (SSSE3)
    kAvx2,  // 256-bit lanes
};

// The widest level this processor runs.
RowLevel GetBestRowLevel();
// The level in use: the best one unless a test asked for a narrower one.
RowLevel GetRowLevel();
// Asks for a level; one wider than the processor offers is brought down to the best.
void SetRowLevel(RowLevel level);

// Alpha byte that selects the opaque rule of MaskBlendRow32.
constexpr std::uint32_t kMaskOpaque = 256;

// The 32-into-32 mask rule, per pixel with e = the source alpha (alphaByte kMaskOpaque) or
// floor(source alpha * alphaByte / 256): weight w = 0 for e < 4, 128 for e >= 251, else e >> 1;
// each of the four bytes becomes (s w + d (128 - w)) >> 7.
void MaskBlendRow32(std::uint8_t* destination, const std::uint8_t* source, int count,
                    std::uint32_t alphaByte);
// The same rule over height rows of count pixels, each row a stride in bytes past the one before.
void MaskBlendRows32(std::uint8_t* destination, std::int64_t destinationStride,
                     const std::uint8_t* source, std::int64_t sourceStride, int count, int height,
                     std::uint32_t alphaByte);
// Blue, green, red copied, alpha byte 255.
void CopyRow24To32(std::uint8_t* destination, const std::uint8_t* source, int count);
// A 32-bit row copied with every alpha byte 255, the colours kept; the destination may be the
// source itself, which makes a row opaque in place.
void CopyRow32Opaque(std::uint8_t* destination, const std::uint8_t* source, int count);
// The translucent 32-bit fill: every byte of each pixel (alpha too) toward the colour's byte c
// (bytes blue, green, red, alpha) by w = the colour's alpha >> 1: (c w + d (128 - w)) >> 7,
// which is d + floor((c - d) w / 128).
void BlendSpan32(std::uint8_t* pixels, int count, const std::uint8_t* colour);
