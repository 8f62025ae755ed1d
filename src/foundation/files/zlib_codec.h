#pragma once
// ZlibCodec: compressed blocks, a nine-byte header (byte 1, u32 packed size, u32 unpacked size)
// followed by one zlib stream. Image caches and compressed containers are made of them. The codec
// has no state; callers make one on the stack around each use.

#include <cstdint>
#include <memory>
#include <span>

class CFileBuf;

enum class CompressedBlockResult {
    kBlock,     // a block was read and expanded
    kNotBlock,  // the data does not start with a block (it is a plain file)
    kDamaged,   // a block whose sizes or data do not hold together
};

constexpr int kCompressedFileLevel = 6;
constexpr int kCacheCompressionLevel = 9;
constexpr std::uint8_t kCompressedBlockMarker = 1;
constexpr std::uint32_t kCompressedBlockHeaderSize = 9;

class ZlibCodec {
public:
    // The worst-case packed size that Compress allocates: 101 % of the input plus 12 bytes.
    [[nodiscard]] static std::uint32_t CompressBound(std::uint32_t size);

    // The packed size, 0 on failure; *out holds the packed bytes either way.
    [[nodiscard]] std::uint32_t Compress(std::unique_ptr<std::uint8_t[]>& out, const void* data,
                                         std::uint32_t size, int level);
    // Expands exactly unpackedSize bytes; false on a zlib error or a result of another size.
    [[nodiscard]] bool Uncompress(std::unique_ptr<std::uint8_t[]>& out, std::uint32_t unpackedSize,
                                  const void* data, std::uint32_t packedSize);

    // Writes one block; false when compression failed (the header is written with size 0) or a
    // write came up short.
    bool WriteCompressed(CFileBuf& file, const void* data, std::uint32_t size, int level);
    // Reads one block at the file's position. kNotBlock leaves the file one byte further (callers
    // seek back); kDamaged covers a packed size beyond the file, an expansion error and a result
    // shorter or longer than the stated size.
    [[nodiscard]] CompressedBlockResult ReadCompressed(CFileBuf& file,
                                                       std::unique_ptr<std::uint8_t[]>& out,
                                                       std::uint32_t& unpackedSize);
};

// zlib's codes 0, 1 and 2 (OK, end of stream, need a dictionary) count as success.
[[nodiscard]] bool IsZlibFailure(int code);
