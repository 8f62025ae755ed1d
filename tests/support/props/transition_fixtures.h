#pragma once
// Fixtures of the board transition tests: small solid 32-bit pictures and a look at their pixels
// as 0xAARRGGBB words.

#include <cstdint>
#include <cstring>

#include "frames/frame.h"
#include "support/frames/frame_fixtures.h"

namespace fixtures {

constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;

// The board edge that the test environment puts in the sequence library.
constexpr const char* kBoardEdgeName = "boardedge";
constexpr std::uint32_t kEdgeWidth = 6;
constexpr std::uint32_t kEdgeColour = 0xFF00FF00;

inline std::uint32_t PixelWord(const CFrame& frame, std::int32_t x, std::int32_t y) {
    std::uint32_t word = 0;
    std::memcpy(&word, frame.PixelAddress(x, y), sizeof word);
    return word;
}

inline void SetPixelWord(CFrame& frame, std::int32_t x, std::int32_t y, std::uint32_t word) {
    std::memcpy(frame.PixelAddress(x, y), &word, sizeof word);
}

inline void MakeSolidFrame(CFrame& frame, std::uint32_t width, std::uint32_t height,
                           std::uint32_t word) {
    frame.Create(width, height, 32);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            SetPixelWord(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), word);
}

// Red, green and blue of every pixel equal the word's (the alpha byte is left out, as
// transitions write it as they please).
inline bool ShowsColour(const CFrame& frame, std::uint32_t word) {
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            if (((PixelWord(frame, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) ^
                  word) &
                 0x00FFFFFF) != 0)
                return false;
    return true;
}

}  // namespace fixtures
