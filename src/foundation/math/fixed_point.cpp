/*
 * Scales 32-bit integers by working in 64 bits and then shifting or dividing. Both dividing
 * routines end in one rounding helper, and the remainder is derived from its rounded quotient.
 */
#include "foundation/math/fixed_point.h"

#include <limits>

namespace {

// Rounds the quotient to the nearest, halves away from zero; -1 when it cannot be had.
int32_t RoundedQuotient(int64_t numerator, int64_t divisor) {
    if (divisor == 0)
        return -1;
    if (divisor < 0) {
        numerator = -numerator;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    // Division truncates toward zero, so half the divisor is added on the numerator's own side: -7
    // / 2 becomes (-7 - 1) / 2 = -4.
    const int64_t q = (numerator >= 0 ? numerator + half : numerator - half) / divisor;
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(q);
}

}  // namespace

int32_t MulShift(int32_t a, int32_t b, int shift) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> shift);
}

int32_t MulDivide(int32_t a, int32_t b, int32_t c) {
    return RoundedQuotient(static_cast<int64_t>(a) * b, c);
}

int32_t FixedDiv(int32_t a, int32_t b, int shift) {
    return RoundedQuotient(static_cast<int64_t>(a) * (int64_t{1} << shift), b);
}

int32_t FixedMod(int32_t a, int32_t b, int shift) {
    // A quotient that was rounded up leaves a negative remainder: 5 and 3 with shift 0 give 5 - 2
    // x 3 = -1.
    return a - static_cast<int32_t>((static_cast<int64_t>(FixedDiv(a, b, shift)) * b) >> shift);
}

int64_t Shift64Right(int64_t value, int count) {
    return value >> count;
}
