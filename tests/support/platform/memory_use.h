#pragma once

// What this process holds in memory now: the bytes its allocations hold (live blocks only, so a
// freed block counts no more, whether the allocator keeps it or a sanitizer holds it back), and
// the bytes resident in physical memory.

#include <cstdint>

namespace fixtures {

struct MemoryUse {
    std::uint64_t heldBytes = 0;
    std::uint64_t residentBytes = 0;
};

[[nodiscard]] MemoryUse MeasureMemoryUse();

}  // namespace fixtures
