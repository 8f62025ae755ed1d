#pragma once
// The frame side of JPEG images: reading a JPEG file or a JPEG stream into a 24-bit frame, and
// writing a frame as JPEG, through the external converter when one is installed beside the
// module, else (when allowed) through the built-in encoder. CJPEGFileIO is the image type for
// callers that save frames as ".JPG"; it is not registered, so source images are never JPEG.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "frames/images/frame_image_io.h"

class CFileBuf;

class CJPEGFileIO : public CFrameImageIO {
public:
    // SaveFrameAsJPEG with quality 90, the built-in encoder allowed.
    [[nodiscard]] bool Write(const CFrameInterface& frame, std::string_view path,
                             OpenFlags openFlags) override;
    [[nodiscard]] bool WantsRebuild() const override { return false; }
    [[nodiscard]] const char* GetExtension() const override { return ".JPG"; }
    [[nodiscard]] bool IsStoredUncompressed(std::string_view) const override { return false; }
    [[nodiscard]] bool Read(CFrame& frame, std::span<const std::uint8_t> bytes,
                            std::string_view path, std::uint32_t bitDepth) override;
    [[nodiscard]] std::uint32_t GetFileBitDepth(std::span<const std::uint8_t>) const override {
        return 24;
    }
};

inline constexpr int kScreenshotJpegQuality = 90;

// Opens the path (read added to the flags) and loads the JPEG into the frame.
[[nodiscard]] bool LoadJPEGIntoFrame(CFrame& frame, std::string_view path, OpenFlags openFlags);
// Decodes the rest of the file into the frame: 24 bits, pitch = width, origin (0, 0).
[[nodiscard]] bool LoadJPEGFromFile(CFrame& frame, CFileBuf& file);

// Writes the frame as a JPEG image into the file: through the external converter when it is
// installed, else through the built-in encoder when the fallback is allowed. The frame is never
// changed.
[[nodiscard]] bool WriteFrameJPEG(const CFrameInterface& frame, CFileBuf& file, int quality,
                                  bool fallbackAllowed);
// Opens the path with the flags and writes the frame into it; the file replaces the old one only
// when everything was written.
[[nodiscard]] bool SaveFrameAsJPEG(const CFrameInterface& frame, std::string_view path, int quality,
                                   OpenFlags openFlags, bool fallbackAllowed);

// Where the converter is looked for, below the module's folder.
inline constexpr const char* kJpegConverterRelativePath = "Utilities/ImageMagick/convert.exe";
// The converter's whole path, worked out (with whether it exists) on first use in a run.
[[nodiscard]] const std::string& JPEGConverterPath();
