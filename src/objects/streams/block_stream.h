#pragma once
// CBlockStream is a growable buffer written and read with bit granularity, least significant bit
// first, that carries a sequence of typed blocks: each block starts with its type, the index of
// an installed block reader, and goes on with data that reader decodes. Items of named lists
// travel as small indexes whose names are sent only the first time, so the receiving side maps
// them to its own lists. Objects send themselves into one property by property (one "unchanged"
// bit against a reference object, then the value of each changed one); the ghost recorder records
// play with them. Whoever makes a stream owns it; it keeps pointers to the installed readers.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/open_flags.h"
#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "objects/lists/virtual_array.h"
#include "objects/streams/list_item_dictionary.h"

class CBlockReader;

// The installed readers as a named list (item name = reader name), through which block types
// travel as list items.
class BlockReaderList : public VirtualArray {
public:
    explicit BlockReaderList(const std::vector<CBlockReader*>& readers) : m_Readers(readers) {}

    const char* GetName(uint32_t index) const override;
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Readers.size()); }

private:
    const std::vector<CBlockReader*>& m_Readers;
};

class CBlockStream {
public:
    CBlockStream();
    ~CBlockStream();
    CBlockStream(const CBlockStream&) = delete;
    CBlockStream& operator=(const CBlockStream&) = delete;

    // Bit codes. n is 0 to 32; values go bit 0 first.
    void WriteBits(uint32_t value, uint32_t bitCount);
    uint32_t ReadBits(uint32_t bitCount);
    void WriteBit(bool bit) { WriteBits(bit ? 1 : 0, 1); }
    void ReadBit(bool& bit) { bit = ReadBits(1) != 0; }
    // An integer in [low, high] in a truncated binary code; the writer clamps into the range.
    // A range of one value costs nothing.
    void WriteRange(int32_t value, int32_t low, int32_t high);
    int32_t ReadRange(int32_t low, int32_t high);
    // x and y rounded to integers, each sent as a range. A y range of (0, 0) means the x range.
    void WriteRangedPoint(FloatPoint point, int32_t xLow, int32_t xHigh, int32_t yLow,
                          int32_t yHigh);
    FloatPoint ReadRangedPoint(int32_t xLow, int32_t xHigh, int32_t yLow, int32_t yHigh);

    // Byte codes: little-endian and byte aligned (a partly written byte keeps its free bits 0, a
    // partly read one drops the rest). Reads answer false, leaving the value as it was, when too
    // few bytes remain.
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    void WriteDouble(double value);
    void WriteU32Pair(uint32_t first, uint32_t second);
    void Write8Bytes(const void* data) { WriteBytes(data, 8); }
    void Write16Bytes(const void* data) { WriteBytes(data, 16); }
    // Nothing for null data or a count of 0.
    void WriteBytes(const void* data, uint32_t count);
    [[nodiscard]] bool ReadU8(uint8_t& value);
    [[nodiscard]] bool ReadU16(uint16_t& value);
    [[nodiscard]] bool ReadU32(uint32_t& value);
    [[nodiscard]] bool ReadU64(uint64_t& value);
    [[nodiscard]] bool ReadDouble(double& value);
    [[nodiscard]] bool ReadU32Pair(uint32_t& first, uint32_t& second);
    [[nodiscard]] bool Read8Bytes(void* destination) { return ReadBytes(destination, 8); }
    [[nodiscard]] bool Read16Bytes(void* destination) { return ReadBytes(destination, 16); }
    [[nodiscard]] bool ReadBytes(void* destination, uint32_t count);
    // The next count bytes in place (valid until the next write), or null when fewer remain.
    [[nodiscard]] const uint8_t* MapBytes(uint32_t count);
    [[nodiscard]] bool Skip(uint32_t count);

    // 8-bit text with its terminator; null is written as the empty text. ReadString answers the
    // text in place (valid until the next write), the empty text when no terminator follows.
    // Wide text where 8-bit text is expected is a fault of the program (a fatal report).
    void WriteString(const char* text);
    const char* ReadString();
    // As WriteString for 8-bit strings; a wide one goes as a byte-order mark, its UTF-16 units and
    // a 16-bit terminator.
    void WriteDString(const DString& text);
    void ReadDString(DString& out);

    // A u32 length and the file's bytes (length 0 when it cannot be opened). ExtractFile writes
    // them to the path, or skips them when that file cannot be made; false when the stream holds
    // fewer bytes than the length says or the file could not be written.
    void EmbedFile(const char* path, OpenFlags openFlags);
    [[nodiscard]] bool ExtractFile(const char* path, OpenFlags openFlags);

