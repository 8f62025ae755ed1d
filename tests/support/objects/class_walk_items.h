#pragma once
// The walk over every class gives each list-item property another item than its default, so a
// library that such a property names needs two items while that walk runs. A listener of the
// test program gives the library two empty items, "First" and "Second", when the walk's suite
// starts, and empties it when the suite ends; other tests start with it empty, as the game does.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace fixtures {

inline constexpr const char* kClassWalkSuite = "EveryClass";

// GetLibrary answers the library; Item is the class of its items.
template <class Item, auto GetLibrary>
class TwoItemsDuringClassWalk final : public testing::EmptyTestEventListener {
public:
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) != kClassWalkSuite)
            return;
        for (const char* name : {"First", "Second"})
            (void)GetLibrary().AddLoadedItem(std::make_unique<Item>(), name);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        if (std::string_view(suite.name()) == kClassWalkSuite)
            GetLibrary().ClearEntries();
    }
};

// Adds the listener to the test program; answers true, for a static initialiser.
template <class Item, auto GetLibrary>
bool GiveTwoItemsDuringClassWalk() {
    testing::UnitTest::GetInstance()->listeners().Append(
        new TwoItemsDuringClassWalk<Item, GetLibrary>);
    return true;
}

}  // namespace fixtures
