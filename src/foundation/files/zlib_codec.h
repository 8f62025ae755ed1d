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

// One block expanded a share at a time, so that a reader can spread a large block over several
// calls. The block's packed bytes are read from the file's memory image where it has one (the
// file must then stay open until the expansion is over), else copied. The bytes are those that
// ReadCompressed gives.
class ZlibBlockExpansion {
public:
    ZlibBlockExpansion();
    ~ZlibBlockExpansion();
    ZlibBlockExpansion(const ZlibBlockExpansion&) = delete;
    ZlibBlockExpansion& operator=(const ZlibBlockExpansion&) = delete;

    // Reads the block's header at the file's position and leaves the file after the block. The
    // same checks as ReadCompressed: kNotBlock leaves the file one byte further.
    [[nodiscard]] CompressedBlockResult Begin(CFileBuf& file);
    // Expands up to that many more bytes; false once the block proves damaged.
    [[nodiscard]] bool Expand(std::uint32_t bytes);
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] std::uint32_t GetUnpackedSize() const { return m_Stated; }
    // The expanded bytes once IsDone.
    [[nodiscard]] std::unique_ptr<std::uint8_t[]> TakeBytes();

private:
    struct Stream;
    std::unique_ptr<Stream> m_Stream;
    std::unique_ptr<std::uint8_t[]> m_Packed;
    std::unique_ptr<std::uint8_t[]> m_Expanded;
    std::uint32_t m_Stated = 0;
    std::uint32_t m_Produced = 0;
    bool m_Ended = false;
    bool m_Failed = false;
};

// zlib's codes 0, 1 and 2 (OK, end of stream, need a dictionary) count as success.
[[nodiscard]] bool IsZlibFailure(int code);
