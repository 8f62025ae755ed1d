// The debug line graph: what its series keep and how the plot is drawn.

#include <gtest/gtest.h>

#include "app/debug_graph.h"
#include "frames/frame.h"

namespace {

constexpr std::uint32_t kYellow = 0xC8C800;  // the plot's lines
constexpr std::uint32_t kBlue = 0x0A19F0;    // the outline

std::uint32_t Rgb(const CFrame& frame, int x, int y) {
    return frame.GetPixel(x, y) & 0xFFFFFF;
}

TEST(DebugGraphSeries, KeepsTheLastValuesAndTheWidestRange) {
    DebugGraphSeries series(200);
    for (std::uint32_t i = 1; i <= 250; ++i)
        series.Add(i == 10 ? 1000 : i);
    EXPECT_EQ(series.GetCount(), 200u);
    EXPECT_EQ(series.Get(0), 51u);
    EXPECT_EQ(series.Get(199), 250u);
    EXPECT_EQ(series.Get(200), 0u);
    // The 1000 has dropped out, but the range never narrows.
    EXPECT_EQ(series.GetMax(), 1000u);
    EXPECT_EQ(series.GetMin(), 1u);
    EXPECT_EQ(series.GetAverage(), (51u + 250u) / 2);
}

TEST(DebugGraphSeries, EmptySeriesAveragesZero) {
    DebugGraphSeries series(10);
    EXPECT_EQ(series.GetAverage(), 0u);
}

TEST(DebugGraph, SampleForALaterSeriesMakesTheOnesBefore) {
    CDebugGraph graph;
    graph.Init({10, 20}, 8, 40);
    graph.AddSample(3, 5);
    ASSERT_EQ(graph.GetSeriesCount(), 4u);
    EXPECT_EQ(graph.GetSeries(0).GetCount(), 0u);
    EXPECT_EQ(graph.GetSeries(3).GetCount(), 1u);
    EXPECT_EQ(graph.GetScaleMax(), 5u);
    graph.AddSample(0, 2);
    EXPECT_EQ(graph.GetScaleMax(), 5u);
}

TEST(DebugGraph, ShortSeriesDropsToTheBaselineAndEmptyOnesDrawAsBaselines) {
    CFrame frame;
    frame.Create(40, 40, 32);
    CDebugGraph graph;
    graph.Init({5, 5}, 10, 20);
    graph.AddSample(2, 20);  // series 0 and 1 stay empty
    graph.AddSample(2, 10);
    graph.Draw(frame);
    const int baseline = 5 + 20;
    EXPECT_EQ(Rgb(frame, 6, 10), kYellow);         // from 20 of 20, the top, to
    EXPECT_EQ(Rgb(frame, 6, 15), kYellow);         // 10 of 20, half-way
    EXPECT_EQ(Rgb(frame, 7, baseline), kYellow);   // then down to the baseline
    EXPECT_EQ(Rgb(frame, 13, baseline), kYellow);  // and along it
    // The outline is drawn last: a pixel above the plot, its left column over the first sample.
    EXPECT_EQ(Rgb(frame, 8, 4), kBlue);
    EXPECT_EQ(Rgb(frame, 5, 5), kBlue);
    EXPECT_EQ(Rgb(frame, 14, 10), kBlue);
    EXPECT_EQ(Rgb(frame, 10, 27), 0u);
}

}  // namespace
