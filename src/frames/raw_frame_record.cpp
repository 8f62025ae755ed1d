// CFrame's raw frame record: the frame's header, blocks and row tables in one piece. Records come
// from files, so a record is checked whole when it is read: every block, row table and run must
// stay inside its block before the blitters may walk it.

#include <algorithm>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/system/fatal_error.h"
#include "frames/frame.h"
#include "frames/frame_cache.h"

namespace {

// ReadRawBlocks allocates at least this many row entries, so a frame one row high still gets a
// table of two.
constexpr std::uint32_t kMinRowTableEntries = 2;

// The header in memory. Only EncodeHeader and DecodeHeader know the byte layout, so the padding of
// this struct never reaches a file.
struct RawHeader {
    std::uint8_t version = 0;
    std::uint8_t bitsPerPixel = 0;
    std::int16_t negatedOriginX = 0;
    std::int16_t negatedOriginY = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t flags = 0;
    std::uint32_t blockSizes[5] = {};
};

void Store16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Lowest byte first whatever the host's byte order, to match Load32.
void Store32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t Load16(const std::uint8_t* p) {
    return p[0] | std::uint32_t{p[1]} << 8;
}

std::uint32_t Load32(const std::uint8_t* p) {
    // The top byte is widened before its shift, because as an int a value of 128 or more would run
    // into the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

void EncodeHeader(const RawHeader& h, std::uint8_t* bytes) {
    // Bytes 10 and 11 belong to no field; clearing the buffer first makes them 0 in each record
    // instead of leftover stack contents.
    std::memset(bytes, 0, kRawFrameHeaderSize);
    bytes[0] = h.version;
    bytes[1] = h.bitsPerPixel;
    Store16(bytes + 2, static_cast<std::uint16_t>(h.negatedOriginX));
    Store16(bytes + 4, static_cast<std::uint16_t>(h.negatedOriginY));
    Store16(bytes + 6, h.width);
    Store16(bytes + 8, h.height);
    Store32(bytes + 12, h.flags);
    for (int i = 0; i < 5; ++i)
        Store32(bytes + 16 + 4 * i, h.blockSizes[i]);
}

// Must mirror EncodeHeader offset for offset. The origins pass through int16_t so that a stored
// 0xFFFB comes back as -5, not 65531.
RawHeader DecodeHeader(const std::uint8_t* bytes) {
    RawHeader h;
    h.version = bytes[0];
    h.bitsPerPixel = bytes[1];
    h.negatedOriginX = static_cast<std::int16_t>(Load16(bytes + 2));
    h.negatedOriginY = static_cast<std::int16_t>(Load16(bytes + 4));
    h.width = static_cast<std::uint16_t>(Load16(bytes + 6));
    h.height = static_cast<std::uint16_t>(Load16(bytes + 8));
    h.flags = Load32(bytes + 12);
    for (int i = 0; i < 5; ++i)
        h.blockSizes[i] = Load32(bytes + 16 + 4 * i);
    return h;
}

// Arrays index the blocks from 0 while the enum counts from 1: index 3 is FrameBlock::Fourth.
FrameBlock BlockOfIndex(int index) {
    return static_cast<FrameBlock>(index + 1);
}

// Walks one row of runs; false when a control byte or a stored value lies outside the block or
// a drawn run reaches past the width. Counts the row's stored values.
bool CheckRunRow(const std::uint8_t* block, std::uint32_t size, std::uint32_t offset,
                 std::uint32_t width, std::uint32_t valueBytes, std::uint32_t& storedValues) {
    std::uint32_t pos = 0;
    // Kept in 64 bits so that an offset near the top of the 32-bit range cannot wrap round and
    // pass the size tests.
    std::uint64_t at = offset;
    storedValues = 0;
    while (pos < width) {
        if (at >= size)
            return false;
        const std::uint8_t c = block[at++];
        // A skip stores no values and may overshoot the width, which just ends the row. With width
        // 10, a skip of 4 and a literal run of 6 fill the row exactly; with two-byte values that
        // run occupies 12 bytes after its control byte.
        if (c & RunCode::kSkip) {
            pos += c & RunCode::kSkipLengthMask;
            continue;
        }
        const std::uint32_t n = c & RunCode::kRunLengthMask;
        // A literal run stores a value for each pixel, any other run a single value that is
        // repeated.
        const std::uint32_t stored = (c & RunCode::kLiteral) ? n : 1;
        if (pos + n > width)
            return false;
        at += std::uint64_t{stored} * valueBytes;
        // Ending exactly at the block's end is allowed. A zero-length code leaves pos alone but
        // still uses up a byte, so the loop cannot run forever.
        if (at > size)
            return false;
        storedValues += stored;
        pos += n;
    }
    return true;
}

// The rules a record's blocks must keep before the frame may use them.
class RawRecordCheck {
public:
    // Keeps references only, and reads the frame's blocks and row tables, so these must be loaded
    // before Holds is called.
    RawRecordCheck(const RawHeader& header, const CFrame& frame)
        : m_Header(header), m_Frame(frame) {}

    bool Holds() const {
        // The depth is taken from the flags; the header's bitsPerPixel byte plays no part in the
        // check.
        const std::uint32_t bits = BitsPerPixelOfFlags(m_Header.flags);
        const std::uint32_t storage = m_Header.flags & kPixelCompressedMask;
        const bool anyBlock =
            std::any_of(std::begin(m_Header.blockSizes), std::end(m_Header.blockSizes),
                        [](std::uint32_t s) { return s != 0; });
        // A record without blocks is valid whatever its flags and dimensions say, as there is
        // nothing to walk.
        if (!anyBlock)
            return true;
        // Storage with all the mask's bits set is no known kind, and blocks without rows make no
        // sense.
        if (bits == 0 || storage == kPixelCompressedMask || m_Header.height == 0)
            return false;
        return storage == 0 ? PlainHolds(bits) : RunCodedHolds(bits, storage);
    }

private:
    bool PlainHolds(std::uint32_t bits) const {
        const std::uint32_t width = m_Header.width;
        // Multiplied in 64 bits: 65535 x 65535 pixels of 4 bytes would overflow 32 bits and could
        // match a small block.
        if (m_Header.blockSizes[0] != std::uint64_t{width} * m_Header.height * (bits / 8))
            return false;
        for (int i = 1; i < 5; ++i)
            if (m_Header.blockSizes[i] != 0)
                return false;
        // Entries count pixels, not bytes: at width 640, row 2 must start at 1280.
        const std::uint32_t* rows = m_Frame.GetRowTable();
        for (std::uint32_t y = 0; y < m_Header.height; ++y)
            if (rows[y] != y * width)
                return false;
        return true;
    }

    // Layered storage needs 8 bits and may use all five blocks. The other kind refuses 32 bits and
    // may use only indexes 0, 3 and 4, where index 3 holds plain alpha bytes instead of runs and
    // is left to AlphaBlockHolds.
    bool RunCodedHolds(std::uint32_t bits, std::uint32_t storage) const {
        const bool layered = storage == kPixelStorageRunCoded8;
        if (layered ? bits != 8 : bits == 32)
            return false;
        if (!layered && (m_Header.blockSizes[1] != 0 || m_Header.blockSizes[2] != 0))
            return false;
        const std::uint32_t valueBytes = bits / 8;
        for (int i = 0; i < 5; ++i) {
            if (m_Header.blockSizes[i] == 0 || (!layered && i == 3))
                continue;
            if (!BlockHolds(BlockOfIndex(i), valueBytes))
                return false;
        }
        // This must come after the loop: AlphaBlockHolds walks the rows of index 4 without
        // repeating the test that they start behind the size field.
        return layered || AlphaBlockHolds();
    }

    const std::uint8_t* DataOf(FrameBlock block) const {
        return block == FrameBlock::Pixels ? m_Frame.GetPixels() : m_Frame.GetBlockData(block);
    }
    const std::uint32_t* RowsOf(FrameBlock block) const {
        return block == FrameBlock::Pixels ? m_Frame.GetRowTable()
                                           : m_Frame.GetBlockRowTable(block);
    }

    // A run-coded block opens with its own size, which must equal the size in the header. Row
    // offsets count from the start of the block, so one that points into that size field is
    // refused.
    bool BlockHolds(FrameBlock block, std::uint32_t valueBytes) const {
        const std::uint32_t size = m_Frame.GetBlockSize(block);
        const std::uint8_t* data = DataOf(block);
        const std::uint32_t* rows = RowsOf(block);
        if (size < RunCode::kBlockSizeBytes || Load32(data) != size)
            return false;
        for (std::uint32_t y = 0; y < m_Header.height; ++y) {
            std::uint32_t stored;
            if (rows[y] < RunCode::kBlockSizeBytes ||
                !CheckRunRow(data, size, rows[y], m_Header.width, valueBytes, stored))
                return false;
        }
        return true;
    }

    // Block 4 holds one alpha byte per stored value of block 5's row, from its row's offset.
    bool AlphaBlockHolds() const {
        const bool hasTranslucent = m_Header.blockSizes[4] != 0;
        const bool hasAlpha = m_Header.blockSizes[3] != 0;
        // Translucent colours and their alpha come as a pair; either one alone is refused.
        if (hasTranslucent != hasAlpha)
            return false;
        if (!hasAlpha)
            return true;
        const std::uint32_t alphaSize = m_Frame.GetBlockSize(FrameBlock::Fourth);
        const std::uint32_t* alphaRows = RowsOf(FrameBlock::Fourth);
        if (alphaSize < RunCode::kBlockSizeBytes || Load32(DataOf(FrameBlock::Fourth)) != alphaSize)
            return false;
        const std::uint8_t* colours = DataOf(FrameBlock::Fifth);
        const std::uint32_t* colourRows = RowsOf(FrameBlock::Fifth);
        const std::uint32_t colourSize = m_Frame.GetBlockSize(FrameBlock::Fifth);
        const std::uint32_t valueBytes = BitsPerPixelOfFlags(m_Header.flags) / 8;
        for (std::uint32_t y = 0; y < m_Header.height; ++y) {
            std::uint32_t stored;
            // The row is walked again just for its count. A literal run of 3 and a repeated run of
            // 5 store 3 + 1 = 4 values, so the row needs 4 alpha bytes: in a block of 104 bytes it
            // may start at 100 but not at 101.
            if (!CheckRunRow(colours, colourSize, colourRows[y], m_Header.width, valueBytes,
                             stored) ||
                alphaRows[y] < RunCode::kBlockSizeBytes ||
                std::uint64_t{alphaRows[y]} + stored > alphaSize)
                return false;
        }
        return true;
    }

    const RawHeader& m_Header;
    const CFrame& m_Frame;
};

}  // namespace

// The bytes of a block that go into a record; 0 leaves the block out. A compressed block states
// its used size in its first bytes, which may be less than its buffer holds, and the minimum keeps
// a write from reading past that buffer. An uncompressed frame has only index 0.
std::uint32_t CFrame::BlockSizeForRecord(int index) const {
    if (IsCompressed()) {
        const Block& block = m_Blocks[index];
        return block.data && block.size >= RunCode::kBlockSizeBytes
                   ? std::min(block.size, Load32(block.data.get()))
                   : 0;
    }
    return index == 0 && GetPixels() ? GetPitch() * m_Height * GetBytesPerPixel() : 0;
}

void CFrame::WriteRawHeader(CFileBuf& file) const {
    RawHeader header;
    header.version = kRawFrameVersion;
    header.bitsPerPixel = static_cast<std::uint8_t>(GetBitsPerPixel());
    header.negatedOriginX = static_cast<std::int16_t>(-GetOriginX());
    header.negatedOriginY = static_cast<std::int16_t>(-GetOriginY());
    header.width = m_Width;
    header.height = m_Height;
    header.flags = m_Flags;
    // Sizes come from the same function WriteRaw uses, so the header and the blocks that follow it
    // agree.
    for (int i = 0; i < kBlockCount; ++i)
        header.blockSizes[i] = BlockSizeForRecord(i);
    std::uint8_t bytes[kRawFrameHeaderSize];
    EncodeHeader(header, bytes);
    file.Write(bytes, kRawFrameHeaderSize);
}

bool CFrame::WriteRaw(CFileBuf& file) const {
    const std::uint32_t start = file.Tell();
    WriteRawHeader(file);
    // WriteRawHeader returns nothing, so its success is judged by how far the file position moved.
    bool written = file.Tell() == start + kRawFrameHeaderSize;
    for (int i = 0; i < kBlockCount; ++i) {
        const std::uint32_t size = BlockSizeForRecord(i);
        if (size == 0)
            continue;
        // ReadRaw refuses larger blocks, so the result turns false here. Writing still goes on
        // after any failure, and a false result can leave a partial record in the file.
        written &= size <= kMaxRawFrameBlockSize;
        written &= file.Write(m_Blocks[i].data.get(), size) == size;
        const std::uint32_t* rows = m_Blocks[i].rowTable.get();
        for (std::uint32_t y = 0; y < m_Height; ++y) {
            std::uint8_t entry[4];
            // A block without a row table gets zeros, because the reader expects m_Height entries
            // after each block it finds.
            Store32(entry, rows ? rows[y] : 0);
            written &= file.Write(entry, sizeof entry) == sizeof entry;
        }
    }
    return written;
}

bool CFrame::ReadRaw(CFileBuf& file) {
    std::uint8_t bytes[kRawFrameHeaderSize];
    // Up to here the frame is untouched, so a short read or a different version leaves its old
    // contents in place. Failures after Free leave it emptied.
    if (file.Read(bytes, kRawFrameHeaderSize) != kRawFrameHeaderSize ||
        bytes[0] != kRawFrameVersion)
        return false;
    const RawHeader header = DecodeHeader(bytes);
    Free();
    // Undoes the negation of WriteRawHeader: an origin of 5 is stored as -5.
    SetOrigin(-header.negatedOriginX, -header.negatedOriginY);
    m_Width = header.width;
    m_Height = header.height;
    m_Flags = header.flags;
    // Caches are rebuilt when they cannot be read, so a damaged one is reported and refused.
    for (std::uint32_t size : header.blockSizes)
        if (size > kMaxRawFrameBlockSize) {
            ShowFatalError("Fatal Error loading a frame",
                           "The *.frm file is corrupt, change the FRAME_FILE_VERSION number.");
            Free();
            return false;
        }
    // The origin is put back after SetupRowTable, so the record's values stand whatever that call
    // does to them.
    const std::int16_t originX = m_OriginX;
    const std::int16_t originY = m_OriginY;
    SetupRowTable(m_Width, false);
    m_OriginX = originX;
    m_OriginY = originY;
    // The check runs only once all blocks are read, since it walks their data; a record that fails
    // either step is dropped whole.
    if (!ReadRawBlocks(file, header.blockSizes) || !RawRecordCheck(header, *this).Holds()) {
        Free();
        return false;
    }
    return true;
}

// Reads what WriteRaw writes: for each non-empty block its bytes, then m_Height row entries. Needs
// m_Width and m_Height set beforehand. On false, blocks already read stay in the frame until
// ReadRaw frees them.
bool CFrame::ReadRawBlocks(CFileBuf& file, const std::uint32_t* sizes) {
    const std::uint32_t entries = std::max<std::uint32_t>(m_Height, kMinRowTableEntries);
    for (int i = 0; i < kBlockCount; ++i) {
        const std::uint32_t size = sizes[i];
        if (size == 0)
            continue;
        // A block cannot be larger than the bytes left, so a damaged size allocates nothing.
        if (file.GetSize() - std::min(file.GetSize(), file.Tell()) < size)
            return false;
        Block& block = m_Blocks[i];
        block.data = std::make_unique<std::uint8_t[]>(size);
        block.size = size;
        if (file.Read(block.data.get(), size) != size)
            return false;
        block.rowTable = std::make_unique<std::uint32_t[]>(entries);
        // Fills the whole table first, as the file supplies only m_Height entries. At height 1,
        // entry 0 is read and entry 1 keeps the value m_Width.
        for (std::uint32_t y = 0; y < entries; ++y)
            block.rowTable[y] = y * m_Width;
        for (std::uint32_t y = 0; y < m_Height; ++y) {
            std::uint8_t entry[4];
            if (file.Read(entry, sizeof entry) != sizeof entry)
                return false;
            block.rowTable[y] = Load32(entry);
        }
    }
    return true;
}
