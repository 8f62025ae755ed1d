/*
 * Packs and unpacks blocks made of a marker byte, two 32-bit sizes and zlib data. ZlibCodec
 * handles a block in one call, while ZlibBlockExpansion spreads the inflating over several: Begin
 * obtains the packed bytes, Expand is repeated until IsDone or a failure, and TakeBytes hands over
 * the result. Both check the header through ReadBlockHeader and accept a block only if it unpacks
 * to exactly the stated size.
 */
#include "foundation/files/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <new>

#include "foundation/files/file_buf.h"

namespace {

// Deflate never expands a byte of packed data into more than 1032 bytes; a block that claims more
// is damaged, and its size must not decide an allocation.
constexpr std::uint64_t kMaxExpansionRatio = 1032;
constexpr std::uint64_t kMaxExpansionSlack = 64;

std::unique_ptr<std::uint8_t[]> Allocate(std::uint32_t size) {
    // One byte more, so that an empty result is still a valid array.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size + 1u]);
}

// Reads a compressed block's marker and sizes and checks them against the file: the packed
// bytes must lie within it and the stated size within what they can expand to. The file is left
// at the packed bytes.
CompressedBlockResult ReadBlockHeader(CFileBuf& file, std::uint32_t& packedSize,
                                      std::uint32_t& stated) {
    // A wrong marker has been consumed all the same; this function does not seek back.
    std::uint8_t marker = 0;
    if (file.Read(&marker, 1) != 1 || marker != kCompressedBlockMarker)
        return CompressedBlockResult::kNotBlock;
    std::uint8_t header[8];
    if (file.Read(header, sizeof header) != sizeof header)
        return CompressedBlockResult::kDamaged;
    // Lowest byte first: 10 27 00 00 is 10000. The top byte is made unsigned before its shift,
    // which could otherwise reach the sign bit of an int.
    packedSize =
        header[0] | header[1] << 8 | header[2] << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    stated =
        header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
    const std::uint32_t position = file.Tell();
    const std::uint32_t size = file.GetSize();
    // Checking position first keeps size - position from wrapping. The ratio is a 64-bit constant,
    // so the product cannot overflow: 100 packed bytes may claim up to 100 * 1032 + 64 = 103264.
    if (position > size || packedSize > size - position ||
        stated > packedSize * kMaxExpansionRatio + kMaxExpansionSlack)
        return CompressedBlockResult::kDamaged;
    return CompressedBlockResult::kBlock;
}

}  // namespace

bool IsZlibFailure(int code) {
    return code != Z_OK && code != Z_STREAM_END && code != Z_NEED_DICT;
}

std::uint32_t ZlibCodec::CompressBound(std::uint32_t size) {
    // Computed in 32 bits like the stored files expect; inputs near 42 MB wrap, and Compress
    // then asks zlib for its own bound instead.
    return size * 101u / 100u + 12u;
}

std::uint32_t ZlibCodec::Compress(std::unique_ptr<std::uint8_t[]>& out, const void* data,
                                  std::uint32_t size, int level) {
    // bound goes into compress2 as the room available and comes back as the packed length. A
    // result of 0 can only mean failure, since even empty input packs to some bytes.
    uLongf bound = std::max<uLong>(CompressBound(size), compressBound(size));
    out = Allocate(static_cast<std::uint32_t>(bound));
    if (!out)
        return 0;
    const int code = compress2(out.get(), &bound, static_cast<const Bytef*>(data), size, level);
    return IsZlibFailure(code) ? 0 : static_cast<std::uint32_t>(bound);
}

bool ZlibCodec::Uncompress(std::unique_ptr<std::uint8_t[]>& out, std::uint32_t unpackedSize,
                           const void* data, std::uint32_t packedSize) {
    out = Allocate(unpackedSize);
    if (!out)
        return false;
    uLongf produced = unpackedSize;
    const int code = uncompress(out.get(), &produced, static_cast<const Bytef*>(data), packedSize);
    // Output that is too long fails in uncompress, and output that is too short fails the size
    // comparison. After a failure out may hold partial bytes.
    return !IsZlibFailure(code) && produced == unpackedSize;
}

bool ZlibCodec::WriteCompressed(CFileBuf& file, const void* data, std::uint32_t size, int level) {
    std::unique_ptr<std::uint8_t[]> packed;
    const std::uint32_t packedSize = Compress(packed, data, size, level);
    file.WriteByte(kCompressedBlockMarker).WriteU32(packedSize).WriteU32(size);
    if (packedSize == 0)
        return false;
    return file.Write(packed.get(), packedSize) == packedSize;
}

