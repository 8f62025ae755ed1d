#pragma once

// Small helpers for reading a fuzz input: a view of its bytes and a first byte that picks a mode.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzzing {

inline std::span<const uint8_t> AsBytes(const uint8_t* data, size_t size) {
    return {data, size};
}

// The first byte chooses among count ways to read the rest; an empty input answers 0 and no rest.
inline uint8_t TakeMode(std::span<const uint8_t>& bytes, uint8_t count) {
    if (bytes.empty())
        return 0;
    const uint8_t mode = static_cast<uint8_t>(bytes.front() % count);
    bytes = bytes.subspan(1);
    return mode;
}

}  // namespace fuzzing
