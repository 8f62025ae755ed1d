/*
 * Rewrites a frame's pixels as run codes in place. Apply picks the path by bit depth: 8- and
 * 16-bit frames go straight to CodeRunLengthFrame, deeper ones are first split by alpha, dithered
 * if a later stage dithers, then coded band by band. CodeRunLengthFrame copies the frame into a
 * shared scratch frame, codes that copy row by row, and puts the result in as the frame's pixel
 * block. Splitting comes before dithering and dithering before coding, because the coder compares
 * the colours it finds at that moment. The scratch frame and both settings are process-wide
 * without a lock, so code on one thread at a time.
 */
#include "frames/filters/run_length_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "frames/filters/error_diffusion_ditherer.h"
#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "pixels/palette.h"
#include "pixels/pixel_tables.h"

namespace {

bool RunLengthEnabled = true;
// CodeRunLengthRow reads this at the start of each row, so a change affects rows coded later and
// leaves finished blocks as they are.
std::uint32_t MinimumRunLength = 8;

// Longer stretches are written as several codes: 300 transparent pixels become skips of 127, 127
// and 46.
constexpr std::uint32_t kLongestSkip = RunCode::kSkipLengthMask;  // 127
constexpr std::uint32_t kLongestRun = RunCode::kRunLengthMask;    // 63
constexpr std::uint32_t kSmallestReserve = 1024;
constexpr std::uint32_t kAlphaByte = 3;
constexpr std::int32_t kEightBits = 8;
constexpr std::int32_t kSixteenBits = 16;

// Alpha bands (low exclusive, high inclusive). The banded form keeps five for 8-bit targets; what
// lies at or below the lowest is dropped.
struct AlphaBand {
    std::int32_t low;
    std::int32_t high;
};
// SplitAlphaBand clamps the upper end to 255, so this band takes alpha 230 to 255; alpha 229 falls
// into the band below.
constexpr AlphaBand kOpaqueBand{229, 280};
// Blocks 5, 4, 3 and 2, from the most opaque down.
constexpr AlphaBand kLowerBands[] = {{178, 229}, {127, 178}, {76, 127}, {25, 76}};
// Paired by index with kLowerBands, so the two arrays must keep the same length and order.
constexpr FrameBlock kLowerBandBlocks[] = {FrameBlock::Fifth, FrameBlock::Fourth, FrameBlock::Third,
                                           FrameBlock::Second};
// Alpha 251 to 255 counts as opaque and 6 to 250 as translucent; 5 and below matches neither band
// and is dropped.
constexpr AlphaBand kAlphaFormOpaque{250, 255};
constexpr AlphaBand kAlphaFormTranslucent{5, 250};

// The ditherer may move a colour at most this far from its own before choosing again.
constexpr float kPaletteDitherRadius = 0.5f;
// Beyond any distance in the unit cube: the 16-bit levels never choose again.
constexpr float kLevelsDitherRadius = 100.8f;
constexpr float kByteScale = 255.0f;
constexpr float kFiveBitTop = 31.0f;
constexpr float kSixBitTop = 63.0f;

// Decides which pixels become skip codes: index 0, a 16-bit value of zero, or alpha 0. The default
// case reads the fourth byte, so it needs 4-byte pixels; Apply redraws 24-bit frames to 32 bits
// before they get here.
bool IsTransparent(const std::uint8_t* pixel, std::uint32_t bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        return pixel[0] == 0;
    case 2:
        return pixel[0] == 0 && pixel[1] == 0;
    default:
        return pixel[kAlphaByte] == 0;
    }
}

std::uint8_t NearestIndex(const std::uint8_t* bgra) {
    return GetEightBitSearchPalette().FindNearest(bgra[2], bgra[1], bgra[0], 1, 255);
}

// A repeat code stores just its first pixel, so pixels called equal here all take that pixel's
// bytes, alpha included. Apart from kSameBytes, the modes therefore call equal only what the later
// conversion is meant to map to the same value; kSameIndex and kSame16 ignore alpha altogether.
// kSameIndex asks for two palette matches per comparison, which makes it the costly mode.
bool AreEqual(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t bytesPerPixel,
              RunEquality equality) {
    switch (equality) {
    case RunEquality::kSameBytes:
        return std::memcmp(a, b, bytesPerPixel) == 0;
    case RunEquality::kSameIndex:
        return NearestIndex(a) == NearestIndex(b);
    case RunEquality::kNeverEqual:
        return false;
    case RunEquality::kSame16:
        return MakeRGB16(a[2], a[1], a[0]) == MakeRGB16(b[2], b[1], b[0]);
    case RunEquality::kSame16AndAlpha5:
        return MakeRGB16(a[2], a[1], a[0]) == MakeRGB16(b[2], b[1], b[0]) &&
               (a[kAlphaByte] >> 3) == (b[kAlphaByte] >> 3);
    }
    return false;
}

