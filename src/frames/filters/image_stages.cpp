/*
 * Does the pixel work of the chain's image stages: moving the hot spot, clearing faint or dark
 * pixels, making alpha from brightness, undoing a blend with black, cropping, and filling a
 * palette. Each Apply first checks that the frame suits it, then edits it in place, mostly through
 * small loops over raw bytes. Stages that need plain 32-bit pixels answer false for other frames,
 * which ApplyAll reports while still running the rest. Above 8 bits black bias and unblending work
 * as a pair: the first makes the alpha that the second divides out of the colour.
 */
#include "frames/filters/image_stages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frames/filters/frame_redraw.h"
#include "frames/frame.h"
#include "pixels/color_quantizer.h"
#include "pixels/palette.h"

namespace {

constexpr std::uint32_t kBytes32 = 4;
constexpr std::uint32_t kAlphaByte = 3;
constexpr std::uint8_t kOpaque = 255;
// Palette colours darker than this vanish under the black-bias blend at 8 bits.
constexpr std::uint32_t kBlackBiasDarkest = 40;
// Alpha up to this is already treated as clear; brighter pixels take alpha from their colour.
constexpr std::uint32_t kBlackBiasClearAlpha = 5;
constexpr std::int32_t kEightBits = 8;
// Entries 1 to 254 of a made palette hold the image's colours; 0 is black, 255 white.
constexpr int kFirstQuantisedEntry = 1;
constexpr int kQuantisedEntries = 254;

// Counts of the pixels in each cell of the 64 x 64 x 64 colour cube.
using ColourHistogram = std::vector<std::uint32_t>;

std::uint32_t PixelCount(const CFrame& frame) {
    return frame.GetWidth() * frame.GetHeight();
}

std::uint8_t Brightest(const std::uint8_t* bgr) {
    return std::max({bgr[0], bgr[1], bgr[2]});
}

// The plain 32-bit frame behind the interface, or null.
CFrame* Plain32(CFrameInterface& frame) {
    // Run-coded data has no fixed four bytes per pixel, so the loops that step through pixels must
    // not see it.
    CFrame* f = AsFrame(frame);
    if (f == nullptr || f->GetBitsPerPixel() != 32 || f->IsCompressed() ||
        f->GetPixels() == nullptr)
        return nullptr;
    return f;
}

// Works at the depth the frame has now, not the target depth, since the conversion to 8 bits runs
// after this stage. Frames of 16 bits stay as they are.
void RemoveDarkPixels(CFrame& frame) {
    const std::uint32_t count = PixelCount(frame);
    std::uint8_t* pixels = frame.GetPixels();
    switch (frame.GetBitsPerPixel()) {
    case 8: {
        const Palette& game = GetGamePalette();
        for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
            // Rows are found through the row table here, and brightness through the game palette,
            // because the byte is only an index. Index 0 is the cleared value already.
            std::uint8_t* row = pixels + frame.GetRowTable()[y];
            for (std::uint32_t x = 0; x < frame.GetWidth(); ++x) {
                std::uint8_t r, g, b;
                game.GetEntry(row[x], r, g, b);
                if (row[x] != 0 && std::max({r, g, b}) < kBlackBiasDarkest)
                    row[x] = 0;
            }
        }
        break;
    }
    case 24:
        for (std::uint32_t i = 0; i < count; ++i, pixels += 3) {
            if (Brightest(pixels) < kBlackBiasDarkest)
                std::fill_n(pixels, 3, 0);
        }
        break;
    case 32:
        for (std::uint32_t i = 0; i < count; ++i, pixels += kBytes32) {
            // Alpha is cleared with the colour, so the pixel becomes fully transparent.
            if (Brightest(pixels) < kBlackBiasDarkest)
                std::fill_n(pixels, kBytes32, 0);
        }
        break;
    default:
        break;
    }
}

