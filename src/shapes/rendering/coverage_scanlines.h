#pragma once
// The vector library's side of Shape2DCoverage: recording the scanlines a rasteriser sweeps, and
// a source of scanlines over a recording that the library's scanline renderers take in place of
// the rasteriser. Only code in shapes/ includes this header.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "shapes/rendering/shape2d_coverage.h"

// Sweeps every scanline of the rasteriser (which holds the path) into the coverage.
template <class Rasterizer, class Scanline>
void RecordCoverage(Shape2DCoverage& coverage, const Shape2DCoverage::Placement& placement,
                    const IRect& bounds, Rasterizer& rasterizer, Scanline& scanline) {
    coverage.Begin(placement, bounds);
    if (!rasterizer.rewind_scanlines())
        return;
    scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    while (rasterizer.sweep_scanline(scanline)) {
        auto span = scanline.begin();
        for (unsigned count = scanline.num_spans(); count > 0; --count, ++span)
            coverage.AddSpan(span->x, scanline.y(),
                             std::span(span->covers, static_cast<std::size_t>(span->len)));
    }
}

// The recorded scanlines, fed to a scanline the way the rasteriser fed it.
class CoverageScanlines {
public:
    // The spans moved by (dx, dy) buffer pixels.
    explicit CoverageScanlines(const Shape2DCoverage& coverage, std::int32_t dx = 0,
                               std::int32_t dy = 0)
        : m_Coverage(coverage), m_Dx(dx), m_Dy(dy) {}

    const Shape2DCoverage& GetCoverage() const { return m_Coverage; }
    std::int32_t GetDx() const { return m_Dx; }
    std::int32_t GetDy() const { return m_Dy; }

    bool rewind_scanlines() {
        m_Next = 0;
        return !m_Coverage.GetSpans().empty();
    }
    int min_x() const { return m_Coverage.GetLeft() + m_Dx; }
    int max_x() const { return m_Coverage.GetRight() + m_Dx; }

    template <class Scanline>
    bool sweep_scanline(Scanline& scanline) {
        const std::span<const Shape2DCoverage::Span> spans = m_Coverage.GetSpans();
        if (m_Next >= spans.size())
            return false;
        scanline.reset_spans();
        const std::int32_t y = spans[m_Next].y;
        for (; m_Next < spans.size() && spans[m_Next].y == y; ++m_Next) {
            const Shape2DCoverage::Span& span = spans[m_Next];
            scanline.add_cells(span.x + m_Dx, span.length, m_Coverage.GetCovers(span));
        }
        scanline.finalize(y + m_Dy);
        return true;
    }

private:
    const Shape2DCoverage& m_Coverage;
    std::int32_t m_Dx = 0;
    std::int32_t m_Dy = 0;
    std::size_t m_Next = 0;
};

// The recorded spans, moved by (dx, dy), cut to a renderer base's clip box as its span
// operations cut them, each handed to run(x, y, len, covers) in buffer pixels: what the library's
// scanline renderers do with the recording, without feeding a scanline first.
template <class RendererBase, class Run>
void ForEachClippedSpan(const Shape2DCoverage& coverage, const RendererBase& base, Run&& run,
                        std::int32_t dx = 0, std::int32_t dy = 0) {
    for (const Shape2DCoverage::Span& span : coverage.GetSpans()) {
        const std::int32_t y = span.y + dy;
        if (y < base.ymin() || y > base.ymax())
            continue;
        const std::int32_t from = span.x + dx;
        std::int32_t x = from;
        const std::uint8_t* covers = coverage.GetCovers(span);
        if (x < base.xmin()) {
            covers += base.xmin() - x;
            x = base.xmin();
        }
        const std::int64_t end =
            std::min<std::int64_t>(std::int64_t{from} + span.length, std::int64_t{base.xmax()} + 1);
        if (end <= x)
            continue;
        run(x, y, static_cast<unsigned>(end - x), covers);
    }
}
