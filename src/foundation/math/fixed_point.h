#pragma once
// Integer fixed-point arithmetic on 32-bit values with 64-bit intermediates, for line slopes and
// other stepping in whole numbers.

#include <cstdint>

// (a x b) >> shift, the product taken in 64 bits.
int32_t MulShift(int32_t a, int32_t b, int shift);
// a x b / c rounded to the nearest, halves away from zero; -1 when c is 0 or the result does not
// fit in 32 bits.
int32_t MulDivide(int32_t a, int32_t b, int32_t c);
// a x 2^shift / b, rounded and failing as MulDivide does. shift is 0 to 31.
int32_t FixedDiv(int32_t a, int32_t b, int shift);
// a - ((FixedDiv(a, b, shift) x b) >> shift).
int32_t FixedMod(int32_t a, int32_t b, int shift);
// Arithmetic right shift of a 64-bit value by 0 to 31.
int64_t Shift64Right(int64_t value, int count);
