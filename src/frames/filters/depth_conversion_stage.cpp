#include "frames/filters/depth_conversion_stage.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "frames/filters/error_diffusion_ditherer.h"
#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/pixel_tables.h"

namespace {

constexpr float kInverseByte = 1.0f / 255.0f;  // channels to 0..1 by one multiply
constexpr float kByteScale = 255.0f;
// How far a dithered choice may stray from the pixel's own colour before it is chosen afresh.
constexpr float kDitherRadius = 0.5f;
// 8-bit pixels never take index 0 (transparent) or 255 (kept for white).
constexpr int kFirstDrawnIndex = 1;
constexpr int kLastDrawnIndexEnd = 255;
// Below this alpha a 32-bit pixel counts as transparent, and the frame stays 32-bit for a 24-bit
// target.
constexpr std::uint8_t kOpaqueEnough = 250;
// Dithering to 16 bits quantises every channel to 32 levels.
constexpr float kDitherLevelsTop = 31.0f;

struct Channels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = kOpaque;
};

// A stored 16-, 24- or 32-bit value as channels.
Channels ReadValue(const std::uint8_t* value, std::uint32_t bytes) {
    Channels c;
    if (bytes == 2) {
        std::uint8_t bgr[3];
        Expand565(LoadPixel16(value), bgr);
        c.blue = bgr[kBlueByte];
        c.green = bgr[kGreenByte];
        c.red = bgr[kRedByte];
        return c;
    }
    c.blue = value[kBlueByte];
    c.green = value[kGreenByte];
    c.red = value[kRedByte];
    if (bytes == 4)
        c.alpha = value[kAlphaByte];
    return c;
}

std::uint8_t NearestIndex(const Channels& c) {
    return GetEightBitSearchPalette().FindNearest(c.red, c.green, c.blue, kFirstDrawnIndex,
                                                  kLastDrawnIndexEnd);
}

// Writes the channels as a value of the target depth; answers its byte count.
std::uint32_t WriteValue(std::uint8_t* out, const Channels& c, std::uint32_t targetBits) {
    switch (targetBits) {
    case 8:
        out[0] = NearestIndex(c);
        return 1;
    case 16:
        StorePixel16(out, MakeRGB16(c.red, c.green, c.blue));
        return 2;
    default:
        out[kBlueByte] = c.blue;
        out[kGreenByte] = c.green;
        out[kRedByte] = c.red;
        return 3;
    }
}

// --- Plain frames ---------------------------------------------------------------------------

// Calls convert(source pixel, destination pixel) for each pixel in memory order. A target pixel
// is never larger than a source pixel, so writing from the start of the block never overtakes
// reading, and the row table (in pixels) stays valid.
template <class Convert>
void ForEachPixelInPlace(CFrame& frame, std::uint32_t sourceBytes, std::uint32_t targetBytes,
                         Convert&& convert) {
    std::uint8_t* pixels = frame.GetPixels();
    const std::uint32_t* rows = frame.GetRowTable();
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
            const std::uint64_t index = static_cast<std::uint64_t>(rows[y]) + x;
            convert(pixels + index * sourceBytes, pixels + index * targetBytes);
        }
}

bool EveryPixelOpaqueEnough(const CFrame& frame) {
    const std::uint32_t* rows = frame.GetRowTable();
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x)
            if (frame.GetPixels()[(static_cast<std::uint64_t>(rows[y]) + x) * 4 + kAlphaByte] <
                kOpaqueEnough)
                return false;
    return true;
}

// The 32-to-24 move of a frame whose rows follow one another: each pixel's four bytes move down
// as one word (the byte after its colour lands where the next pixel's colour goes, before that
// is written), the last pixel's three bytes alone. False, with nothing changed, for any other
// row table.
bool MoveColourWordsDown(CFrame& frame) {
    const std::uint32_t width = frame.GetWidth();
    const std::uint32_t* rows = frame.GetRowTable();
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y)
        if (rows[y] != static_cast<std::uint64_t>(y) * width)
            return false;
    const std::uint64_t n = static_cast<std::uint64_t>(width) * frame.GetHeight();
    if (n == 0)
        return true;
    std::uint8_t* pixels = frame.GetPixels();
    static_assert(kBlueByte < 3 && kGreenByte < 3 && kRedByte < 3);
    for (std::uint64_t i = 0; i + 1 < n; ++i) {
        std::uint32_t word;
        std::memcpy(&word, pixels + 4 * i, 4);
        std::memcpy(pixels + 3 * i, &word, 4);
    }
    std::memmove(pixels + 3 * (n - 1), pixels + 4 * (n - 1), 3);
    return true;
}

float Scaled(std::uint8_t channel) {
    return static_cast<float>(channel) * kInverseByte;
}

