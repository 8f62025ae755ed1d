/*
 * Samples and draws four performance graphs, then lays out the profile zones as text lines.
 * DrawDeveloperDisplays is the entry point and runs whichever of the two parts is switched on. The
 * report borrows its zone pointers from the profiler's registry, so the calls that use the list
 * run Reconcile first, which drops zones that are gone and appends new ones. Sorting, marking and
 * stepping change the same list and selection that BuildLines reads for the next drawing.
 */
#include "game/rules/developer_displays.h"

#include <algorithm>

#include "app/debug_graph.h"
#include "app/game_base.h"
#include "app/game_shell.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/profiling/rate_meter.h"
#include "frames/frame_interface.h"
#include "game/rules/parvel_game_app.h"
#include "shapes/blits/transformed_blit.h"
#include "shapes/fonts/font.h"

namespace {

constexpr std::uint32_t kGraphWidth = 200, kGraphHeight = 100;
constexpr double kMicrosecondsPerSecond = 1e6;
constexpr double kPercent = 100;

// Each graph's place, the most it shows, and how its sample is read.
enum class GraphSample { FrameRate, TransformedBlits, UpdateRate, DrawRate };
// For the three rates, scale is applied before ceiling, so both are in graph units. With scale 100
// and ceiling 6000 a rate of 59.94 is stored as 5994, and a rate above 60 as 6000. The blit count
// uses neither.
struct GraphPlan {
    IntPoint position;
    GraphSample sample;
    double scale;
    std::uint32_t ceiling;
};
constexpr GraphPlan kGraphs[] = {
    {{10, 450}, GraphSample::FrameRate, 100, 6000},
    {{320, 450}, GraphSample::TransformedBlits, 1, 0},
    {{10, 250}, GraphSample::UpdateRate, 1, 400},
    {{320, 250}, GraphSample::DrawRate, 100, 12000},
};
constexpr std::size_t kGraphCount = std::size(kGraphs);

std::uint32_t Bounded(double value, std::uint32_t ceiling) {
    // Written as a negated comparison so that a NaN rate also gives 0.
    if (!(value > 0))
        return 0;
    // The bound is applied while the value is still a double, because converting a double too
    // large for the integer type is undefined.
    return static_cast<std::uint32_t>(std::min(value, static_cast<double>(ceiling)));
}

std::uint32_t ReadSample(const GraphPlan& plan) {
    switch (plan.sample) {
    case GraphSample::FrameRate:
        return Bounded(GetFrameRateMeter(FrameRateMeter::All).GetInstantRate() * plan.scale,
                       plan.ceiling);
    case GraphSample::TransformedBlits: {
        // Reading empties the counter, so a sample holds the blits since the previous reset. A
        // second read in the same frame would take part of the next sample.
        const std::uint32_t blits = BlitXCount;
        ResetTransformedBlitCounter();
        return blits;
    }
    case GraphSample::UpdateRate:
        return Bounded(GetFrameRateMeter(FrameRateMeter::Update).GetInstantRate() * plan.scale,
                       plan.ceiling);
    case GraphSample::DrawRate:
        return Bounded(GetFrameRateMeter(FrameRateMeter::Draw).GetInstantRate() * plan.scale,
                       plan.ceiling);
    }
    return 0;
}

// Made on first use and kept until exit.
CDebugGraph* GetGraphs() {
    static CDebugGraph graphs[kGraphCount];
    static bool placed = false;
    // Init runs on the first call only. Graphs and plans share their index, so graph i must be fed
    // from kGraphs[i].
    if (!placed) {
        placed = true;
        for (std::size_t i = 0; i < kGraphCount; ++i)
            graphs[i].Init(kGraphs[i].position, kGraphWidth, kGraphHeight);
    }
    return graphs;
}

// Step and BuildLines share this test, so stepping lands on zones that also have a line in the
// report.
bool HasTotal(const ProfileZone* zone) {
    return zone->GetTotalSum() != 0;
}

}  // namespace

ProfilingReport& ProfilingReport::Get() {
    static ProfilingReport report;
    return report;
}

void ProfilingReport::Reconcile() {
    const std::vector<ProfileZone*>& registered = GetProfileZones();
    // The test compares pointers only, so nothing is read from a zone that has left the registry.
    // The zones that remain keep their order.
    std::erase_if(m_Zones, [&](ProfileZone* zone) {
        return std::find(registered.begin(), registered.end(), zone) == registered.end();
    });
    for (ProfileZone* zone : registered)
        if (std::find(m_Zones.begin(), m_Zones.end(), zone) == m_Zones.end())
            m_Zones.push_back(zone);
    // Erasing can leave the index past the end. An empty list also ends here with 0, which is why
    // GetSelectedZone tests for empty before it indexes.
    if (m_Selected >= m_Zones.size())
        m_Selected = 0;
}

const std::vector<ProfileZone*>& ProfilingReport::GetZones() {
    Reconcile();
    return m_Zones;
}

ProfileZone* ProfilingReport::GetSelectedZone() {
    Reconcile();
    return m_Zones.empty() ? nullptr : m_Zones[m_Selected];
}

