// The walk over every class gives each list-item property another item than its default, so the
// recording library holds two recordings while that walk runs.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "player/ghost_recording.h"

namespace {

class ClassWalkLists : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) != "EveryClass")
            return;
        for (const char* name : {"First", "Second"})
            (void)GetGhostRecordingLibrary().AddLoadedItem(std::make_unique<CGhostRecording>(),
                                                           name);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) == "EveryClass")
            GetGhostRecordingLibrary().ClearEntries();
    }
};

[[maybe_unused]] const bool s_Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
