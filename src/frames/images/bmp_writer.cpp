/*
 * Writes the two bitmap headers field by field, then the pixels one padded row at a time from a
 * single reused buffer. The order and width of the header writes are the file format, so none can
 * be moved or resized. The sizes they contain are worked out before the file is opened, and the
 * image size is also what the bytes written are checked against at the end.
 */
#include "frames/images/bmp_writer.h"

#include <cstdint>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "frames/frame_interface.h"

namespace {

constexpr std::uint16_t kBitmapSignature = 0x4D42;  // "BM"
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kPlanes = 1;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBytesPerPixel = 3;
constexpr std::uint32_t kRowAlignment = 4;
// 72 dots per inch, in dots per metre.
constexpr std::int32_t kPixelsPerMetre = 2835;

// Low byte first, as the format demands, whatever the machine's own byte order.
void WriteU16(CFileBuf& file, std::uint16_t value) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                   static_cast<std::uint8_t>(value >> 8)};
    file.Write(bytes, sizeof bytes);
}

}  // namespace

bool WriteFrameAsBMP(const CFrameInterface& frame, std::string_view path, OpenFlags openFlags) {
    const std::uint32_t width = frame.GetWidth();
    const std::uint32_t height = frame.GetHeight();
    if (width == 0 || height == 0)
        return false;
    // Rounds up to a multiple of 4: a row 5 pixels wide has 15 bytes and is stored as 16.
    const std::uint32_t rowBytes =
        (width * kBytesPerPixel + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const std::uint32_t imageBytes = rowBytes * height;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenCreateWrite))
        return false;
    WriteU16(file, kBitmapSignature);
    file.WriteU32(offset + imageBytes).WriteU32(0).WriteU32(offset);
    file.WriteU32(kInfoHeaderSize)
        .WriteI32(static_cast<std::int32_t>(width))
        .WriteI32(static_cast<std::int32_t>(height));
    WriteU16(file, kPlanes);
    WriteU16(file, kBitsPerPixel);
    file.WriteU32(kUncompressed).WriteU32(imageBytes);
    file.WriteI32(kPixelsPerMetre).WriteI32(kPixelsPerMetre).WriteU32(0).WriteU32(0);

    // The padding at the end is zeroed once here; the loop below writes only the first width * 3
    // bytes.
    std::vector<std::uint8_t> row(rowBytes, 0);
    const std::int32_t left = frame.GetOriginX();
    const std::int32_t top = frame.GetOriginY();
    std::uint32_t written = 0;
    // The test comes before the decrement, so the unsigned y runs from height - 1 down to 0 and
    // ends without wrapping.
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            ColorValue colour;
            (void)frame.GetPixelColor(left + static_cast<std::int32_t>(x),
                                      top + static_cast<std::int32_t>(y), colour);
            row[x * kBytesPerPixel] = colour.GetBlue();
            row[x * kBytesPerPixel + 1] = colour.GetGreen();
            row[x * kBytesPerPixel + 2] = colour.GetRed();
        }
        written += file.Write(row.data(), rowBytes);
    }
    // A statement of its own, so that the file is closed even after a short write.
    const bool closed = file.Close();
    return closed && written == imageBytes;
}
