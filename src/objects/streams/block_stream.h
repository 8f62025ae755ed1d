#pragma once
// CBlockStream is a growable buffer written and read with bit granularity, least significant bit
// first. Objects send themselves into one property by property (one "unchanged" bit against a
// reference object, then the value of each changed one); the ghost recorder records play with
// them. This is the stream with its bit, byte and ranged-integer codes.

#include <cstdint>
#include <vector>

class CBlockStream {
public:
    // Bit codes. n is 0 to 32; values go bit 0 first.
    void WriteBits(uint32_t value, uint32_t bitCount);
    uint32_t ReadBits(uint32_t bitCount);
    void WriteBit(bool bit) { WriteBits(bit ? 1 : 0, 1); }
    void ReadBit(bool& bit) { bit = ReadBits(1) != 0; }
    // An integer in [low, high] in a truncated binary code; the writer clamps into the range.
    // A range of one value costs nothing.
    void WriteRange(int32_t value, int32_t low, int32_t high);
    int32_t ReadRange(int32_t low, int32_t high);

    // Byte codes: little-endian and byte aligned. Reads answer false, leaving the value as it was,
    // when too few bytes remain.
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);
    void WriteBytes(const void* data, uint32_t count);
    [[nodiscard]] bool ReadU8(uint8_t& value);
    [[nodiscard]] bool ReadU16(uint16_t& value);
    [[nodiscard]] bool ReadU32(uint32_t& value);
    [[nodiscard]] bool ReadU64(uint64_t& value);
    [[nodiscard]] bool ReadBytes(void* destination, uint32_t count);

    bool HasBytes(uint32_t count) const { return m_ReadPosition + count <= m_Buffer.size(); }
    // Reading starts again at the first byte; bits left unread in a byte are dropped.
    void Rewind();
    void Clear();
    const uint8_t* GetBuffer() const { return m_Buffer.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Buffer.size()); }

    // What reads past the end deliver; they never fail.
    static constexpr uint8_t kFillerByte = 0xCF;

private:
    uint8_t NextByteOrFiller();
    template <typename U>
    void WriteWord(U value);
    template <typename U>
    bool ReadWord(U& value);

    std::vector<uint8_t> m_Buffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_ReadBitsLeft = 0;   // unread high bits of the byte before the read position
    uint32_t m_WriteBitsFree = 0;  // free high bits of the last byte written
};
