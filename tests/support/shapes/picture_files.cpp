/*
 * Repacks a frame's 4-byte pixels as three colour samples, writes them as a PAM file and has
 * pnmtopng turn that into a PNG. The PNG is made in the game folder first and copied out only when
 * the environment names another folder.
 */
#include "support/shapes/picture_files.h"

#include <cstdlib>
#include <filesystem>

#include "frames/frame.h"
#include "support/frames/netpbm_tool.h"
#include "support/game_folder.h"

namespace fixtures {

namespace {

constexpr std::uint32_t kColourSamples = 3;

}  // namespace

std::string WritePicture(const CFrame& frame, std::string_view name) {
    if (frame.GetBitsPerPixel() != 32 || !frame.GetPixels())
        return {};
    NetpbmImage image{frame.GetWidth(), frame.GetHeight(), kColourSamples, {}};
    image.samples.reserve(std::size_t{image.width} * image.height * kColourSamples);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* p = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        // Pixels lie in memory as blue, green, red, alpha: 0xFFFF8020 is stored as 20 80 FF FF and
        // gives the samples FF 80 20.
        for (std::uint32_t x = 0; x < image.width; ++x, p += 4)
            image.samples.insert(image.samples.end(), {p[2], p[1], p[0]});
    }
    const std::string pam = std::string(name) + ".pam";
    const std::string png = std::string(name) + ".png";
    if (!WritePam(pam, image) || !RunNetpbm({"pnmtopng"}, pam, png))
        return {};
    const char* folder = std::getenv("PARVEL_TEST_PICTURES");
    // A variable set to nothing counts as unset.
    if (!folder || !*folder)
        return GetGamePath(png);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = std::filesystem::path(folder) / png;
    // Sets the error afresh, so only the copy's own outcome decides the answer.
    std::filesystem::copy_file(GetGamePath(png), target,
                               std::filesystem::copy_options::overwrite_existing, error);
    return error ? std::string() : target.string();
}

}  // namespace fixtures
