#include "frames/wrap_blit_type.h"

#include <bit>
#include <cstring>

#include "frames/frame_interface.h"
#include "pixels/pixel_access.h"

namespace {

// Coordinates wrap into the largest power-of-two part of a side: a 100-pixel side repeats its
// first 64 pixels. Two's-complement masking wraps negative coordinates too.
std::int32_t WrapMask(std::uint32_t side) {
    return static_cast<std::int32_t>(std::bit_floor(side)) - 1;
}

// Calls texel(destination pixel, source pixel) for every pixel of the destination rectangle,
// the source point being the source rectangle's left and top.
template <int kSourceBytes, int kDestinationBytes, class Texel>
void WrapPixels(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, Texel&& texel) {
    if (source.GetWidth() == 0 || source.GetHeight() == 0 || destinationRect.IsEmpty() ||
        !source.GetPixels() || !destination.GetPixels())
        return;
    const std::int32_t widthMask = WrapMask(source.GetWidth());
    const std::int32_t heightMask = WrapMask(source.GetHeight());
    const std::uint32_t* sourceRows = source.GetRowTable();
    const std::uint8_t* sourcePixels = source.GetPixels();
    std::uint8_t* row = destination.PixelAddress(destinationRect.left, destinationRect.top);
    const std::int64_t destinationStride = destination.RowBytes();
    for (std::int32_t r = 0; r < destinationRect.Height(); ++r, row += destinationStride) {
        const std::uint8_t* sourceRow =
            sourcePixels +
            static_cast<std::int64_t>(sourceRows[(sourceRect.top + r) & heightMask]) * kSourceBytes;
        std::uint8_t* d = row;
        for (std::int32_t i = 0; i < destinationRect.Width(); ++i, d += kDestinationBytes)
            texel(d, sourceRow + static_cast<std::int64_t>((sourceRect.left + i) & widthMask) *
                                     kSourceBytes);
    }
}

template <int kBytes>
void WrapCopy(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
              const IRect& destinationRect, const CBlitType&) {
    WrapPixels<kBytes, kBytes>(
        source, sourceRect, destination, destinationRect,
        [](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, kBytes); });
}

void WrapCopy24To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                    const IRect& destinationRect, const CBlitType&) {
    WrapPixels<3, 4>(source, sourceRect, destination, destinationRect,
                     [](std::uint8_t* d, const std::uint8_t* s) {
                         std::memcpy(d, s, 3);
                         d[kAlphaByte] = kOpaque;
                     });
}

// Mixes one channel by a weight of 0..256 (256 = all source), truncating toward zero.
std::uint8_t MixChannel(std::int32_t destination, std::int32_t source, std::int32_t weight) {
    return static_cast<std::uint8_t>(destination + ((source - destination) * weight + 255) / 256);
}

void Wrap32To32(const CFramePixels& source, const IRect& sourceRect, CFramePixels& destination,
                const IRect& destinationRect, const CBlitType& blitType) {
    if (blitType.IsOpaque()) {
        WrapCopy<4>(source, sourceRect, destination, destinationRect, blitType);
        return;
    }
    const std::int32_t opacity = static_cast<std::int32_t>(blitType.GetAlphaByte());
    WrapPixels<4, 4>(source, sourceRect, destination, destinationRect,
                     [opacity](std::uint8_t* d, const std::uint8_t* s) {
                         const std::int32_t weight = (s[kAlphaByte] * opacity + 255) >> 8;
                         for (int c = kBlueByte; c <= kRedByte; ++c)
                             d[c] = MixChannel(d[c], s[c], weight);
                         d[kAlphaByte] = kOpaque;
                     });
}