void ProfilingReport::Sort() {
    // The selection is remembered as a pointer because the index means another zone once the list
    // is replaced. A selected zone that moves from place 3 to place 0 stays selected, with
    // m_Selected now 0.
    ProfileZone* selected = GetSelectedZone();
    m_Zones = SortZones();
    const auto found = std::find(m_Zones.begin(), m_Zones.end(), selected);
    m_Selected = found == m_Zones.end() ? 0 : static_cast<std::uint32_t>(found - m_Zones.begin());
}

void ProfilingReport::ClearMarks() {
    for (ProfileZone* zone : GetZones())
        zone->RequestSelection(false);
}

void ProfilingReport::ToggleMarkOfSelected() {
    if (ProfileZone* zone = GetSelectedZone())
        zone->RequestSelection(!zone->IsSelectionRequested());
}

void ProfilingReport::Step(int direction) {
    Reconcile();
    const std::uint32_t count = static_cast<std::uint32_t>(m_Zones.size());
    // At most once round the list: when every total is zero the search ends where it began.
    std::uint32_t at = m_Selected;
    // An empty list never enters the loop, so the modulo below is not taken with a count of zero.
    for (std::uint32_t tried = 0; tried < count; ++tried) {
        // Adding count before subtracting keeps the unsigned index from going below zero: from 0
        // in a list of 5, a step back gives (0 + 5 - 1) % 5 = 4.
        at = direction > 0 ? (at + 1) % count : (at + count - 1) % count;
        if (HasTotal(m_Zones[at])) {
            m_Selected = at;
            return;
        }
    }
}

void ProfilingReport::SelectPrevious() {
    Step(-1);
}

void ProfilingReport::SelectNext() {
    Step(1);
}

std::vector<DString> ProfilingReport::BuildLines() {
    std::vector<DString> lines;
    const ProfileZone& everything = GetEverythingZone();
    // Tests for equality, so at any other history fill the order stays as it was last sorted.
    if (everything.GetHistoryFill() == kSortAtFrame)
        Sort();
    const double frameTotal = static_cast<double>(everything.GetTotalSum());
    // This total divides both percentages below, so without one there is nothing to report.
    if (frameTotal == 0)
        return lines;
    const std::vector<ProfileZone*>& zones = GetZones();
    // The index also counts the zones skipped for having no total; it has to, since m_Selected is
    // a place in the full list.
    for (std::uint32_t i = 0; i < zones.size(); ++i) {
        const ProfileZone& zone = *zones[i];
        if (!HasTotal(&zone))
            continue;
        const double entries = zone.GetAverageEntries();
        // Average seconds divided by average entries: 0.002 s over 4 entries prints as 500.0
        // microseconds. A zone without entries prints 0 instead of dividing by zero.
        const double perEntry =
            entries > 0 ? zone.GetAverageTotalSeconds() / entries * kMicrosecondsPerSecond : 0;
        DString line;
        line.Format("%s%s%s%5.1f, %5.1f%%, %5.1f%%", zone.GetName(),
                    zone.IsSelectionRequested() ? "*" : " ", i == m_Selected ? "=" : " ", perEntry,
                    kPercent * static_cast<double>(zone.GetSelfSum()) / frameTotal,
                    kPercent * static_cast<double>(zone.GetTotalSum()) / frameTotal);
        lines.push_back(line);
    }
    return lines;
}

void ProfilingReport::Draw(CFrameInterface& frame) {
    CGameBase* application = GetApplication();
    CFont* font = application ? application->GetFpsFont() : nullptr;
    if (font == nullptr)
        return;
    const std::int32_t lineHeight = static_cast<std::int32_t>(font->GetPointSize());
    const std::int32_t right = static_cast<std::int32_t>(frame.GetWidth());
    for (const DString& line : BuildLines()) {
        // The line number comes from the application's shared count, not from the loop: number 3
        // at a line height of 12 is drawn at 36.
        const std::int32_t top =
            static_cast<std::int32_t>(application->TakeDebugLine()) * lineHeight;
        font->DrawText(frame, right, top, line, kAlignRight, 0);
    }
}

void ResetTransformedBlitCounter() {
    BlitXCount = 0;
    BlitXPixelCount = 0;
}

void DrawPerformanceGraphs(CFrameInterface& frame) {
    CDebugGraph* graphs = GetGraphs();
    for (std::size_t i = 0; i < kGraphCount; ++i) {
        // Sampling is part of drawing, so a graph advances by one sample per call.
        graphs[i].AddSample(0, ReadSample(kGraphs[i]));
        graphs[i].Draw(frame);
    }
}

void DrawDeveloperDisplays(CFrameInterface& frame) {
    if (GetGameDebugToggles().graphFps)
        DrawPerformanceGraphs(frame);
    if (IsProfiling()) {
        // The report's own drawing is measured as a zone. The zone is static so that it outlives
        // the scope that times it.
        static ProfileZone zone("Draw_PerformanceData");
        ProfileZoneScope scope(zone);
        ProfilingReport::Get().Draw(frame);
    }
}
