/*
 * Keeps a sliding window of samples for each series and draws it as joined line segments with an
 * outline and a label. AddSample raises the scale that all series share and hands the value to its
 * series; Draw later turns the stored values into heights through PlotY. Init has to come first,
 * because the plot width is also the capacity of new series, and a capacity of 0 stores nothing.
 */
#include "app/debug_graph.h"

#include <algorithm>

#include "foundation/strings/dstring.h"
#include "frames/frame_interface.h"
#include "pixels/color_value.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"

namespace {

const ColorValue& LineColour() {
    static const ColorValue yellow(200, 200, 0);
    return yellow;
}

const ColorValue& OutlineColour() {
    static const ColorValue blue(10, 25, 240);
    return blue;
}

// The outline runs one pixel above the plot and two below it, so the baseline stays visible.
constexpr std::int32_t kOutlineAbove = 1;
constexpr std::int32_t kOutlineBelow = 2;

// Null when the library has no such font or holds another type under that name; Draw then leaves
// out the label.
CFont* LabelFont() {
    CFontLibrary& fonts = GetFontLibrary();
    const int index = fonts.Find(CDebugGraph::kLabelFontName);
    if (index < 0)
        return nullptr;
    return dynamic_cast<CFont*>(fonts.GetByIndex(static_cast<std::uint32_t>(index)));
}

}  // namespace

// --- Series ----------------------------------------------------------------------------------

DebugGraphSeries::DebugGraphSeries(std::uint32_t capacity) : m_Capacity(capacity) {
    m_Values.reserve(capacity);
}

void DebugGraphSeries::Add(std::uint32_t value) {
    if (m_Capacity == 0)
        return;
    // With capacity 3 and 2, 9, 4 held, adding 6 drops the 2: the sum goes from 15 to 13 to 19,
    // while the minimum stays 2 although that value is gone.
    if (m_Values.size() == m_Capacity) {
        m_Sum -= m_Values.front();
        m_Values.erase(m_Values.begin());
    }
    m_Values.push_back(value);
    if (m_Values.size() == 1) {
        m_Min = m_Max = value;
    } else {
        m_Min = std::min(m_Min, value);
        m_Max = std::max(m_Max, value);
    }
    m_Sum += value;
}

std::uint32_t DebugGraphSeries::Get(std::uint32_t i) const {
    return i < m_Values.size() ? m_Values[i] : 0;
}

std::uint32_t DebugGraphSeries::GetAverage() const {
    return m_Values.empty() ? 0 : m_Sum / GetCount();
}

// --- Graph -----------------------------------------------------------------------------------

void CDebugGraph::Init(IntPoint position, std::uint32_t width, std::uint32_t height) {
    m_Series.clear();
    m_Width = width;
    m_Height = height;
    m_ScaleMax = 1;
    m_X = position.x;
    m_Y = position.y;
}

void CDebugGraph::AddSample(std::uint32_t series, std::uint32_t value) {
    m_ScaleMax = std::max(m_ScaleMax, value);
    // Lower indexes are filled as well: a first sample for series 2 also makes series 0 and 1,
    // both empty.
    while (m_Series.size() <= series)
        m_Series.push_back(std::make_unique<DebugGraphSeries>(m_Width));
    m_Series[series]->Add(value);
}

// The scale survives this; only Init puts it back to 1.
void CDebugGraph::Clear() {
    m_Series.clear();
}

// Screen y grows downwards, so the scaled value is taken off the bottom edge. With m_Y 10, height
// 50 and scale 200, the value 0 gives 60, 100 gives 35 and 200 gives 10. The product needs 64
// bits, and the scale never falls below 1, so the division is defined.
std::int32_t CDebugGraph::PlotY(std::uint32_t value) const {
    const std::uint64_t scaled = std::uint64_t{m_Height} * value / m_ScaleMax;
    return m_Y + static_cast<std::int32_t>(m_Height) - static_cast<std::int32_t>(scaled);
}

void CDebugGraph::Draw(CFrameInterface& frame) {
    std::uint32_t maxMax = 0, maxAverage = 0;
    for (const auto& series : m_Series) {
        maxMax = std::max(maxMax, series->GetMax());
        maxAverage = std::max(maxAverage, series->GetAverage());
        // A width of n gives n - 1 segments, and testing i + 1 keeps a width of 0 from wrapping
        // round. Places not filled yet read as 0 and lie on the baseline.
        for (std::uint32_t i = 0; i + 1 < m_Width; ++i) {
            const std::int32_t x = m_X + static_cast<std::int32_t>(i);
            frame.DrawLine(x, PlotY(series->Get(i)), x + 1, PlotY(series->Get(i + 1)),
                           LineColour());
        }
    }
    const std::int32_t bottom = m_Y + static_cast<std::int32_t>(m_Height);
    frame.DrawRectOutlineLTRB(m_X, m_Y - kOutlineAbove, m_X + static_cast<std::int32_t>(m_Width),
                              bottom + kOutlineBelow, OutlineColour());
    if (CFont* font = LabelFont()) {
        DString label;
        label.Format("Max %d, Cur %d", static_cast<int>(maxMax), static_cast<int>(maxAverage));
        font->DrawText(frame, m_X, bottom + static_cast<std::int32_t>(font->GetPointSize()), label);
    }
}
