#pragma once
// Points and vectors of two coordinates: FloatPoint for positions, offsets and velocities,
// IntPoint for pixel positions. Plain values; whoever holds one owns it.

#include <cstdint>

struct FloatPoint {
    float x = 0;
    float y = 0;

    friend bool operator==(const FloatPoint&, const FloatPoint&) = default;
};

struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};
