/*
 * Turns Targa bytes into frames and frames into Targa files, leaving packet coding and pixel
 * conversion to the codec. ReadTGA checks the header and the amount of data before it touches the
 * frame; PrepareFrame then settles the destination block and its depth, and ReadRows fills it row
 * by row. WriteTGA hands a plain frame straight to WritePlainTGA and redraws 16-bit, run-coded and
 * other frames into a temporary one first. The class methods are thin layers over these functions
 * or look at the header alone.
 */
#include "frames/images/tga_file_io.h"

#include <limits>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/system/fatal_error.h"
#include "frames/filters/error_diffusion_ditherer.h"
#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "frames/images/tga_codec.h"
#include "objects/reflection/class_registration.h"
#include "pixels/palette.h"

namespace {

// A run packet carries at most this many pixels in 1 + pixel bytes.
constexpr std::uint64_t kMostPixelsPerPacket = 128;
// Frame blocks are addressed with 32-bit sizes.
constexpr std::uint64_t kLargestFrameBytes = std::numeric_limits<std::int32_t>::max();
// The colour map of an 8-bit file: 256 grey entries of 3 bytes.
constexpr std::uint16_t kColorMapEntries = 256;
constexpr std::uint8_t kColorMapEntryBits = 24;

// Whether the bytes can hold the image at all, before anything is allocated for it.
bool IsPlausible(const TGAHeader& header, std::size_t available, std::uint32_t frameBytes) {
    // Width and height are 16-bit, so the pixel count can come close to 2^32; multiplied by the
    // bytes per pixel it needs 64 bits to stay exact.
    const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
    if (pixels * frameBytes > kLargestFrameBytes)
        return false;
    const std::uint64_t pixelBytes = header.BytesPerPixel();
    // A lower bound, not the exact size: it assumes full packets and ignores row ends. A
    // run-length image of 100 x 10 pixels at 24 bits has 1000 pixels, so at least 8 packets of 4
    // bytes, 32 bytes in all; stored raw it needs 3000.
    const std::uint64_t least =
        header.imageType == kTGARunLengthTrueColor
            ? (pixels + kMostPixelsPerPacket - 1) / kMostPixelsPerPacket * (1 + pixelBytes)
            : pixels * pixelBytes;
    return available >= least;
}

// Images come from players too, so the report is shown and the image refused.
void ReportCorruptRow(std::string_view path, std::uint32_t row) {
    // A string_view need not end in a zero byte, which %s relies on, so the path is copied into a
    // string first.
    const DString name(path);
    DString text;
    text.Format("The TGA you loaded '%s' is corrupt (line %d).", name.CStr(),
                static_cast<int>(row));
    ShowFatalError("FATAL ERROR", text.View());
}

// Makes the frame ready for the image: its own plain block of the size is reused at its depth.
// Answers the depth the rows are converted to.
std::uint32_t PrepareFrame(CFrame& frame, const TGAHeader& header, std::uint32_t bitDepth) {
    // ReadRows fills whole rows of the image's width, so a block is reused only if size and pitch
    // match exactly. The requested bitDepth plays no part in this test.
    const bool reusable = frame.GetPixels() != nullptr && !frame.IsCompressed() &&
                          frame.GetWidth() == header.width && frame.GetHeight() == header.height &&
                          frame.GetPitch() == header.width;
    if (!reusable) {
        frame.Free();
        frame.Create(header.width, header.height, bitDepth);
    }
    // Read back from the frame because a reused block keeps its old depth, which may differ from
    // bitDepth. The conversion must follow this value, or rows would be written with the wrong
    // pixel size.
    return frame.GetBitsPerPixel();
}

// On false the frame may hold some converted rows already; ReadTGA then frees it, so a half-read
// image does not reach the caller.
bool ReadRows(std::span<const std::uint8_t> bytes, const TGAHeader& header, std::string_view path,
              const Palette& palette, std::uint32_t frameBits, CFrame& frame) {
    const std::uint32_t width = header.width;
    const std::uint32_t bytesPerPixel = header.BytesPerPixel();
    const std::size_t rowBytes = std::size_t{width} * bytesPerPixel;
    // Holds one unpacked row at a time. Raw rows are converted directly from the source bytes and
    // do not pass through it.
    std::vector<std::uint8_t> scratch(rowBytes);
    std::size_t position = header.DataOffset();
    for (std::uint32_t i = 0; i < header.height; ++i) {
        // Rows are read in file order and placed by y. With height 4 and the bottom row stored
        // first, i = 0 goes to y = 3 and i = 3 to y = 0.
        const std::uint32_t y = header.IsTopRowFirst() ? i : header.height - 1 - i;
        const std::uint8_t* row = nullptr;
        if (header.imageType == kTGARunLengthTrueColor) {
            switch (DecodeTGARunLengthRow(bytes, position, scratch, width, bytesPerPixel)) {
            case TGARowResult::kDecoded:
                break;
            case TGARowResult::kCrossesRowEnd:
                // The number reported is the row in the frame, counted from the top, not the row's
                // place in the file.
                ReportCorruptRow(path, y);
                return false;
            case TGARowResult::kTruncated:
                return false;
            }
            row = scratch.data();
        } else {
            // The position is compared before the subtraction, since an unsigned difference would
            // wrap to a huge value and let the row through.
            if (position > bytes.size() || bytes.size() - position < rowBytes)
                return false;
            row = bytes.data() + position;
            position += rowBytes;
        }
        if (!ConvertTGARow(row, bytesPerPixel, frame.PixelAddress(0, static_cast<std::int32_t>(y)),
                           frameBits, width, palette))
            return false;
    }
    return true;
}

bool WritePlainTGA(const CFrame& frame, std::string_view path, OpenFlags openFlags) {
    const std::uint32_t bits = frame.GetBitsPerPixel();
    if (frame.GetPixels() == nullptr || frame.GetWidth() == 0 || frame.GetHeight() == 0)
        return false;
    // 16-bit frames have no form here; WriteTGA converts them to 24 bits before calling.
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    const bool indexed = bits == 8;
    // The descriptor stays 0, which means bottom row first. The row loop below runs from the last
    // row up to match it; the two must change together.
    TGAHeader header;
    header.colorMapType = indexed ? 1 : 0;
    header.imageType = indexed ? kTGARunLengthColorMapped : kTGARunLengthTrueColor;
    header.colorMapLength = indexed ? kColorMapEntries : 0;
    header.colorMapEntrySize = indexed ? kColorMapEntryBits : 0;
    header.width = static_cast<std::uint16_t>(frame.GetWidth());
    header.height = static_cast<std::uint16_t>(frame.GetHeight());
    header.pixelDepth = static_cast<std::uint8_t>(bits);

    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenCreateWrite))
        return false;
    bool written = true;
    auto put = [&](const void* data, std::size_t n) {
        // Write stands before the && so that it runs even after an earlier failure, while one
        // short write keeps the result false for good.
        written = file.Write(data, static_cast<std::uint32_t>(n)) == n && written;
    };
    std::uint8_t stored[kTGAHeaderSize];
    StoreTGAHeader(header, stored);
    put(stored, sizeof stored);
    if (indexed) {
        // A grey ramp: the indices stay readable without the game's palette.
        std::uint8_t map[kColorMapEntries * 3];
        for (std::uint32_t i = 0; i < kColorMapEntries; ++i)
            map[3 * i] = map[3 * i + 1] = map[3 * i + 2] = static_cast<std::uint8_t>(i);
        put(map, sizeof map);
    }
    const std::uint32_t bytesPerPixel = bits / 8;
    const std::size_t rowBytes = std::size_t{frame.GetWidth()} * bytesPerPixel;
    // The encoder may need up to twice the row's size: 100 pixels at 24 bits are 300 bytes, giving
    // a buffer of 602.
    std::vector<std::uint8_t> coded(2 * rowBytes + 2);
    for (std::uint32_t i = 0; i < frame.GetHeight(); ++i) {
        const auto y = static_cast<std::int32_t>(frame.GetHeight() - 1 - i);
        std::span<const std::uint8_t> row(frame.PixelAddress(0, y), rowBytes);
        put(coded.data(),
            EncodeTGARunLengthRow(row, frame.GetWidth(), bytesPerPixel, coded.data()));
    }
    // Close comes first in the expression so that the file is closed even when a write has failed;
    // either failure makes the result false.
    return file.Close() && written;
}

}  // namespace