void DitherToPalette(CFrame& frame, std::uint32_t sourceBytes) {
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(frame.GetWidth(), kDitherRadius, &GetGamePalette(), &GetEightBitSearchPalette());
    ForEachPixelInPlace(frame, sourceBytes, 1, [&](const std::uint8_t* in, std::uint8_t* out) {
        const Channels c = ReadValue(in, sourceBytes);
        *out = ditherer.QuantiseToPalette(Scaled(c.red), Scaled(c.green), Scaled(c.blue));
    });
    ditherer.Release();
}

void DitherTo16(CFrame& frame, std::uint32_t sourceBytes) {
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(frame.GetWidth(), kDitherRadius, nullptr, nullptr);
    const auto level = [](float channel) {
        return std::floor(channel * kDitherLevelsTop) / kDitherLevelsTop;
    };
    const auto toByte = [](float channel) {
        return static_cast<std::uint32_t>(std::lrintf(channel * kByteScale));
    };
    ForEachPixelInPlace(frame, sourceBytes, 2, [&](const std::uint8_t* in, std::uint8_t* out) {
        const Channels c = ReadValue(in, sourceBytes);
        float r = Scaled(c.red), g = Scaled(c.green), b = Scaled(c.blue);
        ditherer.BeginPixel(r, g, b);
        float qr, qg, qb;
        for (;;) {
            qr = level(r);
            qg = level(g);
            qb = level(b);
            if (!ditherer.Diffuse(qr, qg, qb))
                break;
            // Too far from the pixel's own colour: quantise that colour instead.
            r = qr;
            g = qg;
            b = qb;
        }
        StorePixel16(out, MakeRGB16(toByte(qr), toByte(qg), toByte(qb)));
    });
    ditherer.Release();
}

// False when the conversion would need a larger pixel or is not one the stage makes.
bool ConvertPlain(CFrame& frame, std::uint32_t target, bool dither) {
    const std::uint32_t sourceBits = frame.GetBitsPerPixel();
    const std::uint32_t sourceBytes = sourceBits / 8;
    if (sourceBits < 16 || target > sourceBits)
        return false;
    if (sourceBits == 32 && target == 24 && !EveryPixelOpaqueEnough(frame))
        return false;
    if (dither && target == 8) {
        DitherToPalette(frame, sourceBytes);
        return true;
    }
    if (dither && target == 16) {
        DitherTo16(frame, sourceBytes);
        return true;
    }
    if (sourceBits == 32 && target == 24 && MoveColourWordsDown(frame))
        return true;
    if (sourceBits == 32 && target == 24) {
        // The colour bytes of each pixel move down over the alphas before them, as WriteValue
        // would write them, without the per-pixel choice of depths: a picture read at the start of
        // a screen passes through here whole.
        ForEachPixelInPlace(frame, sourceBytes, 3, [](const std::uint8_t* in, std::uint8_t* out) {
            out[kBlueByte] = in[kBlueByte];
            out[kGreenByte] = in[kGreenByte];
            out[kRedByte] = in[kRedByte];
        });
        return true;
    }
    ForEachPixelInPlace(frame, sourceBytes, target / 8,
                        [&](const std::uint8_t* in, std::uint8_t* out) {
                            WriteValue(out, ReadValue(in, sourceBytes), target);
                        });
    return true;
}

// --- Run-coded frames -----------------------------------------------------------------------

// A block rewritten with new values: the runs' control bytes and a value of the target depth
// per stored value, or (alpha bytes) only each stored value's alpha.
struct RewrittenBlock {
    FrameBlock block = FrameBlock::Pixels;
    std::vector<std::uint8_t> data;
    std::vector<std::uint32_t> rows;
};

enum class BlockOutput { kColours, kAlphaBytes };

