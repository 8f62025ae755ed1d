// The profiling report's zone list: the keys' selection skips zones without time and never
// searches for ever, marks are what the profiler measures alone, and the lines name each zone.

#include "game/rules/developer_displays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/profiling/profile_zone.h"
#include "platform/clock.h"

namespace {

ProfileZone g_First("Report First");
ProfileZone g_Quiet("Report Quiet");
ProfileZone g_Last("Report Last");

std::uint32_t IndexOf(const ProfileZone& zone) {
    const std::vector<ProfileZone*>& zones = ProfilingReport::Get().GetZones();
    return static_cast<std::uint32_t>(std::find(zones.begin(), zones.end(), &zone) - zones.begin());
}

// One measured frame in which the first and last zones take time and the quiet one none.
void MeasureFrame() {
    BeginEverything();
    for (ProfileZone* zone : {&g_First, &g_Last}) {
        zone->Begin();
        platform::Clock::Advance(std::chrono::microseconds(250));
        zone->End();
    }
    EndEverything();
    EndFrame();
}

class ProfilingReportTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Clock::SetManual(true);
        RequestProfiling(true);
        EndFrame();
    }
    void TearDown() override {
        ProfilingReport::Get().ClearMarks();
        RequestProfiling(false);
        EndFrame();
        platform::Clock::SetManual(false);
    }
};

}  // namespace

TEST_F(ProfilingReportTest, WithoutTimeAnywhereTheSelectionStaysPut) {
    ProfilingReport& report = ProfilingReport::Get();
    const std::uint32_t before = report.GetSelectedIndex();
    report.SelectNext();
    report.SelectPrevious();
    EXPECT_EQ(report.GetSelectedIndex(), before);
    EXPECT_TRUE(report.BuildLines().empty());
}

TEST_F(ProfilingReportTest, KeysSkipQuietZonesAndWrapBothWays) {
    MeasureFrame();
    ProfilingReport& report = ProfilingReport::Get();
    // Only the three zones above and "Everything" have time; "Everything" comes first.
    while (report.GetSelectedZone() != &GetEverythingZone())
        report.SelectNext();
    report.SelectPrevious();
    EXPECT_EQ(report.GetSelectedZone(), &g_Last) << "from the first back to the last with time";
    report.SelectPrevious();
    EXPECT_EQ(report.GetSelectedZone(), &g_First) << "the quiet zone between is skipped";
    report.SelectNext();
    EXPECT_EQ(report.GetSelectedZone(), &g_Last);
    report.SelectNext();
    EXPECT_EQ(report.GetSelectedZone(), &GetEverythingZone()) << "on past the end to the start";
    EXPECT_LT(IndexOf(g_First), IndexOf(g_Quiet));
}

TEST_F(ProfilingReportTest, LinesNameMarkAndSelectEachZoneWithTime) {
    MeasureFrame();
    ProfilingReport& report = ProfilingReport::Get();
    while (report.GetSelectedZone() != &g_First)
        report.SelectNext();
    report.ToggleMarkOfSelected();
    EXPECT_TRUE(g_First.IsSelectionRequested());
    const std::vector<DString> lines = report.BuildLines();
    std::vector<std::string> texts;
    for (const DString& line : lines)
        texts.emplace_back(line.CStr());
    // 250 microseconds a time, each half of the frame.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Report First*=250.0,  50.0%,  50.0%"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Report Last  250.0,  50.0%,  50.0%"),
              texts.end());
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("Report Quiet"), std::string::npos);
    report.ClearMarks();
    EXPECT_FALSE(g_First.IsSelectionRequested());
}