    // An item of a named list: the list's count the first time the list is used, the index as a
    // range over the count, and the item's name the first time the item is used. An index at or
    // past the end goes as item 0; a list without items sends only its count.
    void WriteListItem(uint32_t index, VirtualArray& list);
    // The local index of the item the writer named: 0 for a list the writer had no items in, and
    // 0 after a fault that the read policy did not end the program for.
    uint32_t ReadListItem(VirtualArray& list);
    // The same, false when the item could not be mapped or the writer's list had no items.
    [[nodiscard]] bool TryReadListItem(VirtualArray& list, uint32_t& out);

    // Starts a block of the reader's type on a new byte; nothing for a reader that is not
    // installed. Blocks of the kinds in kChangingKinds mark the stream changed.
    void WriteMessageType(const CBlockReader& reader, uint32_t kind);
    // Reads the next block's type and lets its reader read the block. False when the type could
    // not be mapped (only under a read policy that does not end the program) or has no reader.
    [[nodiscard]] bool ReadAndDispatch();
    // Installs, in name order, every registered reader whose kind flags hold all bits of the mask.
    void InstallBlockReaders(uint32_t kindMask);

    bool HasBytes(uint32_t count) const {
        return uint64_t{m_ReadPosition} + count <= m_Buffer.size();
    }
    // Reading starts again at the first byte; bits left unread in a byte are dropped.
    void Rewind();
    // Reading goes on at a place remembered earlier: the byte position (at most the size) and
    // the unread high bits of the byte before it.
    void SetReadPosition(uint32_t bytePosition, uint32_t bitsLeft);
    uint32_t GetReadBitsLeft() const { return m_ReadBitsLeft; }
    // Whether a read since the last Rewind, Clear or SetReadPosition wanted bytes beyond the
    // data, so that what it answered came from filler.
    bool HasReadPastEnd() const { return m_ReadPastEnd; }
    void SkipToEnd();
    // Empties the stream for reuse; the dictionaries stay, so names are not sent again.
    void Clear();
    // Creates the dictionaries, or empties them, so that every list and name is sent again.
    void ResetDictionaries();

    const uint8_t* GetBuffer() const { return m_Buffer.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Buffer.size()); }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    // Every byte read before each Clear, plus what the stream holds now.
    uint32_t GetTotalSize() const { return m_TotalConsumed + GetSize(); }
    // Whether a list's count, an item's name or a block of a changing kind was written since
    // the last Clear.
    bool IsChanged() const { return m_Changed; }
    uint32_t GetTypeBits() const { return m_TypeBits; }
    VirtualArray& GetMessageTypes() { return m_MessageTypes; }
    uint32_t GetReaderCount() const { return static_cast<uint32_t>(m_Handlers.size()); }
    CBlockReader* GetCurrentHandler() const { return m_CurrentHandler; }
    ListItemDictionary* GetReadDictionary() const { return m_ReadDictionary.get(); }
    ListItemDictionary* GetWriteDictionary() const { return m_WriteDictionary.get(); }

    // What reads past the end deliver; they never fail.
    static constexpr uint8_t kFillerByte = 0xCF;
    // A count that no list of the program comes near; a larger one is a damaged stream.
    static constexpr uint32_t kMaxListCount = 50000;
    // The block kinds that carry state later blocks depend on.
    static constexpr uint32_t kChangingKinds[] = {0, 1, 4};

private:
    uint8_t NextByteOrFiller();
    void MakeRoom(uint32_t count);
    template <typename U>
    void WriteWord(U value);
    template <typename U>
    bool ReadWord(U& value);
    void EnsureDictionaries();
    [[nodiscard]] bool ReadMappedListItem(VirtualArray& list, uint32_t& out);
    ListItemTable* ReadListTable(VirtualArray& list);
    bool ResolveItemName(ListItemTable& table, uint32_t item);
    void ReportBadMessage(const char* name);
    const char* CurrentHandlerName() const;

    std::vector<CBlockReader*> m_Handlers;
    BlockReaderList m_MessageTypes;
    uint32_t m_TypeBits = 0;
    std::vector<uint8_t> m_Buffer;
    bool m_Changed = false;
    uint32_t m_ReadPosition = 0;
    uint32_t m_ReadBitsLeft = 0;  // unread high bits of the byte before the read position
    bool m_ReadPastEnd = false;
    uint32_t m_WriteBitsFree = 0;  // free high bits of the last byte written
    uint32_t m_TotalConsumed = 0;
    std::unique_ptr<ListItemDictionary> m_ReadDictionary;
    std::unique_ptr<ListItemDictionary> m_WriteDictionary;
    CBlockReader* m_CurrentHandler = nullptr;
};
