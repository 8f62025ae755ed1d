#pragma once
// JPEG decoding and encoding through libjpeg, from and to our file objects. Frame caches hold
// JPEG-coded colour, some callers read JPEG images, and screenshots can be saved as JPEG. Library
// errors come back as a failed answer; nothing is shown. Decoded pixels are blue, green, red.

#include <cstdint>
#include <memory>
#include <span>

class CFileBuf;

struct DecodedJPEG {
    std::unique_ptr<std::uint8_t[]> pixels;  // width x height x 3 bytes, blue, green, red
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Decodes a whole JPEG image held in memory. Greyscale and colour images are accepted; other
// colour spaces, damaged data, images too large to address and images over 8192 times larger
// than their data fail. Data that ends early decodes
// with an end marker supplied, so the image may be incomplete.
[[nodiscard]] bool DecodeJPEGBytes(std::span<const std::uint8_t> data, DecodedJPEG& out);
// The same for the rest of the file, from its position to its end.
[[nodiscard]] bool DecodeJPEG(CFileBuf& file, DecodedJPEG& out);

// Encodes rows of red, green, blue pixels (width x 3 bytes each, top row first) as a baseline
// JPEG of the quality (0 to 100) into the file; false when the library fails or a write falls
// short.
[[nodiscard]] bool EncodeJPEG(CFileBuf& file, const std::uint8_t* rgb, std::uint32_t width,
                              std::uint32_t height, int quality);
