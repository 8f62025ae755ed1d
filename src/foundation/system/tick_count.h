#pragma once
// The millisecond tick count of the program's one clock, and waiting on it.

#include <cstdint>

// Milliseconds since the clock started; wraps after about 49 days.
uint32_t GetTickCountMs();
// The tick count masked to 24 bits, for code that keeps it in a smaller field.
uint32_t GetTickCount24();
// Returns once the tick count has advanced by the given number of milliseconds.
void BusyWait(uint32_t milliseconds);
