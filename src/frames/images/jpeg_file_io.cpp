/*
 * Moves pictures between frames and JPEG data. For loading, a path or a block of bytes becomes a
 * CFileBuf, which LoadJPEGFromFile decodes into a new 24-bit frame. For saving, WriteFrameJPEG
 * tries the external converter, then the built-in encoder, and SaveFrameAsJPEG has it fill a
 * memory stream before the target is opened. The converter works through fixed file names in the
 * module's folder, so two saves through it must not overlap.
 */
#include "frames/images/jpeg_file_io.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"
#include "foundation/system/module_paths.h"
#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "frames/images/jpeg_codec.h"
#include "platform/process.h"

namespace {

constexpr const char* kConverterInputName = "TempFrameToJPEG";
constexpr const char* kConverterInputExtension = ".TGA";
constexpr const char* kConverterInputFile = "TempFrameToJPEG.TGA";
constexpr const char* kConverterOutputName = "TempJPEGedFrame.jpg";
// Module paths are far shorter than this.
constexpr std::size_t kModuleFolderCapacity = 4096;

// The converter's place is worked out once per run; whether it is there, at each write, so that
// one put beside the program (or taken away) counts from the next write on.
struct JpegConverter {
    std::string moduleFolder;  // with "/" separators, ending in one
    std::string path;
    // Without the test for an empty folder, a failed folder lookup would leave the bare relative
    // path to be tried.
    bool Exists() const { return !moduleFolder.empty() && DataFileExists(path, kOpenPathAsGiven); }
};

const JpegConverter& GetJpegConverter() {
    static const JpegConverter converter = [] {
        JpegConverter found;
        char folder[kModuleFolderCapacity] = {};
        if (GetModuleFolder(folder, sizeof folder))
            found.moduleFolder = folder;
        for (char& c : found.moduleFolder) {
            if (c == '\\')
                c = '/';
        }
        // No separator is added, so the folder must end in one: C:/Game/ gives
        // C:/Game/Utilities/ImageMagick/convert.exe.
        found.path = found.moduleFolder + kJpegConverterRelativePath;
        return found;
    }();
    return converter;
}

// The converter turns a TGA written beside the module into a JPEG there, which is copied into the
// file. Success is its exit code and its output, never a file left from an earlier run.
bool WriteThroughConverter(const CFrameInterface& frame, CFileBuf& file, int quality) {
    const JpegConverter& converter = GetJpegConverter();
    const std::string inputPath = converter.moduleFolder + kConverterInputFile;
    const std::string outputPath = converter.moduleFolder + kConverterOutputName;
    // The name is passed without its extension because CreateForPath appends the type's own; the
    // result has to match kConverterInputFile, which the converter reads.
    std::unique_ptr<CFrameImageIO> writer = CFrameImageIO::CreateForPath(
        nullptr, converter.moduleFolder + kConverterInputName, kConverterInputExtension);
    if (!writer || !writer->WriteFrame(frame, kOpenPathAsGiven))
        return false;
    (void)DeleteDataFile(outputPath, kOpenPathAsGiven);
    const std::string arguments[] = {converter.path, "-quality", std::to_string(quality),
                                     kConverterInputFile, kConverterOutputName};
    platform::Process process;
    platform::ProcessOptions options;
    options.workingFolder = converter.moduleFolder;
    options.hidden = true;
    if (!process.Start(arguments, options))
        return false;
    process.Wait();
    if (process.GetExitCode() != 0)
        return false;
    CFileBuf output;
    if (!CFile_Open(output, outputPath, kOpenRead | kOpenPathAsGiven | kOpenIntoMemory))
        return false;
    const std::uint32_t size = output.GetSize();
    std::vector<std::uint8_t> bytes(size);
    // An empty output fails even after exit code 0, and nothing is written to the target unless
    // the whole output was read.
    const bool copied = size > 0 && output.Read(bytes.data(), size) == size &&
                        file.Write(bytes.data(), size) == size;
    // Closed before the deletes, since Windows can refuse to delete an open file.
    output.Close();
    (void)DeleteDataFile(inputPath, kOpenPathAsGiven);
    (void)DeleteDataFile(outputPath, kOpenPathAsGiven);
    return copied;
}

// The frame drawn whole into rows of red, green, blue of exactly its width.
bool WriteThroughEncoder(const CFrameInterface& frame, CFileBuf& file, int quality) {
    CFrame rows;
    // Redrawn into a separate frame because the swap below changes pixels in place.
    RedrawFrame(frame, 24, rows);
    std::uint8_t* pixels = rows.GetPixels();
    if (pixels == nullptr)
        return false;
    const std::size_t count = std::size_t{rows.GetWidth()} * rows.GetHeight();
    // Green stays put while the outer bytes trade places: for pixel 1, bytes 3 and 5.
    for (std::size_t i = 0; i < count; ++i)
        std::swap(pixels[3 * i], pixels[3 * i + 2]);
    return EncodeJPEG(file, pixels, rows.GetWidth(), rows.GetHeight(), quality);
}

}  // namespace

