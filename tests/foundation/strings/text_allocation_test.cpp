#include "foundation/strings/text_allocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/system/fatal_error.h"

#ifdef PARVEL_SANITIZE
// The address checker would stop the program at an impossible request itself; the test needs
// malloc to answer null as it does in a normal build.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace {

TEST(AllocateDString, CopiesTextAndPassesNullOn) {
    EXPECT_EQ(AllocateDString(nullptr), nullptr);
    char* copy = AllocateDString("copied");
    EXPECT_STREQ(copy, "copied");
    delete[] copy;
}

TEST(AllocateOrExit, ReturnsUsableMemory) {
    auto* block = static_cast<char*>(AllocateOrExit(64));
    std::memset(block, 1, 64);
    std::free(block);
}

TEST(AllocateOrExitDeathTest, ReportsAndEndsWithMinusOneWhenMemoryRunsOut) {
    constexpr int kExitCodeOfMinusOne = 255;
    EXPECT_EXIT(
        {
            SetFatalErrorHandler([](std::string_view title, std::string_view text) {
                std::fprintf(stderr, "%.*s|%.*s\n", int(title.size()), title.data(),
                             int(text.size()), text.data());
            });
            (void)AllocateOrExit(SIZE_MAX / 2);
        },
        testing::ExitedWithCode(kExitCodeOfMinusOne), "Out of memory\\.\\.\\. exiting\\.\\|NO MEM");
}

}  // namespace
