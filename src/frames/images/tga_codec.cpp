/*
 * Translates TGA headers and pixel rows between file bytes and memory, one row per call. A reader
 * parses the header, then decodes run-length rows in file order with one position that
 * DecodeTGARunLengthRow moves on, and can pass each row to ConvertTGARow for another depth.
 * EncodeTGARunLengthRow is the way back. Its packets end with the row, which the decoder insists
 * on.
 */
#include "frames/images/tga_codec.h"

#include <algorithm>
#include <cstring>

#include "pixels/palette.h"
#include "pixels/pixel_tables.h"

namespace {

// The top bit of a packet byte marks a run and the low seven bits hold the pixel count less one:
// 0x83 is a run of 4, 0x03 is 4 raw pixels.
constexpr std::uint8_t kRunPacket = 0x80;
constexpr std::uint32_t kPacketCountMask = 0x7f;
constexpr std::uint32_t kLongestRun = 128;
constexpr std::uint32_t kLongestRaw = 127;
// A run of 1-byte pixels pays only from three pixels on.
constexpr std::uint32_t kShortestIndexRunAfterFirst = 2;

constexpr std::uint8_t kOpaque = 255;

// Put together byte by byte, so neither alignment nor the machine's byte order matters: 0x80, 0x02
// gives 640.
std::uint16_t Load16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void Store16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// A fourth byte counts too, so pixels that differ just in alpha do not join a run.
bool SamePixel(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t bytesPerPixel) {
    return std::memcmp(a, b, bytesPerPixel) == 0;
}

}  // namespace

// Too few bytes leave the header untouched; an unaccepted type or depth returns false with the
// fields already filled in.
bool ParseTGAHeader(std::span<const std::uint8_t> bytes, TGAHeader& header) {
    if (bytes.size() < kTGAHeaderSize)
        return false;
    const std::uint8_t* b = bytes.data();
    header.idLength = b[0];
    header.colorMapType = b[1];
    header.imageType = b[2];
    header.firstColorMapEntry = Load16(b + 3);
    header.colorMapLength = Load16(b + 5);
    header.colorMapEntrySize = b[7];
    header.xOrigin = Load16(b + 8);
    header.yOrigin = Load16(b + 10);
    header.width = Load16(b + 12);
    header.height = Load16(b + 14);
    header.pixelDepth = b[16];
    header.descriptor = b[17];
    const bool knownType = header.imageType == kTGATrueColor ||
                           header.imageType == kTGARunLengthColorMapped ||
                           header.imageType == kTGARunLengthTrueColor;
    return header.colorMapType == 0 && knownType &&
           (header.pixelDepth == 24 || header.pixelDepth == 32);
}

void StoreTGAHeader(const TGAHeader& header, std::uint8_t (&out)[kTGAHeaderSize]) {
    out[0] = header.idLength;
    out[1] = header.colorMapType;
    out[2] = header.imageType;
    Store16(out + 3, header.firstColorMapEntry);
    Store16(out + 5, header.colorMapLength);
    out[7] = header.colorMapEntrySize;
    Store16(out + 8, header.xOrigin);
    Store16(out + 10, header.yOrigin);
    Store16(out + 12, header.width);
    Store16(out + 14, header.height);
    out[16] = header.pixelDepth;
    out[17] = header.descriptor;
}

// On success position stands at the next row's first packet. On failure it may have moved and part
// of the row may be filled. Width 0 succeeds without reading.
TGARowResult DecodeTGARunLengthRow(std::span<const std::uint8_t> source, std::size_t& position,
                                   std::span<std::uint8_t> row, std::uint32_t width,
                                   std::uint32_t bytesPerPixel) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerPixel;
    if (row.size() < rowBytes)
        return TGARowResult::kTruncated;
    std::uint32_t produced = 0;
    while (produced < width) {
        if (position >= source.size())
            return TGARowResult::kTruncated;
        const std::uint8_t packet = source[position++];
        const std::uint32_t count = (packet & kPacketCountMask) + 1;
        // With 8 of 10 pixels done, packet 0x83 asks for 4 where 2 are left. Refusing it here
        // keeps the copies below inside the row.
        if (count > width - produced)
            return TGARowResult::kCrossesRowEnd;
        std::uint8_t* out = row.data() + static_cast<std::size_t>(produced) * bytesPerPixel;
        const std::size_t dataBytes =
            (packet & kRunPacket) ? bytesPerPixel : std::size_t{count} * bytesPerPixel;
        if (source.size() - position < dataBytes)
            return TGARowResult::kTruncated;
        const std::uint8_t* in = source.data() + position;
        if (packet & kRunPacket) {
            for (std::uint32_t i = 0; i < count; ++i)
                std::memcpy(out + std::size_t{i} * bytesPerPixel, in, bytesPerPixel);
        } else {
            std::memcpy(out, in, dataBytes);
        }
        position += dataBytes;
        produced += count;
    }
    return TGARowResult::kDecoded;
}