// The run form's blocks: the codes, with the block's size in front, and a row table of byte
// offsets.
struct CodedBlock {
    std::unique_ptr<std::uint8_t[]> data;
    // Includes the size bytes at the front of the data; 0 goes with null data.
    std::uint32_t size = 0;
    std::unique_ptr<std::uint32_t[]> rowTable;
};

// Builds the codes in an oversized buffer, then copies out just the bytes used. The source must be
// uncompressed and have pixels: its row table counts pixels, so each entry is multiplied by the
// pixel size, whereas the new table counts bytes from the start of the block.
CodedBlock CodeRows(const CFrame& source, RunEquality equality) {
    const std::uint32_t width = source.GetWidth();
    const std::uint32_t height = source.GetHeight();
    const std::uint32_t bytesPerPixel = source.GetBytesPerPixel();
    // Two bytes of code per byte of pixel at worst: a literal of one pixel per transparent gap.
    const std::size_t reserve =
        std::max<std::size_t>(std::size_t{width} * height * bytesPerPixel * 2, kSmallestReserve);
    std::vector<std::uint8_t> output(reserve);
    CodedBlock block;
    // At least two entries, as in a plain frame's table, since CFrame::GetPitch reads entry 1 even
    // for a single row.
    block.rowTable = std::make_unique<std::uint32_t[]>(std::max(height, 2u));
    std::uint32_t position = RunCode::kBlockSizeBytes;
    for (std::uint32_t y = 0; y < height; ++y) {
        block.rowTable[y] = position;
        const std::uint8_t* row =
            source.GetPixels() + std::size_t{source.GetRowTable()[y]} * bytesPerPixel;
        position += CodeRunLengthRow(row, width, bytesPerPixel, equality, output.data() + position);
    }
    // The total can be written only now that all rows are coded. It is stored lowest byte first
    // and counts these size bytes too, which is what BlockSize reads back.
    for (std::uint32_t i = 0; i < RunCode::kBlockSizeBytes; ++i)
        output[i] = static_cast<std::uint8_t>(position >> (8 * i));
    block.data = std::make_unique<std::uint8_t[]>(position);
    block.size = position;
    std::memcpy(block.data.get(), output.data(), position);
    return block;
}

std::uint32_t BlockSize(const std::uint8_t* block) {
    return block[0] | block[1] << 8 | block[2] << 16 | static_cast<std::uint32_t>(block[3]) << 24;
}

// Makes a deep copy, because a frame owns its blocks and two frames, or two blocks of one frame,
// cannot share the memory. The length comes from the size in front of the codes, so the block must
// already be run-coded. A block without data or row table gives an empty result.
CodedBlock CopyBlock(const CFrame& frame, FrameBlock which) {
    CodedBlock copy;
    const std::uint8_t* data = frame.GetBlockData(which);
    const std::uint32_t* rows = frame.GetBlockRowTable(which);
    if (data == nullptr || rows == nullptr)
        return copy;
    const std::uint32_t size = BlockSize(data);
    // Must match the entry count CodeRows allocates, or the copy would read past the table.
    const std::uint32_t entries = std::max(frame.GetHeight(), 2u);
    copy.data = std::make_unique<std::uint8_t[]>(size);
    copy.size = size;
    std::memcpy(copy.data.get(), data, size);
    copy.rowTable = std::make_unique<std::uint32_t[]>(entries);
    std::memcpy(copy.rowTable.get(), rows, entries * sizeof(std::uint32_t));
    return copy;
}

void ClearBlock(CFrame& frame, FrameBlock which) {
    frame.SetBlock(which, nullptr, 0, nullptr);
}

// Codes the band frame and moves its block into the frame's block.
void CodeBandInto(CFrame& frame, FrameBlock which, CFrame& band, RunEquality equality,
                  std::uint32_t storageFlag) {
    // The band needs the frame's height, since the row table moved across is indexed by the
    // frame's rows.
    CodeRunLengthFrame(band, equality, storageFlag);
    CodedBlock coded = CopyBlock(band, FrameBlock::Pixels);
    frame.SetBlock(which, std::move(coded.data), coded.size, std::move(coded.rowTable));
}

}  // namespace

void SetRunLengthEnabled(bool enabled) {
    RunLengthEnabled = enabled;
}

bool IsRunLengthEnabled() {
    return RunLengthEnabled;
}