void AlphaFromBrightness(CFrame& frame) {
    if (frame.GetBitsPerPixel() == 24)
        RedrawFrameInPlace(frame, 32);
    if (frame.GetBitsPerPixel() != 32)
        return;
    // Fetched only after the possible redraw, which replaces the frame's pixel block. A pixel (10,
    // 200, 30) with alpha 255 gets alpha 200; unblending later scales it by 255 / 200 to (13, 255,
    // 38), which blends over black to about the old colour.
    std::uint8_t* pixels = frame.GetPixels();
    for (std::uint32_t i = 0, n = PixelCount(frame); i < n; ++i, pixels += kBytes32) {
        if (pixels[kAlphaByte] > kBlackBiasClearAlpha)
            pixels[kAlphaByte] = Brightest(pixels);
    }
}

}  // namespace

// Only alpha changes; the colour bytes of a cleared pixel remain. The buffer must hold count
// pixels of four bytes.
void ApplyAlphaThreshold(std::uint8_t* pixels, std::uint32_t count, std::uint32_t threshold) {
    for (std::uint32_t i = 0; i < count; ++i, pixels += kBytes32) {
        if (pixels[kAlphaByte] < threshold)
            pixels[kAlphaByte] = 0;
    }
}

void ApplyAmplifyLight(std::uint8_t* pixels, std::uint32_t count, std::uint32_t threshold) {
    for (std::uint32_t i = 0; i < count; ++i, pixels += kBytes32) {
        if (Brightest(pixels) < threshold)
            std::fill_n(pixels, kBytes32, 0);
    }
}

void UnblendBlack(std::uint8_t* pixels, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i, pixels += kBytes32) {
        const std::uint8_t alpha = pixels[kAlphaByte];
        // Alpha 0 would divide by zero, and alpha 255 leaves the colour unchanged.
        if (alpha == 0 || alpha == kOpaque)
            continue;
        // The colour was multiplied by alpha; a channel brighter than that allows means the
        // factor was at least that channel's share.
        float share = static_cast<float>(alpha) / 255.0f;
        // The share can only grow, and ends at the largest one needed, so one factor serves all
        // three channels and the hue is kept. Alpha 51 gives 0.2; with channels 10, 20 and 102 the
        // last raises it to 0.4, and the scale 2.5 yields 25, 50 and 255. The alpha byte itself is
        // not adjusted.
        for (int c = 0; c < 3; ++c) {
            if (static_cast<float>(pixels[c]) / share > 255.0f)
                share = static_cast<float>(pixels[c]) / 255.0f;
        }
        const float scale = 1.0f / share;
        for (int c = 0; c < 3; ++c) {
            // Adding a half before cutting rounds to nearest; the limit stops a full channel from
            // wrapping round to 0 in the byte.
            const float value = std::trunc(static_cast<float>(pixels[c]) * scale + 0.5f);
            pixels[c] = static_cast<std::uint8_t>(std::min(value, 255.0f));
        }
    }
}

std::unique_ptr<CFrameFilter> CCenterHotSpotStage::Clone() const {
    return std::make_unique<CCenterHotSpotStage>();
}

bool CCenterHotSpotStage::Apply(CFrameInterface& frame, const IRect& rect) {
    CFrame* f = AsFrame(frame);
    if (f == nullptr)
        return true;
    // Odd sizes round down: a width of 65 moves an origin x of 0 to -32. The rectangle still fits
    // the frame, because this stage sorts before cropping.
    const auto halfWidth = static_cast<std::uint32_t>(rect.right - rect.left) >> 1;
    const auto halfHeight = static_cast<std::uint32_t>(rect.bottom - rect.top) >> 1;
    f->SetOrigin(
        static_cast<std::int16_t>(f->GetOriginX() - static_cast<std::int32_t>(halfWidth)),
        static_cast<std::int16_t>(f->GetOriginY() - static_cast<std::int32_t>(halfHeight)));
    return true;
}

// The fraction is cut to a whole byte value. The default chains' 0.019607844 becomes 5, so alpha 4
// is cleared and alpha 5 stays.
CAlphaThresholdStage::CAlphaThresholdStage(float fraction)
    : CFrameFilter(kStageAlphaThreshold),
      m_Threshold(static_cast<std::uint32_t>(fraction * 255.0f)) {}

std::unique_ptr<CFrameFilter> CAlphaThresholdStage::Clone() const {
    return std::unique_ptr<CFrameFilter>(new CAlphaThresholdStage(m_Threshold));
}

bool CAlphaThresholdStage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = Plain32(frame);
    if (f == nullptr)
        return false;
    ApplyAlphaThreshold(f->GetPixels(), PixelCount(*f), m_Threshold);
    return true;
}

