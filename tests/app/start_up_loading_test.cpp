// The engine's part of the start-up loading: on demand from loose folders, everything (and then
// the end) with the build switch.

#include <gtest/gtest.h>

#include "app/loading_feedback.h"
#include "app/start_up_loading.h"
#include "support/app/shell_fixture.h"

namespace {

using LooseFolders = fixtures::ShellTest;

class BuildingAllData : public fixtures::ShellTest {
protected:
    BuildingAllData() : ShellTest({"BuildAllData"}) {}
};

}  // namespace

TEST_F(LooseFolders, LoadOnDemandAndExpectWhatTheLibrariesList) {
    fixtures::RecordingApplication& application = StartApplication();
    EXPECT_FALSE(ShouldLoadEverything());
    PrepareEngineContent(application);
    // The test programs' three sequences, and no frames in the game folder.
    EXPECT_EQ(GetExpectedLoadItemCount(), 3u);
    EndIfOnlyBuildingData();  // goes on
}

TEST_F(BuildingAllData, LoadsEverythingAndEndsWell) {
    StartApplication();
    EXPECT_TRUE(ShouldLoadEverything());
    EXPECT_EXIT(EndIfOnlyBuildingData(), testing::ExitedWithCode(0), "");
}
