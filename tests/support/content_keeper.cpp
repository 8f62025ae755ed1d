/*
 * Holds a list of adding functions and runs them in order of registration, before the first test
 * and again as each test starts. The first registration also hooks the list into the test
 * framework; later ones only append.
 */
#include "support/content_keeper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace fixtures {
namespace {

std::vector<std::function<void()>>& Adders() {
    // Built on first use, because registrations come from static initialisers, whose order across
    // source files is not fixed.
    static std::vector<std::function<void()>> adders;
    return adders;
}

// Before the first test.
class ContentEnvironment final : public testing::Environment {
public:
    void SetUp() override { AddKeptContent(); }
};

// At the start of each test.
class ContentListener final : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { AddKeptContent(); }
};

}  // namespace

bool KeepContentForEveryTest(std::function<void()> add) {
    if (Adders().empty()) {
        // The framework owns both.
        testing::AddGlobalTestEnvironment(new ContentEnvironment);
        testing::UnitTest::GetInstance()->listeners().Append(new ContentListener);
    }
    Adders().push_back(std::move(add));
    return true;
}

void AddKeptContent() {
    for (const std::function<void()>& add : Adders())
        add();
}

}  // namespace fixtures
