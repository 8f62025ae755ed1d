#include "objects/streams/block_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kBitsPerByte = 8;

}  // namespace

void CBlockStream::WriteBits(uint32_t value, uint32_t bitCount) {
    uint64_t bits = value;
    if (m_WriteBitsFree > 0 && bitCount > 0) {
        uint32_t taken = std::min(m_WriteBitsFree, bitCount);
        uint32_t mask = (1u << taken) - 1;
        m_Buffer.back() |= static_cast<uint8_t>((bits & mask) << (kBitsPerByte - m_WriteBitsFree));
        m_WriteBitsFree -= taken;
        bits >>= taken;
        bitCount -= taken;
    }
    for (; bitCount >= kBitsPerByte; bitCount -= kBitsPerByte, bits >>= kBitsPerByte)
        m_Buffer.push_back(static_cast<uint8_t>(bits));
    if (bitCount > 0) {
        m_Buffer.push_back(static_cast<uint8_t>(bits & ((1u << bitCount) - 1)));
        m_WriteBitsFree = kBitsPerByte - bitCount;
    }
}

uint8_t CBlockStream::NextByteOrFiller() {
    if (m_ReadPosition >= m_Buffer.size())
        return kFillerByte;
    return m_Buffer[m_ReadPosition++];
}

uint32_t CBlockStream::ReadBits(uint32_t bitCount) {
    uint64_t result = 0;
    uint32_t filled = 0;
    if (m_ReadBitsLeft > 0 && bitCount > 0) {
        uint32_t taken = std::min(m_ReadBitsLeft, bitCount);
        // Past the end the byte before the position is a filler byte too.
        uint8_t last = m_ReadPosition > 0 && m_ReadPosition <= m_Buffer.size()
                           ? m_Buffer[m_ReadPosition - 1]
                           : kFillerByte;
        result = (last >> (kBitsPerByte - m_ReadBitsLeft)) & ((1u << taken) - 1);
        m_ReadBitsLeft -= taken;
        filled = taken;
        bitCount -= taken;
    }
    for (; bitCount >= kBitsPerByte; bitCount -= kBitsPerByte, filled += kBitsPerByte)
        result |= static_cast<uint64_t>(NextByteOrFiller()) << filled;
    if (bitCount > 0) {
        result |= static_cast<uint64_t>(NextByteOrFiller() & ((1u << bitCount) - 1)) << filled;
        m_ReadBitsLeft = kBitsPerByte - bitCount;
    }
    return static_cast<uint32_t>(result);
}

void CBlockStream::WriteRange(int32_t value, int32_t low, int32_t high) {
    if (low >= high)
        return;
    uint32_t v = static_cast<uint32_t>(std::clamp(value, low, high)) - static_cast<uint32_t>(low);
    uint32_t d = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    uint32_t bits = static_cast<uint32_t>(std::bit_width(d));
    if (bits == 32 || d == (1u << bits) - 1) {
        WriteBits(v, bits);
        return;
    }
    uint32_t m = (1u << (bits - 1)) - 1;
    if (d - m <= v && v <= m) {
        WriteBits(v, bits - 1);
    } else {
        WriteBits(v & m, bits - 1);
        WriteBit(v > m);
    }
}

int32_t CBlockStream::ReadRange(int32_t low, int32_t high) {
    if (low >= high)
        return low;
    uint32_t d = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    uint32_t bits = static_cast<uint32_t>(std::bit_width(d));
    uint32_t v;
    if (bits == 32 || d == (1u << bits) - 1) {
        v = ReadBits(bits);
    } else {
        uint32_t m = (1u << (bits - 1)) - 1;
        v = ReadBits(bits - 1);
        if (!(d - m <= v && v <= m) && ReadBits(1) != 0)
            v += m + 1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(low) + v);
}

void CBlockStream::WriteBytes(const void* data, uint32_t count) {
    m_WriteBitsFree = 0;
    if (data == nullptr || count == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_Buffer.insert(m_Buffer.end(), bytes, bytes + count);
}

bool CBlockStream::ReadBytes(void* destination, uint32_t count) {
    m_ReadBitsLeft = 0;
    if (!HasBytes(count))
        return false;
    std::memcpy(destination, m_Buffer.data() + m_ReadPosition, count);
    m_ReadPosition += count;
    return true;
}

namespace {

template <typename U>
void ToLittleEndian(U value, uint8_t* bytes) {
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (kBitsPerByte * i));
}

template <typename U>
U FromLittleEndian(const uint8_t* bytes) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(bytes[i]) << (kBitsPerByte * i));
    return value;
}

}  // namespace

template <typename U>
void CBlockStream::WriteWord(U value) {
    uint8_t bytes[sizeof(U)];
    ToLittleEndian(value, bytes);
    WriteBytes(bytes, sizeof(bytes));
}

template <typename U>
bool CBlockStream::ReadWord(U& value) {
    uint8_t bytes[sizeof(U)];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = FromLittleEndian<U>(bytes);
    return true;
}

void CBlockStream::WriteU8(uint8_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU16(uint16_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU32(uint32_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU64(uint64_t value) {
    WriteWord(value);
}
bool CBlockStream::ReadU8(uint8_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU16(uint16_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU32(uint32_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU64(uint64_t& value) {
    return ReadWord(value);
}

void CBlockStream::Rewind() {
    m_ReadPosition = 0;
    m_ReadBitsLeft = 0;
}

void CBlockStream::Clear() {
    m_Buffer.clear();
    m_ReadPosition = 0;
    m_ReadBitsLeft = 0;
    m_WriteBitsFree = 0;
}
