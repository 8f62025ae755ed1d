// The netpbm programs as independent readers and writers of image files: images are handed over
// as PAM files (any depth, with or without alpha) and read back from whatever netpbm writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fixtures {

// Samples of an image, row by row from the top: depth samples per pixel (1 grey, 3 red, green,
// blue, 4 with alpha).
struct NetpbmImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    std::vector<std::uint8_t> samples;
};

// Writes a PAM file (tuple type GRAYSCALE, RGB or RGB_ALPHA by the depth) in the game folder.
[[nodiscard]] bool WritePam(std::string_view relative, const NetpbmImage& image);
// Reads a PBM-family file (P5, P6 or P7 with maximum 255) from the game folder.
[[nodiscard]] bool ReadNetpbm(std::string_view relative, NetpbmImage& image);
// Runs a netpbm program with its standard input and output on files of the game folder.
[[nodiscard]] bool RunNetpbm(std::vector<std::string> program, std::string_view input,
                             std::string_view output);

}  // namespace fixtures
