#include "support/platform/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define PARVEL_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PARVEL_ASAN_ALLOCATOR 1
#endif
#endif

#if defined(PARVEL_ASAN_ALLOCATOR)
// The sanitizer's allocator counts what it hands out; its header does not come with every
// compiler, the function with every sanitizer run time.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fixtures {
namespace {

std::uint64_t HeldBytes() {
#if defined(PARVEL_ASAN_ALLOCATOR)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, residentPages = 0;
    if (!(statm >> size >> residentPages))
        return 0;
    return residentPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryUse MeasureMemoryUse() {
    return {HeldBytes(), ResidentBytes()};
}

}  // namespace fixtures
