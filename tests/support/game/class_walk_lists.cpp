// The walk over every class gives each list-item property a value other than its default, which
// needs two items in the list: before each test of that walk the board's style-sheet libraries,
// the power-up kinds, the play modes and the level sets get their content.

#include <gtest/gtest.h>

#include <string>

#include "support/game/board_content.h"
#include "support/game/play_content.h"

namespace fixtures {
namespace {

class ClassWalkLists final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) == "EveryClass") {
            WriteBoardContent();
            WritePlayContent();
        }
    }
};

[[maybe_unused]] const bool g_Listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
}  // namespace fixtures
