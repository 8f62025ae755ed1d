#pragma once
// The high-resolution timer of profiling and timing code: a counter and its ticks per second.

#include <cstdint>

int64_t GetPerformanceCounter();
int64_t GetPerformanceFrequency();