PARVEL_REGISTER(CTGAFileIO, 1.0f) {}

// A refusal up to the plausibility check leaves the frame as it was. Once PrepareFrame has run,
// the old picture may be gone, and a failure while reading rows frees the frame.
bool ReadTGA(std::span<const std::uint8_t> bytes, std::string_view path, const Palette* palette,
             std::uint32_t bitDepth, CFrame& frame) {
    TGAHeader header;
    if (!ParseTGAHeader(bytes, header) || header.width == 0 || header.height == 0)
        return false;
    if (bitDepth != 8 && bitDepth != 16 && bitDepth != 24 && bitDepth != 32)
        return false;
    const std::size_t offset = header.DataOffset();
    // A 20-byte file whose header gives an ID of 10 bytes has its data offset at 28; testing that
    // first keeps the subtraction from wrapping.
    if (bytes.size() < offset || !IsPlausible(header, bytes.size() - offset, bitDepth / 8))
        return false;
    const std::uint32_t frameBits = PrepareFrame(frame, header, bitDepth);
    if (frame.GetPixels() == nullptr)
        return false;
    const Palette& colours = palette != nullptr ? *palette : GetEightBitSearchPalette();
    if (!ReadRows(bytes, header, path, colours, frameBits, frame)) {
        frame.Free();
        return false;
    }
    return true;
}

