#pragma once

// Small line graphs of integer samples drawn over the picture for the programmers' performance
// read-outs. A graph holds several series, keeps the last width samples of each, scales them all
// to the largest sample ever added and labels itself with the largest maximum and the largest
// average of its series. Graphs live in static storage of their users; main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/points.h"

class CFrameInterface;

// One series of a graph: the last capacity values, with their sum and the widest range seen.
class DebugGraphSeries {
public:
    explicit DebugGraphSeries(std::uint32_t capacity);

    // A full series drops its oldest value first. The range only ever widens.
    void Add(std::uint32_t value);
    // 0 past the values held.
    std::uint32_t Get(std::uint32_t i) const;
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Values.size()); }
    std::uint32_t GetMin() const { return m_Min; }
    std::uint32_t GetMax() const { return m_Max; }
    // The sum over the count; 0 without values.
    std::uint32_t GetAverage() const;

private:
    std::uint32_t m_Capacity;
    std::vector<std::uint32_t> m_Values;
    std::uint32_t m_Min = 0;
    std::uint32_t m_Max = 0;
    std::uint32_t m_Sum = 0;
};

class CDebugGraph {
public:
    static constexpr const char* kLabelFontName = "Small Blue";

    // Empties the graph; the plot area's top-left corner is at the position.
    void Init(IntPoint position, std::uint32_t width, std::uint32_t height);
    // Makes the series up to that index when they do not exist yet.
    void AddSample(std::uint32_t series, std::uint32_t value);
    void Draw(CFrameInterface& frame);
    void Clear();

    std::uint32_t GetScaleMax() const { return m_ScaleMax; }
    std::uint32_t GetSeriesCount() const { return static_cast<std::uint32_t>(m_Series.size()); }
    const DebugGraphSeries& GetSeries(std::uint32_t i) const { return *m_Series[i]; }

private:
    std::int32_t PlotY(std::uint32_t value) const;

    std::uint32_t m_ScaleMax = 1;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::vector<std::unique_ptr<DebugGraphSeries>> m_Series;
};
