#pragma once
// The programmers' read-outs drawn over the game: four performance graphs (frame rate,
// transformed blits per frame, update rate and draw rate), shown while the "graphfps" switch is
// on, and the profiling report, one line per measured zone, while profiling runs. The report's
// zone list keeps its own order (sorted on request), a selected zone and the zones' marks, which
// the profiling keys move and toggle; a marked zone is what the profiler measures alone.

#include <cstdint>
#include <vector>

#include "foundation/strings/dstring.h"

class CFrameInterface;
class ProfileZone;

class ProfilingReport {
public:
    // The whole-frame zone's frame count at which the list is sorted once by itself.
    static constexpr std::uint32_t kSortAtFrame = 10;

    static ProfilingReport& Get();

    // The zones in the report's order: the registered ones, newly registered ones last.
    const std::vector<ProfileZone*>& GetZones();
    void Sort();
    void ClearMarks();
    void ToggleMarkOfSelected();
    // Step back or on, wrapping, to the next zone whose total is not zero; with none such the
    // selection stays where it is.
    void SelectPrevious();
    void SelectNext();
    std::uint32_t GetSelectedIndex() const { return m_Selected; }
    ProfileZone* GetSelectedZone();

    // One line per zone with a total: name, "*" when marked, "=" when selected, the time per
    // entry in microseconds and the zone's own and whole time as percentages of the frame's.
    std::vector<DString> BuildLines();
    // Right-aligned at the frame's right edge, on the application's next debug text lines.
    void Draw(CFrameInterface& frame);

private:
    void Reconcile();
    void Step(int direction);

    std::vector<ProfileZone*> m_Zones;
    std::uint32_t m_Selected = 0;
};

// One sample into each graph, then the graphs drawn into the frame.
void DrawPerformanceGraphs(CFrameInterface& frame);
// What "graphfps" resets with the switch: the transformed blits counted since the last sample.
void ResetTransformedBlitCounter();
// The graphs while their switch is on, and the profiling report while profiling runs.
void DrawDeveloperDisplays(CFrameInterface& frame);