// Gives the path whether or not a converter is there.
const std::string& JPEGConverterPath() {
    return GetJpegConverter().path;
}

bool CJPEGFileIO::Write(const CFrameInterface& frame, std::string_view path, OpenFlags openFlags) {
    return SaveFrameAsJPEG(frame, path, kScreenshotJpegQuality, openFlags, true);
}

// The depth asked for is ignored; the frame comes out at 24 bits. The stream wants a non-const
// pointer, hence the cast, though the loader just reads.
bool CJPEGFileIO::Read(CFrame& frame, std::span<const std::uint8_t> bytes, std::string_view,
                       std::uint32_t) {
    CFileBuf file;
    auto stream = std::make_unique<MemoryStream>(const_cast<std::uint8_t*>(bytes.data()),
                                                 static_cast<std::uint32_t>(bytes.size()), false);
    if (!file.AttachStream(std::move(stream), 0))
        return false;
    return LoadJPEGFromFile(frame, file) && frame.GetWidth() != 0;
}

bool LoadJPEGIntoFrame(CFrame& frame, std::string_view path, OpenFlags openFlags) {
    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenRead))
        return false;
    return LoadJPEGFromFile(frame, file);
}

// Decoding comes before Free, so undecodable data leaves the old picture in place; after Free it
// is gone even if Create yields no pixels.
bool LoadJPEGFromFile(CFrame& frame, CFileBuf& file) {
    DecodedJPEG image;
    if (!DecodeJPEG(file, image))
        return false;
    frame.Free();
    frame.Create(image.width, image.height, 24);
    if (frame.GetPixels() == nullptr)
        return false;
    // One copy does for the whole image because both sides are packed rows, blue first: 100 x 50
    // pixels are 15000 bytes.
    std::memcpy(frame.GetPixels(), image.pixels.get(), std::size_t{image.width} * image.height * 3);
    return true;
}

// A converter that fails falls through to the encoder too, not just a missing one. AsFrame giving
// null rules the converter out.
bool WriteFrameJPEG(const CFrameInterface& frame, CFileBuf& file, int quality,
                    bool fallbackAllowed) {
    if (GetJpegConverter().Exists() && AsFrame(frame) != nullptr &&
        WriteThroughConverter(frame, file, quality))
        return true;
    return fallbackAllowed && WriteThroughEncoder(frame, file, quality);
}

bool SaveFrameAsJPEG(const CFrameInterface& frame, std::string_view path, int quality,
                     OpenFlags openFlags, bool fallbackAllowed) {
    // Made in memory first, so that a failed encoding leaves the old file as it was.
    CFileBuf encoded;
    if (!encoded.AttachStream(std::make_unique<MemoryStream>(), 0) ||
        !WriteFrameJPEG(frame, encoded, quality, fallbackAllowed))
        return false;
    auto* memory = static_cast<MemoryStream*>(encoded.GetStream());
    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenCreateWrite))
        return false;
    const bool written = file.Write(memory->GetData(), memory->GetSize()) == memory->GetSize();
    // Close stands first so that it runs even after a short write; its own failure fails the save.
    return file.Close() && written;
}
