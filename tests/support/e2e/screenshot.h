#pragma once

// Pictures of the whole virtual display, taken by independent tools (xwd, then netpbm's reader),
// so that a test sees what a player would, and can find its drawing on it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;  // 0: nothing found
    int height = 0;
    int CentreX() const { return left + width / 2; }
    int CentreY() const { return top + height / 2; }
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The smallest box around every pixel of that colour.
    Box Find(std::uint32_t colour) const;
};

// Parses a binary PPM (P6), of 8 or 16 bits per channel, into 8 bits per channel.
std::optional<Picture> ReadPpm(const std::string& bytes);
// The display of DISPLAY as it is now; also saved as a PNG to the path, when one is given.
std::optional<Picture> TakeScreenshot(const std::string& pngPath = "");

}  // namespace fixtures
