#pragma once
// Allocations of plain texts and blocks outside the small-block pool.

#include <cstddef>

// A new copy of a zero-terminated text (null gives null), which the caller frees with delete[].
[[nodiscard]] char* AllocateDString(const char* text);

// malloc that ends the program through the fatal report ("Out of memory... exiting.") with exit
// code -1 when no memory is left. The caller frees the block with free.
[[nodiscard]] void* AllocateOrExit(size_t size);