void SetMinimumRunLength(std::uint32_t count) {
    // Zero would stop a literal before its first pixel, and the row would never advance.
    MinimumRunLength = std::max(count, 1u);
}

std::uint32_t GetMinimumRunLength() {
    return MinimumRunLength;
}

// Covers the row from left to right with codes whose lengths add up to the width exactly; trailing
// transparent pixels get skip codes too. Each pass writes one code: a skip if the pixel at x is
// transparent, otherwise a repeat if enough equal pixels follow, otherwise a literal. Repeat and
// literal codes never cross a transparent pixel.
std::uint32_t CodeRunLengthRow(const std::uint8_t* row, std::uint32_t width,
                               std::uint32_t bytesPerPixel, RunEquality equality,
                               std::uint8_t* out) {
    auto at = [&](std::uint32_t i) { return row + std::size_t{i} * bytesPerPixel; };
    auto equal = [&](std::uint32_t i, std::uint32_t j) {
        return AreEqual(at(i), at(j), bytesPerPixel, equality);
    };
    const std::uint32_t minimum = MinimumRunLength;
    std::uint8_t* start = out;
    std::uint32_t x = 0;
    while (x < width) {
        std::uint32_t skip = 0;
        while (x + skip < width && skip < kLongestSkip &&
               IsTransparent(at(x + skip), bytesPerPixel))
            ++skip;
        if (skip > 0) {
            *out++ = static_cast<std::uint8_t>(RunCode::kSkip + skip);
            x += skip;
            continue;
        }
        // The end of the opaque stretch, found without the 63-pixel cap, so that the look-ahead
        // below can see a run that starts near the end of a full literal.
        std::uint32_t stretchEnd = x;
        while (stretchEnd < width && !IsTransparent(at(stretchEnd), bytesPerPixel))
            ++stretchEnd;
        const std::uint32_t limit = std::min(kLongestRun, stretchEnd - x);
        std::uint32_t repeat = 1;
        while (repeat < limit && equal(x + repeat, x))
            ++repeat;
        // With the starting minimum of 8 it takes nine equal pixels: the code byte is then a bare
        // 9, followed by one pixel. Seventy equal pixels give a repeat of 63, and the remaining
        // seven become a literal.
        if (equality != RunEquality::kNeverEqual && repeat > minimum) {
            *out++ = static_cast<std::uint8_t>(repeat);
            std::memcpy(out, at(x), bytesPerPixel);
            out += bytesPerPixel;
            x += repeat;
            continue;
        }
        std::uint32_t literal = limit;
        if (equality != RunEquality::kNeverEqual) {
            // The literal stops where a run worth a repeat code begins.
            literal = 1;
            // With a minimum of 8, the pixels A B followed by nine C give a literal of two, and
            // the next pass writes C as a repeat of nine. Exactly eight C also end the literal,
            // but the next pass finds them too few for a repeat and writes them as the start of a
            // new literal.
            while (literal < limit) {
                const std::uint32_t next = x + literal;
                std::uint32_t run = 1;
                // Counting stops at the minimum, since a longer run would not change the decision.
                while (run < minimum && next + run < stretchEnd && equal(next + run, next))
                    ++run;
                if (run >= minimum)
                    break;
                ++literal;
            }
        }
        *out++ = static_cast<std::uint8_t>(RunCode::kLiteral + literal);
        std::memcpy(out, at(x), std::size_t{literal} * bytesPerPixel);
        out += std::size_t{literal} * bytesPerPixel;
        x += literal;
    }
    return static_cast<std::uint32_t>(out - start);
}

// Replaces the frame's pixel block by its codes and adds the storage flag; size, bit depth, origin
// and the other blocks stay. The frame must be uncompressed and have pixels.
void CodeRunLengthFrame(CFrame& frame, RunEquality equality, std::uint32_t storageFlag) {
    CFrame& scratch = RunLengthScratchFrame();
    // The scratch frame keeps its memory between calls, so coding several frames of one size and
    // depth in a row does not allocate the copy anew.
    scratch.CopyFrom(frame);
    CodedBlock coded = CodeRows(scratch, equality);
    frame.SetBlock(FrameBlock::Pixels, std::move(coded.data), coded.size,
                   std::move(coded.rowTable));
    frame.SetFlags(frame.GetFlags() | storageFlag);
}

