// Unaligned loads and stores of 16- and 32-bit pixels, and the 5:6:5 fields, for the kernels of
// this folder. Pixel bytes may sit at any address (run-coded data packs them tightly).
#pragma once

#include <cstdint>
#include <cstring>

#include "pixels/pixel_format.h"
#include "pixels/pixel_tables.h"

inline std::uint16_t LoadPixel16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StorePixel16(std::uint8_t* p, std::uint32_t v) {
    const auto value = static_cast<std::uint16_t>(v);
    std::memcpy(p, &value, sizeof value);
}

inline std::uint32_t LoadPixel32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StorePixel32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

constexpr int kBlueByte = 0;
constexpr int kGreenByte = 1;
constexpr int kRedByte = 2;
constexpr int kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;

// A 5:6:5 word expanded to blue, green, red bytes.
inline void Expand565(std::uint32_t pixel, std::uint8_t* blueGreenRed) {
    blueGreenRed[kBlueByte] = Expand5[pixel & 31];
    blueGreenRed[kGreenByte] = Expand6[(pixel >> 5) & 63];
    blueGreenRed[kRedByte] = Expand5[(pixel >> 11) & 31];
}

// Blue, green, red bytes packed through the tables.
inline std::uint32_t Pack565(const std::uint8_t* blueGreenRed) {
    return Red565[blueGreenRed[kRedByte]] + Green565[blueGreenRed[kGreenByte]] +
           Blue5[blueGreenRed[kBlueByte]];
}
