#include "support/content_keeper.h"

#include <gtest/gtest.h>

#include <utility>

namespace fixtures {
namespace {

// Before the first test.
class ContentEnvironment final : public testing::Environment {
public:
    explicit ContentEnvironment(std::function<void()> add) : m_Add(std::move(add)) {}
    void SetUp() override { m_Add(); }

private:
    std::function<void()> m_Add;
};

// At the start of each test.
class ContentListener final : public testing::EmptyTestEventListener {
public:
    explicit ContentListener(std::function<void()> add) : m_Add(std::move(add)) {}
    void OnTestStart(const testing::TestInfo&) override { m_Add(); }

private:
    std::function<void()> m_Add;
};

}  // namespace

bool KeepContentForEveryTest(std::function<void()> add) {
    // The framework owns both.
    testing::AddGlobalTestEnvironment(new ContentEnvironment(add));
    testing::UnitTest::GetInstance()->listeners().Append(new ContentListener(std::move(add)));
    return true;
}

}  // namespace fixtures
