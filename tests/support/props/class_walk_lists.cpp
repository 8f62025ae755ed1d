// The walk over every class gives each list-item property another item than its default, so the
// quality-level library holds two levels while that walk runs. Other tests start with it empty,
// as the game does before its first query.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "props/quality/quality_level.h"

namespace {

class ClassWalkLists : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) != "EveryClass")
            return;
        for (const char* name : {"First", "Second"})
            (void)GetQualityLevelLibrary().AddLoadedItem(std::make_unique<CQualityLevel>(), name);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) == "EveryClass")
            GetQualityLevelLibrary().ClearEntries();
    }
};

[[maybe_unused]] const bool s_Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
