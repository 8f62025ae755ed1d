#pragma once
// Float-to-integer rounding that per-frame code uses in place of the runtime library's floor and
// ceiling, built on the processor's round-to-nearest (ties to even), and bit counting.

#include <cstdint>

int32_t FloorToInt(float x);
float FloorF(float x);
int32_t CeilToInt(float x);
float CeilF(float x);

// The number of significant bits of v (0 for 0).
int BitLength(uint32_t v);
// BitLength(v) - 1, so -1 for 0.
int HighestBitIndex(uint32_t v);
