#pragma once
// What the engine's pixel formats for the vector library share: the library's names for a 32-bit
// blue, green, red, alpha layout over a frame's rendering buffer, its size, and the address of a
// pixel. The solid-colour and the tinted formats add the blending operations. Only code in
// shapes/ includes this header.

#include <cstddef>
#include <cstdint>

#include <agg_basics.h>
#include <agg_color_rgba.h>

#include "shapes/blending/tinted_blenders.h"
#include "shapes/rendering/agg_rendering_buffer.h"

class BgraPixelFormatBase {
public:
    using rbuf_type = AggRenderingBuffer;
    using row_data = AggRenderingBuffer::row_data;
    using color_type = agg::rgba8;
    using order_type = agg::order_bgra;
    using value_type = color_type::value_type;
    using calc_type = color_type::calc_type;
    static constexpr unsigned pix_width = 4;

    explicit BgraPixelFormatBase(AggRenderingBuffer& buffer) : m_Buffer(&buffer) {}

    unsigned width() const { return m_Buffer->width(); }
    unsigned height() const { return m_Buffer->height(); }
    int stride() const { return m_Buffer->stride(); }

protected:
    std::uint8_t* Address(int x, int y) const {
        return m_Buffer->row_ptr(y) + static_cast<std::ptrdiff_t>(x) * pix_width;
    }
    // The library's colour in frame byte order.
    static Bgra8 AsBgra(const color_type& c) { return Bgra8{c.b, c.g, c.r, c.a}; }

private:
    AggRenderingBuffer* m_Buffer;
};
