/*
 * Stores one rasterised path as two flat lists, the runs and their coverage bytes, and keeps its
 * leftmost and rightmost column. Begin drops the previous recording and marks the new one, even if
 * no span follows.
 */
#include "shapes/rendering/shape2d_coverage.h"

#include <algorithm>

void Shape2DCoverage::Clear() {
    m_Recorded = false;
    m_Spans.clear();
    m_Covers.clear();
    m_Left = 0;
    m_Right = -1;
}

void Shape2DCoverage::Begin(const Placement& placement, const IRect& bounds) {
    Clear();
    m_Recorded = true;
    m_Placement = placement;
    m_Bounds = bounds;
}

void Shape2DCoverage::AddSpan(std::int32_t x, std::int32_t y,
                              std::span<const std::uint8_t> covers) {
    if (covers.empty())
        return;
    const auto length = static_cast<std::int32_t>(covers.size());
    if (m_Spans.empty()) {
        m_Left = x;
        m_Right = x + length - 1;
    } else {
        m_Left = std::min(m_Left, x);
        m_Right = std::max(m_Right, x + length - 1);
    }
    // firstCover is the list's size before the bytes are appended, so the span goes in first:
    // after runs of 5 and 3 covers the next starts at 8.
    m_Spans.push_back(
        {x, y, static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(m_Covers.size())});
    m_Covers.insert(m_Covers.end(), covers.begin(), covers.end());
}