// The two frames must be different objects, because the destination is freed before the source is
// read. Pixels stay at their position, so all bands of one image line up. The destination's origin
// becomes 0, and callers that need the old one must put it back.
void SplitAlphaBand(CFrame& destination, const CFrame& source, std::int32_t low,
                    std::int32_t high) {
    high = std::min(high, 255);
    low = std::max(low, 0);
    // Without this, Create would keep the old pixels of a frame that already has the right size
    // and depth, and a source that is not 32-bit would leave them showing.
    destination.Free();
    destination.Create(source.GetWidth(), source.GetHeight(), source.GetBitsPerPixel());
    if (destination.GetPixels() == nullptr || source.GetBitsPerPixel() != 32)
        return;
    const std::uint32_t count = source.GetWidth() * source.GetHeight();
    const std::uint8_t* in = source.GetPixels();
    std::uint8_t* out = destination.GetPixels();
    for (std::uint32_t i = 0; i < count; ++i, in += 4, out += 4) {
        const std::int32_t alpha = in[kAlphaByte];
        if (low < alpha && alpha <= high)
            std::memcpy(out, in, 4);
        else
            std::memset(out, 0, 4);
    }
}

// Replaces each pixel's colour by the game palette entry the ditherer picks, leaving the frame
// 32-bit. Transparent pixels go through the ditherer as well, but their alpha stays 0, so they are
// still coded as skips.
void DitherToGamePalette(CFrame& frame) {
    if (frame.GetBitsPerPixel() != 32 || frame.GetPixels() == nullptr || frame.IsCompressed())
        return;
    const Palette& game = GetGamePalette();
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(frame.GetWidth(), kPaletteDitherRadius, &game, &GetEightBitSearchPalette());
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        std::uint8_t* pixel = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x, pixel += 4) {
            const std::uint8_t index = ditherer.QuantiseBytesDithered(pixel[2], pixel[1], pixel[0]);
            std::uint8_t r, g, b;
            game.GetEntry(index, r, g, b);
            pixel[0] = b;
            pixel[1] = g;
            pixel[2] = r;
        }
    }
    ditherer.Release();
}

// Rounds each channel down to a level that 5:6:5 pixels can hold and stores it as a byte again, so
// that neighbours sharing a level compare equal under kSame16.
void DitherTo565Levels(CFrame& frame) {
    if (frame.GetBitsPerPixel() != 32 || frame.GetPixels() == nullptr || frame.IsCompressed())
        return;
    ErrorDiffusionDitherer ditherer;
    ditherer.Init(frame.GetWidth(), kLevelsDitherRadius, nullptr, nullptr);
    // Red 200 is about 0.784, times 31 gives 24.3, cut to 24; 24/31 goes back to the byte 197.
    auto level = [](float channel, float top) { return std::trunc(channel * top) / top; };
    auto toByte = [](float channel) {
        return static_cast<std::uint8_t>(std::lrintf(channel * kByteScale));
    };
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        std::uint8_t* pixel = frame.PixelAddress(0, static_cast<std::int32_t>(y));
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x, pixel += 4) {
            float r = pixel[2] / kByteScale, g = pixel[1] / kByteScale, b = pixel[0] / kByteScale;
            ditherer.BeginPixel(r, g, b);
            float qr, qg, qb;
            for (;;) {
                qr = level(r, kFiveBitTop);
                qg = level(g, kSixBitTop);
                qb = level(b, kFiveBitTop);
                if (!ditherer.Diffuse(qr, qg, qb))
                    break;
                // Chosen again from the pixel's own colour, without the carried error.
                r = qr;
                g = qg;
                b = qb;
            }
            pixel[0] = toByte(qb);
            pixel[1] = toByte(qg);
            pixel[2] = toByte(qr);
        }
    }
    ditherer.Release();
}

CRunLengthStage::CRunLengthStage(Form form) : CFrameFilter(kStageRunLength), m_Form(form) {}

std::unique_ptr<CFrameFilter> CRunLengthStage::Clone() const {
    return std::make_unique<CRunLengthStage>(m_Form);
}

// Dithering has to happen before coding, as the later stage receives runs instead of single
// pixels; this stage therefore looks ahead and does it on that stage's behalf.
bool CRunLengthStage::DithersAfter() const {
    const CFrameFilter* conversion = FindStage(kStageDepthConversion);
    return conversion != nullptr && conversion->IsDithering();
}