// Rewrites one block; false when its rows do not hold together (nothing is then changed).
bool RewriteBlock(const CFrame& frame, FrameBlock block, std::uint32_t sourceBytes,
                  std::uint32_t targetBits, BlockOutput output, RewrittenBlock& out) {
    const std::uint8_t* data = frame.GetBlockData(block);
    const std::uint32_t* rows = frame.GetBlockRowTable(block);
    const std::uint32_t size = frame.GetBlockSize(block);
    const std::uint32_t height = frame.GetHeight();
    if (!data || !rows || size < RunCode::kBlockSizeBytes)
        return false;
    out.block = block;
    out.data.assign(RunCode::kBlockSizeBytes, 0);
    // The pitch of a frame is its row table's second entry, so every table has two at least.
    out.rows.assign(std::max<std::uint32_t>(height, 2), 0);
    std::uint8_t value[4];
    for (std::uint32_t r = 0; r < height; ++r) {
        std::uint32_t at = rows[r];
        if (at < RunCode::kBlockSizeBytes || at > size)
            return false;
        out.rows[r] = static_cast<std::uint32_t>(out.data.size());
        for (std::uint32_t x = 0; x < frame.GetWidth() && at < size;) {
            const std::uint8_t control = data[at++];
            if (output == BlockOutput::kColours)
                out.data.push_back(control);
            if (control & RunCode::kSkip) {
                x += control & RunCode::kSkipLengthMask;
                continue;
            }
            const std::uint32_t length = control & RunCode::kRunLengthMask;
            const std::uint32_t stored = (control & RunCode::kLiteral) ? length : 1;
            if (at + static_cast<std::uint64_t>(stored) * sourceBytes > size)
                return false;
            for (std::uint32_t i = 0; i < stored; ++i, at += sourceBytes) {
                const Channels c = ReadValue(data + at, sourceBytes);
                if (output == BlockOutput::kAlphaBytes) {
                    out.data.push_back(c.alpha);
                } else {
                    const std::uint32_t written = WriteValue(value, c, targetBits);
                    out.data.insert(out.data.end(), value, value + written);
                }
            }
            x += length;
        }
    }
    const auto total = static_cast<std::uint32_t>(out.data.size());
    std::memcpy(out.data.data(), &total, sizeof total);
    return true;
}

void Commit(CFrame& frame, RewrittenBlock& rewritten) {
    const auto size = static_cast<std::uint32_t>(rewritten.data.size());
    auto data = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(data.get(), rewritten.data.data(), size);
    auto rows = std::make_unique<std::uint32_t[]>(rewritten.rows.size());
    std::memcpy(rows.get(), rewritten.rows.data(), rewritten.rows.size() * sizeof(std::uint32_t));
    frame.SetBlock(rewritten.block, std::move(data), size, std::move(rows));
}

constexpr FrameBlock kEveryBlock[] = {FrameBlock::Pixels, FrameBlock::Fifth, FrameBlock::Fourth,
                                      FrameBlock::Third, FrameBlock::Second};

// The banded form converts every band to 8 bits; the alpha form its colour blocks 1 and 5 to the
// target and block 4, which runs in step with block 5, to one alpha byte per stored value.
bool ConvertCoded(CFrame& frame, std::uint32_t target) {
    const std::uint32_t sourceBits = frame.GetBitsPerPixel();
    if (sourceBits < 24 || target > sourceBits)
        return false;
    const std::uint32_t sourceBytes = sourceBits / 8;
    const bool banded = (frame.GetFlags() & kPixelStorageRunCoded8) != 0;
    if (banded && target != 8)
        return false;
    std::vector<RewrittenBlock> rewritten;
    for (FrameBlock block : kEveryBlock) {
        if (!frame.GetBlockData(block))
            continue;
        const bool colours = banded || block == FrameBlock::Pixels || block == FrameBlock::Fifth;
        if (!colours && block != FrameBlock::Fourth)
            continue;
        RewrittenBlock& next = rewritten.emplace_back();
        if (!RewriteBlock(frame, block, sourceBytes, target,
                          colours ? BlockOutput::kColours : BlockOutput::kAlphaBytes, next))
            return false;
    }
    for (RewrittenBlock& block : rewritten)
        Commit(frame, block);
    return true;
}

}  // namespace

void ConvertFrameDepth(CFrame& frame, std::uint32_t targetDepth, bool dither) {
    if (!frame.GetPixels()) {
        frame.SetBitsPerPixel(targetDepth);
        return;
    }
    if (frame.GetBitsPerPixel() == targetDepth)
        return;
    if (targetDepth != 8 && targetDepth != 16 && targetDepth != 24)
        return;
    // Run-coded frames were dithered, where wanted, while they were coded.
    const bool converted = frame.IsCompressed() ? ConvertCoded(frame, targetDepth)
                                                : ConvertPlain(frame, targetDepth, dither);
    if (converted)
        frame.SetBitsPerPixel(targetDepth);
}

CDepthConversionStage::CDepthConversionStage(bool dither, std::uint32_t targetDepth)
    : CFrameFilter(kStageDepthConversion), m_ConversionDepth(targetDepth), m_Dither(dither) {}

std::unique_ptr<CFrameFilter> CDepthConversionStage::Clone() const {
    return std::make_unique<CDepthConversionStage>(m_Dither, m_ConversionDepth);
}

bool CDepthConversionStage::Apply(CFrameInterface& frameInterface, const IRect&) {
    if (CFrame* frame = AsFrame(frameInterface))
        ConvertFrameDepth(*frame, m_ConversionDepth, m_Dither);
    return true;
}

std::unique_ptr<CFrameFilter> CreateDepthConversionStage(bool dither, std::uint32_t targetDepth) {
    return std::make_unique<CDepthConversionStage>(dither, targetDepth);
}
