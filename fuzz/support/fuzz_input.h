#pragma once

// Small helpers for reading a fuzz input: a view of its bytes, a first byte that picks a mode,
// and a file in memory that holds the bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/open_flags.h"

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

// Fills the file with the bytes, positioned at its start; false when no stream could be attached.
inline bool FillMemoryFile(CFileBuf& file, std::span<const uint8_t> bytes) {
    if (!file.AttachStream(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead))
        return false;
    file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Seek(0);
    return true;
}

}  // namespace fuzzing