// Returns the bytes written to out, which has no size check: width x (bytesPerPixel + 1) bytes are
// enough, since each packet adds one byte and covers at least one pixel.
std::size_t EncodeTGARunLengthRow(std::span<const std::uint8_t> row, std::uint32_t width,
                                  std::uint32_t bytesPerPixel, std::uint8_t* out) {
    const std::uint8_t* pixels = row.data();
    auto at = [&](std::uint32_t i) { return pixels + std::size_t{i} * bytesPerPixel; };
    std::uint8_t* start = out;
    std::uint32_t p = 0;
    while (p < width) {
        const std::uint32_t remaining = width - p;
        // Keeps the comparisons inside the row and equal at 127 or less, which fits the seven
        // count bits.
        const std::uint32_t limit = std::min(kLongestRun - 1, remaining - 1);
        std::uint32_t equal = 0;
        while (equal < limit && SamePixel(at(p + 1 + equal), at(p), bytesPerPixel))
            ++equal;
        const std::uint32_t shortestRun = bytesPerPixel == 1 ? kShortestIndexRunAfterFirst : 1;
        if (equal >= shortestRun) {
            *out++ = static_cast<std::uint8_t>(kRunPacket | equal);
            std::memcpy(out, at(p), bytesPerPixel);
            out += bytesPerPixel;
            p += equal + 1;
            continue;
        }
        std::uint32_t raw = 0;
        if (bytesPerPixel == 1) {
            // Index rows are copied in long raw packets without looking for later runs.
            raw = std::max(limit, 1u);
        } else {
            // Stops before a pair of equal pixels so that they start a run: A B C C gives raw 2.
            // Without such a pair the row's last pixel gets a packet of its own.
            while (raw < limit && !SamePixel(at(p + raw), at(p + raw + 1), bytesPerPixel))
                ++raw;
            raw = std::max(raw, 1u);
        }
        raw = std::min(raw, kLongestRaw);
        *out++ = static_cast<std::uint8_t>(raw - 1);
        std::memcpy(out, at(p), std::size_t{raw} * bytesPerPixel);
        out += std::size_t{raw} * bytesPerPixel;
        p += raw;
    }
    return static_cast<std::size_t>(out - start);
}

// Source rows are blue, green, red with an optional fourth byte. An unknown depth returns false
// with the destination untouched.
bool ConvertTGARow(const std::uint8_t* source, std::uint32_t sourceBytesPerPixel,
                   std::uint8_t* destination, std::uint32_t destinationBits, std::uint32_t width,
                   const Palette& palette) {
    const std::uint32_t step = sourceBytesPerPixel;
    switch (destinationBits) {
    case 8:
        for (std::uint32_t x = 0; x < width; ++x, source += step) {
            const std::uint8_t b = source[0], g = source[1], r = source[2];
            // Black gets index 0 directly; other colours are searched with 1 as the lower bound,
            // which keeps 0 for black.
            destination[x] =
                (b | g | r) == 0 ? 0 : palette.FindNearest(r, g, b, 1, Palette::kEntries);
        }
        return true;
    case 16:
        for (std::uint32_t x = 0; x < width; ++x, source += step)
            Store16(destination + 2 * x, MakeRGB16(source[2], source[1], source[0]));
        return true;
    case 24:
        for (std::uint32_t x = 0; x < width; ++x, source += step, destination += 3)
            std::memcpy(destination, source, 3);
        return true;
    case 32:
        for (std::uint32_t x = 0; x < width; ++x, source += step, destination += 4) {
            std::memcpy(destination, source, 3);
            // A 24-bit source has no alpha, so it is made up: 0, 0, 0 becomes transparent and 0,
            // 0, 1 gets 255.
            if (step == 4)
                destination[3] = source[3];
            else
                destination[3] = (source[0] | source[1] | source[2]) == 0 ? 0 : kOpaque;
        }
        return true;
    default:
        return false;
    }
}
