#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
// The weakest share of the processor a thread can ask for without privileges.
constexpr int kLowestNiceness = 19;
}  // namespace

bool LowerCurrentThreadPriority() {
    // The niceness of a thread id holds for that thread alone.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, thread, kLowestNiceness) == 0;
}

}  // namespace platform