bool WriteTGA(const CFrameInterface& frame, std::string_view path, OpenFlags openFlags) {
    const CFrame* plain = AsFrame(frame);
    const std::uint32_t bits = frame.GetBitsPerPixel();
    if (plain != nullptr && bits != 16 && !frame.IsCompressed())
        return WritePlainTGA(*plain, path, openFlags);
    // 16-bit frames are written at 24 bits; run-coded ones (and other frames) drawn out first.
    CFrame redrawn;
    // If the redraw yields no pixels, WritePlainTGA refuses the frame before opening the file.
    RedrawFrame(frame, bits == 16 ? 24 : bits, redrawn);
    return WritePlainTGA(redrawn, path, openFlags);
}

bool CTGAFileIO::Write(const CFrameInterface& frame, std::string_view path, OpenFlags openFlags) {
    return WriteTGA(frame, path, openFlags);
}

bool CTGAFileIO::IsStoredUncompressed(std::string_view path) const {
    // Enough for the header, and a little more, as a careful reader would take.
    constexpr std::uint32_t kHeaderProbeBytes = 20;
    CFileBuf file;
    if (!CFile_Open(file, path, kOpenRead))
        return true;
    std::uint8_t probe[kHeaderProbeBytes] = {};
    const std::uint32_t read = file.Read(probe, sizeof probe);
    TGAHeader header;
    // Passes on just the bytes that were read, so a file shorter than the header is refused
    // instead of being parsed from the zeros in the probe.
    if (!ParseTGAHeader(std::span<const std::uint8_t>(probe, read), header))
        return true;
    return header.imageType != kTGARunLengthTrueColor;
}

bool CTGAFileIO::Read(CFrame& frame, std::span<const std::uint8_t> bytes, std::string_view path,
                      std::uint32_t bitDepth) {
    if (!ReadTGA(bytes, path, nullptr, bitDepth, frame))
        return false;
    // Reached only after a successful read, when the frame has its final width.
    frame.SetupRowTable(frame.GetWidth(), true);
    return true;
}

std::uint32_t CTGAFileIO::GetFileBitDepth(std::span<const std::uint8_t> bytes) const {
    TGAHeader header;
    return ParseTGAHeader(bytes, header) ? header.pixelDepth : 0;
}
