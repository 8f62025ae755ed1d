// A background thread lowers its own priority and no other thread's.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "platform/thread_priority.h"

namespace {

int NicenessOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

}  // namespace

TEST(ThreadPriority, LowersTheCallingThreadAlone) {
    const int before = NicenessOfThisThread();
    int lowered = before;
    bool changed = false;
    std::thread background([&] {
        changed = platform::LowerCurrentThreadPriority();
        lowered = NicenessOfThisThread();
    });
    background.join();
    EXPECT_TRUE(changed);
    EXPECT_EQ(lowered, 19);
    EXPECT_EQ(NicenessOfThisThread(), before);
    // A thread started afterwards takes the program's priority, not the lowered one.
    int later = -100;
    std::thread next([&] { later = NicenessOfThisThread(); });
    next.join();
    EXPECT_EQ(later, before);
}
