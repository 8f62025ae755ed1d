/*
 * Computes CRC-32 a byte at a time from a table built at compile time; both whole-buffer and
 * stream sums go through Crc32Update, whose updates chain, so a stream can be taken in blocks of
 * up to 64 KiB without changing the result.
 */
#include "foundation/files/crc32.h"

#include <array>
#include <vector>

#include "foundation/files/file_stream.h"

namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;
constexpr std::uint32_t kStreamChunk = 65536;

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Each pass shifts out the lowest bit: entry 128 comes down to 1 in seven passes, and the
        // eighth turns it into the polynomial itself.
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ kReflectedPolynomial : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

// The running value is kept complemented, so that updates chain: Crc32Update(Crc32Update(0, a), b)
// equals the CRC of a followed by b.
std::uint32_t Crc32Update(std::uint32_t crc, const void* data, std::uint32_t n) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t c = ~crc;
    for (std::uint32_t i = 0; i < n; ++i)
        c = kTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::uint32_t Crc32(const void* data, std::uint32_t n) {
    return Crc32Update(0, data, n);
}

std::uint32_t StreamCrc32(FileStream& stream) {
    std::uint32_t crc = 0;
    std::uint32_t left = stream.GetSize();
    // A failed seek answers 0, which is also the CRC of an empty stream.
    if (!stream.Seek(0))
        return crc;
    std::vector<std::uint8_t> chunk(std::min(left, kStreamChunk));
    while (left > 0) {
        const std::uint32_t got = stream.Read(chunk.data(), std::min(left, kStreamChunk));
        // A stream that ends early gives the CRC of the bytes that did arrive.
        if (got == 0)
            break;
        crc = Crc32Update(crc, chunk.data(), got);
        left -= got;
    }
    return crc;
}
