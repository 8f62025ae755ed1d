// The walk over every class gives each list-item property another item than its default, so the
// lists that the shell's and the screen's content refers to need two items each while that walk
// runs: fonts, frames and the skin themes of the window overlays (the sequences come from the
// sequence environment). Other tests start with these lists empty, as the game does.

#include <gtest/gtest.h>

#include <memory>

#include "app/overlays/frame_overlay.h"
#include "frames/filtered_frame_library.h"
#include "objects/lists/static_table_array.h"
#include "shapes/fonts/font_library.h"

namespace {

constexpr const char* kClassWalkSuite = "EveryClass";

template <class Library, class Item>
void AddTwoItems(Library& library) {
    for (const char* name : {"First", "Second"})
        (void)library.AddLoadedItem(std::make_unique<Item>(), name);
}

class ClassWalkLists : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) != kClassWalkSuite)
            return;
        AddTwoItems<CFontLibrary, CFont>(GetFontLibrary());
        AddTwoItems<FilteredFrameLibrary, CFrame>(EngineFrameLibrary());
        static constexpr StaticTableRecord kThemes[] = {
            {0, "First", nullptr}, {1, "Second", nullptr}, {0, nullptr, nullptr}};
        static StaticTableArray themes(kThemes);
        SetOverlaySkinThemeList(&themes);
    }
};

[[maybe_unused]] const bool s_Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWalkLists);
    return true;
}();

}  // namespace
