// The walk over every class gives each list-item property a value other than its default, which
// needs two items in the list: before each test of that walk the board's style-sheet libraries,
// the power-up kinds, the play modes and the level sets get their content, and the meta-shape
// library two figures.

#include <gtest/gtest.h>

#include <string>

#include "game/board/meta_shapes.h"
#include "support/game/board_content.h"
#include "support/game/play_content.h"

namespace fixtures {
namespace {

class ClassWalkLists final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) != "EveryClass")
            return;
        WriteBoardContent();
        WritePlayContent();
        MetaShapeStyleSheetLibrary& figures = GetMetaShapeStyleSheetLibrary();
        for (const char* name : {"!None", "Figure"})
            if (figures.Find(name) < 0) {
                auto figure = std::make_unique<CParvelMetaShapeStyleSheet>();
                figure->ResetToDefaults();
                EXPECT_GE(figures.AddLoadedItem(std::move(figure), name), 0);
            }
    }
};

[[maybe_unused]] const bool g_Listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
}  // namespace fixtures