// Run-coded rows: a control byte with bit 7 skips (c & 127) pixels; otherwise bit 6 says that
// (c & 63) stored values follow, else one stored value repeats over (c & 63) pixels.
constexpr std::uint8_t kSkipRun = 0x80;
constexpr std::uint8_t kLiteralRun = 0x40;
constexpr std::uint8_t kSkipLength = 0x7f;
constexpr std::uint8_t kRunLength = 0x3f;
constexpr std::uint32_t kBlockSizeBytes = 4;  // every run-coded block opens with its byte size

// Gives every stored value of one run-coded 16-bit block the texel at its column, keeping the
// runs as they are. Reads stay inside the block's own size.
void TextureBlock(std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                  std::uint32_t height, const CFramePixels& texture, const IRect& sourceRect) {
    if (!block || !rows)
        return;
    std::uint32_t blockSize = 0;
    std::memcpy(&blockSize, block, sizeof blockSize);
    const std::int32_t widthMask = WrapMask(texture.GetWidth());
    const std::int32_t heightMask = WrapMask(texture.GetHeight());
    const std::uint32_t* textureRows = texture.GetRowTable();
    const std::uint8_t* texels = texture.GetPixels();
    auto texelAt = [&](const std::uint8_t* textureRow, std::int32_t column) {
        return LoadPixel16(textureRow + static_cast<std::int64_t>(column & widthMask) * 2);
    };
    for (std::uint32_t r = 0; r < height; ++r) {
        const std::uint8_t* textureRow =
            texels +
            static_cast<std::int64_t>(
                textureRows[(sourceRect.top + static_cast<std::int32_t>(r)) & heightMask]) *
                2;
        std::uint32_t at = rows[r];
        std::int32_t column = sourceRect.left;
        for (std::uint32_t x = 0; x < width && at < blockSize;) {
            const std::uint8_t control = block[at++];
            if (control & kSkipRun) {
                const std::uint32_t length = control & kSkipLength;
                x += length;
                column += static_cast<std::int32_t>(length);
                continue;
            }
            const std::uint32_t length = control & kRunLength;
            const std::uint32_t stored = (control & kLiteralRun) ? length : 1;
            if (at + stored * 2 > blockSize)
                break;
            for (std::uint32_t i = 0; i < stored; ++i, at += 2)
                StorePixel16(block + at,
                             texelAt(textureRow, column + static_cast<std::int32_t>(i)));
            x += length;
            column += static_cast<std::int32_t>(length);
        }
    }
}

// Covers the destination's whole area whatever the rectangle, so a run-coded shape takes the
// texture's colours and keeps its outline.
void TextureRunCoded16(const CFramePixels& source, const IRect& sourceRect,
                       CFramePixels& destination, const IRect&, const CBlitType&) {
    if (source.GetWidth() == 0 || source.GetHeight() == 0 || !source.GetPixels())
        return;
    const std::uint32_t width = destination.GetWidth();
    const std::uint32_t height = destination.GetHeight();
    TextureBlock(destination.GetPixels(), destination.GetRowTable(), width, height, source,
                 sourceRect);
    TextureBlock(const_cast<std::uint8_t*>(destination.GetBlockData(FrameBlock::Fifth)),
                 destination.GetBlockRowTable(FrameBlock::Fifth), width, height, source,
                 sourceRect);
}

}  // namespace

CWrapBlitType::CWrapBlitType() {
    AddFunctions();
    RegisterWrappingBlitType(*this);
}

void CWrapBlitType::AddFunctions() {
    AddFunction(8, 0, 8, 0, &WrapCopy<1>);
    AddFunction(16, 0, 16, 0, &WrapCopy<2>);
    AddFunction(24, 0, 24, 0, &WrapCopy<3>);
    AddFunction(24, 0, 32, 0, &WrapCopy24To32);
    AddFunction(32, 0, 32, 0, &Wrap32To32);
    AddFunction(16, 0, 16, kPixelStorageRunCodedRgb, &TextureRunCoded16);
}

CWrapBlitType& GetWrapBlitType() {
    static CWrapBlitType instance;
    return instance;
}