CompressedBlockResult ZlibCodec::ReadCompressed(CFileBuf& file,
                                                std::unique_ptr<std::uint8_t[]>& out,
                                                std::uint32_t& unpackedSize) {
    out.reset();
    std::uint32_t packedSize = 0;
    std::uint32_t stated = 0;
    if (const CompressedBlockResult header = ReadBlockHeader(file, packedSize, stated);
        header != CompressedBlockResult::kBlock)
        return header;

    std::unique_ptr<std::uint8_t[]> packed = Allocate(packedSize);
    if (!packed || file.Read(packed.get(), packedSize) != packedSize)
        return CompressedBlockResult::kDamaged;
    // Kept apart from out so that a failed expansion leaves out null and unpackedSize untouched.
    std::unique_ptr<std::uint8_t[]> expanded;
    if (!Uncompress(expanded, stated, packed.get(), packedSize))
        return CompressedBlockResult::kDamaged;
    unpackedSize = stated;
    out = std::move(expanded);
    return CompressedBlockResult::kBlock;
}

// Lives on the heap because zlib's state points back to its z_stream, which must not move. open is
// set only after inflateInit succeeds, so inflateEnd never gets an uninitialised stream.
struct ZlibBlockExpansion::Stream {
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open)
            inflateEnd(&z);
    }
};

ZlibBlockExpansion::ZlibBlockExpansion() = default;
ZlibBlockExpansion::~ZlibBlockExpansion() = default;

CompressedBlockResult ZlibBlockExpansion::Begin(CFileBuf& file) {
    m_Stream.reset();
    m_Packed.reset();
    m_Expanded.reset();
    m_Stated = m_Produced = 0;
    m_Ended = false;
    // Failed until the setup is complete, so that Expand refuses to run after an early return
    // below.
    m_Failed = true;
    std::uint32_t packedSize = 0;
    std::uint32_t stated = 0;
    if (const CompressedBlockResult header = ReadBlockHeader(file, packedSize, stated);
        header != CompressedBlockResult::kBlock)
        return header;
    // Mapped bytes are inflated where they lie and must stay valid until the stream ends; without
    // a mapping they are read into m_Packed.
    const std::uint8_t* packed = file.HasMemoryImage() ? file.MapBytes(packedSize) : nullptr;
    if (packed == nullptr) {
        m_Packed = Allocate(packedSize);
        if (!m_Packed || file.Read(m_Packed.get(), packedSize) != packedSize)
            return CompressedBlockResult::kDamaged;
        packed = m_Packed.get();
    }
    m_Expanded = Allocate(stated);
    m_Stream = std::make_unique<Stream>();
    if (!m_Expanded || inflateInit(&m_Stream->z) != Z_OK)
        return CompressedBlockResult::kDamaged;
    m_Stream->open = true;
    m_Stream->z.next_in = const_cast<Bytef*>(packed);
    m_Stream->z.avail_in = packedSize;
    m_Stated = stated;
    m_Failed = false;
    return CompressedBlockResult::kBlock;
}

// True means no failure so far, not that the block is done. With 100 bytes stated, Expand(60) asks
// for 60 and, once those are out, the next Expand(60) for the 40 left. If the stream's end has not
// been seen by then, a further call runs with the spare byte.
bool ZlibBlockExpansion::Expand(std::uint32_t bytes) {
    if (m_Ended || m_Failed)
        return !m_Failed;
    if (!m_Stream)
        return false;
    if (bytes == 0)
        return true;
    z_stream& z = m_Stream->z;
    // Once the stated size is out, one spare byte tells a stream that ends there from one that
    // runs past it.
    std::uint8_t spare = 0;
    const std::uint32_t share = std::min(bytes, m_Stated - m_Produced);
    const std::uint32_t room = share != 0 ? share : 1;
    z.next_out = share != 0 ? m_Expanded.get() + m_Produced : &spare;
    z.avail_out = room;
    const int code = inflate(&z, Z_NO_FLUSH);
    const std::uint32_t produced = room - z.avail_out;
    if (share == 0 && produced != 0) {
        m_Failed = true;
    } else {
        m_Produced += produced;
        if (code == Z_STREAM_END) {
            m_Ended = true;
            m_Failed = m_Produced != m_Stated;
        } else if (code != Z_OK) {
            // Packed data that stops too early ends up here, once inflate can make no more
            // progress.
            m_Failed = true;
        }
    }
    if (m_Ended || m_Failed)
        m_Stream.reset();
    return !m_Failed;
}

bool ZlibBlockExpansion::IsDone() const {
    return m_Ended && !m_Failed;
}

// Ownership moves to the caller, so a second call returns null.
std::unique_ptr<std::uint8_t[]> ZlibBlockExpansion::TakeBytes() {
    return IsDone() ? std::move(m_Expanded) : nullptr;
}
