// The walk over every class gives each list-item property a value other than its default, which
// needs two items in the list: before each test of that walk the board's style-sheet libraries,
// the power-up kinds, the play modes and the level sets get their content, the meta-shape library
// two figures, the worm library two kinds, and the game manager's hooks name two level sets.

#include <gtest/gtest.h>

#include <string>

#include "game/board/level_set.h"
#include "game/board/power_ups.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager_hooks.h"
#include "game/rules/game_play_mode.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/lists/static_table_array.h"
#include "support/content_keeper.h"
#include "support/game/board_content.h"
#include "support/game/play_content.h"

namespace fixtures {
namespace {

const StaticTableRecord kLevelSets[] = {
    {0, "First Set", nullptr}, {1, "Second Set", nullptr}, {0, nullptr, nullptr}};

class TwoLevelSets final : public GameManagerHooks {
public:
    VirtualArray& GetLevelSetList() override { return m_List; }

private:
    StaticTableArray m_List{kLevelSets};
};

class ClassWalkLists final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) != "EveryClass")
            return;
        // The worm kinds below name the worm sequences by default.
        AddKeptContent();
        WriteBoardContent();
        WritePlayContent();
        (void)MetaShapeNamed("Figure");
        WormStyleSheetLibrary& worms = GetWormStyleSheetLibrary();
        for (const char* name : {"Walk Worm", "Other Walk Worm"})
            if (worms.Find(name) < 0) {
                auto kind = std::make_unique<CParvelWormStyleSheet>();
                kind->ResetToDefaults();
                EXPECT_GE(worms.AddLoadedItem(std::move(kind), name), 0);
            }
        SetGameManagerHooks(&m_LevelSets);
    }
    // The libraries are the process's own, and a later start of the game must find them as
    // they were before the walk, not holding items read from the walk's files.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (std::string(test.test_suite_name()) != "EveryClass")
            return;
        SetGameManagerHooks(nullptr);
        GetShapePrimitiveStyleSheetLibrary().ClearEntries();
        GetShapeStyleSheetLibrary().ClearEntries();
        GetPowerUpStyleSheetLibrary().ClearEntries();
        GetGamePlayModeLibrary().ClearEntries();
        GetLevelSetManager().ClearEntries();
        GetWormStyleSheetLibrary().ClearEntries();
    }

    TwoLevelSets m_LevelSets;
};

[[maybe_unused]] const bool g_Listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
}  // namespace fixtures
