/*
 * Rounds to the nearest whole number, then steps back by one when that passed x on the wrong side.
 */
#include "foundation/math/rounding.h"

#include <bit>
#include <cmath>

int32_t FloorToInt(float x) {
    const auto r = static_cast<int32_t>(std::lrint(x));
    // 2.7 rounds to 3, which is above it, so the result is 2; -2.5 rounds to -2 and gives -3.
    return static_cast<float>(r) > x ? r - 1 : r;
}

float FloorF(float x) {
    const float r = std::nearbyint(x);
    return r > x ? r - 1 : r;
}

int32_t CeilToInt(float x) {
    const auto r = static_cast<int32_t>(std::lrint(x));
    return static_cast<float>(r) < x ? r + 1 : r;
}

float CeilF(float x) {
    const float r = std::nearbyint(x);
    return r < x ? r + 1 : r;
}

int BitLength(uint32_t v) {
    return std::bit_width(v);
}

int HighestBitIndex(uint32_t v) {
    return BitLength(v) - 1;
}
