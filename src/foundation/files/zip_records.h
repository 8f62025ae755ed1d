/*
 * Converts between numbers and the bytes of zip records, lowest byte first on any machine.
 * ZipFieldReader walks over bytes that someone else holds, while ZipFieldWriter collects its own;
 * the functions at the end use them on whole records.
 */
#pragma once
// Little-endian field readers and writers for the fixed parts of zip records.

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/files/zip_archive.h"

constexpr std::uint32_t kZipLocalHeaderSize = 30;    // with its signature
constexpr std::uint32_t kZipCentralFieldsSize = 42;  // after the signature
constexpr std::uint32_t kZipCentralRecordSize = 46;  // with its signature
constexpr std::uint32_t kZipEndRecordSize = 22;
constexpr std::uint16_t kZipHasDataDescriptor = 0x0008;  // sizes follow the data
constexpr std::uint32_t kZipDataDescriptorSignature = 0x08074B50;
constexpr std::uint32_t kZipNoDirectory = 0xFFFFFFFF;

class ZipFieldReader {
public:
    explicit ZipFieldReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}
    std::uint16_t U16() {
        // The position is not checked here, so the caller must supply enough bytes.
        const auto v = static_cast<std::uint16_t>(m_Bytes[m_At] | m_Bytes[m_At + 1] << 8);
        m_At += 2;
        return v;
    }
    std::uint32_t U32() {
        // Two U16 calls in one expression would have no fixed order, so the low half is read
        // first: 50 4B 03 04 gives 0x4B50, then 0x04034B50.
        const std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }

private:
    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_At = 0;
};

class ZipFieldWriter {
public:
    void U16(std::uint16_t v) {
        m_Bytes.push_back(static_cast<std::uint8_t>(v));
        m_Bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + n);
    }
    [[nodiscard]] const std::vector<std::uint8_t>& Get() const { return m_Bytes; }
    [[nodiscard]] std::uint32_t Size() const { return static_cast<std::uint32_t>(m_Bytes.size()); }

private:
    std::vector<std::uint8_t> m_Bytes;
};

// The span starts after the signature and must hold kZipCentralFieldsSize bytes.
[[nodiscard]] ZipCentralRecord ParseCentralRecord(std::span<const std::uint8_t> fields);
// Writes the 46 fixed bytes only; name, extra field and comment are the caller's to append.
void WriteCentralRecord(ZipFieldWriter& out, const ZipCentralRecord& record);
// The local header of an entry from its central record, without extra field.
void WriteLocalHeader(ZipFieldWriter& out, const ZipCentralRecord& record);
