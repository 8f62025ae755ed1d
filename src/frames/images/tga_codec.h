#pragma once
// The byte side of Targa images, the form of every source image: the 18-byte header, the
// run-length packets of a row and the conversion of a stored row to a frame's depth. Everything
// works on caller buffers and checks its bounds; the frame side is in tga_file_io.h.

#include <cstddef>
#include <cstdint>
#include <span>

class Palette;

inline constexpr std::size_t kTGAHeaderSize = 18;

enum TGAImageType : std::uint8_t {
    kTGATrueColor = 2,
    kTGARunLengthColorMapped = 9,
    kTGARunLengthTrueColor = 10,
};

// Image descriptor bit: rows are stored top row first (else bottom row first).
inline constexpr std::uint8_t kTGATopRowFirst = 0x20;

struct TGAHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t firstColorMapEntry = 0;
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntrySize = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;

    [[nodiscard]] std::uint32_t BytesPerPixel() const { return pixelDepth / 8u; }
    [[nodiscard]] bool IsTopRowFirst() const { return (descriptor & kTGATopRowFirst) != 0; }
    // Where the pixel data starts.
    [[nodiscard]] std::size_t DataOffset() const { return kTGAHeaderSize + idLength; }
};

// Unpacks the header and accepts it when it has no colour map, is of type 2, 9 or 10 and stores
// 24 or 32 bits per pixel; false also for fewer than 18 bytes.
[[nodiscard]] bool ParseTGAHeader(std::span<const std::uint8_t> bytes, TGAHeader& header);
void StoreTGAHeader(const TGAHeader& header, std::uint8_t (&out)[kTGAHeaderSize]);

enum class TGARowResult {
    kDecoded,
    kCrossesRowEnd,  // a packet would carry the row past its end
    kTruncated,      // the data ends inside the row
};

// Decodes the packets of one row of `width` pixels from source[position...] into row (width x
// bytesPerPixel bytes); position moves past the packets read. Nothing is written beyond the row
// and nothing read beyond the source.
[[nodiscard]] TGARowResult DecodeTGARunLengthRow(std::span<const std::uint8_t> source,
                                                 std::size_t& position, std::span<std::uint8_t> row,
                                                 std::uint32_t width, std::uint32_t bytesPerPixel);

// Codes one row of `width` pixels of 1, 3 or 4 bytes into packets at out, which holds twice the
// row's size (the most a row can need); answers the bytes written. Runs hold 2 to 128 pixels (3 to
// 128 for 1-byte pixels), raw packets 1 to 127.
std::size_t EncodeTGARunLengthRow(std::span<const std::uint8_t> row, std::uint32_t width,
                                  std::uint32_t bytesPerPixel, std::uint8_t* out);

// Converts one stored row (blue, green, red and, for 4-byte pixels, alpha) to a frame row of the
// depth given: 8 bits take the nearest entry 1 to 255 of the palette (black is index 0), 16 bits
// 5:6:5, 24 bits the colour, 32 bits the colour and alpha (from 24 bits: 0 for black, 255 else).
// False for another depth.
bool ConvertTGARow(const std::uint8_t* source, std::uint32_t sourceBytesPerPixel,
                   std::uint8_t* destination, std::uint32_t destinationBits, std::uint32_t width,
                   const Palette& palette);
