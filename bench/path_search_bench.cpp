// Route searches over a way-point map of board size: way points every 28 pixels (a shape width)
// over the 800 x 477 board, joined within 40 pixels, as chain lightning builds its map from the
// board's cells. Building the map and one search from corner to corner are measured apart.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "objects/reflection/class_registration.h"
#include "props/waypoints/path_search.h"
#include "props/waypoints/way_point_map.h"
#include "props/waypoints/way_point_path.h"

namespace {

constexpr float kSpacing = 28.0f;  // pixels per shape width
constexpr std::int32_t kColumns = 28, kRows = 17;
constexpr std::int32_t kReach = 40;

// Every edge costs its length, as a bolt's does on open board.
class LengthCost : public PathSearchParams {
public:
    float GetEdgeCostFactor(FloatPoint, FloatPoint) const override { return 1.0f; }
};

void BuildBoardMap(CWayPointMap& map) {
    map.Clear();
    map.SetMaxDistToConnect(kReach);
    for (std::int32_t row = 0; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            const float shift = (row % 2) * kSpacing / 2;
            (void)map.PathData_AddWayPoint({10 + column * kSpacing + shift, 10 + row * kSpacing},
                                           nullptr, true);
        }
    }
}

void BM_BuildBoardWayPointMap(benchmark::State& state) {
    BuildClassRecords();
    CWayPointMap map;
    map.ResetToDefaults();
    for (auto _ : state) {
        BuildBoardMap(map);
        benchmark::DoNotOptimize(map.GetSegmentCount());
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_BuildBoardWayPointMap);

void BM_FindPathAcrossTheBoard(benchmark::State& state) {
    BuildClassRecords();
    CWayPointMap map;
    map.ResetToDefaults();
    BuildBoardMap(map);
    CWayPointPath request;
    CPathPointListListCache cache;
    const LengthCost params;
    for (auto _ : state) {
        request.SetEndPoints({10, 10},
                             {10 + (kColumns - 1) * kSpacing, 10 + (kRows - 1) * kSpacing});
        benchmark::DoNotOptimize(map.PathData_FindPath(request, cache, params));
    }
    state.counters["route points"] =
        request.GetPath() != nullptr ? request.GetPath()->GetPointCount() : 0;
}
BENCHMARK(BM_FindPathAcrossTheBoard);

}  // namespace
