#pragma once
// The frame side of Targa images: CTGAFileIO, the registered type of every source image, and the
// reader and writer it uses. The writer always codes run-length packets (type 9 with a grey
// colour map for 8-bit frames, else type 10), bottom row first.

#include <cstdint>
#include <span>
#include <string_view>

#include "frames/images/frame_image_io.h"

class Palette;

class CTGAFileIO : public CFrameImageIO {
    PARVEL_CLASS(CTGAFileIO, CFrameImageIO);

public:
    [[nodiscard]] bool Write(const CFrameInterface& frame, std::string_view path,
                             OpenFlags openFlags) override;
    [[nodiscard]] bool WantsRebuild() const override { return false; }
    [[nodiscard]] const char* GetExtension() const override { return ".TGA"; }
    // True unless the file has an accepted header of the run-length type 10; also true for a
    // file that cannot be read.
    [[nodiscard]] bool IsStoredUncompressed(std::string_view path) const override;
    // ReadTGA, then a row table with the pitch equal to the width.
    [[nodiscard]] bool Read(CFrame& frame, std::span<const std::uint8_t> bytes,
                            std::string_view path, std::uint32_t bitDepth) override;
    // 24 or 32 for an accepted header, else 0.
    [[nodiscard]] std::uint32_t GetFileBitDepth(std::span<const std::uint8_t> bytes) const override;
};

// Decodes a TGA file's bytes into the frame at the depth given (8, 16, 24 or 32; the file's own
// when the frame already holds a plain block of the image's size). 8-bit frames take the nearest
// colours of the palette, or of the 8-bit palette when null. False for an unaccepted header, a
// depth without a form, or pixel data that ends early; a packet crossing a row's end also fails,
// after a fatal data-error report (the program goes on).
[[nodiscard]] bool ReadTGA(std::span<const std::uint8_t> bytes, std::string_view path,
                           const Palette* palette, std::uint32_t bitDepth, CFrame& frame);
// Writes the frame as a run-length TGA, replacing the file whole only when every byte was
// written; 16-bit frames are written at 24 bits, run-coded frames drawn out first.
[[nodiscard]] bool WriteTGA(const CFrameInterface& frame, std::string_view path,
                            OpenFlags openFlags);
