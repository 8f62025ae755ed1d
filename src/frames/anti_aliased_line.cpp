/*
 * Draws a smoothed line into an uncompressed frame of 8, 16 or 24 bits per pixel. The entry point
 * turns the end points into 16.16 fixed point relative to the frame's origin, clips them to the
 * frame and picks a blend functor by depth. One shared loop then walks the longer axis pixel by
 * pixel and splits each step's weight between two neighbouring pixels on the other axis. Other
 * depths draw nothing.
 */
#include "frames/anti_aliased_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/math/fixed_point.h"
#include "frames/frame_interface.h"
#include "frames/rect_clipping.h"
#include "pixels/palette.h"
#include "pixels/pixel_access.h"
#include "pixels/span_kernels.h"

namespace {

constexpr int kFixedShift = 16;
constexpr float kFixedOne = 65536.0f;
constexpr std::int32_t kWholePixelMask = ~0xffff;
constexpr std::int32_t kFullWeight = 255;
// Frame coordinates beyond this many pixels would not fit 16.16; lines are cut there first.
constexpr float kMaxCoordinate = 32767.0f;
// Lines whose minor coordinate keeps this far inside the far edge need no per-pixel tests
// (the second pixel of a step lies one further on).
constexpr std::int32_t kFastPathMargin = 3;

std::int32_t ToFixed(float value, std::int32_t origin) {
    // The clamp comes before the cast because converting an out-of-range float to an integer is
    // undefined; 32767 * 65536 is 2147418112, which still fits.
    const float pixels =
        std::clamp(value - static_cast<float>(origin), -kMaxCoordinate, kMaxCoordinate);
    return static_cast<std::int32_t>(pixels * kFixedOne);
}

// Blends one pixel of each depth toward the colour at a weight of 0 to 255.
struct Blend8 {
    static constexpr std::uint32_t kBytes = 1;
    const Palette* palette;
    std::uint8_t colour;
    void operator()(std::uint8_t* p, std::uint32_t weight) const {
        if (weight == 0)
            return;
        // Without a palette there are no colours to mix, so the pixel is replaced from half weight
        // upward and otherwise kept.
        if (!palette) {
            if (weight >= 128)
                *p = colour;
            return;
        }
        std::uint8_t dr, dg, db, cr, cg, cb;
        palette->GetEntry(*p, dr, dg, db);
        palette->GetEntry(colour, cr, cg, cb);
        // Weights end at 255 but the divisor is 256, so full weight stops just short of the
        // colour: 0 toward 200 gives 199.
        auto mix = [weight](int d, int c) { return d + (c - d) * static_cast<int>(weight) / 256; };
        // Index 0 is the transparent index: a drawn pixel never becomes it.
        *p = palette->FindNearest(mix(dr, cr), mix(dg, cg), mix(db, cb), 1, Palette::kEntries);
    }
};

struct Blend16 {
    static constexpr std::uint32_t kBytes = 2;
    std::uint16_t colour;
    void operator()(std::uint8_t* p, std::uint32_t weight) const {
        StorePixel16(p, BlendRGB16Weighted(LoadPixel16(p), colour, weight));
    }
};

struct Blend24Pixel {
    static constexpr std::uint32_t kBytes = 3;
    std::uint32_t colour;  // bytes 0, 1, 2: blue, green, red
    void operator()(std::uint8_t* p, std::uint32_t weight) const {
        BlendRGB24Weighted(p, colour, weight);
    }
};

// An entry of rows is the offset of that row's first pixel, counted in pixels and not in bytes.
struct LineTarget {
    std::uint8_t* pixels;
    const std::uint32_t* rows;
    std::int32_t width;
    std::int32_t height;
};

// Expects 16.16 end points already relative to the frame and clipped to it; the fast path tests
// only the minor axis and relies on the clipping for the major one.
template <class Blend>
void DrawAntiAliasedPixels(const LineTarget& target, std::int32_t x1, std::int32_t y1,
                           std::int32_t x2, std::int32_t y2, const Blend& blend) {
    // The axis with the longer extent is the major one, and a tie goes to x. The minor coordinate
    // then moves by at most about one pixel per step, which leaves no gaps.
    const bool yMajor = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (yMajor ? y2 < y1 : x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const std::int32_t majorStart = yMajor ? y1 : x1;
    const std::int32_t majorEnd = yMajor ? y2 : x2;
    const std::int32_t minorStart = yMajor ? x1 : y1;
    const std::int32_t minorEnd = yMajor ? x2 : y2;
    const std::int32_t majorDelta = majorEnd - majorStart;
    const std::int32_t minorDelta = minorEnd - minorStart;

    // A major delta of 0 means that both deltas are 0, a single point, and must not reach the
    // division.
    std::int32_t slope = majorDelta == 0 ? 0 : FixedDiv(minorDelta, majorDelta, kFixedShift);
    // Rounding must not carry the minor coordinate past the far end point.
    if (std::abs(static_cast<std::int64_t>(minorDelta)) <
        std::abs(static_cast<std::int64_t>(majorDelta >> kFixedShift) * slope))
        slope += slope > 0 ? -1 : 1;

    const std::int32_t minorSize = yMajor ? target.width : target.height;
    const std::int32_t firstMinor = minorStart >> kFixedShift;
    const std::int32_t lastMinor = minorEnd >> kFixedShift;
    // With a minorSize of 100 both ends must lie in 1 to 97, which leaves room for the second
    // pixel of each step.
    const bool inside = std::min(firstMinor, lastMinor) > 0 &&
                        std::max(firstMinor, lastMinor) <= minorSize - kFastPathMargin;

    auto plot = [&](std::int32_t major, std::int32_t minor, std::uint32_t weight) {
        const std::int32_t x = yMajor ? minor : major;
        std::int32_t y = yMajor ? major : minor;
        if (!inside) {
            if (!yMajor && y < 0)
                y = 0;
            if (x < 0 || y < 0 || x >= target.width || y >= target.height)
                return;
        }
        // Widened to 64 bits before the scaling, so that neither the sum nor the byte offset wraps
        // at 32 bits.
        blend(target.pixels + (static_cast<std::int64_t>(target.rows[y]) + x) * Blend::kBytes,
              weight);
    };

    std::int32_t m = minorStart;
    // Both ends are rounded down and included: a major range of 0.9 to 2.1 draws at 0, 1 and 2.
    for (std::int32_t major = majorStart >> kFixedShift; major <= majorEnd >> kFixedShift;
         ++major, m += slope) {
        const std::int32_t whole = m >> kFixedShift;
        // The top eight bits of the fraction become the weight. An m of 0x54000, or 5.25, gives
        // pixel 5 a weight of 191 and pixel 6 a weight of 64.
        const auto fraction = static_cast<std::uint32_t>((m >> 8) & 0xff);
        plot(major, whole, kFullWeight - fraction);
        plot(major, whole + 1, fraction);
    }
}

}  // namespace

void DrawAntiAliasedLine(CFrameInterface& frame, float x1, float y1, float x2, float y2,
                         ColorValue colour) {
    // NaN is refused here because the clamp in ToFixed would not remove it before the cast.
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2) ||
        !frame.GetPixels() || !frame.GetRowTable() || frame.IsCompressed())
        return;
    const std::int32_t ox = frame.GetOriginX();
    const std::int32_t oy = frame.GetOriginY();
    std::int32_t fx1 = ToFixed(x1, ox), fy1 = ToFixed(y1, oy);
    std::int32_t fx2 = ToFixed(x2, ox), fy2 = ToFixed(y2, oy);
    // 32767 is the largest size that can be shifted into signed 16.16 below.
    const auto width = static_cast<std::int32_t>(std::min<std::uint32_t>(frame.GetWidth(), 32767));
    const auto height =
        static_cast<std::int32_t>(std::min<std::uint32_t>(frame.GetHeight(), 32767));
    const IRect area = {0, 0, width << kFixedShift, height << kFixedShift};
    if (!ClipLine(area, fx1, fy1, fx2, fy2))
        return;
    const LineTarget target = {frame.GetPixels(), frame.GetRowTable(), width, height};
    switch (frame.GetBitsPerPixel()) {
    case 8: {
        const Palette* own = frame.GetPalette();
        // The frame's own palette comes first, then the game's; when neither has data, Blend8 gets
        // null and uses its half-weight rule.
        const Palette* palette = own && own->HasData() ? own : &GetGamePalette();
        // The mask drops the fractions, so 2.75 becomes 2, and 8-bit lines run between whole
        // pixels; partial weights then come from the slope alone.
        DrawAntiAliasedPixels(
            target, fx1 & kWholePixelMask, fy1 & kWholePixelMask, fx2 & kWholePixelMask,
            fy2 & kWholePixelMask,
            Blend8{palette->HasData() ? palette : nullptr, colour.GetPaletteIndex()});
        break;
    }
    case 16:
        DrawAntiAliasedPixels(target, fx1, fy1, fx2, fy2, Blend16{colour.GetPixel16()});
        break;
    case 24: {
        const std::uint8_t* bgr = colour.GetBgr();
        // Blue goes into the lowest byte, as Blend24Pixel expects: blue 1, green 2 and red 3 pack
        // to 0x030201.
        DrawAntiAliasedPixels(target, fx1, fy1, fx2, fy2,
                              Blend24Pixel{bgr[0] | bgr[1] << 8 | std::uint32_t{bgr[2]} << 16});
        break;
    }
    default:
        break;
    }
}
