#pragma once
// The zip archives' CRC-32 (reflected standard polynomial), used to check and stamp entry data.

#include <cstdint>

class FileStream;

[[nodiscard]] std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::uint32_t n);
[[nodiscard]] std::uint32_t Crc32(const void* data, std::uint32_t n);

// The CRC of a whole stream, read from position 0; the position is left at the end.
[[nodiscard]] std::uint32_t StreamCrc32(FileStream& stream);
