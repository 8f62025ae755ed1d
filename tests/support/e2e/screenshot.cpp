/*
 * Takes a screenshot of the X display and turns it into pixels that tests can compare.
 * TakeScreenshot dumps the root window to a file, has it converted to a PPM and passes those bytes
 * to ReadPpm, which scales the channels to 8 bits. Picture::Find then searches such a picture for
 * one exact colour.
 */
#include "support/e2e/screenshot.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/e2e/child_program.h"
#include "support/game_folder.h"

namespace fixtures {
namespace {

// The header's numbers, with the comments and blanks that may stand between them.
std::optional<int> ReadHeaderNumber(std::istringstream& in) {
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    int value = 0;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

}  // namespace

Box Picture::Find(std::uint32_t colour) const {
    // The limits start inside out, so the first match sets all four and right stays -1 when there
    // is none. Both ends count: matches from x 3 to 7 give a width of 5.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y) != colour)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<Picture> ReadPpm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    in >> magic;
    const std::optional<int> width = ReadHeaderNumber(in);
    const std::optional<int> height = ReadHeaderNumber(in);
    const std::optional<int> maximum = ReadHeaderNumber(in);
    if (magic != "P6" || !width || !height || !maximum || *maximum <= 0 || *maximum > 65535)
        return std::nullopt;
    in.get();  // the one blank before the samples
    // Samples above 255 take two bytes, the high one first.
    const std::size_t sampleBytes = *maximum > 255 ? 2 : 1;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const std::size_t count = std::size_t(*width) * *height;
    // Too few samples refuse the picture before anything is read; 800 by 600 at 8 bits needs
    // 1,440,000 bytes after the header. Extra bytes at the end are ignored.
    if (bytes.size() < start + 3 * sampleBytes * count)
        return std::nullopt;
    const auto* samples = reinterpret_cast<const std::uint8_t*>(bytes.data() + start);
    auto sample = [&](std::size_t index) -> std::uint32_t {
        const std::uint8_t* at = samples + index * sampleBytes;
        const std::uint32_t value = sampleBytes == 2 ? (at[0] << 8 | at[1]) : at[0];
        // Adding half the maximum rounds to the nearest value instead of down: with a maximum of
        // 65535, a sample of 32768 becomes 128.
        return (value * 255 + *maximum / 2) / *maximum;
    };
    Picture picture{*width, *height, std::vector<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = sample(3 * i) << 16 | sample(3 * i + 1) << 8 | sample(3 * i + 2);
    return picture;
}

std::optional<Picture> TakeScreenshot(const std::string& pngPath) {
    const std::string dump = GetGamePath("screen.xwd");
    const ProgramResult shot = RunProgram({"xwd", "-root", "-silent", "-out", dump});
    if (shot.exitCode != 0)
        return std::nullopt;
    const ChildOptions pictureOnly{.catchErrors = false};
    const ProgramResult converted = RunProgram({"xwdtopnm", dump}, 20s, pictureOnly);
    if (converted.exitCode != 0)
        return std::nullopt;
    std::optional<Picture> picture = ReadPpm(converted.output);
    // The PNG is a by-product: if pnmtopng fails, no file is written and the picture is still
    // returned.
    if (picture && !pngPath.empty()) {
        const std::string ppm = GetGamePath("screen.ppm");
        std::ofstream(ppm, std::ios::binary) << converted.output;
        const ProgramResult png = RunProgram({"pnmtopng", ppm}, 20s, pictureOnly);
        if (png.exitCode == 0)
            std::ofstream(pngPath, std::ios::binary) << png.output;
    }
    return picture;
}

}  // namespace fixtures
