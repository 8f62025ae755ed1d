#pragma once
// TintedPixelFormat: the pixel format that the vector library's span renderers write 32-bit
// frames through when they draw images (the transformed blit, the textured shapes). It holds the
// target buffer and a tint, and hands every span colour with its coverage to one of the tinted
// blenders (tinted_blenders.h). Only the span operations are offered: the engine's image
// renderers use nothing else. Built on the caller's stack for one draw; it owns nothing.
//
// Span colours are the library's rgba8 (named channels), the frame bytes blue, green, red, alpha;
// each channel meets the same channel of the tint and of the pixel.

#include <cstdint>

#include <agg_basics.h>
#include <agg_color_rgba.h>

#include "shapes/blending/tinted_blenders.h"
#include "shapes/rendering/bgra_pixel_format.h"

// A floating colour (channels 0..1) as the four bytes of a tint: channel x 255 + 0.5, truncated.
inline Bgra8 TintFromAggColor(const agg::rgba& colour) {
    constexpr double kByteScale = 255.0;
    constexpr double kRound = 0.5;
    auto byte = [](double channel) {
        return static_cast<std::uint8_t>(channel * kByteScale + kRound);
    };
    return Bgra8{byte(colour.b), byte(colour.g), byte(colour.r), byte(colour.a)};
}

template <class Blender>
class TintedPixelFormat : public BgraPixelFormatBase {
public:
    TintedPixelFormat(AggRenderingBuffer& buffer, Bgra8 tint)
        : BgraPixelFormatBase(buffer), m_Tint(tint) {}
    TintedPixelFormat(AggRenderingBuffer& buffer, const agg::rgba& tint)
        : BgraPixelFormatBase(buffer), m_Tint(TintFromAggColor(tint)) {}

    Bgra8 tint() const { return m_Tint; }

    // Covers may be null: every pixel is then drawn at full coverage (the single cover is
    // ignored, as the renderers pass it only alongside the covers).
    void blend_color_hspan(int x, int y, unsigned len, const color_type* colors,
                           const agg::int8u* covers, agg::int8u = agg::cover_full) {
        BlendRun(Address(x, y), pix_width, len, colors, covers);
    }
    void blend_color_vspan(int x, int y, unsigned len, const color_type* colors,
                           const agg::int8u* covers, agg::int8u = agg::cover_full) {
        BlendRun(Address(x, y), stride(), len, colors, covers);
    }

private:
    void BlendRun(std::uint8_t* p, std::ptrdiff_t step, unsigned len, const color_type* colors,
                  const agg::int8u* covers) const {
        if (covers) {
            for (; len; --len, p += step, ++colors, ++covers)
                Blender::BlendCovered(p, AsBgra(*colors), m_Tint, *covers);
        } else {
            for (; len; --len, p += step, ++colors)
                Blender::Blend(p, AsBgra(*colors), m_Tint);
        }
    }

    Bgra8 m_Tint;
};