// Answers true when there is nothing to do: coding switched off, another kind of frame, or no
// pixels. It answers false for a frame that is already compressed and for one it leaves uncoded,
// such as a 32-bit frame in the alpha form with a 32-bit target.
bool CRunLengthStage::Apply(CFrameInterface& frameInterface, const IRect&) {
    if (!RunLengthEnabled)
        return true;
    CFrame* frame = AsFrame(frameInterface);
    if (frame == nullptr || frame->GetPixels() == nullptr)
        return true;
    if (frame->IsCompressed())
        return false;
    // Kept here because splitting recreates the frame, which sets its origin to 0.
    const std::int32_t originX = frame->GetOriginX();
    const std::int32_t originY = frame->GetOriginY();
    bool coded = false;
    switch (frame->GetBitsPerPixel()) {
    case 8:
        CodeRunLengthFrame(*frame, RunEquality::kSameBytes, kPixelStorageRunCoded8);
        coded = true;
        break;
    case 16:
        CodeRunLengthFrame(*frame, RunEquality::kSameBytes, kPixelStorageRunCodedRgb);
        coded = true;
        break;
    case 24:
    case 32: {
        const bool wasTrueColour = frame->GetBitsPerPixel() == 24;
        if (wasTrueColour)
            RedrawFrameInPlace(*frame, 32);
        const std::int32_t target = GetTargetBitDepth();
        // A frame that came in as 24-bit takes the banded form only for an 8-bit target; for a
        // 16-bit target it falls through to the alpha form even if the stage was set to banded.
        const bool banded = wasTrueColour ? (target == kEightBits && m_Form == Form::kBanded)
                                          : m_Form == Form::kBanded;
        if (banded)
            coded = CodeBandedForm(*frame);
        else if (target == kEightBits || target == kSixteenBits)
            coded = CodeAlphaForm(*frame, target);
        break;
    }
    default:
        break;
    }
    frame->SetOrigin(originX, originY);
    return coded;
}

// Leaves the opaque band in the pixel block and one block for each lower band that has pixels. The
// whole image is copied first, since the first split overwrites the frame and the later bands are
// still to be taken from it.
bool CRunLengthStage::CodeBandedForm(CFrame& frame) const {
    if (frame.IsCompressed())
        return false;
    CFrame copy;
    copy.CopyFrom(frame);
    SplitAlphaBand(frame, copy, kOpaqueBand.low, kOpaqueBand.high);
    if (DithersAfter())
        DitherToGamePalette(frame);
    CodeRunLengthFrame(frame, RunEquality::kSameIndex, kPixelStorageRunCoded8);
    for (std::size_t i = 0; i < std::size(kLowerBands); ++i) {
        CFrame band;
        SplitAlphaBand(band, copy, kLowerBands[i].low, kLowerBands[i].high);
        // An empty band leaves a null block, sparing memory and a pass over rows of skips.
        if (band.HasVisiblePixels())
            CodeBandInto(frame, kLowerBandBlocks[i], band, RunEquality::kSameIndex,
                         kPixelStorageRunCoded8);
        else
            ClearBlock(frame, kLowerBandBlocks[i]);
    }
    return true;
}

// Leaves opaque pixels in the pixel block and the translucent ones twice, in blocks 5 and 4, with
// 2 and 3 empty. Just the opaque part is dithered.
bool CRunLengthStage::CodeAlphaForm(CFrame& frame, std::int32_t target) const {
    if (frame.IsCompressed())
        return false;
    CFrame copy;
    copy.CopyFrom(frame);
    SplitAlphaBand(frame, copy, kAlphaFormOpaque.low, kAlphaFormOpaque.high);
    CFrame translucent;
    SplitAlphaBand(translucent, copy, kAlphaFormTranslucent.low, kAlphaFormTranslucent.high);
    const bool dither = DithersAfter();
    const bool eightBits = target == kEightBits;
    if (dither) {
        if (eightBits)
            DitherToGamePalette(frame);
        else
            DitherTo565Levels(frame);
    }
    CodeRunLengthFrame(frame, eightBits ? RunEquality::kSameIndex : RunEquality::kSame16,
                       kPixelStorageRunCodedRgb);
    ClearBlock(frame, FrameBlock::Second);
    ClearBlock(frame, FrameBlock::Third);
    if (!translucent.HasVisiblePixels()) {
        ClearBlock(frame, FrameBlock::Fourth);
        ClearBlock(frame, FrameBlock::Fifth);
        return true;
    }
    // The two translucent blocks run in step: the depth conversion turns one into colours and
    // the other into alpha bytes.
    CodeRunLengthFrame(translucent,
                       eightBits ? RunEquality::kNeverEqual : RunEquality::kSame16AndAlpha5,
                       kPixelStorageRunCodedRgb);
    CodedBlock colours = CopyBlock(translucent, FrameBlock::Pixels);
    CodedBlock alphas = CopyBlock(translucent, FrameBlock::Pixels);
    frame.SetBlock(FrameBlock::Fifth, std::move(colours.data), colours.size,
                   std::move(colours.rowTable));
    frame.SetBlock(FrameBlock::Fourth, std::move(alphas.data), alphas.size,
                   std::move(alphas.rowTable));
    return true;
}
