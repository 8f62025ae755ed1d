// The data root is process-wide and many tests point it at a folder of their own. After each
// test it goes back to what it was when the program's first test began, so that no test finds
// the folder of the one before it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/files/file_open.h"

namespace fixtures {
namespace {

class DataRootReset final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        if (!m_Initial)
            m_Initial = GetDataRoot();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        if (m_Initial)
            SetDataRoot(*m_Initial);
    }

    std::optional<std::string> m_Initial;
};

[[maybe_unused]] const bool g_Listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DataRootReset);
    return true;
}();

}  // namespace
}  // namespace fixtures