std::unique_ptr<CFrameFilter> CBlackBiasStage::Clone() const {
    return std::make_unique<CBlackBiasStage>();
}

bool CBlackBiasStage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = AsFrame(frame);
    if (f == nullptr || f->GetWidth() == 0)
        return false;
    // Nothing to do counts as success here, unlike a frame of another class or of no width.
    if (f->GetPixels() == nullptr || f->IsCompressed())
        return true;
    if (GetTargetBitDepth() == kEightBits)
        RemoveDarkPixels(*f);
    else
        AlphaFromBrightness(*f);
    return true;
}

std::unique_ptr<CFrameFilter> CAmplifyLightStage::Clone() const {
    return std::make_unique<CAmplifyLightStage>(m_Threshold);
}

bool CAmplifyLightStage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = Plain32(frame);
    if (f == nullptr)
        return false;
    ApplyAmplifyLight(f->GetPixels(), PixelCount(*f), m_Threshold);
    return true;
}

std::unique_ptr<CFrameFilter> CCropColor0Stage::Clone() const {
    return std::make_unique<CCropColor0Stage>();
}

// Cuts the frame down to the rectangle that holds its visible pixels and shifts the origin by the
// same amount, so that the picture stays where it was when drawn.
bool CCropColor0Stage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = AsFrame(frame);
    if (f == nullptr || f->GetPixels() == nullptr || f->IsCompressed())
        return true;
    const std::int32_t originX = f->GetOriginX();
    const std::int32_t originY = f->GetOriginY();
    // With the origin at zero the bounds are plain pixel positions; the old origin is added back
    // below. Each way out that keeps pixels has to set it again.
    f->SetOrigin(0, 0);
    IRect bounds;
    // True means that no pixel is left to keep, and the frame gives up its image.
    if (f->GetNonEmptyBounds(bounds)) {
        f->Free();
        return true;
    }
    // Nothing to trim: putting the origin back saves two copies of the image.
    if (bounds == IRect{0, 0, static_cast<std::int32_t>(f->GetWidth()),
                        static_cast<std::int32_t>(f->GetHeight())}) {
        f->SetOrigin(originX, originY);
        return true;
    }
    // The cut goes through a temporary frame, since the source must stay whole while it is read.
    CFrame cropped;
    cropped.CopyRect(*f, bounds);
    f->CopyFrom(cropped);
    // With the origin at (-32, -32) and bounds starting at (10, 4), the new origin is (-22, -28).
    f->SetOrigin(bounds.left + originX, bounds.top + originY);
    return true;
}

std::unique_ptr<CFrameFilter> CUnblendBlackStage::Clone() const {
    return std::make_unique<CUnblendBlackStage>();
}

bool CUnblendBlackStage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = Plain32(frame);
    if (f == nullptr)
        return false;
    UnblendBlack(f->GetPixels(), PixelCount(*f));
    return true;
}

std::unique_ptr<CFrameFilter> CPaletteStage::Clone() const {
    return std::make_unique<CPaletteStage>();
}

// Leaves the pixels alone and only fills the palette the frame already carries; without one the
// answer is false.
bool CPaletteStage::Apply(CFrameInterface& frame, const IRect&) {
    CFrame* f = AsFrame(frame);
    if (f == nullptr || f->GetPalette() == nullptr || f->GetPixels() == nullptr)
        return false;
    constexpr int kSide = ColorQuantizer::kSide;
    // The top six bits of each byte select the cell: bytes 255, 128 and 4 give 63, 32 and 1, thus
    // cell (63 * 64 + 32) * 64 + 1 = 260097. Colours that differ only in their low two bits are
    // counted together.
    ColourHistogram histogram(ColorQuantizer::kCells, 0);
    const std::uint8_t* pixel = f->GetPixels();
    for (std::uint32_t i = 0, n = PixelCount(*f); i < n; ++i, pixel += 3)
        ++histogram[((pixel[0] >> 2) * kSide + (pixel[1] >> 2)) * kSide + (pixel[2] >> 2)];
    (void)f->GetPalette()->BuildQuantized(histogram, kFirstQuantisedEntry, kQuantisedEntries);
    return true;
}
