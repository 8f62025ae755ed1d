#pragma once
// AggRenderingBuffer: the vector library's view of a frame's pixel rows (pixel pointer, a table of
// row pointers, width, height, stride), through which every vector drawing into a frame goes.
// Frames carry one each (rendering_buffer_property.h); it borrows the frame's pixels. Only code in
// shapes/ includes this header, as it brings in the library.

#include <agg_basics.h>
#include <agg_rendering_buffer.h>

class AggRenderingBuffer : public agg::row_ptr_cache<agg::int8u> {
public:
    using row_ptr_cache::row_ptr_cache;
};
