/*
 * Writes a frame to an image file by one of two routes, chosen by the extension in the pattern. A
 * JPEG pattern hands the frame straight to the JPEG saver; otherwise a writer made for the path
 * takes it, and a 32-bit frame goes through an opaque copy first.
 */
#include "game/rules/screen_shots.h"

#include <cstring>
#include <memory>

#include "foundation/files/disk_queries.h"
#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "frames/frame.h"
#include "frames/images/frame_image_io.h"
#include "frames/images/jpeg_file_io.h"
#include "game/rules/parvel_game_app.h"

namespace {

constexpr const char* kJpegExtension = ".JPG";
constexpr const char* kTgaExtension = ".TGA";
constexpr std::uint32_t kTrueColourBits = 32;
constexpr std::uint32_t kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;

// A copy whose fourth bytes are opaque; the frame itself is left as it is.
std::unique_ptr<CFrame> MakeOpaqueCopy(const CFrameInterface& frame) {
    auto copy = std::make_unique<CFrame>();
    const std::uint32_t width = frame.GetWidth(), height = frame.GetHeight();
    copy->Create(width, height, kTrueColourBits);
    const std::size_t rowBytes = std::size_t(width) * (kTrueColourBits / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Each frame is asked for its own row address, so the two need not lay their rows out
        // alike.
        std::uint8_t* row = copy->PixelAddress(0, static_cast<std::int32_t>(y));
        std::memcpy(row, frame.PixelAddress(0, static_cast<std::int32_t>(y)), rowBytes);
        // For a width of 2, rowBytes is 8 and bytes 3 and 7 are set.
        for (std::size_t at = kAlphaByte; at < rowBytes; at += kTrueColourBits / 8)
            row[at] = kOpaque;
    }
    return copy;
}

bool EndsWithNoCase(const DString& text, const char* ending) {
    const int length = static_cast<int>(std::strlen(ending));
    // The length test keeps the search from starting below zero.
    return text.GetLength() >= length &&
           text.FindNoCase(ending, text.GetLength() - length) == text.GetLength() - length;
}

}  // namespace

bool SaveScreenShot(std::string_view pattern, CFrameInterface* frame) {
    if (frame == nullptr)
        frame = GetScreenDrawFrame();
    DString name;
    if (frame == nullptr || frame->GetWidth() == 0 || frame->IsCompressed() ||
        !MakeUniqueFileName(name, pattern))
        return false;
    if (DString(pattern).FindNoCase(kJpegExtension) >= 0)
        return SaveFrameAsJPEG(*frame, name.View(), kScreenshotJpegQuality, kOpenPathAsGiven, true);
    // The extension reaches the writer's factory separately, so a name ending in "01.TGA" goes on
    // ending in "01".
    if (EndsWithNoCase(name, kTgaExtension))
        name = DString(name.View().substr(0, name.GetLength() - std::strlen(kTgaExtension)));
    std::unique_ptr<CFrameImageIO> writer =
        CFrameImageIO::CreateForPath(nullptr, name.View(), kTgaExtension);
    if (!writer)
        return false;
    // The opaque copy reads four bytes a pixel, so other depths must not reach it.
    if (frame->GetBitsPerPixel() != kTrueColourBits)
        return writer->WriteFrame(*frame, kOpenPathAsGiven);
    return writer->WriteFrame(*MakeOpaqueCopy(*frame), kOpenPathAsGiven);
}
